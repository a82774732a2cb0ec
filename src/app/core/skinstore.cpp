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

}  // namespace app
