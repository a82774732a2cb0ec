/*
 * Tests the goods core's stock, movement, purchase and sales queries against a small class tree
 * and five goods. Purchase and sale rows are written directly into their tables. Each query
 * returns a db::Statement that rows() runs, joining the requested columns with '|'. Money cells
 * are compared through raw(), the stored text of a whole amount. Most tests use the fifteen-day
 * period from march(), and the cases pin down which rows fall inside it, which goods each query
 * keeps and in what order. The last test follows the stock window's detail button into its
 * movement tab.
 */
#include "db/money.h"
#include "db/sql.h"
#include "goods/core/stockqueries.h"
#include "support/testdb.h"

#include <QSqlQuery>

using namespace goods;
using db::Money;

namespace {

// Gives the stored text of a whole amount, so expected cells match query output exactly.
QString raw(int whole) { return Money::fromInt(whole).toDb().toString(); }

// Adds a class row with its id and its parent's id; a parent of 0 marks a top class.
void addClass(int cid, int pid, const char *sn, const char *name)
{
    fixtureWrite("insert into cy_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (?,?,?,?,'')",
                 {cid, pid, QString::fromLatin1(sn), QString::fromUtf8(name)});
}

void addGoods(const char *sn, const char *name, const char *classSn, int stock, bool disabled = false, bool stocked = true)
{
    fixtureWrite("insert into cy_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_jy,g_jrkc,dw_name,g_kc,g_cgpl,g_jj,g_cbj) "
                 "values (?,?,'',?,0,?,?,'瓶',?,0,0,0)",
                 {QString::fromLatin1(sn), QString::fromUtf8(name), QString::fromLatin1(classSn), db::bit(disabled),
                  db::bit(stocked), Money::fromInt(stock).toDb()});
}

// Every purchase row shares document number CJ1 and stores qty × price as its total; qty -2 at 2
// gives -4.
void purchase(const char *sn, const char *day, int qty, int price = 2)
{
    fixtureWrite("insert into cy_jhd (gl_djh,g_sn,j_dj,j_sl,j_zje,j_jhrq,a_name) values ('CJ1',?,?,?,?,?,'admin')",
                 {QString::fromLatin1(sn), Money::fromInt(price).toDb(), Money::fromInt(qty).toDb(),
                  Money::fromInt(qty * price).toDb(), QString::fromLatin1(day)});
}

// Stores qty × price as the total and 1 in hx_dzl; a negative qty stands for a member's return.
void sell(const char *sn, const char *moment, int qty, int price = 5)
{
    fixtureWrite("insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_dj,hx_sl,hx_zje,hx_dzl,hx_fkfs,hx_note,u_name,a_name,dh_id) "
                 "values ('100001',?,?,?,?,?,?,2,'','','admin',0)",
                 {QString::fromLatin1(moment), QString::fromLatin1(sn), Money::fromInt(price).toDb(),
                  Money::fromInt(qty).toDb(), Money::fromInt(qty * price).toDb(), Money::fromInt(1).toDb()});
}

// Returns one '|'-joined string per row, using the requested columns in the given order.
QStringList rows(const db::Statement &s, const QStringList &columns)
{
    QStringList out;
    QSqlQuery q = db::exec(s.sql, s.binds);
    while (q.next()) {
        QStringList cells;
        for (const QString &c : columns) cells << q.value(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QueryPeriod march() { return {QDate(2026, 3, 1), QDate(2026, 3, 15)}; }

}  // namespace

// Class 901 sits under 900. W1 is in the sub-class 9001, J1 is in 90, and T1, T2 and S1 are in 91;
// T2 is disabled and S1 is not stocked.
class StockQueries : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addClass(900, 0, "90", "饮品");
        addClass(901, 900, "9001", "矿泉水类");
        addClass(902, 0, "91", "用品");
        addGoods("W1", "矿泉水", "9001", 10);
        addGoods("J1", "果汁", "90", 4);
        addGoods("T1", "毛巾", "91", 3);
        addGoods("T2", "旧毛巾", "91", 1, /*disabled*/ true);
        addGoods("S1", "私教课", "91", 0, false, /*stocked*/ false);
    }
};

// Sales are netted per goods: W1 is 3 - 1 = 2 and J1 is 2 - 2 = 0. T1, never sold, still appears
// with 0. The flag true adds disabled T2, and the name text is trimmed before matching.
TEST_F(StockQueries, StockListsStockedGoodsWithNetSalesAlsoWhenNeverSold)
{
    sell("W1", "2026-03-02 10:00:00", 3);
    sell("W1", "2026-03-03 10:00:00", -1);  // a member's return
    sell("J1", "2026-03-02 10:00:00", 2);
    sell("J1", "2026-03-02 11:00:00", -2);  // cancels out
    sell("S1", "2026-03-02 10:00:00", 1);   // not stocked: not listed
    EXPECT_EQ(rows(stockList(QString(), QString(), false), {"g_sn", "xssl", "gc_name"}),
              QStringList({"J1|0|饮品", "T1|0|用品", "W1|" + raw(2) + "|矿泉水类"}));
    EXPECT_EQ(rows(stockList(QString(), QString(), true), {"g_sn"}), QStringList({"J1", "T1", "T2", "W1"}));
    // A class holds its sub-classes.
    EXPECT_EQ(rows(stockList(QStringLiteral("90"), QString(), false), {"g_sn"}), QStringList({"J1", "W1"}));
    EXPECT_EQ(rows(stockList(QString(), QStringLiteral(" 毛巾 "), true), {"g_sn"}), QStringList({"T1", "T2"}));
}

// Identical rows each appear, and both ends of the period count, up to the last second of its
// final day. Purchases and supplier returns come first, then sales. Unlike the sales lists, this
// list includes the disabled T2.
TEST_F(StockQueries, MovementsKeepIdenticalLinesAndPutPurchasesFirst)
{
    purchase("W1", "2026-03-10", 5);
    purchase("W1", "2026-03-10", 5);  // the same line again
    purchase("T1", "2026-03-15", -1);  // returned to the supplier on the last day
    sell("W1", "2026-03-01 00:00:00", 1);
    sell("W1", "2026-03-01 00:00:00", 1);
    sell("T2", "2026-03-15 23:59:59", -1);  // a member's return of a disabled goods, late on the last day
    sell("W1", "2026-03-16 00:00:00", 1);   // after the period
    EXPECT_EQ(rows(movementList(march(), QString()), {"g_sn", "dnote", "sl", "dzl"}),
              QStringList({"T1|商品退货|" + raw(-1) + "|" + raw(1), "W1|采购进货|" + raw(5) + "|" + raw(1),
                           "W1|采购进货|" + raw(5) + "|" + raw(1), "T2|销售退货|" + raw(-1) + "|" + raw(1),
                           "W1|商品销售|" + raw(1) + "|" + raw(1), "W1|商品销售|" + raw(1) + "|" + raw(1)}));
    EXPECT_EQ(rows(movementList(march(), QStringLiteral("毛巾")), {"g_sn"}), QStringList({"T1", "T2"}));
    // A period whose start is after its end yields no rows.
    EXPECT_TRUE(rows(movementList({QDate(2026, 3, 15), QDate(2026, 3, 1)}, QString()), {"g_sn"}).isEmpty());
}

// The return, -2 × 2 = -4, is listed before the two identical receipts of 10 each. The totals net
// to 5 + 5 - 2 = 8. Both T1 rows fall outside the period, so a name filter matching T1 leaves
// nothing.
TEST_F(StockQueries, PurchasesListEveryLineAndTotalReceiptsLessReturns)
{
    purchase("W1", "2026-03-01", 5);
    purchase("W1", "2026-03-01", 5);
    purchase("W1", "2026-03-15", -2);
    purchase("T1", "2026-02-28", 9);  // before the period
    purchase("T1", "2026-03-16", 9);  // after it
    EXPECT_EQ(rows(purchaseLines(march(), QString()), {"j_jhrq", "g_sn", "dnote", "j_zje"}),
              QStringList({"2026-03-15|W1|商品退货|" + raw(-4), "2026-03-01|W1|采购进货|" + raw(10),
                           "2026-03-01|W1|采购进货|" + raw(10)}));
    EXPECT_EQ(rows(purchaseTotals(march(), QString()), {"g_sn", "sl"}), QStringList({"W1|" + raw(8)}));
    EXPECT_TRUE(rows(purchaseTotals(march(), QStringLiteral("毛巾")), {"g_sn"}).isEmpty());
}

// Sales lines keep duplicates and the last second of the final day. They drop the disabled T2 and
// the sale before the period. W1 totals 1 + 1 = 2.
TEST_F(StockQueries, SalesOfEnabledGoodsWithDuplicatesAndTheWholeLastDay)
{
    sell("W1", "2026-03-02 10:00:00", 1);
    sell("W1", "2026-03-02 10:00:00", 1);
    sell("J1", "2026-03-15 23:59:59", 2);
    sell("T2", "2026-03-05 10:00:00", 1);   // disabled goods: not listed here
    sell("T1", "2026-02-28 23:59:59", 1);   // before the period
    EXPECT_EQ(rows(salesLines(march(), QString(), QString()), {"g_sn", "g_name"}),
              QStringList({"J1|果汁", "W1|矿泉水", "W1|矿泉水"}));
    EXPECT_EQ(rows(salesTotals(march(), QString(), QString()), {"g_sn", "xssl"}),
              QStringList({"J1|" + raw(2), "W1|" + raw(2)}));
    EXPECT_EQ(rows(salesLines(march(), QString(), QStringLiteral("9001")), {"g_sn"}), QStringList({"W1", "W1"}));
    // The text and class filters combine: only J1 matches both.
    EXPECT_EQ(rows(salesTotals(march(), QStringLiteral("果"), QStringLiteral("90")), {"g_sn"}), QStringList({"J1"}));
}

// ---- the windows ----

#include "goods/tf_kccx.h"
#include "ui/listgrid.h"

#include <QPushButton>
#include <QTabWidget>

TEST_F(StockQueries, DetailShowsTheMovementsOfTheSelectedGoods)
{
    purchase("W1", "2026-03-10", 5);
    sell("W1", "2026-03-11 10:00:00", 1);
    sell("J1", "2026-03-11 10:00:00", 1);
    TF_Kccx window;
    window.activate();
    ui::ListGrid *stock = window.stockGrid();
    // Only the enabled, stocked W1, J1 and T1 are listed, with W1 third.
    ASSERT_EQ(stock->rowCount(), 3);
    stock->setCurrentRow(2);
    ASSERT_EQ(stock->currentValue(QStringLiteral("g_sn")).toString(), "W1");
    window.findChild<QPushButton *>(QStringLiteral("btnDetail"))->click();
    // The detail button switches to the second tab and lists only W1's movements, the purchase
    // before the sale.
    EXPECT_EQ(window.tabs()->currentIndex(), 1);
    ui::ListGrid *moves = window.movementGrid();
    ASSERT_EQ(moves->rowCount(), 2);
    EXPECT_EQ(moves->value(0, QStringLiteral("dnote")).toString(), "采购进货");
    EXPECT_EQ(moves->value(1, QStringLiteral("dnote")).toString(), "商品销售");
}
