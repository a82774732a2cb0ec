#pragma once
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace admin {

// Adds an operator or changes one: name, role and (when typed) password.
class TF_Admin_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Sele(QWidget *parent = nullptr);

    // "add", or "modi" for the operator with that id; takes effect when shown.
    void setMode(const QString &mode, int id = 0);
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void activate();

    QString mode;
    int operatorId = 0;
    QLineEdit *tname;
    QComboBox *comRole;
    QLineEdit *tpwd;
    QLineEdit *tpwd1;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

}  // namespace admin
