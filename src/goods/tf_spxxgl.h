#pragma once
#include "ui/basedialog.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace goods {

class ClassTree;
class TF_Spxxgl_Sele;

// "商品信息管理": the class tree on the left, the goods of the selected class
// or keyword on the right.
class TF_Spxxgl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget *parent = nullptr);

    // Loads the tree (root selected) and the enabled goods.
    void prepare();

    void btnSearchClick();
    void btnAdd2Click();
    void btnModi2Click();
    void btnDele2Click();
    // "禁用(&Y)": flips the selected row's own disabled state.
    void btnJyClick();
    void btnPrinClick();
    void btnExportClick();

    ClassTree *classTree() const { return DBTreeView; }
    ui::ListGrid *grid() const { return cxGrid; }
    QMenu *goodsMenu() const { return menu; }
    QAction *actionDisable() const { return btnJy; }
    TF_Spxxgl_Sele *goodsDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    void reloadGoods();
    void classSelected();
    void keyChanged();
    void classTextEdited(const QString &text);
    void updateDisableCheck();
    void showGoodsMenu(const QPoint &pos);

    QLineEdit *tname;
    QPushButton *btnSearch;
    ClassTree *DBTreeView;
    QPushButton *btnAdd2;
    QPushButton *btnModi2;
    QPushButton *btnDele2;
    QPushButton *btnPrin;
    QPushButton *btnExport;
    QPushButton *btnExit2;
    QLineEdit *tkey;
    QPushButton *btnSearch2;
    QCheckBox *chkDisp;
    ui::ListGrid *cxGrid;
    QMenu *menu;
    QAction *btnJy;
    TF_Spxxgl_Sele *sele = nullptr;

    // The filter in force: a class code or a keyword (the other is empty).
    QString classFilter_;
    QString keyFilter_;
    bool loading_ = false;
};

}  // namespace goods
