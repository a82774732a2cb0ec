#pragma once
#include "services/core/lockers.h"
#include "ui/basedialog.h"

#include <QList>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace ui {
class ListGrid;
class PeriodMenu;
}

namespace services {

// "衣柜查询管理": every locker as a tile with its state and holder (free,
// rented, overdue, rented for the day, damaged or held back), from which
// lockers are rented, renewed and returned; the rental records and the
// locker payments of a period, printed and exported.
class TF_Yggl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Yggl(QWidget *parent = nullptr);
    // Opens on the tiles with empty filters, every state and icons.
    void prepare();

    void searchTiles();    // tab 1
    void searchRecords();  // tab 2
    void searchPayments(); // tab 3
    void btnYgczClick();
    void btnYgxfClick();
    void btnYgtgClick();
    // "查看该衣柜出租记录(&Z)": the records of the current tile.
    void showTileRecords();

    const QList<LockerTile> &tiles() const { return tiles_; }
    // Makes the tile of the locker current (tests, and after an action).
    bool selectTile(const QString &lockerSn);
    const LockerTile *currentTile() const;
    QListWidget *tileView() const { return listView_Yg; }
    ui::ListGrid *recordsGrid() const { return cxGrid2; }
    ui::ListGrid *paymentsGrid() const { return cxGrid3; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *confirmButton() const override { return nullptr; }

private:
    void showTiles();
    void tileChanged();
    void tileDoubleClicked();
    void tabChanged(int index);
    void setMonthRange(QDateEdit *from, QDateEdit *to);
    void printRecords();
    void printPayments();

    QList<LockerTile> tiles_;
    bool keepLockerFilter_ = false;

    QTabWidget *cxTab;
    // Tab 1.
    QComboBox *comZt1;
    QLineEdit *tname1;
    QPushButton *btnCx1;
    QRadioButton *rTb;
    QRadioButton *rLb;
    QStackedWidget *views;
    QListWidget *listView_Yg;
    QTableWidget *listDetail;
    QPushButton *btn_Ygcz;
    QPushButton *btn_Ygxf;
    QPushButton *btn_Ygtg;
    QPushButton *btn_Exit1;
    QMenu *tileMenu;
    QAction *actRent;
    QAction *actRenew;
    QAction *actReturn;
    QAction *actRecords;
    // Tab 2.
    QDateEdit *tdate21;
    QDateEdit *tdate22;
    QComboBox *comZt2;
    QLineEdit *tname2;
    ui::ListGrid *cxGrid2;
    ui::PeriodMenu *periods2;
    // Tab 3.
    QDateEdit *tdate31;
    QDateEdit *tdate32;
    QLineEdit *tname3;
    QLineEdit *thybh;
    ui::ListGrid *cxGrid3;
    ui::PeriodMenu *periods3;
};

}  // namespace services
