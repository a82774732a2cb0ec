/*
 * Runs member sales and returns on each operator's own cart in cy_tempspxf, keyed by a_name.
 * openCart empties the cart and can restore a held order. addLine, checkLineEdit, saveLineEdit and
 * deleteLine change single lines, and holdCart parks the cart in cy_hygd. settle turns the cart
 * into consumption rows, balances and stock in one transaction. addLine and checkLineEdit share
 * goodsFacts and heldToStock for their stock rules, and checkLineEdit is meant to run before
 * saveLineEdit, which checks nothing itself.
 */
#include "desk/core/sale.h"

#include "desk/core/cart.h"

#include "db/clock.h"
#include "db/routines.h"
#include "admin/core/rights.h"
#include "db/scratch.h"
#include "db/sql.h"

#include <QSqlQuery>

namespace desk {

using db::Money;

namespace {

// One goods row as the cart rules need it; when no row matches, found stays false and every other
// field keeps its default.
struct GoodsFacts {
    bool found = false;
    QString name;
    Money salePrice, purchasePrice, stock;
    bool stocked = false;  // g_jrkc: counted in stock
    bool service = false;  // g_rgfw: needs a serving staff member
};

// Reads the goods by g_sn and converts each column with Money::fromDb or db::bitOn. Callers treat
// a result with found false as nothing to check.
GoodsFacts goodsFacts(const QString &gSn)
{
    GoodsFacts facts;
    QSqlQuery query = db::exec(QStringLiteral("select g_name,g_sj,g_jj,g_kc,g_jrkc,g_rgfw from cy_goods where g_sn=?"),
                               {gSn});
    if (!query.next()) return facts;
    facts.found = true;
    facts.name = query.value(0).toString();
    facts.salePrice = Money::fromDb(query.value(1));
    facts.purchasePrice = Money::fromDb(query.value(2));
    facts.stock = Money::fromDb(query.value(3));
    facts.stocked = db::bitOn(query.value(4));
    facts.service = db::bitOn(query.value(5));
    return facts;
}

// A line is held to the goods' stock only when selling stock goods without
// service and zero-stock sales are off. Returns give goods back and are
// never held to stock.
bool heldToStock(const GoodsFacts &goods, SaleMode mode, bool zeroStockAllowed)
{
    // Example: a stocked, non-service goods in Sale mode with zero-stock sales off is held; the
    // same goods in Return mode, or a service goods, is not.
    return mode == SaleMode::Sale && !zeroStockAllowed && goods.stocked && !goods.service;
}

}  // namespace

// Because of the join, a member whose hk_sn matches no card type comes back with found false, the
// same as an unknown member.
SaleMember loadSaleMember(const QString &hySn)
{
    SaleMember member;
    QSqlQuery query = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,b.hk_name,a.hy_jf,a.hy_zje,a.hy_zhje,"
                                              "b.hk_dzl from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_sn=?"),
                               {hySn});
    if (!query.next()) return member;
    member.found = true;
    member.hySn = query.value(0).toString();
    member.hyBh = query.value(1).toString();
    member.hyName = query.value(2).toString();
    member.hkName = query.value(3).toString();
    member.hyJf = Money::fromDb(query.value(4));
    member.hyZje = Money::fromDb(query.value(5));
    member.hyZhje = Money::fromDb(query.value(6));
    // A NULL or empty rate sets hasDiscount to false, so discount() gives 1 whatever hkDzl holds.
    member.hasDiscount = !query.value(7).isNull() && !query.value(7).toString().isEmpty();
    member.hkDzl = Money::fromDb(query.value(7));
    return member;
}

// cartRows supplies the query, and cartLineFrom turns each row into a CartLine.
QList<CartLine> cartLines(const QString &operatorName)
{
    QList<CartLine> lines;
    const db::Statement rows = cartRows(operatorName);
    QSqlQuery query = db::exec(rows.sql, rows.binds);
    while (query.next()) lines << cartLineFrom(query);
    return lines;
}

Money cartTotal(const QString &operatorName)
{
    // coalesce turns the NULL sum of an empty cart into 0.
    return Money::fromDb(
        db::scalar(QStringLiteral("select coalesce(sum(ts_zje),0) from cy_tempspxf where a_name=?"), {operatorName}));
}

// Example: price 10, discount 0.8, quantity 3 gives 24.
Money lineTotal(Money price, Money discount, Money quantity) { return price * discount * quantity; }

qint64 pointsFor(Money total, Money perPoint) { return db::pointsEarned(total, perPoint); }

// Clearing and restoring run in one scratch transaction. In Return mode the cart is only emptied.
QString openCart(const QString &operatorName, const QString &hySn, SaleMode mode)
{
    db::ScratchTransaction transaction;
    db::clearTempSales(operatorName);
    QString note;
    if (mode == SaleMode::Sale) {
        // Only the note of the first held row, by id, is returned; holdCart writes the same note
        // on every row it parks.
        QSqlQuery held = db::exec(QStringLiteral("select hg_note from cy_hygd where hy_sn=? and a_name=? order by id limit 1"),
                                  {hySn, operatorName});
        if (held.next()) {
            note = held.value(0).toString();
            db::execSql(QStringLiteral("insert into cy_tempspxf (hy_sn,g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,ts_zhdj,a_name,u_name) "
                                       "select hy_sn,g_sn,hg_dj,hg_sl,hg_dzl,hg_zje,hg_zhdj,a_name,u_name from cy_hygd "
                                       "where hy_sn=? and a_name=? order by id"),
                        {hySn, operatorName});
            // The held rows are deleted after they are copied, so a held order moves into the cart
            // rather than staying in both places.
            db::execSql(QStringLiteral("delete from cy_hygd where hy_sn=? and a_name=?"), {hySn, operatorName});
        }
    }
    transaction.commit();
    return note;
}

QString addLine(const AddLineRequest &request)
{
    // A non-positive quantity is refused before anything is read or written.
    if (request.quantity <= Money()) return salemsg::quantityNotPositive();
    db::ScratchTransaction transaction;
    const GoodsFacts goods = goodsFacts(request.gSn);
    // An unknown g_sn adds no line and still returns empty text.
    if (!goods.found) return QString();
    // Only this line's quantity is compared with the stock; lines of the same goods already in the
    // cart are added up later by stockRefusal.
    if (heldToStock(goods, request.mode, request.zeroStockAllowed) && request.quantity > goods.stock)
        return salemsg::quantityAboveStock();
    // ts_zhdj is the unit price after discount, e.g. 10 x 0.9 = 9.
    const Money afterDiscount = goods.salePrice * request.discount;
    db::execSql(QStringLiteral("insert into cy_tempspxf (g_sn,hy_sn,ts_dj,ts_sl,ts_dzl,ts_zhdj,ts_zje,a_name,u_name) "
                               "values (?,?,?,?,?,?,?,?,?)"),
                {request.gSn, request.hySn, goods.salePrice.toDb(), request.quantity.toDb(), request.discount.toDb(),
                 afterDiscount.toDb(), lineTotal(goods.salePrice, request.discount, request.quantity).toDb(),
                 request.operatorName, goods.service ? request.staff : QString()});
    transaction.commit();
    return QString();
}

// Writes nothing. The first failing test among discount, quantity and stock sets the refusal and
// ends the check; the two questions are then gathered in order for the caller to confirm.
LineEditCheck checkLineEdit(const QString &operatorName, const LineEdit &edit)
{
    LineEditCheck check;
    if (edit.discount <= Money()) {
        check.refusal = salemsg::discountWrong();
        return check;
    }
    if (edit.quantity <= Money()) {
        check.refusal = salemsg::quantityNotPositive();
        return check;
    }
    const QString gSn =
        db::getScalar(QStringLiteral("select g_sn from cy_tempspxf where id=? and a_name=?"), {edit.id, operatorName});
    const GoodsFacts goods = goodsFacts(gSn);
    // A line id that is not in this operator's cart, or whose goods are gone, gives a check with
    // no refusal and no questions.
    if (!goods.found) return check;
    const bool held = heldToStock(goods, edit.mode, edit.zeroStockAllowed);
    if (held && edit.quantity > goods.stock) {
        check.refusal = salemsg::quantityAboveStock();
        return check;
    }
    // Example: price 10 at discount 0.5 gives 5; with a purchase price of 6 (or exactly 5) the
    // question is asked.
    if (edit.discount * edit.price <= goods.purchasePrice) check.questions << salemsg::belowPurchasePrice();
    // Only a sale of stock goods can drive the stock below zero.
    if (edit.mode == SaleMode::Sale && goods.stocked && !goods.service && goods.stock < edit.quantity)
        check.questions << salemsg::negativeStock();
    return check;
}

// Repeats none of checkLineEdit's tests. The goods row is read only to decide whether u_name
// changes; for an unknown goods the staff column is left as it was.
void saveLineEdit(const QString &operatorName, const LineEdit &edit)
{
    db::ScratchTransaction transaction;
    const QString gSn =
        db::getScalar(QStringLiteral("select g_sn from cy_tempspxf where id=? and a_name=?"), {edit.id, operatorName});
    const GoodsFacts goods = goodsFacts(gSn);
    // Both totals are recomputed from the edited values, e.g. price 12, discount 0.5, quantity 2
    // gives total 12 and unit 6.
    const Money total = lineTotal(edit.price, edit.discount, edit.quantity);
    const Money afterDiscount = edit.discount * edit.price;
    if (goods.service) {
        db::execSql(QStringLiteral("update cy_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_dzl=?,ts_zhdj=?,u_name=? "
                                   "where id=? and a_name=?"),
                    {edit.price.toDb(), edit.quantity.toDb(), total.toDb(), edit.discount.toDb(), afterDiscount.toDb(),
                     edit.staff, edit.id, operatorName});
    } else {
        db::execSql(QStringLiteral("update cy_tempspxf set ts_dj=?,ts_sl=?,ts_zje=?,ts_dzl=?,ts_zhdj=? "
                                   "where id=? and a_name=?"),
                    {edit.price.toDb(), edit.quantity.toDb(), total.toDb(), edit.discount.toDb(), afterDiscount.toDb(),
                     edit.id, operatorName});
    }
    transaction.commit();
}

void deleteLine(const QString &operatorName, qint64 id)
{
    db::ScratchTransaction transaction;
    // The a_name condition keeps an operator from deleting another operator's line.
    db::execSql(QStringLiteral("delete from cy_tempspxf where id=? and a_name=?"), {id, operatorName});
    transaction.commit();
}

void holdCart(const QString &operatorName, const QString &hySn, const QString &note)
{
    db::ScratchTransaction transaction;
    // Every row of the cart is copied in id order with one timestamp and the same cleaned note.
    db::execSql(QStringLiteral("insert into cy_hygd (hy_sn,hg_rq,g_sn,hg_dj,hg_sl,hg_dzl,hg_zje,hg_zhdj,hg_note,a_name,"
                               "u_name) select ?,?,g_sn,ts_dj,ts_sl,ts_dzl,ts_zje,ts_zhdj,?,a_name,u_name "
                               "from cy_tempspxf where a_name=? order by id"),
                {hySn, db::Clock::nowText(), db::cleanInput(note.trimmed()), operatorName});
    // The cart is emptied inside the same transaction, after the copy.
    db::clearTempSales(operatorName);
    transaction.commit();
}

QString stockRefusal(const QString &operatorName, SaleMode mode, bool zeroStockAllowed)
{
    if (mode != SaleMode::Sale || zeroStockAllowed) return QString();
    // Adds up ts_sl per goods over the whole cart and compares the sum with g_kc for goods with
    // g_jrkc set; the first such goods by g_sn is named. Example: lines of 3 and 4 of one goods
    // with stock 5 give 7 > 5 and a refusal.
    const QString name = db::getScalar(
        QStringLiteral("select a.g_name from cy_goods a,(select g_sn,sum(ts_sl) as zsl from cy_tempspxf "
                       "where a_name=? group by g_sn) b where a.g_sn=b.g_sn and a.g_jrkc<>0 "
                       "and a.g_kc<b.zsl order by a.g_sn limit 1"),
        {operatorName});
    return name.isEmpty() ? QString() : salemsg::goodsAboveStock(name);
}

// Checks come before any write, in this order: total sign, operator right, empty cart, member,
// stock, payment parts. Each later refusal returns before commit.
SettlementResult settle(const Settlement &s)
{
    SettlementResult result;
    if (s.total < Money()) {
        result.refusal = salemsg::totalNegative();
        return result;
    }

    db::Transaction transaction;
    // A sale needs the Sale right and a return needs the MemberReturn right.
    result.refusal = admin::refusalFor(
        s.operatorName, s.mode == SaleMode::Sale ? admin::Right::Sale : admin::Right::MemberReturn);
    if (!result.refusal.isEmpty()) return result;
    const QList<CartLine> lines = cartLines(s.operatorName);
    // An empty cart returns with done false and no refusal.
    if (lines.isEmpty()) return result;

    const QString hyBh = db::getScalar(QStringLiteral("select hy_bh from cy_hyxx where hy_sn=?"), {s.hySn});
    if (!db::exists(QStringLiteral("select hy_sn from cy_hyxx where hy_sn=?"), {s.hySn})) {
        result.refusal = salemsg::memberMissing();
        return result;
    }
    if (QString refusal = stockRefusal(s.operatorName, s.mode, s.zeroStockAllowed); !refusal.isEmpty()) {
        result.refusal = refusal;
        return result;
    }

    Money cash, stored, card;
    // Each single payment kind puts the whole total into one part. PayPoints and any other code
    // reach the default case, which leaves all three parts at zero, so no stored value moves and
    // cy_jelj gets zero parts.
    switch (s.kind) {
    case PayCash: cash = s.total; break;
    case PayStoredValue: stored = s.total; break;
    case PayCreditCard: card = s.total; break;
    case PayCombined:
        cash = s.cash;
        stored = s.stored;
        card = s.card;
        if (cash < Money() || stored < Money() || card < Money()) {
            result.refusal = salemsg::splitNegative();
            return result;
        }
        if (cash + stored + card != s.total) {
            result.refusal = salemsg::splitNotEqual();
            return result;
        }
        break;
    default: break;
    }

    const bool sale = s.mode == SaleMode::Sale;
    const QString now = db::Clock::nowText();
    const QString note = db::cleanInput(s.note.trimmed());
    const qint64 points = pointsFor(s.total, s.perPoint);
    // sign negates quantities, amounts and points for a return.
    const int sign = sale ? 1 : -1;

    // The stored-value part leaves the balance only while the balance covers it.
    if (sale && stored > Money()) {
        // The update only succeeds while the balance covers the part, so a short balance changes
        // no row. Example: balance 80 and stored 100 leave 0 rows changed and give a refusal
        // worded for a combined or a single payment.
        const int changed = db::execSql(QStringLiteral("update cy_hyxx set hy_zhje=coalesce(hy_zhje,0)-? "
                                                       "where hy_sn=? and coalesce(hy_zhje,0)>=?"),
                                        {stored.toDb(), s.hySn, stored.toDb()});
        if (changed != 1) {
            result.refusal = s.kind == PayCombined ? salemsg::storedValueShortSplit() : salemsg::storedValueShort();
            return result;
        }
    } else if (!sale && stored > Money()) {
        // A return adds the stored part back with no balance test.
        db::execSql(QStringLiteral("update cy_hyxx set hy_zhje=coalesce(hy_zhje,0)+? where hy_sn=?"),
                    {stored.toDb(), s.hySn});
    }

    for (const CartLine &line : lines) {
        // hx_fkfs stores the payment kind's code, which paymentKindText and paymentKindSql turn
        // into labels.
        db::execSql(QStringLiteral("insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_dj,hx_sl,hx_zje,hx_dzl,hx_fkfs,hx_note,"
                                   "u_name,a_name) values (?,?,?,?,?,?,?,?,?,?,?)"),
                    {s.hySn, now, line.gSn, line.dj.toDb(), (line.sl * sign).toDb(), (line.zje * sign).toDb(),
                     line.dzl.toDb(), int(s.kind), note, line.uName, s.operatorName});
    }
    // Example: total 250 at 100 per point earns 2 points; a return subtracts the points and the
    // total.
    db::execSql(QStringLiteral("update cy_hyxx set hy_jf=coalesce(hy_jf,0)+?,hy_zje=coalesce(hy_zje,0)+? where hy_sn=?"),
                {(Money::fromInt(points) * sign).toDb(), (s.total * sign).toDb(), s.hySn});
    // The card part is written only for a sale; a return writes 0 for it.
    db::execSql(QStringLiteral("insert into cy_jelj (hy_sn,lj_rq,lj_je,lj_xj,lj_czk,lj_xyk,a_name) values (?,?,?,?,?,?,?)"),
                {s.hySn, now, (s.total * sign).toDb(), (cash * sign).toDb(), (stored * sign).toDb(),
                 (sale ? card : Money()).toDb(), s.operatorName});
    for (const CartLine &line : lines) {
        // Subtracting the signed quantity lowers stock on a sale and raises it on a return, while
        // g_xspl grows by 1 per line in both modes.
        db::execSql(QStringLiteral("update cy_goods set g_kc=coalesce(g_kc,0)-?,g_xspl=coalesce(g_xspl,0)+1 where g_sn=?"),
                    {(line.sl * sign).toDb(), line.gSn});
    }
    // The log uses hy_bh, which is read before the member existence check.
    db::writeLog(s.operatorName,
                 QStringLiteral("增加会员销售") + hyBh + QStringLiteral("，共") + QString::number(lines.size()) +
                     QStringLiteral("种商品"));
    // The cart is emptied inside the settlement transaction, so it stays as it was unless
    // everything commits.
    db::clearTempSales(s.operatorName);
    transaction.commit();

    // points and lines are reported only for a committed settlement.
    result.done = true;
    result.points = points;
    result.lines = lines.size();
    return result;
}

}  // namespace desk
