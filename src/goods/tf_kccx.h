#pragma once
#include "ui/basedialog.h"

#include <QFrame>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class ListGrid;
class PeriodMenu;
}  // namespace ui

namespace goods {

class ClassTree;

// The class panel of the goods queries: a read-only class tree with a
// confirming button and "退出"; a double click confirms. It opens over the
// list when the class box is clicked.
class ClassPanel : public QFrame {
    Q_OBJECT
public:
    ClassPanel(const QString &confirmCaption, QWidget *parent = nullptr);
    // Reloads the classes and shows the panel.
    void open();
    ClassTree *tree() const { return tree_; }
    QPushButton *confirmButton() const { return confirm_; }

signals:
    // The chosen class: its name and code (empty code for the root).
    void chosen(const QString &name, const QString &classSn);

private:
    void confirm();
    ClassTree *tree_;
    QPushButton *confirm_;
};

// "当前库存查询": the stocked goods with their stock and sales, and the
// movements (purchases, returns, sales) of the goods in a period.
class TF_Kccx : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget *parent = nullptr);
    void activate();
    void search();
    void searchStock();
    void searchMovements();
    // "查看明细": the movements of the selected goods.
    void showDetail();
    QTabWidget *tabs() const { return tabs_; }
    ui::ListGrid *stockGrid() const { return grid1; }
    ui::ListGrid *movementGrid() const { return grid2; }
    ClassPanel *classPanel() const { return panel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void print();
    QTabWidget *tabs_;
    QLineEdit *tkey;
    QLineEdit *tsplb;
    QCheckBox *chkJy;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QLineEdit *tName;
    ui::PeriodMenu *periodMenu;
    ui::ListGrid *grid1;
    ui::ListGrid *grid2;
    ClassPanel *panel;
    QString classSn_;
};

}  // namespace goods
