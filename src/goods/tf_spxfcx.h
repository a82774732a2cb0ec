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

class ClassPanel;

// "商品消费查询": the sales lines of enabled goods in a period and the net
// quantity sold per goods, narrowed to a class and a keyword.
class TF_Spxfcx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Spxfcx(QWidget *parent = nullptr);
    void activate();
    // The query of the tab shown.
    void search();
    QTabWidget *tabs() const { return tabs_; }
    ui::ListGrid *linesGrid() const { return grid1; }
    ui::ListGrid *totalsGrid() const { return grid2; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

    ClassPanel *classPanel() const { return panel; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void print();
    QLineEdit *gcname;
    ClassPanel *panel;
    QString classSn_;
    QTabWidget *tabs_;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QLineEdit *tName;
    ui::PeriodMenu *periodMenu;
    ui::ListGrid *grid1;
    ui::ListGrid *grid2;
};

}  // namespace goods
