/*
 * Builds the read-only statements for the stock, purchase and sales query screens as SQL text plus
 * binds, with the binds appended in placeholder order. Shared helpers add the period bounds, a
 * class-prefix condition and a keyword condition. Each helper takes the column prefix of the table
 * it filters, so the same helper can target the outer table or a subquery's alias.
 */
#include "goods/core/stockqueries.h"

#include "db/dayrange.h"

#include "db/money.h"
#include "db/routines.h"

namespace goods {

namespace {

// Both bounds come from one db::DayRange built over the period's dates; its fromText and toText
// are the texts compared with the date columns.
QString startText(const QueryPeriod &p) { return db::DayRange{p.from, p.to}.fromText(); }
QString endText(const QueryPeriod &p) { return db::DayRange{p.from, p.to}.toText(); }

// " and (m.g_sn like ? or m.g_jm like ? or m.g_name like ?)"; nothing for an empty key.
QString keyCondition(const QString &m, const QString &key, QVariantList &binds)
{
    // The key is trimmed and then cleaned, and if nothing is left, no condition is added.
    const QString k = db::cleanInput(key.trimmed());
    if (k.isEmpty()) return QString();
    const QString pattern = db::containsPattern(k);
    binds << pattern << pattern << pattern;
    return QStringLiteral(" and (%1g_sn like ?%2 or %1g_jm like ?%2 or %1g_name like ?%2)").arg(m, db::likeEscape());
}

// A class code matches as a prefix. For classSn "0102" the binds are 4 and "0102", so gc_sn
// "010203" passes and "0103" does not. The length is bound before the code to match
// substr(..,1,?)=?.
QString classCondition(const QString &m, const QString &classSn, QVariantList &binds)
{
    if (classSn.isEmpty()) return QString();
    binds << classSn.length() << classSn;
    return QStringLiteral(" and substr(%1gc_sn,1,?)=?").arg(m);
}

}  // namespace

db::Statement stockList(const QString &classSn, const QString &key, bool showDisabled)
{
    // Goods never sold are listed too, with 0 sold: the list answers what is
    // in stock, whether or not it has moved. Each listed goods sums its own
    // sales lines in the (g_sn,hx_sl) index alone; nothing groups the whole
    // ledger, and the goods of other classes are not summed at all.
    db::Statement s;
    s.sql = QStringLiteral("select a.*,b.gc_name,(select COALESCE(sum(x.hx_sl),0) from cy_hyxf x where x.g_sn=a.g_sn) "
                           "as xssl from cy_goods a inner join cy_goodsclass b on a.gc_sn=b.gc_sn "
                           "where a.g_sn<>'000000' and a.g_jrkc<>0");
    // The class condition comes before the key condition, and its binds are appended first to keep
    // the same order.
    s.sql += classCondition(QStringLiteral("a."), classSn, s.binds);
    s.sql += keyCondition(QStringLiteral("a."), key, s.binds);
    if (!showDisabled) s.sql += QStringLiteral(" and a.g_jy=0");
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

db::Statement movementList(const QueryPeriod &period, const QString &key)
{
    // union all: two equal lines (the same goods sold twice alike) are two movements.
    db::Statement s;
    s.sql = QStringLiteral("select * from (select a.g_sn,a.g_name,a.dw_name,a.g_kc,b.j_jhrq as kdrq,b.j_dj as dj,"
                           "b.j_sl as sl,b.j_zje as zje,b.a_name,%1 as dzl,1 as dsort,b.id as lineid,"
                           "case when b.j_sl>0 then '采购进货' else '商品退货' end as dnote "
                           "from cy_goods a,cy_jhd b where a.g_sn=b.g_sn and b.j_jhrq>=? and b.j_jhrq<=?")
                .arg(db::Money::Scale);  // a purchase line has no discount: rate 1
    // Each half of the union binds its own period and key patterns, so a key adds six patterns in
    // all, ordered start, end, key for each half in turn.
    s.binds << startText(period) << endText(period);
    s.sql += keyCondition(QStringLiteral("a."), key, s.binds);
    s.sql += QStringLiteral(" union all select a.g_sn,a.g_name,a.dw_name,a.g_kc,b.hx_rq as kdrq,b.hx_dj as dj,"
                            "b.hx_sl as sl,b.hx_zje as zje,b.a_name,b.hx_dzl as dzl,2 as dsort,b.id as lineid,"
                            "case when b.hx_sl>0 then '商品销售' else '销售退货' end as dnote "
                            "from cy_goods a,cy_hyxf b where a.g_sn=b.g_sn and b.hx_rq>=? and b.hx_rq<=?");
    s.binds << startText(period) << endText(period);
    s.sql += keyCondition(QStringLiteral("a."), key, s.binds);
    // Within each half, rows are ordered by dsort (1 for purchases, 2 for consumption), then by
    // goods code and date, with lineid breaking ties between lines of the same goods and date.
    s.sql += QStringLiteral(") m order by dsort,g_sn,kdrq,lineid");
    return s;
}

db::Statement purchaseLines(const QueryPeriod &period, const QString &key)
{
    db::Statement s;
    // dnote follows the sign of j_sl: a positive quantity reads as a purchase, anything else as a
    // return, matching the negative quantities saveDocument writes for returns.
    s.sql = QStringLiteral("select a.g_name,a.dw_name,a.g_kc,b.*,"
                           "case when b.j_sl>0 then '采购进货' else '商品退货' end as dnote "
                           "from cy_goods a,cy_jhd b where a.g_sn=b.g_sn and b.j_jhrq>=? and b.j_jhrq<=?");
    s.binds << startText(period) << endText(period);
    s.sql += keyCondition(QStringLiteral("a."), key, s.binds);
    s.sql += QStringLiteral(" order by b.j_jhrq desc,a.g_sn,b.id");
    return s;
}

db::Statement purchaseTotals(const QueryPeriod &period, const QString &key)
{
    db::Statement s;
    // The sum is taken over signed j_sl, so +10 received and -3 returned give 7. The key filters
    // inside the grouped subquery through d., and goods with no lines in the period do not appear.
    s.sql = QStringLiteral("select a.g_sn,a.g_name,a.g_kc,a.dw_name,b.sl from cy_goods a,(select c.g_sn,sum(c.j_sl) as sl "
                           "from cy_jhd c,cy_goods d where c.g_sn=d.g_sn and c.j_jhrq>=? and c.j_jhrq<=?");
    s.binds << startText(period) << endText(period);
    s.sql += keyCondition(QStringLiteral("d."), key, s.binds);
    s.sql += QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn order by a.g_sn");
    return s;
}

db::Statement salesLines(const QueryPeriod &period, const QString &key, const QString &classSn)
{
    db::Statement s;
    s.sql = QStringLiteral("select a.*,b.g_name,b.dw_name from cy_hyxf a,cy_goods b where a.g_sn=b.g_sn and b.g_jy=0 "
                           "and a.hx_rq>=? and a.hx_rq<=?");
    s.binds << startText(period) << endText(period);
    // Both the class and key conditions filter on the goods table b, not on the sales lines.
    s.sql += classCondition(QStringLiteral("b."), classSn, s.binds);
    s.sql += keyCondition(QStringLiteral("b."), key, s.binds);
    s.sql += QStringLiteral(" order by a.id desc");
    return s;
}

db::Statement salesTotals(const QueryPeriod &period, const QString &key, const QString &classSn)
{
    db::Statement s;
    // Sales are summed per g_sn over the period first and then joined to cy_goods. The class, key
    // and enabled filters therefore drop whole per-goods sums, never single lines.
    s.sql = QStringLiteral("select a.g_sn,a.xssl,b.g_name,b.dw_name from (select g_sn,sum(hx_sl) as xssl from cy_hyxf "
                           "where hx_rq>=? and hx_rq<=? group by g_sn) a,cy_goods b where a.g_sn=b.g_sn and b.g_jy=0");
    s.binds << startText(period) << endText(period);
    s.sql += classCondition(QStringLiteral("b."), classSn, s.binds);
    s.sql += keyCondition(QStringLiteral("b."), key, s.binds);
    s.sql += QStringLiteral(" order by a.g_sn");
    return s;
}

}  // namespace goods
