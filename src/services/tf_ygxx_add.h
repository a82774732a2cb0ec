#pragma once
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace services {

// "增加衣柜": one locker or a numbered series (prefix, first and last number;
// the last number's width pads every number).
class TF_Ygxx_Add : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Ygxx_Add(QWidget *parent = nullptr);
    // Numbers and deposit 0, prefix and remark empty, "[编号+衣柜]".
    void prepare();
    void btnOKClick();

private:
    QLineEdit *tPix;
    QLineEdit *tBegin;
    QLineEdit *tEnd;
    QComboBox *comName;
    QLineEdit *tyj;
    QLineEdit *tnote;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

}  // namespace services
