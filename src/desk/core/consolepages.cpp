/*
 * Builds the parameterized SQL statements behind the console's member pages, each bound to the
 * member's hy_sn, along with the events filter list and the note text of an events row. byMember
 * pairs a query text with its single hy_sn bind. eventsQuery assembles its locker part from shared
 * column fragments, so that locker rows and member-event rows have the same column list and can be
 * joined in one union. eventNote reads the rental columns those fragments carry to word a locker
 * rental, with noteAmount writing its money.
 */
#include "desk/core/consolepages.h"

#include "db/dayrange.h"

#include "db/money.h"

namespace desk {
namespace {

// hySn is the only bind value, so every query passed here must hold exactly one placeholder.
db::Statement byMember(const QString &sql, const QString &hySn) { return {sql, {hySn}}; }

// A locker row's note is made from the rental's fields by eventNote.
const QString lockerFields = QStringLiteral("'' as hj_note,0 as hj_val,a_name,");
// Appended after dsort, these five rental columns line up with the five nulls on the member-event
// side of the union, so both halves have fourteen columns.
const QString lockerRental = QStringLiteral(",yc_zt,yc_begin,yc_end,yc_zj,yc_yj");

// A yc_zt of 0 is worded as a rental and any other state as a return; eventNote likewise gives
// only the state-0 rows a note.
const QString lockerKind = QStringLiteral("case when yc_zt=0 then '衣柜出租' else '衣柜退租' end as lx_name,");

}  // namespace

db::Statement visitsQuery(const QString &hySn)
{
    // Newest first by id and cut at 100 rows, so older visits do not show on this page.
    return byMember(QStringLiteral("select * from cy_hysk where hy_sn=? order by id desc limit 100"), hySn);
}

db::Statement purchasesQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select a.*,b.g_name,b.dw_name from cy_hyxf a,cy_goods b where a.g_sn=b.g_sn "
                                   "and a.hy_sn=? order by a.id desc"),
                    hySn);
}

db::Statement paymentsQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select * from cy_hyjfjl where hy_sn=? order by id desc"), hySn);
}

db::Statement coachingBalanceQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select u_name,sx_name,case when sj_zt=0 then '否' else '是' end as zt,"
                                   "sum(sj_sysl) as sysl from cy_sjjl where hy_sn=? group by u_name,sx_name,sj_zt"),
                    hySn);
}

db::Statement coachingLessonsQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select * from cy_sjxf where hy_sn=? order by id desc"), hySn);
}

db::Statement remindersQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select *,case tx_fs when 1 then '提醒一次' when 2 then '每日提醒' "
                                   "when 3 then '每周提醒' when 4 then '每月提醒' end as txfs from cy_tx "
                                   "where hy_sn=? order by id desc"),
                    hySn);
}

db::Statement redemptionsQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select a.*,b.g_name from cy_dhsp a,cy_goods b where a.g_sn=b.g_sn and "
                                   "a.hy_sn=? order by a.id desc"),
                    hySn);
}

db::Statement leaveQuery(const QString &hySn)
{
    return byMember(QStringLiteral("select * from cy_hyqj where hy_sn=? order by id desc"), hySn);
}

db::Statement eventsQuery(const QString &hySn, const QString &kind, const QDate &from, const QDate &to)
{
    // Both bounds are the texts db::DayRange gives for from..to; the locker and union statements
    // compare yc_rq and hj_rq with them using >= and <=.
    const QString fromText = db::DayRange{from, to}.fromText();
    const QString toText = db::DayRange{from, to}.toText();
    // The locker-only listing has no lx_sn column and sorts only by id, newest first.
    if (kind == lockerEventKind) {
        return {QStringLiteral("select id,hy_sn,yc_rq as hj_rq,") + lockerFields + lockerKind
                    + QStringLiteral("1 as dsort") + lockerRental
                    + QStringLiteral(" from cy_ygczjl where hy_sn=? and yc_rq>=? and yc_rq<=? order by id desc"),
                {hySn, fromText, toText}};
    }
    // The union limits each half to the period, so the member and both bounds are bound twice,
    // once per half. The outer order by dsort puts locker rows (1) ahead of member events (3),
    // each newest first.
    if (kind == allEventKinds) {
        return {QStringLiteral("select * from (select id,hy_sn,yc_rq as hj_rq,") + lockerFields + lockerKind
                    + QStringLiteral("'' as lx_sn,1 as dsort") + lockerRental
                    + QStringLiteral(" from cy_ygczjl where hy_sn=? and yc_rq>=? and yc_rq<=? "
                                     "union select a.id,a.hy_sn,a.hj_rq,a.hj_note,a.hj_val,a.a_name,b.lx_name,"
                                     "a.lx_sn,3 as dsort,null,null,null,null,null from cy_hysj a,cy_sjlx b "
                                     "where a.lx_sn=b.lx_sn and a.hy_sn=? and a.hj_rq>=? and a.hj_rq<=?) t "
                                     "order by dsort,id desc"),
                {hySn, fromText, toText, hySn, fromText, toText}};
    }
    // Any other kind is taken as an lx_sn. This branch reads only member events of that type, with
    // no period and no rental columns, and it adds b.lx_val.
    return {QStringLiteral("select a.id,a.hy_sn,a.hj_rq,a.hj_note,a.hj_val,a.a_name,b.lx_name,b.lx_val,"
                           "a.lx_sn,3 as dsort from cy_hysj a,cy_sjlx b where a.lx_sn=b.lx_sn "
                           "and a.lx_sn=? and a.hy_sn=? order by a.id desc"),
            {kind, hySn}};
}

QList<db::KeyText> eventTypes()
{
    return db::keyTexts(QStringLiteral("select lx_sn,lx_name from cy_sjlx order by id"));
}

QString noteAmount(const QVariant &stored)
{
    // Zeros are chopped only as far as the point: "50.50" gives "50.5", and "100.00" gives "100."
    // and then "100".
    QString text = db::Money::fromDb(stored).toPlain();
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

QString eventNote(const std::function<QVariant(const QString &field)> &field)
{
    // Only locker rows carry dsort 1, compared as text; every other row returns its stored hj_note
    // unchanged.
    if (field(QStringLiteral("dsort")).toString() != QLatin1String("1"))
        return field(QStringLiteral("hj_note")).toString();
    const QVariant state = field(QStringLiteral("yc_zt"));
    // A null state or any nonzero state is a return and gets an empty note.
    if (state.isNull() || state.toLongLong() != 0) return QString();  // a return
    return QStringLiteral("租用日期") + field(QStringLiteral("yc_begin")).toString() + QStringLiteral("至")
        + field(QStringLiteral("yc_end")).toString() + QStringLiteral(" 租金") + noteAmount(field(QStringLiteral("yc_zj")))
        + QStringLiteral("元 押金") + noteAmount(field(QStringLiteral("yc_yj"))) + QStringLiteral("元");
}

}  // namespace desk
