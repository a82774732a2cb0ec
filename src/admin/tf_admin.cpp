/*
 * Lists operators in a ListScreen grid and drives their add, modify and delete. Both dialogs are
 * created on first use as children of this screen. The list is reloaded on each show and after
 * each accepted dialog or completed delete, and it is cleared on hide.
 */
#include "admin/tf_admin.h"

#include "admin/core/operators.h"
#include "admin/tf_admin_sele.h"
#include "admin/tf_pwdmodi.h"
#include "db/sql.h"
#include "ui/messages.h"

namespace admin {

TF_Admin::TF_Admin(QWidget *parent) : ListScreen(parent)
{
    setObjectName(QStringLiteral("TF_Admin"));
    setWindowTitle(QStringLiteral("操作员设置"));
    // Each column's field name must match a column of operatorListQuery's result; a_zreoje is
    // shown as money.
    cxGrid->setColumns({{QStringLiteral("a_sn"), QStringLiteral("编号"), ui::ColumnKind::Text, 90},
                        {QStringLiteral("a_name"), QStringLiteral("用户名称"), ui::ColumnKind::Text, 140},
                        {QStringLiteral("r_name"), QStringLiteral("所属角色"), ui::ColumnKind::Text, 140},
                        {QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), ui::ColumnKind::Money, 110}});
}

TF_Admin_Sele *TF_Admin::operatorDialog()
{
    // Created once and kept; as a child of this screen it is deleted with it.
    if (!sele) sele = new TF_Admin_Sele(this);
    return sele;
}

TF_PwdModi *TF_Admin::passwordDialog()
{
    if (!pwdModi) pwdModi = new TF_PwdModi(this);
    return pwdModi;
}

void TF_Admin::showEvent(QShowEvent *event)
{
    // Reloading on every show picks up changes made elsewhere since the last visit.
    openQ_Admin();
    ListScreen::showEvent(event);
}

void TF_Admin::hideEvent(QHideEvent *event)
{
    closeQuery();
    ListScreen::hideEvent(event);
}

void TF_Admin::openQ_Admin()
{
    reopen(operatorListQuery());
}

void TF_Admin::btnAddClick()
{
    operatorDialog()->setMode(QStringLiteral("add"));
    // The list is reloaded only when the dialog was accepted; a cancel leaves it as it was.
    if (operatorDialog()->exec() == QDialog::Accepted) openQ_Admin();
}

void TF_Admin::btnModiClick()
{
    if (!hasSelection()) return;
    // The built-in operator is never edited here: its row opens the password
    // dialog of the logged-in operator instead.
    if (selected(QStringLiteral("a_name")).toString() == adminOperatorName) {
        passwordDialog()->exec();
        return;
    }
    // The row's id tells the dialog which operator to load when it opens.
    operatorDialog()->setMode(QStringLiteral("modi"), selected(QStringLiteral("id")).toInt());
    if (operatorDialog()->exec() == QDialog::Accepted) openQ_Admin();
}

void TF_Admin::btnDelClick()
{
    if (!hasSelection()) return;
    const QString name = selected(QStringLiteral("a_name")).toString();
    const QString sn = selected(QStringLiteral("a_sn")).toString();
    try {
        // Kept inside the try so a database error in the refusal test is shown instead of escaping
        // the handler.
        const QString refusal = operatorDeleteRefusal(name, sn);
        if (!refusal.isEmpty()) {
            ui::showInfo(refusal, this);
            return;
        }
        if (!ui::askYesNo(QStringLiteral("您确定要删除当前操作员吗！"), this)) return;
        // deleteOperator can still refuse after the question; its text is shown and the list is
        // not reloaded.
        if (const QString late = deleteOperator(sn); !late.isEmpty()) {
            ui::showInfo(late, this);
            return;
        }
    } catch (const db::DbError &e) {
        ui::showError(e, this);
        return;
    }
    // Reached only after a completed delete.
    openQ_Admin();
}

}  // namespace admin
