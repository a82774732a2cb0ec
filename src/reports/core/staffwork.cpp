/*
 * Builds the queries of the staff performance tabs and reads each tab's chart. Every tab joins its
 * own record table and passes its date column, its person column and, for the two coaching tabs,
 * its item column to conditions(). That helper appends the SQL filter and pushes its binds onto
 * the statement's list at the same time. The detail, ranking and chart of a tab share the same
 * filter, so for any one filter they cover the same records. Only workChart runs its query here;
 * the other two return a db::Statement for the caller to run.
 */
#include "reports/core/staffwork.h"

#include "db/dayrange.h"

#include "reports/core/business.h"

#include <QSqlQuery>

namespace reports {

namespace {

// " and <moment> within the filter's days" (bounds from db::DayRange), the
// person and the item.
QString conditions(const QString &moment, const QString &person, const QString &item, const WorkFilter &filter,
                   QVariantList &binds)
{
    // %1 is used twice, so both bounds test the same moment column; the two "?" take the pair that
    // db::DayRange binds.
    QString sql = QStringLiteral(" and %1>=? and %1<=?").arg(moment);
    // The binds are appended to the caller's list, so the fragment must be placed in the SQL at
    // the point its binds are pushed.
    binds << db::DayRange{filter.from, filter.to}.binds();
    if (!filter.person.isEmpty()) {
        sql += QStringLiteral(" and %1=?").arg(person);
        binds << filter.person;
    }
    // Tabs with no item column pass an empty item, and then filter.item is ignored even when it is
    // set.
    if (!item.isEmpty() && !filter.item.isEmpty()) {
        sql += QStringLiteral(" and %1=?").arg(item);
        binds << filter.item;
    }
    return sql;
}

}  // namespace

// Lists every cy_user row, including staff who left, so that past records naming them can still be
// picked.
QStringList workPeople()
{
    QStringList names;
    QSqlQuery q = db::exec(QStringLiteral("select u_name from cy_user order by id"));
    while (q.next()) names << q.value(0).toString();
    return names;
}

QStringList coachingItems()
{
    QStringList names;
    QSqlQuery q = db::exec(QStringLiteral("select sx_name from cy_sjxm order by id"));
    while (q.next()) names << q.value(0).toString();
    return names;
}

db::Statement workDetail(WorkTab tab, const WorkFilter &f)
{
    db::Statement s;
    switch (tab) {
    case WorkTab::Consultant:
        // The consultant tab reads membership payments. The date test is on the payment, while the
        // person test is on the member's consultant as stored now, so payments follow a member
        // when their consultant changes.
        s.sql = QStringLiteral("select c.id,a.hy_bh,a.hy_name,a.hy_jrrq,a.hy_tele,a.hy_hjgw,b.hk_name,c.hy_sn,c.xf_je,c.a_name "
                               "from cy_hyxx a,cy_hyklx b,cy_hyjfjl c where a.hk_sn=b.hk_sn and a.hy_sn=c.hy_sn "
                               "and a.hy_hjgw<>''")
                + conditions(QStringLiteral("c.xf_rq"), QStringLiteral("a.hy_hjgw"), {}, f, s.binds)
                + QStringLiteral(" order by c.id desc");
        break;
    case WorkTab::CoachingSales:
        // zje is price times quantity for each line, computed in the query rather than stored.
        s.sql = QStringLiteral("select a.*,b.hy_name,a.sj_dj*a.sj_sl as zje from cy_sjjl a,cy_hyxx b where a.hy_sn=b.hy_sn")
                + conditions(QStringLiteral("a.sj_rq"), QStringLiteral("a.u_name"), QStringLiteral("a.sx_name"), f, s.binds)
                + QStringLiteral(" order by a.id desc");
        break;
    case WorkTab::CoachingLessons:
        s.sql = QStringLiteral("select a.*,b.hy_name from cy_sjxf a,cy_hyxx b where a.hy_sn=b.hy_sn")
                + conditions(QStringLiteral("a.sx_rq"), QStringLiteral("a.u_name"), QStringLiteral("a.sx_name"), f, s.binds)
                + QStringLiteral(" order by a.id desc");
        break;
    case WorkTab::VisitCoach: {
        // The conditions in the order of their binds.
        QString where = conditions(QStringLiteral("a.hs_rq"), QStringLiteral("a.hs_jl"), {}, f, s.binds);
        where += spanIds(QStringLiteral("cy_hysk"), QStringLiteral("a"), QStringLiteral("hs_rq"), daySpan(f.from, f.to), s.binds);
        // Every visit row carries skcs = 1, so each visit counts as exactly one lesson.
        s.sql = QStringLiteral("select a.*,b.hy_name,b.hy_note,1 as skcs from cy_hysk a,cy_hyxx b "
                               "where a.hy_sn=b.hy_sn and a.hs_jl<>''")
                + where + QStringLiteral(" order by a.id desc");
        break;
    }
    case WorkTab::Service: {
        // The period is bound twice, once by conditions() and once by spanIds(), in the same order
        // as the SQL text.
        QString where = conditions(QStringLiteral("a.hx_rq"), QStringLiteral("a.u_name"), {}, f, s.binds);
        where += spanIds(QStringLiteral("cy_hyxf"), QStringLiteral("a"), QStringLiteral("hx_rq"), daySpan(f.from, f.to), s.binds);
        s.sql = QStringLiteral("select a.*,b.hy_name,c.g_name from cy_hyxf a,cy_hyxx b,cy_goods c "
                               "where a.hy_sn=b.hy_sn and a.g_sn=c.g_sn and a.u_name<>''")
                + where + QStringLiteral(" order by a.id desc");
        break;
    }
    }
    return s;
}

db::Statement workRanking(WorkTab tab, const WorkFilter &f)
{
    db::Statement s;
    switch (tab) {
    case WorkTab::Consultant:
        // Ties in money are ordered by the number of payments and then by name, which keeps the
        // order stable.
        s.sql = QStringLiteral("select a.hy_hjgw,count(*) as xfsl,COALESCE(sum(b.xf_je),0) as xfje from cy_hyxx a,"
                               "cy_hyjfjl b where a.hy_sn=b.hy_sn and a.hy_hjgw<>''")
                + conditions(QStringLiteral("b.xf_rq"), QStringLiteral("a.hy_hjgw"), {}, f, s.binds)
                + QStringLiteral(" group by a.hy_hjgw order by COALESCE(sum(b.xf_je),0) desc,count(*) desc,a.hy_hjgw");
        break;
    case WorkTab::CoachingSales:
        // where 1=1 lets conditions() begin with " and" even though no other test precedes it.
        s.sql = QStringLiteral("select u_name,COALESCE(sum(sj_sl),0) as xfsl,COALESCE(sum(sj_dj*sj_sl),0) as xfje "
                               "from cy_sjjl where 1=1")
                + conditions(QStringLiteral("sj_rq"), QStringLiteral("u_name"), QStringLiteral("sx_name"), f, s.binds)
                + QStringLiteral(" group by u_name order by COALESCE(sum(sj_dj*sj_sl),0) desc,u_name");
        break;
    case WorkTab::CoachingLessons:
        // The ranking groups by person and item, so a coach gets one row for each coaching item
        // taught.
        s.sql = QStringLiteral("select u_name,sx_name,COALESCE(sum(sx_sl),0) as xfsl from cy_sjxf where 1=1")
                + conditions(QStringLiteral("sx_rq"), QStringLiteral("u_name"), QStringLiteral("sx_name"), f, s.binds)
                + QStringLiteral(" group by u_name,sx_name order by COALESCE(sum(sx_sl),0) desc,u_name,sx_name");
        break;
    case WorkTab::VisitCoach:
        // The visit ranking counts rows, one lesson per visit as in the detail.
        s.sql = QStringLiteral("select hs_jl,count(*) as xfsl from cy_hysk where hs_jl<>''")
                + conditions(QStringLiteral("hs_rq"), QStringLiteral("hs_jl"), {}, f, s.binds)
                + QStringLiteral(" group by hs_jl order by count(*) desc,hs_jl");
        break;
    case WorkTab::Service:
        s.sql = QStringLiteral("select u_name,COALESCE(sum(hx_sl),0) as xfsl,COALESCE(sum(hx_zje),0) as xfje "
                               "from cy_hyxf where u_name<>''")
                + conditions(QStringLiteral("hx_rq"), QStringLiteral("u_name"), {}, f, s.binds)
                + QStringLiteral(" group by u_name order by COALESCE(sum(hx_zje),0) desc,u_name");
        break;
    }
    // The ranking rows have no id of their own; the grid keys them by name.
    return s;
}

bool workChartInMoney(WorkTab tab)
{
    return tab == WorkTab::Consultant || tab == WorkTab::CoachingSales || tab == WorkTab::Service;
}

QVector<WorkBar> workChart(WorkTab tab, const WorkFilter &f)
{
    db::Statement s;
    switch (tab) {
    case WorkTab::Consultant:
        // Chart bars are sorted by name, not by amount as the ranking is.
        s.sql = QStringLiteral("select a.hy_hjgw,COALESCE(sum(b.xf_je),0) from cy_hyxx a,cy_hyjfjl b "
                               "where a.hy_sn=b.hy_sn and a.hy_hjgw<>''")
                + conditions(QStringLiteral("b.xf_rq"), QStringLiteral("a.hy_hjgw"), {}, f, s.binds)
                + QStringLiteral(" group by a.hy_hjgw order by a.hy_hjgw");
        break;
    case WorkTab::CoachingSales:
        s.sql = QStringLiteral("select u_name,COALESCE(sum(sj_dj*sj_sl),0) from cy_sjjl where 1=1")
                + conditions(QStringLiteral("sj_rq"), QStringLiteral("u_name"), QStringLiteral("sx_name"), f, s.binds)
                + QStringLiteral(" group by u_name order by u_name");
        break;
    case WorkTab::CoachingLessons:
        // The chart adds up lessons of all items for each coach, unlike the ranking, which splits
        // them by item.
        s.sql = QStringLiteral("select u_name,COALESCE(sum(sx_sl),0) from cy_sjxf where 1=1")
                + conditions(QStringLiteral("sx_rq"), QStringLiteral("u_name"), QStringLiteral("sx_name"), f, s.binds)
                + QStringLiteral(" group by u_name order by u_name");
        break;
    case WorkTab::VisitCoach:
        s.sql = QStringLiteral("select hs_jl,count(*) from cy_hysk where hs_jl<>''")
                + conditions(QStringLiteral("hs_rq"), QStringLiteral("hs_jl"), {}, f, s.binds)
                + QStringLiteral(" group by hs_jl order by hs_jl");
        break;
    case WorkTab::Service:
        s.sql = QStringLiteral("select u_name,COALESCE(sum(hx_zje),0) from cy_hyxf where u_name<>''")
                + conditions(QStringLiteral("hx_rq"), QStringLiteral("u_name"), {}, f, s.binds)
                + QStringLiteral(" group by u_name order by u_name");
        break;
    }
    QVector<WorkBar> bars;
    // The query runs at once. The rows come back in the name order of the SQL, one bar per row.
    QSqlQuery q = db::exec(s.sql, s.binds);
    const bool money = workChartInMoney(tab);
    while (q.next())
        bars.push_back({q.value(0).toString(), money ? db::Money::fromDb(q.value(1)).toDouble() : q.value(1).toDouble()});
    return bars;
}

}  // namespace reports
