#include "desk/menuentries.h"

#include "admin/screens.h"
#include "app/session.h"
#include "desk/consolestate.h"
#include "members/screens.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QProcess>

namespace desk {
namespace {

// "btn_Mjgl": starts the check-in terminal beside this program and never
// waits for it; nothing is reported when it cannot start.
void startGate(QWidget *)
{
    QProcess::startDetached(QCoreApplication::applicationDirPath() + QStringLiteral("/clubgate"), {});
}

}  // namespace

// One row per button, in the order the buttons stand on their panel, e.g.
//   {Place::Menu5, "会员卡类型", "btn_Menu5_Btn1", "xtsz", 1, "会员卡类型！", members::openCardTypes}
// A button of the member panel or of a page adds `true` after the open
// function when it needs a member shown.
QVector<MenuEntry> menuEntries()
{
    QVector<MenuEntry> entries;
    entries.append({Place::TopBar, QStringLiteral("门禁系统"), QStringLiteral("btn_Mjgl"), QString(), 0, QString(),
                    startGate});
    entries.append({Place::MemberPanel, QStringLiteral("添加会员"), QStringLiteral("btnAdd"), QStringLiteral("hygl"), 3,
                    QString(), [](QWidget *parent) { members::openMemberAdd(parent); }});
    entries.append({Place::MemberPanel, QStringLiteral("修改会员"), QStringLiteral("btnModi"), QStringLiteral("hygl"), 4,
                    QString(), [](QWidget *parent) { members::openMemberModify(parent, console().curHySn); }, true});
    entries.append({Place::Menu2, QStringLiteral("会员信息管理"), QStringLiteral("btn_Menu2_Btn1"), QStringLiteral("hygl"), 1,
                    QStringLiteral("会员信息查看！"), members::openMemberList});
    entries.append({Place::Menu5, QStringLiteral("会员卡类型"), QStringLiteral("btn_Menu5_Btn1"), QStringLiteral("xtsz"), 1,
                    QStringLiteral("会员卡类型！"), members::openCardTypes});
    entries.append({Place::Menu5, QStringLiteral("操作员设置"), QStringLiteral("btn_Menu5_Btn4"), QStringLiteral("xtsz"), 4,
                    QStringLiteral("操作员设置！"), admin::openOperators});
    entries.append({Place::Menu5, QStringLiteral("角色管理"), QStringLiteral("btn_Menu5_Btn5"), QStringLiteral("xtsz"), 5,
                    QStringLiteral("角色设置！"), admin::openRoles});
    entries.append({Place::Menu5, QStringLiteral("系统设置"), QStringLiteral("btn_Menu5_Btn9"), QStringLiteral("xtsz"), 9,
                    QStringLiteral("其他设置！"), admin::openSystemParameters});
    return entries;
}

QString refusalMessage(const MenuEntry &entry) { return QStringLiteral("您没有权限进行") + entry.refusal; }

bool runMenuEntry(const MenuEntry &entry, QWidget *parent)
{
    try {
        if (!entry.rightsColumn.isEmpty() && !app::hasRight(entry.rightsColumn, entry.position)) {
            ui::showInfo(refusalMessage(entry), parent);
            return false;
        }
    } catch (const db::DbError &e) {
        ui::showError(e.message(), parent);
        return false;
    }
    if (entry.open) entry.open(parent);
    return true;
}

}  // namespace desk
