/*
 * Builds the member consumption dialog: one filter row (date pair, card number or name, operator)
 * above two tabs, with sales lines in grid1 and held-order lines in grid2. search() reads the
 * shared filters and runs consumptionList or heldOrderList for whichever tab is shown. The 查询
 * button, choosing a period from the date menu, F2 and changing the tab all rerun the query for
 * the visible grid. activate() resets the filters to this month, all operators and an empty name
 * before its one search. print() titles the report by the shown tab and prints that grid with the
 * date range.
 */
#include "reports/tf_hyxftj.h"

#include "reports/core/memberstats.h"

#include "app/core/login.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/inputrules.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

TF_Hyxftj::TF_Hyxftj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Hyxftj"));
    setWindowTitle(QStringLiteral("会员消费统计"));
    setModal(true);
    resize(1150, 640);

    auto *filters = new QHBoxLayout;
    // dates holds the from and to date boxes and the period menu; search and print read the boxes,
    // and the menu is connected below so that picking a period searches at once.
    dates = addDatePair(filters, "tdate1", "tdate2", "btnMenu1");
    tName = named(new QLineEdit, "tName");
    ui::ignorePunctuation(tName);
    comAdmin = named(new QComboBox, "comAdmin");
    auto *btnSearch = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this, false);
    filters->addWidget(new QLabel(QStringLiteral("会员卡号或姓名：")));
    filters->addWidget(tName);
    filters->addWidget(new QLabel(QStringLiteral("操作员：")));
    filters->addWidget(comAdmin);
    filters->addWidget(btnSearch);
    filters->addStretch(1);

    tabs_ = named(new QTabWidget, "PageControl1");
    grid1 = named(new ui::ListGrid, "cxGrid1");
    grid1->setColumns({{"hx_rq", QStringLiteral("消费日期"), K::Text, 155},
                       {"hy_bh", QStringLiteral("会员卡号"), K::Text, 100},
                       {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
                       {"g_sn", QStringLiteral("商品编号"), K::Text, 80},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 120},
                       {"hx_dj", QStringLiteral("单价"), K::Money, 80},
                       {"hx_sl", QStringLiteral("数量"), K::Decimal, 60},
                       {"hx_dzl", QStringLiteral("折扣率"), K::Decimal, 60},
                       {"hx_zje", QStringLiteral("总金额"), K::Money, 90},
                       {"fkfs", QStringLiteral("付款方式"), K::Text, 80},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70},
                       {"hx_note", QStringLiteral("备注"), K::Text, 155}});
    // Only quantity and total amount are summed; unit price and discount rate get no sum, since
    // adding them across lines would give no meaningful figure.
    grid1->setSums({{"hx_sl", QStringLiteral("数量：")}, {"hx_zje", QStringLiteral("总金额：")}});
    tabs_->addTab(grid1, QStringLiteral("会员消费统计"));
    grid2 = named(new ui::ListGrid, "cxGrid2");
    grid2->setColumns({{"hg_rq", QStringLiteral("挂帐日期"), K::Text, 155},
                       {"hy_bh", QStringLiteral("会员卡号"), K::Text, 100},
                       {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
                       {"g_sn", QStringLiteral("商品编号"), K::Text, 80},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 120},
                       {"hg_dj", QStringLiteral("单价"), K::Money, 80},
                       {"hg_sl", QStringLiteral("数量"), K::Decimal, 60},
                       {"hg_dzl", QStringLiteral("折扣率"), K::Decimal, 60},
                       {"hg_zje", QStringLiteral("总金额"), K::Money, 90},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70},
                       {"hg_note", QStringLiteral("备注"), K::Text, 155}});
    grid2->setSums({{"hg_sl", QStringLiteral("数量：")}, {"hg_zje", QStringLiteral("总金额：")}});
    tabs_->addTab(grid2, QStringLiteral("会员挂帐查询"));

    connect(btnSearch, &QPushButton::clicked, this, &TF_Hyxftj::search);
    connect(dates.menu, &ui::PeriodMenu::periodChosen, this, &TF_Hyxftj::search);
    // Switching tab reruns the query with the current filters. Because of this, activate() blocks
    // the tab's signals while it returns to the first tab.
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Hyxftj::search);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(tabs_, 1);
    layout->addLayout(ui::exitPrintExportRow(this, tabs_, [this] { print(); }));
}

void TF_Hyxftj::activate()
{
    {
        // Without the blocker, setCurrentIndex(0) could fire currentChanged and search with the
        // old dates and operator list. The block ends at the closing brace, before the filters are
        // reset and the single search runs.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    dates.thisMonth();
    // The operator list is refilled on each activation with "所有操作员" as item 0. Index 0 is then
    // selected, so the filter starts by matching every operator.
    ui::runAction(this, [this] { ui::fillComboKeyed(comAdmin, app::operatorNames(), QStringLiteral("所有操作员")); });
    comAdmin->setCurrentIndex(0);
    tName->clear();
    search();
}

void TF_Hyxftj::search()
{
    ui::runAction(this, [this] {
        // Only the dates of the two boxes make up the period; no time of day is involved.
        const Period period{dates.from->date(), dates.to->date()};
        // The first item, "所有操作员", matches every operator.
        const QString op = comAdmin->currentIndex() <= 0 ? QString() : comAdmin->currentText();
        // Index 0 picks consumptionList and grid1; any other index picks heldOrderList and grid2.
        // For example, the name "张" with item 0 selected passes an empty operator string.
        const db::Statement s = tabs_->currentIndex() == 0 ? consumptionList(period, tName->text(), op)
                                                           : heldOrderList(period, tName->text(), op);
        (tabs_->currentIndex() == 0 ? grid1 : grid2)->setQuery(s.sql, s.binds);
    });
}

void TF_Hyxftj::print()
{
    // sales is true only on the first tab; it picks both the title and the grid to print.
    const bool sales = tabs_->currentIndex() == 0;
    ui::GridReport report;
    report.title = sales ? QStringLiteral("会员消费记录") : QStringLiteral("会员挂帐记录");
    // Both dates are formatted as yyyy-MM-dd and joined by "至" into the header line.
    report.headerLines << QStringLiteral("统计日期：%1至%2")
                              .arg(dates.from->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   dates.to->date().toString(QStringLiteral("yyyy-MM-dd")));
    ui::printGrid(sales ? grid1 : grid2, report, this);
}

void TF_Hyxftj::keyPressEvent(QKeyEvent *event)
{
    // F2 is handled before the base dialog sees the key and is accepted so it goes no further;
    // every other key goes to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
