#pragma once
#include "goods/tf_cgjh_sele.h"

namespace goods {

// "商品退货信息": the price and quantity of one line of a return to the
// supplier.
class TF_Cgth_Sele : public TF_Cgjh_Sele {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget *parent = nullptr) : TF_Cgjh_Sele(parent, Movement::Return) {}
};

}  // namespace goods
