#include "app/core/login.h"

#include "app/core/session.h"
#include "db/passwords.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace app {

QList<db::KeyText> operatorNames()
{
    return db::keyTexts(QStringLiteral("select a_sn,a_name from cy_admin order by id"));
}

bool logIn(const QString &operatorName, const QString &typedPassword)
{
    QSqlQuery query = db::exec(QStringLiteral("select a_name, r_sn, a_pwd from cy_admin where a_name=? order by id"),
                               {operatorName});
    while (query.next()) {
        if (!db::verifyPassword(query.value(2).toString(), typedPassword)) continue;
        Session &s = session();
        s.currentOperator = query.value(0).toString();
        s.currentRole = query.value(1).toString();
        s.dbFileName = QStringLiteral("jsf.db");
        s.accountSetName = QStringLiteral("系统默认帐套");
        writeLog(QStringLiteral("登录系统"));
        return true;
    }
    return false;
}

}  // namespace app
