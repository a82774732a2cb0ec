#pragma once
#include "reports/statsscreens.h"
#include "ui/basedialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace ui {
class BarChart;
class ListGrid;
}  // namespace ui

namespace reports {

// "会员来访统计": visits as a list, totals per member, a monthly chart, the
// members not seen for a number of days, a traffic chart and the members in
// the club now.
class TF_Hylftj : public ui::BaseDialog {
    Q_OBJECT
public:
    enum Tab { Detail, Totals, Monthly, NotSeen, Traffic, InClub };
    explicit TF_Hylftj(QWidget *parent = nullptr);
    void activate();
    // "查询(F2)" of the tab shown.
    void search();
    QTabWidget *tabs() const { return tabs_; }
    ui::ListGrid *grid(Tab tab) const;
    ui::BarChart *monthChart() const { return chartMonth; }
    ui::BarChart *trafficChart() const { return chartTraffic; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tabChanged(int index);
    void refillConsultants(QComboBox *list);
    void print();
    void exportShown();
    QTabWidget *tabs_;
    DatePair dates1, dates2, dates3, dates5;
    QComboBox *comHjgw1, *comHjgw2, *comHjgw4, *comTjnr;
    QLineEdit *tName1, *tName2, *tName3, *tName4, *tName6, *tdays;
    QCheckBox *chkOne2, *chkOne3;
    ui::ListGrid *grid1, *grid2, *grid4, *grid6;
    ui::BarChart *chartMonth, *chartTraffic;
};

}  // namespace reports
