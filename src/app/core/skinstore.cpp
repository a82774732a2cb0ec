/*
 * Reads and writes the single skin name kept in cy_skin.
 */
#include "app/core/skinstore.h"

#include "db/sql.h"

namespace app {

QString loadSkinName()
{
    try {
        return db::getScalar(QStringLiteral("select skin_name from cy_skin"));
    } catch (const db::DbError &) {
        return QString();
    }
}

void storeSkinName(const QString &name)
{
    db::Transaction t;
    // When the update touches no row, one row is inserted within the same transaction.
    if (db::execSql(QStringLiteral("update cy_skin set skin_name=?"), {name}) == 0)
        db::execSql(QStringLiteral("insert into cy_skin (skin_name) values (?)"), {name});
    t.commit();
}

}  // namespace app
