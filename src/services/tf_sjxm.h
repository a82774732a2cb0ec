#pragma once
#include "ui/basedialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace services {

// "私教项目管理": the coaching items and their lesson prices.
class TF_Sjxm : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Sjxm(QWidget *parent = nullptr);

    // Shows the list with the input group hidden.
    void prepare();

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnExportClick();

    ui::ListGrid *grid() const { return cxGrid; }
    QGroupBox *inputGroup() const { return RzGroupBox_Add; }
    QLineEdit *nameBox() const { return tname; }
    QLineEdit *priceBox() const { return tdj; }

protected:
    QPushButton *confirmButton() const override;

private:
    void reload();

    ui::ListGrid *cxGrid;
    QGroupBox *RzGroupBox_Add;
    QLineEdit *tname;
    QLineEdit *tdj;
    QPushButton *btnOK;
    QString modifying_;  // sx_sn of the item being changed; empty when adding
};

}  // namespace services
