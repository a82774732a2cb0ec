#pragma once
#include "admin/listscreen.h"

namespace admin {

class TF_Role_Sele;

// The list of roles: add, change and delete roles.
class TF_Role : public ListScreen {
    Q_OBJECT
public:
    explicit TF_Role(QWidget *parent = nullptr);

    void btnAddClick() override;
    void btnModiClick() override;
    void btnDelClick() override;

    TF_Role_Sele *roleDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void openQ_Role();

    TF_Role_Sele *sele = nullptr;
};

}  // namespace admin
