/*
 * Builds the purchase statistics dialog. It has a date range with a period menu, a goods
 * name-or-code box and two tabs: one lists each purchase line and one totals the quantity per
 * goods. Every search path ends in search(): the button, F2, a chosen period and a tab switch.
 * search() asks the core query builders for the statement that matches the tab shown and loads it
 * into that tab's grid only. activate() resets the filters to the current month and tab 0 before
 * its single search. print() titles the report after the same tab.
 */
#include "goods/tf_spcgcx.h"

#include "goods/core/stockqueries.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace goods {

TF_Spcgcx::TF_Spcgcx(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Spcgcx"));
    setWindowTitle(QStringLiteral("商品采购统计"));
    setModal(true);
    resize(1050, 620);

    auto *filters = new QHBoxLayout;
    // addDatePair returns both date edits and the period menu together; the fields keep them so
    // search() and print() read the same range the user sees.
    const ui::DatePair dates = ui::addDatePair(filters, "tdate1", "tdate2", "btnMenu1", QStringLiteral("查询日期："));
    tdate1 = dates.from;
    tdate2 = dates.to;
    periodMenu = dates.menu;
    tName = named(new QLineEdit, "tName");
    ui::ignorePunctuation(tName);
    auto *btnSearch = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this, false);
    filters->addWidget(new QLabel(QStringLiteral("商品名称或编号：")));
    filters->addWidget(tName);
    filters->addWidget(btnSearch);
    filters->addStretch(1);

    tabs_ = named(new QTabWidget, "PageControl1");
    grid1 = named(new ui::ListGrid, "cxGrid1");
    grid1->setColumns({{"j_jhrq", QStringLiteral("开单日期"), K::Text, 140},
                       {"g_sn", QStringLiteral("商品编号"), K::Text, 90},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 140},
                       {"dw_name", QStringLiteral("单位"), K::Text, 50},
                       {"j_dj", QStringLiteral("单价"), K::Money, 80},
                       {"j_sl", QStringLiteral("数量"), K::Decimal, 70},
                       {"j_zje", QStringLiteral("总金额"), K::Money, 90},
                       {"g_kc", QStringLiteral("库存数量"), K::Decimal, 80},
                       {"dnote", QStringLiteral("单据类型"), K::Text, 80},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70}});
    // The footer sums of the lines tab cover quantity, amount and stock; the totals tab below sums
    // only stock and received quantity.
    grid1->setSums({{"j_sl", QStringLiteral("数量：")},
                    {"j_zje", QStringLiteral("总金额：")},
                    {"g_kc", QStringLiteral("库存数量：")}});
    tabs_->addTab(grid1, QStringLiteral("商品采购明细表"));
    grid2 = named(new ui::ListGrid, "cxGrid2");
    grid2->setKeyField(QStringLiteral("g_sn"));
    grid2->setColumns({{"g_sn", QStringLiteral("商品编号"), K::Text, 90},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 160},
                       {"dw_name", QStringLiteral("单位"), K::Text, 50},
                       {"g_kc", QStringLiteral("当前库存"), K::Decimal, 80},
                       {"sl", QStringLiteral("进货数量"), K::Decimal, 80}});
    grid2->setSums({{"g_kc", QStringLiteral("当前库存：")}, {"sl", QStringLiteral("进货数量：")}});
    tabs_->addTab(grid2, QStringLiteral("商品采购汇总表"));

    connect(btnSearch, &QPushButton::clicked, this, &TF_Spcgcx::search);
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &TF_Spcgcx::search);
    // A tab switch reruns search() with the current filters, so the grid just shown is refreshed.
    // The hidden grid keeps its last result until its tab is shown again.
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Spcgcx::search);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(tabs_, 1);
    layout->addLayout(ui::exitPrintExportRow(this, tabs_, [this] { print(); }));
}

void TF_Spcgcx::activate()
{
    {
        // The blocker stops setCurrentIndex(0) from emitting currentChanged, which would run
        // search() with the old dates. The one search() at the end then uses the reset range.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    const QDate today = db::Clock::today();
    // The range runs from the 1st of today's month to today. For example, on the 17th it covers
    // the 1st to the 17th of that month.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tName->clear();
    search();
}

void TF_Spcgcx::search()
{
    ui::runAction(this, [this] {
        const QueryPeriod period{tdate1->date(), tdate2->date()};
        // Only index 0 counts as the lines tab. Every other index goes to the totals builder and
        // grid2, so a third tab would also load grid2.
        const bool lines = tabs_->currentIndex() == 0;
        // Both builders take the same period and the raw text of the name box. Only the grid
        // chosen below is requeried.
        const db::Statement s = lines ? purchaseLines(period, tName->text()) : purchaseTotals(period, tName->text());
        (lines ? grid1 : grid2)->setQuery(s.sql, s.binds);
    });
}

void TF_Spcgcx::print()
{
    // The title, the date caption and the printed grid all follow the tab shown, so the printout
    // matches the screen.
    const bool lines = tabs_->currentIndex() == 0;
    // The two dates are joined by "至", giving a caption such as "采购日期：yyyy-MM-dd至yyyy-MM-dd" with
    // the two edits' dates.
    const QString range = tdate1->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至")
                          + tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    ui::GridReport report;
    report.title = lines ? QStringLiteral("商品采购明细表") : QStringLiteral("商品采购汇总表");
    report.headerLines << (lines ? QStringLiteral("采购日期：") : QStringLiteral("统计日期：")) + range;
    ui::printGrid(lines ? grid1 : grid2, report, this);
}

void TF_Spcgcx::keyPressEvent(QKeyEvent *event)
{
    // F2 is handled here and accepted, so the base dialog never sees it. Every other key goes on
    // to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace goods
