/*
 * Tests the sale logic without the dialog, against the same fixture club. A sale runs openCart,
 * then addLine for each goods item, then cartLines and cartTotal to read the cart, then settle,
 * which writes sale rows, one ledger row, member points and totals, balance and stock, or writes
 * nothing and returns a refusal. The cart belongs to the operator name and is started afresh by
 * openCart, which also restores a held order for the member in sale mode; holdCart moves the cart
 * into held rows. The line editor checks with checkLineEdit before saveLineEdit, and pointsFor and
 * paymentKindSql are checked on their own.
 */
#include "desk/core/sale.h"
#include "desk/sale_fixture.h"

#include <QSqlQuery>

using namespace desk;
using db::Money;

namespace {

// All carts here belong to this one operator; held rows are matched on it too.
const QString op = QStringLiteral("admin");

// Builds an add request; the quantity must parse, since the parsed Money is dereferenced without a
// check.
AddLineRequest line(const char *hySn, const char *gSn, const char *quantity, Money discount,
                    SaleMode mode = SaleMode::Sale)
{
    AddLineRequest r;
    r.operatorName = op;
    r.hySn = hySn;
    r.gSn = gSn;
    r.quantity = *Money::parse(quantity);
    r.discount = discount;
    r.mode = mode;
    return r;
}

// Every settlement here earns one point per 10 of the total.
Settlement settlement(const char *hySn, PaymentKind kind, Money total, SaleMode mode = SaleMode::Sale)
{
    Settlement s;
    s.operatorName = op;
    s.hySn = hySn;
    s.kind = kind;
    s.total = total;
    s.mode = mode;
    s.perPoint = Money::fromInt(10);
    return s;
}

}  // namespace

class SaleLogic : public SaleFixture {};

TEST_F(SaleLogic, SaleWithDiscountCardWritesLinesLedgerPointsAndStock)
{
    // The member supplies the card discount and the balance the sale is checked against.
    const SaleMember member = loadSaleMember("100001");
    ASSERT_TRUE(member.found);
    EXPECT_EQ(member.discount(), m("0.8"));
    EXPECT_EQ(member.hyZhje, m("100"));

    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G01", "3", member.discount())), QString());
    ASSERT_EQ(addLine(line("100001", "G02", "2", member.discount())), QString());
    const QList<CartLine> lines = cartLines(op);
    ASSERT_EQ(lines.size(), 2);
    // 5 x 0.8 = 4 a unit, 3 units 12; G02 is 20 x 0.8 x 2 = 32; total 44.
    EXPECT_EQ(lines[0].zhdj, m("4"));
    EXPECT_EQ(lines[0].zje, m("12"));
    EXPECT_EQ(lines[1].zje, m("32"));
    EXPECT_EQ(cartTotal(op), m("44"));

    // Pins the clock so the written timestamps can be compared exactly.
    setNow("2026-03-15 10:20:30");
    Settlement s = settlement("100001", PayCash, cartTotal(op));
    // The note has an ASCII apostrophe, which is stored as a typographic quote mark.
    s.note = QStringLiteral("会员's 购物");
    const SettlementResult result = settle(s);
    ASSERT_TRUE(result.done) << result.refusal.toStdString();
    // 44 / 10 = 4.4, truncated to 4 points.
    EXPECT_EQ(result.points, 4);

    QSqlQuery rows = db::exec("select hx_rq,g_sn,hx_dj,hx_sl,hx_zje,hx_dzl,hx_fkfs,hx_note,a_name from cy_hyxf "
                              "where hy_sn='100001' order by id");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), "2026-03-15 10:20:30");
    EXPECT_EQ(rows.value(1).toString(), "G01");
    EXPECT_EQ(Money::fromDb(rows.value(2)), m("5"));
    EXPECT_EQ(Money::fromDb(rows.value(3)), m("3"));
    EXPECT_EQ(Money::fromDb(rows.value(4)), m("12"));
    EXPECT_EQ(Money::fromDb(rows.value(5)), m("0.8"));
    EXPECT_EQ(rows.value(6).toInt(), int(PayCash));
    EXPECT_EQ(rows.value(7).toString(), QStringLiteral("会员‘s 购物"));
    EXPECT_EQ(rows.value(8).toString(), "admin");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), "2026-03-15 10:20:30");
    EXPECT_EQ(Money::fromDb(rows.value(4)), m("32"));
    EXPECT_FALSE(rows.next());

    QSqlQuery ledger = db::exec("select lj_rq,lj_je,lj_xj,lj_czk,lj_xyk,a_name from cy_jelj where hy_sn='100001'");
    ASSERT_TRUE(ledger.next());
    EXPECT_EQ(ledger.value(0).toString(), "2026-03-15 10:20:30");
    EXPECT_EQ(Money::fromDb(ledger.value(1)), m("44"));
    EXPECT_EQ(Money::fromDb(ledger.value(2)), m("44"));
    // Parts not used by the payment kind are written as zero.
    EXPECT_EQ(Money::fromDb(ledger.value(3)), Money());
    EXPECT_EQ(Money::fromDb(ledger.value(4)), Money());
    EXPECT_FALSE(ledger.next());

    EXPECT_EQ(moneyOf("select hy_jf from cy_hyxx where hy_sn='100001'"), m("4"));
    EXPECT_EQ(moneyOf("select hy_zje from cy_hyxx where hy_sn='100001'"), m("44"));
    // A cash payment leaves the balance alone, while stock drops by the quantities sold.
    EXPECT_EQ(balanceOf("100001"), m("100"));  // paid in cash
    EXPECT_EQ(stockOf("G01"), m("7"));
    EXPECT_EQ(stockOf("G02"), m("1"));
    // g_xspl goes up by one for each sale line.
    EXPECT_EQ(count("select g_xspl from cy_goods where g_sn='G01'"), 1);
    EXPECT_EQ(count("select g_xspl from cy_goods where g_sn='G02'"), 1);
    // The log note names the member's card number and the number of lines.
    EXPECT_EQ(db::getScalar("select log_note from cy_log order by id desc limit 1"),
              QStringLiteral("增加会员销售HY001，共2种商品"));
    // A settled cart is emptied.
    EXPECT_TRUE(cartLines(op).isEmpty());
}

TEST_F(SaleLogic, CardTypeWithoutRateSellsAtFullPrice)
{
    const SaleMember member = loadSaleMember("100002");
    ASSERT_TRUE(member.found);
    // A card type with a NULL rate gives a discount of 1, that is full price.
    EXPECT_EQ(member.discount(), Money::fromInt(1));
    // An unknown member reports found as false, not an error.
    EXPECT_FALSE(loadSaleMember("999999").found);
}

TEST_F(SaleLogic, AddingALineChecksQuantityAndStock)
{
    struct Case {
        const char *goods;
        const char *quantity;
        SaleMode mode;
        bool zeroStockAllowed;
        QString refusal;
    };
    const Case cases[] = {
        {"G01", "0", SaleMode::Sale, false, salemsg::quantityNotPositive()},
        {"G01", "-1", SaleMode::Return, false, salemsg::quantityNotPositive()},
        {"G02", "4", SaleMode::Sale, false, salemsg::quantityAboveStock()},
        {"G02", "3", SaleMode::Sale, false, QString()},
        {"G02", "4", SaleMode::Sale, true, QString()},    // zero-stock sales allowed
        {"G02", "9", SaleMode::Return, false, QString()},  // a return gives goods back
        {"S01", "5", SaleMode::Sale, false, QString()},    // no stock kept for a service
    };
    // openCart empties the operator's cart each time, so every case starts with no lines.
    for (const Case &c : cases) {
        openCart(op, "100001", c.mode);
        AddLineRequest r = line("100001", c.goods, c.quantity, m("0.8"), c.mode);
        // Zero-stock permission lets a sale above stock through; a return is never held to stock.
        r.zeroStockAllowed = c.zeroStockAllowed;
        EXPECT_EQ(addLine(r), c.refusal) << c.goods << " " << c.quantity;
        // An accepted line adds exactly one row; a refused one adds none.
        EXPECT_EQ(cartLines(op).size(), c.refusal.isEmpty() ? 1 : 0) << c.goods << " " << c.quantity;
    }
}

TEST_F(SaleLogic, ServiceLineKeepsStaffAndStillMovesStock)
{
    openCart(op, "100001", SaleMode::Sale);
    AddLineRequest r = line("100001", "S01", "2", m("1"));
    r.staff = QStringLiteral("小张");
    ASSERT_EQ(addLine(r), QString());
    AddLineRequest water = line("100001", "G01", "1", m("1"));
    // A staff name given for goods that need no service is dropped.
    water.staff = QStringLiteral("小张");  // ignored: water needs no service
    ASSERT_EQ(addLine(water), QString());
    const QList<CartLine> lines = cartLines(op);
    EXPECT_EQ(lines[0].uName, QStringLiteral("小张"));
    EXPECT_EQ(lines[1].uName, QString());

    ASSERT_TRUE(settle(settlement("100001", PayCash, cartTotal(op))).done);
    EXPECT_EQ(db::getScalar("select u_name from cy_hyxf where g_sn='S01'"), QStringLiteral("小张"));
    // A service has no stock kept, yet selling it still lowers g_kc: 0 - 2 = -2.
    EXPECT_EQ(stockOf("S01"), m("-2"));
}

TEST_F(SaleLogic, ConfirmationAddsUpLinesOfOneGoodsAgainstStock)
{
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G01", "1", m("1"))), QString());
    ASSERT_EQ(addLine(line("100001", "G02", "2", m("1"))), QString());
    // 2 and 2 each fit the stock of 3; stockRefusal adds up the lines per goods item, 4 > 3.
    ASSERT_EQ(addLine(line("100001", "G02", "2", m("1"))), QString());  // each line within stock, together not

    EXPECT_EQ(stockRefusal(op, SaleMode::Sale, false), QStringLiteral("商品 毛巾 数量大于库存，不能销售！"));
    EXPECT_EQ(stockRefusal(op, SaleMode::Sale, true), QString());

    const SettlementResult result = settle(settlement("100001", PayCash, cartTotal(op)));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.refusal, QStringLiteral("商品 毛巾 数量大于库存，不能销售！"));
    EXPECT_EQ(count("select count(*) from cy_hyxf"), 0);
    EXPECT_EQ(count("select count(*) from cy_jelj"), 0);
    // A refused settlement leaves stock and the cart untouched.
    EXPECT_EQ(stockOf("G02"), m("3"));
    EXPECT_EQ(cartLines(op).size(), 3);

    // Zero-stock sales allowed: the sale goes through below zero.
    Settlement s = settlement("100001", PayCash, cartTotal(op));
    s.zeroStockAllowed = true;
    ASSERT_TRUE(settle(s).done);
    // Allowed zero-stock sale: 3 - 4 = -1, and two lines raise g_xspl by 2.
    EXPECT_EQ(stockOf("G02"), m("-1"));
    EXPECT_EQ(count("select g_xspl from cy_goods where g_sn='G02'"), 2);
}

TEST_F(SaleLogic, StoredValuePaymentLowersBalanceOnlyWhileItCovers)
{
    openCart(op, "100001", SaleMode::Sale);
    // 3 units at full price, 20, make 60.
    ASSERT_EQ(addLine(line("100001", "G02", "3", m("1"))), QString());  // 60
    ASSERT_TRUE(settle(settlement("100001", PayStoredValue, cartTotal(op))).done);
    // 100 - 60 = 40 left.
    EXPECT_EQ(balanceOf("100001"), m("40"));
    EXPECT_EQ(moneyOf("select lj_czk from cy_jelj"), m("60"));
    // count reads the single row's payment code, compared with the enum value.
    EXPECT_EQ(count("select hx_fkfs from cy_hyxf"), int(PayStoredValue));

    // The same balance cannot pay again.
    openCart(op, "100001", SaleMode::Sale);
    // 9 units at 5 make 45, above the 40 left, so settle refuses and nothing moves.
    ASSERT_EQ(addLine(line("100001", "G01", "9", m("1"))), QString());  // 45
    const SettlementResult refused = settle(settlement("100001", PayStoredValue, cartTotal(op)));
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.refusal, QStringLiteral("储值卡金额不足，请选择联合结账！"));
    EXPECT_EQ(balanceOf("100001"), m("40"));
    EXPECT_EQ(count("select count(*) from cy_jelj"), 1);
    EXPECT_EQ(count("select count(*) from cy_hyxf"), 1);
    EXPECT_EQ(moneyOf("select hy_zje from cy_hyxx where hy_sn='100001'"), m("60"));
    EXPECT_EQ(stockOf("G01"), m("10"));
    // The refused cart is kept for another try.
    EXPECT_EQ(cartLines(op).size(), 1);
}

TEST_F(SaleLogic, CombinedPaymentSplitsTheLedgerRow)
{
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G02", "3", m("0.8"))), QString());  // 48
    Settlement s = settlement("100001", PayCombined, cartTotal(op));

    // 10 + 30 + 5 = 45, not the 48 due.
    s.cash = m("10"), s.stored = m("30"), s.card = m("5");
    EXPECT_EQ(settle(s).refusal, salemsg::splitNotEqual());
    // Adds up to 48 but the cash part is negative.
    s.cash = m("-2"), s.stored = m("30"), s.card = m("20");
    EXPECT_EQ(settle(s).refusal, salemsg::splitNegative());
    // Adds up to 48 with a negative card part, and the stored part is above the balance; the
    // negative part is reported.
    s.cash = m("0"), s.stored = m("101"), s.card = m("-53");
    EXPECT_EQ(settle(s).refusal, salemsg::splitNegative());
    // None of the refused attempts wrote a ledger row.
    EXPECT_EQ(count("select count(*) from cy_jelj"), 0);

    s.cash = m("10"), s.stored = m("30"), s.card = m("8");
    ASSERT_TRUE(settle(s).done);
    QSqlQuery ledger = db::exec("select lj_je,lj_xj,lj_czk,lj_xyk from cy_jelj");
    ASSERT_TRUE(ledger.next());
    EXPECT_EQ(Money::fromDb(ledger.value(0)), m("48"));
    EXPECT_EQ(Money::fromDb(ledger.value(1)), m("10"));
    EXPECT_EQ(Money::fromDb(ledger.value(2)), m("30"));
    EXPECT_EQ(Money::fromDb(ledger.value(3)), m("8"));
    EXPECT_EQ(count("select hx_fkfs from cy_hyxf"), int(PayCombined));
    // Only the stored part comes off the balance: 100 - 30 = 70.
    EXPECT_EQ(balanceOf("100001"), m("70"));
}

TEST_F(SaleLogic, CombinedPaymentCannotTakeMoreThanTheBalance)
{
    // Balance lowered to 20 so a stored part of 25 is too much.
    fixtureWrite("update cy_hyxx set hy_zhje=? where hy_sn='100001'", {m("20").toDb()});
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G02", "2", m("1"))), QString());  // 40
    Settlement s = settlement("100001", PayCombined, cartTotal(op));
    s.cash = m("15"), s.stored = m("25");
    const SettlementResult result = settle(s);
    // In combined payment the stored part above the balance gets this refusal, unlike single
    // stored-value payment.
    EXPECT_EQ(result.refusal, QStringLiteral("储值卡金额不足，请重新输入！"));
    EXPECT_EQ(balanceOf("100001"), m("20"));
    EXPECT_EQ(count("select count(*) from cy_hyxf"), 0);
}

TEST_F(SaleLogic, ReturnTurnsTheSignsAndGivesStoredValueBack)
{
    fixtureWrite("update cy_hyxx set hy_jf=?,hy_zje=? where hy_sn='100001'", {m("50").toDb(), m("500").toDb()});
    fixtureWrite("update cy_goods set g_kc=0 where g_sn='G02'");
    openCart(op, "100001", SaleMode::Return);
    // 20 x 0.8 x 2 = 32; the return is accepted with 0 in stock.
    ASSERT_EQ(addLine(line("100001", "G02", "2", m("0.8"), SaleMode::Return)), QString());  // 32, stock 0
    ASSERT_EQ(stockRefusal(op, SaleMode::Return, false), QString());

    const SettlementResult result = settle(settlement("100001", PayStoredValue, cartTotal(op), SaleMode::Return));
    ASSERT_TRUE(result.done) << result.refusal.toStdString();
    // Points are computed from 32 as in a sale, 3, and then taken off.
    EXPECT_EQ(result.points, 3);
    // A return writes negative quantities and amounts.
    EXPECT_EQ(moneyOf("select hx_sl from cy_hyxf"), m("-2"));
    EXPECT_EQ(moneyOf("select hx_zje from cy_hyxf"), m("-32"));
    QSqlQuery ledger = db::exec("select lj_je,lj_xj,lj_czk,lj_xyk from cy_jelj");
    ASSERT_TRUE(ledger.next());
    EXPECT_EQ(Money::fromDb(ledger.value(0)), m("-32"));
    EXPECT_EQ(Money::fromDb(ledger.value(1)), Money());
    EXPECT_EQ(Money::fromDb(ledger.value(2)), m("-32"));
    EXPECT_EQ(Money::fromDb(ledger.value(3)), Money());
    // 50 - 3 = 47 points, 500 - 32 = 468 total, balance 100 + 32 = 132, stock 0 + 2 = 2.
    EXPECT_EQ(moneyOf("select hy_jf from cy_hyxx where hy_sn='100001'"), m("47"));
    EXPECT_EQ(moneyOf("select hy_zje from cy_hyxx where hy_sn='100001'"), m("468"));
    EXPECT_EQ(balanceOf("100001"), m("132"));
    EXPECT_EQ(stockOf("G02"), m("2"));
    // g_xspl rises on a return line as well.
    EXPECT_EQ(count("select g_xspl from cy_goods where g_sn='G02'"), 1);
    EXPECT_EQ(db::getScalar("select log_note from cy_log order by id desc limit 1"),
              QStringLiteral("增加会员销售HY001，共1种商品"));
}

TEST_F(SaleLogic, ReturnInCashIsNotHeldToTheBalance)
{
    // A zero balance shows that a cash return does not touch it.
    fixtureWrite("update cy_hyxx set hy_zhje=0 where hy_sn='100001'");
    openCart(op, "100001", SaleMode::Return);
    ASSERT_EQ(addLine(line("100001", "G01", "1", m("1"), SaleMode::Return)), QString());
    ASSERT_TRUE(settle(settlement("100001", PayCash, cartTotal(op), SaleMode::Return)).done);
    // The cash part is negative for a return: 1 unit at 5 gives -5.
    EXPECT_EQ(moneyOf("select lj_xj from cy_jelj"), m("-5"));
    EXPECT_EQ(balanceOf("100001"), Money());
}

TEST_F(SaleLogic, HeldOrdersStayWithTheirMemberAndOperator)
{
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G01", "2", m("0.8"))), QString());
    ASSERT_EQ(addLine(line("100001", "S01", "1", m("0.8"))), QString());
    // The note is held trimmed of surrounding spaces; holding empties the cart.
    holdCart(op, "100001", QStringLiteral(" 明天来取 "));
    EXPECT_TRUE(cartLines(op).isEmpty());

    setNow("2026-03-15 11:00:00");
    openCart(op, "100002", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100002", "G02", "1", m("1"))), QString());
    holdCart(op, "100002", QStringLiteral("李强的单"));
    // 2 held rows for the first member and 1 for the second.
    EXPECT_EQ(count("select count(*) from cy_hygd"), 3);
    EXPECT_EQ(db::getScalar("select hg_rq from cy_hygd where hy_sn='100002'"), "2026-03-15 11:00:00");

    // Another operator's held lines for the same member stay where they are.
    fixtureWrite("insert into cy_hygd (hy_sn,g_sn,hg_dj,hg_sl,hg_dzl,hg_zje,hg_zhdj,hg_note,a_name) "
                 "values ('100001','G02',0,1,1,0,0,'别人的','xiaoli')");

    // Opening a return for the first member brings nothing back.
    EXPECT_EQ(openCart(op, "100001", SaleMode::Return), QString());
    EXPECT_TRUE(cartLines(op).isEmpty());

    // openCart returns the held note and restores that member's lines for this operator only.
    EXPECT_EQ(openCart(op, "100001", SaleMode::Sale), QStringLiteral("明天来取"));
    QList<CartLine> lines = cartLines(op);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].gSn, "G01");
    // G01 2 x 5 x 0.8 = 8.
    EXPECT_EQ(lines[0].zje, m("8"));
    EXPECT_EQ(lines[1].gSn, "S01");
    EXPECT_EQ(count("select count(*) from cy_hygd where hy_sn='100001' and a_name='admin'"), 0);
    // The row held under another operator stays.
    EXPECT_EQ(count("select count(*) from cy_hygd where a_name='xiaoli'"), 1);
    EXPECT_EQ(count("select count(*) from cy_hygd where hy_sn='100002'"), 1);

    EXPECT_EQ(openCart(op, "100002", SaleMode::Sale), QStringLiteral("李强的单"));
    lines = cartLines(op);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].gSn, "G02");
    EXPECT_EQ(lines[0].hySn, "100002");
}

TEST_F(SaleLogic, EditedTotalDrivesLedgerPointsAndTotalButNotLines)
{
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G02", "3", m("1"))), QString());  // 60
    // The typed 55 replaces the lines' 60 for the ledger, points, member total and balance.
    const SettlementResult result = settle(settlement("100001", PayStoredValue, m("55")));
    ASSERT_TRUE(result.done);
    // 55 / 10 = 5 points, balance 100 - 55 = 45.
    EXPECT_EQ(result.points, 5);
    EXPECT_EQ(moneyOf("select lj_je from cy_jelj"), m("55"));
    EXPECT_EQ(moneyOf("select lj_czk from cy_jelj"), m("55"));
    EXPECT_EQ(moneyOf("select hy_zje from cy_hyxx where hy_sn='100001'"), m("55"));
    EXPECT_EQ(moneyOf("select hy_jf from cy_hyxx where hy_sn='100001'"), m("5"));
    EXPECT_EQ(balanceOf("100001"), m("45"));
    // Sale rows keep the amounts of the lines.
    EXPECT_EQ(moneyOf("select hx_zje from cy_hyxf"), m("60"));

    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G01", "1", m("1"))), QString());
    // A negative total is refused before anything is written.
    EXPECT_EQ(settle(settlement("100001", PayCash, m("-1"))).refusal, salemsg::totalNegative());
    EXPECT_EQ(count("select count(*) from cy_jelj"), 1);
}

TEST_F(SaleLogic, PointsAreTruncatedAndNeedAPositiveRate)
{
    EXPECT_EQ(pointsFor(m("95"), m("10")), 9);
    // 9.99 / 10 truncates to 0.
    EXPECT_EQ(pointsFor(m("9.99"), m("10")), 0);
    EXPECT_EQ(pointsFor(m("100"), m("10")), 10);
    // A zero or negative rate earns no points.
    EXPECT_EQ(pointsFor(m("95"), Money()), 0);
    EXPECT_EQ(pointsFor(m("95"), m("-5")), 0);
}

TEST_F(SaleLogic, EmptyCartSettlesNothing)
{
    openCart(op, "100001", SaleMode::Sale);
    // No lines: settle does nothing and gives no refusal text.
    const SettlementResult result = settle(settlement("100001", PayCash, Money()));
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.refusal.isEmpty());
    EXPECT_EQ(count("select count(*) from cy_jelj"), 0);
    // Not even a log row is written.
    EXPECT_EQ(count("select count(*) from cy_log"), 0);
}

TEST_F(SaleLogic, AFailurePartWayLeavesNothingWritten)
{
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G01", "2", m("1"))), QString());
    // Dropping the ledger table makes settle fail after the sale rows would come first.
    fixtureWrite("drop table cy_jelj");  // the payment split row cannot be written
    // The failure arrives as a DbError thrown out of settle.
    EXPECT_THROW(settle(settlement("100001", PayStoredValue, cartTotal(op))), db::DbError);
    EXPECT_EQ(count("select count(*) from cy_hyxf"), 0);
    EXPECT_EQ(balanceOf("100001"), m("100"));
    // hy_zje was never set by the fixture, so it still reads as empty Money.
    EXPECT_EQ(moneyOf("select hy_zje from cy_hyxx where hy_sn='100001'"), Money());
    EXPECT_EQ(stockOf("G01"), m("10"));
    // The cart survives the failure so the sale can be retried.
    EXPECT_EQ(cartLines(op).size(), 1);
}

TEST_F(SaleLogic, LineEditorChecksAndQuestions)
{
    openCart(op, "100001", SaleMode::Sale);
    ASSERT_EQ(addLine(line("100001", "G02", "1", m("1"))), QString());
    // The line's id is what the editor checks and saves against.
    const qint64 id = cartLines(op).first().id;

    struct Case {
        const char *price, *discount, *quantity;
        SaleMode mode;
        bool zeroStockAllowed;
        QString refusal;
        QStringList questions;
    };
    // G02 has stock 3 and purchase price 12: 20 x 0.6 = 12 already meets it and raises the
    // question, and quantity 4 above stock raises the negative-stock question only when zero-stock
    // sales are allowed.
    const Case cases[] = {
        {"20", "0", "1", SaleMode::Sale, false, salemsg::discountWrong(), {}},
        {"20", "1", "0", SaleMode::Sale, false, salemsg::quantityNotPositive(), {}},
        {"20", "1", "-2", SaleMode::Return, false, salemsg::quantityNotPositive(), {}},
        {"20", "1", "4", SaleMode::Sale, false, salemsg::quantityAboveStock(), {}},
        {"20", "1", "2", SaleMode::Sale, false, QString(), {}},
        {"20", "0.6", "2", SaleMode::Sale, false, QString(), {salemsg::belowPurchasePrice()}},
        {"20", "1", "4", SaleMode::Sale, true, QString(), {salemsg::negativeStock()}},
        {"20", "0.5", "4", SaleMode::Sale, true, QString(), {salemsg::belowPurchasePrice(), salemsg::negativeStock()}},
        {"20", "1", "9", SaleMode::Return, false, QString(), {}},
    };
    for (const Case &c : cases) {
        LineEdit edit;
        edit.id = id;
        edit.price = m(c.price);
        edit.discount = m(c.discount);
        edit.quantity = m(c.quantity);
        edit.mode = c.mode;
        edit.zeroStockAllowed = c.zeroStockAllowed;
        // checkLineEdit writes nothing: a refusal blocks the edit, while questions are for the
        // operator to confirm.
        const LineEditCheck check = checkLineEdit(op, edit);
        EXPECT_EQ(check.refusal, c.refusal) << c.discount << " " << c.quantity;
        EXPECT_EQ(check.questions, c.questions) << c.discount << " " << c.quantity;
    }

    LineEdit edit;
    edit.id = id;
    edit.price = m("18.5");
    edit.discount = m("0.9");
    edit.quantity = m("1.5");
    edit.staff = QStringLiteral("小张");  // not a service line: ignored
    // Saving recomputes the line: 18.5 x 0.9 = 16.65 a unit, x 1.5 = 24.975, kept to three
    // decimals.
    saveLineEdit(op, edit);
    const CartLine saved = cartLines(op).first();
    EXPECT_EQ(saved.dj, m("18.5"));
    EXPECT_EQ(saved.dzl, m("0.9"));
    EXPECT_EQ(saved.sl, m("1.5"));
    EXPECT_EQ(saved.zhdj, m("16.65"));
    EXPECT_EQ(saved.zje, m("24.975"));
    EXPECT_EQ(saved.uName, QString());
    EXPECT_EQ(cartTotal(op), m("24.975"));

    // Deleting the only line leaves a zero total.
    deleteLine(op, id);
    EXPECT_EQ(cartTotal(op), Money());
}

class PaymentKindSql : public DbTest {};

TEST_F(PaymentKindSql, LabelsEveryCodeInAQuery)
{
    fixtureWrite("create table t (k integer)");
    fixtureWrite("insert into t values (1),(2),(3),(4),(5),(6)");
    // paymentKindSql builds a column expression that labels payment codes inside the query.
    QSqlQuery q = db::exec("select " + paymentKindSql("k") + " from t order by k");
    QStringList labels;
    while (q.next()) labels << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    // Codes 1 to 5 are labelled; any other code gives NULL.
    EXPECT_EQ(labels, QStringList({"现金", "储值卡", "信用卡", "联合结帐", "积分兑换", "<null>"}));
}
