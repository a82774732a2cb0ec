#pragma once
#include "db/money.h"
#include "ui/basedialog.h"

class QLineEdit;
class QPushButton;

namespace desk {

// "付款": cash payment of a sale, with the change to give.
class TF_Hyxf_Fk : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Fk(QWidget *parent = nullptr);

    // Shows the dialog for the amount due; true when the payment was accepted.
    bool run(db::Money due);
    // Fills the fields for the amount due (run does this).
    void prepare(db::Money due);
    void btnOKClick();

private:
    void paidChanged();

    QLineEdit *tyfje;
    QLineEdit *tfkje;
    QLineEdit *tzlje;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    db::Money due_;
};

}  // namespace desk
