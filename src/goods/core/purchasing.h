#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QString>
#include <QStringList>
#include <optional>

// Goods receipts from suppliers and returns to them. A document is built as
// the operator's pending lines in cy_tempspxf and saved as rows of cy_jhd
// under one document number, moving the stock of its goods.
namespace goods {

namespace msg {
inline QString priceNotPositive() { return QStringLiteral("单价不能为0或负数！"); }
inline QString quantityNotPositive() { return QStringLiteral("数量不能为0或负数！"); }
inline QString askDeleteLine() { return QStringLiteral("您确定要删除当前选中的商品吗！"); }
inline QString askSaveDocument() { return QStringLiteral("当前单据还未保存，是否保存？"); }
inline QString stockBelowZero() { return QStringLiteral("退货后以下商品的库存小于0："); }
}  // namespace msg

// A receipt ("CJ" documents) raises stock; a return ("CT") lowers it.
enum class Movement { Receipt, Return };
QString documentPrefix(Movement movement);

// The goods a document may take: enabled, stock-counted goods other than the
// built-in item; a return only goods that were received at least once. With
// a class code, the goods of that class alone (not of its sub-classes).
// The key narrows to goods whose code, name or short code contains it.
db::Statement documentGoodsQuery(Movement movement, const QString &key, const QString &classSn = QString(),
                                 bool byClass = false);
// The 20 latest receipt lines of such goods, newest first (with the goods'
// g_name, g_jm and dw_name), narrowed by the key as above.
db::Statement recentReceiptsQuery(const QString &key);
// The operator's pending lines with their goods' name and unit, newest first.
db::Statement pendingLinesQuery(const QString &operatorName);
// The last 10 document lines of a goods item, newest first.
db::Statement goodsHistoryQuery(const QString &gSn);

// A goods item as the line dialog shows it.
struct DocumentGoods {
    QString gSn, name, unit, remark;
    db::Money stock, presetPrice;
};
std::optional<DocumentGoods> documentGoods(const QString &gSn);

struct PendingLine {
    qint64 id = 0;
    QString gSn;
    db::Money price, quantity;
};
// The operator's pending line; nothing when it is gone or another operator's.
std::optional<PendingLine> pendingLine(const QString &operatorName, qint64 id);

// The refusal of a line's price and quantity, or empty.
QString lineRefusal(db::Money price, db::Money quantity);
// Adds a line (the same goods may be added again as a line of its own) or
// changes the price and quantity of the operator's line. Return the
// refusal, or empty.
QString addPendingLine(const QString &operatorName, const QString &gSn, db::Money price, db::Money quantity);
QString modifyPendingLine(const QString &operatorName, qint64 id, db::Money price, db::Money quantity);
void deletePendingLine(const QString &operatorName, qint64 id);
int pendingLineCount(const QString &operatorName);
// A new, empty document: lines the operator left behind are discarded.
void discardDocument(const QString &operatorName);

struct SavedDocument {
    QString number;           // empty when there was nothing to save
    QStringList belowZero;    // returns: "name (stock)" of goods now below zero
};
// Saves the operator's pending lines as one document in one transaction:
// the document number, its lines, the stock and purchase counters of the
// goods, and the emptied pending lines all land together or not at all.
SavedDocument saveDocument(Movement movement, const QString &operatorName);

}  // namespace goods
