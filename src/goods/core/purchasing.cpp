/*
 * Builds the SQL for the receipt and return screens and runs the pending-line and save steps of a
 * document. Pending lines sit in cy_tempspxf keyed by operator name, and every read and write here
 * filters on a_name. Adding, changing and deleting a line each run in a transaction of their own.
 * saveDocument reads the lines, draws one document number, writes the lines to cy_jhd, moves
 * cy_goods stock and clears the pending lines, all before one commit.
 */
#include "goods/core/purchasing.h"

#include "db/clock.h"
#include "db/engine.h"
#include "db/routines.h"

#include <QSqlQuery>
#include <QVector>

namespace goods {

using db::Money;

namespace {

// " and (g_name like ? or g_jm like ? or g_sn like ?)" on the goods table
// "a", the trimmed key bound three times; empty for an empty key.
QString keyCondition(const QString &key, QVariantList &binds)
{
    // Because the key is trimmed, a key of spaces alone adds no condition.
    const QString k = key.trimmed();
    if (k.isEmpty()) return QString();
    // The same pattern is appended once for each of the three placeholders, and the escape clause
    // from db::likeEscape follows each "?".
    const QString pattern = db::containsPattern(k);
    binds << pattern << pattern << pattern;
    return QStringLiteral(" and (a.g_name like ?%1 or a.g_jm like ?%1 or a.g_sn like ?%1)").arg(db::likeEscape());
}

}  // namespace

QString documentPrefix(Movement movement)
{
    // Any movement other than Receipt gets the return prefix.
    return movement == Movement::Receipt ? QStringLiteral("CJ") : QStringLiteral("CT");
}

db::Statement documentGoodsQuery(Movement movement, const QString &key, const QString &classSn, bool byClass)
{
    db::Statement q;
    q.sql = QStringLiteral("select a.* from cy_goods a where a.g_jy=0 and a.g_sn<>'000000' and a.g_jrkc<>0");
    // A return lists only goods that have at least one cy_jhd line whose document number starts
    // with CJ.
    if (movement == Movement::Return)
        q.sql += QStringLiteral(" and exists (select 1 from cy_jhd b where b.g_sn=a.g_sn and b.gl_djh like 'CJ%')");
    // byClass decides whether to filter, not classSn. With byClass set and an empty classSn, the
    // filter keeps only goods whose gc_sn equals the empty text.
    if (byClass) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        q.binds << classSn;
    }
    // Binds are appended in the order their placeholders appear: the class code first, then the
    // three key patterns.
    q.sql += keyCondition(key, q.binds);
    q.sql += QStringLiteral(" order by a.id");
    return q;
}

db::Statement recentReceiptsQuery(const QString &key)
{
    db::Statement q;
    q.sql = QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name from cy_jhd b,cy_goods a "
                           "where b.g_sn=a.g_sn and a.g_jy=0 and a.g_sn<>'000000' and b.gl_djh like 'CJ%' "
                           "and a.g_jrkc<>0");
    q.sql += keyCondition(key, q.binds);
    // Ordering by cy_jhd id descending puts the newest receipt lines first, and the limit applies
    // after the key filter.
    q.sql += QStringLiteral(" order by b.id desc limit 20");
    return q;
}

db::Statement pendingLinesQuery(const QString &operatorName)
{
    return {QStringLiteral("select b.g_name,b.dw_name,a.* from cy_tempspxf a,cy_goods b "
                           "where a.g_sn=b.g_sn and a.a_name=? order by a.id desc"),
            {operatorName}};
}

db::Statement goodsHistoryQuery(const QString &gSn)
{
    return {QStringLiteral("select * from cy_jhd where g_sn=? order by id desc limit 10"), {gSn}};
}

std::optional<DocumentGoods> documentGoods(const QString &gSn)
{
    QSqlQuery q =
        db::exec(QStringLiteral("select g_sn,g_name,dw_name,g_bz,g_kc,g_jj from cy_goods where g_sn=?"), {gSn});
    if (!q.next()) return std::nullopt;
    // Columns are read by position, so they must stay in the order of the select list.
    DocumentGoods g{q.value(0).toString(), q.value(1).toString(),  q.value(2).toString(),
                    q.value(3).toString(), Money::fromDb(q.value(4)), Money::fromDb(q.value(5))};
    return g;
}

std::optional<PendingLine> pendingLine(const QString &operatorName, qint64 id)
{
    QSqlQuery q = db::exec(QStringLiteral("select id,g_sn,ts_dj,ts_sl from cy_tempspxf where id=? and a_name=?"),
                           {id, operatorName});
    if (!q.next()) return std::nullopt;
    return PendingLine{q.value(0).toLongLong(), q.value(1).toString(), Money::fromDb(q.value(2)),
                       Money::fromDb(q.value(3))};
}

QString lineRefusal(Money price, Money quantity)
{
    // Price is checked first, so when both values fail only the price refusal comes back.
    if (price <= Money()) return msg::priceNotPositive();
    if (quantity <= Money()) return msg::quantityNotPositive();
    return QString();
}

QString addPendingLine(const QString &operatorName, const QString &gSn, Money price, Money quantity)
{
    const QString refusal = lineRefusal(price, quantity);
    if (!refusal.isEmpty()) return refusal;
    // Validation runs before the transaction opens, so a refused line opens none.
    db::Transaction transaction;
    // ts_zje stores quantity times price; for example, 3 at 2.50 stores 7.50. ts_dzl is always
    // written as 1.
    db::execSql(QStringLiteral("insert into cy_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,?,?,?,?,?)"),
                {gSn, price.toDb(), quantity.toDb(), (quantity * price).toDb(), Money::fromInt(1).toDb(), operatorName});
    transaction.commit();
    return QString();
}

QString modifyPendingLine(const QString &operatorName, qint64 id, Money price, Money quantity)
{
    const QString refusal = lineRefusal(price, quantity);
    if (!refusal.isEmpty()) return refusal;
    db::Transaction transaction;
    // Matching on both id and a_name means another operator's id updates no row, yet the result is
    // still empty, as on success.
    db::execSql(QStringLiteral("update cy_tempspxf set ts_dj=?,ts_sl=?,ts_zje=? where id=? and a_name=?"),
                {price.toDb(), quantity.toDb(), (quantity * price).toDb(), id, operatorName});
    transaction.commit();
    return QString();
}

void deletePendingLine(const QString &operatorName, qint64 id)
{
    db::Transaction transaction;
    db::execSql(QStringLiteral("delete from cy_tempspxf where id=? and a_name=?"), {id, operatorName});
    transaction.commit();
}

int pendingLineCount(const QString &operatorName)
{
    return db::scalar(QStringLiteral("select count(*) from cy_tempspxf where a_name=?"), {operatorName}).toInt();
}

void discardDocument(const QString &operatorName) { db::clearTempSales(operatorName); }

SavedDocument saveDocument(Movement movement, const QString &operatorName)
{
    SavedDocument saved;
    db::Transaction transaction;
    struct Line {
        QString gSn;
        Money price, quantity, amount;
    };
    QVector<Line> lines;
    {
        // The lines are read into memory, in id order, before any writes. The document lines
        // therefore keep the order in which they were added.
        QSqlQuery q = db::exec(QStringLiteral("select g_sn,ts_dj,ts_sl,ts_zje from cy_tempspxf where a_name=? "
                                              "order by id")
                                   + db::rowLock(),
                               {operatorName});
        while (q.next())
            lines.append({q.value(0).toString(), Money::fromDb(q.value(1)), Money::fromDb(q.value(2)),
                          Money::fromDb(q.value(3))});
    }
    // With no pending lines, the function returns an empty number before a number is drawn and
    // without committing.
    if (lines.isEmpty()) return saved;

    const bool receipt = movement == Movement::Receipt;
    // The number is drawn from cy_jhd.gl_djh with the CJ or CT prefix. Because this happens after
    // the empty check, an empty save uses no number.
    saved.number = db::getNextBillNo(QStringLiteral("cy_jhd"), QStringLiteral("gl_djh"), documentPrefix(movement));
    const QString today = db::Clock::todayText();
    const QString stockChange = receipt ? QStringLiteral("+") : QStringLiteral("-");
    for (const Line &line : lines) {
        // cy_jhd stores a return with negative quantity and amount while the price stays positive;
        // returning 4 at 2.00 writes -4 and -8.00.
        const Money quantity = receipt ? line.quantity : -line.quantity;
        const Money amount = receipt ? line.amount : -line.amount;
        db::execSql(QStringLiteral("insert into cy_jhd (gl_djh,g_sn,j_dj,j_sl,j_zje,j_jhrq,a_name) "
                                   "values (?,?,?,?,?,?,?)"),
                    {saved.number, line.gSn, line.price.toDb(), quantity.toDb(), amount.toDb(), today, operatorName});
        // The stock update keeps the quantity positive and switches the operator instead: a
        // receipt of 4 gives g_kc+4, a return g_kc-4. coalesce treats a null stock or count as 0,
        // and g_cgpl rises by one per line, so goods that appear on two lines count twice.
        db::execSql(QStringLiteral("update cy_goods set g_kc=coalesce(g_kc,0)%1?,g_cgpl=coalesce(g_cgpl,0)+1 "
                                   "where g_sn=?")
                        .arg(stockChange),
                    {line.quantity.toDb(), line.gSn});
    }
    // The pending lines are cleared within the same transaction as the document rows and stock
    // changes.
    db::clearTempSales(operatorName);
    if (!receipt) {
        // Each goods code is checked once, however many lines it had. The check runs after every
        // line is written, so it sees the stock left by the whole return.
        QStringList codes;
        for (const Line &line : lines)
            if (!codes.contains(line.gSn)) codes << line.gSn;
        for (const QString &gSn : codes) {
            QSqlQuery q = db::exec(QStringLiteral("select g_name,g_kc from cy_goods where g_sn=? and g_kc<0"), {gSn});
            if (q.next())
                saved.belowZero << QStringLiteral("%1（%2）").arg(q.value(0).toString(),
                                                              Money::fromDb(q.value(1)).toFixed2());
        }
    }
    transaction.commit();
    return saved;
}

}  // namespace goods
