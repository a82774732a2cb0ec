/*
 * Exercises ListGrid over the t_grid table. It covers the footer count and sums over the whole
 * query while rows load a page at a time, and how cells format money, decimals, dates and bits. It
 * also covers where the current row lands after a refresh or a new query, and what a refused query
 * leaves behind. fill inserts n rows and keeps, in the fixture fields, the expected count and sums
 * for the rows that %A% matches. columns() is the shared layout, with id hidden and the other
 * columns in the order text() addresses by index.
 */
#include "ui/listgrid.h"

#include "db/money.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QAbstractItemModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

namespace {

class ListGridTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // amount and qty use the money column type and hold integers in ten-thousandths, so
        // 12345678 shows as ￥1,234.57.
        fixtureWrite(QStringLiteral("create table t_grid (id ") + db::counterType() + QStringLiteral(", code TEXT, name TEXT, amount ")
                     + db::moneyType() + QStringLiteral(", qty ") + db::moneyType()
                     + QStringLiteral(", rq TEXT, flag INTEGER)"));
    }

    // n rows; every third code contains "A"; amounts and quantities vary in sign.
    void fill(int n)
    {
        // Row i gets code A<i> on every third row (the rows %A% matches), otherwise B<i>. Its
        // amount is i*12345, negated on multiples of 7; its qty is (i%5)*2500; its flag is -1 on
        // odd rows. For example, i=21 gives A21, amount -259245 and qty 2500.
        db::Transaction t;
        for (int i = 1; i <= n; ++i) {
            const qlonglong amount = (i % 7 == 0 ? -1 : 1) * qlonglong(i) * 12345;
            const qlonglong qty = (i % 5) * 2500;
            fixtureWrite(QStringLiteral("insert into t_grid (code, name, amount, qty, rq, flag) values (?,?,?,?,?,?)"),
                         {(i % 3 == 0 ? QStringLiteral("A%1") : QStringLiteral("B%1")).arg(i),
                          QStringLiteral("会员%1").arg(i), amount, qty,
                          QStringLiteral("2026-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')), i % 2 ? -1 : 0});
            // Only the rows the filtered query returns feed matching, amountSum and qtySum.
            if (i % 3 == 0) {
                matching += 1;
                amountSum += amount;
                qtySum += qty;
            }
        }
        t.commit();
    }

    static QVector<ui::GridColumn> columns()
    {
        // Column indexes 3 to 6 are amount, qty, rq and flag, which is how the cell test reads
        // them.
        return {
            {QStringLiteral("id"), QStringLiteral("编号"), ui::ColumnKind::Integer, 40, false},
            {QStringLiteral("code"), QStringLiteral("卡号"), ui::ColumnKind::Text, 80},
            {QStringLiteral("name"), QStringLiteral("姓名"), ui::ColumnKind::Text, 80},
            {QStringLiteral("amount"), QStringLiteral("金额"), ui::ColumnKind::Money, 90},
            {QStringLiteral("qty"), QStringLiteral("数量"), ui::ColumnKind::Decimal, 60},
            {QStringLiteral("rq"), QStringLiteral("日期"), ui::ColumnKind::Date, 90},
            {QStringLiteral("flag"), QStringLiteral("禁用"), ui::ColumnKind::Bit, 40},
        };
    }

    // Display text straight from the view's model, as the table draws it, rather than the stored
    // value that value() gives.
    static QString text(ui::ListGrid &grid, int row, int column)
    {
        QAbstractItemModel *m = grid.view()->model();
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }

    // Expected footer values; they stay zero until fill runs.
    int matching = 0;
    qlonglong amountSum = 0;
    qlonglong qtySum = 0;
};

// Bound with %A%, this keeps every third row, highest id first.
const QString filtered = QStringLiteral("select id, code, name, amount, qty, rq, flag from t_grid where code like ? order by id desc");

}  // namespace

TEST_F(ListGridTest, FooterCountsAndSumsTheWholeQueryWhileOnlyTheFirstRowsAreLoaded)
{
    // 3000 rows give 1000 matches, more than the first load holds.
    fill(3000);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setSums({{QStringLiteral("amount"), QStringLiteral("总金额：")}, {QStringLiteral("qty"), QStringLiteral("数量：")}});
    grid.setQuery(filtered, {QStringLiteral("%A%")});

    ASSERT_EQ(grid.rowCount(), matching);
    EXPECT_LT(grid.loadedRowCount(), grid.rowCount());
    EXPECT_EQ(grid.sum(QStringLiteral("amount")).toLongLong(), amountSum);
    // The amount sum uses the money display, with ￥ and digit grouping. The qty sum uses two fixed
    // decimals.
    EXPECT_EQ(grid.footerText(), QStringLiteral("记录数：%1    总金额：%2    数量：%3")
                                     .arg(matching)
                                     .arg(db::Money::fromRaw(amountSum).display(), db::Money::fromRaw(qtySum).toFixed2()));

    // Reading on walks through every page in the query's order, nothing twice.
    qlonglong previous = std::numeric_limits<qlonglong>::max();
    // value() beyond the loaded rows must pull further pages. The ids must fall strictly, all be
    // multiples of 3, and end at 3.
    for (int r = 0; r < grid.rowCount(); ++r) {
        const qlonglong id = grid.value(r, QStringLiteral("id")).toLongLong();
        ASSERT_LT(id, previous) << "row " << r;
        ASSERT_EQ(id % 3, 0);
        previous = id;
    }
    EXPECT_EQ(previous, 3);
    // An index equal to rowCount is past the end and gives an invalid value.
    EXPECT_FALSE(grid.value(grid.rowCount(), QStringLiteral("id")).isValid());
}

TEST_F(ListGridTest, FooterCountsWhatAnOrderedLimitChooses)
{
    fill(20);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setSums({{QStringLiteral("qty"), QStringLiteral("数量：")}});
    // For the first case, rows 20 to 16 have i%5 of 0,4,3,2,1, so qty sums to 10*2500. The
    // bracketed limit and the quoted text must not be taken as a limit on the outer query. So the
    // last case counts all 20 rows, with qty four cycles of 0..4, which is 40*2500.
    const struct {
        const char *sql;
        int rows;
        qlonglong qty;  // ten-thousandths
    } cases[] = {
        // The last five rows: 20, 19, 18, 17, 16.
        {"select * from t_grid order by id desc limit 5", 5, (0 + 4 + 3 + 2 + 1) * 2500},
        {"select * from t_grid order by id desc LIMIT 2 offset 1", 2, (4 + 3) * 2500},
        // An order inside brackets or a quoted "limit" is no closing order.
        {"select * from (select * from t_grid order by id limit 3) as t order by id desc", 3, (1 + 2 + 3) * 2500},
        {"select * from t_grid where name<>') limit 1' order by qty", 20, 40 * 2500},
    };
    for (const auto &c : cases) {
        grid.setQuery(QString::fromUtf8(c.sql));
        EXPECT_EQ(grid.rowCount(), c.rows) << c.sql;
        EXPECT_EQ(grid.sum(QStringLiteral("qty")).toLongLong(), c.qty) << c.sql;
        // Each of these short lists is loaded whole by the first read.
        EXPECT_EQ(grid.loadedRowCount(), c.rows) << c.sql;
    }
}

// A list that fits in its first page is counted and summed from its rows;
// a longer one, or one whose rows carry their number (grid_total), needs no
// second statement either for its count.
TEST_F(ListGridTest, ListsCountedWithoutASecondStatementOverTheSameQuery)
{
    fill(100);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setSums({{QStringLiteral("amount"), QStringLiteral("总金额：")}, {QStringLiteral("qty"), QStringLiteral("数量：")}});
    int statements = 0;
    // Counts every statement run through db from here on; the empty callback at the end stops the
    // counting.
    db::watchStatements([&](const QString &, const QVariantList &) { ++statements; });
    // 100 rows give 33 matches, which fit in the first page, so the count and sums come from the
    // loaded rows with a single statement.
    grid.setQuery(filtered, {QStringLiteral("%A%")});
    EXPECT_EQ(grid.footerText(), QStringLiteral("记录数：%1    总金额：%2    数量：%3")
                                     .arg(matching)
                                     .arg(db::Money::fromRaw(amountSum).display(), db::Money::fromRaw(qtySum).toFixed2()));
    EXPECT_EQ(statements, 1);

    ui::ListGrid counted;
    statements = 0;
    // grid_total, a window count over the whole result, gives the count of 100 from the first page
    // while only PageSize rows are loaded.
    counted.setQuery(QStringLiteral("select id, code, count(*) over () as grid_total from t_grid order by id"));
    EXPECT_EQ(counted.rowCount(), 100);
    EXPECT_EQ(counted.loadedRowCount(), ui::ListGrid::PageSize);
    EXPECT_EQ(statements, 1);

    // A closing limit within two pages: the list is read whole at once.
    ui::ListGrid limited;
    limited.setSums({{QStringLiteral("qty"), QStringLiteral("数量：")}});
    statements = 0;
    // Both rowCount and loadedRowCount come out at 90 with one statement: no count query and no
    // separate second page read.
    limited.setQuery(QStringLiteral("select * from t_grid order by id desc limit 90"));
    EXPECT_EQ(limited.rowCount(), 90);
    EXPECT_EQ(limited.loadedRowCount(), 90);
    EXPECT_EQ(statements, 1);
    db::watchStatements({});
}

TEST_F(ListGridTest, EmptyResultShowsZeroRowsAndZeroSums)
{
    fill(5);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setSums({{QStringLiteral("amount"), QStringLiteral("总金额：")}});
    grid.setQuery(filtered, {QStringLiteral("%nothing%")});
    // No rows gives current row -1, an invalid currentValue, and a sum shown as ￥0.00 rather than
    // blank.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_FALSE(grid.currentValue(QStringLiteral("id")).isValid());
    EXPECT_EQ(grid.footerText(), QStringLiteral("记录数：0    总金额：￥0.00"));
}

TEST_F(ListGridTest, CellsShowMoneyDecimalsDatesAndBitsInTheirFormat)
{
    struct Case {
        QVariant amount, qty;
        QString rq;
        int flag;
        QString amountText, qtyText, rqText, flagText;
    };
    // Raw ten-thousandths: 12345678 is 1234.5678, shown as ￥1,234.57; 8500 shows 0.85 and -12345
    // shows -1.23. Negative money puts the sign before ￥. A date with a time shows only its date.
    // Flag -1 shows 是 and 0 shows 否. NULL money and qty show empty.
    const Case cases[] = {
        {12345678LL, 8500LL, QStringLiteral("2026-03-15 10:00:00"), -1,
         QStringLiteral("￥1,234.57"), QStringLiteral("0.85"), QStringLiteral("2026-03-15"), QStringLiteral("是")},
        {-30000LL, 0LL, QStringLiteral("2026-01-02"), 0,
         QStringLiteral("-￥3.00"), QStringLiteral("0.00"), QStringLiteral("2026-01-02"), QStringLiteral("否")},
        {12345678900000LL, -12345LL, QString(), 0,
         QStringLiteral("￥1,234,567,890.00"), QStringLiteral("-1.23"), QString(), QStringLiteral("否")},
        {QVariant(), QVariant(), QString(), 0, QString(), QString(), QString(), QStringLiteral("否")},
    };
    // Empty rq strings are written as NULL.
    for (const Case &c : cases)
        fixtureWrite(QStringLiteral("insert into t_grid (amount, qty, rq, flag) values (?,?,?,?)"),
                     {c.amount, c.qty, c.rq.isEmpty() ? QVariant() : QVariant(c.rq), c.flag});
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setQuery(QStringLiteral("select * from t_grid order by id"));
    ASSERT_EQ(grid.rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(text(grid, r, 3), cases[r].amountText);
        EXPECT_EQ(text(grid, r, 4), cases[r].qtyText);
        EXPECT_EQ(text(grid, r, 5), cases[r].rqText);
        EXPECT_EQ(text(grid, r, 6), cases[r].flagText);
        // displayText by field name must match what the model displays.
        EXPECT_EQ(grid.displayText(r, QStringLiteral("amount")), cases[r].amountText);
    }
    // The stored value stays reachable as it is.
    EXPECT_EQ(grid.value(0, QStringLiteral("amount")).toLongLong(), 12345678);
    // id is hidden in the view but keeps column 0 in the model, which is why the indexes above
    // start at 3.
    EXPECT_TRUE(grid.view()->isColumnHidden(0));
}

TEST_F(ListGridTest, RefreshKeepsTheSameRowCurrent)
{
    fill(600);
    ui::ListGrid grid;
    grid.setColumns(columns());
    const QString all = QStringLiteral("select * from t_grid order by id desc");
    // The order is descending, so row 0 is id 600 and row 300 is id 300.
    grid.setQuery(all);
    EXPECT_EQ(grid.currentRow(), 0);

    grid.setCurrentRow(300);
    const QVariant id = grid.currentValue(QStringLiteral("id"));
    ASSERT_EQ(id.toInt(), 300);

    // Two new rows sort in front: the same member is still current.
    fixtureWrite(QStringLiteral("insert into t_grid (code) values ('new1'), ('new2')"));
    // New ids 601 and 602 sort first, so refresh finds id 300 two rows lower, at row 302.
    grid.refresh();
    EXPECT_EQ(grid.currentValue(QStringLiteral("id")), id);
    EXPECT_EQ(grid.currentRow(), 302);

    // The current row is deleted: the position stays.
    fixtureWrite(QStringLiteral("delete from t_grid where id=?"), {id});
    // With id 300 gone the row index 302 is kept. Ids 602 down to 301 fill rows 0 to 301, so row
    // 302 now holds 299.
    grid.setQuery(all);
    EXPECT_EQ(grid.currentRow(), 302);
    EXPECT_EQ(grid.currentValue(QStringLiteral("id")).toInt(), 299);

    // A different search starts at its first row, reading only its first page.
    grid.setQuery(filtered, {QStringLiteral("%A%")});
    EXPECT_EQ(grid.currentRow(), 0);
    grid.setCurrentRow(150);
    // A query with different text or binds does not carry the position over, and only its first
    // page is read.
    grid.setQuery(QStringLiteral("select * from t_grid where code like ? order by id desc"), {QStringLiteral("%B%")});
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.loadedRowCount(), ui::ListGrid::PageSize);
}

TEST_F(ListGridTest, LoadedPagesLeaveNoStatementOpenSoOtherDesksChangesAreSeen)
{
    fill(1000);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setQuery(QStringLiteral("select * from t_grid order by id"));
    // Part of the list is still unread when the other connection writes.
    ASSERT_LT(grid.loadedRowCount(), grid.rowCount());

    {
        // The inner scope ends the QSqlQuery before its connection is closed.
        ASSERT_TRUE(db::openConnection(dbPath(), QStringLiteral("otherDesk")).ok);
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("otherDesk")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into t_grid (code) values ('other desk')")));
    }
    db::closeConnection(QStringLiteral("otherDesk"));

    // The other connection's insert is counted here: 1001 rows.
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from t_grid")).toInt(), 1001);
    // A writing action of this desk can start.
    db::Transaction t;
    fixtureWrite(QStringLiteral("update t_grid set name='x' where id=1"));
    t.commit();
    grid.refresh();
    // refresh reruns the query and picks up the other desk's row.
    EXPECT_EQ(grid.rowCount(), 1001);
}

TEST_F(ListGridTest, DoubleClickAsksToModifyThatRow)
{
    fill(10);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setQuery(QStringLiteral("select * from t_grid order by id"));
    QList<int> asked;
    QObject::connect(&grid, &ui::ListGrid::modifyRequested, [&asked](int row) { asked.append(row); });
    // A double-click on row 3 emits modifyRequested(3); one on an invalid index emits nothing.
    emit grid.view()->doubleClicked(grid.view()->model()->index(3, 2));
    emit grid.view()->doubleClicked(QModelIndex());
    EXPECT_EQ(asked, QList<int>{3});
}

TEST_F(ListGridTest, RefusedQueryLeavesTheListAsItWas)
{
    fill(10);
    ui::ListGrid grid;
    grid.setColumns(columns());
    grid.setQuery(filtered, {QStringLiteral("%A%")});
    ASSERT_EQ(grid.rowCount(), 3);
    // The failing query throws db::DbError and leaves the rows, the sql and the binds as they
    // were.
    EXPECT_THROW(grid.setQuery(QStringLiteral("select nosuch from t_grid")), db::DbError);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.sql(), filtered);
    fixtureWrite(QStringLiteral("insert into t_grid (code) values ('A new')"));
    // refresh reruns the kept query with its %A% bind, so the new 'A new' row brings the count to
    // 4.
    grid.refresh();
    EXPECT_EQ(grid.rowCount(), 4);
}
