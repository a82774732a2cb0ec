/*
 * Ties screens to the change hub. Each followed screen gets a Follower, a child of the screen,
 * that marks itself pending when a committed change touches one of its families. It runs the
 * screen's refresh once the spacing since its last refresh has passed, the screen is visible, and
 * no other modal window or popup is active. A screen shown again while still pending schedules its
 * catch-up through its event filter. A shared list of followed screens feeds the watcher's
 * wanted-test, so other programs' commits are looked for only while one of those screens is
 * visible.
 */
#include "ui/livechanges.h"

#include "ui/listgrid.h"
#include "db/sql.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace ui {
namespace {

class Follower;
// Every following screen, for the watcher's question whether one is shown.
QList<QPointer<QWidget>> &followedScreens()
{
    // Built on first use. QPointer entries turn null when their screen is destroyed, so the list
    // never holds a dangling widget.
    static QList<QPointer<QWidget>> screens;
    return screens;
}

bool anyFollowedScreenShown()
{
    for (const QPointer<QWidget> &screen : std::as_const(followedScreens()))
        if (screen && screen->isVisible()) return true;
    return false;
}

class Follower : public QObject {
public:
    Follower(QWidget *screen, db::Families families, std::function<void()> refresh)
        : QObject(screen), screen_(screen), families_(std::move(families)), refresh_(std::move(refresh))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &Follower::tryRefresh);
        connect(&db::ChangeHub::instance(), &db::ChangeHub::changed, this, [this](const db::Families &changed) {
            if (!changed.intersects(families_)) return;
            // Changes arriving while the timer runs only set pending_; the one timeout then
            // refreshes for all of them.
            pending_ = true;
            schedule();
        });
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a pending follower reschedules on show. pending_ survives hiding because tryRefresh
        // returns early without clearing it.
        if (watched == screen_ && event->type() == QEvent::Show && pending_) schedule();
        return QObject::eventFilter(watched, event);
    }

private:
    void schedule()
    {
        if (timer_.isActive()) return;
        // Example: a refresh 300 ms ago gives a 700 ms timer. No refresh yet, or one more than a
        // second ago, gives 0, so the change refreshes on the next event-loop turn.
        const qint64 since = sinceLast_.isValid() ? sinceLast_.elapsed() : RefreshSpacingMs;
        timer_.start(int(qMax<qint64>(0, RefreshSpacingMs - since)));
    }

    void tryRefresh()
    {
        if (!pending_ || !screen_) return;
        // A hidden screen catches up when it is shown again.
        if (!screen_->isVisible()) return;
        // A dialog over the screen (perhaps editing the same member) keeps
        // it as it is; the screen catches up when the dialog has closed.
        QWidget *modal = QApplication::activeModalWidget();
        // A modal window other than the screen's own window, or any popup, defers the refresh by a
        // quarter of the spacing (250 ms) and checks again; pending_ stays set.
        if ((modal && modal != screen_->window()) || QApplication::activePopupWidget()) {
            timer_.start(RefreshSpacingMs / 4);
            return;
        }
        // Cleared before refresh_ runs, so a change committed during the refresh schedules one
        // more, spaced from this one.
        pending_ = false;
        sinceLast_.start();
        refresh_();
    }

    QPointer<QWidget> screen_;
    db::Families families_;
    std::function<void()> refresh_;
    QTimer timer_;
    QElapsedTimer sinceLast_;
    bool pending_ = false;
};

}  // namespace

void followChanges(QWidget *screen, std::initializer_list<db::Family> families, std::function<void()> refresh)
{
    // The Follower's parent is the screen, so it is destroyed with it.
    new Follower(screen, db::Families(families), std::move(refresh));
    followedScreens().append(screen);
    // Each call installs the same test again. Destroyed screens are pruned from the list before
    // asking whether any is visible.
    db::ChangeWatcher::instance().setWanted([] {
        followedScreens().removeAll(QPointer<QWidget>());
        return anyFollowedScreenShown();
    });
}

void refreshShownGrids(std::initializer_list<ListGrid *> grids)
{
    for (ListGrid *grid : grids) {
        // Skips null pointers, hidden grids and grids that never got a query. Engine errors are
        // swallowed so the remaining grids still refresh.
        if (!grid || !grid->isVisible() || grid->sql().isEmpty()) continue;
        try {
            grid->refresh();
        } catch (const db::DbError &) {
        }
    }
}

void watchOtherPrograms() { db::ChangeWatcher::instance().start(); }

}  // namespace ui
