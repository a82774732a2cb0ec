#pragma once
#include "goods/tf_cgjh.h"

namespace goods {

// "商品退货": a return to the supplier, built and saved like a receipt; it
// offers only goods that were received and lowers their stock.
class TF_Cgth : public TF_Cgjh {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr) : TF_Cgjh(parent, Movement::Return) {}
};

}  // namespace goods
