#include "admin/screens.h"

#include "admin/core/operators.h"
#include "admin/tf_admin.h"
#include "admin/tf_pwdmodi.h"
#include "admin/tf_role.h"
#include "admin/tf_xtcs.h"
#include "app/core/session.h"
#include "ui/action.h"

#include <QPointer>

namespace admin {
namespace {

QPointer<TF_Role> roles;
QPointer<TF_Admin> operators;
QPointer<TF_PwdModi> passwordChange;
QPointer<TF_Xtcs> systemParameters;

std::function<void(const QString &)> &renamedHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

}  // namespace

void setCurrentOperatorRenamedHandler(std::function<void(const QString &)> handler)
{
    renamedHandler() = std::move(handler);
}

void operatorSaved(const OperatorSaved &saved)
{
    app::Session &s = app::session();
    if (saved.oldName.isEmpty() || saved.oldName != s.currentOperator) return;
    s.currentRole = saved.roleSn;
    if (saved.name == saved.oldName) return;
    s.currentOperator = saved.name;
    if (renamedHandler()) renamedHandler()(saved.name);
}

void openRoles(QWidget *parent) { ui::keptScreen(roles, parent)->exec(); }
void openOperators(QWidget *parent) { ui::keptScreen(operators, parent)->exec(); }
void openPasswordChange(QWidget *parent) { ui::keptScreen(passwordChange, parent)->exec(); }
void openSystemParameters(QWidget *parent) { ui::keptScreen(systemParameters, parent)->exec(); }

}  // namespace admin
