/*
 * Reads, lists, saves and deletes rows of cy_role, and gives the refusal texts the role list shows
 * before modify and delete. loadRole and roleItems only read. saveRole and deleteRole each write
 * inside one db::Transaction and call commit only after their statement has run. The refusal
 * functions return an empty text when the action may go on.
 */
#include "admin/core/roles.h"

#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace admin {

std::optional<RoleRow> loadRole(int id)
{
    // Columns 2 to 6 are the five rights columns, in the same order saveRole writes them.
    QSqlQuery q = db::exec(QStringLiteral("select r_sn,r_name,hyxf,hygl,tjbb,spsz,xtsz from cy_role where id=?"), {id});
    if (!q.next()) return std::nullopt;
    RoleRow row;
    row.id = id;
    row.sn = q.value(0).toString();
    row.name = q.value(1).toString();
    // rights holds five entries: index 0 is hyxf and index 4 is xtsz, matching s[0]..s[4] in
    // saveRole.
    for (int c = 2; c <= 6; ++c) row.rights << q.value(c).toString();
    return row;
}

db::Statement roleListQuery() { return {QStringLiteral("select * from cy_role order by id"), {}}; }

QList<db::KeyText> roleItems() { return db::keyTexts(QStringLiteral("select r_sn,r_name from cy_role order by id")); }

QString saveRole(RoleEdit mode, int id, const QString &typedName, const RightsChecks &checks)
{
    const QString trimmed = typedName.trimmed();
    // The test runs on the trimmed text, so a name of only spaces is refused before any database
    // work.
    if (trimmed.isEmpty()) return QStringLiteral("角色名称必须填写！");
    const QStringList s = rightsStrings(checks);
    const QString name = db::cleanInputLite(trimmed);

    db::Transaction t;
    if (mode == RoleEdit::Add) {
        // The next r_sn is taken inside the transaction, just before the insert that uses it.
        const QString sn = db::getNextSn(QStringLiteral("cy_role"), QStringLiteral("r_sn"));
        db::execSql(QStringLiteral("insert into cy_role (r_sn,r_name,hyxf,hygl,tjbb,spsz,xtsz) values (?,?,?,?,?,?,?)"),
                    {sn, name, s[0], s[1], s[2], s[3], s[4]});
    } else {
        // r_sn is not in the update, so a modified role keeps its number and only the row with
        // this id changes.
        db::execSql(QStringLiteral("update cy_role set r_name=?,hyxf=?,hygl=?,tjbb=?,spsz=?,xtsz=? where id=?"),
                    {name, s[0], s[1], s[2], s[3], s[4], id});
    }
    t.commit();
    return QString();
}

QString roleModifyRefusal(const QString &sn)
{
    if (sn == adminRoleSn) return QStringLiteral("系统管理员不能修改！");
    return QString();
}

QString roleDeleteRefusal(const QString &sn)
{
    // The in-use test comes first, so the built-in role, if an operator still holds it, gets the
    // in-use message.
    if (db::exists(QStringLiteral("select r_sn from cy_admin where r_sn=?"), {sn}))
        return QStringLiteral("该角色已在使用，不能删除！");
    if (sn == adminRoleSn) return QStringLiteral("系统管理员不能删除！");
    return QString();
}

void deleteRole(int id)
{
    db::Transaction transaction;
    // No refusal test runs here; roleDeleteRefusal is a separate call.
    db::execSql(QStringLiteral("delete from cy_role where id=?"), {id});
    transaction.commit();
}

}  // namespace admin
