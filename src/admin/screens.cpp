#include "admin/screens.h"

#include "admin/tf_admin.h"
#include "admin/tf_pwdmodi.h"
#include "admin/tf_role.h"
#include "admin/tf_xtcs.h"

#include <QPointer>

namespace admin {
namespace {

template <typename Screen>
void openKept(QPointer<Screen> &screen, QWidget *parent)
{
    if (!screen) screen = new Screen(parent);
    screen->exec();
}

QPointer<TF_Role> roles;
QPointer<TF_Admin> operators;
QPointer<TF_PwdModi> passwordChange;
QPointer<TF_Xtcs> systemParameters;

}  // namespace

void openRoles(QWidget *parent) { openKept(roles, parent); }
void openOperators(QWidget *parent) { openKept(operators, parent); }
void openPasswordChange(QWidget *parent) { openKept(passwordChange, parent); }
void openSystemParameters(QWidget *parent) { openKept(systemParameters, parent); }

}  // namespace admin
