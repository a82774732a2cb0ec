/*
 * Manages the goods catalogue. A class tree sits on the left and, on the right, a goods grid
 * filtered either by the selected class or by a typed keyword, plus a box that also shows disabled
 * goods. Selecting a class clears the keyword filter, and typing a keyword clears the class
 * filter. Both routes end in reloadGoods(), which builds the list query from the disabled box and
 * the two filters. Adding and modifying use one TF_Spxxgl_Sele, built on first use, whose saved
 * signal reloads the list. The loading_ flag lets prepare() reset the controls and the tree
 * without each change triggering its own reload.
 */
#include "goods/tf_spxxgl.h"

#include "db/clock.h"
#include "db/money.h"
#include "db/sql.h"
#include "goods/core/catalogue.h"
#include "goods/classtree.h"
#include "goods/tf_spxxgl_sele.h"
#include "ui/action.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace goods {

using db::Money;

TF_Spxxgl::TF_Spxxgl(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl"));
    setWindowTitle(QStringLiteral("商品信息管理"));

    // Left: the classes.
    auto *classGroup = new QGroupBox(QStringLiteral("商品类别"), this);
    tname = new QLineEdit(classGroup);
    tname->setObjectName(QStringLiteral("tname"));
    btnSearch = new QPushButton(QStringLiteral("查找"), classGroup);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    DBTreeView = new ClassTree(true, classGroup);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("类别名称："), classGroup));
    searchRow->addWidget(tname, 1);
    searchRow->addWidget(btnSearch);
    auto *classLayout = new QVBoxLayout(classGroup);
    classLayout->addLayout(searchRow);
    classLayout->addWidget(DBTreeView, 1);
    for (const char *line : {"单击右键,在弹出菜单中选择不同", "菜单项进行类别的添加,删除,修改", "等操作"})
        classLayout->addWidget(new QLabel(QString::fromUtf8(line), classGroup));

    // Right: the goods.
    auto *goodsGroup = new QGroupBox(QStringLiteral("商品列表"), this);
    btnAdd2 = new QPushButton(QStringLiteral("增加"), goodsGroup);
    btnAdd2->setObjectName(QStringLiteral("btnAdd2"));
    btnModi2 = new QPushButton(QStringLiteral("修改"), goodsGroup);
    btnModi2->setObjectName(QStringLiteral("btnModi2"));
    btnDele2 = new QPushButton(QStringLiteral("删除"), goodsGroup);
    btnDele2->setObjectName(QStringLiteral("btnDele2"));
    btnPrin = new QPushButton(QStringLiteral("打印"), goodsGroup);
    btnPrin->setObjectName(QStringLiteral("btnPrin"));
    btnExport = new QPushButton(QStringLiteral("导出"), goodsGroup);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExit2 = new QPushButton(QStringLiteral("退出"), goodsGroup);
    btnExit2->setObjectName(QStringLiteral("btnExit2"));
    tkey = new QLineEdit(goodsGroup);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    // The punctuation from "!" to "/", "?" and "@" cannot be typed.
    tkey->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^!-/?@]*$")), tkey));
    btnSearch2 = new QPushButton(QStringLiteral("查询"), goodsGroup);
    btnSearch2->setObjectName(QStringLiteral("btnSearch2"));
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), goodsGroup);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    // No button becomes the dialog's auto default, so pressing Enter in the class or keyword box
    // does not click one of them.
    for (QPushButton *b : {btnSearch, btnAdd2, btnModi2, btnDele2, btnPrin, btnExport, btnExit2, btnSearch2})
        b->setAutoDefault(false);

    cxGrid = new ui::ListGrid(goodsGroup);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
    // The disabled column shows a tick for a set bit and an empty cell for a clear one.
    ui::GridColumn disabled{QStringLiteral("g_jy"), QStringLiteral("禁用"), ui::ColumnKind::Bit, 40};
    disabled.trueText = QStringLiteral("√");
    disabled.falseText = QString();
    cxGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编码"), ui::ColumnKind::Text, 90},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称"), ui::ColumnKind::Text, 140},
                        {QStringLiteral("gc_name"), QStringLiteral("商品类别"), ui::ColumnKind::Text, 90},
                        {QStringLiteral("g_jm"), QStringLiteral("名称简码"), ui::ColumnKind::Text, 80},
                        disabled,
                        {QStringLiteral("dw_name"), QStringLiteral("单位"), ui::ColumnKind::Text, 50},
                        {QStringLiteral("g_jj"), QStringLiteral("预设进价"), ui::ColumnKind::Money, 80},
                        {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ui::ColumnKind::Money, 80},
                        {QStringLiteral("g_bz"), QStringLiteral("备注"), ui::ColumnKind::Text, 140}});
    // The view emits customContextMenuRequested instead of showing a menu of its own;
    // showGoodsMenu answers it with the goods menu.
    cxGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);

    menu = new QMenu(this);
    QAction *actAdd = menu->addAction(QStringLiteral("增加(&V)"));
    QAction *actModi = menu->addAction(QStringLiteral("修改(&W)"));
    QAction *actDele = menu->addAction(QStringLiteral("删除(&X)"));
    // The action is checkable and kept as a field because updateDisableCheck() mirrors the current
    // row's g_jy state in its check mark.
    btnJy = menu->addAction(QStringLiteral("禁用(&Y)"));
    btnJy->setObjectName(QStringLiteral("btnJy"));
    btnJy->setCheckable(true);
    QAction *actPrin = menu->addAction(QStringLiteral("打印商品信息(&Z)"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd2, btnModi2, btnDele2, btnPrin, btnExport, btnExit2}) buttons->addWidget(b);
    buttons->addStretch();
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), goodsGroup));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnSearch2);
    keyRow->addWidget(chkDisp);
    auto *goodsLayout = new QVBoxLayout(goodsGroup);
    goodsLayout->addLayout(buttons);
    goodsLayout->addLayout(keyRow);
    goodsLayout->addWidget(cxGrid, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(classGroup, 1);
    layout->addWidget(goodsGroup, 3);
    resize(1000, 600);

    connect(tname, &QLineEdit::textEdited, this, &TF_Spxxgl::classTextEdited);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Spxxgl::btnSearchClick);
    connect(DBTreeView, &QTreeWidget::currentItemChanged, this, &TF_Spxxgl::classSelected);
    // Goods rows show their class name, so renaming a class reloads the list.
    connect(DBTreeView, &ClassTree::classRenamed, this, &TF_Spxxgl::reloadGoods);
    // Every change of the keyword text runs keyChanged, including programmatic ones. That is why
    // prepare() blocks tkey while clearing it.
    connect(tkey, &QLineEdit::textChanged, this, &TF_Spxxgl::keyChanged);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Spxxgl::keyChanged);
    connect(chkDisp, &QCheckBox::toggled, this, &TF_Spxxgl::reloadGoods);
    connect(btnAdd2, &QPushButton::clicked, this, &TF_Spxxgl::btnAdd2Click);
    connect(btnModi2, &QPushButton::clicked, this, &TF_Spxxgl::btnModi2Click);
    connect(btnDele2, &QPushButton::clicked, this, &TF_Spxxgl::btnDele2Click);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Spxxgl::btnPrinClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Spxxgl::btnExportClick);
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
    connect(actAdd, &QAction::triggered, this, &TF_Spxxgl::btnAdd2Click);
    connect(actModi, &QAction::triggered, this, &TF_Spxxgl::btnModi2Click);
    connect(actDele, &QAction::triggered, this, &TF_Spxxgl::btnDele2Click);
    connect(btnJy, &QAction::triggered, this, &TF_Spxxgl::btnJyClick);
    connect(actPrin, &QAction::triggered, this, &TF_Spxxgl::btnPrinClick);
    // A modify request from the grid, whatever row it names, edits the current row through
    // btnModi2Click.
    connect(cxGrid, &ui::ListGrid::modifyRequested, this, [this](int) { btnModi2Click(); });
    // The disable check follows the row cursor.
    connect(cxGrid, &ui::ListGrid::currentRowChanged, this, [this](int) { updateDisableCheck(); });
    connect(cxGrid->view(), &QWidget::customContextMenuRequested, this, &TF_Spxxgl::showGoodsMenu);
}

TF_Spxxgl_Sele *TF_Spxxgl::goodsDialog()
{
    // The editor is created once and kept. Its saved connection is made only here, so each save
    // refreshes the list exactly once.
    if (!sele) {
        sele = new TF_Spxxgl_Sele(this);
        connect(sele, &TF_Spxxgl_Sele::saved, this, &TF_Spxxgl::reloadGoods);
    }
    return sele;
}

void TF_Spxxgl::prepare()
{
    // While loading_ is set, classSelected and reloadGoods return at once. The tree reload and its
    // current-item changes therefore do not query the goods, and the list is loaded once at the
    // end with both filters empty.
    loading_ = true;
    {
        // tkey and chkDisp are blocked so that clearing them does not call keyChanged or
        // reloadGoods. tname needs no blocker because textEdited fires only for user edits.
        const QSignalBlocker blockKey(tkey), blockDisp(chkDisp);
        tkey->clear();
        tname->clear();
        chkDisp->setChecked(false);
    }
    classFilter_.clear();
    keyFilter_.clear();
    DBTreeView->reload(1);
    if (DBTreeView->topLevelItemCount() > 0) DBTreeView->topLevelItem(0)->setExpanded(true);
    loading_ = false;
    // Both filters are empty and the disabled box is unchecked at this point, so this loads the
    // unfiltered list of enabled goods.
    reloadGoods();
}

void TF_Spxxgl::reloadGoods()
{
    if (loading_) return;
    const db::Statement q = goodsListQuery(chkDisp->isChecked(), classFilter_, keyFilter_);
    ui::runAction(this, [&] { cxGrid->setQuery(q.sql, q.binds); });
    // After every reload the disable check is refreshed, since the current row may have changed or
    // the list may be empty.
    updateDisableCheck();
}

void TF_Spxxgl::classSelected()
{
    if (loading_) return;
    const int cid = DBTreeView->currentCid();
    // A cid of 0 is ignored and leaves the filters and the list unchanged.
    if (cid == 0) return;
    // If the class lookup fails, the old filters stay and nothing is reloaded. The keyword filter
    // is dropped only after success, while the keyword box keeps its text.
    if (!ui::runAction(this, [&] { classFilter_ = findClass(cid).sn; })) return;
    keyFilter_.clear();
    reloadGoods();
}

void TF_Spxxgl::keyChanged()
{
    // The text is taken as it is. An empty box therefore gives an empty keyword together with an
    // empty class filter.
    keyFilter_ = tkey->text();
    classFilter_.clear();
    reloadGoods();
}

void TF_Spxxgl::classTextEdited(const QString &text)
{
    // Each user edit of the class name selects the class that findClassByPrefix returns. An empty
    // result leaves the tree as it is.
    ui::runAction(this, [&] {
        const QString name = findClassByPrefix(text);
        if (!name.isEmpty()) DBTreeView->selectName(name);
    });
}

void TF_Spxxgl::btnSearchClick()
{
    QString name;
    if (!ui::runAction(this, [&] { name = findClassByPrefix(tname->text()); })) return;
    // When no class is found for the text, or the name cannot be selected, the tree falls back to
    // selectCid(1) and expands that item.
    if (name.isEmpty() || !DBTreeView->selectName(name)) {
        DBTreeView->selectCid(1);
        if (DBTreeView->currentItem()) DBTreeView->currentItem()->setExpanded(true);
    }
}

void TF_Spxxgl::btnAdd2Click() { goodsDialog()->runAdd(); }

void TF_Spxxgl::btnModi2Click()
{
    // With no rows there is no current id, so modify, and delete below, do nothing.
    if (cxGrid->rowCount() == 0) return;
    const qint64 id = cxGrid->currentValue(QStringLiteral("id")).toLongLong();
    goodsDialog()->runModify(id);
}

void TF_Spxxgl::btnDele2Click()
{
    if (cxGrid->rowCount() == 0) return;
    const QString gSn = cxGrid->currentValue(QStringLiteral("g_sn")).toString();
    try {
        // The refusal check runs before the user is asked. A non-empty message is shown instead of
        // deleting.
        const QString refusal = goodsDeleteRefusal(gSn);
        if (!refusal.isEmpty()) {
            ui::showInfo(refusal, this);
            return;
        }
        if (!ui::askYesNo(msg::askDeleteGoods(), this)) return;
        // deleteGoods can still return a message after the confirmation; it is shown the same way
        // and the list is not reloaded.
        if (const QString late = deleteGoods(gSn); !late.isEmpty()) {
            ui::showInfo(late, this);
            return;
        }
    } catch (const db::DbError &e) {
        ui::showError(e, this);
        return;
    }
    reloadGoods();
}

void TF_Spxxgl::updateDisableCheck()
{
    // An empty grid gives an unchecked action; otherwise the check is the current row's g_jy bit.
    const bool disabled = cxGrid->rowCount() > 0 && db::bitOn(cxGrid->currentValue(QStringLiteral("g_jy")));
    btnJy->setChecked(disabled);
}

void TF_Spxxgl::btnJyClick()
{
    // Triggering a checkable action toggles its check, so with no rows the check is put back to
    // the unchecked state.
    if (cxGrid->rowCount() == 0) {
        updateDisableCheck();
        return;
    }
    const qint64 id = cxGrid->currentValue(QStringLiteral("id")).toLongLong();
    // The new state is the opposite of the stored one, read fresh by goodsDisabled. It does not
    // depend on the menu's check mark.
    if (!ui::runAction(this, [&] { setGoodsDisabled(id, !goodsDisabled(id)); })) return;
    // The list then shows disabled goods too.
    if (chkDisp->isChecked())
        reloadGoods();
    else
        chkDisp->setChecked(true);
}

void TF_Spxxgl::showGoodsMenu(const QPoint &pos)
{
    updateDisableCheck();
    // The check is refreshed just before the menu opens. The position arrives in viewport
    // coordinates, so it is mapped from the viewport.
    menu->exec(cxGrid->view()->viewport()->mapToGlobal(pos));
}

void TF_Spxxgl::btnPrinClick()
{
    if (cxGrid->rowCount() == 0) return;
    // Rows come back in this column order: row[4] and row[5] are the preset prices and row[6] is
    // g_kc. The report includes g_kc even though the grid has no stock column.
    const QStringList columns{QStringLiteral("g_sn"),   QStringLiteral("g_name"), QStringLiteral("gc_name"),
                              QStringLiteral("dw_name"), QStringLiteral("g_jj"),   QStringLiteral("g_sj"),
                              QStringLiteral("g_kc"),    QStringLiteral("g_bz")};
    QVector<QVector<QVariant>> rows;
    if (!ui::runAction(this, [&] { rows = cxGrid->fetchAll(columns); })) return;
    QVector<QStringList> cells;
    Money stock;
    int line = 0;
    for (const QVector<QVariant> &row : rows) {
        // Stock is summed as Money for the footer. For example, rows of 2.50 and 1.25 give a
        // footer stock of 3.75.
        stock += Money::fromDb(row[6]);
        cells << QStringList{QString::number(++line),         row[0].toString(),
                             row[1].toString(),               row[2].toString(),
                             row[3].toString(),               Money::fromDb(row[4]).toFixed2(),
                             Money::fromDb(row[5]).toFixed2(), Money::fromDb(row[6]).toFixed2(),
                             row[7].toString()};
    }
    // The class caption is the tree's current item text, even when a keyword filter chose the
    // rows; it is empty with no current item.
    const QString className = DBTreeView->currentItem() ? DBTreeView->currentItem()->text(0) : QString();
    const QString html = ui::tableReportHtml(
        QStringLiteral("商品基本信息"),
        {QStringLiteral("商品类别：") + className, QStringLiteral("打印时间：") + db::Clock::nowText()},
        {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类别"),
         QStringLiteral("单位"), QStringLiteral("预设进价"), QStringLiteral("预设售价"), QStringLiteral("库存数量"),
         QStringLiteral("备注")},
        cells,
        {QStringLiteral("合计　商品数：%1　库存数量：%2").arg(rows.size()).arg(stock.toFixed2())},
        {true, false, false, false, false, true, true, true, false});
    ui::ReportPreview::show(html, this);
}

void TF_Spxxgl::btnExportClick() { ui::exportGrid(cxGrid, this); }

void TF_Spxxgl::keyPressEvent(QKeyEvent *event)
{
    // F6 moves to the keyword box and selects its text, so typing replaces the old keyword.
    if (event->key() == Qt::Key_F6) {
        tkey->setFocus();
        tkey->selectAll();
        event->accept();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace goods
