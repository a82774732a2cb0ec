#pragma once
#include "reports/core/business.h"
#include "ui/basedialog.h"

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTabWidget;

namespace ui {
class BarChart;
class ListGrid;
class PeriodMenu;
}

namespace reports {

class SummaryPanel;

// "营业报表": the membership payments, member consumption and coaching
// purchases of a period, the summary of all money taken in and the chart of
// takings, for every operator or one.
class TF_Yybb : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Yybb(QWidget *parent = nullptr);
    // This month, every operator, the first tab, its query run.
    void prepare();
    // Runs the query of the tab shown.
    void search();
    void print();
    void exportList();

    QTabWidget *tabs() const { return cxTab; }
    ui::ListGrid *grid(int tab) const;
    SummaryPanel *summary() const { return summary_; }
    ui::BarChart *chart() const { return chart_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    BusinessFilter filter() const;
    QString operatorText() const;

    QDateEdit *tdate1;
    QDateEdit *tdate2;
    ui::PeriodMenu *periods;
    QComboBox *comAdmin;
    QTabWidget *cxTab;
    ui::ListGrid *grids_[3];
    SummaryPanel *summary_;
    ui::BarChart *chart_;
    QRadioButton *rDay;
    QRadioButton *rMonth;
    QRadioButton *rYear;
};

}  // namespace reports
