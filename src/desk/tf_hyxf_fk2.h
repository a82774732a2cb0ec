#pragma once
#include "db/money.h"
#include "desk/core/payments.h"
#include "ui/basedialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace desk {

// "付款": a sale paid partly from stored value, partly in cash and partly by
// credit card.
class TF_Hyxf_Fk2 : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Fk2(QWidget *parent = nullptr);

    // Shows the dialog for the amount due and the member's balance; true
    // when the parts were accepted (then read by stored(), cash(), card()).
    bool run(db::Money due, db::Money balance);
    void prepare(db::Money due, db::Money balance);
    void btnOKClick();

    db::Money stored() const;
    db::Money cash() const;
    db::Money card() const;

private:
    void toggled(SplitPart part, QLineEdit *amount, bool on);
    // The parts as typed.
    SplitPayment split() const;

    QLabel *hy_zhje;
    QCheckBox *chkCzk;
    QCheckBox *chkXj;
    QCheckBox *chkYhk;
    QLineEdit *tczk;
    QLineEdit *txj;
    QLineEdit *tyhk;
    QLineEdit *tyfje;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    db::Money due_, balance_;
};

}  // namespace desk
