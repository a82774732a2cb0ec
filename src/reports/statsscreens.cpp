/*
 * Opens the four member statistics dialogs through one template that keeps each dialog in its
 * QPointer slot.
 */
#include "reports/statsscreens.h"

#include "reports/tf_dhsptj.h"
#include "reports/tf_hyjftj.h"
#include "reports/tf_hylftj.h"
#include "reports/tf_hyxftj.h"

#include "db/clock.h"
#include "ui/action.h"
#include "ui/basedialog.h"
#include "ui/periodmenu.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace reports {

namespace {
QPointer<TF_Hyjftj> renewalStats;
QPointer<TF_Hylftj> visitStats;
QPointer<TF_Hyxftj> consumptionStats;
QPointer<TF_Dhsptj> redemptionStats;

// Shared by all four openers: it fetches the kept screen, calls activate() on it, then runs it
// modally; each screen type must provide activate().
template <typename Screen>
void openKept(QPointer<Screen> &slot, QWidget *parent)
{
    Screen *screen = ui::keptScreen(slot, parent);
    screen->activate();
    screen->exec();
}
}  // namespace

void openRenewalStats(QWidget *parent) { openKept(renewalStats, parent); }
void openVisitStats(QWidget *parent) { openKept(visitStats, parent); }
void openConsumptionStats(QWidget *parent) { openKept(consumptionStats, parent); }
void openRedemptionStats(QWidget *parent) { openKept(redemptionStats, parent); }

}  // namespace reports
