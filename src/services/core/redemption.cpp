/*
 * Keeps each operator's redemption cart as cy_dhsptmp rows and turns it into cy_dhsp redemptions.
 * Adding a line prices it in whole points before writing the cart row: goods cost quantity times
 * unit points, and membership days come from the exchange rate. Confirming locks the member's cart
 * rows and takes the total from the member only when the points still cover it. It then writes
 * each redemption with a zero-priced sales row linked through dh_id, lowers stock, moves the
 * expiry date and clears the cart in the same transaction. deleteRedemption reads the locked row
 * and reverses each of those steps from its stored quantity, points and days.
 */
#include "services/core/redemption.h"

#include "desk/core/paymentkinds.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/routines.h"
#include "admin/core/rights.h"
#include "db/sql.h"

#include <QSqlQuery>
#include <QVector>

namespace services {
namespace {

using db::Money;

// The stored form of hy_dqrq and of the dates the preview computes; text in any other form counts
// as no date.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// Empty when expiry does not parse as dateFormat, so the preview shows no date and moveExpiry
// leaves the row untouched.
QString expiryAfter(const QString &expiry, qint64 days)
{
    const QDate date = QDate::fromString(expiry, dateFormat);
    return date.isValid() ? date.addDays(days).toString(dateFormat) : QString();
}

// Moves the member's expiry date by `days` from its value as stored now,
// the member row held until the commit; a card without one keeps none.
void moveExpiry(const QString &hySn, qint64 days)
{
    // Nothing to move: the member row is neither read nor locked.
    if (days == 0) return;
    // The row lock reads the value as it stands now and holds it, so the days are added to the
    // current expiry rather than to one read earlier by the dialog.
    const QString expiry =
        db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn=?") + db::rowLock(), {hySn});
    const QString moved = expiryAfter(expiry, days);
    if (!moved.isEmpty())
        db::execSql(QStringLiteral("update cy_hyxx set hy_dqrq=? where hy_sn=?"), {moved, hySn});
}

// A goods line changes the stock of a stocked item; membership days have none.
void moveStock(const QString &gSn, qint64 quantity)
{
    // Membership days have no stock row; the g_jrkc<>0 condition below also leaves goods that keep
    // no stock unchanged.
    if (gSn == membershipGoods || quantity == 0) return;
    // The quantity goes through Money so it has the stored form of g_kc; positive raises the
    // stock, negative lowers it.
    db::execSql(QStringLiteral("update cy_goods set g_kc=coalesce(g_kc,0)+? where g_sn=? and g_jrkc<>0"),
                {Money::fromInt(quantity).toDb(), gSn});
}

// One cart row stamped with the current clock text; goods lines carry 0 days, membership lines
// quantity 1 and the days bought.
void insertCartLine(const QString &hySn, const QString &gSn, qint64 quantity, qint64 points, qint64 days,
                    const QString &note, const QString &operatorName)
{
    db::execSql(QStringLiteral("insert into cy_dhsptmp (hy_sn,g_sn,dh_rq,dh_sl,dh_jf,dh_ts,dh_note,a_name) "
                               "values (?,?,?,?,?,?,?,?)"),
                {hySn, gSn, db::Clock::nowText(), quantity, points, days, note, operatorName});
}

}  // namespace

// The inner join on the card type makes a member whose hk_sn matches no cy_hyklx row count as
// missing.
std::optional<RedeemMember> loadRedeemMember(const QString &hySn)
{
    QSqlQuery q = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.hk_name,a.hy_jf,a.hy_dqrq "
                                          "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_sn=?"),
                           {hySn});
    if (!q.next()) return std::nullopt;
    RedeemMember m;
    m.hySn = q.value(0).toString();
    m.cardNo = q.value(1).toString();
    m.name = q.value(2).toString();
    m.typeName = q.value(3).toString();
    // Truncated to whole points, so 12.9 stored points show as 12.
    m.points = Money::fromDb(q.value(4)).truncated();
    m.expiry = q.value(5).toString();
    return m;
}

// A blank key after trimming lists every redeemable goods; otherwise name, short code and code are
// each matched against the same escaped contains pattern.
db::Statement redeemableGoodsQuery(const QString &key)
{
    const QString typed = key.trimmed();
    QString sql = QStringLiteral("select g_sn,g_name,g_jm,g_kc,g_dhjf from cy_goods where g_dhsp<>0");
    QVariantList binds;
    if (!typed.isEmpty()) {
        const QString like = QStringLiteral(" like ?") + db::likeEscape();
        sql += QStringLiteral(" and (g_name") + like + QStringLiteral(" or g_jm") + like + QStringLiteral(" or g_sn")
               + like + QStringLiteral(")");
        const QString pattern = db::containsPattern(typed);
        binds = {pattern, pattern, pattern};
    }
    return {sql + QStringLiteral(" order by g_sn"), binds};
}

db::Statement cartQuery(const QString &operatorName)
{
    // a.* brings every cart column, id among them, which deleteCartLine takes to remove one line.
    return {QStringLiteral("select a.*,b.g_name from cy_dhsptmp a,cy_goods b where a.g_sn=b.g_sn and a.a_name=? "
                           "order by a.id"),
            {operatorName}};
}

void clearCart(const QString &operatorName)
{
    db::Transaction transaction;
    // Removes every cart row of the operator, whichever member it was added for.
    db::execSql(QStringLiteral("delete from cy_dhsptmp where a_name=?"), {operatorName});
    transaction.commit();
}

qint64 cartPoints(const QString &operatorName)
{
    // Sums the operator's lines for all members; coalesce gives 0 for an empty cart.
    return db::getScalar(QStringLiteral("select coalesce(sum(dh_jf),0) from cy_dhsptmp where a_name=?"),
                         {operatorName})
        .toLongLong();
}

std::optional<RedeemGoods> loadRedeemGoods(const QString &gSn)
{
    QSqlQuery q = db::exec(QStringLiteral("select g_sn,g_name,g_dhjf,g_kc from cy_goods where g_sn=?"), {gSn});
    if (!q.next()) return std::nullopt;
    RedeemGoods g;
    g.gSn = q.value(0).toString();
    g.name = q.value(1).toString();
    // Unit points are truncated like member points, so cart costs stay whole numbers.
    g.unitPoints = Money::fromDb(q.value(2)).truncated();
    g.stock = Money::fromDb(q.value(3));
    return g;
}

// Compared as Money so a fractional stock counts: a stock of 2.5 is above 2 but below 3.
bool aboveStock(const RedeemGoods &goods, qint64 quantity) { return goods.stock < Money::fromInt(quantity); }

QString addGoodsLine(const GoodsLine &line, qint64 *points)
{
    // A quantity of 0 passes and adds a line costing 0 points.
    if (line.quantity < 0) return redeemmsg::negativeQuantity;
    db::Transaction transaction;
    const std::optional<RedeemGoods> goods = loadRedeemGoods(line.gSn);
    if (!goods) return redeemmsg::noGoods;
    // For example 3 units at 40 points cost 120. The member's points are not checked here;
    // confirmRedemption compares them with the whole cart.
    const qint64 cost = line.quantity * goods->unitPoints;
    insertCartLine(line.hySn, line.gSn, line.quantity, cost, 0, db::cleanInput(line.note.trimmed()),
                   line.operatorName);
    transaction.commit();
    // Set only after the commit, and only when a pointer was given.
    if (points) *points = cost;
    return QString();
}

ExchangeRate exchangeRate(const QString &cs_dhjf, const QString &cs_dhts)
{
    ExchangeRate rate;
    // toLongLong yields 0 for empty or non-numeric text, which leaves the rate unusable.
    rate.pointsPerUnit = cs_dhjf.trimmed().toLongLong();
    rate.daysPerUnit = cs_dhts.trimmed().toLongLong();
    return rate;
}

qint64 daysFor(qint64 points, const ExchangeRate &rate)
{
    if (!rate.usable() || points <= 0) return 0;
    // Integer division comes first: 250 points at 100 points per 30 days buy 2 units, so 60 days,
    // and the remaining 50 points buy nothing.
    return points / rate.pointsPerUnit * rate.daysPerUnit;
}

QString membershipPreview(qint64 days, const QString &expiry)
{
    return QStringLiteral("会籍增加%1天，截止日期是 %2").arg(days).arg(expiryAfter(expiry, days));
}

QString addMembershipLine(const MembershipLine &line, qint64 *days)
{
    if (!line.rate.usable()) return redeemmsg::noRate;
    db::Transaction transaction;
    const std::optional<RedeemMember> member = loadRedeemMember(line.hySn);
    if (!member) return redeemmsg::noMember;
    // Only this line is compared with the held points; lines already in the cart are not added in.
    if (line.points > member->points) return redeemmsg::morePointsThanHeld;
    // A text that does not parse also gives a null date, so an unparseable expiry is refused like
    // an empty one.
    if (QDate::fromString(member->expiry, dateFormat).isNull()) return redeemmsg::noExpiry;
    // The line keeps every entered point even when daysFor leaves part of them unused.
    const qint64 bought = daysFor(line.points, line.rate);
    // The note is the preview text, so the cart and the redemption show the days and the new end
    // date computed at this moment.
    insertCartLine(line.hySn, membershipGoods, 1, line.points, bought, membershipPreview(bought, member->expiry),
                   line.operatorName);
    transaction.commit();
    if (days) *days = bought;
    return QString();
}

qint64 deleteCartLine(const QString &operatorName, qint64 id)
{
    db::Transaction transaction;
    // Both the read and the delete are limited to the operator's own rows, so another operator's
    // line id deletes nothing.
    const qint64 points = db::getScalar(QStringLiteral("select dh_jf from cy_dhsptmp where id=? and a_name=?")
                                            + db::rowLock(),
                                        {id, operatorName})
                              .toLongLong();
    // When no row went, 0 is returned without a commit.
    if (db::execSql(QStringLiteral("delete from cy_dhsptmp where id=? and a_name=?"), {id, operatorName}) == 0)
        return 0;
    transaction.commit();
    return points;
}

Confirmation confirmRedemption(const QString &hySn, const QString &operatorName)
{
    struct Line {
        QString gSn, rq, note;
        qint64 quantity, points, days;
    };
    Confirmation result;
    db::Transaction transaction;
    // The right is tested inside the transaction, before any cart row is read or locked.
    result.refusal = admin::refusalFor(operatorName, admin::Right::AddRedemption);
    if (!result.refusal.isEmpty()) return result;
    QVector<Line> lines;
    qint64 total = 0, days = 0;
    {
        // Only this member's lines are taken, locked, in the order they were added.
        QSqlQuery q = db::exec(QStringLiteral("select g_sn,dh_rq,dh_note,dh_sl,dh_jf,dh_ts from cy_dhsptmp "
                                              "where a_name=? and hy_sn=? order by id")
                                   + db::rowLock(),
                               {operatorName, hySn});
        while (q.next()) {
            lines.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong()});
            total += lines.last().points;
            days += lines.last().days;
        }
    }
    // Checked before the member, so an empty cart is refused even for an unknown member.
    if (lines.isEmpty()) {
        result.refusal = redeemmsg::emptyCart;
        return result;
    }
    if (!db::exists(QStringLiteral("select hy_sn from cy_hyxx where hy_sn=?"), {hySn})) {
        result.refusal = redeemmsg::noMember;
        return result;
    }
    // The points leave the member's stored points only while they cover the
    // whole cart, whatever another desk took meanwhile.
    const Money cost = Money::fromInt(total);
    // The update changes exactly one row only when the member exists and holds at least the total.
    // For example, 120 points held against a 150-point cart change no row and give the refusal.
    if (db::execSql(QStringLiteral("update cy_hyxx set hy_jf=coalesce(hy_jf,0)-? where hy_sn=? "
                                   "and coalesce(hy_jf,0)>=?"),
                    {cost.toDb(), hySn, cost.toDb()})
        != 1) {
        result.refusal = redeemmsg::cartAbovePoints;
        return result;
    }
    for (const Line &line : lines) {
        db::execSql(QStringLiteral("insert into cy_dhsp (hy_sn,g_sn,dh_rq,dh_sl,dh_jf,dh_ts,dh_note,a_name) "
                                   "values (?,?,?,?,?,?,?,?)"),
                    {hySn, line.gSn, line.rq, line.quantity, line.points, line.days, line.note, operatorName});
        // The member's row is held since the points were taken, so no other
        // desk adds a redemption of this member before the commit: the
        // highest id of the member's redemptions is the row just written.
        const qint64 id =
            db::scalar(QStringLiteral("select max(id) from cy_dhsp where hy_sn=?"), {hySn}).toLongLong();
        // The sales ledger mirror: price and total 0, the quantity as Money, a rate of 1, paid by
        // points, empty u_name, and dh_id linking it back so deleteRedemption can remove it.
        db::execSql(QStringLiteral("insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_dj,hx_sl,hx_zje,hx_dzl,hx_fkfs,hx_note,"
                                   "u_name,a_name,dh_id) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {hySn, line.rq, line.gSn, Money().toDb(), Money::fromInt(line.quantity).toDb(), Money().toDb(),
                     Money::fromInt(1).toDb(), int(desk::PayPoints), line.note, QStringLiteral(""), operatorName,
                     id});
        // Negative quantity lowers the stock of stocked goods.
        moveStock(line.gSn, -line.quantity);
    }
    // The days of all lines summed; goods lines add 0.
    moveExpiry(hySn, days);
    clearCart(operatorName);
    transaction.commit();
    // Counts the cart lines read for this member, each of which became one redemption.
    result.lines = lines.size();
    return result;
}

bool deleteRedemption(const QString &hySn, qint64 id)
{
    db::Transaction transaction;
    // Read by id and member together, so an id belonging to another member returns false.
    QSqlQuery row = db::exec(QStringLiteral("select g_sn,dh_sl,dh_jf,dh_ts from cy_dhsp where id=? and hy_sn=?")
                                 + db::rowLock(),
                             {id, hySn});
    if (!row.next()) return false;
    const QString gSn = row.value(0).toString();
    const qint64 quantity = row.value(1).toLongLong();
    const qint64 points = row.value(2).toLongLong();
    const qint64 days = row.value(3).toLongLong();
    // Frees the query's result before the following statements run.
    row.finish();
    // No row deleted: false without a commit.
    if (db::execSql(QStringLiteral("delete from cy_dhsp where id=?"), {id}) == 0) return false;
    db::execSql(QStringLiteral("delete from cy_hyxf where dh_id=?"), {id});
    // The points come back in full with no upper bound.
    db::execSql(QStringLiteral("update cy_hyxx set hy_jf=coalesce(hy_jf,0)+? where hy_sn=?"),
                {Money::fromInt(points).toDb(), hySn});
    moveStock(gSn, quantity);
    // Negative days move the expiry earlier by what the redemption added; a member without a valid
    // expiry keeps none.
    moveExpiry(hySn, -days);
    transaction.commit();
    return true;
}

}  // namespace services
