#pragma once
#include "ui/basedialog.h"

class QPushButton;

namespace ui {
class ListGrid;
}

namespace members {

class TF_Hyklx_Sele;

// "会员卡类型": the card types with add, modify, delete and export.
class TF_Hyklx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyklx(QWidget *parent = nullptr);

    // Reloads the list.
    void reload();
    ui::ListGrid *grid() const { return grid_; }
    // The edit dialog (created on first use).
    TF_Hyklx_Sele *editor();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void add();
    void modify();
    void remove();
    void exportList();

    ui::ListGrid *grid_;
    TF_Hyklx_Sele *editor_ = nullptr;
};

}  // namespace members
