#pragma once
#include "desk/core/consolestate.h"

#include <QString>
#include <functional>

// The console's actions on the member shown, apart from their widgets. Each
// writes in one transaction and acts only on rows that still exist.
namespace desk {

namespace texts {
inline const QString checkedIn = QStringLiteral("登记成功，欢迎光临！");
inline const QString memberExpired = QStringLiteral("该会员已到期！");
inline const QString notFound = QStringLiteral("该会员信息不存在！");
inline const QString chooseMemberFirst = QStringLiteral("请先选择会员");
inline const QString lockerRowNoDelete = QStringLiteral("衣柜租退信息不能删除！");
inline const QString lockerRowNoModify = QStringLiteral("衣柜租退信息不能修改，请重新选择！");
inline const QString askDeleteEvent = QStringLiteral("您确定要删除当前事件信息吗！");
inline const QString askDeleteReminder = QStringLiteral("您确定要删除当前提醒信息吗！");
}  // namespace texts

struct CheckinOutcome {
    QString message;       // refusal or success text; empty when nothing happened
    bool recorded = false;
};

// The console's check-in of the member shown: the tests on the member as
// stored now, then confirm() (the confirmation dialog; false stops without
// writing), the visit with the coach of the panel, and the member read again.
CheckinOutcome consoleCheckIn(ConsoleState &state, const db::Parameters &params, const std::function<bool()> &confirm);

// The card number and name of a member, as the check-in confirmation shows
// them; both empty when the member is gone.
struct MemberIdentity {
    QString card, name;
};
MemberIdentity memberIdentity(const QString &hySn);

// Choosing a coach at the console ("选择教练", right hyxf 14): the refusal
// for a role without the right, or empty.
QString coachChoiceRefusal(const QString &roleSn);
// Makes the coach the member's own coach; refused (coachChoiceRefusal,
// decided inside the write) for a role without the right.
QString setMemberCoach(const QString &roleSn, const QString &hySn, const QString &coach);

// The member's photo file name (below the picture folder), and saving one.
QString memberPhoto(const QString &hySn);
void setMemberPhoto(const QString &hySn, const QString &file);

// Deletes one of the member's events (cy_hysj). True when a row was removed.
bool deleteEvent(const QString &hySn, qint64 id);
// Deletes one of the member's reminders (cy_tx).
bool deleteReminder(const QString &hySn, qint64 id);

}  // namespace desk
