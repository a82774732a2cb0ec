/*
 * Builds the leave page: one grid of the member's leave periods with a sum of leave days, plus two
 * buttons. Ending a leave early and deleting a leave both test the selected row's dates first,
 * then act and refresh the grid. Each then emits memberChanged so the console reads the member's
 * expiry again.
 */
#include "desk/pages/leavepage.h"

#include "desk/core/consolepages.h"
#include "desk/pages/gridcolumns.h"

#include "members/core/leave.h"
#include "members/screens.h"

#include "ui/action.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

LeavePage::LeavePage(QWidget *parent) : MemberPage(QStringLiteral("cxTab7"), parent)
{
    using K = ui::ColumnKind;
    gridHyqj = makeGrid("gridHyqj");
    gridHyqj->setColumns({column("hq_qjrq", "登记日期"), column("hq_begin", "开始日期"), column("hq_end", "结束日期"),
                          column("hq_ts", "请假天数", K::Integer, 70), column("a_name", "操作员", K::Text, 70),
                          column("hq_note", "备注", K::Text, 200)});
    gridHyqj->setSums({sum("hq_ts", "请假天数：")});
    content()->addWidget(gridHyqj, 1);

    btn_Xj = addButton(QStringLiteral("会员销假"), "btn_Xj");
    connect(btn_Xj, &QPushButton::clicked, this, &LeavePage::btnXjClick);
    btn_DeleQj = addButton(QStringLiteral("删除请假"), "btn_DeleQj");
    connect(btn_DeleQj, &QPushButton::clicked, this, &LeavePage::btnDeleQjClick);
}

void LeavePage::showMember(const QString &hySn)
{
    hySn_ = hySn;
    ui::runAction(this, [this] { showRows(gridHyqj, leaveQuery(hySn_)); });
}

void LeavePage::btnDeleQjClick()
{
    if (hySn_.isEmpty() || gridHyqj->currentRow() < 0) return;
    // Deletion is offered only when leaveCanBeDeleted accepts the row's hq_begin. Otherwise the
    // "started" message is shown and no question is asked.
    if (!members::leaveCanBeDeleted(gridHyqj->currentValue(QStringLiteral("hq_begin")).toString())) {
        ui::showInfo(members::leavemsg::started, this);
        return;
    }
    if (!ui::askYesNo(members::leavemsg::askDelete, this)) return;
    // deleteLeave gives its own verdict and may still answer Started. The action returns the
    // message to show, and an empty string means nothing is shown.
    ui::runAction(this, [this]() -> QString {
        const members::LeaveDeletion done =
            members::deleteLeave(hySn_, gridHyqj->currentValue(QStringLiteral("id")).toLongLong());
        gridHyqj->refresh();
        return done == members::LeaveDeletion::Started ? members::leavemsg::started : QString();
    });
    emit memberChanged();  // the expiry moved back
}

void LeavePage::btnXjClick()
{
    if (hySn_.isEmpty() || gridHyqj->currentRow() < 0) return;
    // Ending early is offered only when leaveCanEndEarly accepts the row's hq_end. Otherwise the
    // "over" message is shown and no dialog opens.
    if (!members::leaveCanEndEarly(gridHyqj->currentValue(QStringLiteral("hq_end")).toString())) {
        ui::showInfo(members::leavemsg::over, this);
        return;
    }
    // Only a true result from the end-of-leave dialog goes on to refresh the grid and emit
    // memberChanged.
    if (!members::openLeaveEnd(this, gridHyqj->currentValue(QStringLiteral("id")).toLongLong())) return;
    ui::runAction(this, [this] { gridHyqj->refresh(); });
    emit memberChanged();  // the expiry moved back
}

}  // namespace desk
