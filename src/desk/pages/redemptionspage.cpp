/*
 * Builds the redemptions page: a grid of goods taken for points, with sums of quantity and points,
 * and a delete button enabled by the deleteRedemption right. Deleting asks first, then passes the
 * row id to services::deleteRedemption and refreshes the grid. Afterwards it emits memberChanged
 * so the console reads the member again.
 */
#include "desk/pages/redemptionspage.h"

#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/pages/gridcolumns.h"

#include "services/core/redemption.h"

#include "ui/action.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

RedemptionsPage::RedemptionsPage(QWidget *parent) : MemberPage(QStringLiteral("cxTab6"), parent)
{
    using K = ui::ColumnKind;
    gridDhsp = makeGrid("gridDhsp");
    gridDhsp->setColumns({column("g_sn", "商品编号"), column("g_name", "商品名称", K::Text, 120),
                          column("dh_rq", "兑换日期", K::Text, 140), column("dh_sl", "兑换数量", K::Integer, 70),
                          column("dh_jf", "兑换积分", K::Integer, 70), column("a_name", "操作员", K::Text, 70),
                          column("dh_note", "备注", K::Text, 140)});
    gridDhsp->setSums({sum("dh_sl", "兑换数量："), sum("dh_jf", "兑换积分：")});
    content()->addWidget(gridDhsp, 1);

    btn_DeleSp = addButton(QStringLiteral("删除商品"), "btn_DeleSp");
    connect(btn_DeleSp, &QPushButton::clicked, this, &RedemptionsPage::btnDeleSpClick);
}

void RedemptionsPage::showMember(const QString &hySn)
{
    hySn_ = hySn;
    ui::runAction(this, [this] { showRows(gridDhsp, redemptionsQuery(hySn_)); });
}

void RedemptionsPage::applyRights(const ConsoleRights &rights) { btn_DeleSp->setEnabled(rights.deleteRedemption); }

void RedemptionsPage::btnDeleSpClick()
{
    if (hySn_.isEmpty() || gridDhsp->currentRow() < 0) return;
    // Without a member or a selected row nothing is asked. A "no" answer leaves the row in place.
    if (!ui::askYesNo(services::redeemmsg::askDeleteRedemption, this)) return;
    ui::runAction(this, [this] {
        // The id is read after the question, so it belongs to the row selected when the answer was
        // given.
        services::deleteRedemption(hySn_, gridDhsp->currentValue(QStringLiteral("id")).toLongLong());
        gridDhsp->refresh();
    });
    emit memberChanged();  // the points given back
}

}  // namespace desk
