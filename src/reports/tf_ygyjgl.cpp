/*
 * Shows staff performance over a date range on five tabs: consultant sales, coaching sales,
 * coaching lessons, coach sessions and staff services. Each tab is a Page built from one row of
 * the look table. A row of filters (dates, period menu, person and, for two tabs, an item) sits
 * above an inner tab holding a detail grid, a ranking grid and a bar chart. search queries only
 * the view in front, so changing the inner tab, choosing a period, pressing 查询 or pressing F2
 * reruns it. print and export act on the grid in front.
 */
#include "reports/tf_ygyjgl.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/barchart.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

using K = ui::ColumnKind;

// Formats a date as yyyy-MM-dd for the printed header line.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// What each tab shows: captions, filters, columns and sums of its detail and
// ranking, its chart and its printed reports.
struct TabLook {
    const char *caption;
    const char *personLabel;
    // personName and itemName are object names for the combos, not captions.
    const char *personName;
    const char *itemName;  // empty: no item filter
    const char *detailCaption;
    QVector<ui::GridColumn> detailColumns;
    QVector<ui::GridSum> detailSums;
    const char *rankingCaption;
    // Its first column becomes the ranking grid's key field.
    QVector<ui::GridColumn> rankingColumns;
    QVector<ui::GridSum> rankingSums;
    const char *chartTitle;
    // Appended to the chosen person's name to form the chart's value-axis title.
    const char *unit;
    const char *detailReport;
    const char *rankingReport;
};

const TabLook &look(int i)
{
    // Index i follows the WorkTab order in the constructor. Only tabs 1 and 2 have an item filter.
    static const TabLook looks[5] = {
        {"会籍顾问业绩", "会籍顾问：", "comHjgw1", "", "会籍顾问业绩明细",
         {{"hy_jrrq", QStringLiteral("加入日期"), K::Text, 90}, {"hy_bh", QStringLiteral("会员卡号"), K::Text, 90},
          {"hy_name", QStringLiteral("会员姓名"), K::Text, 80}, {"hy_tele", QStringLiteral("联系电话"), K::Text, 100},
          {"hy_hjgw", QStringLiteral("会籍顾问"), K::Text, 80}, {"hk_name", QStringLiteral("会员等级"), K::Text, 80},
          {"xf_je", QStringLiteral("交费金额"), K::Money, 90}, {"a_name", QStringLiteral("操作员"), K::Text, 70}},
         {{"xf_je", QStringLiteral("交费金额：")}},
         "会籍顾问业绩排行",
         {{"hy_hjgw", QStringLiteral("会籍顾问"), K::Text, 100}, {"xfsl", QStringLiteral("人数合计"), K::Integer, 80},
          {"xfje", QStringLiteral("金额合计"), K::Money, 100}},
         {{"xfsl", QStringLiteral("人数合计：")}, {"xfje", QStringLiteral("金额合计：")}},
         "会籍顾问销售分析", "(单位：元)", "会籍顾问业绩明细表", "会籍顾问业绩排行"},
        {"私教销售情况", "教练姓名：", "comJl2", "comXm2", "私教销售明细",
         {{"sj_rq", QStringLiteral("销售日期"), K::Text, 150}, {"u_name", QStringLiteral("教练姓名"), K::Text, 80},
          {"sx_name", QStringLiteral("项目名称"), K::Text, 90}, {"hy_name", QStringLiteral("购买会员"), K::Text, 80},
          {"sj_dj", QStringLiteral("购买单价"), K::Money, 80}, {"sj_sl", QStringLiteral("购买次数"), K::Integer, 70},
          {"zje", QStringLiteral("总金额"), K::Money, 90}, {"a_name", QStringLiteral("操作员"), K::Text, 70},
          {"sj_note", QStringLiteral("备注"), K::Text, 120}},
         {{"sj_sl", QStringLiteral("购买次数：")}, {"zje", QStringLiteral("总金额：")}},
         "私教销售排行",
         {{"u_name", QStringLiteral("教练姓名"), K::Text, 100}, {"xfsl", QStringLiteral("次数合计"), K::Integer, 80},
          {"xfje", QStringLiteral("金额合计"), K::Money, 100}},
         {{"xfsl", QStringLiteral("次数合计：")}, {"xfje", QStringLiteral("金额合计：")}},
         "私教销售分析", "(单位：元)", "私教销售明细表", "私教销售排行"},
        {"私教上课情况", "教练姓名：", "comJl3", "comXm3", "私教上课明细",
         {{"sx_rq", QStringLiteral("上课日期"), K::Text, 150}, {"u_name", QStringLiteral("教练姓名"), K::Text, 80},
          {"hy_name", QStringLiteral("上课会员"), K::Text, 80}, {"sx_sl", QStringLiteral("上课次数"), K::Integer, 70},
          {"sx_name", QStringLiteral("项目名称"), K::Text, 90}, {"a_name", QStringLiteral("操作员"), K::Text, 70},
          {"sx_note", QStringLiteral("备注"), K::Text, 150}},
         {{"sx_sl", QStringLiteral("上课次数：")}},
         "私教上课排行",
         {{"u_name", QStringLiteral("教练名称"), K::Text, 100}, {"sx_name", QStringLiteral("项目名称"), K::Text, 100},
          {"xfsl", QStringLiteral("次数合计"), K::Integer, 80}},
         {{"xfsl", QStringLiteral("次数合计：")}},
         "私教上课分析", "(单位：次)", "员工上课明细表", "私教上课排行"},
        {"健身教练上课情况", "教练姓名：", "comJl4", "", "教练上课明细",
         {{"hs_rq", QStringLiteral("上课日期"), K::Text, 150}, {"hs_jl", QStringLiteral("教练姓名"), K::Text, 80},
          {"hy_name", QStringLiteral("上课会员"), K::Text, 80}, {"skcs", QStringLiteral("上课次数"), K::Integer, 70},
          {"hy_note", QStringLiteral("备注"), K::Text, 160}},
         {{"skcs", QStringLiteral("上课次数：")}},
         "教练上课排行",
         {{"hs_jl", QStringLiteral("教练姓名"), K::Text, 100}, {"xfsl", QStringLiteral("次数合计"), K::Integer, 80}},
         {{"xfsl", QStringLiteral("次数合计：")}},
         "教练上课分析", "(单位：次)", "教练上课明细表", "教练上课排行"},
        {"员工服务情况", "员工姓名：", "comYg", "", "员工服务明细",
         {{"hx_rq", QStringLiteral("服务日期"), K::Text, 150}, {"g_name", QStringLiteral("服务名称"), K::Text, 100},
          {"u_name", QStringLiteral("服务员工"), K::Text, 80}, {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
          {"hx_dj", QStringLiteral("单价"), K::Money, 80}, {"hx_sl", QStringLiteral("数量"), K::Decimal, 60},
          {"hx_zje", QStringLiteral("总金额"), K::Money, 90}, {"a_name", QStringLiteral("操作员"), K::Text, 70},
          {"hx_note", QStringLiteral("备注"), K::Text, 120}},
         {{"hx_sl", QStringLiteral("数量：")}, {"hx_zje", QStringLiteral("总金额：")}},
         "员工服务排行",
         {{"u_name", QStringLiteral("员工姓名"), K::Text, 100}, {"xfsl", QStringLiteral("服务数量"), K::Decimal, 80},
          {"xfje", QStringLiteral("金额合计"), K::Money, 100}},
         {{"xfsl", QStringLiteral("服务数量：")}, {"xfje", QStringLiteral("金额合计：")}},
         "员工服务分析", "(单位：元)", "员工服务明细表", "员工服务排行"},
    };
    // Callers pass a tab index from 0 to 4.
    return looks[i];
}

}  // namespace

TF_Ygyjgl::TF_Ygyjgl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Ygyjgl"));
    setWindowTitle(QStringLiteral("员工业绩管理"));
    cxTab = ui::named(new QTabWidget(this), "cxTab");
    // The same order as the look table, so page i takes its captions from look(i).
    const WorkTab kinds[5] = {WorkTab::Consultant, WorkTab::CoachingSales, WorkTab::CoachingLessons, WorkTab::VisitCoach,
                              WorkTab::Service};
    for (int i = 0; i < 5; ++i) {
        pages_[i].tab = kinds[i];
        buildPage(i);
    }
    (new QVBoxLayout(this))->addWidget(cxTab);
    resize(1000, 620);
    // The connection is made after every page is built, so adding the tabs runs no search.
    connect(cxTab, &QTabWidget::currentChanged, this, [this](int index) {
        // Another tab starts afresh; the first keeps what was chosen.
        if (index > 0) resetPage(index);
        // Runs on every tab switch after any reset, so the new tab shows data for its current
        // filters.
        search();
    });
}

void TF_Ygyjgl::buildPage(int i)
{
    const TabLook &l = look(i);
    Page &p = pages_[i];
    auto *page = new QWidget(cxTab);
    p.from = new QDateEdit(page);
    // The name is the tab number followed by 1 or 2: tab index 0 gives tdate11 and tdate12. The
    // grids use the same scheme.
    p.from->setObjectName(QStringLiteral("tdate%1").arg(i + 1) + QLatin1Char('1'));
    p.to = new QDateEdit(page);
    p.to->setObjectName(QStringLiteral("tdate%1").arg(i + 1) + QLatin1Char('2'));
    for (QDateEdit *d : {p.from, p.to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto *btnMenu = new QToolButton(page);
    btnMenu->setObjectName(QStringLiteral("btnMenu%1").arg(i + 1));
    btnMenu->setText(QStringLiteral("▼"));
    // The period menu writes both date boxes, and its periodChosen signal reruns search.
    p.periods = new ui::PeriodMenu(p.from, p.to, btnMenu);
    p.person = new QComboBox(page);
    p.person->setObjectName(QLatin1String(l.personName));
    p.person->setMinimumWidth(110);
    // An empty itemName leaves p.item unset, and later code checks p.item to tell whether the tab
    // has an item filter.
    if (*l.itemName) {
        p.item = new QComboBox(page);
        p.item->setObjectName(QLatin1String(l.itemName));
        p.item->setMinimumWidth(110);
    }
    auto *btnCx = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnCx%1").arg(i + 1), page, false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    top->addWidget(p.from);
    top->addWidget(new QLabel(QStringLiteral("至"), page));
    top->addWidget(p.to);
    top->addWidget(btnMenu);
    top->addSpacing(10);
    top->addWidget(new QLabel(QString::fromUtf8(l.personLabel), page));
    top->addWidget(p.person);
    if (p.item) {
        top->addWidget(new QLabel(QStringLiteral("项目名称："), page));
        top->addWidget(p.item);
    }
    top->addWidget(btnCx);
    top->addStretch(1);

    p.inner = new QTabWidget(page);
    p.inner->setObjectName(QStringLiteral("innerTab%1").arg(i + 1));
    p.detail = new ui::ListGrid(p.inner);
    p.detail->setObjectName(QStringLiteral("cxGrid%1").arg(i + 1) + QLatin1Char('1'));
    p.detail->setColumns(l.detailColumns);
    p.detail->setSums(l.detailSums);
    p.inner->addTab(p.detail, QString::fromUtf8(l.detailCaption));
    p.ranking = new ui::ListGrid(p.inner);
    p.ranking->setObjectName(QStringLiteral("cxGrid%1").arg(i + 1) + QLatin1Char('2'));
    p.ranking->setColumns(l.rankingColumns);
    p.ranking->setSums(l.rankingSums);
    // The ranking is keyed by its first column, the name being ranked.
    p.ranking->setKeyField(l.rankingColumns[0].field);
    p.inner->addTab(p.ranking, QString::fromUtf8(l.rankingCaption));
    p.chart = new ui::BarChart(p.inner);
    p.chart->setObjectName(QStringLiteral("chart%1").arg(i + 1));
    p.chart->setTitle(QString::fromUtf8(l.chartTitle));
    // The inner tab order is detail 0, ranking 1 and chart 2; search, print and exportList all
    // switch on these indexes.
    p.inner->addTab(p.chart, QStringLiteral("图表显示"));

    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit%1").arg(i + 1), page, false);
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint%1").arg(i + 1), page, false);
    auto *btnExport = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport%1").arg(i + 1), page, false);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(p.inner, 1);
    layout->addLayout(ui::buttonRow({btnExit, btnPrint, btnExport}));
    cxTab->addTab(page, QString::fromUtf8(l.caption));

    connect(btnCx, &QPushButton::clicked, this, &TF_Ygyjgl::search);
    connect(p.periods, &ui::PeriodMenu::periodChosen, this, &TF_Ygyjgl::search);
    // Showing another inner tab reruns search, which then queries the newly shown view.
    connect(p.inner, &QTabWidget::currentChanged, this, &TF_Ygyjgl::search);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Ygyjgl::print);
    connect(btnExport, &QPushButton::clicked, this, &TF_Ygyjgl::exportList);
}

void TF_Ygyjgl::resetPage(int i)
{
    Page &p = pages_[i];
    // The blocker stops the inner tab switch from running search before the dates and combos are
    // reset; the caller searches once afterwards.
    const QSignalBlocker block(p.inner);
    p.inner->setCurrentIndex(0);
    const QDate today = db::Clock::today();
    // The range runs from the first day of the current month through today.
    p.from->setDate(QDate(today.year(), today.month(), 1));
    p.to->setDate(today);
    QStringList people;
    QStringList items;
    ui::runAction(this, [&] {
        people = workPeople();
        // Items are read only for tabs that have an item combo.
        if (p.item) items = coachingItems();
    });
    p.person->clear();
    // Index 0 is the "all" entry, which filter treats as no person filter.
    p.person->addItem(QStringLiteral("所有人员"));
    p.person->addItems(people);
    if (p.item) {
        p.item->clear();
        p.item->addItem(QStringLiteral("所有项目"));
        p.item->addItems(items);
    }
}

void TF_Ygyjgl::prepare()
{
    {
        // Blocking cxTab keeps the tab-change handler from searching during the switch. prepare
        // then resets page 0 and searches exactly once.
        const QSignalBlocker block(cxTab);
        cxTab->setCurrentIndex(0);
    }
    resetPage(0);
    search();
}

WorkFilter TF_Ygyjgl::filter(int i) const
{
    const Page &p = pages_[i];
    WorkFilter f{p.from->date(), p.to->date(), {}, {}};
    // Only an entry above index 0 sets person or item, and the "all" entries leave them empty. The
    // filter uses the displayed name, not a key.
    if (p.person->currentIndex() > 0) f.person = p.person->currentText();
    if (p.item && p.item->currentIndex() > 0) f.item = p.item->currentText();
    return f;
}

void TF_Ygyjgl::search()
{
    const int i = cxTab->currentIndex();
    // With no current tab there is nothing to search.
    if (i < 0) return;
    Page &p = pages_[i];
    const WorkFilter f = filter(i);
    ui::runAction(this, [&] {
        switch (p.inner->currentIndex()) {
        case 0: { const db::Statement s = workDetail(p.tab, f); p.detail->setQuery(s.sql, s.binds); break; }
        case 1: { const db::Statement s = workRanking(p.tab, f); p.ranking->setQuery(s.sql, s.binds); break; }
        default: {
            QVector<ui::ChartBar> bars;
            for (const WorkBar &bar : workChart(p.tab, f)) bars.push_back({bar.name, bar.value});
            // The axis title is the chosen person plus the tab's unit, for example 所有人员(单位：元) when
            // all staff are shown.
            p.chart->setValueAxisTitle(p.person->currentText() + QString::fromUtf8(look(i).unit));
            p.chart->setBars(bars);
            break;
        }
        }
    });
}

void TF_Ygyjgl::print()
{
    const int i = cxTab->currentIndex();
    const Page &p = pages_[i];
    const int inner = p.inner->currentIndex();
    if (inner > 1) return;  // nothing is printed from a chart
    ui::ListGrid *grid = inner == 0 ? p.detail : p.ranking;
    ui::GridReport report;
    report.title = QString::fromUtf8(inner == 0 ? look(i).detailReport : look(i).rankingReport);
    // The header takes its range from the date boxes at print time.
    report.headerLines = {QStringLiteral("统计日期：") + day(p.from->date()) + QStringLiteral("至") + day(p.to->date())};
    ui::printGrid(grid, report, this);
}

void TF_Ygyjgl::exportList()
{
    const Page &p = pages_[cxTab->currentIndex()];
    // The chart, at index 2, has nothing to export.
    if (p.inner->currentIndex() == 0) ui::exportGrid(p.detail, this);
    else if (p.inner->currentIndex() == 1) ui::exportGrid(p.ranking, this);
}

void TF_Ygyjgl::keyPressEvent(QKeyEvent *event)
{
    // F2 with no modifier searches the current tab; every other key goes to the base dialog.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
