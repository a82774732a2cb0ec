#pragma once
#include "db/sql.h"

#include <QDate>
#include <QString>
#include <optional>

// Member leave (请假): a period in which the card rests. The member's expiry
// date always includes the days of every leave as it stands now: recording
// a leave moves it later by the leave's days, ending a leave early (销假)
// gives the unused days back, deleting a leave that has not begun takes all
// of its days back. Each of these writes the leave row and the expiry in one
// transaction, from the values stored at that moment. Leave never changes
// the member's status.
namespace members {

namespace leavemsg {
inline const QString noCardNo = QStringLiteral("会员卡号不能为空！");
inline const QString notOpened = QStringLiteral("该会员没有开卡，不能请假！");
inline const QString negativeDays = QStringLiteral("请假天数不能小于0！");
inline const QString noMember = QStringLiteral("该会员不存在，请重新选择！");
inline const QString overlaps = QStringLiteral("请假日期重复，请重新选择！");
inline const QString endBeforeBegin = QStringLiteral("销假时间不能小于开始时间！");
inline const QString endAfterEnd = QStringLiteral("销假时间不能大于结束时间！");
inline const QString over = QStringLiteral("该会员请假结束时间已到，不能销假！");
inline const QString started = QStringLiteral("假期已开始执行，不能删除！");
inline const QString askDelete = QStringLiteral("您确定要删除该请假信息吗？");
inline const QString gone = QStringLiteral("该请假信息已不存在！");
}  // namespace leavemsg

// Whole days from begin to end (negative when end lies before begin): the
// days a leave moves the expiry date by.
int leaveDays(const QDate &begin, const QDate &end);

// The member as the leave dialogs show it.
struct LeaveMember {
    QString hySn, cardNo, name, typeName;
    QString opened;  // hy_kkrq, empty while the card is unopened
    QString expiry;  // hy_dqrq, empty when the card has none
    int status = 0;  // hy_status
};
// The member; nothing when there is no such member (or no card type).
std::optional<LeaveMember> loadLeaveMember(const QString &hySn);

// The leave list "会员请假管理": leaves whose first day lies in the period
// (both days included), of members whose card number, short code, name or
// running number contains key, newest first, with the member's columns.
db::Statement leaveListQuery(const QString &key, const QDate &from, const QDate &to);
// One leave as the early-end dialog shows it.
struct LeaveRow {
    qint64 id = 0;
    QString hySn, begin, end;
    int days = 0;
};
std::optional<LeaveRow> loadLeave(qint64 id);

struct NewLeave {
    QString cardNo;  // as shown in the dialog; empty is refused
    QString hySn;    // the member chosen; empty when none was chosen
    QDate begin, end;
    QString note;    // passes cleanInputLite
    QString operatorName;
};
// Records a leave: the refusal, or empty when the leave row was written and
// the member's expiry date (when the card has one) moved later by its days.
// Refused: no card number, no member chosen or an unopened card, an end
// before the start, a member that no longer exists, a period that shares a
// day with another leave of the member.
QString addLeave(const NewLeave &leave);

// Ends a leave early on the day `day`: its end becomes that day, its days
// shrink by the days after it, and the member's expiry moves back by as
// many. The refusal, or empty when done. Refused when the leave's last day
// is today or earlier, when `day` lies before its first or after its last
// day, and when the leave no longer exists.
QString endLeaveEarly(qint64 id, const QDate &day);

// A leave can be ended early only while its last day is after today.
bool leaveCanEndEarly(const QString &hqEnd);
// A leave can be deleted only while its first day is after today.
bool leaveCanBeDeleted(const QString &hqBegin);

enum class LeaveDeletion { Deleted, Gone, Started };
// Deletes a leave of the member that has not begun (its first day after
// today) and moves the member's expiry back by its days. Started when it
// has begun, Gone when the row no longer exists; nothing is written then.
LeaveDeletion deleteLeave(const QString &hySn, qint64 id);

}  // namespace members
