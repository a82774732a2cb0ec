/*
 * Decides whether a member may be admitted and records an admitted visit. readCheckinFacts reads
 * the member, its card type and any leave covering today; testAdmission turns those facts into
 * separate tests, and consoleRefusal picks the first refusal in a fixed order. recordVisit works
 * inside one Transaction and checks again against the rows as stored now: it deducts a visit,
 * inserts the visit row, opens an unopened card and raises hy_zcsj to the gap, so a failing step
 * undoes the whole visit.
 */
#include "desk/core/checkin.h"

#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>
#include <QTime>

namespace desk {
namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString momentFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// A null stays empty instead of becoming "0", so a missing status never reads as the active status
// "0".
QString numberText(const QVariant &value) { return value.isNull() ? QString() : QString::number(value.toLongLong()); }

// The member's card type as stored now.
struct CardType {
    bool found = false;
    bool countsVisits = false;
    int validDays = 0;
    QString expiry;  // the member's hy_dqrq
};

// Read inside recordVisit's Transaction, so the card type and expiry are those the visit is
// recorded against, not what the console read earlier; found stays false when the member or its
// card type is missing.
CardType cardTypeOf(const QString &hySn)
{
    QSqlQuery query = db::exec(QStringLiteral("select b.hk_iscs,b.hk_ts,a.hy_dqrq from cy_hyxx a,cy_hyklx b "
                                              "where a.hk_sn=b.hk_sn and a.hy_sn=?"),
                               {hySn});
    CardType type;
    if (!query.next()) return type;
    type.found = true;
    type.countsVisits = db::bitOn(query.value(0));
    type.validDays = query.value(1).toInt();
    type.expiry = query.value(2).toString();
    return type;
}

}  // namespace

CheckinFacts readCheckinFacts(const QString &hySn, const QDate &today)
{
    CheckinFacts facts;
    facts.hySn = hySn;
    QSqlQuery row = db::exec(QStringLiteral("select a.hy_status,a.hy_dqrq,a.hy_kkrq,a.hy_yxcs,b.hk_iscs,b.hk_issd,"
                                            "b.hk_sdlx,b.hk_begin,b.hk_end,b.hk_week from cy_hyxx a,cy_hyklx b "
                                            "where a.hk_sn=b.hk_sn and a.hy_sn=?"),
                             {hySn});
    // A member without a row, or whose card type is missing, returns with found false and every
    // other fact empty.
    if (!row.next()) return facts;
    facts.found = true;
    facts.status = numberText(row.value(0));
    facts.expiry = row.value(1).toString();
    facts.opened = row.value(2).toString();
    facts.visitsLeft = row.value(3);
    facts.countsVisits = db::bitOn(row.value(4));
    facts.hasWindow = db::bitOn(row.value(5));
    facts.windowKind = numberText(row.value(6));
    facts.windowBegin = row.value(7).toString();
    facts.windowEnd = row.value(8).toString();
    facts.windowWeek = row.value(9).toString();

    // Dates compare as yyyy-MM-dd text, which orders as the dates do; a leave counts when hq_begin
    // <= today <= hq_end, and of overlapping leaves only the one with the lowest id is shown.
    const QString day = today.toString(dateFormat);
    QSqlQuery leave = db::exec(QStringLiteral("select hq_begin,hq_end from cy_hyqj where hy_sn=? and hq_end>=? "
                                              "and hq_begin<=? order by id limit 1"),
                               {hySn, day, day});
    if (leave.next()) {
        facts.onLeave = true;
        facts.leavePeriod = leave.value(0).toString() + QStringLiteral("至") + leave.value(1).toString();
    }
    return facts;
}

// An empty expiry passes; only text that db::isDateText rejects counts as invalid.
bool expiryIsInvalid(const QString &expiry) { return !expiry.isEmpty() && !db::isDateText(expiry); }

bool hasVisitsLeft(const CheckinFacts &facts)
{
    if (!facts.countsVisits) return true;
    bool ok = false;
    // The count is read through its text, so a null or non-numeric value fails to parse and counts
    // as no visits left: "1" admits, "0" or "" refuses.
    const qlonglong left = facts.visitsLeft.toString().toLongLong(&ok);
    return ok && left >= 1;
}

bool insideWindow(const CheckinFacts &facts, const QDateTime &now)
{
    if (!facts.hasWindow) return true;
    // Kind "1" is a daily time window in H:mm; with begin 22:00 and end 06:00 it crosses midnight,
    // so 23:30 and 05:00 are inside and 12:00 outside.
    if (facts.windowKind == QLatin1String("1")) {
        // Now is cut to the minute, so the end minute is inside in full: with end 18:00, 18:00:59
        // still passes.
        const QString nowText = now.toString(QStringLiteral("HH:mm"));
        const QTime begin = QTime::fromString(facts.windowBegin, QStringLiteral("H:mm"));
        const QTime end = QTime::fromString(facts.windowEnd, QStringLiteral("H:mm"));
        if (begin.isValid() && end.isValid()) {
            const QTime minute = QTime::fromString(nowText, QStringLiteral("HH:mm"));
            if (begin <= end) return begin <= minute && minute <= end;
            return minute >= begin || minute <= end;  // across midnight
        }
        // Times that do not read as times compare as stored text.
        return !(facts.windowBegin > nowText || facts.windowEnd < nowText);
    }
    // Kind "2" reads hk_week as one character per weekday from Monday; a '0' at today's position
    // refuses, a day past the text's end passes. With "1111100" Saturday is position 5 and
    // refused; other kinds always pass.
    if (facts.windowKind == QLatin1String("2")) {
        const int position = now.date().dayOfWeek() - 1;  // Monday 0 .. Sunday 6
        if (position < facts.windowWeek.size() && facts.windowWeek.at(position) == QLatin1Char('0')) return false;
    }
    return true;
}

AdmissionTests testAdmission(const CheckinFacts &facts, const QDateTime &now)
{
    AdmissionTests tests;
    tests.invalidExpiry = expiryIsInvalid(facts.expiry);
    tests.onLeave = facts.onLeave;
    // Only status "0" is active; a null status reads empty and so is not active.
    tests.notActive = facts.status != QLatin1String("0");
    tests.expiresToday = !facts.expiry.isEmpty() && facts.expiry == now.date().toString(dateFormat);
    tests.noVisitsLeft = !hasVisitsLeft(facts);
    tests.outsideWindow = !insideWindow(facts, now);
    return tests;
}

QString consoleRefusal(const CheckinFacts &facts, const QDateTime &now)
{
    const AdmissionTests tests = testAdmission(facts, now);
    // The order decides which refusal the operator sees when several hold; expiresToday is never a
    // refusal here.
    if (tests.invalidExpiry) return refusals::invalidExpiry;
    if (tests.onLeave) return refusals::onLeave;
    if (tests.notActive) return refusals::notActive;
    if (tests.noVisitsLeft) return refusals::noVisitsLeft;
    if (tests.outsideWindow) return refusals::outsideWindow;
    return QString();
}

int gapDays(const QString &previous, const QDateTime &now)
{
    // Text in any other format than the one recordVisit writes gives -1, which recordVisit treats
    // as no gap.
    const QDateTime moment = QDateTime::fromString(previous, momentFormat);
    if (!moment.isValid()) return -1;
    // Counts whole days from the previous visit to the start of today: a visit at 20:00 two days
    // ago is 28 hours before today's midnight and gives 1; a visit earlier today gives 0.
    const QDateTime dayStart(now.date(), QTime(0, 0));
    const qint64 seconds = moment.secsTo(dayStart);
    if (seconds <= 0) return 0;
    return int(seconds / 86400);
}

VisitResult recordVisit(const VisitInput &input, const QDateTime &now)
{
    VisitResult result;
    // Opened before the first read, so every read and write below is one action; an early return
    // commits nothing and the destructor rolls back.
    db::Transaction transaction;
    const CardType type = cardTypeOf(input.hySn);
    if (!type.found) return result;
    // The expiry is checked again as stored now, since the facts the console used may be stale.
    if (expiryIsInvalid(type.expiry)) {
        result.refusal = refusals::invalidExpiry;
        return result;
    }

    if (type.countsVisits) {
        // The remaining visits as stored now: two desks never take the last one twice.
        const int changed = db::execSql(QStringLiteral("update cy_hyxx set hy_xfcs=coalesce(hy_xfcs,0)+1,"
                                                       "hy_yxcs=hy_yxcs-1 where hy_sn=? and hy_yxcs>0"),
                                        {input.hySn});
        // No changed row means hy_yxcs was already 0, below 0 or null when the write ran.
        if (changed == 0) {
            result.refusal = refusals::noVisitsLeft;
            return result;
        }
        result.deducted = true;
    }

    // Read before the insert, so previous is the visit before this one and not the new row.
    result.previous = db::getScalar(QStringLiteral("select hs_rq from cy_hysk where hy_sn=? order by id desc limit 1"),
                                    {input.hySn});

    // A null inClub is bound as a null of type int, so hs_zt is stored as null.
    QSqlQuery insert = db::exec(QStringLiteral("insert into cy_hysk (hy_sn,hs_rq,hs_jl,hs_zt) values (?,?,?,?)"),
                                {input.hySn, now.toString(momentFormat), input.coach,
                                 input.inClub.isNull() ? QVariant(QMetaType::fromType<int>()) : input.inClub});
    result.visitId = insert.lastInsertId().toLongLong();

    // A card type with valid days starts its term at the first visit: the opening date becomes
    // today and the expiry today plus validDays (30 days sets hy_dqrq 30 days ahead); opened is
    // true only when this visit opened the card.
    if (type.validDays != 0) {
        // Opens the card only while it is unopened as stored now.
        const QDate today = now.date();
        result.opened =
            db::execSql(QStringLiteral("update cy_hyxx set hy_kkrq=?,hy_dqrq=?,hy_yxts=? where hy_sn=? "
                                       "and (hy_kkrq is null or hy_kkrq='')"),
                        {today.toString(dateFormat), today.addDays(type.validDays).toString(dateFormat),
                         type.validDays, input.hySn})
            > 0;
    }

    const int gap = gapDays(result.previous, now);
    // Only a positive gap is written, and only when it exceeds the stored value, so hy_zcsj keeps
    // the largest gap seen; -1 and 0 leave it alone.
    if (gap > 0)
        db::execSql(QStringLiteral("update cy_hyxx set hy_zcsj=? where hy_sn=? and coalesce(hy_zcsj,0)<?"),
                    {gap, input.hySn, gap});

    // A DbError from any step above leaves before this line, and the destructor then rolls back
    // the deduction, the insert and the updates together.
    transaction.commit();
    result.recorded = true;
    return result;
}

}  // namespace desk
