#include "desk/core/consolepages.h"

namespace desk {
namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

db::Statement byMember(const QString &sql, const QString &hySn) { return {sql, {hySn}}; }

// A money column (ten-thousandths) as plain text without trailing zeros:
// 1000000 -> "100", 125000 -> "12.5".
QString moneyText(const QString &column)
{
    QString sql = QStringLiteral("cast(COL/10000 as text)||case when COL%10000=0 then '' else "
                                 "'.'||rtrim(substr(cast(10000+COL%10000 as text),2),'0') end");
    return sql.replace(QLatin1String("COL"), column);
}

QString lockerNote()
{
    return QStringLiteral("case when yc_zt=0 then '租用日期'||yc_begin||'至'||yc_end||' 租金'||")
        + moneyText(QStringLiteral("yc_zj")) + QStringLiteral("||'元 押金'||") + moneyText(QStringLiteral("yc_yj"))
        + QStringLiteral("||'元' else '' end as hj_note,");
}

const QString lockerKind = QStringLiteral("case when yc_zt=0 then '衣柜出租' else '衣柜退租' end as lx_name,");

}  // namespace

db::Statement visitsQuery(const QString &hySn)
{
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
    const QString fromText = from.toString(dateFormat);
    const QString toText = to.toString(dateFormat) + QStringLiteral(" 23:59:59");
    if (kind == lockerEventKind) {
        return {QStringLiteral("select id,hy_sn,yc_rq as hj_rq,") + lockerNote() + QStringLiteral("0 as hj_val,a_name,")
                    + lockerKind
                    + QStringLiteral("1 as dsort from cy_ygczjl where hy_sn=? and yc_rq>=? and yc_rq<=? "
                                     "order by id desc"),
                {hySn, fromText, toText}};
    }
    if (kind == allEventKinds) {
        return {QStringLiteral("select * from (select id,hy_sn,yc_rq as hj_rq,") + lockerNote()
                    + QStringLiteral("0 as hj_val,a_name,") + lockerKind
                    + QStringLiteral("'' as lx_sn,1 as dsort from cy_ygczjl where hy_sn=? and yc_rq>=? and yc_rq<=? "
                                     "union select a.id,a.hy_sn,a.hj_rq,a.hj_note,a.hj_val,a.a_name,b.lx_name,"
                                     "a.lx_sn,3 as dsort from cy_hysj a,cy_sjlx b where a.lx_sn=b.lx_sn and "
                                     "a.hy_sn=? and a.hj_rq>=? and a.hj_rq<=?) t order by dsort,id desc"),
                {hySn, fromText, toText, hySn, fromText, toText}};
    }
    return {QStringLiteral("select a.id,a.hy_sn,a.hj_rq,a.hj_note,a.hj_val,a.a_name,b.lx_name,b.lx_val,"
                           "a.lx_sn,3 as dsort from cy_hysj a,cy_sjlx b where a.lx_sn=b.lx_sn "
                           "and a.lx_sn=? and a.hy_sn=? order by a.id desc"),
            {kind, hySn}};
}

}  // namespace desk
