#pragma once
#include "services/core/redemption.h"
#include "ui/basedialog.h"

class QLabel;
class QLineEdit;

namespace services {

// "添加兑换商品": a goods line of the redemption cart, its points the
// quantity times the goods' points.
class TF_Dhsp_Sp : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Dhsp_Sp(QWidget *parent = nullptr);

    // Shows the goods, quantity 1; false when the goods no longer exist.
    bool prepare(const QString &hySn, const QString &gSn);
    // "确定(F5)": a quantity above the stock asks first; adds the line and closes.
    void save();
    // Points of the line added.
    qint64 points() const { return points_; }

private:
    void showPoints();

    QLabel *gsn, *gname, *gkc;
    QLineEdit *tsl, *tdhjf, *tnote;
    RedeemGoods goods_;
    QString hySn_;
    qint64 points_ = 0;
};

}  // namespace services
