#pragma once
#include "db/sql.h"
#include "ui/messages.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <type_traits>
#include <utility>

class QStatusBar;

// The chores every form shares: running an action, and keeping a screen.
namespace ui {

// The status bar that tells the operator an action is at work: the main
// window registers its own. While an action waits for another desk the
// window cannot repaint; the text is painted before the action starts, so
// the operator sees what is going on.
void setActionStatusBar(QStatusBar *bar);
// What the status bar shows while an action runs.
QString actionStatusText();

// Shows the wait cursor and the status text while an action runs (a write
// may wait for another desk to finish its own).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Runs an action started from a form. An action that returns a QString
// returns its refusal, or an empty text when it went through; a refusal is
// shown with showInfo. A database error is shown with showError (what kind
// of fault, then the engine's message; a wait for another desk that ran out
// says so) and ends the action. True when the action went through.
template <typename Action>
bool runAction(QWidget *parent, Action &&action)
{
    try {
        BusyCursor busy;
        if constexpr (std::is_void_v<std::invoke_result_t<Action>>) {
            std::forward<Action>(action)();
        } else {
            const QString refusal = std::forward<Action>(action)();
            if (!refusal.isEmpty()) {
                showInfo(refusal, parent);
                return false;
            }
        }
        return true;
    } catch (const db::DbError &e) {
        showError(e, parent);
        return false;
    }
}

// A screen created on first use, as a child of the window of the first
// parent given, and kept for the rest of the run.
template <typename Screen>
Screen *keptScreen(QPointer<Screen> &slot, QWidget *parent)
{
    if (!slot) slot = new Screen(parent ? parent->window() : nullptr);
    return slot;
}

}  // namespace ui
