#pragma once
#include "desk/core/sale.h"
#include "ui/basedialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace desk {

// "商品信息(商品销售)": edits one line of the sale cart.
class TF_Hyxf_Modi : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Modi(QWidget *parent = nullptr);

    // Shows the editor for the operator's cart line; true when it was saved.
    bool run(qint64 lineId, SaleMode mode);
    // Loads the line without showing (run does this); false when it is gone.
    bool prepare(qint64 lineId, SaleMode mode);
    void btnOKClick();

private:
    void recompute();

    QLabel *gsn;
    QLabel *gname;
    QLabel *dwname;
    QLabel *gbz;
    QLineEdit *tgsj;
    QLineEdit *tdzl;
    QLineEdit *tsl;
    QLabel *lzje;
    QLabel *lFwyg;
    QComboBox *comFwyg;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    qint64 lineId_ = 0;
    SaleMode mode_ = SaleMode::Sale;
};

}  // namespace desk
