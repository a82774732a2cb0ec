#pragma once
#include "goods/core/purchasing.h"
#include "ui/basedialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace goods {

// "商品进货信息": the price and quantity of one line of a goods receipt,
// with the goods' stock and its last document lines. TF_Cgth_Sele is the
// same dialog for a return.
class TF_Cgjh_Sele : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget *parent = nullptr, Movement movement = Movement::Receipt);

    // A new line of the goods, proposing its preset purchase price and 1.
    // True when the line was added.
    bool runAdd(const QString &gSn);
    // The operator's pending line; true when it was changed.
    bool runModify(qint64 lineId);

    void btnOKClick();

    QLineEdit *priceBox() const { return tgpjjj; }
    QLineEdit *quantityBox() const { return tsl; }
    QLineEdit *totalBox() const { return tzje; }
    ui::ListGrid *history() const { return cxGrid; }

private:
    bool show(const QString &gSn, db::Money price, db::Money quantity);
    void updateTotal();

    Movement movement_;
    QLabel *lSn, *lName, *lUnit, *lStock, *lRemark, *lPrice;
    QLineEdit *tgpjjj;
    QLineEdit *tsl;
    QLineEdit *tzje;
    ui::ListGrid *cxGrid;
    QPushButton *btnOK;
    QPushButton *btnExit;
    QString gSn_;
    qint64 lineId_ = 0;
};

}  // namespace goods
