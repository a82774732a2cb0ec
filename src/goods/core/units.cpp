#include "goods/core/units.h"

#include "goods/core/catalogue.h"

#include <QSqlQuery>

namespace goods {

db::Statement unitListQuery() { return {QStringLiteral("select * from cy_dw order by id desc"), {}}; }

QList<db::KeyText> unitNames()
{
    return db::keyTexts(QStringLiteral("select dw_sn,dw_name from cy_dw order by id desc"));
}

QString removeUnit(qint64 id)
{
    db::Transaction transaction;
    QSqlQuery unit = db::exec(QStringLiteral("select dw_name from cy_dw where id=?"), {id});
    if (!unit.next()) return QString();
    const QString name = unit.value(0).toString();
    unit.finish();
    const QString refusal = unitDeleteRefusal(name);
    if (!refusal.isEmpty()) return refusal;
    deleteUnit(id);
    transaction.commit();
    return QString();
}

}  // namespace goods
