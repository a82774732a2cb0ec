/*
 * A stock query dialog with two tabs. The first lists the current stock of goods, filtered by
 * class, key text and whether disabled goods are shown. The second lists goods movements within a
 * date period, filtered by goods name. ClassPanel is a floating class tree that opens when the
 * read-only class box is clicked; its chosen signal sets classSn_ and reruns the stock search.
 * activate resets every filter, returns to the first tab, sets the period to the current month so
 * far and searches stock. F2 searches the current tab, and both switching to the movement tab and
 * showDetail rerun the movement search.
 */
#include "goods/tf_kccx.h"

#include "goods/classtree.h"
#include "goods/core/catalogue.h"
#include "goods/core/stockqueries.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QCheckBox>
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

ClassPanel::ClassPanel(const QString &confirmCaption, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("classPanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    tree_ = ui::named(new ClassTree(true, this), "DBTreeView");
    tree_->setContextMenuPolicy(Qt::NoContextMenu);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    confirm_ = ui::button(confirmCaption, QStringLiteral("btnClassOK"), this, false);
    auto *exit = ui::button(QStringLiteral("退出"), QStringLiteral("btnClassExit"), this, false);
    connect(confirm_, &QPushButton::clicked, this, &ClassPanel::confirm);
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &ClassPanel::confirm);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(ui::buttonRow({confirm_, exit}));
    resize(260, 360);
    hide();
}

void ClassPanel::open()
{
    // Reloads the tree while keeping the current class, or uses class id 1 when nothing is
    // selected.
    tree_->reload(tree_->currentCid() ? tree_->currentCid() : 1);
    // Raising the panel stacks it above the tab widget, which is a sibling under the same parent.
    raise();
    show();
}

void ClassPanel::confirm()
{
    const int cid = tree_->currentCid();
    // An id of 0 means no class is selected, so nothing happens and the panel stays open.
    if (cid == 0) return;
    GoodsClass chosenClass;
    // If the class can't be read, the panel stays open and nothing is emitted.
    if (!ui::runAction(this, [&] { chosenClass = findClass(cid); })) return;
    hide();
    // The root class is emitted with an empty code, and the receiver stores that code in classSn_.
    emit chosen(chosenClass.name, chosenClass.isRoot() ? QString() : chosenClass.sn);
}

namespace {
QueryPeriod periodOf(const QDateEdit *from, const QDateEdit *to) { return {from->date(), to->date()}; }
}  // namespace

TF_Kccx::TF_Kccx(QWidget *parent) : ui::BaseDialog(parent)
{
    using ui::named;
    using K = ui::ColumnKind;
    setObjectName(QStringLiteral("TF_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    setModal(true);
    resize(1100, 640);
    tabs_ = named(new QTabWidget, "PageControl1");

    // "商品库存信息"
    auto *page1 = new QWidget;
    auto *row1 = new QHBoxLayout;
    tkey = named(new QLineEdit, "tkey");
    ui::ignorePunctuation(tkey);
    tsplb = named(new QLineEdit, "tsplb");
    tsplb->setReadOnly(true);
    // The filter reacts to mouse presses on this read-only box by opening the class panel.
    tsplb->installEventFilter(this);
    chkJy = named(new QCheckBox(QStringLiteral("显示禁用商品")), "chkJy");
    auto *search1 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this, false);
    row1->addWidget(new QLabel(QStringLiteral("商品编号或名称：")));
    row1->addWidget(tkey);
    row1->addWidget(new QLabel(QStringLiteral("商品类别：")));
    row1->addWidget(tsplb);
    row1->addWidget(chkJy);
    row1->addWidget(search1);
    row1->addStretch(1);
    grid1 = named(new ui::ListGrid, "cxGrid1");
    grid1->setColumns({{"g_sn", QStringLiteral("商品编号"), K::Text, 90},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 155},
                       {"gc_name", QStringLiteral("商品类别"), K::Text, 100},
                       {"g_jj", QStringLiteral("预设进价"), K::Money, 80},
                       {"dw_name", QStringLiteral("单位"), K::Text, 50},
                       {"g_kc", QStringLiteral("库存数量"), K::Decimal, 80},
                       {"xssl", QStringLiteral("销售数量"), K::Decimal, 80},
                       {"g_sj", QStringLiteral("预设售价"), K::Money, 80},
                       {"g_jy", QStringLiteral("禁用"), K::Bit, 50},
                       {"g_bz", QStringLiteral("备注"), K::Text, 160}});
    grid1->setSums({{"g_kc", QStringLiteral("库存数量：")}, {"xssl", QStringLiteral("销售数量：")}});
    auto *btnExit1 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit1"), this, false);
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint"), this, false);
    auto *btnExport1 = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport1"), this, false);
    auto *btnDetail = ui::button(QStringLiteral("查看明细"), QStringLiteral("btnDetail"), this, false);
    auto *layout1 = new QVBoxLayout(page1);
    layout1->addLayout(row1);
    layout1->addWidget(grid1, 1);
    layout1->addLayout(ui::buttonRow({btnExit1, btnPrint, btnExport1, btnDetail}));
    tabs_->addTab(page1, QStringLiteral("商品库存信息"));

    // "商品变动信息"
    auto *page2 = new QWidget;
    auto *row2 = new QHBoxLayout;
    const ui::DatePair dates = ui::addDatePair(row2, "tdate1", "tdate2", "btnMenu1", QStringLiteral("查询时间："));
    tdate1 = dates.from;
    tdate2 = dates.to;
    periodMenu = dates.menu;
    tName = named(new QLineEdit, "tName");
    ui::ignorePunctuation(tName);
    auto *search2 = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), this, false);
    row2->addWidget(new QLabel(QStringLiteral("商品名称或编号：")));
    row2->addWidget(tName);
    row2->addWidget(search2);
    row2->addStretch(1);
    grid2 = named(new ui::ListGrid, "cxGrid2");
    grid2->setColumns({{"g_sn", QStringLiteral("商品编号"), K::Text, 90},
                       {"g_name", QStringLiteral("商品名称"), K::Text, 155},
                       {"dw_name", QStringLiteral("单位"), K::Text, 50},
                       {"g_kc", QStringLiteral("库存数量"), K::Decimal, 80},
                       {"dnote", QStringLiteral("单据类型"), K::Text, 80},
                       {"kdrq", QStringLiteral("开单日期"), K::Text, 155},
                       {"dj", QStringLiteral("单价"), K::Money, 80},
                       {"dzl", QStringLiteral("打折率"), K::Decimal, 60},
                       {"sl", QStringLiteral("数量"), K::Decimal, 60},
                       {"zje", QStringLiteral("总金额"), K::Money, 90},
                       {"a_name", QStringLiteral("操作员"), K::Text, 70}});
    grid2->setSums({{"g_kc", QStringLiteral("库存数量：")},
                    {"sl", QStringLiteral("数量：")},
                    {"zje", QStringLiteral("总金额：")}});
    auto *btnExit2 = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit2"), this, false);
    auto *btnExport2 = ui::button(QStringLiteral("导出"), QStringLiteral("btnExport2"), this, false);
    auto *layout2 = new QVBoxLayout(page2);
    layout2->addLayout(row2);
    layout2->addWidget(grid2, 1);
    layout2->addLayout(ui::buttonRow({btnExit2, btnExport2}));
    tabs_->addTab(page2, QStringLiteral("商品变动信息"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    // The panel is a child of the dialog but sits in no layout. It floats at a fixed spot over the
    // tabs and stays hidden until opened.
    panel = new ClassPanel(QStringLiteral("确定"), this);
    panel->move(330, 80);

    connect(search1, &QPushButton::clicked, this, &TF_Kccx::searchStock);
    connect(search2, &QPushButton::clicked, this, &TF_Kccx::searchMovements);
    // Choosing a period from the menu runs the movement search immediately.
    connect(periodMenu, &ui::PeriodMenu::periodChosen, this, &TF_Kccx::searchMovements);
    // The panel's name goes into the box and its code into classSn_, followed by a fresh stock
    // search.
    connect(panel, &ClassPanel::chosen, this, [this](const QString &name, const QString &sn) {
        tsplb->setText(name);
        classSn_ = sn;
        searchStock();
    });
    connect(btnDetail, &QPushButton::clicked, this, &TF_Kccx::showDetail);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Kccx::print);
    // Export runs only when the grid has rows. The second tab's export below follows the same
    // rule.
    connect(btnExport1, &QPushButton::clicked, this, [this] {
        if (grid1->rowCount() > 0) ui::exportGrid(grid1, this);
    });
    connect(btnExport2, &QPushButton::clicked, this, [this] {
        if (grid2->rowCount() > 0) ui::exportGrid(grid2, this);
    });
    for (QPushButton *exit : {btnExit1, btnExit2}) connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Switching to the movement tab requeries it with the current filters every time.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) searchMovements();
    });
}

void TF_Kccx::activate()
{
    {
        // The tab switch is silenced, so the only query made here is the stock search at the end,
        // after all filters have been reset.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    panel->hide();
    tsplb->setText(QStringLiteral("所有类别"));
    classSn_.clear();
    tkey->clear();
    tName->clear();
    const QDate today = db::Clock::today();
    // The period starts on the first day of the current month. On the 17th, for example, it covers
    // the 1st to the 17th.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    searchStock();
}

void TF_Kccx::search()
{
    // Index 0 is the stock tab; any other index searches movements.
    if (tabs_->currentIndex() == 0) searchStock();
    else searchMovements();
}

void TF_Kccx::searchStock()
{
    ui::runAction(this, [this] {
        // Queries by class code, key text and the disabled-goods checkbox.
        const db::Statement s = stockList(classSn_, tkey->text(), chkJy->isChecked());
        grid1->setQuery(s.sql, s.binds);
    });
}

void TF_Kccx::searchMovements()
{
    ui::runAction(this, [this] {
        // The period comes from the two date boxes, and the name box filters the goods.
        const db::Statement s = movementList(periodOf(tdate1, tdate2), tName->text());
        grid2->setQuery(s.sql, s.binds);
    });
}

void TF_Kccx::showDetail()
{
    // Without a current row, the method does nothing.
    if (grid1->currentRow() < 0) return;
    // The goods name becomes the movement filter. On the movement tab there is no tab change to
    // trigger a search, so it searches directly; otherwise the tab switch's handler runs the
    // search.
    tName->setText(grid1->currentValue(QStringLiteral("g_name")).toString());
    if (tabs_->currentIndex() == 1) searchMovements();
    else tabs_->setCurrentIndex(1);
}

void TF_Kccx::print()
{
    // An empty stock grid is not printed.
    if (grid1->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("库存信息表");
    ui::printGrid(grid1, report, this);
}

bool TF_Kccx::eventFilter(QObject *watched, QEvent *event)
{
    // The press is not consumed; it still goes on to the base filter after the panel opens.
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress) panel->open();
    return ui::BaseDialog::eventFilter(watched, event);
}

void TF_Kccx::keyPressEvent(QKeyEvent *event)
{
    // F2 is consumed here, and every other key goes to the base dialog.
    if (event->key() == Qt::Key_F2) {
        search();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace goods
