/*
 * Lists roles in a two-column grid and drives TF_Role_Sele to add and change them. The list query
 * is opened on each showing and closed on hiding. It is reopened after every add, change or
 * successful delete, so the grid shows the result.
 */
#include "admin/tf_role.h"

#include "admin/core/roles.h"
#include "admin/tf_role_sele.h"
#include "ui/action.h"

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
    // Created once on first use and reused; setMode must be called before each exec, because the
    // dialog loads its fields when shown.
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

void TF_Role::openQ_Role() { reopen(roleListQuery()); }

void TF_Role::btnAddClick()
{
    roleDialog()->setMode(RoleEdit::Add);
    roleDialog()->exec();
    openQ_Role();
}

void TF_Role::btnModiClick()
{
    if (!hasSelection()) return;
    const QString sn = selected(QStringLiteral("r_sn")).toString();
    if (!ui::runAction(this, [&] { return roleModifyRefusal(sn); })) return;
    roleDialog()->setMode(RoleEdit::Modify, selected(QStringLiteral("id")).toInt());
    roleDialog()->exec();
    openQ_Role();
}

void TF_Role::btnDelClick()
{
    if (!hasSelection()) return;
    const QString sn = selected(QStringLiteral("r_sn")).toString();
    const int id = selected(QStringLiteral("id")).toInt();
    // The refusal check comes before the question, so no confirmation is asked for a role that
    // cannot be deleted.
    if (!ui::runAction(this, [&] { return roleDeleteRefusal(sn); })) return;
    if (!ui::askYesNo(QStringLiteral("您确定要删除选中的角色吗？"), this)) return;
    if (ui::runAction(this, [&] { deleteRole(id); })) openQ_Role();
}

}  // namespace admin
