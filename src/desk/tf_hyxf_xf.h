#pragma once
#include "desk/core/sale.h"
#include "ui/basedialog.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class ListGrid;
}

namespace desk {

class TF_Hyxf_Fk;
class TF_Hyxf_Fk2;
class TF_Hyxf_Modi;

// Opens the sale dialog "增加消费" for the member (running number hy_sn).
// The dialog is created on first use and kept as a child of parent. True
// when a sale was confirmed: the member's points, totals and balance have
// changed and the console should read the member again (or clear it when
// cs_qcxx is on). A member that cannot be found is refused with a message.
bool openSale(QWidget *parent, const QString &hySn);
// The same dialog in return mode, "会员退货".
bool openReturn(QWidget *parent, const QString &hySn);

// Sale and return of goods and services to a member: the cart of the
// operator, held orders, the payment and the confirmation.
class TF_Hyxf_Xf : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Xf(QWidget *parent = nullptr);

    // Prepares and shows the dialog; true when a sale or return was confirmed.
    bool run(const QString &hySn, SaleMode mode);
    // Prepares without showing: member, cart (held order), payment choice.
    // False, after telling the operator, when the member cannot be found.
    bool prepare(const QString &hySn, SaleMode mode);
    bool changed() const { return changed_; }

    // Shows the goods picker over the goods matching tKey.
    void btnSeleClick();
    // Adds the picker's current goods with the quantity tsl.
    void btnOk2Click();
    void btnModiClick();
    void btnDeleClick();
    void btnGdClick();
    void btnOkClick();

    ui::ListGrid *cart() const { return cxGrid1; }
    ui::ListGrid *picker() const { return cxGridGoods; }
    TF_Hyxf_Fk *cashDialog();
    TF_Hyxf_Fk2 *splitDialog();
    TF_Hyxf_Modi *lineEditor();

    // Leaving without confirming ("返回(Esc)", Esc, the close box). A cart
    // brought back from a held order is held again, with the note shown.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool handleKey(int key, bool inTextBox);
    void reloadCart();
    void recomputeTotal();
    void updatePoints();
    void pickerRowChanged();
    void hidePicker();

    // 会员信息
    QLabel *hy_bh;
    QLabel *hy_name;
    QLabel *hk_name;
    QLabel *hy_jf;
    QLabel *hy_zje;
    QLabel *hy_zhje;
    QLabel *hk_dzl;
    // 添加会员消费商品
    QLineEdit *tKey;
    QPushButton *btnSele;
    QPushButton *btnModi;
    QPushButton *btnDele;
    ui::ListGrid *cxGrid1;
    // 会员消费情况
    QLineEdit *thjje;
    QLineEdit *tjf;
    QLabel *labelJf;
    QRadioButton *rXj;
    QRadioButton *rCzk;
    QRadioButton *rYhk;
    QRadioButton *rLhjz;
    QLineEdit *tNote;
    QPushButton *btnGd;
    QPushButton *btnOk;
    QPushButton *btnExit;
    // goods picker
    QFrame *RzPanel_Goods;
    ui::ListGrid *cxGridGoods;
    QLineEdit *tsl;
    QLabel *lFwyg;
    QComboBox *comFwyg;
    QPushButton *btnOk2;
    QPushButton *btnExit2;

    TF_Hyxf_Fk *fk = nullptr;
    TF_Hyxf_Fk2 *fk2 = nullptr;
    TF_Hyxf_Modi *modi = nullptr;
    SaleMember member_;
    SaleMode mode_ = SaleMode::Sale;
    bool changed_ = false;
    bool heldOrderOpen_ = false;  // the cart came back from a held order
};

}  // namespace desk
