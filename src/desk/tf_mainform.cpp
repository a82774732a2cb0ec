/*
 * Builds the main window and runs its life. The constructor assembles the top bar, status bar,
 * clock timer, console and window-wide keys, and connects operator renames, the backup schedule
 * and live database changes to refresh methods. start() applies the skin and runs the login
 * dialog, reading success from the shared session's loginDone. firstActivation() then runs once:
 * it loads parameters, starts the clock and the backup timer, maximises the window and clears the
 * console. A shift change reuses the same login dialog with handoverText "hb" and takes "hbok" as
 * success. Closing asks once, logs the exit, optionally backs up and quits the application.
 */
#include "desk/tf_mainform.h"

#include "admin/core/backup.h"
#include "admin/core/settings.h"
#include "admin/screens.h"
#include "app/core/session.h"
#include "app/skin.h"
#include "app/tf_login.h"
#include "db/clock.h"
#include "db/routines.h"
#include "reports/reportscreens.h"
#include "services/lockerscreens.h"
#include "ui/action.h"
#include "ui/livechanges.h"
#include "ui/messages.h"
#include "ui/screenfit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace desk {

// Delegates to the other constructor with the default menu table from menuEntries().
TF_MainForm::TF_MainForm(QWidget *parent) : TF_MainForm(menuEntries(), parent) {}

TF_MainForm::TF_MainForm(const QVector<MenuEntry> &menu, QWidget *parent) : QMainWindow(parent), entries(menu)
{
    setObjectName(QStringLiteral("TF_MainForm"));
    setWindowTitle(QStringLiteral("澄川瑜伽会所管理系统"));
    resize(1280, 760);
    ui::fitWindowsOnScreen();
    buildTopButtons();
    buildStatusBar();
    // The clock ticks once a second but only starts in firstActivation; until then the status bar
    // keeps the time that buildStatusBar wrote once.
    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &TF_MainForm::tickClock);
    buildCentre();
    buildKeys();
    // Renaming the logged-in operator in the operator screen shows at once.
    admin::setCurrentOperatorRenamedHandler([this](const QString &) { updateOperatorPane(); });
    // The new member dialog chooses its locker through the locker screens.
    services::installMemberLockerChoice();
    // Backup timer, screen lock (F2) and the help screen's keeper.
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));
    // The lambda reads the session on each timeout, so every backup runs under the operator logged
    // in at that moment, also after a shift change.
    connect(TimerBackUp, &QTimer::timeout, this, [] { admin::startSilentBackup(app::session().currentOperator); });
    // The handler is kept outside this window; the QPointer turns a call that arrives after the
    // window is destroyed into nothing.
    admin::setBackupScheduleHandler([self = QPointer<TF_MainForm>(this)](bool on, int hours) {
        if (self) self->scheduleBackup(on, hours);
    });
    // Only fills the screen lock when none is set, so a lock installed earlier is kept.
    if (!screenLock()) screenLock() = admin::lockScreen;
    ui::followChanges(this,
                      {db::Family::Visits, db::Family::Members, db::Family::Sales, db::Family::Lockers,
                       db::Family::Coaching, db::Family::Leave, db::Family::Reminders},
                      [this] { liveRefresh(); });
}

void TF_MainForm::scheduleBackup(bool on, int hours)
{
    // The count starts again from now; no hours means no automatic backup.
    TimerBackUp->stop();
    // When on is false, or hours is zero or below, the timer stays stopped after the stop above.
    if (on && hours > 0) TimerBackUp->start(int(admin::backupIntervalMs(hours)));
}

TF_MainForm::~TF_MainForm() = default;

void TF_MainForm::buildKeys()
{
    // The window's own keys, whichever of its controls has the focus: F1 the
    // help page, F2 the screen lock, Esc closes the window (after its
    // question). A dialog open over the window keeps its keys to itself.
    const auto key = [this](int code, std::function<void()> run) {
        auto *shortcut = new QShortcut(QKeySequence(code), this);
        // WindowShortcut fires for any focused child of this window, but not while a separate
        // dialog window is active.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
    };
    key(Qt::Key_F1, [this] { openHelpPage(this, helpPage(QString())); });
    key(Qt::Key_F2, [this] {
        // F2 does nothing while no screen lock is set.
        if (screenLock()) screenLock()(this);
    });
    // Goes through close(), so closeEvent still asks before the program ends.
    key(Qt::Key_Escape, [this] { close(); });
}

void TF_MainForm::buildTopButtons()
{
    auto *bar = topBar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("topButtons"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, bar);

    btn_Hbgl = new QToolButton(this);
    btn_Hbgl->setObjectName(QStringLiteral("btn_Hbgl"));
    btn_Hbgl->setText(QStringLiteral("交班"));
    btn_Hbgl->setToolTip(QStringLiteral("交班管理"));
    // InstantPopup opens the shift menu on a plain click rather than only from the arrow.
    btn_Hbgl->setPopupMode(QToolButton::InstantPopup);
    shiftMenu = new QMenu(btn_Hbgl);
    QAction *btnJbgl = shiftMenu->addAction(QStringLiteral("开始交班(&Z)"));
    btnJbgl->setObjectName(QStringLiteral("btnJbgl"));
    connect(btnJbgl, &QAction::triggered, this, &TF_MainForm::btnJbglClick);
    btn_Hbgl->setMenu(shiftMenu);
    // "交班统计(&Y)", first in the menu: the shift statistics, from which
    // "开始交班" changes the shift.
    auto *btnGhczy = new QAction(QStringLiteral("交班统计(&Y)"), shiftMenu);
    btnGhczy->setObjectName(QStringLiteral("btnGhczy"));
    // Inserting before btnJbgl puts the statistics entry first in the menu.
    shiftMenu->insertAction(btnJbgl, btnGhczy);
    connect(btnGhczy, &QAction::triggered, this, [this] {
        // The shift change follows only when the statistics screen returns true.
        if (reports::openShiftStatistics(this)) btnJbglClick();
    });
    bar->addWidget(btn_Hbgl);

    // The top buttons of the menu table open their screens without a right.
    for (const MenuEntry &entry : entries) {
        if (entry.place != Place::TopBar) continue;
        auto *button = new QToolButton(this);
        button->setObjectName(entry.objectName);
        button->setText(entry.caption);
        // entry is captured by value, so each button keeps its own copy of the menu entry.
        connect(button, &QToolButton::clicked, this, [this, entry] { runMenuEntry(entry, this); });
        bar->addWidget(button);
    }

    btn_Tcxt = new QToolButton(this);
    btn_Tcxt->setObjectName(QStringLiteral("btn_Tcxt"));
    btn_Tcxt->setText(QStringLiteral("退出"));
    btn_Tcxt->setToolTip(QStringLiteral("退出系统"));
    // Goes through close(), so the exit question and the backup on exit apply here too.
    connect(btn_Tcxt, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(btn_Tcxt);
}

void TF_MainForm::buildStatusBar()
{
    auto pane = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::StyledPanel);
        label->setContentsMargins(6, 0, 6, 0);
        return label;
    };
    RzStatusPane_Rj = pane("RzStatusPane_Rj");
    RzStatusPane_Rj->setText(QStringLiteral("澄川软件"));
    RzStatusPane_Admin = pane("RzStatusPane_Admin");
    RzStatusPane_Clock = pane("RzStatusPane_Clock");
    RzStatusPane_Btns = pane("RzStatusPane_Btns");
    RzStatusPane_Btns->setText(QStringLiteral("按F2键锁定屏幕"));
    RzStatusPane_Help = pane("RzStatusPane_Help");
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    RzStatusPane_Help->installEventFilter(this);  // a click opens the help page
    statusBar()->addWidget(RzStatusPane_Rj);
    statusBar()->addWidget(RzStatusPane_Admin);
    statusBar()->addWidget(RzStatusPane_Clock);
    statusBar()->addWidget(RzStatusPane_Btns);
    // Stretch 1 gives the help pane all the remaining width of the status bar.
    statusBar()->addWidget(RzStatusPane_Help, 1);
    ui::setActionStatusBar(statusBar());
    updateOperatorPane();
    // Fills the clock pane at once instead of leaving it blank until the first tick.
    tickClock();
}

QUrl TF_MainForm::helpPage(const QString &makerAddress)
{
    // An empty or blank address falls back to the local page; any other address is trimmed, and
    // fromUserInput supplies a scheme when it has none.
    if (makerAddress.trimmed().isEmpty())
        return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/readme.htm"));
    return QUrl::fromUserInput(makerAddress.trimmed());
}

void TF_MainForm::openHelpPage(QWidget *parent, const QUrl &page)
{
    // Where the PC has no web browser, the local page opens in the
    // program's own help window.
    if (QDesktopServices::openUrl(page)) return;
    // A remote page that the browser cannot open is left unopened.
    if (page.isLocalFile()) admin::openHelp(parent);
}

void TF_MainForm::tickClock()
{
    // The time comes from db::Clock rather than from QDateTime directly.
    RzStatusPane_Clock->setText(db::Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void TF_MainForm::updateOperatorPane()
{
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + app::session().currentOperator);
}

void TF_MainForm::updateCaption()
{
    QString shortName;
    // shortName starts empty, so the caption is still built when the lambda does not assign it.
    ui::runAction(this, [&shortName] { shortName = admin::loadCompany().shortName; });
    setWindowTitle(QStringLiteral("澄川瑜伽会所管理系统 [") + shortName + QStringLiteral("] 2013V1"));
}

app::TF_Login *TF_MainForm::loginDialog()
{
    // Created on first use and reused by start() and by every shift change.
    if (!login) login = new app::TF_Login(this);
    return login;
}

bool TF_MainForm::start()
{
    app::applyStoredSkin();
    // An empty handoverText marks the start-up login, unlike the "hb" that btnJbglClick sets.
    app::session().handoverText.clear();
    loginDialog()->exec();
    // Only the exact text "1" counts as a successful login.
    if (app::session().loginDone != QLatin1String("1")) return false;
    RzStatusPane_Rj->setText(QStringLiteral("澄川软件"));
    updateOperatorPane();
    return true;
}

void TF_MainForm::firstActivation()
{
    if (activated) return;
    activated = true;
    app::Session &s = app::session();
    s.shiftStart = db::Clock::nowText();
    // Parameters are loaded first because refreshStatuses is given s.params.
    ui::runAction(this, [&s] {
        app::loadParameters();
        db::refreshStatuses(s.params, s.currentOperator);
    });
    RzStatusPane_Help->setText(QStringLiteral("按F1键查看帮助文档  ") + s.params.homeUrl
                               + QStringLiteral("        专注完美 近乎苛求"));
    s.handoverMode.clear();
    s.handoverGoods.clear();
    updateCaption();
    clockTimer->start();
    ui::watchOtherPrograms();
    // Automatic backup is on only when back_auto is "1"; back_sj gives the interval in hours.
    scheduleBackup(s.params.back_auto == QLatin1String("1"), s.params.back_sj);
    // The window is shown before the console is cleared and the reminder is queued.
    showMaximized();
    btnClearClick();
    remindLater();
}

void TF_MainForm::btnJbglClick()
{
    app::Session &s = app::session();
    // "hb" asks the login dialog for a handover.
    s.handoverText = QStringLiteral("hb");
    loginDialog()->exec();
    // The dialog reports a completed handover by changing the text to "hbok".
    if (s.handoverText == QLatin1String("hbok")) {
        ui::runAction(this, [] { app::loadParameters(); });
        updateOperatorPane();
        btnClearClick();
        remindLater();
    }
    // Cleared on success and on failure alike, so a later login does not see a stale handover.
    s.handoverText.clear();
}

std::function<void(QWidget *)> &TF_MainForm::loginReminder()
{
    // A function-local static shared by every main window; it stays empty until something assigns
    // it.
    static std::function<void(QWidget *)> reminder;
    return reminder;
}

void TF_MainForm::remindLater()
{
    if (!loginReminder()) return;
    // The 200 ms delay lets the login dialog finish closing. The hook is checked again because it
    // may be cleared meanwhile, and the context object drops the call if this window is destroyed.
    QTimer::singleShot(200, this, [this] {
        if (loginReminder()) loginReminder()(this);
    });
}

void TF_MainForm::keyPressEvent(QKeyEvent *event)
{
    // Esc passed on by a control while the window's own Esc key did not
    // take it (the window not yet the active one) closes as well.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TF_MainForm::closeEvent(QCloseEvent *event)
{
    // After the first confirmation, a second close() (for example from quit) skips both the
    // question and the backup.
    if (!closingConfirmed) {
        if (!ui::askYesNo(QStringLiteral("是否要退出系统？"), this)) {
            event->ignore();
            return;
        }
        closingConfirmed = true;
        ui::runAction(this, [] { app::writeLog(QStringLiteral("退出系统")); });
        // With back_exit "1", the backup runs synchronously under a busy cursor before the
        // application quits.
        if (app::session().params.back_exit == QLatin1String("1")) {
            ui::BusyCursor busy;
            admin::silentBackup(app::session().currentOperator);
        }
    }
    event->accept();
    // Ends the event loop even if other top-level windows are still open.
    QApplication::quit();
}

void TF_MainForm::paintEvent(QPaintEvent *event)
{
    // The client area is tiled with the program's background.
    QPainter painter(this);
    // A vertical gradient from light blue at the top to a deeper blue at the bottom, painted
    // before the base class draws over it.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xe8, 0xf0, 0xf8));
    gradient.setColorAt(1, QColor(0xc8, 0xd8, 0xea));
    painter.fillRect(rect(), gradient);
    QMainWindow::paintEvent(event);
}

}  // namespace desk
