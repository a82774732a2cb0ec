#pragma once
#include <QString>
#include <functional>

class QWidget;

// The admin screens the main window's system-settings panel opens. Each
// screen is created on first use (as a child of the first parent given) and
// kept for the rest of the run; the call shows it modally. The rights test
// belongs to the caller.
namespace admin {

void openRoles(QWidget *parent);             // TF_Role "角色管理"
void openOperators(QWidget *parent);         // TF_Admin "操作员设置"
void openPasswordChange(QWidget *parent);    // TF_PwdModi "修改密码"
void openSystemParameters(QWidget *parent);  // TF_Xtcs "系统设置"

// Called with the new name after the logged-in operator was renamed in the
// operator dialog (app::session().currentOperator already holds it), so the
// main window can refresh its status bar.
void setCurrentOperatorRenamedHandler(std::function<void(const QString &newName)> handler);

struct OperatorSaved;
// After the operator dialog saved: renaming or moving the logged-in operator
// updates the session at once and tells the handler above.
void operatorSaved(const OperatorSaved &saved);

// Backup, skins, screen lock and help.
void openBackup(QWidget *parent);   // TF_Backup "备份/恢复数据库" on its backup page
void openRestore(QWidget *parent);  // TF_Backup on its restore page
void openSkin(QWidget *parent);     // TF_Skin "更换皮肤"
void lockScreen(QWidget *parent);   // TF_Xtsd: returns once unlocked
void openHelp(QWidget *parent);     // TF_Rjbz "软件帮助"
// The main window's automatic backup follows the backup page: called with
// the switch and the hours after every save of the settings.
void setBackupScheduleHandler(std::function<void(bool on, int hours)> handler);
void backupScheduleChanged(bool on, int hours);

}  // namespace admin
