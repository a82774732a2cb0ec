/*
 * A tree widget of goods classes with a right-click menu to create, rename and delete classes.
 * Each item keeps its class key and its last stored name in item data. reload rebuilds the whole
 * tree from loadClasses and ends both create and delete. Rename goes through in-place editing to
 * onItemChanged, which stores the new name or puts the old one back. loading_ keeps text changes
 * made by the code itself from being taken as edits, and the current item is shown in bold.
 */
#include "goods/classtree.h"

#include "goods/core/catalogue.h"
#include "goods/core/catalogue.h"
#include "ui/action.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>

namespace goods {

namespace {
// The class key (gc_cid) of the item.
constexpr int CidRole = Qt::UserRole;
// The name as last stored, which onItemChanged compares against to detect a real edit.
constexpr int NameRole = Qt::UserRole + 1;
}  // namespace

ClassTree::ClassTree(bool guardBuiltIn, QWidget *parent) : QTreeWidget(parent), guardBuiltIn_(guardBuiltIn)
{
    setColumnCount(1);
    header()->hide();
    // Double click and typing do not edit; only renameCurrent's editItem starts an edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    menu_ = new QMenu(this);
    btnAdd_ = menu_->addAction(QStringLiteral("创建类别(&X)"));
    btnAdd_->setObjectName(QStringLiteral("btnAdd"));
    btnRename_ = menu_->addAction(QStringLiteral("重命名(&Y)"));
    btnRename_->setObjectName(QStringLiteral("btnRename"));
    btnDel_ = menu_->addAction(QStringLiteral("删除类别(&Z)"));
    btnDel_->setObjectName(QStringLiteral("btnDel"));
    connect(menu_, &QMenu::aboutToShow, this, &ClassTree::updateMenu);
    connect(btnAdd_, &QAction::triggered, this, &ClassTree::createClass);
    connect(btnRename_, &QAction::triggered, this, &ClassTree::renameCurrent);
    connect(btnDel_, &QAction::triggered, this, &ClassTree::deleteCurrent);
    connect(this, &QTreeWidget::itemChanged, this, &ClassTree::onItemChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, &ClassTree::onCurrentChanged);
}

void ClassTree::reload(int selectCid)
{
    QList<GoodsClass> classes;
    // On failure the tree is left as it was.
    if (!ui::runAction(this, [&] { classes = loadClasses(); })) return;
    // Every setText and setData below emits itemChanged; loading_ makes onItemChanged ignore
    // those.
    loading_ = true;
    clear();
    QHash<int, QTreeWidgetItem *> items;
    // Parents come before their children (a class is created under an
    // existing one), but a moved row may not: place until nothing changes.
    QList<GoodsClass> pending = classes;
    // Each pass places every class whose parent is already placed, and stops when a pass places
    // none. Classes with a missing parent are therefore left out rather than looping forever. Rows
    // [C under B, B under A, A root] take three passes: A, then B, then C.
    bool placed = true;
    while (!pending.isEmpty() && placed) {
        placed = false;
        for (int i = 0; i < pending.size();) {
            const GoodsClass &c = pending[i];
            // Root classes become top-level items; items.value gives null for a parent not placed
            // yet.
            QTreeWidgetItem *parentItem = c.isRoot() ? nullptr : items.value(c.pid);
            if (!c.isRoot() && !parentItem) {
                ++i;
                continue;
            }
            auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
            item->setText(0, c.name);
            item->setData(0, CidRole, c.cid);
            item->setData(0, NameRole, c.name);
            // Editable so that editItem can open an editor despite NoEditTriggers.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            items.insert(c.cid, item);
            pending.removeAt(i);
            placed = true;
        }
    }
    expandAll();
    updateIcons();
    loading_ = false;
    // If cid is not found, the first top-level item is selected instead; an empty tree selects
    // nothing.
    if (!this->selectCid(selectCid) && topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

bool ClassTree::selectCid(int cid)
{
    QTreeWidgetItem *item = itemOf(cid);
    if (!item) return false;
    setCurrentItem(item);
    return true;
}

int ClassTree::currentCid() const
{
    QTreeWidgetItem *item = currentItem();
    return item ? item->data(0, CidRole).toInt() : 0;
}

QTreeWidgetItem *ClassTree::itemOf(int cid) const
{
    // A linear walk over every node, returning the first match.
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it)
        if ((*it)->data(0, CidRole).toInt() == cid) return *it;
    return nullptr;
}

bool ClassTree::selectName(const QString &name)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->text(0) == name) {
            setCurrentItem(*it);
            (*it)->setExpanded(true);
            return true;
        }
    }
    return false;
}

int ClassTree::nodeCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<ClassTree *>(this)); *it; ++it) ++count;
    return count;
}

void ClassTree::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on an item selects it first, so the menu acts on that item; on empty space the
    // current selection stays.
    if (QTreeWidgetItem *item = itemAt(viewport()->mapFrom(this, event->pos()))) setCurrentItem(item);
    menu_->exec(event->globalPos());
}

void ClassTree::updateMenu()
{
    // Rename and delete need a non-root item; create stays enabled and is refused in createClass
    // when nothing is selected.
    const bool onClass = currentItem() && currentItem()->parent();
    btnRename_->setEnabled(onClass);
    btnDel_->setEnabled(onClass);
}

void ClassTree::createClass()
{
    const int parent = currentCid();
    // currentCid gives 0 when nothing is selected.
    if (parent == 0) return;
    ClassCreation creation;
    // The refusal text is handed back to runAction; when it answers false, nothing is reloaded.
    if (!ui::runAction(this, [&] {
            creation = goods::createClass(parent);
            return creation.refusal;
        }))
        return;
    // Reloading selects the new class.
    if (creation.cid != 0) reload(creation.cid);
}

void ClassTree::renameCurrent()
{
    QTreeWidgetItem *item = currentItem();
    if (!item || !item->parent()) return;
    editItem(item, 0);
}

void ClassTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (loading_ || column != 0) return;
    const QString before = item->data(0, NameRole).toString();
    // The setFont calls in onCurrentChanged also emit itemChanged; text equal to the stored name
    // returns here.
    if (item->text(0) == before) return;
    bool renamed = false;
    // renamed stays false when the name is refused (empty once trimmed) or the action fails.
    ui::runAction(this, [&] { renamed = goods::renameClass(item->data(0, CidRole).toInt(), item->text(0)); });
    // Guards the setText calls below from re-entering this method.
    loading_ = true;
    if (renamed) {
        // The stored name is trimmed, so the item shows it trimmed: " Tea " becomes "Tea".
        item->setText(0, item->text(0).trimmed());
        item->setData(0, NameRole, item->text(0));
    } else {
        item->setText(0, before);
    }
    loading_ = false;
    if (renamed) emit classRenamed();
}

void ClassTree::deleteCurrent()
{
    QTreeWidgetItem *item = currentItem();
    if (!item) return;
    const int cid = item->data(0, CidRole).toInt();
    ClassDeleteCheck check;
    if (!ui::runAction(this, [&] {
            check = checkClassDelete(cid, guardBuiltIn_);
            return check.refusal;
        }))
        return;
    // The root or a class that is gone comes back with deletable false and no refusal, and is
    // skipped silently.
    if (!check.deletable) return;
    if (!ui::askYesNo(msg::askDeleteClass(), this)) return;
    // The class to select after the reload; a top-level item falls back to cid 1, reload's
    // default.
    const int parent = item->parent() ? item->parent()->data(0, CidRole).toInt() : 1;
    // removeClassBranch repeats the check inside its transaction and hands any refusal back to
    // runAction.
    if (ui::runAction(this, [&] { return removeClassBranch(cid, guardBuiltIn_); })) reload(parent);
}

void ClassTree::onCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (previous) {
        QFont font = previous->font(0);
        font.setBold(false);
        previous->setFont(0, font);
    }
    if (current) {
        QFont font = current->font(0);
        font.setBold(true);
        current->setFont(0, font);
    }
}

void ClassTree::updateIcons()
{
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon branch = style()->standardIcon(QStyle::SP_DirIcon);
    // Items with children get the folder icon. Icons are set only here, during reload.
    for (QTreeWidgetItemIterator it(this); *it; ++it) (*it)->setIcon(0, (*it)->childCount() ? branch : leaf);
}

}  // namespace goods
