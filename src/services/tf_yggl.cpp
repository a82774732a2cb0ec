/*
 * A locker dialog with three tabs. The first tab keeps lockerOverview's result in tiles_ and shows
 * it twice: as icons in listView_Yg and as rows in listDetail, with both held on the same row. The
 * current tile decides which of rent, renew and return the buttons and context menu allow. Each
 * action opens a screen from lockerscreens; if that screen reports success, searchTiles runs again
 * and the same locker is reselected. Opening tab 2 or tab 3 resets its filters to the current
 * month and queries its grid. keepLockerFilter_ lets showTileRecords carry a locker number through
 * that reset, and changes to locker or member data refresh whatever is shown.
 */
#include "services/tf_yggl.h"

#include "db/clock.h"
#include "services/lockerscreens.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/livechanges.h"
#include "ui/messages.h"
#include "ui/periodmenu.h"
#include "ui/report.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace services {

namespace {

// The one date format used for query binds and report headers. It matches the display format set
// in dateBox.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The picture of a tile: a locker door in the colour of its kind.
QIcon tileIcon(TileKind kind)
{
    // The array is indexed by int(kind), so its five entries follow TileKind's declaration order.
    // Being static, it is built once and shared by the tiles and the legend.
    static const QColor colours[] = {QColor(0x3c, 0xa0, 0x50), QColor(0x2f, 0x6f, 0xd0), QColor(0xd0, 0x30, 0x30),
                                     QColor(0xe6, 0x9a, 0x1e), QColor(0x90, 0x90, 0x90)};
    // 44 by 52 matches the icon size set on listView_Yg, so tiles are drawn unscaled there. The
    // legend shrinks the same icon to 15 by 18.
    QPixmap pixmap(44, 52);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colours[int(kind)];
    p.setBrush(c);
    p.setPen(QPen(c.darker(140), 2));
    // Draws a door body with a darker outline, then three lighter slats near the top and a white
    // knob on the right.
    p.drawRoundedRect(3, 2, 38, 48, 4, 4);
    p.setPen(QPen(c.lighter(160), 2));
    for (int y : {12, 17, 22}) p.drawLine(12, y, 32, y);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(33, 33), 3, 3);
    return QIcon(pixmap);
}

// The default branch covers Free and any other kind, labelling them available.
QString kindText(TileKind kind)
{
    switch (kind) {
    case TileKind::Rented: return QStringLiteral("已租");
    case TileKind::Overdue: return QStringLiteral("超期");
    case TileKind::Temporary: return QStringLiteral("临时租用");
    case TileKind::Unusable: return QStringLiteral("不可用");
    default: return QStringLiteral("可用");
    }
}

// Date boxes with a calendar popup and the same yyyy-MM-dd form that day() produces.
QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *box = ui::named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    return box;
}

QPushButton *plainButton(const QString &caption, const char *name, QWidget *parent)
{
    return ui::button(caption, QString::fromLatin1(name), parent, false);
}

}  // namespace

TF_Yggl::TF_Yggl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Yggl"));
    setWindowTitle(QStringLiteral("衣柜查询管理"));
    cxTab = ui::named(new QTabWidget(this), "cxTab");

    // ---- tab 1: the tiles
    auto *tab1 = ui::named(new QWidget(cxTab), "cxTab1");
    comZt1 = ui::named(new QComboBox(tab1), "comZt1");
    comZt1->addItem(QStringLiteral("所有"));
    // Index 0 is "all", and states 0 to 3 sit at indexes 1 to 4. searchTiles passes currentIndex()
    // - 1, so "all" becomes -1 and index 3 becomes state 2.
    for (int state = 0; state < 4; ++state) comZt1->addItem(lockerStateText(state));
    tname1 = ui::named(new QLineEdit(tab1), "tname1");
    tname1->setMaxLength(8);
    btnCx1 = plainButton(QStringLiteral("查询(F2)"), "btnCx1", tab1);
    rTb = ui::named(new QRadioButton(QStringLiteral("图标显示"), tab1), "rTb");
    rLb = ui::named(new QRadioButton(QStringLiteral("列表显示"), tab1), "rLb");
    // The icon view is the default. The toggled handler maps this to page 0 of views.
    rTb->setChecked(true);
    auto *filter1 = new QHBoxLayout;
    filter1->addWidget(new QLabel(QStringLiteral("衣柜状态："), tab1));
    filter1->addWidget(comZt1);
    filter1->addWidget(new QLabel(QStringLiteral("衣柜编号："), tab1));
    filter1->addWidget(tname1);
    filter1->addWidget(btnCx1);
    filter1->addSpacing(20);
    filter1->addWidget(rTb);
    filter1->addWidget(rLb);
    filter1->addStretch(1);

    listView_Yg = ui::named(new QListWidget(tab1), "listView_Yg");
    // Adjust re-flows the tiles when the dialog is resized, and Static keeps them from being
    // dragged.
    listView_Yg->setViewMode(QListView::IconMode);
    listView_Yg->setResizeMode(QListView::Adjust);
    listView_Yg->setMovement(QListView::Static);
    listView_Yg->setIconSize(QSize(44, 52));
    listView_Yg->setGridSize(QSize(96, 100));
    listView_Yg->setWordWrap(true);
    listView_Yg->setContextMenuPolicy(Qt::CustomContextMenu);
    // Eight columns, filled in the order of the cells list in showTiles. Column 7 holds the
    // holder's hy_sn and stays hidden.
    listDetail = ui::named(new QTableWidget(0, 8, tab1), "listDetail");
    listDetail->setHorizontalHeaderLabels({QStringLiteral("衣柜编号"), QStringLiteral("衣柜名称"), QStringLiteral("状态"),
                                           QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("到期日期"),
                                           QStringLiteral("备注"), QStringLiteral("hy_sn")});
    listDetail->setColumnHidden(7, true);
    listDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    listDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    listDetail->verticalHeader()->hide();
    listDetail->horizontalHeader()->setStretchLastSection(true);
    listDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    // Page 0 is the icon view and page 1 is the table. Both show the same tiles_ rows in the same
    // order.
    views = new QStackedWidget(tab1);
    views->addWidget(listView_Yg);
    views->addWidget(listDetail);

    btn_Ygcz = plainButton(QStringLiteral("出租衣柜"), "btn_Ygcz", tab1);
    btn_Ygxf = plainButton(QStringLiteral("衣柜续费"), "btn_Ygxf", tab1);
    btn_Ygtg = plainButton(QStringLiteral("会员退柜"), "btn_Ygtg", tab1);
    btn_Exit1 = plainButton(QStringLiteral("退出"), "btn_Exit1", tab1);
    auto *legend = new QHBoxLayout;
    for (TileKind kind : {TileKind::Free, TileKind::Rented, TileKind::Temporary, TileKind::Overdue, TileKind::Unusable}) {
        auto *icon = new QLabel(tab1);
        icon->setPixmap(tileIcon(kind).pixmap(QSize(15, 18)));
        legend->addWidget(icon);
        legend->addWidget(new QLabel(kindText(kind), tab1));
        legend->addSpacing(8);
    }
    legend->addStretch(1);
    for (QPushButton *b : {btn_Ygcz, btn_Ygxf, btn_Ygtg, btn_Exit1}) legend->addWidget(b);
    auto *layout1 = new QVBoxLayout(tab1);
    layout1->addLayout(filter1);
    layout1->addWidget(views, 1);
    layout1->addLayout(legend);
    cxTab->addTab(tab1, QStringLiteral("衣柜状态"));

    // tileChanged enables these actions in step with the matching buttons. showTileRecords needs
    // only a current tile.
    tileMenu = new QMenu(this);
    actRent = tileMenu->addAction(QStringLiteral("出租该衣柜(&W)"));
    actRenew = tileMenu->addAction(QStringLiteral("该衣柜续费(&X)"));
    actReturn = tileMenu->addAction(QStringLiteral("该会员退柜(&Y)"));
    actRecords = tileMenu->addAction(QStringLiteral("查看该衣柜出租记录(&Z)"));

    // ---- tab 2: rental records
    auto *tab2 = ui::named(new QWidget(cxTab), "cxTab2");
    tdate21 = dateBox(tab2, "tdate21");
    tdate22 = dateBox(tab2, "tdate22");
    auto *menu2 = ui::named(new QToolButton(tab2), "btnDate2");
    menu2->setText(QStringLiteral("▼"));
    // The menu fills both date boxes with a chosen period. periodChosen then re-runs the records
    // query.
    periods2 = new ui::PeriodMenu(tdate21, tdate22, menu2);
    comZt2 = ui::named(new QComboBox(tab2), "comZt2");
    // searchRecords passes currentIndex() - 1, so "all" is -1, rented is 0 and returned is 1.
    comZt2->addItems({QStringLiteral("所有"), QStringLiteral("租用"), QStringLiteral("退柜")});
    tname2 = ui::named(new QLineEdit(tab2), "tname2");
    tname2->setMaxLength(8);
    auto *btnCx2 = plainButton(QStringLiteral("查询(F2)"), "btnCx2", tab2);
    cxGrid2 = ui::named(new ui::ListGrid(tab2), "cxGrid2");
    cxGrid2->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), ui::ColumnKind::Text, 90},
                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), ui::ColumnKind::Text, 80},
                         {QStringLiteral("yg_sn"), QStringLiteral("衣柜编号"), ui::ColumnKind::Text, 70},
                         {QStringLiteral("yc_rq"), QStringLiteral("登记日期"), ui::ColumnKind::Text, 160},
                         {QStringLiteral("ygzt"), QStringLiteral("出租状态"), ui::ColumnKind::Text, 60},
                         {QStringLiteral("yc_begin"), QStringLiteral("起始日期"), ui::ColumnKind::Text, 85},
                         {QStringLiteral("yc_end"), QStringLiteral("截止日期"), ui::ColumnKind::Text, 85},
                         {QStringLiteral("yc_zj"), QStringLiteral("租金"), ui::ColumnKind::Money, 80},
                         {QStringLiteral("yc_yj"), QStringLiteral("押金"), ui::ColumnKind::Money, 80},
                         {QStringLiteral("yc_note"), QStringLiteral("备注"), ui::ColumnKind::Text, 120}});
    // The rent and deposit columns are totalled under the grid.
    cxGrid2->setSums({{QStringLiteral("yc_zj"), QStringLiteral("租金：")}, {QStringLiteral("yc_yj"), QStringLiteral("押金：")}});
    auto *btnPrint2 = plainButton(QStringLiteral("打印"), "btnPrint2", tab2);
    auto *btnExit2 = plainButton(QStringLiteral("退出"), "btnExit2", tab2);
    auto *btnExport2 = plainButton(QStringLiteral("导出"), "btnExport2", tab2);
    auto *filter2 = new QHBoxLayout;
    filter2->addWidget(new QLabel(QStringLiteral("登记日期："), tab2));
    filter2->addWidget(tdate21);
    filter2->addWidget(new QLabel(QStringLiteral("至"), tab2));
    filter2->addWidget(tdate22);
    filter2->addWidget(menu2);
    filter2->addWidget(new QLabel(QStringLiteral("出租状态："), tab2));
    filter2->addWidget(comZt2);
    filter2->addWidget(new QLabel(QStringLiteral("衣柜编号："), tab2));
    filter2->addWidget(tname2);
    filter2->addWidget(btnCx2);
    filter2->addStretch(1);
    auto *buttons2 = new QHBoxLayout;
    buttons2->addStretch(1);
    for (QPushButton *b : {btnPrint2, btnExit2, btnExport2}) buttons2->addWidget(b);
    auto *layout2 = new QVBoxLayout(tab2);
    layout2->addLayout(filter2);
    layout2->addWidget(cxGrid2, 1);
    layout2->addLayout(buttons2);
    cxTab->addTab(tab2, QStringLiteral("衣柜出租记录"));

    // ---- tab 3: payments
    auto *tab3 = ui::named(new QWidget(cxTab), "cxTab3");
    tdate31 = dateBox(tab3, "tdate31");
    tdate32 = dateBox(tab3, "tdate32");
    auto *menu3 = ui::named(new QToolButton(tab3), "btnDate3");
    menu3->setText(QStringLiteral("▼"));
    periods3 = new ui::PeriodMenu(tdate31, tdate32, menu3);
    tname3 = ui::named(new QLineEdit(tab3), "tname3");
    tname3->setMaxLength(8);
    thybh = ui::named(new QLineEdit(tab3), "thybh");
    auto *btnCx3 = plainButton(QStringLiteral("查询(F2)"), "btnCx3", tab3);
    cxGrid3 = ui::named(new ui::ListGrid(tab3), "cxGrid3");
    cxGrid3->setColumns({{QStringLiteral("yg_sn"), QStringLiteral("衣柜编号"), ui::ColumnKind::Text, 70},
                         {QStringLiteral("yj_rq"), QStringLiteral("交费日期"), ui::ColumnKind::Text, 160},
                         {QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), ui::ColumnKind::Text, 90},
                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), ui::ColumnKind::Text, 80},
                         {QStringLiteral("yj_zj"), QStringLiteral("租金"), ui::ColumnKind::Money, 80},
                         {QStringLiteral("yj_yj"), QStringLiteral("押金"), ui::ColumnKind::Money, 80},
                         {QStringLiteral("a_name"), QStringLiteral("操作员"), ui::ColumnKind::Text, 80}});
    cxGrid3->setSums({{QStringLiteral("yj_zj"), QStringLiteral("租金：")}, {QStringLiteral("yj_yj"), QStringLiteral("押金：")}});
    auto *btnPrint3 = plainButton(QStringLiteral("打印"), "btnPrint3", tab3);
    auto *btnExit3 = plainButton(QStringLiteral("退出"), "btnExit3", tab3);
    auto *btnExport3 = plainButton(QStringLiteral("导出"), "btnExport3", tab3);
    auto *filter3 = new QHBoxLayout;
    filter3->addWidget(new QLabel(QStringLiteral("登记日期："), tab3));
    filter3->addWidget(tdate31);
    filter3->addWidget(new QLabel(QStringLiteral("至"), tab3));
    filter3->addWidget(tdate32);
    filter3->addWidget(menu3);
    filter3->addWidget(new QLabel(QStringLiteral("衣柜编号："), tab3));
    filter3->addWidget(tname3);
    filter3->addWidget(new QLabel(QStringLiteral("会员编号或姓名："), tab3));
    filter3->addWidget(thybh);
    filter3->addWidget(btnCx3);
    filter3->addStretch(1);
    auto *buttons3 = new QHBoxLayout;
    buttons3->addStretch(1);
    for (QPushButton *b : {btnPrint3, btnExit3, btnExport3}) buttons3->addWidget(b);
    auto *layout3 = new QVBoxLayout(tab3);
    layout3->addLayout(filter3);
    layout3->addWidget(cxGrid3, 1);
    layout3->addLayout(buttons3);
    cxTab->addTab(tab3, QStringLiteral("衣柜交费记录"));

    (new QVBoxLayout(this))->addWidget(cxTab);
    // Rent, renew and return are enabled here in lockstep.
    resize(900, 600);

    connect(btnCx1, &QPushButton::clicked, this, &TF_Yggl::searchTiles);
    // Picking a state searches at once. prepare blocks this signal so its reset triggers only one
    // query.
    connect(comZt1, &QComboBox::currentIndexChanged, this, &TF_Yggl::searchTiles);
    connect(tname1, &QLineEdit::returnPressed, this, &TF_Yggl::searchTiles);
    // Radio buttons are exclusive, so checking rLb unchecks rTb, which arrives here as false and
    // selects the table page.
    connect(rTb, &QRadioButton::toggled, this, [this](bool icons) { views->setCurrentIndex(icons ? 0 : 1); });
    connect(listView_Yg, &QListWidget::currentRowChanged, this, [this](int row) {
        // The blocker stops the table's own change signal from echoing back into the icon view.
        // tileChanged then runs exactly once per user move.
        const QSignalBlocker block(listDetail);
        listDetail->setCurrentCell(row, 0);
        tileChanged();
    });
    // Only currentCellChanged's first argument, the new row, is taken. Column changes within a row
    // leave the icon view where it is.
    connect(listDetail, &QTableWidget::currentCellChanged, this, [this](int row) {
        const QSignalBlocker block(listView_Yg);
        listView_Yg->setCurrentRow(row);
        tileChanged();
    });
    connect(listView_Yg, &QListWidget::itemDoubleClicked, this, &TF_Yggl::tileDoubleClicked);
    connect(listDetail, &QTableWidget::cellDoubleClicked, this, &TF_Yggl::tileDoubleClicked);
    // Both views share tileMenu. It pops up only when a tile is current, at the click point mapped
    // from the view that was clicked.
    for (QWidget *view : {static_cast<QWidget *>(listView_Yg), static_cast<QWidget *>(listDetail)})
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) {
                    if (currentTile()) tileMenu->popup(view->mapToGlobal(pos));
                });
    connect(btn_Ygcz, &QPushButton::clicked, this, &TF_Yggl::btnYgczClick);
    connect(btn_Ygxf, &QPushButton::clicked, this, &TF_Yggl::btnYgxfClick);
    connect(btn_Ygtg, &QPushButton::clicked, this, &TF_Yggl::btnYgtgClick);
    connect(btn_Exit1, &QPushButton::clicked, this, &QDialog::reject);
    connect(actRent, &QAction::triggered, this, &TF_Yggl::btnYgczClick);
    connect(actRenew, &QAction::triggered, this, &TF_Yggl::btnYgxfClick);
    connect(actReturn, &QAction::triggered, this, &TF_Yggl::btnYgtgClick);
    connect(actRecords, &QAction::triggered, this, &TF_Yggl::showTileRecords);

    connect(btnCx2, &QPushButton::clicked, this, &TF_Yggl::searchRecords);
    connect(periods2, &ui::PeriodMenu::periodChosen, this, &TF_Yggl::searchRecords);
    connect(btnPrint2, &QPushButton::clicked, this, &TF_Yggl::printRecords);
    connect(btnExport2, &QPushButton::clicked, this, [this] { ui::exportGrid(cxGrid2, this); });
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCx3, &QPushButton::clicked, this, &TF_Yggl::searchPayments);
    connect(periods3, &ui::PeriodMenu::periodChosen, this, &TF_Yggl::searchPayments);
    connect(btnPrint3, &QPushButton::clicked, this, &TF_Yggl::printPayments);
    connect(btnExport3, &QPushButton::clicked, this, [this] { ui::exportGrid(cxGrid3, this); });
    connect(btnExit3, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxTab, &QTabWidget::currentChanged, this, &TF_Yggl::tabChanged);
    // Lockers rented, renewed or returned at another desk show at once.
    ui::followChanges(this, {db::Family::Lockers, db::Family::Members}, [this] {
        // Tiles are re-queried only while tab 1 is showing. The record and payment grids refresh
        // through refreshShownGrids.
        if (cxTab->currentIndex() == 0) searchTiles();
        ui::refreshShownGrids({cxGrid2, cxGrid3});
    });
}

void TF_Yggl::prepare()
{
    {
        // Blocking the tab and combo signals keeps tabChanged and searchTiles from firing during
        // the reset, so searchTiles runs once, after it. rTb is not blocked, so the view still
        // switches back to icons.
        const QSignalBlocker blockTabs(cxTab), blockState(comZt1);
        cxTab->setCurrentIndex(0);
        comZt1->setCurrentIndex(0);
        tname1->clear();
        rTb->setChecked(true);
    }
    searchTiles();
}

void TF_Yggl::keyPressEvent(QKeyEvent *event)
{
    // Only an unmodified F2 searches the current tab, and every index other than 0 or 1 falls to
    // the payments search. All other keys go to the base dialog.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        switch (cxTab->currentIndex()) {
        case 0: searchTiles(); break;
        case 1: searchRecords(); break;
        default: searchPayments(); break;
        }
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

void TF_Yggl::searchTiles()
{
    // The locker number is saved before tiles_ is replaced, because the same locker may land on a
    // different row in the new result.
    const QString previous = currentTile() ? currentTile()->sn : QString();
    // Example: the "all" entry at index 0 becomes -1, and index 2 becomes state 1. The overview is
    // computed for db::Clock::today().
    ui::runAction(this, [&] { tiles_ = lockerOverview(tname1->text(), comZt1->currentIndex() - 1, db::Clock::today()); });
    showTiles();
    // If the saved locker is not in the new result, selectTile finds nothing and no tile stays
    // current, because showTiles cleared the selection.
    if (!previous.isEmpty()) selectTile(previous);
}

void TF_Yggl::showTiles()
{
    // Both views are blocked while being rebuilt, so their row-change handlers don't run against a
    // half-filled list. tileChanged is called explicitly at the end.
    const QSignalBlocker blockIcons(listView_Yg), blockList(listDetail);
    listView_Yg->clear();
    listDetail->setRowCount(int(tiles_.size()));
    for (int i = 0; i < tiles_.size(); ++i) {
        const LockerTile &t = tiles_[i];
        QString caption = t.sn;
        // A rented tile shows the locker number and the holder's name on two lines.
        if (!t.holderName.isEmpty()) caption += QLatin1Char('\n') + t.holderName;
        auto *item = new QListWidgetItem(tileIcon(t.kind), caption, listView_Yg);
        QString tip = t.name + QLatin1Char('\n') + kindText(t.kind);
        if (!t.holderCard.isEmpty()) tip += QLatin1Char('\n') + t.holderCard + QLatin1Char(' ') + t.holderName;
        if (!t.endDate.isEmpty()) tip += QStringLiteral("\n到期：") + t.endDate;
        item->setToolTip(tip);
        // The cell order must match the header labels, with holderSn last in the hidden column.
        const QStringList cells{t.sn, t.name, t.stateText, t.holderCard, t.holderName, t.endDate, t.note, t.holderSn};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells[c]);
            if (c == 0) cell->setIcon(tileIcon(t.kind));
            listDetail->setItem(i, c, cell);
        }
    }
    // A row of -1 clears the current tile in both views, so every action stays disabled until a
    // tile is picked or reselected.
    listView_Yg->setCurrentRow(-1);
    listDetail->setCurrentCell(-1, 0);
    tileChanged();
}

const LockerTile *TF_Yggl::currentTile() const
{
    const int row = listView_Yg->currentRow();
    // The row is read from the icon view alone, which the sync handlers keep equal to the table's
    // row. The returned pointer points into tiles_ and is only valid until the next searchTiles.
    return row >= 0 && row < tiles_.size() ? &tiles_[row] : nullptr;
}

bool TF_Yggl::selectTile(const QString &lockerSn)
{
    for (int i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].sn == lockerSn) {
            listView_Yg->setCurrentRow(i);
            return true;
        }
    return false;
}

void TF_Yggl::tileChanged()
{
    const LockerTile *t = currentTile();
    const bool rent = t && t->canRent(), renew = t && t->canRenew(), back = t && t->canReturn();
    btn_Ygcz->setEnabled(rent);
    btn_Ygxf->setEnabled(renew);
    btn_Ygtg->setEnabled(back);
    actRent->setEnabled(rent);
    actRenew->setEnabled(renew);
    actReturn->setEnabled(back);
    // Rental records can be viewed for any tile, whatever its state.
    actRecords->setEnabled(t != nullptr);
}

void TF_Yggl::tileDoubleClicked()
{
    // A double-click rents when the tile can be rented, otherwise returns it. Renewal is never
    // started by a double-click.
    if (btn_Ygcz->isEnabled()) btnYgczClick();
    else if (btn_Ygtg->isEnabled()) btnYgtgClick();
}

void TF_Yggl::btnYgczClick()
{
    const LockerTile *t = currentTile();
    if (!t || !t->canRent()) return;
    // The number is copied because t points into tiles_, which searchTiles replaces after the
    // screen closes.
    const QString sn = t->sn;
    // An empty result from the rent screen means nothing was rented, so the tiles are left as they
    // are.
    if (openLockerRent(this, sn).isEmpty()) return;
    // The tile and, when the member gave up another locker, that one too.
    searchTiles();
    selectTile(sn);
}

void TF_Yggl::btnYgxfClick()
{
    const LockerTile *t = currentTile();
    if (!t || !t->canRenew()) return;
    const QString sn = t->sn;
    // The renewal screen is keyed by the holder's hy_sn, not by the locker number.
    if (!openLockerRenewal(this, t->holderSn)) return;
    searchTiles();
    selectTile(sn);
}

void TF_Yggl::btnYgtgClick()
{
    const LockerTile *t = currentTile();
    if (!t || !t->canReturn()) return;
    const QString sn = t->sn;
    if (!openLockerReturn(this, sn)) return;
    searchTiles();
    selectTile(sn);
}

void TF_Yggl::showTileRecords()
{
    const LockerTile *t = currentTile();
    if (!t) return;
    tname2->setText(t->sn);
    // setCurrentIndex emits currentChanged at once, and that signal runs tabChanged inside this
    // call. The flag keeps tabChanged from clearing the locker number just typed in; the filter
    // then only works when this call actually changes the tab.
    keepLockerFilter_ = true;
    cxTab->setCurrentIndex(1);
    keepLockerFilter_ = false;
}

void TF_Yggl::setMonthRange(QDateEdit *from, QDateEdit *to)
{
    // Sets the range from the 1st of today's month up to today, using db::Clock rather than the
    // system date.
    const QDate today = db::Clock::today();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
}

void TF_Yggl::tabChanged(int index)
{
    // Tab 1 is not reset here, so its tiles and filters survive a round trip to the other tabs.
    if (index == 1) {
        comZt2->setCurrentIndex(0);
        setMonthRange(tdate21, tdate22);
        if (!keepLockerFilter_) tname2->clear();
        searchRecords();
    } else if (index == 2) {
        setMonthRange(tdate31, tdate32);
        tname3->clear();
        thybh->clear();
        searchPayments();
    }
}

void TF_Yggl::searchRecords()
{
    // Both dates are bound as yyyy-MM-dd strings. The state is the combo index minus one.
    const db::Statement q =
        rentalRecordsStatement(tname2->text(), day(tdate21->date()), day(tdate22->date()), comZt2->currentIndex() - 1);
    ui::runAction(this, [&] { cxGrid2->setQuery(q.sql, q.binds); });
}

void TF_Yggl::searchPayments()
{
    const db::Statement q = lockerPaymentsStatement(tname3->text(), thybh->text(), day(tdate31->date()), day(tdate32->date()));
    ui::runAction(this, [&] { cxGrid3->setQuery(q.sql, q.binds); });
}

void TF_Yggl::printRecords()
{
    // An empty result is not printed. The report's column order differs from the grid's, with the
    // note moved up after the locker number.
    if (cxGrid2->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("会员登记明细表");
    report.headerLines = {QStringLiteral("查询日期：") + day(tdate21->date()) + QStringLiteral("至") + day(tdate22->date())};
    report.columns = {{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},   {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                      {QStringLiteral("yg_sn"), QStringLiteral("衣柜编号")},   {QStringLiteral("yc_note"), QStringLiteral("备注")},
                      {QStringLiteral("yc_rq"), QStringLiteral("登记日期")},   {QStringLiteral("ygzt"), QStringLiteral("出租状态")},
                      {QStringLiteral("yc_begin"), QStringLiteral("起始日期")}, {QStringLiteral("yc_end"), QStringLiteral("截止日期")},
                      {QStringLiteral("yc_zj"), QStringLiteral("租金")},       {QStringLiteral("yc_yj"), QStringLiteral("押金")}};
    report.sums = {{QStringLiteral("yc_zj"), QStringLiteral("租金合计：")}, {QStringLiteral("yc_yj"), QStringLiteral("押金合计：")}};
    ui::printGrid(cxGrid2, report, this);
}

void TF_Yggl::printPayments()
{
    // As with the records, an empty grid is not printed. The totals cover the rent and deposit
    // columns.
    if (cxGrid3->rowCount() == 0) return;
    ui::GridReport report;
    report.title = QStringLiteral("会员交费记录");
    report.headerLines = {QStringLiteral("查询日期：") + day(tdate31->date()) + QStringLiteral("至") + day(tdate32->date())};
    report.columns = {{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")}, {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                      {QStringLiteral("yg_sn"), QStringLiteral("衣柜编号")}, {QStringLiteral("yj_rq"), QStringLiteral("交费日期")},
                      {QStringLiteral("yj_zj"), QStringLiteral("租金")},     {QStringLiteral("yj_yj"), QStringLiteral("押金")},
                      {QStringLiteral("a_name"), QStringLiteral("操作员")}};
    report.sums = {{QStringLiteral("yj_zj"), QStringLiteral("租金合计：")}, {QStringLiteral("yj_yj"), QStringLiteral("押金合计：")}};
    ui::printGrid(cxGrid3, report, this);
}

}  // namespace services
