#include "members/screens.h"

#include "members/screens_p.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_jf.h"
#include "members/tf_hygl_modi.h"
#include "members/tf_hyklx.h"
#include "ui/action.h"

#include <QPointer>
#include <QWidget>

namespace members {
namespace {

QPointer<TF_Hyklx> cardTypes;
QPointer<TF_Hygl> memberList;
QPointer<TF_Hygl_Add> memberAdd;
QPointer<TF_Hygl_Modi> memberModify;
QPointer<TF_Hygl_Hk> cardChange;
QPointer<TF_Hygl_Jf> payment;

}  // namespace

TF_Hyklx *cardTypeScreen(QWidget *parent) { return ui::keptScreen(cardTypes, parent); }
TF_Hygl *memberListScreen(QWidget *parent) { return ui::keptScreen(memberList, parent); }
TF_Hygl_Add *memberAddScreen(QWidget *parent) { return ui::keptScreen(memberAdd, parent); }
TF_Hygl_Modi *memberModifyScreen(QWidget *parent) { return ui::keptScreen(memberModify, parent); }
TF_Hygl_Hk *cardChangeScreen(QWidget *parent) { return ui::keptScreen(cardChange, parent); }
TF_Hygl_Jf *paymentScreen(QWidget *parent) { return ui::keptScreen(payment, parent); }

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

}  // namespace members
