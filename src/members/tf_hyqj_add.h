#pragma once
#include "ui/basedialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace members {

class MemberPicker;

// "会员请假": records a leave of one member. From the console the member is
// given and fixed; from the leave list the operator chooses one in the
// picker panel (a card number typed alone chooses nobody).
class TF_Hyqj_Add : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyqj_Add(QWidget *parent = nullptr);

    // Empties the dialog for a new leave: the period today to today + 30;
    // with a member (the console) loads it and fixes it, without one the
    // card number box and the picker are open.
    void prepare(const QString &hySn);
    // "保存(F5)": records the leave and closes; a refusal keeps the dialog open.
    void save();
    MemberPicker *picker() const { return picker_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showMember(const QString &hySn);
    void showDays();

    QLineEdit *hy_bh;
    QPushButton *btnJsr;
    QLabel *hy_name, *hk_name, *hy_kkrq, *hy_dqrq, *hy_status;
    QDateEdit *tbegin, *tend;
    QLabel *hqts;
    QLineEdit *hq_note;
    MemberPicker *picker_;
    QString hySn_;
};

}  // namespace members
