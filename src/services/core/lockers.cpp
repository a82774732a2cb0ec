/*
 * Rents wardrobe lockers to members and keeps four places in step: the locker's state in cy_ygxx
 * (0 free, 1 rented, 2 damaged, 3 held back), the rental and end rows in cy_ygczjl, the payment
 * rows in cy_ygjf, and the held locker and end date on the member in cy_hyxx (yg_sn, yc_end).
 * Renting locks the member row, ends any rental being replaced, claims the locker with a
 * conditional update, then writes the rental row, the payment and the member's link. Returning and
 * renewing find the holder's open rental row through readHeld, check the late fee against the
 * operator's rights, then write. Staged rentals are rental rows stored under the member key "temp"
 * for each operator.
 */
#include "services/core/lockers.h"

#include "admin/core/rights.h"

#include "db/clock.h"
#include "db/dayrange.h"
#include "db/engine.h"
#include "db/routines.h"

#include <QSqlQuery>

namespace services {

using db::Money;

namespace {

// Dates are kept as text in this format, so comparing two of these strings orders them like dates;
// overdueDays, checkRentalDates and the overview rely on this.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
// The hy_sn under which stageRental stores an operator's staged rental; rows are matched by it
// together with a_name.
const QString temp = QStringLiteral("temp");

// SQL counterpart of lockerStateText for the list statement; a code outside 0 to 3 gives null.
QString stateCase()
{
    return QStringLiteral("case when yg_zt=0 then '可用' when yg_zt=1 then '已租' when yg_zt=2 then '损坏' "
                          "when yg_zt=3 then '占用' end as ygzt");
}

QString day(const QDate &d) { return d.toString(dayFormat); }
// The days "yyyy-MM-dd" of a list's date pair.
db::DayRange dayRange(const QString &from, const QString &to)
{
    // Text that does not match the format gives an invalid QDate; callers use the pair's toText as
    // the upper bound of yc_rq or yj_rq.
    return {QDate::fromString(from, dayFormat), QDate::fromString(to, dayFormat)};
}

// A member row must exist for every rental; the refusal or empty.
QString memberRefusal(const QString &hySn)
{
    // Whitespace alone counts as no member; the lookup that follows uses the text untrimmed.
    if (hySn.trimmed().isEmpty()) return lockermsg::noMember();
    if (!db::exists(QStringLiteral("select hy_sn from cy_hyxx where hy_sn=?"), {hySn})) return lockermsg::memberMissing();
    return QString();
}

// Marks the locker rented; false when it is not free any more (another desk
// rented it meanwhile, or it is damaged or held back).
bool takeLocker(const QString &lockerSn)
{
    // The yg_zt=0 condition makes checking and claiming one statement, so of two desks renting the
    // same free locker only one gets 1 affected row and the other gets false.
    return db::execSql(QStringLiteral("update cy_ygxx set yg_zt=1 where yg_sn=? and yg_zt=0"), {lockerSn}) == 1;
}

// The holder's own rental row of the locker, its values read for the write
// that follows; recordId 0 when nobody holds it.
HeldRental readHeld(const QString &condition, const QVariantList &binds)
{
    // Only a rental row (yc_zt=0) whose locker is still the member's yg_sn matches; once endRental
    // clears the member's locker, the row is no longer found. The caller's condition is pasted
    // into the SQL, and rowLock locks the rows for the caller's transaction.
    HeldRental h;
    {
        // The block closes this query before the two name lookups below run.
        QSqlQuery q = db::exec(
            QStringLiteral("select c.id,c.yg_sn,c.yc_begin,c.yc_yj,c.yc_zj,c.yc_note,c.yc_zyzt,b.hy_sn,b.hy_name,"
                           "b.hy_bh,b.yc_end,b.hy_dqrq,b.hk_sn "
                           "from cy_hyxx b inner join cy_ygczjl c on c.hy_sn=b.hy_sn and c.yg_sn=b.yg_sn "
                           "where b.yg_sn<>'' and c.yc_zt=0 and ")
                + condition + QStringLiteral(" order by c.id desc limit 1") + db::rowLock(),
            binds);
        // Nobody holds it: the default HeldRental with recordId 0 is returned.
        if (!q.next()) return h;
        h.recordId = q.value(0).toInt();
        h.lockerSn = q.value(1).toString();
        h.begin = q.value(2).toString();
        h.deposit = Money::fromDb(q.value(3));
        h.rent = Money::fromDb(q.value(4));
        h.note = q.value(5).toString();
        h.temporary = q.value(6).toInt() == 1;
        h.hySn = q.value(7).toString();
        h.holderName = q.value(8).toString();
        h.holderCard = q.value(9).toString();
        h.endDate = q.value(10).toString();
        h.holderExpiry = q.value(11).toString();
        h.holderType = q.value(12).toString();  // the card type's key until its name is read
    }
    // Replaces the card type key with its name; the locker name is read by the locker number of
    // the rental row.
    h.holderType = db::getScalar(QStringLiteral("select hk_name from cy_hyklx where hk_sn=?"), {h.holderType});
    h.lockerName = db::getScalar(QStringLiteral("select yg_name from cy_ygxx where yg_sn=?"), {h.lockerSn});
    return h;
}

// A late fee other than the one the overdue days give (as shown, to the
// cent) needs the right to change it.
QString lateFeeRefusal(const QString &endDate, Money fee, const QString &operatorName)
{
    // Example: parameter "2.5" and an end date 3 days before today give 7.5; a fee of 7.5 or 7.50
    // passes, while 5 needs ChangeLateFee.
    const Money due = lateFee(db::loadParameters().cs_ygje, overdueDays(endDate, db::Clock::today()));
    // The rounded value also passes, so a fee typed as the screen shows it to the cent is accepted
    // without the right.
    if (fee == due || fee == due.roundedTo2()) return QString();
    return admin::refusalFor(operatorName, admin::Right::ChangeLateFee);
}

// Ends a rental: the refund and late fee as one payment, the rental row
// ended, an end row, the locker free and the member without locker. The
// payment and end rows carry the operator of the rental they end.
void endRental(const HeldRental &h, Money fee)
{
    const QString now = db::Clock::nowText();
    // The operator who made the rental, not the one ending it, is written to both rows below.
    const QString rentedBy =
        db::getScalar(QStringLiteral("select a_name from cy_ygczjl where id=?"), {h.recordId});
    // The fee goes in as yj_zj and the refunded deposit as a negative yj_yj: deposit 50 and fee 6
    // give a row of 6 and -50.
    db::execSql(QStringLiteral("insert into cy_ygjf (yg_sn,yj_rq,yj_zj,yj_yj,a_name,hy_sn) values (?,?,?,?,?,?)"),
                {h.lockerSn, now, fee.toDb(), (-h.deposit).toDb(), rentedBy, h.hySn});
    // yc_th=1 marks the rental row as ended.
    db::execSql(QStringLiteral("update cy_ygczjl set yc_th=1 where id=?"), {h.recordId});
    db::execSql(QStringLiteral("update cy_ygxx set yg_zt=0 where yg_sn=?"), {h.lockerSn});
    // The end row has yc_zt=1 (listed as 退柜) and empty begin and end dates, so
    // rentalHistoryStatement, which needs yc_end, leaves it out.
    db::execSql(QStringLiteral("insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_rq,"
                               "yc_zyzt,yc_th,yc_note,a_name) values (?,?,'','',?,?,0,1,?,0,0,'',?)"),
                {h.hySn, h.lockerSn, fee.toDb(), (-h.deposit).toDb(), now, rentedBy});
    // The yg_sn condition clears the member only while they still hold this locker.
    db::execSql(QStringLiteral("update cy_hyxx set yg_sn='',yc_end='' where hy_sn=? and yg_sn=?"),
                {h.hySn, h.lockerSn});
}

}  // namespace

// Any code other than 0 to 3 gives empty text.
QString lockerStateText(int state)
{
    switch (state) {
    case 0: return QStringLiteral("可用");
    case 1: return QStringLiteral("已租");
    case 2: return QStringLiteral("损坏");
    case 3: return QStringLiteral("占用");
    default: return QString();
    }
}

// ---------------------------------------------------------------- lockers

db::Statement lockerListStatement()
{
    return {QStringLiteral("select id,yg_sn,yg_name,yg_yj,yg_zt,yg_note,") + stateCase()
                + QStringLiteral(" from cy_ygxx order by id"),
            {}};
}

// The number width comes from the end text: begin "1" and end "010" give width 3, so prefix+"001"
// to prefix+"010". Text that is not a number reads as 0.
QStringList seriesNumbers(const LockerSeries &series)
{
    const QString endText = series.endText.trimmed();
    const qint64 begin = series.beginText.trimmed().toLongLong();
    const qint64 end = endText.toLongLong();
    QStringList numbers;
    if (begin > end) return numbers;
    // qMax keeps the width at least 1 when the end text is empty.
    const int width = qMax(1, endText.size());
    const QString prefix = db::cleanInput(series.prefix.trimmed());
    for (qint64 n = begin; n <= end; ++n)
        numbers << prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return numbers;
}

SeriesResult createLockerSeries(const LockerSeries &series)
{
    SeriesResult result;
    // A backwards range is refused before any transaction is opened.
    if (series.beginText.trimmed().toLongLong() > series.endText.trimmed().toLongLong()) {
        result.refusal = lockermsg::seriesBackwards();
        return result;
    }
    const QString note = db::cleanInput(series.note.trimmed());
    // One transaction covers the whole series; numbers already present are listed in skipped
    // rather than refusing the series.
    db::Transaction transaction;
    for (const QString &sn : seriesNumbers(series)) {
        if (db::exists(QStringLiteral("select yg_sn from cy_ygxx where yg_sn=?"), {sn})) {
            result.skipped << sn;
            continue;
        }
        const QString name = series.nameWithSuffix ? sn + QStringLiteral("衣柜") : sn;
        db::execSql(QStringLiteral("insert into cy_ygxx (yg_sn,yg_name,yg_yj,yg_note,yg_zt,yg_zj) values (?,?,?,?,0,0)"),
                    {sn, name, series.deposit.toDb(), note});
        result.created << sn;
    }
    transaction.commit();
    return result;
}

QString modifyLocker(const LockerEdit &e)
{
    if (e.sn.trimmed().isEmpty()) return lockermsg::numberMissing();
    if (e.name.trimmed().isEmpty()) return lockermsg::nameMissing();
    const QString sn = db::cleanInput(e.sn.trimmed());
    db::Transaction transaction;
    // Uniqueness of the number is checked against every locker except the one being edited.
    if (db::exists(QStringLiteral("select yg_sn from cy_ygxx where yg_sn=? and id<>?"), {sn, e.id}))
        return lockermsg::numberTaken();
    // Locks the edited row and reads its current number for the rental check.
    const QString oldSn = db::getScalar(QStringLiteral("select yg_sn from cy_ygxx where id=?") + db::rowLock(), {e.id});
    // Members point to a locker by its number, so a locker someone holds may not be renumbered;
    // other fields can still be changed.
    if (oldSn != sn && !oldSn.isEmpty()
        && db::exists(QStringLiteral("select hy_sn from cy_hyxx where yg_sn=?"), {oldSn}))
        return lockermsg::rentedNoRenumber();
    db::execSql(QStringLiteral("update cy_ygxx set yg_sn=?,yg_name=?,yg_yj=?,yg_zt=?,yg_note=? where id=?"),
                {sn, db::cleanInput(e.name.trimmed()), e.deposit.toDb(), e.state, db::cleanInput(e.note.trimmed()),
                 e.id});
    transaction.commit();
    return QString();
}

QString deleteLockers(const QList<int> &ids)
{
    // Every id is checked before any delete, so a refusal for one locker leaves all of them in
    // place.
    db::Transaction transaction;
    for (int id : ids) {
        const QString sn = db::getScalar(QStringLiteral("select yg_sn from cy_ygxx where id=?") + db::rowLock(), {id});
        if (!sn.isEmpty() && db::exists(QStringLiteral("select hy_sn from cy_hyxx where yg_sn=?"), {sn}))
            return lockermsg::rentedNoDelete(sn);
    }
    for (int id : ids) db::execSql(QStringLiteral("delete from cy_ygxx where id=?"), {id});
    transaction.commit();
    return QString();
}

// ---------------------------------------------------------------- overview

QList<LockerTile> lockerOverview(const QString &key, int stateFilter, const QDate &today)
{
    // The outer join keeps lockers nobody holds, with empty holder fields.
    QString sql = QStringLiteral("select a.id,a.yg_sn,a.yg_name,a.yg_zt,a.yg_note,b.hy_bh,b.hy_name,b.yc_end,b.hy_sn "
                                 "from cy_ygxx a left outer join cy_hyxx b on a.yg_sn=b.yg_sn "
                                 "where a.yg_sn like ?")
                  + db::likeEscape();
    QVariantList binds{db::containsPattern(db::cleanInput(key.trimmed()))};
    // A negative filter lists every state.
    if (stateFilter >= 0) {
        sql += QStringLiteral(" and a.yg_zt=?");
        binds << stateFilter;
    }
    sql += QStringLiteral(" order by a.yg_sn");
    QList<LockerTile> tiles;
    {
        QSqlQuery q = db::exec(sql, binds);
        while (q.next()) {
            LockerTile t;
            t.id = q.value(0).toInt();
            t.sn = q.value(1).toString();
            t.name = q.value(2).toString();
            t.state = q.value(3).toInt();
            t.note = q.value(4).toString();
            t.holderCard = q.value(5).toString();
            t.holderName = q.value(6).toString();
            t.endDate = q.value(7).toString();
            t.holderSn = q.value(8).toString();
            // A locker marked rented that nobody holds shows no state.
            t.stateText = t.state == 1 && t.holderCard.isEmpty() ? QString() : lockerStateText(t.state);
            tiles << t;
        }
    }
    // Runs after the query above has closed: for each held tile, the latest rental row of that
    // member and locker decides whether it is temporary (yc_zyzt 1).
    const QString todayText = day(today);
    for (LockerTile &t : tiles) {
        if (!t.holderSn.isEmpty())
            t.temporary = db::getScalar(QStringLiteral("select yc_zyzt from cy_ygczjl where hy_sn=? and yg_sn=? "
                                                       "order by id desc limit 1"),
                                        {t.holderSn, t.sn})
                          == QLatin1String("1");
        // Order matters: an end date before today marks the tile overdue whatever its state; then
        // damaged or held back, then rented or temporary; everything else, including a rented
        // locker with no holder, is free.
        if (!t.endDate.isEmpty() && t.endDate < todayText) t.kind = TileKind::Overdue;
        else if (t.stateText == lockerStateText(2) || t.stateText == lockerStateText(3)) t.kind = TileKind::Unusable;
        else if (t.stateText == lockerStateText(1)) t.kind = t.temporary ? TileKind::Temporary : TileKind::Rented;
        else t.kind = TileKind::Free;
    }
    return tiles;
}

// from is bound as the lower bound as given; a negative rentState lists both rental (0) and end
// (1) rows.
db::Statement rentalRecordsStatement(const QString &lockerKey, const QString &from, const QString &to, int rentState)
{
    db::Statement s{QStringLiteral("select a.id,a.hy_sn,a.yg_sn,a.yc_rq,a.yc_begin,a.yc_end,a.yc_zj,a.yc_yj,a.yc_note,"
                                   "a.yc_zt,b.hy_bh,b.hy_name,case when a.yc_zt=1 then '退柜' else '租用' end as ygzt "
                                   "from cy_ygczjl a,cy_hyxx b where a.hy_sn=b.hy_sn and a.yg_sn like ?")
                        + db::likeEscape() + QStringLiteral(" and a.yc_rq>=? and a.yc_rq<=?"),
                    {db::containsPattern(db::cleanInput(lockerKey.trimmed())), from, dayRange(from, to).toText()}};
    if (rentState >= 0) {
        s.sql += QStringLiteral(" and a.yc_zt=?");
        s.binds << rentState;
    }
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

// The member text is matched against card number, short code, name and running number with one
// pattern; the join leaves out payments whose member row is absent.
db::Statement lockerPaymentsStatement(const QString &lockerKey, const QString &memberKey, const QString &from,
                                      const QString &to)
{
    const QString member = db::containsPattern(db::cleanInput(memberKey.trimmed()));
    const QString esc = db::likeEscape();
    return {QStringLiteral("select a.id,a.yg_sn,a.yj_rq,a.yj_zj,a.yj_yj,a.a_name,a.hy_sn,b.hy_bh,b.hy_name "
                           "from cy_ygjf a,cy_hyxx b where a.hy_sn=b.hy_sn and a.yj_rq>=? and a.yj_rq<=? "
                           "and a.yg_sn like ?")
                + esc + QStringLiteral(" and (b.hy_bh like ?") + esc + QStringLiteral(" or b.hy_jm like ?") + esc
                + QStringLiteral(" or b.hy_name like ?") + esc + QStringLiteral(" or b.hy_sn like ?") + esc
                + QStringLiteral(") order by a.id desc"),
            {from, dayRange(from, to).toText(), db::containsPattern(db::cleanInput(lockerKey.trimmed())), member,
             member, member, member}};
}

// With all false only free lockers (yg_zt 0) are offered.
QList<LockerRow> pickableLockers(bool all)
{
    QList<LockerRow> rows;
    QSqlQuery q = db::exec(QStringLiteral("select yg_sn,yg_name,yg_yj,yg_zt,yg_note from cy_ygxx")
                           + (all ? QString() : QStringLiteral(" where yg_zt=0")) + QStringLiteral(" order by id"));
    while (q.next()) {
        LockerRow r;
        r.sn = q.value(0).toString();
        r.name = q.value(1).toString();
        r.deposit = Money::fromDb(q.value(2));
        r.state = q.value(3).toInt();
        r.stateText = lockerStateText(r.state);
        r.note = q.value(4).toString();
        rows << r;
    }
    return rows;
}

// sn stays empty when no locker has the number.
LockerRow findLocker(const QString &sn)
{
    LockerRow r;
    QSqlQuery q = db::exec(QStringLiteral("select yg_sn,yg_name,yg_yj,yg_zt,yg_note from cy_ygxx where yg_sn=?"), {sn});
    if (q.next()) {
        r.sn = q.value(0).toString();
        r.name = q.value(1).toString();
        r.deposit = Money::fromDb(q.value(2));
        r.state = q.value(3).toInt();
        r.stateText = lockerStateText(r.state);
        r.note = q.value(4).toString();
    }
    q.finish();
    return r;
}

// ---------------------------------------------------------------- rules

int overdueDays(const QString &endDate, const QDate &today)
{
    // Empty or not past gives 0; an end 3 days before today gives 3, and an end that does not
    // parse gives 0.
    if (endDate.isEmpty() || endDate >= day(today)) return 0;
    const QDate end = QDate::fromString(endDate, dayFormat);
    return end.isValid() ? int(end.daysTo(today)) : 0;
}

Money lateFee(const QString &lateFeePerDay, int days)
{
    if (days <= 0) return Money();
    // A per-day parameter that does not parse counts as zero.
    return Money::parse(lateFeePerDay).value_or(Money()) * qint64(days);
}

QDate defaultRentalEnd(const QDate &today) { return today.addDays(30); }

// Three months from the current end, or from today when the end is empty or does not parse.
QDate proposedRenewalEnd(const QString &currentEnd, const QDate &today)
{
    const QDate end = QDate::fromString(currentEnd, dayFormat);
    return (end.isValid() ? end : today).addMonths(3);
}

QString checkRentalDates(const QDate &begin, const QDate &end, const QDate &today)
{
    // An end of today and a begin equal to the end both pass.
    if (day(end) < day(today)) return lockermsg::endBeforeToday();
    if (day(begin) > day(end)) return lockermsg::beginAfterEnd();
    return QString();
}

QString heldLocker(const QString &hySn)
{
    return db::getScalar(QStringLiteral("select a.yg_sn from cy_hyxx a,cy_ygxx b where a.yg_sn=b.yg_sn and a.hy_sn=?"),
                         {hySn});
}

RentResult rentLocker(const RentRequest &r, const QDate &today)
{
    RentResult result;
    result.refusal = memberRefusal(r.hySn);
    if (!result.refusal.isEmpty()) return result;
    // A temporary rental is for today only, whatever dates were asked.
    const QDate begin = r.temporary ? today : r.begin;
    const QDate end = r.temporary ? today : r.end;
    result.refusal = checkRentalDates(begin, end, today);
    if (!result.refusal.isEmpty()) return result;

    db::Transaction transaction;
    // Locking the member row keeps two desks from renting for the same member at once.
    const QString held =
        db::getScalar(QStringLiteral("select yg_sn from cy_hyxx where hy_sn=?") + db::rowLock(), {r.hySn});
    // Refused when the member already holds this locker or any member holds it.
    if (held == r.lockerSn || db::exists(QStringLiteral("select hy_sn from cy_hyxx where yg_sn=?"), {r.lockerSn})) {
        result.refusal = lockermsg::notFree();
        return result;
    }
    // Replacing ends the old rental with no late fee, refunding its deposit through endRental; a
    // locker held without a rental row is just freed.
    if (!held.isEmpty()) {
        if (!r.replaceHeld) {
            result.refusal = lockermsg::alreadyHolds(held);
            return result;
        }
        const HeldRental old = readHeld(QStringLiteral("b.hy_sn=?"), {r.hySn});
        if (old.recordId != 0) {
            endRental(old, Money());
        } else {
            // A locker held without a rental row of the member: let it go.
            db::execSql(QStringLiteral("update cy_ygxx set yg_zt=0 where yg_sn=?"), {held});
            db::execSql(QStringLiteral("update cy_hyxx set yg_sn='',yc_end='' where hy_sn=?"), {r.hySn});
        }
        result.replaced = held;
    }
    // Claiming fails when the locker stopped being free; the transaction is left uncommitted and
    // replaced is cleared.
    if (!takeLocker(r.lockerSn)) {
        result.refusal = lockermsg::notFree();
        result.replaced.clear();
        return result;
    }
    const QString now = db::Clock::nowText();
    // A temporary rental pays no rent and is written with yc_ts 1 and yc_zyzt 1; a normal one
    // stores the days from begin to end, such as 30 for the default end.
    const Money rent = r.temporary ? Money() : r.rent;
    const QString note = db::cleanInput(r.note.trimmed()).left(64);
    if (r.temporary)
        db::execSql(QStringLiteral("insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_note,"
                                   "yc_rq,yc_zyzt,yc_th,a_name) values (?,?,?,?,?,?,1,0,?,?,1,0,?)"),
                    {r.hySn, r.lockerSn, day(begin), day(end), rent.toDb(), r.deposit.toDb(), note, now,
                     r.operatorName});
    else
        db::execSql(QStringLiteral("insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_note,"
                                   "yc_rq,yc_zyzt,a_name) values (?,?,?,?,?,?,?,0,?,?,0,?)"),
                    {r.hySn, r.lockerSn, day(begin), day(end), rent.toDb(), r.deposit.toDb(),
                     qint64(begin.daysTo(end)), note, now, r.operatorName});
    // Rent and deposit are paid as positive amounts; endRental later records the deposit negated.
    db::execSql(QStringLiteral("insert into cy_ygjf (yg_sn,yj_rq,yj_zj,yj_yj,hy_sn,a_name) values (?,?,?,?,?,?)"),
                {r.lockerSn, now, rent.toDb(), r.deposit.toDb(), r.hySn, r.operatorName});
    // The member's link is what readHeld, heldLocker and the overview find the rental by.
    db::execSql(QStringLiteral("update cy_hyxx set yg_sn=?,yc_end=? where hy_sn=?"), {r.lockerSn, day(end), r.hySn});
    transaction.commit();
    return result;
}

// Staging checks only the dates and that the locker is free; it neither needs a member nor claims
// the locker, and replaces the operator's previous staged row.
QString stageRental(const RentRequest &r, const QDate &today)
{
    const QString dates = checkRentalDates(r.begin, r.end, today);
    if (!dates.isEmpty()) return dates;
    db::Transaction transaction;
    // The state is compared as text, so a locker that is missing also reads as not free.
    if (db::getScalar(QStringLiteral("select yg_zt from cy_ygxx where yg_sn=?"), {r.lockerSn}) != QLatin1String("0"))
        return lockermsg::notFree();
    db::execSql(QStringLiteral("delete from cy_ygczjl where hy_sn=? and a_name=?"), {temp, r.operatorName});
    db::execSql(QStringLiteral("insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_note,"
                               "yc_rq,yc_zyzt,a_name) values (?,?,?,?,?,?,?,0,?,?,0,?)"),
                {temp, r.lockerSn, day(r.begin), day(r.end), r.rent.toDb(), r.deposit.toDb(),
                 qint64(r.begin.daysTo(r.end)), db::cleanInput(r.note.trimmed()).left(64), db::Clock::nowText(),
                 r.operatorName});
    transaction.commit();
    return QString();
}

void dropStagedRentals(const QString &operatorName)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_ygczjl where hy_sn=? and a_name=?"), {temp, operatorName});
    transaction.commit();
}

HeldRental heldRental(const QString &lockerSn) { return readHeld(QStringLiteral("b.yg_sn=?"), {lockerSn}); }

HeldRental memberRental(const QString &hySn) { return readHeld(QStringLiteral("b.hy_sn=?"), {hySn}); }

// readHeld runs inside this transaction, so the rows it returns stay locked while the fee is
// checked and the rental is ended.
ReturnResult returnLocker(const QString &lockerSn, Money fee, const QString &operatorName)
{
    ReturnResult result;
    db::Transaction transaction;
    const HeldRental h = heldRental(lockerSn);
    if (h.recordId == 0) {
        result.refusal = lockermsg::notRented();
        return result;
    }
    result.refusal = lateFeeRefusal(h.endDate, fee, operatorName);
    if (!result.refusal.isEmpty()) return result;
    endRental(h, fee);
    transaction.commit();
    result.hySn = h.hySn;
    return result;
}

// The amount and late fee are added together to the rental's rent and paid as one row with no
// deposit: 90 and 6 add 96.
QString renewLocker(const RenewRequest &r, const QDate &today)
{
    if (day(r.newEnd) < day(today)) return lockermsg::endBeforeToday();
    db::Transaction transaction;
    const HeldRental h = memberRental(r.hySn);
    if (h.recordId == 0) return lockermsg::holdsNone();
    if (const QString refusal = lateFeeRefusal(h.endDate, r.fee, r.operatorName); !refusal.isEmpty()) return refusal;
    const Money amount = r.amount + r.fee;
    db::execSql(QStringLiteral("update cy_ygczjl set yc_zj=yc_zj+?,yc_end=? where id=?"),
                {amount.toDb(), day(r.newEnd), h.recordId});
    db::execSql(QStringLiteral("update cy_hyxx set yc_end=? where hy_sn=?"), {day(r.newEnd), r.hySn});
    db::execSql(QStringLiteral("insert into cy_ygjf (yg_sn,yj_rq,yj_zj,yj_yj,hy_sn,a_name) values (?,?,?,0,?,?)"),
                {h.lockerSn, db::Clock::nowText(), amount.toDb(), r.hySn, r.operatorName});
    transaction.commit();
    return QString();
}

// Only rows with an end date are listed, which leaves out the end rows that endRental writes.
db::Statement rentalHistoryStatement(const QString &lockerSn)
{
    return {QStringLiteral("select id,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_note from cy_ygczjl "
                           "where yc_end<>'' and yg_sn=? order by id desc"),
            {lockerSn}};
}

}  // namespace services
