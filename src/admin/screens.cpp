/*
 * Holds one instance of each admin screen in a QPointer slot filled by ui::keptScreen, plus two
 * callbacks the main window registers. operatorSaved keeps the session in step with edits to the
 * logged-in operator. The backup and restore entries share one screen and differ only in the mode
 * set before exec.
 */
#include "admin/screens.h"

#include "admin/core/operators.h"
#include "admin/tf_admin.h"
#include "admin/tf_backup.h"
#include "admin/tf_rjbz.h"
#include "admin/tf_skin.h"
#include "admin/tf_xtsd.h"
#include "admin/tf_pwdmodi.h"
#include "admin/tf_role.h"
#include "admin/tf_xtcs.h"
#include "app/core/session.h"
#include "ui/action.h"

#include <QPointer>

namespace admin {
namespace {

// A QPointer becomes null when its widget is destroyed, so a deleted screen is never reached
// through a dangling pointer.
QPointer<TF_Role> roles;
QPointer<TF_Admin> operators;
QPointer<TF_PwdModi> passwordChange;
QPointer<TF_Xtcs> systemParameters;
QPointer<TF_Backup> backupScreen;
QPointer<TF_Skin> skinScreen;
QPointer<TF_Xtsd> screenLockScreen;
QPointer<TF_Rjbz> helpScreen;

std::function<void(bool, int)> &scheduleHandler()
{
    // A function-local static, empty until a handler is set; backupScheduleChanged tests it before
    // calling.
    static std::function<void(bool, int)> handler;
    return handler;
}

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
    // An empty oldName (an added operator) or a different operator leaves the session untouched.
    if (saved.oldName.isEmpty() || saved.oldName != s.currentOperator) return;
    // The role is copied even when the name did not change, so moving the operator to another role
    // takes effect at once.
    s.currentRole = saved.roleSn;
    if (saved.name == saved.oldName) return;
    s.currentOperator = saved.name;
    // The handler runs only after currentOperator already holds the new name.
    if (renamedHandler()) renamedHandler()(saved.name);
}

void openRoles(QWidget *parent) { ui::keptScreen(roles, parent)->exec(); }
void openOperators(QWidget *parent) { ui::keptScreen(operators, parent)->exec(); }
void openPasswordChange(QWidget *parent) { ui::keptScreen(passwordChange, parent)->exec(); }
void openSystemParameters(QWidget *parent) { ui::keptScreen(systemParameters, parent)->exec(); }

void openBackup(QWidget *parent)
{
    // Backup and restore share this one instance; the mode set just before exec picks the page.
    TF_Backup *screen = ui::keptScreen(backupScreen, parent);
    screen->setMode(QStringLiteral("backup"));
    screen->exec();
}

void openRestore(QWidget *parent)
{
    TF_Backup *screen = ui::keptScreen(backupScreen, parent);
    screen->setMode(QStringLiteral("restore"));
    screen->exec();
}

void openSkin(QWidget *parent) { ui::keptScreen(skinScreen, parent)->exec(); }
void lockScreen(QWidget *parent) { ui::keptScreen(screenLockScreen, parent)->exec(); }
void openHelp(QWidget *parent) { ui::keptScreen(helpScreen, parent)->exec(); }

void setBackupScheduleHandler(std::function<void(bool, int)> handler) { scheduleHandler() = std::move(handler); }

void backupScheduleChanged(bool on, int hours)
{
    // Without a registered handler the change is dropped.
    if (scheduleHandler()) scheduleHandler()(on, hours);
}

}  // namespace admin
