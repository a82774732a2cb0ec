#pragma once
#include "db/sql.h"
#include "desk/core/sale.h"

#include <QString>
#include <optional>

// The operator's sale cart as the sale dialogs show it: every line with the
// name and unit of its goods.
namespace desk {

// The operator's cart lines, each with the goods' g_name, dw_name, g_bz and
// g_rgfw, in the order they were added; with a line id, that line alone
// (nothing when it belongs to another operator).
db::Statement cartRows(const QString &operatorName, qint64 lineId = 0);

// The cart line on the current row of a cartRows query.
CartLine cartLineFrom(const QSqlQuery &row);

// A cart line as the line editor shows it.
struct CartEntry {
    CartLine line;
    QString remark;        // g_bz
    bool service = false;  // g_rgfw: a staff member serves it
};
// The operator's cart line; nothing when it is gone or another operator's.
std::optional<CartEntry> cartEntry(const QString &operatorName, qint64 lineId);

}  // namespace desk
