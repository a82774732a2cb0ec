#pragma once
#include "ui/basedialog.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class ListGrid;
class PeriodMenu;
}  // namespace ui

namespace members {

// "会员请假管理": the leaves whose first day lies in the chosen period, of the
// members the key finds; recording, ending early and deleting a leave.
class TF_Hyqj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyqj(QWidget *parent = nullptr);

    // Empties the key, sets the period to this month up to today and lists
    // (as on every opening).
    void activate();
    // "查询(F2)".
    void search();
    // "增加": a leave of a member chosen in the dialog.
    void add();
    // "销假": the current leave ends early.
    void endEarly();
    // "删除": the current leave, when it has not begun.
    void remove();
    ui::ListGrid *grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDateEdit *tdate11;
    QDateEdit *tdate12;
    QToolButton *btnMenu1;
    QLineEdit *tName;
    ui::ListGrid *grid_;
    ui::PeriodMenu *periodMenu;
};

}  // namespace members
