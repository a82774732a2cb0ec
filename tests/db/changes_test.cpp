// What an action writes is announced to the screens once it has landed:
// this program's screens right after the commit, other programs' through
// the file's counters or the server's notices. A rolled back action
// announces nothing.
#include "db/changes.h"
#include "db/database.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

class ChangesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::ensureChangeTable();
        heard = QObject::connect(&db::ChangeHub::instance(), &db::ChangeHub::changed,
                                 [this](const db::Families &families) {
                                     told.unite(families);
                                     ++emissions;
                                 });
    }
    void TearDown() override
    {
        QObject::disconnect(heard);
        db::ChangeWatcher::instance().stop();
        db::useConnection(QString());
        db::closeConnection(QStringLiteral("otherDesk"));
        DbTest::TearDown();
    }

    // Every family announced since the last call.
    db::Families announced()
    {
        QCoreApplication::processEvents();
        return std::exchange(told, db::Families());
    }

    static void recordVisit()
    {
        db::Transaction transaction;
        db::exec(QStringLiteral("insert into cy_hysk (hy_sn, hs_rq, hs_zt) values ('100001', '2026-03-15 10:00:00', 0)"));
        db::exec(QStringLiteral("update cy_hyxx set hy_yxcs=hy_yxcs-1 where hy_sn='100001'"));
        transaction.commit();
    }

    QMetaObject::Connection heard;
    db::Families told;
    int emissions = 0;
};

TEST(ChangeFamilies, AWriteStatementNamesItsTableAndFamily)
{
    const struct {
        const char *sql;
        const char *table;
        int family;  // -1: no family
    } cases[] = {
        {"insert into cy_hysk (hy_sn) values (?)", "cy_hysk", int(db::Family::Visits)},
        {"  UPDATE cy_hyxx set hy_yxcs=hy_yxcs-1 where hy_sn=?", "cy_hyxx", int(db::Family::Members)},
        {"delete from cy_tx where id=?", "cy_tx", int(db::Family::Reminders)},
        {"insert or ignore into cy_sjxf (sj_sn) values (?)", "cy_sjxf", int(db::Family::Coaching)},
        {"update cy_ygxx set yg_zt=0", "cy_ygxx", int(db::Family::Lockers)},
        {"insert into cy_jhd (g_sn) values (?)", "cy_jhd", int(db::Family::Goods)},
        {"insert into cy_hyjfjl (hy_sn) values (?)", "cy_hyjfjl", int(db::Family::Sales)},
        {"delete from cy_hyqj where id=?", "cy_hyqj", int(db::Family::Leave)},
        // The cart, the log and settings: no screen follows them.
        {"insert into cy_tempspxf (a_name) values (?)", "cy_tempspxf", -1},
        {"insert into cy_log (a_name) values (?)", "cy_log", -1},
        {"update cy_xtcs set cs_txck=?", "cy_xtcs", -1},
        {"select * from cy_hysk", "", -1},
        {"create table cy_x (id integer)", "", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString table = db::writtenTable(QString::fromLatin1(c.sql));
        EXPECT_EQ(table.toStdString(), std::string(c.table));
        db::Family family;
        const bool known = db::familyOfTable(table, &family);
        EXPECT_EQ(known ? int(family) : -1, c.family);
    }
}

TEST_F(ChangesTest, ACommittedActionAnnouncesItsFamiliesOnceAndARolledBackOneNothing)
{
    recordVisit();
    EXPECT_EQ(announced(), (db::Families{db::Family::Visits, db::Family::Members}));
    EXPECT_EQ(emissions, 1);

    {
        db::Transaction transaction;
        db::exec(QStringLiteral("insert into cy_tx (hy_sn, tx_sj) values ('100001', '2026-03-15')"));
    }  // rolled back
    EXPECT_TRUE(announced().isEmpty());

    // An action that writes only scratch rows announces nothing either.
    {
        db::Transaction transaction;
        db::exec(QStringLiteral("insert into cy_tempspxf (a_name) values ('admin')"));
        transaction.commit();
    }
    EXPECT_TRUE(announced().isEmpty());

    // The rolled back reminder is not carried into the next action.
    recordVisit();
    EXPECT_EQ(announced(), (db::Families{db::Family::Visits, db::Family::Members}));
}

TEST_F(ChangesTest, AnotherProgramsCommitReachesTheWatcherWithItsFamilies)
{
    db::ChangeWatcher &watcher = db::ChangeWatcher::instance();
    watcher.setWanted([] { return true; });
    watcher.start();
    ASSERT_TRUE(db::openConnection(dbPath(), QStringLiteral("otherDesk")).ok);

    db::useConnection(QStringLiteral("otherDesk"));
    recordVisit();
    {
        db::Transaction transaction;
        db::exec(QStringLiteral("insert into cy_hyqj (hy_sn, hq_begin) values ('100001', '2026-03-15')"));
        transaction.commit();
    }
    db::useConnection(QString());
    // What the other connection told this program's screens at once is not
    // the point here: only what the watcher finds.
    told.clear();

    // The watcher of this connection finds the other's commits by itself.
    QElapsedTimer waited;
    waited.start();
    db::Families found;
    while (waited.elapsed() < 3000 && found.size() < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        found.unite(announced());
    }
    EXPECT_EQ(found, (db::Families{db::Family::Visits, db::Family::Members, db::Family::Leave}));
    EXPECT_LT(waited.elapsed(), 2 * db::ChangeWatcher::PollMs + 500);

    // Nothing new, nothing announced.
    watcher.poll();
    EXPECT_TRUE(announced().isEmpty());
}

TEST_F(ChangesTest, AFileWithoutTheCountersTableAnnouncesEveryFamily)
{
    SKIP_ON_SERVER();
    fixtureWrite(QStringLiteral("drop table cy_changes"));
    db::ChangeWatcher &watcher = db::ChangeWatcher::instance();
    watcher.setWanted([] { return true; });
    watcher.start();
    ASSERT_TRUE(db::openConnection(dbPath(), QStringLiteral("otherDesk")).ok);
    db::useConnection(QStringLiteral("otherDesk"));
    // The other desk's action still lands.
    EXPECT_NO_THROW(recordVisit());
    db::useConnection(QString());
    told.clear();
    watcher.poll();
    EXPECT_TRUE(announced().contains(db::Family::Goods));
}

}  // namespace
