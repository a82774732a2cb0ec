/*
 * Opens the member screens for the console. Each screen type has one file-local QPointer, which is
 * passed with the parent to ui::keptScreen, and the open functions run the returned dialog
 * modally. Dialogs that work on a member or a leave are first given prepare(...); when prepare
 * returns false, the function returns false without showing the dialog. The bool results report
 * whether exec ended with QDialog::Accepted, so callers refresh only after a confirmed change. The
 * same accessors are declared in screens_p.h for screens that open one another.
 */
#include "members/screens.h"

#include "members/screens_p.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_jf.h"
#include "members/tf_hygl_modi.h"
#include "members/tf_hyklx.h"
#include "members/tf_hyqj.h"
#include "members/tf_hyqj_add.h"
#include "members/tf_hyqj_xj.h"
#include "ui/action.h"

#include <QPointer>
#include <QWidget>

namespace members {
namespace {

// Each pointer lives for the whole run in this file and turns null by itself if its dialog is
// deleted, so a deleted screen is never reached through it.
QPointer<TF_Hyklx> cardTypes;
QPointer<TF_Hygl> memberList;
QPointer<TF_Hygl_Add> memberAdd;
QPointer<TF_Hygl_Modi> memberModify;
QPointer<TF_Hygl_Hk> cardChange;
QPointer<TF_Hygl_Jf> payment;
QPointer<TF_Hyqj> leaveList;
QPointer<TF_Hyqj_Add> leaveAdd;
QPointer<TF_Hyqj_Xj> leaveEnd;

}  // namespace

TF_Hyklx *cardTypeScreen(QWidget *parent) { return ui::keptScreen(cardTypes, parent); }
TF_Hygl *memberListScreen(QWidget *parent) { return ui::keptScreen(memberList, parent); }
TF_Hygl_Add *memberAddScreen(QWidget *parent) { return ui::keptScreen(memberAdd, parent); }
TF_Hygl_Modi *memberModifyScreen(QWidget *parent) { return ui::keptScreen(memberModify, parent); }
TF_Hygl_Hk *cardChangeScreen(QWidget *parent) { return ui::keptScreen(cardChange, parent); }
TF_Hygl_Jf *paymentScreen(QWidget *parent) { return ui::keptScreen(payment, parent); }
TF_Hyqj *leaveListScreen(QWidget *parent) { return ui::keptScreen(leaveList, parent); }
TF_Hyqj_Add *leaveAddScreen(QWidget *parent) { return ui::keptScreen(leaveAdd, parent); }
TF_Hyqj_Xj *leaveEndScreen(QWidget *parent) { return ui::keptScreen(leaveEnd, parent); }

void openCardTypes(QWidget *parent) { cardTypeScreen(parent)->exec(); }

void openMemberList(QWidget *parent) { memberListScreen(parent)->exec(); }

bool openMemberAdd(QWidget *parent)
{
    TF_Hygl_Add *dialog = memberAddScreen(parent);
    dialog->prepare();
    return dialog->exec() == QDialog::Accepted;
}

bool openMemberModify(QWidget *parent, const QString &hySn)
{
    TF_Hygl_Modi *dialog = memberModifyScreen(parent);
    // prepare reports whether the dialog could be set up for hySn. On false the dialog is not
    // shown, and the caller sees the same result as a cancel.
    if (!dialog->prepare(hySn)) return false;
    return dialog->exec() == QDialog::Accepted;
}

bool openCardChange(QWidget *parent, const QString &hySn)
{
    TF_Hygl_Hk *dialog = cardChangeScreen(parent);
    if (!dialog->prepare(hySn)) return false;
    return dialog->exec() == QDialog::Accepted;
}

bool openPayment(QWidget *parent, const QString &hySn, bool storedValue)
{
    TF_Hygl_Jf *dialog = paymentScreen(parent);
    if (!dialog->prepare(hySn, storedValue)) return false;
    return dialog->exec() == QDialog::Accepted;
}

void openLeaveList(QWidget *parent)
{
    TF_Hyqj *list = leaveListScreen(parent);
    // activate runs before exec on every open because the same list dialog object is handed back
    // on each call.
    list->activate();
    list->exec();
}

bool openLeaveAdd(QWidget *parent, const QString &hySn)
{
    TF_Hyqj_Add *dialog = leaveAddScreen(parent);
    // Unlike the other prepares, this result is not tested. The dialog is always shown, even for
    // an empty hySn, where the member is chosen inside it.
    dialog->prepare(hySn);
    return dialog->exec() == QDialog::Accepted;
}

bool openLeaveEnd(QWidget *parent, qint64 leaveId)
{
    TF_Hyqj_Xj *dialog = leaveEndScreen(parent);
    if (!dialog->prepare(leaveId)) return false;
    return dialog->exec() == QDialog::Accepted;
}

}  // namespace members
