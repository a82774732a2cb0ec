/*
 * Reads and edits member event types in cy_sjlx and member events in cy_hysj. Each writing
 * function cleans its input, opens a db::Transaction, checks and then writes, and calls commit
 * only when it reaches the end, so an early refusal returns without committing. Refusals come back
 * as text for the operator, and an empty text means done. Types are referred to by their lx_sn
 * code, which comes from db::getNextSn on adding and stays the same when a type is changed.
 */
#include "members/core/events.h"

#include "db/routines.h"

#include <QSqlQuery>

namespace members {

namespace {

const QString nameRequired = QStringLiteral("类型名称必须填写！");
const QString nameTaken = QStringLiteral("类型名称已存在，请重新填写！");

QString moment(const QDate &date)
{
    // Keeps only the day: the time part is always midnight, in the "yyyy-MM-dd 00:00:00" form.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

}  // namespace

QList<EventType> eventTypes()
{
    QList<EventType> out;
    QSqlQuery q = db::exec(QStringLiteral("select lx_sn,lx_name,lx_val from cy_sjlx order by id"));
    while (q.next()) out << EventType{q.value(0).toString(), q.value(1).toString(), db::bitOn(q.value(2))};
    return out;
}

db::Statement eventTypeQuery()
{
    return {QStringLiteral("select id,lx_sn,lx_name,lx_val from cy_sjlx order by id"), {}};
}

bool eventTypeNumeric(const QString &lxSn)
{
    return db::bitOn(db::scalar(QStringLiteral("select lx_val from cy_sjlx where lx_sn=?"), {lxSn}));
}

QString addEventType(const QString &name, bool numeric)
{
    const QString clean = db::cleanInput(name.trimmed());
    if (clean.isEmpty()) return nameRequired;
    db::Transaction transaction;
    // The name check runs inside the same transaction as the insert, so both happen together.
    if (db::exists(QStringLiteral("select lx_name from cy_sjlx where lx_name=?"), {clean})) return nameTaken;
    db::execSql(QStringLiteral("insert into cy_sjlx (lx_sn,lx_name,lx_val) values (?,?,?)"),
                {db::getNextSn(QStringLiteral("cy_sjlx"), QStringLiteral("lx_sn")), clean, db::bit(numeric)});
    transaction.commit();
    return QString();
}

QString changeEventType(const QString &lxSn, const QString &name, bool numeric)
{
    const QString clean = db::cleanInput(name.trimmed());
    if (clean.isEmpty()) return nameRequired;
    db::Transaction transaction;
    // Leaves out the type's own row, so saving a type under its current name is not refused.
    if (db::exists(QStringLiteral("select lx_name from cy_sjlx where lx_name=? and lx_sn<>?"), {clean, lxSn}))
        return nameTaken;
    db::execSql(QStringLiteral("update cy_sjlx set lx_name=?,lx_val=? where lx_sn=?"), {clean, db::bit(numeric), lxSn});
    transaction.commit();
    return QString();
}

bool eventTypeInUse(const QString &lxSn)
{
    return db::exists(QStringLiteral("select lx_sn from cy_hysj where lx_sn=?"), {lxSn});
}

QString deleteEventType(const QString &lxSn)
{
    db::Transaction transaction;
    // The usage check comes before the delete and inside its transaction.
    if (eventTypeInUse(lxSn)) return QStringLiteral("该类型已经在使用，不能删除！");
    db::execSql(QStringLiteral("delete from cy_sjlx where lx_sn=?"), {lxSn});
    transaction.commit();
    return QString();
}

QString addEvent(const EventInput &input)
{
    if (input.lxSn.isEmpty()) return QStringLiteral("请选择事件类型！");
    db::Transaction transaction;
    db::execSql(QStringLiteral("insert into cy_hysj (hy_sn,lx_sn,hj_rq,hj_note,hj_val,a_name) values (?,?,?,?,?,?)"),
                {input.hySn, input.lxSn, moment(input.date), db::cleanInputLite(input.note).left(128), input.value,
                 input.operatorName});
    transaction.commit();
    return QString();
}

QString changeEvent(qint64 id, const EventInput &input)
{
    if (input.lxSn.isEmpty()) return QStringLiteral("请选择事件类型！");
    db::Transaction transaction;
    // Matching on hy_sn as well as id means only an event of this member changes. A pair that
    // matches no row updates nothing and still returns an empty text. The a_name column is left as
    // it was.
    db::execSql(QStringLiteral("update cy_hysj set lx_sn=?,hj_rq=?,hj_note=?,hj_val=? where id=? and hy_sn=?"),
                {input.lxSn, moment(input.date), db::cleanInputLite(input.note).left(128), input.value, id,
                 input.hySn});
    transaction.commit();
    return QString();
}

}  // namespace members
