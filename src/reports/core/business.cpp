/*
 * Builds the SQL of the business report's lists over membership payments, consumption and
 * coaching, computes its money summary from four tables, and draws its takings chart in scratch
 * rows. Every statement is a base query plus the text from conditions(), whose binds are appended
 * in the same order as its placeholders, so a caller runs sql with binds unchanged.
 * businessSummary runs four separate read queries, each with its own binds. businessChart clears,
 * writes, combines and reads the drawing operator's scratch rows inside one transaction.
 */
#include "reports/core/business.h"

#include "db/dayrange.h"

#include "db/engine.h"
#include "db/routines.h"
#include "desk/core/paymentkinds.h"

#include <QSqlQuery>

namespace reports {

namespace {

// " and <column> >= ? and <column> <= ? and <operator condition>" over a
// table's moment column and its a_name.
QString conditions(const QString &moment, const QString &operatorColumn, const BusinessFilter &filter,
                   QVariantList &binds)
{
    // Both bounds are inclusive and compared as text, so the span's strings must share the stored
    // moments' format; the start is bound before the end to match the two placeholders.
    QString sql = QStringLiteral(" and %1>=? and %1<=?").arg(moment);
    binds << filter.span.start << filter.span.end;
    // An empty name still adds a condition: rows whose operator column is null are dropped even
    // when every operator is wanted.
    if (filter.operatorName.isEmpty()) {
        sql += QStringLiteral(" and %1 is not null").arg(operatorColumn);
    } else {
        sql += QStringLiteral(" and %1=?").arg(operatorColumn);
        binds << filter.operatorName;
    }
    return sql;
}

db::Money moneyAt(const QSqlQuery &query, int column) { return db::Money::fromDb(query.value(column)); }

}  // namespace

QString spanIds(const QString &table, const QString &alias, const QString &moment, const Span &span,
                QVariantList &binds)
{
    // The bounds text and its binds come from db::idBoundsOfPeriod as a pair; because the binds go
    // after whatever the caller already pushed, the returned text must go after those conditions
    // in the statement.
    const db::Statement bounds = db::idBoundsOfPeriod(alias, table, moment, span.start, span.end);
    binds += bounds.binds;
    return bounds.sql;
}

Span daySpan(const QDate &from, const QDate &to)
{
    return {db::DayRange{from, to}.fromText(), db::DayRange{from, to}.toText()};
}

Span shiftSpan(const QDateTime &from, const QDateTime &to)
{
    // Moments are cut to the minute. The start without seconds sorts before every moment of its
    // first minute, and the appended ":59" takes in every second of the last one. Example: a shift
    // ending at 16:30 ends at "… 16:30:59", so a row stored at 16:30:45 counts.
    return {from.toString(QStringLiteral("yyyy-MM-dd hh:mm")), to.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + QStringLiteral(":59")};
}

QStringList operatorNames()
{
    QStringList names;
    QSqlQuery q = db::exec(QStringLiteral("select a_name from cy_admin order by id"));
    while (q.next()) names << q.value(0).toString();
    return names;
}

db::Statement paymentList(const BusinessFilter &filter)
{
    db::Statement s;
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name from cy_hyjfjl a,cy_hyxx b where a.hy_sn=b.hy_sn")
            + conditions(QStringLiteral("a.xf_rq"), QStringLiteral("a.a_name"), filter, s.binds)
            + QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement consumptionList(const BusinessFilter &filter)
{
    db::Statement s;
    // The conditions in the order of their binds.
    QString where = conditions(QStringLiteral("a.hx_rq"), QStringLiteral("a.a_name"), filter, s.binds);
    where += spanIds(QStringLiteral("cy_hyxf"), QStringLiteral("a"), QStringLiteral("hx_rq"), filter.span, s.binds);
    // The payment kind expression sits in the select list but pushes no binds here, so the
    // statement's binds are only those gathered in where.
    s.sql = QStringLiteral("select a.*,b.hy_bh,b.hy_name,") + desk::paymentKindSql(QStringLiteral("a.hx_fkfs"))
            + QStringLiteral(" as fkfs from cy_hyxf a,cy_hyxx b where a.hy_sn=b.hy_sn") + where
            + QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement coachingList(const BusinessFilter &filter)
{
    db::Statement s;
    // zje is unit price times quantity for each row; sjzt gives one label for state 0 and the
    // other label for every other state.
    s.sql = QStringLiteral("select a.*,a.sj_dj*a.sj_sl as zje,"
                           "case when a.sj_zt=0 then '购买' else '赠送' end as sjzt,"
                           "b.hy_bh,b.hy_name from cy_sjjl a,cy_hyxx b where a.hy_sn=b.hy_sn")
            + conditions(QStringLiteral("a.sj_rq"), QStringLiteral("a.a_name"), filter, s.binds)
            + QStringLiteral(" order by a.id desc");
    return s;
}

BusinessSummary businessSummary(const BusinessFilter &filter)
{
    BusinessSummary r;
    {
        QVariantList binds;
        // Each block builds its own binds, because conditions() appends to the list it is given
        // and the four queries run separately.
        const QString where = conditions(QStringLiteral("xf_rq"), QStringLiteral("a_name"), filter, binds);
        // Null and empty kinds are grouped together, so both end up as top-ups.
        QSqlQuery q = db::exec(QStringLiteral("select COALESCE(xf_czbz,''),COALESCE(sum(xf_je-xf_yhje),0),"
                                              "COALESCE(sum(xf_yhje),0) from cy_hyjfjl where 1=1")
                                   + where + QStringLiteral(" group by COALESCE(xf_czbz,'')"),
                               binds);
        while (q.next()) {
            // The kind is upper-cased after grouping, so "k" and "K" arrive as separate rows and
            // are added together. Kinds other than K, X and empty are left out of the summary.
            const QString kind = q.value(0).toString().toUpper();
            if (kind == QLatin1String("K")) r.opening += moneyAt(q, 1);
            else if (kind == QLatin1String("X")) r.renewal += moneyAt(q, 1);
            else if (kind.isEmpty()) {
                // The top-up is what was received, amount less bonus. A payment of 600 with a 100
                // bonus adds 500 here and 100 to topUpBonus.
                r.topUp += moneyAt(q, 1);
                r.topUpBonus += moneyAt(q, 2);
            }
        }
    }
    {
        QVariantList binds;
        const QString where = conditions(QStringLiteral("lj_rq"), QStringLiteral("a_name"), filter, binds);
        QSqlQuery q = db::exec(QStringLiteral("select COALESCE(sum(lj_je),0),COALESCE(sum(lj_czk),0),"
                                              "COALESCE(sum(lj_xj),0),COALESCE(sum(lj_xyk),0) from cy_jelj where 1=1")
                                   + where,
                               binds);
        // An aggregate without group by returns one row even when nothing matches, and COALESCE
        // turns its null sums into 0.
        if (q.next()) {
            r.spentTotal = moneyAt(q, 0);
            r.storedValueSpent = moneyAt(q, 1);
            r.cashSpent = moneyAt(q, 2);
            r.creditSpent = moneyAt(q, 3);
        }
    }
    {
        QVariantList binds;
        const QString where = conditions(QStringLiteral("sj_rq"), QStringLiteral("a_name"), filter, binds);
        QSqlQuery q = db::exec(QStringLiteral("select sj_zt,COALESCE(sum(sj_dj*sj_sl),0),COALESCE(sum(sj_sl),0) "
                                              "from cy_sjjl where 1=1")
                                   + where + QStringLiteral(" group by sj_zt"),
                               binds);
        while (q.next()) {
            // Grouping by sj_zt gives at most one row per state, so plain assignment is enough.
            // States other than 0 and 1 are ignored, and only bought lessons carry an amount.
            if (q.value(0).toInt() == 0) {
                r.coachingAmount = moneyAt(q, 1);
                r.boughtLessons = q.value(2).toLongLong();
            } else if (q.value(0).toInt() == 1) {
                r.freeLessons = q.value(2).toLongLong();
            }
        }
    }
    {
        QVariantList binds;
        const QString where = conditions(QStringLiteral("yc_rq"), QStringLiteral("a_name"), filter, binds);
        QSqlQuery q = db::exec(QStringLiteral("select COALESCE(sum(yc_zj),0),COALESCE(sum(yc_yj),0),"
                                              "COALESCE(sum(yc_zj+yc_yj),0) from cy_ygczjl where 1=1")
                                   + where,
                               binds);
        if (q.next()) {
            r.rent = moneyAt(q, 0);
            r.deposit = moneyAt(q, 1);
            r.lockerTotal = moneyAt(q, 2);
        }
    }
    return r;
}

QString summaryAmount(db::Money amount) { return amount.toFixed2() + QStringLiteral("元"); }

QVector<ChartRow> businessChart(const BusinessFilter &filter, ChartStep step, const QString &drawnBy)
{
    // The chart key is a prefix of the moment text: 10 characters give the day, 7 the month and 4
    // the year, so "yyyy-MM-dd hh:mm:ss" cut to 7 is "yyyy-MM".
    const int keyLength = step == ChartStep::Day ? 10 : step == ChartStep::Month ? 7 : 4;
    struct Source {
        const char *table;
        const char *moment;
        const char *amount;
    };
    // Payments count what was received, amount less bonus, over every payment kind together,
    // unlike the summary, which splits them by kind.
    const Source sources[] = {
        {"cy_hyjfjl", "xf_rq", "xf_je-xf_yhje"},
        {"cy_jelj", "lj_rq", "lj_je"},
        {"cy_sjjl", "sj_rq", "sj_dj*sj_sl"},
        {"cy_ygczjl", "yc_rq", "yc_zj+yc_yj"},
    };
    db::Transaction transaction;
    // Clearing first keeps rows from this operator's earlier chart out of the new totals.
    db::clearTempSales(drawnBy);
    for (const Source &source : sources) {
        const QString key = QStringLiteral("substr(%1,1,%2)").arg(QLatin1String(source.moment)).arg(keyLength);
        // drawnBy is bound first because the select list's placeholder for a_name comes before the
        // where placeholders.
        QVariantList binds{drawnBy};
        const QString where = conditions(QLatin1String(source.moment), QStringLiteral("a_name"), filter, binds);
        // Each source adds one hy_sn '0' row per key holding its total, with the key stored in
        // u_name and the owner in a_name.
        db::exec(QStringLiteral("insert into cy_tempspxf (u_name,ts_zje,hy_sn,a_name) select %1,"
                                "COALESCE(sum(%2),0),'0',? from %3 where 1=1")
                         .arg(key, QLatin1String(source.amount), QLatin1String(source.table))
                     + where + QStringLiteral(" group by ") + key,
                 binds);
    }
    // The per-source rows are summed by key into hy_sn '1' rows. With payments of 300 and
    // consumption of 200 on one day, that day's two '0' rows become one row of 500. max(a_name) is
    // simply drawnBy, since only its rows are read.
    db::exec(QStringLiteral("insert into cy_tempspxf (u_name,a_name,ts_zje,hy_sn) select u_name,max(a_name),"
                            "COALESCE(sum(ts_zje),0),'1' from cy_tempspxf where a_name=? and hy_sn='0' "
                            "group by u_name"),
             {drawnBy});
    // Deleting the per-source rows leaves only the combined rows, which stay in the table after
    // the commit.
    db::exec(QStringLiteral("delete from cy_tempspxf where hy_sn='0' and a_name=?"), {drawnBy});
    QVector<ChartRow> rows;
    {
        // Ordering by the key gives chronological rows, because the keys are fixed-width date
        // prefixes.
        QSqlQuery q = db::exec(QStringLiteral("select u_name,ts_zje from cy_tempspxf where a_name=? "
                                              "order by u_name"),
                               {drawnBy});
        while (q.next()) rows.push_back({q.value(0).toString(), db::Money::fromDb(q.value(1))});
    }
    // The commit comes only after the rows are read, so writing, combining and reading all sit in
    // one transaction.
    transaction.commit();
    return rows;
}

}  // namespace reports
