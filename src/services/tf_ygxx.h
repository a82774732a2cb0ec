#pragma once
#include "ui/basedialog.h"

class QPushButton;

namespace ui {
class ListGrid;
}

namespace services {

class TF_Ygxx_Add;
class TF_Ygxx_Modi;

// "衣柜设置": every locker with its deposit, state and remark.
class TF_Ygxx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Ygxx(QWidget *parent = nullptr);
    // Lists the lockers.
    void prepare();
    void btnAddClick();
    void btnModiClick();
    // Deletes the selected rows (the current row when none is selected),
    // after the question; a rented locker refuses the whole delete.
    void btnDeleClick();
    void btnExportClick();
    ui::ListGrid *grid() const { return cxGrid; }
    TF_Ygxx_Add *addDialog();
    TF_Ygxx_Modi *modifyDialog();

protected:
    QPushButton *confirmButton() const override { return nullptr; }

private:
    void reload();

    ui::ListGrid *cxGrid;
    QPushButton *btn_Add;
    QPushButton *btn_Modi;
    QPushButton *btn_Dele;
    QPushButton *btn_Export;
    QPushButton *btn_Exit;
    TF_Ygxx_Add *add_ = nullptr;
    TF_Ygxx_Modi *modi_ = nullptr;
};

}  // namespace services
