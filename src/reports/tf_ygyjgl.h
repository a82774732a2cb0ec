#pragma once
#include "reports/core/staffwork.h"
#include "ui/basedialog.h"

class QComboBox;
class QDateEdit;
class QTabWidget;

namespace ui {
class BarChart;
class ListGrid;
class PeriodMenu;
}

namespace reports {

// "员工业绩管理": five tabs (consultants, coaching sales, coaching lessons,
// visit coaches, served sales), each with its own period and person filter
// and a detail list, a ranking and a chart.
class TF_Ygyjgl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Ygyjgl(QWidget *parent = nullptr);
    // The first tab on this month and everyone, its query run.
    void prepare();
    // Runs the query of the inner tab shown on the tab shown.
    void search();
    void print();
    void exportList();

    QTabWidget *tabs() const { return cxTab; }
    QTabWidget *innerTabs(int tab) const { return pages_[tab].inner; }
    ui::ListGrid *detailGrid(int tab) const { return pages_[tab].detail; }
    ui::ListGrid *rankingGrid(int tab) const { return pages_[tab].ranking; }
    ui::BarChart *chart(int tab) const { return pages_[tab].chart; }
    QComboBox *personBox(int tab) const { return pages_[tab].person; }
    QComboBox *itemBox(int tab) const { return pages_[tab].item; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    struct Page {
        WorkTab tab;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        ui::PeriodMenu *periods = nullptr;
        QComboBox *person = nullptr;
        QComboBox *item = nullptr;
        QTabWidget *inner = nullptr;
        ui::ListGrid *detail = nullptr;
        ui::ListGrid *ranking = nullptr;
        ui::BarChart *chart = nullptr;
    };
    void buildPage(int index);
    void resetPage(int index);
    WorkFilter filter(int index) const;

    QTabWidget *cxTab;
    Page pages_[5];
};

}  // namespace reports
