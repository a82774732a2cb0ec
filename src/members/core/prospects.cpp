/*
 * Stores prospective members in cy_yxhy. Every typed field passes through cleaned before it is
 * checked or written. The duplicate-name check and the insert or update share one transaction, so
 * both see the same rows. prospectQuery only builds the list statement; the screen runs it.
 */
#include "members/core/prospects.h"

#include "db/dayrange.h"

#include "db/routines.h"

namespace members {

namespace {

Prospect cleaned(const Prospect &p)
{
    const auto clean = [](const QString &text) { return db::cleanInput(text.trimmed()); };
    return {clean(p.name), clean(p.tele), clean(p.address), clean(p.note), clean(p.consultant)};
}

}  // namespace

db::Statement prospectQuery(const QDate &from, const QDate &to, const QString &key)
{
    // Both date bounds come from one DayRange of from and to. The key is trimmed and cleaned the
    // same way as the stored names before it becomes a contains pattern.
    return {QStringLiteral("select * from cy_yxhy where yx_rq>=? and yx_rq<=? and yx_name like ?") + db::likeEscape()
                + QStringLiteral(" order by id desc"),
            {db::DayRange{from, to}.fromText(), db::DayRange{from, to}.toText(),
             db::containsPattern(db::cleanInput(key.trimmed()))}};
}

QString addProspect(const Prospect &prospect, const QString &now)
{
    const Prospect p = cleaned(prospect);
    // The name is checked after cleaning, so a name of spaces only is refused, and it is refused
    // before any transaction opens.
    if (p.name.isEmpty()) return QStringLiteral("会员姓名必须填写！");
    db::Transaction transaction;
    // Returning here leaves the transaction uncommitted. Names are compared exactly as cleaned.
    if (db::exists(QStringLiteral("select yx_name from cy_yxhy where yx_name=?"), {p.name}))
        return QStringLiteral("员工姓名已存在，请重新填写！");
    db::execSql(QStringLiteral("insert into cy_yxhy (yx_name,yx_tele,yx_address,yx_note,yx_hjgw,yx_rq) "
                               "values (?,?,?,?,?,?)"),
                {p.name, p.tele, p.address, p.note, p.consultant, now});
    transaction.commit();
    return QString();
}

QString changeProspect(qint64 id, const Prospect &prospect)
{
    const Prospect p = cleaned(prospect);
    if (p.name.isEmpty()) return QStringLiteral("会员姓名必须填写！");
    db::Transaction transaction;
    // id<>? lets a prospect keep its own name while no other row may take it.
    if (db::exists(QStringLiteral("select yx_name from cy_yxhy where yx_name=? and id<>?"), {p.name, id}))
        return QStringLiteral("会员姓名不能重复，请重新填写！");
    // yx_rq is not in the update, so a prospect keeps the moment it was first added.
    db::execSql(QStringLiteral("update cy_yxhy set yx_name=?,yx_tele=?,yx_address=?,yx_note=?,yx_hjgw=? where id=?"),
                {p.name, p.tele, p.address, p.note, p.consultant, id});
    transaction.commit();
    return QString();
}

void deleteProspect(qint64 id)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_yxhy where id=?"), {id});
    transaction.commit();
}

}  // namespace members
