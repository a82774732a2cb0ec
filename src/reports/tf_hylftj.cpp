/*
 * Reports member visits on six tabs. They are a dated visit list, visit counts per member, a
 * monthly visit chart for a keyword, members not seen for more than a given number of days, a
 * traffic chart by day, month, level or sex, and the members in the club today. A single search
 * method reads the current tab and fills its grid from a statement, or its chart from StatBars.
 * Every tab's query button, F2 and the four period menus call it. Changing tab resets that tab's
 * filters and searches; print covers only the list and totals tabs, export covers any tab with a
 * grid, and recorded visits refresh the list and in-club grids at once.
 */
#include "reports/tf_hylftj.h"

#include "reports/core/memberstats.h"

#include "db/clock.h"
#include "members/core/staff.h"
#include "ui/action.h"
#include "ui/barchart.h"
#include "ui/gridexport.h"
#include "ui/keyedcombo.h"
#include "ui/listgrid.h"
#include "ui/livechanges.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

namespace {
// Turns a date pair's two edits into the Period that the statistics functions take.
Period periodOf(const DatePair &pair) { return {pair.from->date(), pair.to->date()}; }

// Copies the label and value of each StatBar into a chart bar, keeping their order.
QVector<ui::ChartBar> chartBars(const QVector<StatBar> &bars)
{
    QVector<ui::ChartBar> out;
    for (const StatBar &bar : bars) out.append({bar.label, bar.value});
    return out;
}

// Puts a filter row above a body in one page widget. The stretch is appended here, so the row must
// already hold all its widgets when page is called; any widget added later would sit after the
// stretch.
QWidget *page(QHBoxLayout *filters, QWidget *body)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    filters->addStretch(1);
    layout->addLayout(filters);
    layout->addWidget(body, 1);
    return widget;
}

// The char literal is decoded as UTF-8 into the label text.
QLabel *label(const char *text) { return new QLabel(QString::fromUtf8(text)); }
}  // namespace

TF_Hylftj::TF_Hylftj(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Hylftj"));
    setWindowTitle(QStringLiteral("会员来访统计"));
    setModal(true);
    resize(1100, 660);
    tabs_ = named(new QTabWidget, "PageControl1");
    // These column definitions are shared by several tabs' grids, so the card number, name and
    // card type columns look the same everywhere.
    const ui::GridColumn cardNo{"hy_bh", QStringLiteral("会员卡号"), K::Text, 110};
    const ui::GridColumn name{"hy_name", QStringLiteral("会员姓名"), K::Text, 90};
    const ui::GridColumn cardType{"hk_name", QStringLiteral("会员卡类型"), K::Text, 100};
    // Makes a tab's query button and wires it to search. search picks the query by the tab in
    // view, not by which button was pressed.
    auto searchButton = [this](const char *objectName) {
        auto *b = ui::button(QStringLiteral("查询(F2)"), QString::fromLatin1(objectName), this, false);
        connect(b, &QPushButton::clicked, this, &TF_Hylftj::search);
        return b;
    };

    // "会员来访明细"
    auto *row1 = new QHBoxLayout;
    dates1 = addDatePair(row1, "tdate11", "tdate12", "btnMenu1");
    comHjgw1 = named(new QComboBox, "comHjgw1");
    tName1 = named(new QLineEdit, "tName1");
    row1->addWidget(label("会籍顾问："));
    row1->addWidget(comHjgw1);
    row1->addWidget(label("会员卡号或姓名："));
    row1->addWidget(tName1);
    row1->addWidget(searchButton("btnSearch1"));
    grid1 = named(new ui::ListGrid, "cxGrid1");
    grid1->setColumns({cardNo, name, cardType, {"hs_rq", QStringLiteral("登记日期"), K::Text, 155}});
    tabs_->addTab(page(row1, grid1), QStringLiteral("会员来访明细"));

    // "会员来访汇总"
    auto *row2 = new QHBoxLayout;
    dates2 = addDatePair(row2, "tdate21", "tdate22", "btnMenu2");
    comHjgw2 = named(new QComboBox, "comHjgw2");
    tName2 = named(new QLineEdit, "tName2");
    chkOne2 = named(new QCheckBox(QStringLiteral("当天多次来访只算一次")), "chkOne2");
    row2->addWidget(label("会籍顾问："));
    row2->addWidget(comHjgw2);
    row2->addWidget(label("会员卡号或姓名："));
    row2->addWidget(tName2);
    row2->addWidget(chkOne2);
    row2->addWidget(searchButton("btnSearch2"));
    grid2 = named(new ui::ListGrid, "cxGrid2");
    // hy_sn is set as the key field, though no column shows it.
    grid2->setKeyField(QStringLiteral("hy_sn"));
    grid2->setColumns({cardNo, name, cardType, {"num", QStringLiteral("登记次数"), K::Integer, 80}});
    grid2->setSums({{"num", QStringLiteral("登记次数：")}});
    tabs_->addTab(page(row2, grid2), QStringLiteral("会员来访汇总"));

    // "会员来访月报"
    auto *row3 = new QHBoxLayout;
    tName3 = named(new QLineEdit, "tName3");
    row3->addWidget(label("会员卡号或姓名："));
    row3->addWidget(tName3);
    dates3 = addDatePair(row3, "tdate31", "tdate32", "btnMenu3");
    chkOne3 = named(new QCheckBox(QStringLiteral("当天多次来访只算一次")), "chkOne3");
    row3->addWidget(chkOne3);
    row3->addWidget(searchButton("btnSearch3"));
    chartMonth = named(new ui::BarChart, "DBChart_Yb");
    chartMonth->setValueAxisTitle(QStringLiteral("来访次数"));
    tabs_->addTab(page(row3, chartMonth), QStringLiteral("会员来访月报"));

    // "会员最近来访"
    auto *row4 = new QHBoxLayout;
    tdays = named(new QLineEdit, "tdays");
    // The days value must be a whole number from 0 to 999; the validator and the three-character
    // limit keep the same range.
    tdays->setValidator(new QIntValidator(0, 999, tdays));
    tdays->setMaxLength(3);
    tdays->setFixedWidth(50);
    comHjgw4 = named(new QComboBox, "comHjgw4");
    tName4 = named(new QLineEdit, "tName4");
    row4->addWidget(label("最后一次来访超过"));
    row4->addWidget(tdays);
    row4->addWidget(label("天的会员"));
    row4->addWidget(label("会籍顾问："));
    row4->addWidget(comHjgw4);
    row4->addWidget(label("会员卡号或姓名："));
    row4->addWidget(tName4);
    row4->addWidget(searchButton("btnSearch4"));
    grid4 = named(new ui::ListGrid, "cxGrid4");
    grid4->setKeyField(QStringLiteral("hy_sn"));
    grid4->setColumns({cardNo, name, cardType, {"hs_rq", QStringLiteral("最后一次来访"), K::Text, 155},
                       {"hy_tele", QStringLiteral("固定电话"), K::Text, 100},
                       {"hy_mobile", QStringLiteral("移动电话"), K::Text, 110},
                       {"hy_address", QStringLiteral("联系地址"), K::Text, 220}});
    tabs_->addTab(page(row4, grid4), QStringLiteral("会员最近来访"));

    // "客户流量分析"
    auto *row5 = new QHBoxLayout;
    dates5 = addDatePair(row5, "tdate51", "tdate52", "btnMenu5");
    comTjnr = named(new QComboBox, "comTjnr");
    comTjnr->addItems({QStringLiteral("按日分析"), QStringLiteral("按月分析"), QStringLiteral("按等级分析"),
                       QStringLiteral("按性别分析")});
    row5->addWidget(label("统计内容："));
    row5->addWidget(comTjnr);
    row5->addWidget(searchButton("btnSearch5"));
    chartTraffic = named(new ui::BarChart, "DBChart_Ll");
    chartTraffic->setValueAxisTitle(QStringLiteral("来访次数"));
    tabs_->addTab(page(row5, chartTraffic), QStringLiteral("客户流量分析"));

    // "会员在店情况"
    auto *row6 = new QHBoxLayout;
    tName6 = named(new QLineEdit, "tName6");
    row6->addWidget(label("会员卡号或姓名："));
    row6->addWidget(tName6);
    row6->addWidget(searchButton("btnSearch6"));
    grid6 = named(new ui::ListGrid, "cxGrid6");
    // This grid labels hy_bh as 会员编号 instead of reusing cardNo.
    grid6->setColumns({{"hy_bh", QStringLiteral("会员编号"), K::Text, 110}, name, cardType,
                       {"hs_rq", QStringLiteral("登记时间"), K::Text, 155}});
    tabs_->addTab(page(row6, grid6), QStringLiteral("会员在店情况"));

    // The fourth and sixth tabs have no dates, so only these four period menus trigger a search.
    for (const DatePair *pair : {&dates1, &dates2, &dates3, &dates5})
        connect(pair->menu, &ui::PeriodMenu::periodChosen, this, &TF_Hylftj::search);

    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this, false);
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint"), this, false);
    auto *btnExport = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport"), this, false);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Hylftj::print);
    connect(btnExport, &QPushButton::clicked, this, &TF_Hylftj::exportShown);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(ui::buttonRow({btnExit, btnPrint, btnExport}));
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Hylftj::tabChanged);
    // A visit recorded at a desk or the terminal shows in the visit list
    // and among the members in the club at once.
    ui::followChanges(this, {db::Family::Visits}, [this] { ui::refreshShownGrids({grid1, grid6}); });
}

ui::ListGrid *TF_Hylftj::grid(Tab tab) const
{
    switch (tab) {
    case Detail: return grid1;
    case Totals: return grid2;
    case NotSeen: return grid4;
    case InClub: return grid6;
    // Monthly and Traffic show charts, so they and any unknown tab yield nullptr, which callers
    // must check.
    default: return nullptr;
    }
}

void TF_Hylftj::refillConsultants(QComboBox *list)
{
    // Each combo is refilled from consultantNames with 所有 first. Index 0 then selects that entry,
    // and its text is what the visit queries receive.
    ui::runAction(this, [list] { ui::fillComboKeyedWhere(list, members::consultantNames(), QStringLiteral("所有")); });
    list->setCurrentIndex(0);
}

void TF_Hylftj::activate()
{
    {
        // The blocker lives only in this inner scope, so moving to the Detail tab does not run
        // tabChanged and its search. activate then resets and searches the Detail tab itself.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(Detail);
    }
    refillConsultants(comHjgw1);
    dates1.thisMonth();
    tName1->clear();
    search();
}

void TF_Hylftj::tabChanged(int index)
{
    // Each tab restores its defaults when shown and then searches. The Detail tab is reset only by
    // activate and keeps its filters when the user returns to it.
    const QDate today = db::Clock::today();
    switch (index) {
    case Totals:
        refillConsultants(comHjgw2);
        dates2.thisMonth();
        tName2->clear();
        chkOne2->setChecked(false);
        break;
    case Monthly:
        // The monthly chart covers the current year so far, from 1 January of today's year to
        // today.
        dates3.set(QDate(today.year(), 1, 1), today);
        tName3->clear();
        chkOne3->setChecked(false);
        break;
    case NotSeen:
        refillConsultants(comHjgw4);
        tName4->clear();
        // The NotSeen tab starts with 0 days as the threshold passed to membersNotSeen.
        tdays->setText(QStringLiteral("0"));
        break;
    case Traffic:
        dates5.thisMonth();
        comTjnr->setCurrentIndex(0);
        break;
    case InClub: tName6->clear(); break;
    default: break;
    }
    search();
}

void TF_Hylftj::search()
{
    ui::runAction(this, [this] {
        auto show = [](ui::ListGrid *grid, const db::Statement &s) { grid->setQuery(s.sql, s.binds); };
        switch (tabs_->currentIndex()) {
        case Detail:
            show(grid1, visitList(periodOf(dates1), tName1->text(), comHjgw1->currentText()));
            break;
        case Totals:
            show(grid2, visitTotals(periodOf(dates2), tName2->text(), comHjgw2->currentText(), chkOne2->isChecked()));
            break;
        case Monthly: {
            const Period period = periodOf(dates3);
            chartMonth->setTitle(QStringLiteral("会员[%1](%2至%3) 来访月报")
                                     .arg(tName3->text().trimmed(), period.start(),
                                          period.to.toString(QStringLiteral("yyyy-MM-dd"))));
            chartMonth->setBars(chartBars(visitMonthChart(period, tName3->text(), chkOne3->isChecked())));
            break;
        }
        case NotSeen:
            // An empty days field converts to 0 through toInt, the same value as the default.
            show(grid4, membersNotSeen(tdays->text().toInt(), db::Clock::today(), tName4->text(), comHjgw4->currentText()));
            break;
        case Traffic: {
            // Maps comTjnr positions to Traffic kinds in the order of its items: day, month, level
            // (CardType), sex.
            static const reports::Traffic kinds[] = {reports::Traffic::Day, reports::Traffic::Month,
                                                     reports::Traffic::CardType, reports::Traffic::Sex};
            chartTraffic->setTitle(QStringLiteral("客户流量分析--") + comTjnr->currentText());
            // qBound clamps the index to 0..3, so no selection (-1) charts by day instead of
            // reading outside kinds.
            chartTraffic->setBars(chartBars(reports::trafficChart(periodOf(dates5), kinds[qBound(0, comTjnr->currentIndex(), 3)])));
            break;
        }
        // The in-club list is asked for today's date from db::Clock, not for a date pair.
        case InClub: show(grid6, membersInClub(db::Clock::today(), tName6->text())); break;
        default: break;
        }
    });
}

void TF_Hylftj::print()
{
    const int tab = tabs_->currentIndex();
    // Only the list and totals tabs print; the other tabs return without output.
    if (tab != Detail && tab != Totals) return;
    const DatePair &dates = tab == Detail ? dates1 : dates2;
    ui::GridReport report;
    report.title = tab == Detail ? QStringLiteral("会员登记明细表") : QStringLiteral("会员登记汇总表");
    report.headerLines << QStringLiteral("查询日期：%1至%2")
                              .arg(dates.from->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   dates.to->date().toString(QStringLiteral("yyyy-MM-dd")));
    // grid cannot return null here, because tab is Detail or Totals.
    ui::printGrid(grid(Tab(tab)), report, this);
}

void TF_Hylftj::exportShown()
{
    // Exports the grid of the tab in view. The chart tabs have no grid, so nothing happens there.
    if (ui::ListGrid *shown = grid(Tab(tabs_->currentIndex()))) ui::exportGrid(shown, this);
}

void TF_Hylftj::keyPressEvent(QKeyEvent *event)
{
    // F2 reruns the current tab's search and is consumed; other keys go to BaseDialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
