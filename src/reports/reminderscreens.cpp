/*
 * Opens the reminder screens and the notepad. Each one gets its dialog through ui::keptScreen with
 * its own QPointer slot, prepares it for this use and then runs it modally.
 */
#include "reports/reminderscreens.h"

#include "reports/core/reminders.h"
#include "reports/tf_bqjl.h"
#include "reports/tf_sjtx.h"
#include "reports/tf_sjtx_add.h"
#include "reports/tf_sjtxday.h"

#include "ui/action.h"

#include <QPointer>

namespace reports {
namespace {

// One slot per screen. ui::keptScreen fills the slot and hands back the dialog in it.
QPointer<TF_Sjtx> remindersScreen;
QPointer<TF_Sjtx_Add> addScreen;
QPointer<TF_Sjtx_Modi> modifyScreen;
QPointer<TF_SjtxDay> todayScreen;
QPointer<TF_Bqjl> notesScreen;

}  // namespace

void openReminders(QWidget *parent)
{
    TF_Sjtx *screen = ui::keptScreen(remindersScreen, parent);
    screen->prepare();
    screen->exec();
}

bool openReminderAdd(QWidget *parent, const QString &hySn)
{
    // A missing member code returns false without creating or showing the screen.
    if (hySn.isEmpty()) return false;
    TF_Sjtx_Add *screen = ui::keptScreen(addScreen, parent);
    screen->prepare(hySn);
    return screen->exec() == QDialog::Accepted;
}

bool openReminderModify(QWidget *parent, const QString &hySn, qint64 id)
{
    // The modify screen opens only when both the member code and the reminder id are given; an id
    // of zero or less returns false.
    if (hySn.isEmpty() || id <= 0) return false;
    TF_Sjtx_Modi *screen = ui::keptScreen(modifyScreen, parent);
    screen->prepareModify(hySn, id);
    return screen->exec() == QDialog::Accepted;
}

void openTodayReminders(QWidget *parent)
{
    TF_SjtxDay *screen = ui::keptScreen(todayScreen, parent);
    screen->load();
    screen->exec();
}

void remindAfterLogin(QWidget *parent)
{
    bool wanted = false;
    // The setting is read inside ui::runAction. When that returns false, the today window stays
    // closed whatever wanted holds.
    if (!ui::runAction(parent, [&wanted] { wanted = todayWindowWanted(); })) return;
    if (wanted) openTodayReminders(parent);
}

void openNotes(QWidget *parent)
{
    TF_Bqjl *screen = ui::keptScreen(notesScreen, parent);
    screen->prepare();
    screen->exec();
}

}  // namespace reports
