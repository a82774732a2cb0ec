#pragma once
#include "ui/basedialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace ui {
class ListGrid;
}

namespace members {

// "事件类型": the member event types, with an edit group for adding and
// changing one.
class TF_Hysj_Lx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hysj_Lx(QWidget *parent = nullptr);

    void prepare();
    void addClick();
    void modifyClick();
    void deleteClick();
    void btnOKClick();

protected:
    QPushButton *confirmButton() const override;

private:
    ui::ListGrid *grid;
    QGroupBox *editGroup;
    QLineEdit *tname;
    QCheckBox *chkVal;
    QPushButton *btnOK;
    bool adding_ = true;
};

}  // namespace members
