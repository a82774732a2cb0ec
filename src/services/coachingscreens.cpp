/*
 * Opens the four coaching dialogs, each kept in its own file-scope QPointer and handed to
 * ui::keptScreen with the parent. The overview and item screens are prepared and then run modally.
 * The purchase and lesson screens run for one member and pass back runForMember's result.
 */
#include "services/coachingscreens.h"

#include "services/tf_sjgl.h"
#include "services/tf_sjgl_buy.h"
#include "services/tf_sjgl_xf.h"
#include "services/tf_sjxm.h"
#include "ui/action.h"

#include <QPointer>

namespace services {
namespace {

// A QPointer clears itself when its dialog is deleted, so each one only ever holds a live screen
// or null.
QPointer<TF_Sjgl> coaching;
QPointer<TF_Sjxm> items;
QPointer<TF_Sjgl_Buy> purchase;
QPointer<TF_Sjgl_Xf> lessons;

}  // namespace

void openCoaching(QWidget *parent)
{
    // prepare runs before exec on every opening, so a kept screen is reset each time it is shown.
    TF_Sjgl *screen = ui::keptScreen(coaching, parent);
    screen->prepare();
    screen->exec();
}

void openCoachingItems(QWidget *parent)
{
    TF_Sjxm *screen = ui::keptScreen(items, parent);
    screen->prepare();
    screen->exec();
}

bool openLessonPurchase(QWidget *parent, const QString &hySn)
{
    return ui::keptScreen(purchase, parent)->runForMember(hySn);
}

bool openLessonUse(QWidget *parent, const QString &hySn) { return ui::keptScreen(lessons, parent)->runForMember(hySn); }

}  // namespace services
