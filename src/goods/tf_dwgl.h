#pragma once
#include "ui/basedialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace goods {

// "单位管理": the units of goods. From the goods dialog it passes the chosen
// unit back ("确定", a double click, or after a deletion).
class TF_Dwgl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Dwgl(QWidget *parent = nullptr);

    // Shows the dialog; true when a unit was chosen (chosenUnit()).
    // fromGoodsDialog: the caller takes the choice back.
    bool choose(bool fromGoodsDialog);
    QString chosenUnit() const { return chosen_; }

    void btnAddClick();
    void btnDelClick();
    void btnOKClick();
    void btnAddOkClick();

    ui::ListGrid *grid() const { return cxGrid; }

protected:
    QPushButton *confirmButton() const override;
    void showEvent(QShowEvent *event) override;

private:
    void reload();

    ui::ListGrid *cxGrid;
    QGroupBox *addPanel;
    QLineEdit *tname;
    QPushButton *btnAdd;
    QPushButton *btnDel;
    QPushButton *btnOK;
    QPushButton *btnExit;
    QPushButton *btnAddOk;
    QString chosen_;
    bool fromGoodsDialog_ = false;
};

}  // namespace goods
