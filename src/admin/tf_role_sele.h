#pragma once
#include "admin/core/rights.h"
#include "admin/core/roles.h"
#include "ui/basedialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace admin {

// Adds a role or changes one: its name and the check tree of its rights.
class TF_Role_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Role_Sele(QWidget *parent = nullptr);

    // Add a role, or modify the role with that id; takes effect when shown.
    void setMode(RoleEdit mode, int id = 0);
    // The ticked state of the tree, group by group.
    RightsChecks checks() const;

    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void activate();
    void setChkTree(const RightsChecks &checks);
    void chkSeleClick(bool on);

    RoleEdit mode = RoleEdit::Add;
    int roleId = 0;
    QLineEdit *tname;
    QTreeWidget *chkTree;
    QCheckBox *chkSele;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

}  // namespace admin
