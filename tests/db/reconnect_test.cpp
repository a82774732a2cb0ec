// A desk on a database server whose session is ended under it (the server
// restarted, an administrator ended it): the action of that moment fails
// whole with the reconnecting sentence, and the next action opens a new
// session with the same settings and statements; nothing is written twice.
#include "support/testdb.h"

#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QSqlQuery>
#include <QThread>

namespace {

class ReconnectTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (db::currentEngine() != db::Engine::Postgres) GTEST_SKIP() << "a session of a database server";
    }

    // Ends this desk's session from another one, as an administrator's
    // pg_terminate_backend does, and waits until it is gone.
    void endSession()
    {
        const qint64 pid = db::scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
        const QString other = QStringLiteral("administrator");
        ASSERT_TRUE(db::openConnection(dbPath(), other).ok);
        {
            QSqlQuery query(QSqlDatabase::database(other, false));
            ASSERT_TRUE(query.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)));
            for (int i = 0; i < 100; ++i) {
                ASSERT_TRUE(query.exec(QStringLiteral("select count(*) from pg_stat_activity where pid=%1").arg(pid)));
                if (query.next() && query.value(0).toInt() == 0) break;
                QThread::msleep(20);
            }
        }
        db::closeConnection(other);
    }

    static void checkIn(const QString &member)
    {
        db::Transaction t;
        db::execSql(QStringLiteral("insert into cy_hysk (hy_sn, hs_rq, hs_zt) values (?, '2026-03-15 10:00:00', 0)"),
                    {member});
        db::execSql(QStringLiteral("update cy_hyxx set hy_xfcs=hy_xfcs+1 where hy_sn=?"), {member});
        t.commit();
    }

    static int visits() { return db::scalar(QStringLiteral("select count(*) from cy_hysk")).toInt(); }
    static int counted(const QString &member)
    {
        return db::scalar(QStringLiteral("select hy_xfcs from cy_hyxx where hy_sn=?"), {member}).toInt();
    }
};

TEST_F(ReconnectTest, TheActionOfTheMomentFailsWholeAndTheNextOneReconnects)
{
    const QString member = addMember();
    checkIn(member);  // its statements are kept prepared on this session
    db::execSql(QStringLiteral("set lock_timeout = '3s'"));
    ASSERT_EQ(db::getScalar(QStringLiteral("select current_setting('lock_timeout')")), QStringLiteral("3s"));

    // Ended between two actions.
    endSession();
    try {
        checkIn(member);
        ADD_FAILURE() << "the check-in ran on an ended session";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Disconnected) << e.message().toStdString();
        EXPECT_TRUE(ui::errorText(e).startsWith(QStringLiteral("与数据库服务器的连接已断开，正在重新连接……")));
    }
    checkIn(member);
    EXPECT_EQ(visits(), 2);
    EXPECT_EQ(counted(member), 2);
    // The session's own settings are those of a new desk again.
    EXPECT_EQ(db::getScalar(QStringLiteral("select current_setting('lock_timeout')")), QStringLiteral("10s"));

    // Ended in the middle of an action: nothing of it lands.
    try {
        db::Transaction t;
        db::execSql(QStringLiteral("insert into cy_hysk (hy_sn, hs_rq, hs_zt) values (?, '2026-03-15 11:00:00', 0)"),
                    {member});
        endSession();
        db::execSql(QStringLiteral("update cy_hyxx set hy_xfcs=hy_xfcs+1 where hy_sn=?"), {member});
        t.commit();
        ADD_FAILURE() << "the action committed on an ended session";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Disconnected) << e.message().toStdString();
    }
    EXPECT_EQ(visits(), 2);
    checkIn(member);
    EXPECT_EQ(visits(), 3);
    EXPECT_EQ(counted(member), 3);
}

// A read outside an action meets the ended session too, and the next read
// finds a new one.
TEST_F(ReconnectTest, AReadOnAnEndedSessionIsFollowedByOneOnANewSession)
{
    addMember();
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hyxx")).toInt(), 1);
    endSession();
    EXPECT_THROW(db::scalar(QStringLiteral("select count(*) from cy_hyxx")), db::DbError);
    const QString desk = QString::fromLatin1(QSqlDatabase::defaultConnection);
    EXPECT_TRUE(db::connectionLost(desk));
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hyxx")).toInt(), 1);
    EXPECT_FALSE(db::connectionLost(desk));
}

}  // namespace
