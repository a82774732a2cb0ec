/*
 * Carries out the console's actions on the member shown: the check-in, reads of identity and
 * photo, the coach choice, and the deletion of events and reminders. consoleCheckIn reads the
 * member's check-in facts afresh and applies the console's tests. Only when they pass does it ask
 * confirm, then it records the visit and refreshes the ConsoleState. The writes here run inside a
 * db::Transaction that is committed at the end.
 */
#include "desk/core/deskactions.h"

#include "desk/core/checkin.h"

#include "db/clock.h"
#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace desk {

CheckinOutcome consoleCheckIn(ConsoleState &state, const db::Parameters &params, const std::function<bool()> &confirm)
{
    CheckinOutcome outcome;
    // With no member shown, the outcome is empty: no message and nothing recorded.
    if (!state.hasMember()) return outcome;
    const CheckinFacts facts = readCheckinFacts(state.curHySn, db::Clock::today());
    // The member or its card type has vanished since the lookup, so the state is cleared and the
    // console shows no member.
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
    // The tests run before the dialog, so a refused member is never asked about; declining leaves
    // the outcome empty.
    if (!confirm()) return outcome;

    // The coach comes from the panel's hy_jl, and a null inClub marks a console visit. The moment
    // is read again after the dialog.
    const VisitResult visit = recordVisit({state.curHySn, state.hy_jl, QVariant()}, db::Clock::now());
    // The flag is set before refresh so that refresh keeps it and drops the not-opened note. The
    // refresh runs whether or not the visit was recorded.
    if (visit.recorded) state.visitedWhileShown = true;
    state.refresh(params);
    if (!visit.recorded) {
        // A visit that was not recorded and carries no refusal text is reported as the member not
        // found.
        outcome.message = visit.refusal.isEmpty() ? texts::notFound : visit.refusal;
        return outcome;
    }
    outcome.recorded = true;
    outcome.message = texts::checkedIn;
    return outcome;
}

MemberIdentity memberIdentity(const QString &hySn)
{
    MemberIdentity identity;
    QSqlQuery row = db::exec(QStringLiteral("select hy_bh,hy_name from cy_hyxx where hy_sn=?"), {hySn});
    if (row.next()) {
        identity.card = row.value(0).toString();
        identity.name = row.value(1).toString();
    }
    return identity;
}

QString coachChoiceRefusal(const QString &roleSn)
{
    return db::hasRight(roleSn, QStringLiteral("hyxf"), 14) ? QString() : QStringLiteral("您没有权限选择教练！");
}

QString setMemberCoach(const QString &roleSn, const QString &hySn, const QString &coach)
{
    db::Transaction t;
    // The right is tested after the transaction begins, and a refusal returns before commit.
    if (const QString refusal = coachChoiceRefusal(roleSn); !refusal.isEmpty()) return refusal;
    db::execSql(QStringLiteral("update cy_hyxx set hy_jl=? where hy_sn=?"), {coach, hySn});
    t.commit();
    return QString();
}

QString memberPhoto(const QString &hySn)
{
    return db::getScalar(QStringLiteral("select hy_pic from cy_hyxx where hy_sn=?"), {hySn});
}

void setMemberPhoto(const QString &hySn, const QString &file)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("update cy_hyxx set hy_pic=? where hy_sn=?"), {file, hySn});
    transaction.commit();
}

bool deleteEvent(const QString &hySn, qint64 id)
{
    db::Transaction transaction;
    // Matching hy_sn as well as id means an id belonging to another member deletes nothing and
    // gives false.
    const bool result = db::execSql(QStringLiteral("delete from cy_hysj where id=? and hy_sn=?"), {id, hySn}) > 0;
    transaction.commit();
    return result;
}

bool deleteReminder(const QString &hySn, qint64 id)
{
    db::Transaction transaction;
    const bool result = db::execSql(QStringLiteral("delete from cy_tx where id=? and hy_sn=?"), {id, hySn}) > 0;
    transaction.commit();
    return result;
}

}  // namespace desk
