/*
 * Shows the kept redemption dialog for a member, handing it the parameter opener, and reports
 * whether the member's cart was confirmed.
 */
#include "services/redemptionscreens.h"

#include "services/tf_dhsp.h"
#include "ui/action.h"

#include <QPointer>

namespace services {
namespace {

QPointer<TF_Dhsp> redemption;

}  // namespace

bool openRedemption(QWidget *parent, const QString &hySn, const std::function<void(QWidget *)> &openParameters)
{
    TF_Dhsp *dialog = ui::keptScreen(redemption, parent);
    dialog->setParameterOpener(openParameters);
    if (!dialog->prepare(hySn)) return false;
    return dialog->exec() == QDialog::Accepted;
}

}  // namespace services
