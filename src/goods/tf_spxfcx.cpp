/*
 * Builds the goods consumption dialog. It follows the purchase statistics layout (date range,
 * keyword, a lines tab and a totals tab) but queries sales and adds a class filter. The class
 * comes from a ClassPanel, opened by the red button or by a mouse press on the read-only class box
 * through the event filter. The panel's chosen signal puts the name in the box and the code in
 * classSn_. search() then passes that code, the period and the keyword to salesLines or
 * salesTotals. Choosing a class does not search by itself; the filter takes effect on the next
 * search, and activate() clears it with the other filters.
 */
#include "goods/tf_spxfcx.h"

#include "goods/core/stockqueries.h"
#include "goods/tf_kccx.h"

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

TF_Spxfcx::TF_Spxfcx(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Spxfcx"));
    setWindowTitle(QStringLiteral("商品消费查询"));
    setModal(true);
    resize(1050, 620);

    auto *filters = new QHBoxLayout;
    const ui::DatePair dates = ui::addDatePair(filters, "tdate1", "tdate2", "btnMenu1", QStringLiteral("查询日期："));
    tdate1 = dates.from;
    tdate2 = dates.to;
    periodMenu = dates.menu;
    tName = named(new QLineEdit, "tName");
    ui::ignorePunctuation(tName);
    auto *btnSearch = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this, false);
    filters->addWidget(new QLabel(QStringLiteral("商品名称或编号：")));
    filters->addWidget(tName);
    // The box is read-only, so the class can only be set through the panel; this keeps the shown
    // name and classSn_ in step.
    gcname = named(new QLineEdit, "gcname");
    gcname->setReadOnly(true);
    gcname->setPlaceholderText(QStringLiteral("请点击红色按钮,选择商品分类!"));
    // With the dialog filtering the box's events, a mouse press on it opens the panel just as the
    // red button does.
    gcname->installEventFilter(this);
    auto *btnClass = named(new QToolButton, "btnClass");
    btnClass->setText(QStringLiteral("…"));
    btnClass->setStyleSheet(QStringLiteral("background:#d03030;color:white"));
    filters->addWidget(new QLabel(QStringLiteral("商品类别：")));
    filters->addWidget(gcname);
    filters->addWidget(btnClass);
    filters->addWidget(btnSearch);
    filters->addStretch(1);

    tabs_ = named(new QTabWidget, "PageControl1");
    grid1 = named(new ui::ListGrid, "cxGrid1");
    grid1->setColumns({{"g_sn", QStringLiteral("商品编号"), K::Text, 90},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 155},
                       {"dw_name", QStringLiteral("单位"), K::Text, 50},
                       {"hx_rq", QStringLiteral("消费日期"), K::Text, 155},
                       {"hx_dj", QStringLiteral("单价"), K::Money, 80},
                       {"hx_sl", QStringLiteral("数量"), K::Decimal, 70},
                       {"hx_dzl", QStringLiteral("折扣率"), K::Decimal, 60},
                       {"hx_zje", QStringLiteral("总金额"), K::Money, 90},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70}});
    grid1->setSums({{"hx_sl", QStringLiteral("数量：")}, {"hx_zje", QStringLiteral("总金额：")}});
    tabs_->addTab(grid1, QStringLiteral("商品销售明细表"));
    grid2 = named(new ui::ListGrid, "cxGrid2");
    grid2->setKeyField(QStringLiteral("g_sn"));
    grid2->setColumns({{"g_sn", QStringLiteral("商品编号"), K::Text, 90},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 160},
                       {"dw_name", QStringLiteral("单位"), K::Text, 50},
                       {"xssl", QStringLiteral("销售数量"), K::Decimal, 80}});
    grid2->setSums({{"xssl", QStringLiteral("销售数量：")}});
    tabs_->addTab(grid2, QStringLiteral("商品销售汇总表"));
    panel = new ClassPanel(QStringLiteral("确认"), this);
    // The panel is a child of the dialog placed at a fixed offset rather than put in a layout, so
    // it floats over the filter row and the grid.
    panel->move(520, 50);
    connect(btnClass, &QToolButton::clicked, panel, &ClassPanel::open);
    // The name is only displayed; the code is what searches use. An empty code, sent for the root,
    // is stored as it is.
    connect(panel, &ClassPanel::chosen, this, [this](const QString &name, const QString &sn) {
        gcname->setText(name);
        classSn_ = sn;
    });

    connect(btnSearch, &QPushButton::clicked, this, &TF_Spxfcx::search);
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &TF_Spxfcx::search);
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Spxfcx::search);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(tabs_, 1);
    layout->addLayout(ui::exitPrintExportRow(this, tabs_, [this] { print(); }));
}

void TF_Spxfcx::activate()
{
    {
        // The blocker keeps the tab change from running search() before the dates and the class
        // are reset.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    const QDate today = db::Clock::today();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tName->clear();
    // A panel left open from the last use is hidden. The class name and code are cleared together,
    // so the first search after activation is not narrowed to an old class.
    panel->hide();
    gcname->clear();
    classSn_.clear();
    search();
}

void TF_Spxfcx::search()
{
    ui::runAction(this, [this] {
        const QueryPeriod period{tdate1->date(), tdate2->date()};
        const bool lines = tabs_->currentIndex() == 0;
        // classSn_ is passed even when empty, next to the keyword, so both builders always receive
        // the same three filters.
        const db::Statement s = lines ? salesLines(period, tName->text(), classSn_)
                                        : salesTotals(period, tName->text(), classSn_);
        (lines ? grid1 : grid2)->setQuery(s.sql, s.binds);
    });
}

void TF_Spxfcx::print()
{
    const bool lines = tabs_->currentIndex() == 0;
    const QString range = tdate1->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至")
                          + tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    ui::GridReport report;
    report.title = lines ? QStringLiteral("商品销售明细表") : QStringLiteral("商品销售汇总表");
    report.headerLines << (lines ? QStringLiteral("销售日期：") : QStringLiteral("统计日期：")) + range;
    ui::printGrid(lines ? grid1 : grid2, report, this);
}

bool TF_Spxfcx::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the class box opens the panel, but the event is still handed to the base filter,
    // whose result is returned.
    if (watched == gcname && event->type() == QEvent::MouseButtonPress) panel->open();
    return ui::BaseDialog::eventFilter(watched, event);
}

void TF_Spxfcx::keyPressEvent(QKeyEvent *event)
{
    // F2 searches the tab shown and is accepted here; other keys reach BaseDialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace goods
