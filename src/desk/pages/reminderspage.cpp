/*
 * Builds the reminders page: one grid of reminder kind, time and text, with modify and delete
 * buttons that are each enabled by their own right. The grid's modifyRequested signal goes through
 * the same enabled check as the modify button. A role without the modify right therefore cannot
 * reach the dialog that way either. Neither action emits memberChanged, so the console does not
 * read the member again.
 */
#include "desk/pages/reminderspage.h"

#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/core/deskactions.h"
#include "desk/pages/gridcolumns.h"

#include "reports/reminderscreens.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

RemindersPage::RemindersPage(QWidget *parent) : MemberPage(QStringLiteral("cxTab4"), parent)
{
    using K = ui::ColumnKind;
    gridTx = makeGrid("gridTx");
    gridTx->setColumns({column("txfs", "提醒类型"), column("tx_sj", "提醒时间", K::Text, 140),
                        column("tx_note", "提醒内容", K::Text, 300)});
    content()->addWidget(gridTx, 1);

    btn_ModiTx = addButton(QStringLiteral("修改提醒"), "btn_ModiTx");
    connect(btn_ModiTx, &QPushButton::clicked, this, &RemindersPage::btnModiTxClick);
    // The button's enabled state stands in for the right here, since applyRights is what sets it.
    connect(gridTx, &ui::ListGrid::modifyRequested, this, [this] {
        if (btn_ModiTx->isEnabled()) btnModiTxClick();
    });
    btn_DeleTx = addButton(QStringLiteral("删除提醒"), "btn_DeleTx");
    connect(btn_DeleTx, &QPushButton::clicked, this, &RemindersPage::btnDeleTxClick);
}

void RemindersPage::showMember(const QString &hySn)
{
    hySn_ = hySn;
    ui::runAction(this, [this] { showRows(gridTx, remindersQuery(hySn_)); });
}

void RemindersPage::applyRights(const ConsoleRights &rights)
{
    btn_DeleTx->setEnabled(rights.deleteReminder);
    btn_ModiTx->setEnabled(rights.modifyReminder);
}

void RemindersPage::btnModiTxClick()
{
    if (hySn_.isEmpty() || gridTx->currentRow() < 0) return;
    // Only a true result from the reminder dialog refreshes the grid.
    if (reports::openReminderModify(this, hySn_, gridTx->currentValue(QStringLiteral("id")).toLongLong()))
        ui::runAction(this, [this] { gridTx->refresh(); });
}

void RemindersPage::btnDeleTxClick()
{
    if (hySn_.isEmpty() || gridTx->currentRow() < 0) return;
    // Without a member or a selected row nothing is asked. A "no" answer leaves the reminder in
    // place.
    if (!ui::askYesNo(texts::askDeleteReminder, this)) return;
    ui::runAction(this, [this] {
        // The id is read after the question and is followed by the refresh within the same action.
        deleteReminder(hySn_, gridTx->currentValue(QStringLiteral("id")).toLongLong());
        gridTx->refresh();
    });
}

}  // namespace desk
