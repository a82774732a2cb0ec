#include "desk/core/deskactions.h"

#include "desk/core/checkin.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/money.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace desk {

CheckinOutcome consoleCheckIn(ConsoleState &state, const db::Parameters &params, const std::function<bool()> &confirm)
{
    CheckinOutcome outcome;
    if (!state.hasMember()) return outcome;
    const CheckinFacts facts = readCheckinFacts(state.curHySn, db::Clock::today());
    if (!facts.found) {
        state.clear();
        outcome.message = texts::notFound;
        return outcome;
    }
    const QString refusal = consoleRefusal(facts, db::Clock::now());
    if (!refusal.isEmpty()) {
        outcome.message = refusal;
        return outcome;
    }
    if (!confirm()) return outcome;

    const VisitResult visit = recordVisit({state.curHySn, state.hy_jl, QVariant()}, db::Clock::now());
    if (visit.recorded) state.visitedWhileShown = true;
    state.refresh(params);
    if (!visit.recorded) {
        outcome.message = visit.refusal.isEmpty() ? texts::notFound : visit.refusal;
        return outcome;
    }
    outcome.recorded = true;
    outcome.message = texts::checkedIn;
    return outcome;
}

void setMemberCoach(const QString &hySn, const QString &coach)
{
    db::execSql(QStringLiteral("update cy_hyxx set hy_jl=? where hy_sn=?"), {coach, hySn});
}

QString memberPhoto(const QString &hySn)
{
    return db::getScalar(QStringLiteral("select hy_pic from cy_hyxx where hy_sn=?"), {hySn});
}

void setMemberPhoto(const QString &hySn, const QString &file)
{
    db::execSql(QStringLiteral("update cy_hyxx set hy_pic=? where hy_sn=?"), {file, hySn});
}

bool deleteEvent(const QString &hySn, qint64 id)
{
    return db::execSql(QStringLiteral("delete from cy_hysj where id=? and hy_sn=?"), {id, hySn}) > 0;
}

bool deleteReminder(const QString &hySn, qint64 id)
{
    return db::execSql(QStringLiteral("delete from cy_tx where id=? and hy_sn=?"), {id, hySn}) > 0;
}

bool deleteRedemption(const QString &hySn, qint64 id)
{
    db::Transaction transaction;
    QSqlQuery row = db::exec(QStringLiteral("select dh_jf,dh_ts from cy_dhsp where id=? and hy_sn=?"), {id, hySn});
    if (!row.next()) return false;
    const qint64 points = row.value(0).toLongLong();
    const int days = row.value(1).toInt();
    row.finish();
    if (db::execSql(QStringLiteral("delete from cy_dhsp where id=?"), {id}) == 0) return false;
    db::execSql(QStringLiteral("delete from cy_hyxf where dh_id=?"), {id});
    db::execSql(QStringLiteral("update cy_hyxx set hy_jf=coalesce(hy_jf,0)+? where hy_sn=?"),
                {db::Money::fromInt(points).toDb(), hySn});
    // Membership days bought with the points move the expiry back, from its
    // value as stored now, the row held until the commit.
    if (days != 0) {
        const QString expiry =
            db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn=?") + db::rowLock(), {hySn});
        const QDate date = QDate::fromString(expiry, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            db::execSql(QStringLiteral("update cy_hyxx set hy_dqrq=? where hy_sn=?"),
                        {date.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")), hySn});
    }
    transaction.commit();
    return true;
}

bool leaveCanEndEarly(const QString &hqEnd) { return hqEnd > db::Clock::todayText(); }

bool leaveCanBeDeleted(const QString &hqBegin) { return hqBegin > db::Clock::todayText(); }

LeaveDeletion deleteLeave(const QString &hySn, qint64 id)
{
    db::Transaction transaction;
    QSqlQuery row = db::exec(QStringLiteral("select hq_begin,hq_ts from cy_hyqj where id=? and hy_sn=?"), {id, hySn});
    if (!row.next()) return LeaveDeletion::Gone;
    const QString begin = row.value(0).toString();
    const int days = row.value(1).toInt();
    row.finish();
    if (!leaveCanBeDeleted(begin)) return LeaveDeletion::Started;
    if (db::execSql(QStringLiteral("delete from cy_hyqj where id=?"), {id}) == 0) return LeaveDeletion::Gone;
    // The expiry moves back from its value as stored now, the row held until the commit.
    const QString expiry =
        db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn=?") + db::rowLock(), {hySn});
    const QDate date = QDate::fromString(expiry, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid() && days != 0)
        db::execSql(QStringLiteral("update cy_hyxx set hy_dqrq=? where hy_sn=?"),
                    {date.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")), hySn});
    transaction.commit();
    return LeaveDeletion::Deleted;
}

}  // namespace desk
