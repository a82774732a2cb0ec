// Placeholder until the table definitions land.
#include "db/schema.h"
#include "db/sql.h"

namespace db {
QStringList tableNames() { return {}; }
void recreateTable(const QString &) { throw DbError(QStringLiteral("not built yet")); }
void initialiseDatabase() {}
void ensureSkinTable() { execSql(QStringLiteral("create table if not exists cy_skin (skin_name TEXT)")); }
}  // namespace db
