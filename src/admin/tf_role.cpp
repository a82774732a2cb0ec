#include "admin/tf_role.h"

#include "admin/core/roles.h"
#include "admin/tf_role_sele.h"
#include "db/sql.h"
#include "ui/messages.h"

namespace admin {

TF_Role::TF_Role(QWidget *parent) : ListScreen(parent)
{
    setObjectName(QStringLiteral("TF_Role"));
    setWindowTitle(QStringLiteral("角色管理"));
    cxGrid->setColumns({{QStringLiteral("r_sn"), QStringLiteral("角色编号"), ui::ColumnKind::Text, 100},
                        {QStringLiteral("r_name"), QStringLiteral("角色名称"), ui::ColumnKind::Text, 200}});
}

TF_Role_Sele *TF_Role::roleDialog()
{
    if (!sele) sele = new TF_Role_Sele(this);
    return sele;
}

void TF_Role::showEvent(QShowEvent *event)
{
    openQ_Role();
    ListScreen::showEvent(event);
}

void TF_Role::hideEvent(QHideEvent *event)
{
    closeQuery();
    ListScreen::hideEvent(event);
}

void TF_Role::openQ_Role() { reopen(QStringLiteral("select * from cy_role order by id")); }

void TF_Role::btnAddClick()
{
    roleDialog()->setMode(QStringLiteral("add"));
    roleDialog()->exec();
    openQ_Role();
}

void TF_Role::btnModiClick()
{
    if (!hasSelection()) return;
    const QString refusal = roleModifyRefusal(selected(QStringLiteral("r_sn")).toString());
    if (!refusal.isEmpty()) {
        ui::showInfo(refusal, this);
        return;
    }
    roleDialog()->setMode(QStringLiteral("modi"), selected(QStringLiteral("id")).toInt());
    roleDialog()->exec();
    openQ_Role();
}

void TF_Role::btnDelClick()
{
    if (!hasSelection()) return;
    try {
        const QString refusal = roleDeleteRefusal(selected(QStringLiteral("r_sn")).toString());
        if (!refusal.isEmpty()) {
            ui::showInfo(refusal, this);
            return;
        }
        if (!ui::askYesNo(QStringLiteral("您确定要删除选中的角色吗？"), this)) return;
        deleteRole(selected(QStringLiteral("id")).toInt());
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
        return;
    }
    openQ_Role();
}

}  // namespace admin
