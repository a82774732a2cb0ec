#pragma once
#include "reports/statsscreens.h"
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace ui {
class ListGrid;
}

namespace reports {

// "会员消费统计": the consumption lines sold to members and the lines of
// held orders, under one filter panel.
class TF_Hyxftj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxftj(QWidget *parent = nullptr);
    void activate();
    void search();
    QTabWidget *tabs() const { return tabs_; }
    ui::ListGrid *salesGrid() const { return grid1; }
    ui::ListGrid *heldGrid() const { return grid2; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void print();
    QTabWidget *tabs_;
    DatePair dates;
    QLineEdit *tName;
    QComboBox *comAdmin;
    ui::ListGrid *grid1;
    ui::ListGrid *grid2;
};

}  // namespace reports
