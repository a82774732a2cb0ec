/*
 * Builds the query of an operator's cart lines joined to their goods, turns a row of it into a
 * CartLine, and reads one line with its remark and service bit for the line editor. cartEntry runs
 * cartRows with a line id, reads its single row and lets the query go when it returns, so no read
 * stays open behind it.
 */
#include "desk/core/cart.h"

#include <QSqlQuery>

namespace desk {

using db::Money;

db::Statement cartRows(const QString &operatorName, qint64 lineId)
{
    db::Statement rows{QStringLiteral("select a.*,b.g_name,b.dw_name,b.g_bz,b.g_rgfw from cy_tempspxf a,cy_goods b "
                                      "where a.g_sn=b.g_sn and a.a_name=?"),
                       {operatorName}};
    // A line id of 0 means the whole cart; any other id adds a second bound value, so a line of
    // another operator yields no row.
    if (lineId != 0) {
        rows.sql += QStringLiteral(" and a.id=?");
        rows.binds << lineId;
    }
    rows.sql += QStringLiteral(" order by a.id");
    return rows;
}

CartLine cartLineFrom(const QSqlQuery &row)
{
    // Columns are read by name, so the order of the select list does not matter: a.* brings the
    // cart columns and b the goods' ones.
    auto value = [&row](const char *field) { return row.value(QString::fromLatin1(field)); };
    CartLine line;
    line.id = value("id").toLongLong();
    line.gSn = value("g_sn").toString();
    line.gName = value("g_name").toString();
    line.dwName = value("dw_name").toString();
    line.hySn = value("hy_sn").toString();
    line.uName = value("u_name").toString();
    line.dj = Money::fromDb(value("ts_dj"));
    line.sl = Money::fromDb(value("ts_sl"));
    line.dzl = Money::fromDb(value("ts_dzl"));
    line.zhdj = Money::fromDb(value("ts_zhdj"));
    line.zje = Money::fromDb(value("ts_zje"));
    return line;
}

std::optional<CartEntry> cartEntry(const QString &operatorName, qint64 lineId)
{
    // With id 0 cartRows would return every line, so it is refused here rather than taking the
    // first line of the cart.
    if (lineId == 0) return std::nullopt;
    const db::Statement rows = cartRows(operatorName, lineId);
    QSqlQuery row = db::exec(rows.sql, rows.binds);
    if (!row.next()) return std::nullopt;
    CartEntry entry;
    entry.line = cartLineFrom(row);
    entry.remark = row.value(QStringLiteral("g_bz")).toString();
    entry.service = db::bitOn(row.value(QStringLiteral("g_rgfw")));
    return entry;
}

}  // namespace desk
