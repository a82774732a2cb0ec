#pragma once
#include "ui/basedialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace services {

class TF_Dhsp_Sp;
class TF_Dhsp_Hj;

// "兑换商品": the member's redemption cart. Goods lines come from the list of
// redeemable goods (TF_Dhsp_Sp), membership days from the goods "000000"
// (TF_Dhsp_Hj); the points label shows what the member's points leave after
// the lines of the cart.
class TF_Dhsp : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Dhsp(QWidget *parent = nullptr);

    // Loads the member, empties the operator's cart and lists the goods;
    // false when there is no such member.
    bool prepare(const QString &hySn);
    void setParameterOpener(const std::function<void(QWidget *)> &open) { openParameters_ = open; }

    // "加入所选商品" (F8, double-click): the selected goods into the cart.
    void addSelected();
    // "删除(Del)": the current cart line, after the question.
    void deleteLine();
    // "确定(F5)": the cart becomes the member's redemption.
    void confirm();

    // The remainder the points label shows.
    qint64 remaining() const { return remaining_; }
    ui::ListGrid *goodsGrid() const { return goods_; }
    ui::ListGrid *cartGrid() const { return cart_; }
    TF_Dhsp_Sp *goodsDialog() const { return goodsDialog_; }
    TF_Dhsp_Hj *membershipDialog() const { return membershipDialog_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filterGoods();
    void showRemaining();

    QLabel *hy_bh, *hy_name, *hk_name, *hy_jf;
    QLineEdit *tkey;
    ui::ListGrid *goods_;
    ui::ListGrid *cart_;
    TF_Dhsp_Sp *goodsDialog_;
    TF_Dhsp_Hj *membershipDialog_;
    std::function<void(QWidget *)> openParameters_;
    QString hySn_;
    qint64 remaining_ = 0;
};

}  // namespace services
