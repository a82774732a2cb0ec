/*
 * Tests the goods catalogue functions directly against the test database that DbTest provides. The
 * helpers insert classes and goods with fixtureWrite, and listed reads the goods codes that a
 * built statement returns. The tests cover how class codes are allocated and when allocation is
 * refused, renaming, the checks before deleting a class, and which goods fall under a class or
 * keyword. They also cover how saveGoods cleans and validates its input, disabling goods, refusing
 * deletes once goods have receipts, and units. The seed data has classes 1 to 3, with class 3
 * named 商品类 and coded 1012, plus one built-in goods item.
 */
#include "db/money.h"
#include "db/sql.h"
#include "goods/core/catalogue.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <functional>

using namespace goods;
using db::Money;

namespace {

// Dereferences the parse result without a check, so every call passes a valid amount.
Money m(const char *text) { return *Money::parse(QString::fromUtf8(text)); }

QString classCode(int cid) { return db::getScalar("select gc_sn from cy_goodsclass where gc_cid=?", {cid}); }

void addClassRow(int cid, int pid, const char *sn, const char *name)
{
    fixtureWrite("insert into cy_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (?,?,?,?,'')",
                 {cid, pid, sn, QString::fromUtf8(name)});
}

void addGoodsRow(const char *sn, const char *name, const char *jm, const char *classSn, bool disabled = false)
{
    fixtureWrite("insert into cy_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_jy,dw_name,g_kc) values (?,?,?,?,0,?,'瓶',0)",
                 {sn, QString::fromUtf8(name), jm, classSn, db::bit(disabled)});
}

// Runs the statement with its bound values and collects column 1 of each row in the order the
// query returns them.
QStringList listed(const db::Statement &q)
{
    QStringList codes;
    QSqlQuery rows = db::exec(q.sql, q.binds);
    const int column = 1;  // a.* starts with id, then g_sn
    while (rows.next()) codes << rows.value(column).toString();
    return codes;
}

GoodsInput water()
{
    GoodsInput in;
    in.className = QStringLiteral("商品类");
    in.classSn = "1012";
    in.classCid = 3;
    // Code and name carry surrounding spaces so the stored row shows that saveGoods trims them.
    in.code = " G01 ";
    in.name = QStringLiteral(" 矿泉水 ");
    in.unit = QStringLiteral("瓶");
    in.purchasePrice = m("2");
    in.salePrice = m("5");
    in.stock = m("24");
    // The ASCII comma is stored as a full-width comma, as checked against column 11 of the saved
    // row.
    in.remark = QStringLiteral("500ml, 冰镇");
    return in;
}

}  // namespace

class Catalogue : public DbTest {};

TEST_F(Catalogue, ClassCodesUnderTheRootAndUnderAClass)
{
    const ClassCreation top = createClass(1);
    ASSERT_TRUE(top.refusal.isEmpty());
    // Cids 1 to 3 are seeded, so the next class gets cid 4.
    EXPECT_EQ(top.cid, 4);
    // A class directly under the root takes a four-digit code one above its siblings: 1011 and
    // 1012 exist, so the new one is 1013.
    EXPECT_EQ(classCode(top.cid), "1013");
    EXPECT_EQ(findClass(top.cid).name, QStringLiteral("新类别"));
    // The short code is the uppercase initials of the name, as with 饮料 giving YL below.
    EXPECT_EQ(findClass(top.cid).jm, "XLB");
    EXPECT_EQ(findClass(top.cid).pid, 1);

    const int first = createClass(3).cid;
    const int second = createClass(3).cid;
    // A sub-class appends three digits to its parent's code, starting at 100, so the first two
    // under 1012 are 1012100 and 1012101, and one under 1012100 is 1012100100.
    EXPECT_EQ(classCode(first), "1012100");
    EXPECT_EQ(classCode(second), "1012101");
    EXPECT_EQ(classCode(createClass(first).cid), "1012100100");
    EXPECT_EQ(classCode(createClass(1).cid), "1014");
}

TEST_F(Catalogue, CreatingAClassPastTheLastFreeCodeIsRefused)
{
    // These rows take the last free codes, 9999 under the root and 1012999 under class 3, so both
    // parents have nothing left to give.
    addClassRow(10, 1, "9999", "满");
    addClassRow(11, 3, "1012999", "满");
    const int classes = db::scalar("select count(*) from cy_goodsclass").toInt();

    for (int parent : {1, 3}) {
        const ClassCreation refused = createClass(parent);
        EXPECT_EQ(refused.cid, 0) << parent;
        EXPECT_FALSE(refused.refusal.isEmpty()) << parent;
    }
    // A refused creation writes no row.
    EXPECT_EQ(db::scalar("select count(*) from cy_goodsclass").toInt(), classes);
    EXPECT_EQ(classCode(createClass(2).cid), "1011100");  // other classes still have codes
}

TEST_F(Catalogue, RenamingSetsNameAndShortCodeAndRefusesAnEmptyName)
{
    const int cid = createClass(1).cid;
    EXPECT_TRUE(renameClass(cid, QStringLiteral(" 饮料 ")));
    EXPECT_EQ(findClass(cid).name, QStringLiteral("饮料"));
    EXPECT_EQ(findClass(cid).jm, "YL");
    EXPECT_FALSE(renameClass(cid, "   "));
    EXPECT_EQ(findClass(cid).name, QStringLiteral("饮料"));
}

TEST_F(Catalogue, DeletingAClass)
{
    // 1013 with a sub-class 1013100 and its sub-class; goods only under 1012.
    addClassRow(4, 1, "1013", "饮料");
    addClassRow(5, 4, "1013100", "果汁");
    addClassRow(6, 5, "1013100100", "橙汁");
    addClassRow(7, 3, "1012100", "毛巾");
    addGoodsRow("T01", "浴巾", "YJ", "1012100");

    struct Case {
        int cid;
        bool guardBuiltIn;
        bool deletable;
        QString refusal;
    };
    const Case cases[] = {
        {1, false, false, QString()},                    // the root
        {2, true, false, msg::builtInClass()},           // empty built-in class on the goods screen
        {2, false, true, QString()},                     // ... in the goods dialog's picker
        {3, false, false, msg::classHasGoods()},         // goods in a sub-class
        {7, true, false, msg::classHasGoods()},
        {4, true, true, QString()},
    };
    for (const Case &c : cases) {
        // guardBuiltIn decides whether built-in class 2 is protected: it is refused on the goods
        // screen but deletable from the dialog's picker. The root is never deletable yet gives no
        // message, and class 3 is refused because its sub-class 7 holds T01.
        const ClassDeleteCheck check = checkClassDelete(c.cid, c.guardBuiltIn);
        EXPECT_EQ(check.deletable, c.deletable) << c.cid;
        EXPECT_EQ(check.refusal, c.refusal) << c.cid;
    }

    // Removing the branch of 4 also removes its descendants 5 and 6, leaving classes 1, 2, 3 and
    // 7.
    EXPECT_EQ(removeClassBranch(4, true), QString());
    EXPECT_EQ(db::scalar("select count(*) from cy_goodsclass where gc_cid in (4,5,6)").toInt(), 0);
    EXPECT_EQ(db::scalar("select count(*) from cy_goodsclass").toInt(), 4);
}

TEST_F(Catalogue, AClassHoldsTheGoodsWhoseCodeBeginsWithItsCode)
{
    // "1011101" contains "1101" but lies under "1011", not under "1101".
    addClassRow(4, 1, "1101", "器材");
    addClassRow(5, 2, "1011101", "按摩");
    addGoodsRow("M01", "足底按摩", "ZDAM", "1011101");
    addGoodsRow("Q01", "瑜伽垫", "YJD", "1101");
    addGoodsRow("Q02", "旧瑜伽垫", "JYJD", "1101", true);

    // Membership is a prefix match on the class code, so M01 under 1011101 is not in 1101, and the
    // disabled Q02 appears only when the first argument is true.
    EXPECT_EQ(listed(goodsListQuery(false, "1101", "")), QStringList({"Q01"}));
    EXPECT_EQ(listed(goodsListQuery(true, "1101", "")), QStringList({"Q01", "Q02"}));
    EXPECT_EQ(listed(goodsListQuery(false, "1011", "")), QStringList({"M01"}));
    EXPECT_TRUE(checkClassDelete(4, true).refusal == msg::classHasGoods());
    fixtureWrite("delete from cy_goods where gc_sn='1101'");
    // The class becomes deletable once no goods code begins with its code.
    EXPECT_TRUE(checkClassDelete(4, true).deletable);

    // The root holds every listed row; the built-in item is never listed.
    EXPECT_EQ(listed(goodsListQuery(false, "", "")), QStringList({"M01"}));
}

TEST_F(Catalogue, KeywordSearchMatchesCodeNameOrShortCodeWithTypedTextBound)
{
    addGoodsRow("Q01", "瑜伽垫", "YJD", "1012");
    addGoodsRow("Q_2", "瑜伽砖", "YJZ", "1012");
    addGoodsRow("T01", "毛巾", "MJ", "1012");
    addGoodsRow("X'1", "100%棉袜", "MW", "1012");

    struct Case {
        const char *key;
        QStringList expected;
    };
    // Keywords are trimmed and matched case-insensitively against code, name and short code.
    // Underscore and percent match only themselves, and a quote is bound as a value, so the
    // injection-looking text simply matches nothing.
    const Case cases[] = {
        {"yj", {"Q01", "Q_2"}},    // short code, any case
        {"伽砖", {"Q_2"}},         // part of the name
        {" t0 ", {"T01"}},         // code, trimmed
        {"_", {"Q_2"}},            // a literal underscore
        {"%", {"X'1"}},            // a literal percent sign
        {"'", {"X'1"}},            // a quote is data, not SQL
        {"' or 1=1 --", {}},
        {"", {"Q01", "Q_2", "T01", "X'1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listed(goodsListQuery(false, "", QString::fromUtf8(c.key))), c.expected) << c.key;

    // The sale picker with "j" returns Q01, Q_2 and T01 but not X'1, whose short code MW has no J.
    QSqlQuery picker = db::exec(salePickerQuery("j").sql, salePickerQuery("j").binds);
    QStringList codes;
    while (picker.next()) codes << picker.value(1).toString();
    EXPECT_EQ(codes, QStringList({"Q01", "Q_2", "T01"}));
}

TEST_F(Catalogue, ClassSearchFindsAClassByTheBeginningOfShortCodeOrName)
{
    EXPECT_EQ(findClassByPrefix("sp"), QStringLiteral("商品类"));
    EXPECT_EQ(findClassByPrefix(QStringLiteral("服务")), QStringLiteral("服务类"));
    EXPECT_EQ(findClassByPrefix(QStringLiteral("所有")), QString());  // the root is not searched
    // A percent sign is taken literally and matches no class.
    EXPECT_EQ(findClassByPrefix("%"), QString());
}

TEST_F(Catalogue, AddingGoodsCleansAndStoresTheRow)
{
    ASSERT_EQ(saveGoods(water()), QString());
    QSqlQuery row = db::exec("select g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,g_jrkc,g_jj,g_sj,g_kc,g_cbj,g_bz,g_xspl,"
                             "g_cgpl,g_jy,g_zdzk,g_dhsp,g_dhjf,g_rgfw from cy_goods where g_sn='G01'");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("矿泉水"));
    EXPECT_EQ(row.value(2).toString(), "KQS");
    EXPECT_EQ(row.value(3).toString(), "1012");
    EXPECT_EQ(row.value(4).toInt(), 3);
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("瓶"));
    // Column 6 is g_jrkc, which a stocked item has switched on.
    EXPECT_TRUE(db::bitOn(row.value(6)));
    EXPECT_EQ(Money::fromDb(row.value(7)), m("2"));
    EXPECT_EQ(Money::fromDb(row.value(8)), m("5"));
    EXPECT_EQ(Money::fromDb(row.value(9)), m("24"));
    // g_cbj, column 10, is set from the purchase price, 2.
    EXPECT_EQ(Money::fromDb(row.value(10)), m("2"));
    EXPECT_EQ(row.value(11).toString(), QStringLiteral("500ml， 冰镇"));
    // Columns 12 to 18 are the counters and flags water() leaves unset, all stored as 0.
    for (int i = 12; i <= 18; ++i) EXPECT_EQ(row.value(i).toInt(), 0) << i;
}

TEST_F(Catalogue, SavingGoodsChecksItsFieldsInOrder)
{
    ASSERT_EQ(saveGoods(water()), QString());
    struct Case {
        const char *what;
        std::function<void(GoodsInput &)> change;
        QString refusal;
    };
    const Case cases[] = {
        {"no class", [](GoodsInput &g) { g.className = " "; g.code.clear(); }, msg::classNameMissing()},
        {"no code", [](GoodsInput &g) { g.code = "  "; g.name.clear(); }, msg::codeMissing()},
        {"no name", [](GoodsInput &g) { g.name = " "; g.unit.clear(); }, msg::nameMissing()},
        {"no unit", [](GoodsInput &g) { g.unit.clear(); }, msg::unitMissing()},
        {"new-unit item", [](GoodsInput &g) { g.unit = msg::newUnitItem(); }, msg::unitMissing()},
        {"code empty when cleaned", [](GoodsInput &g) { g.code = "*/^"; }, msg::codeMissing()},
        {"name empty when cleaned", [](GoodsInput &g) { g.code = "G09"; g.name = "`*"; }, msg::nameMissing()},
        {"name before code", [](GoodsInput &g) {}, msg::nameTaken()},
        {"code taken", [](GoodsInput &g) { g.name = QStringLiteral("苏打水"); }, msg::codeTaken()},
        {"code taken in another case", [](GoodsInput &g) { g.name = QStringLiteral("苏打水"); g.code = "g01"; },
         msg::codeTaken()},
    };
    for (const Case &c : cases) {
        GoodsInput in = water();
        c.change(in);
        EXPECT_EQ(saveGoods(in), c.refusal) << c.what;
    }
    // No refused save wrote a row.
    EXPECT_EQ(db::scalar("select count(*) from cy_goods").toInt(), 2);  // the seed item and G01
}

TEST_F(Catalogue, ModifyingGoods)
{
    ASSERT_EQ(saveGoods(water()), QString());
    GoodsInput towel = water();
    towel.code = "T01";
    towel.name = QStringLiteral("毛巾");
    ASSERT_EQ(saveGoods(towel), QString());
    const qint64 towelId = db::scalar("select id from cy_goods where g_sn='T01'").toLongLong();
    fixtureWrite("update cy_goods set g_xspl=4,g_cgpl=2,g_cbj=? where id=?", {m("1.5").toDb(), towelId});
    setGoodsDisabled(towelId, true);

    GoodsInput edit = towel;
    edit.id = towelId;
    edit.code = "G01";
    // While modifying, a code owned by another item is refused with its own message, not the one
    // saveGoods gives on adding.
    EXPECT_EQ(saveGoods(edit), QStringLiteral("该商品已经已经存在，请重新输入！"));

    // Another item's name is accepted; switching to "不计库存" clears price and stock.
    edit.code = "T02";
    edit.name = QStringLiteral("矿泉水");
    edit.stocked = false;
    edit.service = true;
    edit.redeemable = false;
    edit.points = m("30");
    // Not counting stock zeroes the purchase price and stock. Because redeemable is false, g_dhjf
    // is stored as 0 despite points of 30. g_cbj, g_xspl, g_cgpl and the disabled flag set earlier
    // stay unchanged.
    ASSERT_EQ(saveGoods(edit), QString());
    QSqlQuery row = db::exec("select g_sn,g_name,g_jj,g_kc,g_jrkc,g_rgfw,g_dhjf,g_cbj,g_xspl,g_cgpl,g_jy "
                             "from cy_goods where id=?",
                             {towelId});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "T02");
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("矿泉水"));
    EXPECT_EQ(Money::fromDb(row.value(2)), Money());
    EXPECT_EQ(Money::fromDb(row.value(3)), Money());
    EXPECT_FALSE(db::bitOn(row.value(4)));
    EXPECT_TRUE(db::bitOn(row.value(5)));
    EXPECT_EQ(Money::fromDb(row.value(6)), Money());
    EXPECT_EQ(Money::fromDb(row.value(7)), m("1.5"));
    EXPECT_EQ(row.value(8).toInt(), 4);
    EXPECT_EQ(row.value(9).toInt(), 2);
    EXPECT_TRUE(db::bitOn(row.value(10)));
    row.finish();  // the next save is an action: no read may stay open over it

    // Stock goods never carry the service flag.
    edit.stocked = true;
    edit.stock = m("-3");
    // A negative stock is accepted and stored as is, and switching back to counted stock clears
    // g_rgfw.
    ASSERT_EQ(saveGoods(edit), QString());
    EXPECT_FALSE(db::bitOn(db::scalar("select g_rgfw from cy_goods where id=?", {towelId})));
    EXPECT_EQ(Money::fromDb(db::scalar("select g_kc from cy_goods where id=?", {towelId})), m("-3"));
}

TEST_F(Catalogue, DisablingFollowsTheRowsOwnState)
{
    ASSERT_EQ(saveGoods(water()), QString());
    const qint64 id = db::scalar("select id from cy_goods where g_sn='G01'").toLongLong();
    EXPECT_FALSE(goodsDisabled(id));
    setGoodsDisabled(id, true);
    EXPECT_TRUE(goodsDisabled(id));
    // Disabled goods are left out unless the first argument of goodsListQuery is true.
    EXPECT_TRUE(listed(goodsListQuery(false, "", "")).isEmpty());
    EXPECT_EQ(listed(goodsListQuery(true, "", "")), QStringList({"G01"}));
    setGoodsDisabled(id, false);
    EXPECT_EQ(listed(goodsListQuery(false, "", "")), QStringList({"G01"}));
}

TEST_F(Catalogue, GoodsWithReceiptsCannotBeDeleted)
{
    ASSERT_EQ(saveGoods(water()), QString());
    fixtureWrite("insert into cy_hyxf (hy_sn,g_sn,hx_sl) values ('100001','G01',1)");
    // A sale row in cy_hyxf alone gives no refusal.
    EXPECT_EQ(goodsDeleteRefusal("G01"), QString());  // sold only: the form asks
    // A receipt booked after the question: the delete itself refuses.
    fixtureWrite("insert into cy_jhd (g_sn,j_sl) values ('G01',?)", {m("-1").toDb()});
    EXPECT_EQ(goodsDeleteRefusal("G01"), msg::goodsInUse());
    // deleteGoods repeats the receipt check itself, so a receipt booked after goodsDeleteRefusal
    // passed still stops the delete and the row stays.
    EXPECT_EQ(deleteGoods("G01"), msg::goodsInUse());
    EXPECT_TRUE(db::exists("select g_sn from cy_goods where g_sn='G01'"));
    fixtureWrite("delete from cy_jhd");
    EXPECT_EQ(deleteGoods("G01"), QString());
    EXPECT_FALSE(db::exists("select g_sn from cy_goods where g_sn='G01'"));
}

TEST_F(Catalogue, Units)
{
    EXPECT_EQ(addUnit("  "), msg::unitNameMissing());
    EXPECT_EQ(addUnit("/*"), msg::unitNameMissing());
    // Names are trimmed before the duplicate check, so " 瓶 " collides with the seeded 瓶.
    EXPECT_EQ(addUnit(QStringLiteral(" 瓶 ")), msg::unitNameTaken());
    EXPECT_EQ(addUnit(QStringLiteral(" 杯 ")), QString());
    // New units take the next code after the seeded ones: 1007, then 1008.
    EXPECT_EQ(db::getScalar("select dw_sn from cy_dw where dw_name=?", {QStringLiteral("杯")}), "1007");
    EXPECT_EQ(addUnit(QStringLiteral("条")), QString());
    EXPECT_EQ(db::getScalar("select dw_sn from cy_dw where dw_name=?", {QStringLiteral("条")}), "1008");

    ASSERT_EQ(saveGoods(water()), QString());
    // 瓶 is refused because water() uses it.
    EXPECT_EQ(unitDeleteRefusal(QStringLiteral("瓶")), msg::unitInUse());
    EXPECT_EQ(unitDeleteRefusal(QStringLiteral("杯")), QString());
}
