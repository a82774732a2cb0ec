#pragma once
#include "members/core/memberrecords.h"
#include "ui/basedialog.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ui {
class ListGrid;
}

namespace members {

// The member list: filters, the actions on the current member, the
// right-click menu and the totals footer.
class TF_Hygl : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget *parent = nullptr);

    // Resets the filters and the buttons' rights, then lists (as on every
    // activation).
    void activate();
    // Lists by the filters ("查询(F2)").
    void search();
    // Lists by other criteria (a fragment starting with " and ").
    void searchWith(const db::Statement &criteria);
    ui::ListGrid *grid() const { return grid_; }
    // The right-click menu, set up as it opens.
    QMenu *popupMenu();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run(const db::Statement &statement);
    void add();
    void modify();
    void remove();
    void pay();
    void changeCard();
    void toggleCancel();
    void exportList();
    void openImport();
    void printList();
    QString currentSn();

    QLineEdit *tKey;
    QComboBox *comHylx;
    QComboBox *ComZt;
    QPushButton *btn_Add;
    QPushButton *btn_Modi;
    QPushButton *btn_Hyxf;
    QPushButton *btn_Dele;
    QPushButton *btn_Export;
    QPushButton *btn_Import;
    QPushButton *btn_Prin;
    ui::ListGrid *grid_;
    QMenu *menu_;
    QAction *mnuAdd;
    QAction *mnuModi;
    QAction *mnuDele;
    QAction *mnuZhuxiao;
    QAction *mnuPrin;
    QAction *mnuImport;
    QAction *mnuExport;
};

}  // namespace members
