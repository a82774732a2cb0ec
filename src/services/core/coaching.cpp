/*
 * Holds the coaching data logic: items in cy_sjxm, purchases in cy_sjjl with sj_sysl as the
 * lessons left, and lessons taken in cy_sjxf. Functions that return a message check their input
 * first and give a message text, or an empty string on success. Their reads and writes run inside
 * a db::Transaction that is committed only as the last step, so every early return leaves it
 * uncommitted. Query builders return a db::Statement whose binds are pushed in the same order as
 * the placeholders they append, which is why each condition helper takes the bind list and appends
 * to both.
 */
#include "services/core/coaching.h"

#include "db/clock.h"
#include "db/dayrange.h"
#include "db/engine.h"
#include "db/routines.h"
#include "admin/core/rights.h"
#include "members/core/staff.h"

#include <QSqlQuery>

namespace services {

using db::Money;

namespace {

// " and (a.hy_bh like ? or a.hy_jm like ? or a.hy_name like ? or a.hy_sn
// like ?)" on the member table with the alias, the cleaned text bound four
// times; empty when there is no text.
QString memberCondition(const QString &alias, const QString &text, QVariantList &binds)
{
    // When nothing is left after trimming and cleaning, neither SQL nor binds are added, so the
    // caller's placeholders and binds stay aligned.
    const QString cleaned = db::cleanInput(text.trimmed());
    if (cleaned.isEmpty()) return QString();
    const QString pattern = db::containsPattern(cleaned);
    // One bind for each of the four like placeholders, in column order.
    for (int i = 0; i < 4; ++i) binds << pattern;
    // %1 is the alias and %2 the db::likeEscape text placed after each placeholder; alias "b"
    // gives "b.hy_bh like ?…" and so on.
    return QStringLiteral(" and (%1.hy_bh like ?%2 or %1.hy_jm like ?%2 or %1.hy_name like ?%2 or %1.hy_sn like ?%2)")
        .arg(alias, db::likeEscape());
}

// " and a.u_name=? and a.sx_name=?" for the coach and item chosen.
QString coachItemCondition(const QString &alias, const OverviewFilter &filter, QVariantList &binds)
{
    QString sql;
    // Each test is added only when its value is set; with only a coach chosen, one condition and
    // one bind are added.
    if (!filter.coach.isEmpty()) {
        sql += QStringLiteral(" and %1.u_name=?").arg(alias);
        binds << filter.coach;
    }
    if (!filter.item.isEmpty()) {
        sql += QStringLiteral(" and %1.sx_name=?").arg(alias);
        binds << filter.item;
    }
    return sql;
}

QString purchaseColumns()
{
    // zje is price times quantity, so 200 each for 10 lessons gives 2000; sj_zt 0 is shown as a
    // purchase and any other value as a gift.
    return QStringLiteral("a.*,a.sj_dj*a.sj_sl as zje,case when a.sj_zt=0 then '购买' else '赠送' end as sjzt");
}

CoachingMember readMember(const QString &condition, const QVariantList &binds)
{
    CoachingMember m;
    QSqlQuery q = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.hk_name,a.hy_dqrq,a.hy_status "
                                          "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and ")
                               + condition,
                           binds);
    // With no matching member the default CoachingMember is returned, and the lesson sum is
    // skipped.
    if (!q.next()) return m;
    m.hySn = q.value(0).toString();
    m.hyBh = q.value(1).toString();
    m.name = q.value(2).toString();
    m.cardType = q.value(3).toString();
    m.expiry = q.value(4).toString();
    m.statusText = memberStatusText(q.value(5).toInt());
    // Ends this query before the next statement runs.
    q.finish();
    // The sum covers every record of the member, gifts included, since sj_zt isn't tested;
    // coalesce gives 0 when there are none.
    m.lessonsBought =
        db::scalar(QStringLiteral("select coalesce(sum(sj_sl),0) from cy_sjjl where hy_sn=?"), {m.hySn}).toLongLong();
    return m;
}

}  // namespace

// ---- items ----

db::Statement itemListQuery() { return {QStringLiteral("select * from cy_sjxm order by id"), {}}; }

QList<db::KeyText> coachingItems() { return db::keyTexts(QStringLiteral("select sx_sn,sx_name from cy_sjxm order by id")); }

QList<db::KeyText> coachingCoaches() { return members::privateCoachNames(); }

Money itemPrice(const QString &name)
{
    // If several items share the name, the one with the lowest id gives the price.
    return Money::fromDb(db::scalar(QStringLiteral("select sx_dj from cy_sjxm where sx_name=? order by id limit 1"), {name}));
}

QString addItem(const QString &name, Money price)
{
    // Tested before and after cleaning, since the cleaning can leave nothing of a non-empty name.
    if (name.trimmed().isEmpty()) return msg::itemNameMissing();
    const QString cleaned = db::cleanInput(name.trimmed());
    if (cleaned.trimmed().isEmpty()) return msg::itemNameMissing();
    db::Transaction transaction;
    // The name test runs in the same transaction as the insert, and a taken name returns before
    // commit.
    if (db::exists(QStringLiteral("select sx_name from cy_sjxm where sx_name=?"), {cleaned})) return msg::itemNameTaken();
    const QString sn = db::getNextSn(QStringLiteral("cy_sjxm"), QStringLiteral("sx_sn"));
    db::execSql(QStringLiteral("insert into cy_sjxm (sx_sn,sx_name,sx_dj) values (?,?,?)"), {sn, cleaned, price.toDb()});
    transaction.commit();
    return QString();
}

QString modifyItem(const QString &sxSn, const QString &name, Money price)
{
    if (name.trimmed().isEmpty()) return msg::itemNameMissing();
    const QString cleaned = db::cleanInput(name.trimmed());
    if (cleaned.trimmed().isEmpty()) return msg::itemNameMissing();
    db::Transaction transaction;
    // The item's own sn is excluded, so saving it under its current name isn't taken as a clash.
    if (db::exists(QStringLiteral("select sx_name from cy_sjxm where sx_name=? and sx_sn<>?"), {cleaned, sxSn}))
        return msg::itemNameTaken();
    db::execSql(QStringLiteral("update cy_sjxm set sx_name=?,sx_dj=? where sx_sn=?"), {cleaned, price.toDb(), sxSn});
    transaction.commit();
    return QString();
}

QString itemDeleteRefusal(const QString &sxSn)
{
    const QString name = db::getScalar(QStringLiteral("select sx_name from cy_sjxm where sx_sn=?"), {sxSn});
    // Purchases store the item name, not its sn, so use is tested by name.
    if (db::exists(QStringLiteral("select sx_name from cy_sjjl where sx_name=? limit 1"), {name})) return msg::itemInUse();
    return QString();
}

QString deleteItem(const QString &sxSn)
{
    db::Transaction transaction;
    // The use test runs inside the delete's transaction, so the check and the delete happen
    // together.
    const QString refusal = itemDeleteRefusal(sxSn);
    if (!refusal.isEmpty()) return refusal;
    db::execSql(QStringLiteral("delete from cy_sjxm where sx_sn=?"), {sxSn});
    transaction.commit();
    return QString();
}

// ---- members and purchases ----

QString memberStatusText(int status)
{
    // 1 and 2 have their own texts; 0 and any other value show as "正常".
    if (status == 1) return QStringLiteral("到期");
    if (status == 2) return QStringLiteral("注销");
    return QStringLiteral("正常");
}

CoachingMember coachingMember(const QString &hySn)
{
    // An empty key returns a default member without a query.
    if (hySn.isEmpty()) return CoachingMember();
    return readMember(QStringLiteral("a.hy_sn=?"), {hySn});
}

CoachingMember coachingMemberByCard(const QString &cardNo)
{
    const QString card = cardNo.trimmed();
    if (card.isEmpty()) return CoachingMember();
    return readMember(QStringLiteral("a.hy_bh=?"), {card});
}

db::Statement memberPurchasesQuery(const QString &hySn, bool newestFirst)
{
    // newestFirst adds " desc", putting the highest id first.
    return {QStringLiteral("select %1 from cy_sjjl a where a.hy_sn=? order by a.id%2")
                .arg(purchaseColumns(), newestFirst ? QStringLiteral(" desc") : QString()),
            {hySn}};
}

QString buyLessons(const PurchaseInput &input)
{
    if (input.hySn.isEmpty()) return msg::cardNoMissing();
    // A positive price is needed even for a gift, though a gift stores a zero price: a gift at 100
    // for 5 lessons stores sj_dj 0 (so zje 0) and 5 lessons left.
    if (input.price <= Money()) return msg::priceNotPositive();
    if (input.quantity <= 0) return msg::quantityNotPositive();
    if (input.coach.trimmed().isEmpty()) return msg::coachMissing();
    if (input.item.trimmed().isEmpty()) return msg::itemMissing();

    db::Transaction transaction;
    // Rights are tested only after the input checks pass, inside the transaction.
    if (const QString refusal = admin::refusalFor(input.operatorName, admin::Right::Coaching); !refusal.isEmpty())
        return refusal;
    if (!db::exists(QStringLiteral("select hy_sn from cy_hyxx where hy_sn=?"), {input.hySn})) return msg::memberMissing();
    const QString sn = db::getNextSn(QStringLiteral("cy_sjjl"), QStringLiteral("sj_sn"));
    // The moment is the chosen date with the current clock time.
    const QString moment = input.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + db::Clock::timeText();
    // sj_sl and sj_sysl both start at the quantity; sj_sysl is what takeLessons later lowers.
    db::execSql(QStringLiteral("insert into cy_sjjl (sj_sn,hy_sn,sj_rq,u_name,sx_name,sj_dj,sj_sl,sj_sysl,sj_zt,"
                               "sj_note,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                {sn, input.hySn, moment, input.coach, input.item, (input.gift ? Money() : input.price).toDb(),
                 input.quantity, input.quantity, input.gift ? 1 : 0, db::cleanInput(input.note.trimmed()),
                 input.operatorName});
    transaction.commit();
    return QString();
}

QString changeCoach(const QString &hySn, const QString &oldCoach, const QString &item, const QString &newCoach,
                    bool everyMember)
{
    if (newCoach.trimmed().isEmpty()) return msg::coachMissing();
    db::Transaction transaction;
    // With everyMember, every record of the old coach that still has lessons moves; otherwise only
    // this member's records for the item do. Records with no lessons left keep their coach either
    // way.
    if (everyMember)
        db::execSql(QStringLiteral("update cy_sjjl set u_name=? where u_name=? and sj_sysl>0"), {newCoach, oldCoach});
    else
        db::execSql(QStringLiteral("update cy_sjjl set u_name=? where hy_sn=? and u_name=? and sx_name=? and sj_sysl>0"),
                    {newCoach, hySn, oldCoach, item});
    transaction.commit();
    return QString();
}

QString takeLessons(const LessonInput &input)
{
    if (input.hySn.isEmpty()) return msg::memberMissing();
    if (input.sjSn.isEmpty()) return msg::purchaseMissing();
    if (input.quantity <= 0) return msg::quantityNotPositive();

    db::Transaction transaction;
    if (const QString refusal = admin::refusalFor(input.operatorName, admin::Right::Coaching); !refusal.isEmpty())
        return refusal;
    QString coach, item;
    qint64 remaining = 0;
    {
        // The record must belong to this member; db::rowLock() is appended to the select that
        // reads the lessons left.
        QSqlQuery q = db::exec(QStringLiteral("select u_name,sx_name,sj_sysl from cy_sjjl where sj_sn=? and hy_sn=?")
                                   + db::rowLock(),
                               {input.sjSn, input.hySn});
        if (!q.next()) return msg::purchaseMissing();
        coach = q.value(0).toString();
        item = q.value(1).toString();
        remaining = q.value(2).toLongLong();
    }
    // With 3 left and 5 asked for, nothing is written.
    if (remaining < input.quantity) return msg::notEnoughLessons();
    const QString moment = input.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + db::Clock::timeText();
    // The coach and item come from the purchase record, not from the input.
    db::execSql(QStringLiteral("insert into cy_sjxf (hy_sn,sj_sn,u_name,sx_name,sx_note,a_name,sx_rq,sx_sl) "
                               "values (?,?,?,?,?,?,?,?)"),
                {input.hySn, input.sjSn, coach, item, db::cleanInput(input.note.trimmed()), input.operatorName, moment,
                 input.quantity});
    // The decrement only applies while at least the quantity is left, so sj_sysl can't fall below
    // zero; exactly one row must change before the commit.
    const int changed = db::execSql(QStringLiteral("update cy_sjjl set sj_sysl=sj_sysl-? where sj_sn=? and sj_sysl>=?"),
                                    {input.quantity, input.sjSn, input.quantity});
    if (changed != 1) return msg::notEnoughLessons();  // rolled back
    transaction.commit();
    return QString();
}

void deletePurchase(qint64 id)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_sjjl where id=?"), {id});
    transaction.commit();
}

// ---- the coaching overview ----

db::Statement remainingSummaryQuery(const OverviewFilter &filter)
{
    db::Statement q;
    // Sums the lessons left per member, coach and item over records with some left; the coach and
    // item tests go inside the subquery on c, and the member test outside on a, their binds in
    // that same order.
    q.sql = QStringLiteral("select a.hy_bh,a.hy_name,b.hy_sn,b.u_name,b.sx_name,b.sysl from cy_hyxx a,"
                           "(select c.hy_sn,c.u_name,c.sx_name,sum(c.sj_sysl) as sysl from cy_sjjl c where c.sj_sysl>0");
    q.sql += coachItemCondition(QStringLiteral("c"), filter, q.binds);
    q.sql += QStringLiteral(" group by c.hy_sn,c.u_name,c.sx_name) b where a.hy_sn=b.hy_sn");
    q.sql += memberCondition(QStringLiteral("a"), filter.memberText, q.binds);
    q.sql += QStringLiteral(" order by a.hy_sn desc,b.u_name,b.sx_name");
    return q;
}

db::Statement purchaseDetailQuery(const OverviewFilter &filter)
{
    db::Statement q;
    q.sql = QStringLiteral("select %1,b.hy_bh,b.hy_name from cy_sjjl a,cy_hyxx b where a.hy_sn=b.hy_sn "
                           "and a.sj_rq>=? and a.sj_rq<=?")
                .arg(purchaseColumns());
    // The two date binds come first, matching the two date placeholders that precede the appended
    // conditions.
    q.binds << db::DayRange{filter.from, filter.to}.binds();
    q.sql += coachItemCondition(QStringLiteral("a"), filter, q.binds);
    q.sql += memberCondition(QStringLiteral("b"), filter.memberText, q.binds);
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

db::Statement lessonsTakenQuery(const OverviewFilter &filter)
{
    db::Statement q;
    q.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name from cy_sjxf a,cy_hyxx b where a.hy_sn=b.hy_sn "
                           "and a.sx_rq>=? and a.sx_rq<=?");
    q.binds << db::DayRange{filter.from, filter.to}.binds();
    q.sql += coachItemCondition(QStringLiteral("a"), filter, q.binds);
    q.sql += memberCondition(QStringLiteral("b"), filter.memberText, q.binds);
    q.sql += QStringLiteral(" order by a.id desc");
    return q;
}

QStringList memberKindCaptions()
{
    return {QStringLiteral("所有购买过私教的会员"), QStringLiteral("未购买过私教的会员"),
            QStringLiteral("购买过私教未消费的会员"), QStringLiteral("所有赠送过私教的会员")};
}

db::Statement coachingMembersQuery(MemberKind kind, const QString &memberText)
{
    QString test;
    // Bought and NeverBought share the same test, and "not " below turns it into having no bought
    // record, so a member with only gifts counts as never bought. BoughtNotUsed needs a bought
    // record whose lessons left still equal those bought; Given needs a gift record.
    switch (kind) {
    case MemberKind::Bought:
    case MemberKind::NeverBought: test = QStringLiteral("b.sj_zt=0"); break;
    case MemberKind::BoughtNotUsed: test = QStringLiteral("b.sj_zt=0 and b.sj_sl=b.sj_sysl"); break;
    case MemberKind::Given: test = QStringLiteral("b.sj_zt=1"); break;
    }
    db::Statement q;
    q.sql = QStringLiteral("select a.* from cy_hyxx a where %1exists (select 1 from cy_sjjl b where b.hy_sn=a.hy_sn and %2)")
                .arg(kind == MemberKind::NeverBought ? QStringLiteral("not ") : QString(), test);
    q.sql += memberCondition(QStringLiteral("a"), memberText, q.binds);
    q.sql += QStringLiteral(" order by a.hy_sn");
    return q;
}

}  // namespace services
