#include "app/core/login.h"

#include "app/core/session.h"
#include "db/database.h"
#include "db/passwords.h"
#include "db/sql.h"

#include <QSqlQuery>


namespace app {

QList<db::KeyText> operatorNames()
{
    return db::keyTexts(QStringLiteral("select a_sn,a_name from cy_admin order by id"));
}

namespace {

struct OperatorRow {
    QString name, role, storedPassword;
};

// The operators of that name, read whole: the log row written after a
// match must not start while this read is still open.
QList<OperatorRow> operatorsNamed(const QString &operatorName)
{
    QList<OperatorRow> rows;
    QSqlQuery query = db::exec(QStringLiteral("select a_name, r_sn, a_pwd from cy_admin where a_name=? order by id"),
                               {operatorName});
    while (query.next()) rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

}  // namespace

bool logIn(const QString &operatorName, const QString &typedPassword)
{
    for (const OperatorRow &row : operatorsNamed(operatorName)) {
        if (!db::verifyPassword(row.storedPassword, typedPassword)) continue;
        if (db::storedInClear(row.storedPassword)) {
            // A password an older file kept in clear is hashed now that it
            // was typed right; unless another desk changed it meanwhile.
            const QString hashed = db::hashPassword(typedPassword);
            db::Transaction t;
            db::execSql(QStringLiteral("update cy_admin set a_pwd=? where a_name=? and a_pwd=?"),
                        {hashed, row.name, row.storedPassword});
            t.commit();
        }
        Session &s = session();
        s.currentOperator = row.name;
        s.currentRole = row.role;
        s.dbFileName = QStringLiteral("jsf.db");
        s.accountSetName = QStringLiteral("系统默认帐套");
        writeLog(QStringLiteral("登录系统"));
        if (const QString warning = db::exposedSettingsWarning(); !warning.isEmpty()) writeLog(warning);
        return true;
    }
    return false;
}

}  // namespace app
