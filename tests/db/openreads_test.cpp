// No read is left open when a write starts: a select with rows left holds
// the connection's snapshot, and a write begun then would fail at once when
// another desk writes instead of waiting for it. The helpers refuse such a
// write every time, so the fault shows in any test that runs the code, not
// only when two desks meet.
#include "db/routines.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

namespace {

class OpenReadTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (int i = 0; i < 3; ++i) db::writeLog(QStringLiteral("admin"), QString::number(i));
    }
    static int logRows() { return db::scalar(QStringLiteral("select count(*) from cy_log")).toInt(); }
};

// The file's read snapshot; a server's select hands over all its rows at once.
TEST_F(OpenReadTest, AWriteWhileASelectHasRowsLeftIsRefused)
{
    SKIP_ON_SERVER();
    QSqlQuery open = db::exec(QStringLiteral("select log_note from cy_log order by id"));
    ASSERT_TRUE(open.next());
    EXPECT_THROW(db::writeLog(QStringLiteral("admin"), QStringLiteral("x")), db::DbError);
    // Read to the end, the query holds nothing.
    while (open.next()) {
    }
    EXPECT_NO_THROW(db::writeLog(QStringLiteral("admin"), QStringLiteral("x")));
    EXPECT_EQ(logRows(), 4);
}

TEST_F(OpenReadTest, AFinishedOrEmptySelectAndTheHelpersLeaveNothingOpen)
{
    QSqlQuery finished = db::exec(QStringLiteral("select log_note from cy_log order by id"));
    ASSERT_TRUE(finished.next());
    finished.finish();
    QSqlQuery empty = db::exec(QStringLiteral("select log_note from cy_log where id<0"));
    EXPECT_FALSE(empty.next());
    db::scalar(QStringLiteral("select log_note from cy_log order by id"));
    db::exists(QStringLiteral("select log_note from cy_log"));
    db::keyTexts(QStringLiteral("select id,log_note from cy_log order by id"));
    EXPECT_NO_THROW(db::writeLog(QStringLiteral("admin"), QStringLiteral("x")));
    EXPECT_EQ(logRows(), 4);
}

TEST_F(OpenReadTest, InsideATransactionReadsAndWritesMix)
{
    // The transaction holds the write lock from its start: nothing waits
    // later inside it.
    db::Transaction transaction;
    QSqlQuery rows = db::exec(QStringLiteral("select log_note from cy_log order by id"));
    while (rows.next())
        fixtureWrite(QStringLiteral("insert into cy_jsxq (js_sn,js_name) values (?,?)"),
                     {rows.value(0).toString(), QStringLiteral("需求")});
    transaction.commit();
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_jsxq where js_name='需求'")).toInt(), 3);
}

}  // namespace
