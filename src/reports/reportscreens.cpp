/*
 * Opens the takings and staff report dialogs, each kept in its own QPointer slot through
 * ui::keptScreen, prepared and then run modally.
 */
#include "reports/reportscreens.h"

#include "app/core/session.h"
#include "reports/tf_jbtj.h"
#include "reports/tf_user.h"
#include "reports/tf_ygyjgl.h"
#include "reports/tf_yybb.h"
#include "ui/action.h"

#include <QPointer>

namespace reports {

namespace {
QPointer<TF_Yybb> businessReport;
QPointer<TF_Jbtj> shiftStatistics;
QPointer<TF_Ygyjgl> staffPerformance;
QPointer<TF_User> staffScreen;
}  // namespace

void openBusinessReport(QWidget *parent)
{
    TF_Yybb *screen = ui::keptScreen(businessReport, parent);
    screen->prepare();
    screen->exec();
}

void openStaff(QWidget *parent)
{
    TF_User *screen = ui::keptScreen(staffScreen, parent);
    screen->prepare();
    screen->exec();
}

void openStaffPerformance(QWidget *parent)
{
    TF_Ygyjgl *screen = ui::keptScreen(staffPerformance, parent);
    screen->prepare();
    screen->exec();
}

bool openShiftStatistics(QWidget *parent)
{
    // handoverText is cleared before the dialog runs, so only a value set during this run can make
    // the result true.
    app::session().handoverText.clear();
    TF_Jbtj *screen = ui::keptScreen(shiftStatistics, parent);
    screen->prepare();
    screen->exec();
    // Only the exact text "jb" counts as a handover; the text is then cleared again, so it does
    // not carry over to the next opening.
    const bool handover = app::session().handoverText == QLatin1String("jb");
    app::session().handoverText.clear();
    return handover;
}

}  // namespace reports
