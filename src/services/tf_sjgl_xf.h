#pragma once
#include "ui/basedialog.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {
class ListGrid;
}

namespace services {

class CoachingMemberGroup;

// "私教消费": lessons a member takes from one of his purchases.
class TF_Sjgl_Xf : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjgl_Xf(QWidget *parent = nullptr);

    // From the console for the member shown there, or from the coaching
    // screen with the member picked here; true when lessons were recorded.
    bool runForMember(const QString &hySn);
    bool runFree();

    void btnSele2Click();  // shows the member's purchases to choose from
    void btnSaveClick();
    // Takes the row of the purchase chooser.
    void takePurchase(int row);

    CoachingMemberGroup *memberGroup() const { return group_; }
    QFrame *chooser() const { return cxTab_Jl; }
    ui::ListGrid *purchases() const { return cxGrid; }
    QLineEdit *quantityBox() const { return sx_sl; }
    QLineEdit *coachBox() const { return u_name; }
    QLabel *remainingLabel() const { return sj_sysl; }
    QPlainTextEdit *noteBox() const { return sj_note; }
    QDateEdit *dateBox() const { return tdate1; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return btnSave; }

private:
    bool run();
    void prepare();
    void forgetPurchase();

    CoachingMemberGroup *group_;
    QLineEdit *u_name;
    QLineEdit *sx_name;
    QLabel *sj_sysl;
    QDateEdit *tdate1;
    QLineEdit *sx_sl;
    QPlainTextEdit *sj_note;
    QFrame *cxTab_Jl;
    ui::ListGrid *cxGrid;
    QPushButton *btnSave;
    QString sjSn_;  // the purchase chosen
};

}  // namespace services
