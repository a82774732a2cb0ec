#pragma once
#include "reports/statsscreens.h"
#include "ui/basedialog.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace ui {
class BarChart;
class ListGrid;
}  // namespace ui

namespace reports {

// "会员交费统计": the renewals of a period as a list, as totals per member
// and as a chart per day, month or year; "交费" renews the member of the
// selected row.
class TF_Hyjftj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyjftj(QWidget *parent = nullptr);
    // The first tab with this month, no keyword, every operator, listed.
    void activate();
    // "查询(F2)" of the tab shown.
    void search();
    void searchList();
    void searchTotals();
    void searchChart();
    // "交费": the payment dialog for the member of the selected row.
    void pay();
    QTabWidget *tabs() const { return tabs_; }
    ui::ListGrid *listGrid() const { return grid1; }
    ui::ListGrid *totalsGrid() const { return grid2; }
    ui::BarChart *chart() const { return chart_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tabChanged(int index);
    void print();
    QTabWidget *tabs_;
    DatePair dates1, dates2, dates3;
    QLineEdit *tName;
    QLineEdit *tName2;
    QComboBox *comAdmin;
    QComboBox *comNr;
    ui::ListGrid *grid1;
    ui::ListGrid *grid2;
    ui::BarChart *chart_;
};

}  // namespace reports
