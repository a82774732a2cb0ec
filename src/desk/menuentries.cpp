#include "desk/menuentries.h"

#include "app/session.h"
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
