#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace members {
class MemberPicker;
}

namespace services {

// "出租衣柜": long-term rental of a given locker to a member chosen here. A
// member who holds another locker gives it up when the operator agrees.
class TF_Yggl_Cz : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Yggl_Cz(QWidget *parent = nullptr);
    // Forgets the member and shows the locker with today's dates. False (and
    // said) when the locker does not exist.
    bool prepare(const QString &lockerSn);
    // Takes the member into the dialog (the picker's choice).
    void takeMember(const QString &hySn);
    void btnSaveClick();
    // "ok" after a rental, "ok2" when another locker was given up, else empty.
    QString outcome() const { return outcome_; }

protected:
    // F5 takes the member while the member list is open, else saves.
    QPushButton *confirmButton() const override;

private:
    void updateTotal();

    QString hySn_;
    QString outcome_;
    QLineEdit *hy_bh;
    QToolButton *btnSele;
    QLabel *hy_name;
    QLabel *hk_name;
    QLabel *hy_dqrq;
    members::MemberPicker *RzPanel_Hy;
    QLineEdit *yg_sn;
    QLineEdit *yg_name;
    QLineEdit *yc_yj;
    QLineEdit *yc_zj;
    QLineEdit *tJe;
    QDateEdit *yc_begin;
    QDateEdit *yc_end;
    QLineEdit *yc_note;
    QCheckBox *chkPrin;
    QPushButton *btnSave;
    QPushButton *btnExit;
};

}  // namespace services
