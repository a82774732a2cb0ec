/*
 * Declares the operator list screen; it creates its operator and password dialogs on first use and
 * keeps them.
 */
#pragma once
#include "admin/listscreen.h"

namespace admin {

class TF_Admin_Sele;
class TF_PwdModi;

// The list of operators: add, change and delete operators.
class TF_Admin : public ListScreen {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget *parent = nullptr);

    void btnAddClick() override;
    void btnModiClick() override;
    void btnDelClick() override;

    TF_Admin_Sele *operatorDialog();
    TF_PwdModi *passwordDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void openQ_Admin();

    // Null until operatorDialog first runs, then owned by this screen as its child.
    TF_Admin_Sele *sele = nullptr;
    TF_PwdModi *pwdModi = nullptr;
};

}  // namespace admin
