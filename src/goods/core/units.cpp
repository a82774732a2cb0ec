/*
 * Supplies the unit list statement and the unit drop-down items, both ordered newest first by id.
 */
#include "goods/core/units.h"

#include "goods/core/catalogue.h"

#include <QSqlQuery>

namespace goods {

db::Statement unitListQuery() { return {QStringLiteral("select * from cy_dw order by id desc"), {}}; }

QList<db::KeyText> unitNames()
{
    return db::keyTexts(QStringLiteral("select dw_sn,dw_name from cy_dw order by id desc"));
}

}  // namespace goods
