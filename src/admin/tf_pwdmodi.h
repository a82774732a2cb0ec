/*
 * Declares the dialog in which the logged-in operator changes their own password; showEvent
 * refills it on each showing and btnOKClick performs the change.
 */
#pragma once
#include "ui/basedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace admin {

// The logged-in operator changes the own password.
class TF_PwdModi : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget *parent = nullptr);
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *aname;
    QLineEdit *tOldPwd;
    QLineEdit *tnewpwd;
    QLineEdit *tnewpwd2;
    QPushButton *btnOK;
    QPushButton *btnExit;
};

}  // namespace admin
