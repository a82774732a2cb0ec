#include "admin/core/screenlock.h"

#include "db/passwords.h"
#include "db/sql.h"

namespace admin {

bool unlockPasswordMatches(const QString &operatorName, const QString &typed)
{
    // Read whole first: no query stays open while the hashes are checked.
    const QList<db::KeyText> rows =
        db::keyTexts(QStringLiteral("select a_name, a_pwd from cy_admin where a_name=? order by id"), {operatorName});
    for (const db::KeyText &row : rows)
        if (db::verifyPassword(row.text, typed)) return true;
    return false;
}

}  // namespace admin
