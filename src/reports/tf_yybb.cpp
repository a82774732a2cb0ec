/*
 * Builds and drives the business report dialog: a date range with a period menu and an operator
 * box sit above five tabs, which are three query lists, the summary panel and a takings chart.
 * Every query goes through search, which reads the filter once and fills only the tab shown. The
 * query button, F2, the period menu, a tab change and turning on a chart step all call search.
 * prepare resets the range to this month and the operator box to all while tab signals are
 * blocked, then runs one search. print and exportList also work on the tab shown, and the summary
 * and chart tabs have no grid to export.
 */
#include "reports/tf_yybb.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "reports/tf_yybb_summary.h"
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
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// Gives the yyyy-MM-dd text used in the summary period and in the printed headers, so both show
// the dates in the same form as the date boxes.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Both date boxes share this format and a calendar popup; the name goes through ui::named like the
// other widgets.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

using K = ui::ColumnKind;

}  // namespace

TF_Yybb::TF_Yybb(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Yybb"));
    setWindowTitle(QStringLiteral("营业报表"));

    tdate1 = dateBox(this, "tdate1");
    tdate2 = dateBox(this, "tdate2");
    auto *btnMenu = ui::named(new QToolButton(this), "btnMenu");
    btnMenu->setText(QStringLiteral("▼"));
    periods = new ui::PeriodMenu(tdate1, tdate2, btnMenu);
    comAdmin = ui::named(new QComboBox(this), "comAdmin");
    comAdmin->setMinimumWidth(120);
    auto *btnCx = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnCx"), this, false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate2);
    top->addWidget(btnMenu);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("操作员："), this));
    top->addWidget(comAdmin);
    top->addWidget(btnCx);
    top->addStretch(1);

    cxTab = ui::named(new QTabWidget(this), "cxTab");
    // Each call stores its grid in grids_[i] and appends a tab, so with calls made for 0, 1 and 2
    // in that order, the grid index equals the tab index; search, print and grid() rely on that.
    const auto addGrid = [this](int i, const char *name, const QString &caption, const QVector<ui::GridColumn> &columns,
                                const QVector<ui::GridSum> &sums) {
        grids_[i] = ui::named(new ui::ListGrid(cxTab), name);
        grids_[i]->setColumns(columns);
        grids_[i]->setSums(sums);
        cxTab->addTab(grids_[i], caption);
    };
    addGrid(0, "cxGrid1", QStringLiteral("会员交费情况"),
            {{"xf_rq", QStringLiteral("交费日期"), K::Text, 150},
             {"hy_bh", QStringLiteral("会员卡号"), K::Text, 90},
             {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
             {"xf_je", QStringLiteral("充值金额"), K::Money, 90},
             {"xf_yhje", QStringLiteral("优惠金额"), K::Money, 90},
             {"xf_ztsm", QStringLiteral("充值说明"), K::Text, 160},
             {"a_name", QStringLiteral("操作员"), K::Text, 70},
             {"xf_note", QStringLiteral("备注"), K::Text, 150}},
            {{"xf_je", QStringLiteral("充值金额：")}, {"xf_yhje", QStringLiteral("优惠金额：")}});
    addGrid(1, "cxGrid2", QStringLiteral("会员消费情况"),
            {{"hx_rq", QStringLiteral("消费日期"), K::Text, 150},
             {"hy_bh", QStringLiteral("会员卡号"), K::Text, 90},
             {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
             {"hx_zje", QStringLiteral("消费总额"), K::Money, 90},
             {"fkfs", QStringLiteral("付款方式"), K::Text, 80},
             {"a_name", QStringLiteral("操作员"), K::Text, 70},
             {"hx_note", QStringLiteral("备注"), K::Text, 160}},
            {{"hx_zje", QStringLiteral("消费总额：")}});
    addGrid(2, "cxGrid3", QStringLiteral("购买私教情况"),
            {{"sj_rq", QStringLiteral("购买日期"), K::Text, 150},
             {"hy_bh", QStringLiteral("会员卡号"), K::Text, 90},
             {"hy_name", QStringLiteral("会员姓名"), K::Text, 80},
             {"u_name", QStringLiteral("教练姓名"), K::Text, 80},
             {"sx_name", QStringLiteral("项目名称"), K::Text, 90},
             {"sj_dj", QStringLiteral("单价"), K::Money, 80},
             {"sj_sl", QStringLiteral("数量"), K::Integer, 50},
             {"zje", QStringLiteral("总金额"), K::Money, 90},
             {"sjzt", QStringLiteral("状态"), K::Text, 50},
             {"a_name", QStringLiteral("操作员"), K::Text, 70},
             {"sj_note", QStringLiteral("备注"), K::Text, 120}},
            {{"sj_sl", QStringLiteral("数量：")}, {"zje", QStringLiteral("总金额：")}});
    // Added after the three list tabs, so the summary is tab 3 and the chart page that follows is
    // tab 4, matching case 3 and default in search and print.
    summary_ = ui::named(new SummaryPanel(cxTab), "summary");
    cxTab->addTab(summary_, QStringLiteral("综合情况"));
    auto *chartTab = new QWidget(cxTab);
    rDay = ui::named(new QRadioButton(QStringLiteral("按天统计"), chartTab), "rDay");
    rMonth = ui::named(new QRadioButton(QStringLiteral("按月统计"), chartTab), "rMonth");
    rYear = ui::named(new QRadioButton(QStringLiteral("按年统计"), chartTab), "rYear");
    // Starts on the day step; the three radios share chartTab as parent, so as auto-exclusive
    // radio buttons exactly one stays checked.
    rDay->setChecked(true);
    chart_ = ui::named(new ui::BarChart(chartTab), "chart");
    chart_->setTitle(QStringLiteral("营业报表统计图"));
    chart_->setValueAxisTitle(QStringLiteral("单位：元"));
    auto *radios = new QHBoxLayout;
    for (QRadioButton *r : {rDay, rMonth, rYear}) radios->addWidget(r);
    radios->addStretch(1);
    auto *chartLayout = new QVBoxLayout(chartTab);
    chartLayout->addLayout(radios);
    chartLayout->addWidget(chart_, 1);
    cxTab->addTab(chartTab, QStringLiteral("综合营业统计图"));

    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this, false);
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint"), this, false);
    auto *btnExport = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxTab, 1);
    layout->addLayout(ui::buttonRow({btnExit, btnPrint, btnExport}));
    resize(1000, 620);

    // Five routes lead into search: this button, F2 in keyPressEvent, a period picked from the
    // menu, a tab change and a step radio turned on.
    connect(btnCx, &QPushButton::clicked, this, &TF_Yybb::search);
    connect(periods, &ui::PeriodMenu::periodChosen, this, &TF_Yybb::search);
    connect(cxTab, &QTabWidget::currentChanged, this, &TF_Yybb::search);
    // Switching from day to month emits toggled(false) for rDay and toggled(true) for rMonth; only
    // the second passes the test, so one query runs per switch.
    for (QRadioButton *r : {rDay, rMonth, rYear})
        connect(r, &QRadioButton::toggled, this, [this](bool on) { if (on) search(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Yybb::print);
    connect(btnExport, &QPushButton::clicked, this, &TF_Yybb::exportList);
}

// Only the three list tabs have a grid; 3 (summary), 4 (chart) and any out-of-range index give
// null.
ui::ListGrid *TF_Yybb::grid(int tab) const { return tab >= 0 && tab < 3 ? grids_[tab] : nullptr; }

void TF_Yybb::prepare()
{
    {
        // Blocks currentChanged so that moving back to tab 0 doesn't run a query before the dates
        // and operators are reset; the blocker ends with this scope.
        const QSignalBlocker blockTabs(cxTab);
        cxTab->setCurrentIndex(0);
        const QDate today = db::Clock::today();
        // The range runs from the first of the current month to today; on the 17th, for example,
        // it covers days 1 to 17.
        tdate1->setDate(QDate(today.year(), today.month(), 1));
        tdate2->setDate(today);
        comAdmin->clear();
        // Entry 0 stands for every operator; the names loaded next follow it from index 1.
        comAdmin->addItem(QStringLiteral("所有操作员"));
        ui::runAction(this, [this] { comAdmin->addItems(operatorNames()); });
        comAdmin->setCurrentIndex(0);
    }
    // A single query, on tab 0 with the reset filter, once the signals are unblocked again.
    search();
}

// Index 0 (every operator) and -1 (an empty box) both give an empty text; any other index gives
// the name chosen.
QString TF_Yybb::operatorText() const { return comAdmin->currentIndex() <= 0 ? QString() : comAdmin->currentText(); }

BusinessFilter TF_Yybb::filter() const { return {daySpan(tdate1->date(), tdate2->date()), operatorText()}; }

void TF_Yybb::search()
{
    const int tab = cxTab->currentIndex();
    // The filter is read once before the switch, so every case queries the same range and
    // operator.
    const BusinessFilter f = filter();
    ui::runAction(this, [&] {
        switch (tab) {
        case 0: { const db::Statement s = paymentList(f); grids_[0]->setQuery(s.sql, s.binds); break; }
        case 1: { const db::Statement s = consumptionList(f); grids_[1]->setQuery(s.sql, s.binds); break; }
        case 2: { const db::Statement s = coachingList(f); grids_[2]->setQuery(s.sql, s.binds); break; }
        case 3:
            // The summary is shown the box text itself, so the all-operators entry appears there
            // as its caption rather than as an empty text.
            summary_->show(businessSummary(f), day(tdate1->date()), day(tdate2->date()), comAdmin->currentText());
            break;
        default: {
            // Year is tested first, then month; with neither checked the step is day.
            const ChartStep step = rYear->isChecked() ? ChartStep::Year : rMonth->isChecked() ? ChartStep::Month : ChartStep::Day;
            QVector<ui::ChartBar> bars;
            // The chart is queried with the session's current operator, and each row becomes a bar
            // whose amount is converted to double.
            for (const ChartRow &row : businessChart(f, step, app::session().currentOperator))
                bars.push_back({row.key, row.amount.toDouble()});
            chart_->setBars(bars);
            break;
        }
        }
    });
}

void TF_Yybb::print()
{
    const int tab = cxTab->currentIndex();
    // Set for every case; case 1 then replaces it with a line beginning "查询日期：".
    const QString header = QStringLiteral("统计日期：") + day(tdate1->date()) + QStringLiteral("至") + day(tdate2->date());
    ui::GridReport report;
    report.headerLines = {header};
    // Chooses the title, columns and sums for the list shown; the summary opens its own HTML in a
    // preview and returns, and the chart tab returns with nothing printed.
    switch (tab) {
    case 0:
        report.title = QStringLiteral("会员充值统计表");
        report.columns = {{"xf_rq", QStringLiteral("充值日期")}, {"hy_bh", QStringLiteral("会员卡号")},
                          {"hy_name", QStringLiteral("会员姓名")}, {"xf_je", QStringLiteral("交费金额")},
                          {"xf_yhje", QStringLiteral("优惠金额")}, {"xf_ztsm", QStringLiteral("充值说明")},
                          {"a_name", QStringLiteral("操作员")}, {"xf_note", QStringLiteral("备注")}};
        report.sums = {{"xf_je", QStringLiteral("充值金额合计：")}, {"xf_yhje", QStringLiteral("优惠金额合计：")}};
        break;
    case 1:
        report.title = QStringLiteral("会员消费情况表");
        report.headerLines = {QStringLiteral("查询日期：") + day(tdate1->date()) + QStringLiteral("至") + day(tdate2->date())};
        report.sums = {{"hx_zje", QStringLiteral("金额合计：")}};
        break;
    case 2:
        report.title = QStringLiteral("会员购买私教明细记录");
        report.columns = {{"sj_rq", QStringLiteral("购买日期")}, {"hy_bh", QStringLiteral("会员卡号")},
                          {"hy_name", QStringLiteral("会员姓名")}, {"u_name", QStringLiteral("教练姓名")},
                          {"sj_dj", QStringLiteral("单价")}, {"sj_sl", QStringLiteral("数量")},
                          {"zje", QStringLiteral("总金额")}, {"sjzt", QStringLiteral("状态")},
                          {"a_name", QStringLiteral("操作员")}, {"sj_note", QStringLiteral("备注")}};
        report.sums = {{"sj_sl", QStringLiteral("数量合计：")}, {"zje", QStringLiteral("金额合计：")}};
        break;
    case 3:
        ui::ReportPreview::show(summary_->reportHtml(), this);
        return;
    default:
        return;  // nothing is printed from the chart
    }
    // Reached only from cases 0 to 2, so grids_[tab] is always one of the three list grids.
    ui::printGrid(grids_[tab], report, this);
}

void TF_Yybb::exportList()
{
    // grid() is null on the summary and chart tabs, so export does nothing there.
    if (ui::ListGrid *g = grid(cxTab->currentIndex())) ui::exportGrid(g, this);
}

void TF_Yybb::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F2 runs the query; with any modifier held, the key goes on to the base dialog.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
