/*
 * Implements the goods receipt dialog. The Movement passed to the constructor picks its title,
 * object name, goods queries and whether the recent-receipts tab exists. The left side lists goods
 * by keyword, by class tree or, for receipts, by recent receipt lines. Adding or changing a line
 * goes through one line dialog that is made lazily, and the right grid shows the operator's
 * pending lines. prepare must run before each exec, and reject asks whether to save lines that are
 * still pending.
 */
#include "goods/tf_cgjh.h"

#include "app/core/session.h"
#include "goods/core/catalogue.h"
#include "goods/tf_cgjh_sele.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace goods {

namespace {

// The session's operator name keys every pending-line call, so the dialog sees only that
// operator's lines.
QString currentOperator() { return app::session().currentOperator; }

ui::ListGrid *newGoodsGrid(QWidget *parent, const char *name)
{
    auto *grid = ui::named(new ui::ListGrid(parent), name);
    using K = ui::ColumnKind;
    // The columns are cy_goods columns as documentGoodsQuery returns them; btnSeleClick reads g_sn
    // from the current row.
    grid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), K::Text, 90},
                      {QStringLiteral("g_name"), QStringLiteral("商品名称"), K::Text, 140},
                      {QStringLiteral("dw_name"), QStringLiteral("单位"), K::Text, 50},
                      {QStringLiteral("g_jj"), QStringLiteral("单价"), K::Money, 80},
                      {QStringLiteral("g_kc"), QStringLiteral("库存数"), K::Decimal, 70}});
    return grid;
}

}  // namespace

TF_Cgjh::TF_Cgjh(QWidget *parent, Movement movement) : ui::BaseDialog(parent), movement_(movement)
{
    const bool receipt = movement == Movement::Receipt;
    setObjectName(receipt ? QStringLiteral("TF_Cgjh") : QStringLiteral("TF_Cgth"));
    setWindowTitle(receipt ? QStringLiteral("商品进货") : QStringLiteral("商品退货"));
    setModal(true);

    // Left: the goods to choose from.
    auto *left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto *note = new QLabel(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"), left);
    tkey = ui::named(new QLineEdit(left), "tkey");
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    // The punctuation from "!" to "/", "?" and "@" cannot be typed.
    tkey->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^!-/?@]*$")), tkey));
    btnSele = ui::button(QStringLiteral("加入所选商品"), QStringLiteral("btnSele"), left, false);
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询："), left));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnSele);

    cxPage = ui::named(new QTabWidget(left), "cxPage");
    cxGrid1 = newGoodsGrid(cxPage, "cxGrid1");
    // The grid itself is the first tab page, renamed from cxGrid1 to cxTab1 after creation.
    cxGrid1->setObjectName(QStringLiteral("cxTab1"));
    cxPage->addTab(cxGrid1, QStringLiteral("商品清单"));
    auto *tab2 = ui::named(new QWidget(cxPage), "cxTab2");
    tree = ui::named(new QTreeWidget(tab2), "DBTreeView");
    tree->setHeaderHidden(true);
    cxGrid2 = newGoodsGrid(tab2, "cxGrid2");
    auto *tab2Layout = new QHBoxLayout(tab2);
    tab2Layout->addWidget(tree, 1);
    tab2Layout->addWidget(cxGrid2, 3);
    cxPage->addTab(tab2, QStringLiteral("商品列表"));
    // Only receipts get the third tab. For a return, cxGrid3 stays null and the dialog has two
    // tabs.
    if (receipt) {
        cxGrid3 = ui::named(new ui::ListGrid(cxPage), "cxTab3");
        using K = ui::ColumnKind;
        // These are cy_jhd line columns joined to goods, as recentReceiptsQuery returns them. They
        // include g_sn, so adding from this tab works as it does from the others.
        cxGrid3->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号"), K::Text, 90},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称"), K::Text, 140},
                             {QStringLiteral("dw_name"), QStringLiteral("单位"), K::Text, 50},
                             {QStringLiteral("j_dj"), QStringLiteral("单价"), K::Money, 80},
                             {QStringLiteral("j_sl"), QStringLiteral("数量"), K::Decimal, 70},
                             {QStringLiteral("j_jhrq"), QStringLiteral("进货日期"), K::Text, 90}});
        cxPage->addTab(cxGrid3, QStringLiteral("最近进货"));
    }
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(note);
    leftLayout->addLayout(keyRow);
    leftLayout->addWidget(cxPage, 1);

    // Right: the document.
    auto *right = new QGroupBox(QStringLiteral("所选商品"), this);
    cxGrid4 = ui::named(new ui::ListGrid(right), "cxGrid4");
    using K = ui::ColumnKind;
    cxGrid4->setColumns({{QStringLiteral("g_name"), QStringLiteral("商品名称"), K::Text, 120},
                         {QStringLiteral("dw_name"), QStringLiteral("单位"), K::Text, 50},
                         {QStringLiteral("ts_dj"), QStringLiteral("单价"), K::Money, 80},
                         {QStringLiteral("ts_zje"), QStringLiteral("总金额"), K::Money, 90},
                         {QStringLiteral("ts_sl"), QStringLiteral("数量"), K::Decimal, 60}});
    cxGrid4->setSums({{QStringLiteral("ts_sl"), QStringLiteral("数量：")},
                      {QStringLiteral("ts_zje"), QStringLiteral("总金额：")}});
    btnExit = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit"), right, false);
    btnOK = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), right, false);
    btnModi = ui::button(QStringLiteral("修改(F9)"), QStringLiteral("btnModi"), right, false);
    btnDele = ui::button(QStringLiteral("删除(Del)"), QStringLiteral("btnDele"), right, false);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(cxGrid4, 1);
    rightLayout->addLayout(ui::buttonRow({btnExit, btnOK, btnModi, btnDele}));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    resize(1100, 620);

    // Changing the key, the tab or the tree class all reload the left list, and loadGoods ignores
    // these signals while prepare runs.
    connect(tkey, &QLineEdit::textChanged, this, &TF_Cgjh::loadGoods);
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Cgjh::loadGoods);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TF_Cgjh::loadGoods);
    // The null check skips cxGrid3 for a return.
    for (ui::ListGrid *grid : {cxGrid1, cxGrid2, cxGrid3})
        if (grid) connect(grid, &ui::ListGrid::modifyRequested, this, [this](int) { btnSeleClick(); });
    connect(cxGrid4, &ui::ListGrid::modifyRequested, this, [this](int) { btnModiClick(); });
    // The document's lines can be printed or exported before it is saved.
    auto *linesMenu = new QMenu(this);
    QAction *actPrint = linesMenu->addAction(QStringLiteral("打印(&P)"));
    QAction *actExport = linesMenu->addAction(QStringLiteral("导出(&E)"));
    cxGrid4->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from the view's viewport to screen coordinates.
    connect(cxGrid4->view(), &QWidget::customContextMenuRequested, this, [this, linesMenu](const QPoint &pos) {
        linesMenu->exec(cxGrid4->view()->viewport()->mapToGlobal(pos));
    });
    connect(actPrint, &QAction::triggered, this, &TF_Cgjh::printLines);
    connect(actExport, &QAction::triggered, this, [this] {
        if (cxGrid4->rowCount() > 0) ui::exportGrid(cxGrid4, this);
    });
    connect(btnSele, &QPushButton::clicked, this, &TF_Cgjh::btnSeleClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Cgjh::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Cgjh::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgjh::btnOKClick);
    // Cancel goes through the overridden reject, which may save or discard the pending lines
    // before closing.
    connect(btnExit, &QPushButton::clicked, this, &TF_Cgjh::reject);
}

TF_Cgjh_Sele *TF_Cgjh::lineDialog()
{
    // The line dialog is made on first use with the same movement and is then kept, parented to
    // this dialog.
    if (!sele) sele = new TF_Cgjh_Sele(this, movement_);
    return sele;
}

void TF_Cgjh::prepare()
{
    // loading_ blocks the signal-driven reloads while the key, tab and tree are reset, so the
    // goods list loads once at the end.
    loading_ = true;
    {
        const QSignalBlocker blockKey(tkey);
        tkey->clear();
    }
    cxPage->setCurrentIndex(0);
    // Lines left from an earlier opening are discarded before the pending grid loads, so each
    // opening starts an empty document.
    ui::runAction(this, [] { discardDocument(currentOperator()); });
    loadPending();
    loadTree();
    loading_ = false;
    loadGoods();
}

void TF_Cgjh::loadTree()
{
    const QSignalBlocker block(tree);
    tree->clear();
    QList<GoodsClass> classes;
    // If the class load fails, the tree stays empty and no class is selected.
    if (!ui::runAction(this, [&] { classes = loadClasses(); })) return;
    QHash<int, QTreeWidgetItem *> items;
    // Classes come in the order they were made, a parent before its children.
    for (const GoodsClass &c : classes) {
        // The root is skipped, so its children become top-level items.
        if (c.isRoot()) continue;
        // A class whose parent has not been seen yet gets a null parent from the hash and is
        // placed at the top level.
        QTreeWidgetItem *parent = items.value(c.pid);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, c.name);
        // The class code is stored for the class filter of documentGoodsQuery.
        item->setData(0, Qt::UserRole, c.sn);
        items.insert(c.cid, item);
    }
    tree->expandAll();
    // The first class without children.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0) {
            // The tree's signals are still blocked here, so this selection does not reload the
            // list; prepare calls loadGoods afterwards.
            tree->setCurrentItem(*it);
            break;
        }
}

ui::ListGrid *TF_Cgjh::activeGoodsGrid() const
{
    switch (cxPage->currentIndex()) {
    case 0: return cxGrid1;
    case 1: return cxGrid2;
    // For a return there are only two tabs, so this case is reached only on a receipt.
    default: return cxGrid3;
    }
}

void TF_Cgjh::loadGoods()
{
    if (loading_) return;
    const QString key = tkey->text();
    ui::runAction(this, [&] {
        db::Statement q;
        ui::ListGrid *grid = activeGoodsGrid();
        if (grid == cxGrid1) {
            q = documentGoodsQuery(movement_, key);
        } else if (grid == cxGrid2) {
            // With no current tree item, the class code is empty while byClass stays true.
            const QString classSn = tree->currentItem() ? tree->currentItem()->data(0, Qt::UserRole).toString() : QString();
            q = documentGoodsQuery(movement_, key, classSn, true);
        } else {
            q = recentReceiptsQuery(key);
        }
        // Only the grid of the current tab is queried, and the other tabs keep their old rows
        // until they are selected.
        grid->setQuery(q.sql, q.binds);
    });
}

void TF_Cgjh::loadPending()
{
    const db::Statement q = pendingLinesQuery(currentOperator());
    ui::runAction(this, [&] { cxGrid4->setQuery(q.sql, q.binds); });
}

void TF_Cgjh::btnSeleClick()
{
    ui::ListGrid *grid = activeGoodsGrid();
    // On an empty list nothing happens. Otherwise the current row's code goes to the line dialog,
    // and the pending grid reloads only when runAdd returns true.
    if (grid->rowCount() == 0) return;
    const QString gSn = grid->currentValue(QStringLiteral("g_sn")).toString();
    if (lineDialog()->runAdd(gSn)) loadPending();
}

void TF_Cgjh::btnModiClick()
{
    if (cxGrid4->rowCount() == 0) return;
    if (lineDialog()->runModify(cxGrid4->currentValue(QStringLiteral("id")).toLongLong())) loadPending();
}

void TF_Cgjh::btnDeleClick()
{
    if (cxGrid4->rowCount() == 0) return;
    // The id is read before the question is asked, so the line deleted is the one that was current
    // when the request came.
    const qint64 id = cxGrid4->currentValue(QStringLiteral("id")).toLongLong();
    if (!ui::askYesNo(msg::askDeleteLine(), this)) return;
    ui::runAction(this, [&] { deletePendingLine(currentOperator(), id); });
    // The grid reloads whether or not the delete succeeded.
    loadPending();
}

bool TF_Cgjh::saveDocument()
{
    SavedDocument saved;
    // Both lists reload whether or not the save succeeded, because a save changes the stock shown
    // on the left.
    const bool ok = ui::runAction(this, [&] { saved = goods::saveDocument(movement_, currentOperator()); });
    loadGoods();
    loadPending();
    // The below-zero notice appears only after a successful save that reported such goods.
    if (ok && !saved.belowZero.isEmpty())
        ui::showInfo(msg::stockBelowZero() + saved.belowZero.join(QStringLiteral("、")), this);
    return ok;
}

// The result is ignored here; only reject acts on it.
void TF_Cgjh::btnOKClick() { saveDocument(); }

void TF_Cgjh::printLines()
{
    if (cxGrid4->rowCount() == 0) return;
    ui::GridReport report;
    report.title = movement_ == Movement::Receipt ? QStringLiteral("商品进货单") : QStringLiteral("商品退货单");
    report.headerLines = {QStringLiteral("操作员：") + currentOperator()};
    // Prints the unsaved lines with the operator in the header; nothing is saved.
    ui::printGrid(cxGrid4, report, this);
}

void TF_Cgjh::reject()
{
    int pending = 0;
    ui::runAction(this, [&] { pending = pendingLineCount(currentOperator()); });
    if (pending > 0) {
        // Cancel keeps the dialog open. Yes closes only after a successful save, and No closes
        // only after the lines are discarded.
        switch (ui::askYesNoCancel(msg::askSaveDocument(), this)) {
        case ui::Answer::Cancel: return;
        case ui::Answer::Yes:
            if (!saveDocument()) return;
            break;
        case ui::Answer::No:
            if (!ui::runAction(this, [] { discardDocument(currentOperator()); })) return;
            break;
        }
    }
    // The pending grid is emptied before the base dialog closes.
    cxGrid4->clear();
    ui::BaseDialog::reject();
}

void TF_Cgjh::keyPressEvent(QKeyEvent *event)
{
    // F8, F9 and Del trigger the dialog's buttons; every other key, Del typed in the key box
    // included, goes to the base dialog.
    switch (event->key()) {
    case Qt::Key_F8: btnSeleClick(); return;
    case Qt::Key_F9: btnModiClick(); return;
    case Qt::Key_Delete:
        // In the key box Del deletes text.
        if (focusWidget() == tkey) break;
        btnDeleClick();
        return;
    default: break;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace goods
