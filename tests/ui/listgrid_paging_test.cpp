#include "ui/listgrid.h"

#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTableView>

#include <functional>

namespace {

class ListGridPaging : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite(QStringLiteral("create table t_page (id ") + db::counterType() + QStringLiteral(", grp INTEGER, "
                                    "code ") + db::textType() + QStringLiteral(", k TEXT)"));
        fixtureWrite(QStringLiteral("create table t_kind (id ") + db::counterType() + QStringLiteral(", k TEXT, kname TEXT)"));
        db::Transaction t;
        for (int i = 1; i <= rows; ++i)
            fixtureWrite(QStringLiteral("insert into t_page (grp, code, k) values (?,?,?)"),
                         {i % 11 == 0 ? QVariant() : QVariant(i % 7), QStringLiteral("%1c%2").arg(i % 2 ? "A" : "a").arg(i % 13),
                          QStringLiteral("k%1").arg(i % 3)});
        // Kind k1 is listed twice: a join gives its rows twice.
        for (const char *k : {"k0", "k1", "k2", "k1"})
            fixtureWrite(QStringLiteral("insert into t_kind (k, kname) values (?,?)"),
                         {QLatin1String(k), QStringLiteral("种类") + QLatin1String(k)});
        t.commit();
    }

    // Reads the grid page by page, as the view does while the operator
    // scrolls, running `between` after each page; every row as field values.
    static QVector<QStringList> scrollToEnd(ui::ListGrid &grid, const QStringList &fields,
                                            const std::function<void(int page)> &between = {})
    {
        QAbstractItemModel *model = grid.view()->model();
        for (int page = 1; model->canFetchMore(QModelIndex()); ++page) {
            if (between) between(page);
            model->fetchMore(QModelIndex());
        }
        QVector<QStringList> result;
        for (int r = 0; r < grid.loadedRowCount(); ++r) {
            QStringList row;
            for (const QString &f : fields) row << grid.value(r, f).toString();
            result.append(row);
        }
        return result;
    }

    static void pressCtrlEnd(ui::ListGrid &grid)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(grid.view(), &press);
    }

    static QVector<QStringList> plainRows(const QString &sql, const QVariantList &binds, const QStringList &fields)
    {
        QVector<QStringList> result;
        QSqlQuery q = db::exec(sql, binds);
        while (q.next()) {
            QStringList row;
            for (const QString &f : fields) row << q.value(f).toString();
            result.append(row);
        }
        return result;
    }

    // Another desk's connection to the same file runs `sql`.
    void otherDesk(const QStringList &statements)
    {
        const db::OpenResult opened = db::openConnection(dbPath(), QStringLiteral("otherDesk"));
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        db::useConnection(QStringLiteral("otherDesk"));
        for (const QString &sql : statements) fixtureWrite(sql);
        db::useConnection(QString());
        db::closeConnection(QStringLiteral("otherDesk"));
    }

    static constexpr int rows = 700;
};

// Whatever the query's shape, the grid lists the rows the query gives, in
// its order; rows whose order values tie (card codes compare without case)
// may come in any order among themselves, so those queries are compared on
// the order values and on the rows as a whole.
TEST_F(ListGridPaging, EveryListedQueryGivesItsOwnRowsInItsOwnOrder)
{
    struct Case {
        const char *sql;
        QVariantList binds;
        QStringList order;  // fields whose values the rows must follow exactly
    };
    const QStringList all{QStringLiteral("id"), QStringLiteral("grp"), QStringLiteral("code")};
    const Case cases[] = {
        {"select * from t_page order by id", {}, {"id"}},
        {"select * from t_page where code like ? order by id desc", {QStringLiteral("%c1%")}, {"id"}},
        {"select id, grp, code from t_page where grp=1 or grp=2 order by id desc", {}, {"id"}},
        {"select a.*, b.kname from t_page a, t_kind b where a.k=b.k order by a.id desc", {}, {"id"}},
        {"select a.*, b.kname from t_page a left join t_kind b on a.k=b.k and b.id<>2 order by a.id", {}, {"id"}},
        {"select * from t_page order by grp, id desc", {}, {"grp", "id"}},
        {"select * from t_page order by code desc", {}, {"code"}},
        {"select * from t_page order by grp", {}, {"grp"}},
        {"select grp as id, count(*) as code, 0 as grp from t_page group by grp order by grp", {}, {"id"}},
        {"select * from t_page order by id desc limit 100", {}, {"id"}},
        {"select * from t_page order by abs(grp - 3), id", {}, {"id"}},
    };
    for (const Case &c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        ui::ListGrid grid;
        grid.setQuery(sql, c.binds);
        const QVector<QStringList> listed = scrollToEnd(grid, all);
        QVector<QStringList> plain = plainRows(sql, c.binds, all);
        ASSERT_EQ(listed.size(), plain.size()) << c.sql;
        EXPECT_EQ(grid.rowCount(), plain.size()) << c.sql;
        for (int r = 0; r < listed.size(); ++r)
            for (const QString &f : c.order)
                ASSERT_EQ(listed[r][all.indexOf(f)].toLower(), plain[r][all.indexOf(f)].toLower())
                    << c.sql << " row " << r;
        QVector<QStringList> sortedListed = listed;
        std::sort(sortedListed.begin(), sortedListed.end());
        std::sort(plain.begin(), plain.end());
        EXPECT_EQ(sortedListed, plain) << c.sql;
    }
}

// Another desk adds and deletes rows while the operator scrolls: every row
// that stays is listed exactly once, in order, and no deleted row that was
// not yet read shows up.
TEST_F(ListGridPaging, RowsAddedAndDeletedBetweenPagesAreNeitherSkippedNorRepeated)
{
    struct Case {
        const char *sql;
        bool descending;
    };
    const Case cases[] = {
        {"select * from t_page order by id", false},
        {"select * from t_page order by id desc", true},
        {"select a.*, b.kname from t_page a, t_kind b where a.k=b.k and b.id<>4 order by a.id desc", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        ui::ListGrid grid;
        grid.setQuery(QString::fromLatin1(c.sql));
        QList<qlonglong> readFirst;
        for (int r = 0; r < grid.loadedRowCount(); ++r) readFirst << grid.value(r, QStringLiteral("id")).toLongLong();
        ASSERT_EQ(readFirst.size(), ui::ListGrid::PageSize);
        // After the first page: rows already read are deleted (ten of
        // them), so are rows further on, and new rows arrive.
        const qlonglong firstRead = readFirst.first();
        const qlonglong lastRead = readFirst.last();
        const qlonglong far = c.descending ? lastRead - 200 : lastRead + 200;
        const QVector<QStringList> listed = scrollToEnd(grid, {QStringLiteral("id")}, [&](int page) {
            if (page != 1) return;
            otherDesk({QStringLiteral("delete from t_page where id between %1 and %2")
                           .arg(qMin(firstRead, lastRead) + 20).arg(qMin(firstRead, lastRead) + 29),
                       QStringLiteral("delete from t_page where id between %1 and %2").arg(far).arg(far + 5),
                       QStringLiteral("insert into t_page (grp, code, k) values (1, 'new', 'k0')"),
                       QStringLiteral("insert into t_page (grp, code, k) values (2, 'new', 'k2')")});
        });
        QList<qlonglong> ids;
        for (const QStringList &row : listed) ids << row[0].toLongLong();
        QList<qlonglong> expected = readFirst;
        QSqlQuery q = db::exec(QString::fromLatin1(c.sql));
        while (q.next()) {
            const qlonglong id = q.value(QStringLiteral("id")).toLongLong();
            const bool afterFirstPage = c.descending ? id < lastRead : id > lastRead;
            if (afterFirstPage) expected << id;
        }
        EXPECT_EQ(ids, expected);
        for (int i = 1; i < ids.size(); ++i)
            ASSERT_TRUE(c.descending ? ids[i] < ids[i - 1] : ids[i] > ids[i - 1]) << "row " << i;
        fixtureWrite(QStringLiteral("delete from t_page where code='new'"));
    }
}

// Ctrl+End shows the last row at once, reading only the last page; the
// rows between are read when they are shown, from wherever the operator
// goes next, and the list is the query's rows in the query's order.
TEST_F(ListGridPaging, CtrlEndReadsTheLastPageAloneAndTheRestWhenShown)
{
    struct Case {
        const char *sql;
        QStringList order;  // fields whose values the rows must follow exactly
    };
    const QStringList all{QStringLiteral("id"), QStringLiteral("grp"), QStringLiteral("code")};
    const Case cases[] = {
        {"select * from t_page order by id", {"id"}},
        {"select * from t_page order by id desc", {"id"}},
        {"select a.*, b.kname from t_page a, t_kind b where a.k=b.k order by a.id desc", {"id"}},
        {"select * from t_page order by grp, id desc", {"grp", "id"}},
        {"select * from t_page order by code desc", {"code"}},
        {"select * from t_page order by abs(grp - 3), id", {"id"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        const QVector<QStringList> plain = plainRows(sql, {}, all);
        ui::ListGrid grid;
        grid.setQuery(sql);
        pressCtrlEnd(grid);
        ASSERT_EQ(grid.currentRow(), plain.size() - 1);
        EXPECT_LE(grid.loadedRowCount(), 2 * ui::ListGrid::PageSize);
        for (const QString &f : c.order)  // rows that tie on the order may come in any order
            EXPECT_EQ(grid.value(grid.currentRow(), f).toString().toLower(), plain.last()[all.indexOf(f)].toLower());

        // Every row, visited in a scattered order: from the end, from the
        // middle of what is not read yet, and next to what is.
        const int n = int(plain.size());
        QVector<QStringList> listed(n);
        for (int i = 0; i < n; ++i) {
            const int r = int((qint64(i) * 7919) % n);
            for (const QString &f : all) listed[r] << grid.value(r, f).toString();
        }
        for (int r = 0; r < n; ++r)
            for (const QString &f : c.order)
                ASSERT_EQ(listed[r][all.indexOf(f)].toLower(), plain[r][all.indexOf(f)].toLower()) << "row " << r;
        QVector<QStringList> sortedListed = listed;
        QVector<QStringList> sortedPlain = plain;
        std::sort(sortedListed.begin(), sortedListed.end());
        std::sort(sortedPlain.begin(), sortedPlain.end());
        EXPECT_EQ(sortedListed, sortedPlain);
    }
}

// Another desk deletes and adds rows after Ctrl+End: scrolling back up from
// the end lists every row that stayed exactly once, in order; the places of
// the deleted rows stay blank until the list is read again.
TEST_F(ListGridPaging, RowsChangedAfterCtrlEndAreNeitherRepeatedNorSkippedScrollingUp)
{
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "desc" : "asc");
        const QString sql = QStringLiteral("select * from t_page order by id") + (descending ? " desc" : "");
        ui::ListGrid grid;
        grid.setQuery(sql);
        pressCtrlEnd(grid);
        const int n = grid.rowCount();
        ASSERT_EQ(grid.currentRow(), n - 1);
        otherDesk({QStringLiteral("delete from t_page where id between 300 and 309"),
                   QStringLiteral("insert into t_page (grp, code, k) values (1, 'new', 'k0')")});
        QList<qlonglong> ids;
        int blanks = 0;
        for (int r = n - 1; r >= 0; --r) {
            const QVariant id = grid.value(r, QStringLiteral("id"));
            if (id.isNull()) ++blanks;
            else ids.prepend(id.toLongLong());
        }
        QList<qlonglong> stayed;
        QSqlQuery q = db::exec(sql);
        while (q.next())
            if (q.value(QStringLiteral("code")).toString() != QLatin1String("new"))
                stayed << q.value(QStringLiteral("id")).toLongLong();
        q.finish();
        EXPECT_EQ(ids, stayed);
        EXPECT_EQ(blanks, 10);
        fixtureWrite(QStringLiteral("delete from t_page where code='new'"));
        db::Transaction t;
        for (int i = 300; i <= 309; ++i)
            fixtureWrite(QStringLiteral("insert into t_page (id, grp, code, k) values (?, 1, 'back', 'k0')"), {i});
        t.commit();
    }
}

// A refresh far down the list, and a list put away and shown again, come
// back to the row the operator was on; a row deleted before it moves it up.
TEST_F(ListGridPaging, RefreshAndReopeningReturnToTheRowFarDownTheList)
{
    for (const char *order : {"id desc", "grp, id desc", "code, id"}) {
        SCOPED_TRACE(order);
        const QString sql = QStringLiteral("select * from t_page order by ") + QLatin1String(order);
        ui::ListGrid grid;
        grid.resize(400, 300);
        grid.setQuery(sql);
        grid.setCurrentRow(600);
        const QVariant key = grid.currentValue(QStringLiteral("id"));
        const QVariant early = grid.value(5, QStringLiteral("id"));

        otherDesk({QStringLiteral("delete from t_page where id=%1").arg(early.toLongLong())});
        grid.refresh();
        EXPECT_EQ(grid.currentRow(), 599);
        EXPECT_EQ(grid.currentValue(QStringLiteral("id")), key);
        EXPECT_LE(grid.loadedRowCount(), 600 + 2 * ui::ListGrid::PageSize);

        grid.show();
        grid.hide();
        EXPECT_LE(grid.loadedRowCount(), ui::ListGrid::PageSize);  // the rows' memory is given back
        grid.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.currentRow(), 599);
        EXPECT_EQ(grid.currentValue(QStringLiteral("id")), key);
        EXPECT_EQ(grid.rowCount(), rows - 1);
        // Far down, only the first page and the page from the row are read.
        EXPECT_LE(grid.loadedRowCount(), 3 * ui::ListGrid::PageSize);
        grid.hide();
        fixtureWrite(QStringLiteral("insert into t_page (id, grp, code, k) values (?, 1, 'back', 'k0')"), {early});
    }
}

}  // namespace

// A list whose select list takes a value: reopened far down it comes back
// to the same row, the value still in its column.
TEST_F(ListGridPaging, AValueBoundInTheSelectListKeepsItsPlace)
{
    const QString sql = QStringLiteral("select ? as tag, t_page.* from t_page where grp<>? order by id desc");
    ui::ListGrid grid;
    grid.resize(400, 300);
    grid.setQuery(sql, {QStringLiteral("x"), 99});
    grid.setCurrentRow(600);
    const QVariant key = grid.currentValue(QStringLiteral("id"));
    grid.refresh();
    EXPECT_EQ(grid.currentRow(), 600);
    EXPECT_EQ(grid.currentValue(QStringLiteral("id")), key);
    EXPECT_EQ(grid.value(600, QStringLiteral("tag")).toString(), QStringLiteral("x"));
    EXPECT_EQ(grid.rowCount(), db::scalar(QStringLiteral("select count(*) from t_page where grp<>99")).toInt());
}
