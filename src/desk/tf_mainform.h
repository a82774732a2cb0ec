#pragma once
#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/menuentries.h"

#include <QList>
#include <QMainWindow>
#include <QVector>
#include <functional>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace app {
class TF_Login;
}
namespace ui {
class ListGrid;
class PeriodMenu;
}

namespace desk {

class TF_Hyxf_Dj;
class TF_Hyxf_Jl;
class TF_Hyxf_Pic;

// The main window: the console from which every screen opens. Its life
// (login at start, first activation, status bar and clock, shift change,
// closing), the five menu panels, and the console: member lookup, the member
// panel, the seven pages and the actions on the member shown.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
    // With another table of menu entries (tests).
    explicit TF_MainForm(const QVector<MenuEntry> &entries, QWidget *parent = nullptr);
    ~TF_MainForm() override;

    // Applies the stored skin and runs the start-up login. False when the
    // login was closed without success: the program ends.
    bool start();
    // After the start-up login: parameters, status refresh, caption; makes
    // the window visible and clears the console. Runs once.
    void firstActivation();
    // "开始交班(&Z)": another operator logs in without ending the program.
    void btnJbglClick();

    // Reads the company short name and sets the caption.
    void updateCaption();
    // Shows the current operator in the status bar.
    void updateOperatorPane();

    // The screen lock that F2 opens (none until it is set).
    static std::function<void(QWidget *parent)> &screenLock();

    // Console.
    void showMenuPanel(int panel);  // 1..5
    void lookupMember();            // Enter in the card box
    void btnSeleClick();
    void btnOK4Click();
    void btnClearClick();
    // Reads the member shown again after an action changed it.
    void setHyValue();
    void btnJsdjClick();            // "健身登记(F8)"
    // A click on the expiry date (renewal) or the balance (top-up).
    void paymentValueClick(bool storedValue);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStatusBar();
    void buildTopButtons();
    void tickClock();
    app::TF_Login *loginDialog();

    // Console building.
    void buildCentre();
    QWidget *buildMemberPanel();
    QWidget *buildSelectionPanel();
    QWidget *buildPages();
    QWidget *buildMenuPanel(Place place);
    QPushButton *entryButton(const MenuEntry &entry, QWidget *parent);
    void addEntryButtons(Place place, QWidget *parent, QBoxLayout *layout);

    // Console behaviour.
    void showState();
    void applyRights();
    void fillSelection();
    void clearPages();
    void openPage(int index);
    void openGrid(ui::ListGrid *grid, const db::Statement &query);
    void reopenVisits();
    void searchEvents();
    void runConsoleEntry(const MenuEntry &entry);
    void btnJlClick();
    void btnXzjlClick();
    void btnQcjlClick();
    void btnPhotoClick();
    void btnPrinClick();
    void btnDeleTxClick();
    void btnDele2Click();
    void btnDeleSpClick();
    void btnDeleQjClick();

    QVector<MenuEntry> entries;

    QLabel *RzStatusPane_Rj;
    QLabel *RzStatusPane_Admin;
    QLabel *RzStatusPane_Clock;
    QLabel *RzStatusPane_Btns;
    QLabel *RzStatusPane_Help;
    QToolBar *topBar;
    QToolButton *btn_Hbgl;
    QToolButton *btn_Tcxt;
    QMenu *shiftMenu;
    QTimer *clockTimer;
    app::TF_Login *login = nullptr;
    bool activated = false;
    bool closingConfirmed = false;

    // Navigation.
    QList<QPushButton *> menuButtons;  // menu1_btn .. menu5_btn
    QStackedWidget *panels;            // RzPanel_Menu1 .. RzPanel_Menu5
    QLabel *homeUrl_Left;

    // Member panel.
    QLineEdit *tkh;
    QToolButton *btnSele;
    QLabel *valueLabel(const char *name) const;
    QList<QLabel *> values;
    QToolButton *btnJl;
    QMenu *coachMenu;
    QAction *btnXzjl;
    QAction *btnQcjl;
    QPushButton *btnPhoto;
    QPushButton *btnClear;
    QLabel *imgBall_Up;
    QLabel *imgBall_Down;
    QList<QPair<MenuEntry, QPushButton *>> consoleEntryButtons;

    // Selection panel.
    QFrame *RzPanel_Hy;
    QLineEdit *tKey;
    QTableView *selectionView;  // cxGrid1
    QStandardItemModel *selectionModel;
    QList<MemberListRow> loadedMembers;
    QList<MemberListRow> shownMembers;
    QPushButton *btnOK4;
    QPushButton *btnExit4;

    // Pages.
    QTabWidget *cxPage;
    QList<QWidget *> tabs;  // cxTab1 .. cxTab7
    ui::ListGrid *gridHysk, *gridHyxf, *gridHyjfjl, *gridSjjl, *gridSjxf, *gridTx, *gridHysj, *gridDhsp, *gridHyqj;
    QPushButton *btn_Jsdj;
    QPushButton *btn_Prin;
    QPushButton *btn_DeleTx;
    QPushButton *btn_Dele2;
    QPushButton *btn_DeleSp;
    QPushButton *btn_DeleQj;
    QDateEdit *tdate1;
    QDateEdit *tdate2;
    QToolButton *btnMenu;
    ui::PeriodMenu *periodMenu;
    QComboBox *comSjlx;
    QPushButton *btnSearch1;

    TF_Hyxf_Dj *checkinDialog = nullptr;
    TF_Hyxf_Jl *coachDialog = nullptr;
    TF_Hyxf_Pic *photoDialog = nullptr;
};

}  // namespace desk
