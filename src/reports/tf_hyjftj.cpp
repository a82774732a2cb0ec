/*
 * Reports member renewal payments on three tabs: a dated list filtered by card number or name and
 * by operator, totals per member over a period, and a bar chart of amounts grouped by day, month
 * or year. Each tab has its own date pair, its own filters and its own search method. Those
 * methods turn a statement from renewalList or renewalTotals into a grid query, or the StatBars of
 * renewalChart into chart bars. activate puts the dialog on the first tab and queries it, while
 * switching to the second or third tab resets that tab's filters and queries it. F2 and the period
 * menus rerun the search for their tab, and "交费" opens the payment dialog for the selected list
 * row.
 */
#include "reports/tf_hyjftj.h"

#include "reports/core/memberstats.h"

#include "app/core/login.h"
#include "db/clock.h"
#include "members/screens.h"
#include "ui/action.h"
#include "ui/barchart.h"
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

namespace {
// Packs the two date edits of a pair into the Period that the statistics functions take.
Period periodOf(const DatePair &pair) { return {pair.from->date(), pair.to->date()}; }
}  // namespace

TF_Hyjftj::TF_Hyjftj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Hyjftj"));
    setWindowTitle(QStringLiteral("会员交费统计"));
    setModal(true);
    resize(1100, 640);
    tabs_ = named(new QTabWidget, "PageControl1");

    // "会员交费查询"
    auto *page1 = new QWidget;
    auto *row1 = new QHBoxLayout;
    dates1 = addDatePair(row1, "tdate11", "tdate12", "btnMenu1");
    tName = named(new QLineEdit, "tName");
    comAdmin = named(new QComboBox, "comAdmin");
    auto *search1 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this, false);
    row1->addWidget(new QLabel(QStringLiteral("会员卡号或姓名：")));
    row1->addWidget(tName);
    row1->addWidget(new QLabel(QStringLiteral("操作员：")));
    row1->addWidget(comAdmin);
    row1->addWidget(search1);
    row1->addStretch(1);
    grid1 = named(new ui::ListGrid, "cxGrid1");
    grid1->setColumns({{"xf_rq", QStringLiteral("缴费日期"), K::Text, 155},
                       {"hy_bh", QStringLiteral("会员卡号"), K::Text, 100},
                       {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
                       {"jfje", QStringLiteral("缴费金额"), K::Money, 90},
                       {"xf_yhje", QStringLiteral("优惠金额"), K::Money, 90},
                       {"xf_je", QStringLiteral("实际存入金额"), K::Money, 100},
                       {"xf_ztsm", QStringLiteral("交费说明"), K::Text, 160},
                       {"xf_jzfs", QStringLiteral("结帐方式"), K::Text, 80},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70},
                       {"xf_note", QStringLiteral("备注"), K::Text, 160}});
    grid1->setSums({{"jfje", QStringLiteral("缴费金额：")},
                    {"xf_yhje", QStringLiteral("优惠金额：")},
                    {"xf_je", QStringLiteral("实际存入金额：")}});
    auto *btnPay = ui::button(QStringLiteral("交费"), QStringLiteral("btnJf"), this, false);
    auto *btnPrint1 = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint1"), this, false);
    auto *btnExport1 = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport1"), this, false);
    auto *btnExit1 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit1"), this, false);
    auto *layout1 = new QVBoxLayout(page1);
    layout1->addLayout(row1);
    layout1->addWidget(grid1, 1);
    layout1->addLayout(ui::buttonRow({btnExit1, btnPrint1, btnExport1, btnPay}));
    tabs_->addTab(page1, QStringLiteral("会员交费查询"));

    // "会员续费统计"
    auto *page2 = new QWidget;
    auto *row2 = new QHBoxLayout;
    dates2 = addDatePair(row2, "tdate21", "tdate22", "btnMenu2");
    tName2 = named(new QLineEdit, "tName2");
    auto *search2 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), this, false);
    row2->addWidget(new QLabel(QStringLiteral("会员卡号或姓名：")));
    row2->addWidget(tName2);
    row2->addWidget(search2);
    row2->addStretch(1);
    grid2 = named(new ui::ListGrid, "cxGrid2");
    // hy_sn is set as the key field, though none of the shown columns displays it.
    grid2->setKeyField(QStringLiteral("hy_sn"));
    grid2->setColumns({{"hy_bh", QStringLiteral("会员卡号"), K::Text, 120},
                       {"hy_name", QStringLiteral("会员姓名"), K::Text, 100},
                       {"xfcs", QStringLiteral("消费次数"), K::Integer, 80},
                       {"zje", QStringLiteral("总金额"), K::Money, 110}});
    grid2->setSums({{"zje", QStringLiteral("总金额：")}, {"xfcs", QStringLiteral("消费次数：")}});
    auto *btnPrint2 = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint2"), this, false);
    auto *btnExport2 = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport2"), this, false);
    auto *btnExit2 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit2"), this, false);
    auto *layout2 = new QVBoxLayout(page2);
    layout2->addLayout(row2);
    layout2->addWidget(grid2, 1);
    layout2->addLayout(ui::buttonRow({btnExit2, btnPrint2, btnExport2}));
    tabs_->addTab(page2, QStringLiteral("会员续费统计"));

    // "会员续费分析"
    auto *page3 = new QWidget;
    auto *row3 = new QHBoxLayout;
    dates3 = addDatePair(row3, "tdate31", "tdate32", "btnMenu3");
    comNr = named(new QComboBox, "comNr");
    comNr->addItems({QStringLiteral("按日分析"), QStringLiteral("按月分析"), QStringLiteral("按年分析")});
    auto *search3 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch3"), this, false);
    row3->addWidget(new QLabel(QStringLiteral("统计内容：")));
    row3->addWidget(comNr);
    row3->addWidget(search3);
    row3->addStretch(1);
    chart_ = named(new ui::BarChart, "DBChart_Tjh");
    chart_->setValueAxisTitle(QStringLiteral("续费金额(元)"));
    auto *btnExit3 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit3"), this, false);
    auto *layout3 = new QVBoxLayout(page3);
    layout3->addLayout(row3);
    layout3->addWidget(chart_, 1);
    layout3->addLayout(ui::buttonRow({btnExit3}));
    tabs_->addTab(page3, QStringLiteral("会员续费分析"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    connect(search1, &QPushButton::clicked, this, &TF_Hyjftj::searchList);
    connect(search2, &QPushButton::clicked, this, &TF_Hyjftj::searchTotals);
    connect(search3, &QPushButton::clicked, this, &TF_Hyjftj::searchChart);
    connect(dates1.menu, &ui::PeriodMenu::periodChosen, this, &TF_Hyjftj::searchList);
    connect(dates2.menu, &ui::PeriodMenu::periodChosen, this, &TF_Hyjftj::searchTotals);
    connect(dates3.menu, &ui::PeriodMenu::periodChosen, this, &TF_Hyjftj::searchChart);
    connect(comNr, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const QDate today = db::Clock::today();
        // Choosing a grouping also moves the range. By day uses this month, by month runs from six
        // months before today to today, and by year from 36 months before; for example, index 1
        // gives today.addMonths(-6). QComboBox::activated fires only on a user choice, so the
        // setCurrentIndex in tabChanged does not trigger this.
        if (index == 0) dates3.thisMonth();
        else dates3.set(today.addMonths(index == 1 ? -6 : -36), today);
        searchChart();
    });
    connect(btnPay, &QPushButton::clicked, this, &TF_Hyjftj::pay);
    connect(btnPrint1, &QPushButton::clicked, this, &TF_Hyjftj::print);
    connect(btnPrint2, &QPushButton::clicked, this, &TF_Hyjftj::print);
    connect(btnExport1, &QPushButton::clicked, this, [this] {
        // Export is skipped while the list grid is empty, and the same holds for the totals grid
        // below.
        if (grid1->rowCount() > 0) ui::exportGrid(grid1, this);
    });
    connect(btnExport2, &QPushButton::clicked, this, [this] {
        if (grid2->rowCount() > 0) ui::exportGrid(grid2, this);
    });
    // The exit buttons of all three tabs close the dialog with reject.
    for (QPushButton *exit : {btnExit1, btnExit2, btnExit3}) connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Hyjftj::tabChanged);
}

void TF_Hyjftj::activate()
{
    // The blocker spans the whole of activate, so moving to the first tab does not run tabChanged.
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(0);
    // The operator list is refilled on each activation with the all-operators entry first. Index 0
    // then selects that entry, and its text is what renewalList receives as the operator.
    ui::runAction(this, [this] { ui::fillComboText(comAdmin, app::operatorNames(), QStringLiteral("所有操作员"), false); });
    comAdmin->setCurrentIndex(0);
    tName->clear();
    dates1.thisMonth();
    searchList();
}

void TF_Hyjftj::tabChanged(int index)
{
    // Only the second and third tabs reset their filters and query when shown. The first tab keeps
    // whatever the user left in it.
    if (index == 1) {
        dates2.thisMonth();
        tName2->clear();
        searchTotals();
    } else if (index == 2) {
        dates3.thisMonth();
        // setCurrentIndex does not emit activated, so the dates3 reset just above stands and the
        // chart is searched once.
        comNr->setCurrentIndex(0);
        searchChart();
    }
}

void TF_Hyjftj::search()
{
    // Any index other than 0 or 1 runs the chart search, which belongs to the third tab.
    switch (tabs_->currentIndex()) {
    case 0: searchList(); break;
    case 1: searchTotals(); break;
    default: searchChart(); break;
    }
}

void TF_Hyjftj::searchList()
{
    ui::runAction(this, [this] {
        // The operator is passed as the combo's shown text, not as an index or key.
        const db::Statement s = renewalList(periodOf(dates1), tName->text(), comAdmin->currentText());
        grid1->setQuery(s.sql, s.binds);
    });
}

void TF_Hyjftj::searchTotals()
{
    ui::runAction(this, [this] {
        const db::Statement s = renewalTotals(periodOf(dates2), tName2->text());
        grid2->setQuery(s.sql, s.binds);
    });
}

void TF_Hyjftj::searchChart()
{
    ui::runAction(this, [this] {
        // Index 1 groups by month and 2 by year. Anything else, including no selection (-1),
        // groups by day, following the order of the comNr items.
        const Grouping grouping = comNr->currentIndex() == 1 ? Grouping::Month
                                  : comNr->currentIndex() == 2 ? Grouping::Year
                                                               : Grouping::Day;
        QVector<ui::ChartBar> bars;
        // Each StatBar's label and value are copied in order into a chart bar.
        for (const StatBar &bar : renewalChart(periodOf(dates3), grouping)) bars.append({bar.label, bar.value});
        // The title joins a fixed prefix with the grouping text, e.g. "会员消费统计--按月分析" for index 1.
        chart_->setTitle(QStringLiteral("会员消费统计--") + comNr->currentText());
        chart_->setBars(bars);
    });
}

void TF_Hyjftj::pay()
{
    // With no selected row there is no payment. The member key comes from the row's hy_sn value,
    // which no column of the list grid shows.
    if (grid1->currentRow() < 0) return;
    const QString hySn = grid1->currentValue(QStringLiteral("hy_sn")).toString();
    // The list reloads only when openPayment returns true; otherwise the grid is left as it was.
    if (members::openPayment(this, hySn, false)) grid1->refresh();
}

void TF_Hyjftj::print()
{
    // Only the second tab prints totals. print is wired only to the first two tabs' buttons, so
    // any other index means the list tab.
    const bool totals = tabs_->currentIndex() == 1;
    ui::ListGrid *grid = totals ? grid2 : grid1;
    const DatePair &dates = totals ? dates2 : dates1;
    // An empty grid prints nothing.
    if (grid->rowCount() == 0) return;
    ui::GridReport report;
    report.title = totals ? QStringLiteral("会员充值统计表") : QStringLiteral("会员充值明细表");
    report.headerLines << QStringLiteral("统计日期：%1至%2")
                              .arg(dates.from->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   dates.to->date().toString(QStringLiteral("yyyy-MM-dd")));
    ui::printGrid(grid, report, this);
}

void TF_Hyjftj::keyPressEvent(QKeyEvent *event)
{
    // F2 runs the search of the tab in view and is consumed; all other keys go to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
