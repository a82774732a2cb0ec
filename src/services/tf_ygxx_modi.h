#pragma once
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace services {

struct LockerEdit;

// "修改衣柜": number, name, deposit, state and remark of one locker.
class TF_Ygxx_Modi : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Ygxx_Modi(QWidget *parent = nullptr);
    // Shows the locker of the list's current row.
    void prepare(const LockerEdit &locker);
    void btnOKClick();

private:
    int id_ = 0;
    QLineEdit *tsn;
    QLineEdit *tname;
    QLineEdit *tyj;
    QComboBox *comZt;
    QLineEdit *tnote;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

}  // namespace services
