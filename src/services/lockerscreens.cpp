/*
 * Opens the locker screens and dialogs through file-level QPointers that ui::keptScreen returns
 * the kept instance for. Each opener calls prepare with its locker or member and runs exec only
 * when prepare succeeds, otherwise it answers empty or false. installMemberLockerChoice lets the
 * new member dialog reuse the same choice dialog in its own mode. showLockerReceipt renders a
 * receipt template at the paper width from the print settings.
 */
#include "services/lockerscreens.h"

#include "members/tf_hygl_add.h"
#include "services/tf_hygl_yg.h"
#include "services/tf_hyxf_ygtg.h"
#include "services/tf_hyxf_ygxf.h"
#include "services/tf_yggl.h"
#include "services/tf_yggl_cz.h"
#include "services/tf_ygxx.h"
#include "ui/action.h"
#include "ui/messages.h"
#include "services/core/receiptpaper.h"
#include "ui/pagedreport.h"
#include "ui/report.h"

#include <QPointer>

namespace services {
namespace {

// QPointer turns null when its widget is destroyed.
QPointer<TF_Ygxx> lockerList;
QPointer<TF_Yggl> overview;
QPointer<TF_Yggl_Cz> rentDialog;
QPointer<TF_Hyxf_Ygtg> returnDialog;
QPointer<TF_hyxf_Ygxf> renewalDialog;
QPointer<TF_Hygl_Yg> choiceDialog;

}  // namespace

void openLockerList(QWidget *parent)
{
    TF_Ygxx *screen = ui::keptScreen(lockerList, parent);
    screen->prepare();
    screen->exec();
}

void openLockerOverview(QWidget *parent)
{
    TF_Yggl *screen = ui::keptScreen(overview, parent);
    screen->prepare();
    screen->exec();
}

QString openLockerRent(QWidget *parent, const QString &lockerSn)
{
    TF_Yggl_Cz *dialog = ui::keptScreen(rentDialog, parent);
    // A refused prepare returns an empty outcome without showing the dialog; outcome is read only
    // after exec.
    if (!dialog->prepare(lockerSn)) return QString();
    dialog->exec();
    return dialog->outcome();
}

bool openLockerReturn(QWidget *parent, const QString &lockerSn)
{
    TF_Hyxf_Ygtg *dialog = ui::keptScreen(returnDialog, parent);
    if (!dialog->prepare(lockerSn)) return false;
    return dialog->exec() == QDialog::Accepted;
}

bool openLockerRenewal(QWidget *parent, const QString &hySn)
{
    TF_hyxf_Ygxf *dialog = ui::keptScreen(renewalDialog, parent);
    if (!dialog->prepare(hySn)) return false;
    return dialog->exec() == QDialog::Accepted;
}

QString chooseLockerForMember(QWidget *parent, const QString &hySn)
{
    TF_Hygl_Yg *dialog = ui::keptScreen(choiceDialog, parent);
    // Desk mode with the member key; a rejected dialog gives no locker.
    if (!dialog->prepare(TF_Hygl_Yg::Mode::Desk, hySn)) return QString();
    if (dialog->exec() != QDialog::Accepted) return QString();
    return dialog->chosenLocker();
}

void installMemberLockerChoice()
{
    // The lambda is stored in the add dialog's static hook and shares choiceDialog with
    // chooseLockerForMember, but runs in NewMember mode with no member key and the typed card
    // number, name and type.
    members::TF_Hygl_Add::lockerChoice() = [](QWidget *parent, const members::NewMemberText &member) -> QString {
        TF_Hygl_Yg *dialog = ui::keptScreen(choiceDialog, parent);
        if (!dialog->prepare(TF_Hygl_Yg::Mode::NewMember, QString(), member.cardNo, member.name, member.typeName))
            return QString();
        if (dialog->exec() != QDialog::Accepted) return QString();
        return dialog->chosenLocker();
    };
}

void showLockerReceipt(QWidget *parent, const QString &templateName, const QMap<QString, QString> &vars)
{
    QString error;
    const QString text = ui::loadReportTemplate(templateName, &error);
    // Empty text means loading failed: the error is shown and no receipt opens.
    if (text.isEmpty()) {
        ui::showError(error, parent);
        return;
    }
    // 58 stays unless the read inside runAction assigns the configured width, so the preview still
    // opens.
    double paper = 58;
    ui::runAction(parent, [&] { paper = receiptPaperWidthMm(); });
    ui::showReceipt(ui::renderTemplate(text, vars), paper, parent);
}

}  // namespace services
