#pragma once
#include "ui/basedialog.h"

class QDateEdit;
class QLineEdit;
class QTabWidget;

namespace ui {
class ListGrid;
class PeriodMenu;
}  // namespace ui

namespace goods {

// "商品采购统计": the purchase and return lines of a period and the
// quantity received per goods.
class TF_Spcgcx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Spcgcx(QWidget *parent = nullptr);
    void activate();
    // The query of the tab shown.
    void search();
    QTabWidget *tabs() const { return tabs_; }
    ui::ListGrid *linesGrid() const { return grid1; }
    ui::ListGrid *totalsGrid() const { return grid2; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void print();
    QTabWidget *tabs_;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QLineEdit *tName;
    ui::PeriodMenu *periodMenu;
    ui::ListGrid *grid1;
    ui::ListGrid *grid2;
};

}  // namespace goods
