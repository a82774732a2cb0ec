/*
 * Builds the statements and chart bars of the member statistics windows: renewals, visits, member
 * consumption, held orders and redemptions, each over a Period whose bounds come from
 * db::DayRange. Lists come back as SQL with binds for the caller to run; charts run their query
 * here through readBars, which turns column 0 into a label and column 1 into a value. The filter
 * helpers each append SQL text and push their binds onto the same list, so every function adds its
 * pieces in placeholder order. A filter that adds no text also adds no bind.
 */
#include "reports/core/memberstats.h"

#include "db/dayrange.h"

#include "db/engine.h"
#include "db/money.h"
#include "db/routines.h"

#include <QSqlQuery>

namespace reports {

QString Period::start() const { return db::DayRange{from, to}.fromText(); }
QString Period::end() const { return db::DayRange{from, to}.toText(); }

namespace {

// These labels mean "no filter": the helpers compare the incoming name with them before adding any
// condition.
const QString allOperators = QStringLiteral("所有操作员");
const QString allConsultants = QStringLiteral("所有");

// " and (m.hy_bh like ? or ...)" on the member table of alias m; nothing for
// an empty keyword, so the member indexes are not defeated by "%%".
QString memberCondition(const QString &m, const QString &keyword, QVariantList &binds)
{
    // The keyword is trimmed and cleaned before the empty test, so a keyword of spaces alone adds
    // nothing.
    const QString k = db::cleanInput(keyword.trimmed());
    if (k.isEmpty()) return QString();
    const QString pattern = db::containsPattern(k);
    // One pattern is bound four times, once for each column's placeholder, in the order they
    // appear in the text.
    binds << pattern << pattern << pattern << pattern;
    // m is the alias with its dot, e.g. "b.", so "%1hy_bh" becomes b.hy_bh; the likeEscape text
    // follows each placeholder.
    return QStringLiteral(" and (%1hy_bh like ?%2 or %1hy_jm like ?%2 or %1hy_name like ?%2 or %1hy_sn like ?%2) ")
        .arg(m, db::likeEscape());
}

QString consultantCondition(const QString &m, const QString &consultant, QVariantList &binds)
{
    // The consultant is matched exactly, unlike the keyword. Neither an empty name nor the
    // all-consultants label adds text or a bind.
    if (consultant.isEmpty() || consultant == allConsultants) return QString();
    binds << consultant;
    return QStringLiteral(" and %1hy_hjgw=? ").arg(m);
}

QVector<StatBar> readBars(const QString &sql, const QVariantList &binds, bool money)
{
    QVector<StatBar> bars;
    QSqlQuery q = db::exec(sql, binds);
    while (q.next()) {
        // For money the value goes through db::Money::fromDb before becoming a double; counts are
        // read as doubles directly.
        const double value = money ? db::Money::fromDb(q.value(1)).toDouble() : q.value(1).toDouble();
        bars.append({q.value(0).toString(), value});
    }
    return bars;
}

}  // namespace

db::Statement renewalList(const Period &period, const QString &keyword, const QString &operatorName)
{
    db::Statement s;
    // jfje subtracts the discount row by row, whereas renewalTotals sums xf_je alone.
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,a.xf_je-a.xf_yhje as jfje from cy_hyjfjl a,cy_hyxx b"
                           " where a.hy_sn=b.hy_sn and a.xf_rq>=? and a.xf_rq<=?");
    s.binds << period.start() << period.end();
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    // This condition has no placeholder, so placing it after the member condition leaves the bind
    // order intact.
    s.sql += QStringLiteral(" and a.xf_czbz='X' ");
    // Only a non-empty name other than the all-operators label adds a condition. It is matched
    // exactly here, not by containment as in the consumption lists.
    if (!operatorName.isEmpty() && operatorName != allOperators) {
        s.sql += QStringLiteral(" and a.a_name=? ");
        s.binds << operatorName;
    }
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement renewalTotals(const Period &period, const QString &keyword)
{
    db::Statement s;
    // Renewals are counted and summed per member inside derived table b before the join, so each
    // member gives one row. The period binds come first because that subquery's placeholders
    // precede the member condition.
    s.sql = QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.xfcs,b.zje from cy_hyxx a,(select hy_sn,count(*) as xfcs,"
                           "sum(xf_je) as zje from cy_hyjfjl where xf_czbz='X' and xf_rq>=? and xf_rq<=? "
                           "group by hy_sn) b where a.hy_sn=b.hy_sn");
    s.binds << period.start() << period.end();
    s.sql += memberCondition(QStringLiteral("a."), keyword, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

QVector<StatBar> renewalChart(const Period &period, Grouping grouping)
{
    // The key is a prefix of xf_rq: 10 characters for a day, 7 for a month, 4 for a year. The same
    // expression serves select, group and order, so the bars come out chronological.
    const int length = grouping == Grouping::Day ? 10 : grouping == Grouping::Month ? 7 : 4;
    const QString key = QStringLiteral("substr(xf_rq,1,%1)").arg(length);
    return readBars(QStringLiteral("select %1 as rq,sum(xf_je) as zje from cy_hyjfjl where xf_czbz='X' and "
                                   "xf_rq>=? and xf_rq<=? group by %1 order by %1")
                        .arg(key),
                    {period.start(), period.end()}, true);
}

db::Statement visitList(const Period &period, const QString &keyword, const QString &consultant)
{
    // Newest record first; the engine may need the period's id bounds to
    // read the first page without sorting the whole period.
    db::Statement s;
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_hjgw,c.hk_name from cy_hysk a,cy_hyxx b,cy_hyklx c "
                           "where a.hy_sn=b.hy_sn and b.hk_sn=c.hk_sn and a.hs_rq>=? and a.hs_rq<=?");
    s.binds << period.start() << period.end();
    // The id bounds follow the period condition in both the text and the binds, before the member
    // and consultant filters append theirs.
    const db::Statement bounds =
        db::idBoundsOfPeriod(QStringLiteral("a"), QStringLiteral("cy_hysk"), QStringLiteral("hs_rq"), period.start(), period.end());
    s.sql += bounds.sql;
    s.binds += bounds.binds;
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    s.sql += consultantCondition(QStringLiteral("b."), consultant, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement visitTotals(const Period &period, const QString &keyword, const QString &consultant, bool onePerDay)
{
    // One row per member with a visit in the period, in number order: the
    // members are walked by their number and each one's visits are counted
    // in the (hy_sn,hs_rq) index alone, so the first page needs only the
    // first members, and the count and sum one seek per member. The rows
    // are wrapped in a derived table because the count column carries the
    // period's dates: the list is then paged by position, never by a key
    // condition that would drop that column.
    const QString counted = onePerDay ? QStringLiteral("count(distinct substr(v.hs_rq,1,10))") : QStringLiteral("count(*)");
    db::Statement s;
    // With onePerDay the count takes distinct day prefixes: a member with two visits on one day
    // and one the next counts 2, otherwise 3. The exists test keeps out members with no visit in
    // the period.
    s.sql = QStringLiteral("select * from (select b.hy_sn,(select %1 from cy_hysk v where v.hy_sn=b.hy_sn and "
                           "v.hs_rq>=? and v.hs_rq<=?) as num,b.hy_bh,b.hy_name,b.hy_hjgw,c.hk_name "
                           "from cy_hyxx b,cy_hyklx c where b.hk_sn=c.hk_sn "
                           "and exists (select 1 from cy_hysk w where w.hy_sn=b.hy_sn and w.hs_rq>=? and w.hs_rq<=?)")
                .arg(counted);
    // There are four period binds: the first pair for the count subquery and the second for the
    // exists test, in the order of their placeholders.
    s.binds << period.start() << period.end() << period.start() << period.end();
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    s.sql += consultantCondition(QStringLiteral("b."), consultant, s.binds);
    s.sql += QStringLiteral(") t order by hy_sn");
    return s;
}

QVector<StatBar> visitMonthChart(const Period &period, const QString &keyword, bool onePerDay)
{
    QVariantList binds{period.start(), period.end()};
    // The one-per-day form keeps one row per member and day, and names the day prefix hs_rq again,
    // so the outer month prefix works on either form.
    const QString visits = onePerDay
        ? QStringLiteral("(select distinct hy_sn,substr(hs_rq,1,10) as hs_rq from cy_hysk where hs_rq>=? and hs_rq<=?)")
        : QStringLiteral("(select hy_sn,hs_rq from cy_hysk where hs_rq>=? and hs_rq<=?)");
    // The visits subquery's period placeholders come before the member condition, matching a binds
    // list that starts with the period.
    QString sql = QStringLiteral("select substr(a.hs_rq,1,7) as hsrq,count(*) as num from ") + visits
                  + QStringLiteral(" a,cy_hyxx b where a.hy_sn=b.hy_sn");
    sql += memberCondition(QStringLiteral("b."), keyword, binds);
    sql += QStringLiteral(" group by substr(a.hs_rq,1,7) order by substr(a.hs_rq,1,7)");
    // No consultant filter applies here; only the keyword narrows the members.
    return readBars(sql, binds, false);
}

db::Statement membersNotSeen(int days, const QDate &today, const QString &keyword, const QString &consultant)
{
    // "More than N whole days ago" = on a day before today-N. Each member's
    // latest visit is one seek in the (hy_sn,hs_rq) index, taken once per
    // member (the members are materialised before the age test and the
    // order read them); members who never came have none and are not
    // listed. The rows carry their number (grid_total), so the list is
    // counted by the same pass that gives its first page.
    db::Statement s;
    // The member and consultant binds are pushed first because their placeholders sit inside the
    // CTE, before the cutoff placeholder of the outer query.
    s.sql = QStringLiteral("with c as materialized (select a.hy_bh,a.hy_name,a.hy_tele,a.hy_mobile,a.hy_address,"
                           "b.hk_name,a.hy_sn,(select max(v.hs_rq) from cy_hysk v where v.hy_sn=a.hy_sn) as hs_rq "
                           "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn");
    s.sql += memberCondition(QStringLiteral("a."), keyword, s.binds);
    s.sql += consultantCondition(QStringLiteral("a."), consultant, s.binds);
    s.sql += QStringLiteral(") select c.*,count(*) over () as grid_total from c where c.hs_rq<? "
                            "order by c.hs_rq desc,c.hy_sn");
    // The cutoff is today less days, with a negative count treated as 0, compared as text with the
    // latest visit. With days 3 and today being day 10, the cutoff is day 7. A visit on day 6 at
    // 23:00 lists the member; one on day 7 at 09:00 does not, because "…-07 09:00" sorts after
    // "…-07".
    s.binds << today.addDays(-qMax(0, days)).toString(QStringLiteral("yyyy-MM-dd"));
    return s;
}

QVector<StatBar> trafficChart(const Period &period, Traffic by)
{
    const QVariantList binds{period.start(), period.end()};
    switch (by) {
    case Traffic::Day:
        // Each day is the first 10 characters of the visit moment.
        return readBars(QStringLiteral("select substr(hs_rq,1,10) as hsrq,count(*) as num from cy_hysk where hs_rq>=? "
                                       "and hs_rq<=? group by substr(hs_rq,1,10) order by substr(hs_rq,1,10)"),
                        binds, false);
    case Traffic::Month:
        // Characters 6 and 7 are the month digits alone, so the same month of different years
        // falls into one bar.
        return readBars(QStringLiteral("select substr(hs_rq,6,2) as hsrq,count(*) as num from cy_hysk where hs_rq>=? "
                                       "and hs_rq<=? group by substr(hs_rq,6,2) order by substr(hs_rq,6,2)"),
                        binds, false);
    case Traffic::CardType:
        // Each visit is joined to its member and then to the member's card type by hk_sn, and
        // counted by the card type's name, so two types with one name share a bar.
        return readBars(QStringLiteral("select c.hk_name as hsrq,count(*) as num from cy_hysk a,cy_hyxx b,cy_hyklx c "
                                       "where a.hy_sn=b.hy_sn and b.hk_sn=c.hk_sn and a.hs_rq>=? and a.hs_rq<=? "
                                       "group by c.hk_name order by c.hk_name"),
                        binds, false);
    case Traffic::Sex:
        // Visits are grouped by the stored hy_sex value, which becomes the bar's label as it
        // stands.
        return readBars(QStringLiteral("select b.hy_sex as hsrq,count(*) as num from cy_hysk a,cy_hyxx b where "
                                       "a.hy_sn=b.hy_sn and a.hs_rq>=? and a.hs_rq<=? group by b.hy_sex order by b.hy_sex"),
                        binds, false);
    }
    // Reached only for a Traffic value outside the four cases; it gives no bars.
    return {};
}

db::Statement membersInClub(const QDate &today, const QString &keyword)
{
    const Period day{today, today};
    db::Statement s;
    // Only visits with hs_zt 0 are listed.
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_hjgw,c.hk_name from cy_hysk a,cy_hyxx b,cy_hyklx c "
                           "where a.hy_sn=b.hy_sn and b.hk_sn=c.hk_sn and a.hs_zt=0 and a.hs_rq>=? and a.hs_rq<=?");
    s.binds << day.start() << day.end();
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

namespace {

QString operatorContains(const QString &operatorName, QVariantList &binds)
{
    // Unlike the other helpers, this one always adds a condition and a bind, matching by
    // containment. The all-operators label becomes an empty name before the pattern is built.
    const QString name = operatorName == allOperators ? QString() : operatorName;
    binds << db::containsPattern(name);
    return QStringLiteral(" and a.a_name like ?%1").arg(db::likeEscape());
}

}  // namespace

db::Statement consumptionList(const Period &period, const QString &keyword, const QString &operatorName)
{
    db::Statement s;
    // Payment codes 1 to 5 are turned into text here; any other code leaves fkfs null.
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,c.g_name,case when a.hx_fkfs=1 then '储值卡' "
                           "when a.hx_fkfs=2 then '现金' when a.hx_fkfs=3 then '信用卡' when a.hx_fkfs=4 then '联合结帐' "
                           "when a.hx_fkfs=5 then '积分兑换' end as fkfs from cy_hyxf a,cy_hyxx b,cy_goods c "
                           "where a.hy_sn=b.hy_sn and a.g_sn=c.g_sn");
    // The operator condition comes before the dates in both the text and the binds, so its bind is
    // pushed first.
    s.sql += operatorContains(operatorName, s.binds);
    s.sql += QStringLiteral(" and a.hx_rq>=? and a.hx_rq<=?");
    s.binds << period.start() << period.end();
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement heldOrderList(const Period &period, const QString &keyword, const QString &operatorName)
{
    db::Statement s;
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,c.g_name from cy_hygd a,cy_hyxx b,cy_goods c "
                           "where a.hy_sn=b.hy_sn and a.g_sn=c.g_sn");
    // Same order as in consumptionList: operator binds, then period, then member.
    s.sql += operatorContains(operatorName, s.binds);
    s.sql += QStringLiteral(" and a.hg_rq>=? and a.hg_rq<=?");
    s.binds << period.start() << period.end();
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement redemptionList(const Period &period, const QString &keyword)
{
    db::Statement s;
    // hy_jf is read from the member row, so it shows the member's points now, not at the time of
    // the redemption.
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_jf,c.g_name from cy_dhsp a,cy_hyxx b,cy_goods c "
                           "where a.hy_sn=b.hy_sn and a.g_sn=c.g_sn and a.dh_rq>=? and a.dh_rq<=?");
    s.binds << period.start() << period.end();
    s.sql += memberCondition(QStringLiteral("b."), keyword, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

}  // namespace reports
