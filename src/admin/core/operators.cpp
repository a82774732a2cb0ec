/*
 * Stores and checks the operators in cy_admin: loading one row, the list statement joined to
 * cy_role, saving a new or changed operator, the delete checks and the password change. Each
 * writing function does its reads and its write inside one db::Transaction. When a check fails it
 * returns the refusal text before commit, so nothing is written. Passwords are stored only as
 * db::hashPassword results and are checked with db::verifyPassword.
 */
#include "admin/core/operators.h"

#include "db/engine.h"
#include "db/passwords.h"
#include "db/routines.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace admin {

std::optional<OperatorRow> loadOperator(int id)
{
    // Columns are read back by position: 0 is a_sn, 1 is a_name and 2 is r_sn. An id with no row
    // gives nullopt.
    QSqlQuery q = db::exec(QStringLiteral("select a_sn,a_name,r_sn from cy_admin where id=?"), {id});
    if (!q.next()) return std::nullopt;
    return OperatorRow{id, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

db::Statement operatorListQuery()
{
    // This is an inner join, so an operator whose r_sn matches no cy_role row does not appear in
    // the list.
    return {QStringLiteral("select a.*,b.r_name from cy_admin a,cy_role b where a.r_sn=b.r_sn order by a.id"), {}};
}

QString saveOperator(const OperatorInput &input, OperatorSaved *saved)
{
    const QString trimmedName = input.name.trimmed();
    if (trimmedName.isEmpty()) return QStringLiteral("用户名称必须填写！");
    const QString password = input.password.trimmed();
    if (password != input.password2.trimmed()) return QStringLiteral("两次密码输入不一致！");
    // Both the duplicate check and the stored name use the cleaned name, so two typed names that
    // clean to the same text count as a duplicate.
    const QString name = db::cleanInputLite(trimmedName);
    // Hashing takes a moment: done before the write lock is taken.
    const QString stored = db::hashPassword(password);

    if (input.mode == QLatin1String("add")) {
        // The duplicate check, the new running number and the insert share one transaction, so the
        // name cannot be taken between the check and the write.
        db::Transaction t;
        if (db::exists(QStringLiteral("select a_name from cy_admin where a_name=?"), {name}))
            return QStringLiteral("用户名称不能重复！");
        const QString sn = db::getNextSn(QStringLiteral("cy_admin"), QStringLiteral("a_sn"));
        db::execSql(QStringLiteral("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values (?,?,?,?)"),
                    {sn, name, input.roleSn, stored});
        t.commit();
        return QString();
    }

    // When editing, the row's own id is left out of the duplicate check, so keeping the same name
    // is allowed.
    db::Transaction t;
    if (db::exists(QStringLiteral("select a_name from cy_admin where a_name=? and id<>?"), {name, input.id}))
        return QStringLiteral("用户名称不能重复！");
    // The name before the update is read inside the same transaction and handed back in saved, so
    // the caller can tell that a rename happened.
    const QString oldName = db::getScalar(QStringLiteral("select a_name from cy_admin where id=?"), {input.id});
    // An empty password keeps the stored a_pwd, and the hash computed above goes unused.
    if (password.isEmpty()) {
        db::execSql(QStringLiteral("update cy_admin set a_name=?,r_sn=? where id=?"), {name, input.roleSn, input.id});
    } else {
        db::execSql(QStringLiteral("update cy_admin set a_name=?,r_sn=?,a_pwd=? where id=?"),
                    {name, input.roleSn, stored, input.id});
    }
    t.commit();
    if (saved) *saved = OperatorSaved{oldName, name, input.roleSn};
    return QString();
}

QString operatorDeleteRefusal(const QString &name, const QString &sn)
{
    const QString business = QStringLiteral(
        "select a_name from cy_jhd where a_name=? "
        "union select a_name from cy_hyjfjl where a_name=? "
        "union select a_name from cy_ygczjl where a_name=? "
        "union select a_name from cy_sjjl where a_name=?");
    // A row naming the operator in any of the four business tables refuses the delete. This check
    // runs first, so the built-in operator with business gets the business refusal.
    if (db::exists(business, {name, name, name, name})) return QStringLiteral("该操作员已发生过业务，不能删除！");
    if (sn == adminOperatorSn) return QStringLiteral("系统管理员不能删除！");
    return QString();
}

QString deleteOperator(const QString &sn)
{
    db::Transaction t;
    // db::rowLock() is appended to the select, so the checks run on the row as it is stored inside
    // this transaction. An sn with no row returns empty, the same as an operator already deleted.
    QSqlQuery row = db::exec(QStringLiteral("select a_name from cy_admin where a_sn=?") + db::rowLock(), {sn});
    if (!row.next()) return QString();
    const QString refusal = operatorDeleteRefusal(row.value(0).toString(), sn);
    // The select's result is released before the delete statement runs.
    row.finish();
    if (!refusal.isEmpty()) return refusal;
    db::execSql(QStringLiteral("delete from cy_admin where a_sn=?"), {sn});
    t.commit();
    return QString();
}

QString changePassword(const QString &operatorName, const QString &current, const QString &newPassword,
                       const QString &repeated)
{
    if (newPassword.trimmed() != repeated.trimmed()) return QStringLiteral("新密码和验证密码不一致，不能修改密码！");
    // The stored passwords are read whole before the new one is written.
    bool opened = false;
    db::Transaction transaction;
    const QList<db::KeyText> stored =
        db::keyTexts(QStringLiteral("select a_sn,a_pwd from cy_admin where a_name=?"), {operatorName});
    // Any row with that name whose stored hash the current password opens is enough. Once one row
    // matches, the remaining rows are not verified.
    for (const db::KeyText &row : stored) opened = opened || db::verifyPassword(row.text, current);
    if (!opened) return QStringLiteral("当前密码错误，不能修改密码！");
    // Every row with that name gets the new hash.
    db::execSql(QStringLiteral("update cy_admin set a_pwd=? where a_name=?"),
                {db::hashPassword(newPassword), operatorName});
    transaction.commit();
    return QString();
}

}  // namespace admin
