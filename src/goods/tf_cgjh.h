#pragma once
#include "goods/core/purchasing.h"
#include "ui/basedialog.h"

class QLineEdit;
class QTabWidget;
class QTreeWidget;

namespace ui {
class ListGrid;
}

namespace goods {

class TF_Cgjh_Sele;

// "商品进货": builds a goods receipt from the goods lists on the left as the
// operator's pending lines on the right, and saves it as one document.
// TF_Cgth is the same screen for returns to the supplier.
class TF_Cgjh : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr, Movement movement = Movement::Receipt);

    // Opening: the first tab, a new empty document, the class tree and the
    // goods lists.
    void prepare();

    void btnSeleClick();  // "加入所选商品" (F8, double click on a goods row)
    void btnModiClick();  // "修改(F9)"
    void btnDeleClick();  // "删除(Del)"
    void btnOKClick();    // "确定(F5)": saves the document
    // The document's lines in the print preview (right click on the lines).
    void printLines();
    // Saves the document; false when the save failed.
    bool saveDocument();
    // Esc, "取消(Esc)" and closing the window: a document not yet saved is
    // saved, discarded or kept open as the operator answers.
    void reject() override;

    QLineEdit *keyBox() const { return tkey; }
    QTabWidget *pages() const { return cxPage; }
    QTreeWidget *classTree() const { return tree; }
    ui::ListGrid *goodsGrid() const { return cxGrid1; }
    ui::ListGrid *classGoodsGrid() const { return cxGrid2; }
    ui::ListGrid *recentGrid() const { return cxGrid3; }
    ui::ListGrid *pendingGrid() const { return cxGrid4; }
    TF_Cgjh_Sele *lineDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return btnOK; }

private:
    void loadTree();
    void loadGoods();
    void loadPending();
    ui::ListGrid *activeGoodsGrid() const;

    Movement movement_;
    QLineEdit *tkey;
    QTabWidget *cxPage;
    QTreeWidget *tree;
    ui::ListGrid *cxGrid1;
    ui::ListGrid *cxGrid2;
    ui::ListGrid *cxGrid3 = nullptr;
    ui::ListGrid *cxGrid4;
    QPushButton *btnSele;
    QPushButton *btnExit;
    QPushButton *btnOK;
    QPushButton *btnModi;
    QPushButton *btnDele;
    TF_Cgjh_Sele *sele = nullptr;
    bool loading_ = false;
};

}  // namespace goods
