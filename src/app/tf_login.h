#pragma once
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// Operator login, at start and at a shift change (handoverText "hb").
// After it closes, session().loginDone is "1" when the program goes on.
class TF_Login : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget *parent = nullptr);

signals:
    void loggedIn();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnOKClick();
    void btnCancelClick();

    QComboBox *comAdmin;
    QLineEdit *tpwd;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

}  // namespace app
