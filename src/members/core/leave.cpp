/*
 * Records, shortens and deletes member leaves in cy_hyqj and keeps the member's expiry date in
 * cy_hyxx moved by each leave's stored days. Each writer opens a db::Transaction, locks the row it
 * reads with db::rowLock, runs its checks, then writes the leave row and calls moveExpiry before
 * committing. Any early return leaves the transaction uncommitted, so a refusal writes nothing.
 * Dates are kept as yyyy-MM-dd text, so string comparison orders them as dates. loadLeaveMember,
 * loadLeave and leaveListQuery only read.
 */
#include "members/core/leave.h"

#include "db/clock.h"
#include "db/dayrange.h"
#include "db/engine.h"
#include "db/routines.h"
#include "admin/core/rights.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace members {
namespace {

// Every date here is written and parsed with this format. The text comparisons in endLeaveEarly
// and in the overlap query depend on its zero-padded, year-first order.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QString dateText(const QDate &date) { return date.toString(dateFormat); }

// Moves the member's expiry date by `days` from its value as stored now,
// the member row held until the commit. A card without an expiry date
// keeps none.
void moveExpiry(const QString &hySn, int days)
{
    // A zero-day change skips both the locked read and the update.
    if (days == 0) return;
    const QString expiry =
        db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn=?") + db::rowLock(), {hySn});
    const QDate date = QDate::fromString(expiry, dateFormat);
    // Any stored text that does not parse in dateFormat is also left as it is.
    if (!date.isValid()) return;
    db::execSql(QStringLiteral("update cy_hyxx set hy_dqrq=? where hy_sn=?"), {dateText(date.addDays(days)), hySn});
}

}  // namespace

// daysTo gives end minus begin: from the 3rd to the 10th of a month gives 7. Begin equal to end
// gives 0, so a one-day leave does not move the expiry.
int leaveDays(const QDate &begin, const QDate &end) { return int(begin.daysTo(end)); }

std::optional<LeaveMember> loadLeaveMember(const QString &hySn)
{
    // The inner join with cy_hyklx drops a member whose hk_sn matches no card type. The column
    // order fixes the q.value indexes below.
    QSqlQuery q = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.hk_name,a.hy_kkrq,a.hy_dqrq,a.hy_status "
                                          "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_sn=?"),
                           {hySn});
    if (!q.next()) return std::nullopt;
    LeaveMember m;
    m.hySn = q.value(0).toString();
    m.cardNo = q.value(1).toString();
    m.name = q.value(2).toString();
    m.typeName = q.value(3).toString();
    m.opened = q.value(4).toString();
    m.expiry = q.value(5).toString();
    m.status = q.value(6).toInt();
    return m;
}

db::Statement leaveListQuery(const QString &key, const QDate &from, const QDate &to)
{
    // The key is trimmed and cleaned once, then bound four times, once for each searched column.
    const QString pattern = db::containsPattern(db::cleanInput(key.trimmed()));
    const QString like = QStringLiteral(" like ?") + db::likeEscape();
    return {QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_tele,c.hk_name,b.hy_hjgw,b.hy_kkrq,b.hy_dqrq,b.hy_status "
                           "from cy_hyqj a,cy_hyxx b,cy_hyklx c where a.hy_sn=b.hy_sn and b.hk_sn=c.hk_sn "
                           "and a.hq_begin>=? and a.hq_begin<=? and (b.hy_bh")
                + like + QStringLiteral(" or b.hy_jm") + like + QStringLiteral(" or b.hy_name") + like
                + QStringLiteral(" or b.hy_sn") + like + QStringLiteral(") order by a.id desc"),
            {db::DayRange{from, to}.fromText(), db::DayRange{from, to}.toText(), pattern, pattern, pattern, pattern}};
}

std::optional<LeaveRow> loadLeave(qint64 id)
{
    // This read takes no lock and only fills the dialog; endLeaveEarly reads the row again under a
    // lock before it writes.
    QSqlQuery q = db::exec(QStringLiteral("select id,hy_sn,hq_begin,hq_end,hq_ts from cy_hyqj where id=?"), {id});
    if (!q.next()) return std::nullopt;
    LeaveRow row;
    row.id = q.value(0).toLongLong();
    row.hySn = q.value(1).toString();
    row.begin = q.value(2).toString();
    row.end = q.value(3).toString();
    row.days = q.value(4).toInt();
    return row;
}

QString addLeave(const NewLeave &leave)
{
    // These checks need no database access, so they run before the transaction is opened.
    if (leave.cardNo.trimmed().isEmpty()) return leavemsg::noCardNo;
    if (leave.hySn.isEmpty()) return leavemsg::notOpened;
    const int days = leaveDays(leave.begin, leave.end);
    // Only an end before the begin is refused; a zero-day leave is recorded.
    if (days < 0) return leavemsg::negativeDays;

    // The right is checked inside the transaction, and every return before the commit discards it.
    db::Transaction transaction;
    if (const QString refusal = admin::refusalFor(leave.operatorName, admin::Right::Leave); !refusal.isEmpty())
        return refusal;
    QSqlQuery member =
        db::exec(QStringLiteral("select hy_kkrq from cy_hyxx where hy_sn=?") + db::rowLock(), {leave.hySn});
    if (!member.next()) return leavemsg::noMember;
    // A NULL hy_kkrq also reads as empty, so it counts as an unopened card.
    const bool opened = !member.value(0).toString().isEmpty();
    // Ends the result set before the next statements run on the same connection.
    member.finish();
    if (!opened) return leavemsg::notOpened;
    // Leaves are closed periods: one shared day is an overlap.
    const QString begin = dateText(leave.begin), end = dateText(leave.end);
    // A stored leave [b,e] overlaps [begin,end] when b<=end and e>=begin. A stored leave ending on
    // the 10th and a new one starting on the 10th meets both conditions and is refused.
    if (db::exists(QStringLiteral("select id from cy_hyqj where hy_sn=? and hq_begin<=? and hq_end>=?"),
                   {leave.hySn, end, begin}))
        return leavemsg::overlaps;

    // hq_ts stores the same days that move the expiry here, so endLeaveEarly and deleteLeave can
    // reverse exactly what was added.
    moveExpiry(leave.hySn, days);
    // hq_qjrq records the day the leave was entered, which is separate from its period.
    db::execSql(QStringLiteral("insert into cy_hyqj (hy_sn,hq_qjrq,hq_begin,hq_end,hq_note,hq_ts,a_name) "
                               "values (?,?,?,?,?,?,?)"),
                {leave.hySn, db::Clock::todayText(), begin, end, db::cleanInputLite(leave.note), days,
                 leave.operatorName});
    transaction.commit();
    return QString();
}

QString endLeaveEarly(qint64 id, const QDate &day)
{
    db::Transaction transaction;
    QSqlQuery row =
        db::exec(QStringLiteral("select hy_sn,hq_begin,hq_end from cy_hyqj where id=?") + db::rowLock(), {id});
    // A leave deleted since the list was read is reported as gone.
    if (!row.next()) return leavemsg::gone;
    const QString hySn = row.value(0).toString();
    const QString begin = row.value(1).toString();
    const QString end = row.value(2).toString();
    row.finish();
    // Compares the stored end text against today: a leave whose last day is today is refused.
    if (!leaveCanEndEarly(end)) return leavemsg::over;
    // The new end in stored format, so the two checks below are text comparisons with the stored
    // begin and end.
    const QString x = dateText(day);
    if (begin > x) return leavemsg::endBeforeBegin;
    // A day equal to the begin or the end passes. A day equal to the end gives back zero days.
    if (end < x) return leavemsg::endAfterEnd;

    // With an end on the 10th and a day of the 7th, 3 days are given back: hq_ts drops by 3 and
    // the expiry moves 3 days earlier.
    const int givenBack = leaveDays(day, QDate::fromString(end, dateFormat));
    // The row changes only while it still ends where it was read, so the
    // days are given back once.
    if (db::execSql(QStringLiteral("update cy_hyqj set hq_end=?,hq_ts=coalesce(hq_ts,0)-? where id=? and hq_end=?"),
                    {x, givenBack, id, end})
        != 1)
        return leavemsg::gone;
    // The expiry moves only after the guarded update has changed exactly one row.
    moveExpiry(hySn, -givenBack);
    transaction.commit();
    return QString();
}

// Strictly after today, so ending early needs at least one day still to come.
bool leaveCanEndEarly(const QString &hqEnd) { return hqEnd > db::Clock::todayText(); }

// Strictly after today: a leave that starts today can no longer be deleted.
bool leaveCanBeDeleted(const QString &hqBegin) { return hqBegin > db::Clock::todayText(); }

LeaveDeletion deleteLeave(const QString &hySn, qint64 id)
{
    db::Transaction transaction;
    // Matching hy_sn as well as id makes a leave of another member read as Gone.
    QSqlQuery row = db::exec(QStringLiteral("select hq_begin,hq_ts from cy_hyqj where id=? and hy_sn=?") + db::rowLock(),
                             {id, hySn});
    if (!row.next()) return LeaveDeletion::Gone;
    const QString begin = row.value(0).toString();
    // The days as they stand now, already reduced by any early end. A NULL reads as 0, and then
    // moveExpiry changes nothing.
    const int days = row.value(1).toInt();
    row.finish();
    if (!leaveCanBeDeleted(begin)) return LeaveDeletion::Started;
    // When the delete removes no row, nothing is committed and the expiry stays as it is.
    if (db::execSql(QStringLiteral("delete from cy_hyqj where id=?"), {id}) == 0) return LeaveDeletion::Gone;
    moveExpiry(hySn, -days);
    transaction.commit();
    return LeaveDeletion::Deleted;
}

}  // namespace members
