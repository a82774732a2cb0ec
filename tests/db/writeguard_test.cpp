// Every write belongs to an action: a statement that changes data or tables
// with no Transaction open is refused before it runs, naming itself, so an
// action whose transaction was dropped fails in every test that runs it.
#include "db/engine.h"
#include "db/routines.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

namespace {

class WriteGuardTest : public DbTest {
protected:
    static int logRows() { return db::scalar(QStringLiteral("select count(*) from cy_log")).toInt(); }
};

TEST_F(WriteGuardTest, AWriteWithNoTransactionIsRefusedNamingItAndChangesNothing)
{
    const char *const writes[] = {
        "insert into cy_log (log_time,a_name,log_note) values ('2026-03-15 10:00:00','admin','x')",
        "update cy_xtcs set cs_mfje=1",
        "delete from cy_dw",
        "create table guard_probe (x integer)",
    };
    const QString dwBefore = QString::fromStdString(queryRows(QStringLiteral("select dw_sn from cy_dw order by dw_sn")));
    for (const char *sql : writes) {
        try {
            db::execSql(QString::fromLatin1(sql));
            ADD_FAILURE() << "not refused: " << sql;
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(sql))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("outside a transaction"))) << e.message().toStdString();
        }
        // Run twice: the second time through the statement kept for its text.
        EXPECT_THROW(db::execSql(QString::fromLatin1(sql)), db::DbError) << sql;
    }
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(QString::fromStdString(queryRows(QStringLiteral("select dw_sn from cy_dw order by dw_sn"))), dwBefore);
    EXPECT_FALSE(db::tableExists(QStringLiteral("guard_probe")));
}

TEST_F(WriteGuardTest, TheSameWritesInsideATransactionRunAndLoneRoutinesOpenTheirOwn)
{
    {
        db::Transaction transaction;
        db::execSql(QStringLiteral("insert into cy_log (log_time,a_name,log_note) values (?,?,?)"),
                    {QStringLiteral("2026-03-15 10:00:00"), QStringLiteral("admin"), QStringLiteral("x")});
        transaction.commit();
    }
    // A write kept prepared from the transaction is refused again outside.
    EXPECT_THROW(db::execSql(QStringLiteral("insert into cy_log (log_time,a_name,log_note) values (?,?,?)"),
                             {QStringLiteral("2026-03-15 10:00:00"), QStringLiteral("admin"), QStringLiteral("y")}),
                 db::DbError);
    db::writeLog(QStringLiteral("admin"), QStringLiteral("z"));
    EXPECT_EQ(logRows(), 2);
    // Reads and settings of the connection are no writes.
    EXPECT_NO_THROW(db::scalar(QStringLiteral("select count(*) from cy_log")));
}

// The file's read snapshot; a server's select hands over all its rows at once.
TEST_F(WriteGuardTest, AnActionStartedWhileAReadHasRowsLeftIsRefused)
{
    SKIP_ON_SERVER();
    db::writeLog(QStringLiteral("admin"), QStringLiteral("a"));
    db::writeLog(QStringLiteral("admin"), QStringLiteral("b"));
    QSqlQuery open = db::exec(QStringLiteral("select log_note from cy_log order by id"));
    ASSERT_TRUE(open.next());
    try {
        db::Transaction transaction;
        ADD_FAILURE() << "an action began over an open read";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("select log_note from cy_log"))) << e.message().toStdString();
    }
    open.finish();
    EXPECT_NO_THROW(db::writeLog(QStringLiteral("admin"), QStringLiteral("c")));
    EXPECT_EQ(logRows(), 3);
}

}  // namespace
