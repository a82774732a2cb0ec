#pragma once
#include <QTreeWidget>

class QAction;
class QMenu;

namespace goods {

// The goods class tree with its class menu "创建类别(&X)", "重命名(&Y)",
// "删除类别(&Z)" (right click). Used by the goods screen and by the goods
// dialog's class picker; the picker may delete the built-in classes when
// they are empty, the goods screen never.
class ClassTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ClassTree(bool guardBuiltIn, QWidget *parent = nullptr);

    // Reloads every class; selects the class cid when it is still there,
    // else the root. Database errors are shown.
    void reload(int selectCid = 1);
    // The selected class, 0 when none.
    int currentCid() const;
    bool selectCid(int cid);
    // Selects and expands the first node showing exactly the name.
    bool selectName(const QString &name);
    // Number of nodes, the root included.
    int nodeCount() const;
    QTreeWidgetItem *itemOf(int cid) const;

    QMenu *classMenu() const { return menu_; }
    QAction *actionAdd() const { return btnAdd_; }
    QAction *actionRename() const { return btnRename_; }
    QAction *actionDelete() const { return btnDel_; }

    void createClass();
    void renameCurrent();
    void deleteCurrent();

signals:
    // A class got a new name.
    void classRenamed();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void updateMenu();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void onCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void updateIcons();

    bool guardBuiltIn_;
    bool loading_ = false;
    QMenu *menu_;
    QAction *btnAdd_;
    QAction *btnRename_;
    QAction *btnDel_;
};

}  // namespace goods
