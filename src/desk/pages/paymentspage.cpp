/*
 * Builds the payments page: a grid of the member's payments with sums of the paid and discount
 * amounts, plus a print button. showMember keeps the card number and the name beside the member,
 * since the printed report's header needs them. btnPrinClick prints the grid as currently listed,
 * with its own column captions and sum labels.
 */
#include "desk/pages/paymentspage.h"

#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/pages/gridcolumns.h"

#include "ui/action.h"
#include "ui/report.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace desk {

PaymentsPage::PaymentsPage(QWidget *parent) : MemberPage(QStringLiteral("cxTab2"), parent)
{
    using K = ui::ColumnKind;
    gridHyjfjl = makeGrid("gridHyjfjl");
    gridHyjfjl->setColumns({column("xf_rq", "充值日期", K::Text, 140), column("xf_je", "充值金额", K::Money),
                            column("xf_yhje", "优惠金额", K::Money), column("xf_ztsm", "充值说明", K::Text, 160),
                            column("a_name", "操作员", K::Text, 70), column("xf_note", "备注", K::Text, 140)});
    gridHyjfjl->setSums({sum("xf_je", "充值金额："), sum("xf_yhje", "优惠金额：")});
    content()->addWidget(gridHyjfjl, 1);

    btn_Prin = addButton(QStringLiteral("打印"), "btn_Prin");
    connect(btn_Prin, &QPushButton::clicked, this, &PaymentsPage::btnPrinClick);
}

void PaymentsPage::showMember(const QString &hySn, const QString &cardNo, const QString &name)
{
    hySn_ = hySn;
    cardNo_ = cardNo;
    name_ = name;
    ui::runAction(this, [this] { showRows(gridHyjfjl, paymentsQuery(hySn_)); });
}

// The print button's enabled state follows only the paymentPrint right.
void PaymentsPage::applyRights(const ConsoleRights &rights) { btn_Prin->setEnabled(rights.paymentPrint); }

void PaymentsPage::btnPrinClick()
{
    // Nothing is printed without a member or when the grid has no rows.
    if (hySn_.isEmpty() || gridHyjfjl->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("会员充值记录");
    report.headerLines = {QStringLiteral("会员卡号：") + cardNo_, QStringLiteral("会员姓名：") + name_};
    report.withTime = true;
    // The report columns name the grid's fields in the grid's order. The date column is captioned
    // 日期 here rather than the grid's 充值日期, and the two sums get 合计 labels.
    report.columns = {{QStringLiteral("xf_rq"), QStringLiteral("日期")},
                      {QStringLiteral("xf_je"), QStringLiteral("充值金额")},
                      {QStringLiteral("xf_yhje"), QStringLiteral("优惠金额")},
                      {QStringLiteral("xf_ztsm"), QStringLiteral("充值说明")},
                      {QStringLiteral("a_name"), QStringLiteral("操作员")},
                      {QStringLiteral("xf_note"), QStringLiteral("备注")}};
    report.sums = {{QStringLiteral("xf_je"), QStringLiteral("充值金额合计：")},
                   {QStringLiteral("xf_yhje"), QStringLiteral("优惠金额合计：")}};
    // The report is built from gridHyjfjl's own rows, so it matches what the grid lists at the
    // moment of the click.
    ui::printGrid(gridHyjfjl, report, this);
}

}  // namespace desk
