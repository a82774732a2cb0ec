#pragma once
#include "desk/core/consolestate.h"
#include "desk/menuentries.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <QVector>
#include <functional>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShortcut;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace app {
class TF_Login;
}
namespace members {
class MemberPicker;
}

namespace desk {

class TF_Hyxf_Jl;
class TF_Hyxf_Pic;
class MemberPage;
class VisitsPage;
class PaymentsPage;
class CoachingPage;
class RemindersPage;
class EventsPage;
class RedemptionsPage;
class LeavePage;

// The main window: the console from which every screen opens. Its life
// (login at start, first activation, status bar and clock, shift change,
// closing), the five menu panels, and the console: member lookup, the member
// panel with the actions on the member shown, and the seven member pages.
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

    // The page the help links of the window open: the maker's web page at
    // that address, or the local help page readme.htm in the program folder
    // when no address is set.
    static QUrl helpPage(const QString &makerAddress);
    // Opens the page in the web browser; a local page without a browser
    // opens in the help window.
    static void openHelpPage(QWidget *parent, const QUrl &page);

    // The screen lock that F2 opens (none until it is set).
    static std::function<void(QWidget *parent)> &screenLock();

    // What runs 200 ms after every login, at start-up and at a shift change:
    // the window of today's reminders (nothing until it is set).
    static std::function<void(QWidget *parent)> &loginReminder();

    // Console.
    void showMenuPanel(int panel);  // 1..5
    void lookupMember();            // Enter in the card box
    void btnSeleClick();
    void btnOK4Click();             // "确定(F5)" of the member list
    void btnClearClick();
    // Reads the member shown again after an action changed it.
    void setHyValue();
    // Shows again what another desk, the terminal or another screen
    // recorded for the member shown: the panel and the page in front.
    void liveRefresh();
    // A click on the expiry date (renewal) or the balance (top-up).
    void paymentValueClick(bool storedValue);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Clicks on the member panel's values, the account indicator and the
    // home page link.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStatusBar();
    void buildTopButtons();
    void buildKeys();
    void tickClock();
    app::TF_Login *loginDialog();
    // Starts the login reminder 200 ms from now.
    void remindLater();

    // Console building.
    void buildCentre();
    QWidget *buildMemberPanel();
    QWidget *buildSelectionPanel();
    QWidget *buildPages();
    QWidget *buildMenuPanel(Place place);
    QPushButton *entryButton(const MenuEntry &entry, QWidget *parent);

    // Console behaviour.
    void openMember(const QString &hySn);
    void showSelection(const QList<MemberListRow> &rows);
    void showState();
    void applyRights();
    void clearPages();
    void openPage(int index);
    void runConsoleEntry(const MenuEntry &entry);
    void btnJlClick();
    void btnXzjlClick();
    void btnQcjlClick();
    void btnPhotoClick();
    // The locker button and its menu: choose a locker for a member without
    // one; renew or return the member's locker.
    void btnYgClick();
    void btnYgxfClick();
    void btnHytgClick();
    void lockerChanged();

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

    // Automatic backup every back_sj hours of running (started at the first
    // activation and by the backup page).
    QTimer *TimerBackUp;
    void scheduleBackup(bool on, int hours);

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
    QToolButton *btnYg;
    QMenu *lockerMenu;
    QAction *btnYgxf;
    QAction *btnHytg;
    QPushButton *btnPhoto;
    QPushButton *btnClear;
    QLabel *imgBall_Up;
    QLabel *imgBall_Down;
    QList<QPair<MenuEntry, QPushButton *>> consoleEntryButtons;

    // Selection panel (RzPanel_Hy) and the keys of the page buttons.
    members::MemberPicker *picker;
    QShortcut *pickerKey;
    QList<QShortcut *> pageKeys;

    // Pages (cxTab1 .. cxTab7).
    QTabWidget *cxPage;
    VisitsPage *visitsPage;
    PaymentsPage *paymentsPage;
    CoachingPage *coachingPage;
    RemindersPage *remindersPage;
    EventsPage *eventsPage;
    RedemptionsPage *redemptionsPage;
    LeavePage *leavePage;
    QList<MemberPage *> pages;

    QPointer<TF_Hyxf_Jl> coachDialog;
    QPointer<TF_Hyxf_Pic> photoDialog;
};

}  // namespace desk
