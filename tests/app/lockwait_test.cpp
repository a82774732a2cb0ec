// Login while another desk is writing: it waits for that desk like every
// other action, instead of giving up at once.
#include "app/core/login.h"
#include "app/core/session.h"
#include "db/database.h"
#include "db/routines.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class LockWaitTest : public DbTest {};

TEST_F(LockWaitTest, LoginWaitsWhileAnotherDeskHoldsTheWriteLock)
{
    std::atomic<bool> holding{false};
    QString holderError;
    const QString path = dbPath();
    // Another desk, on its own connection, writes for three seconds.
    std::thread otherDesk([&] {
        const db::OpenResult opened = db::openConnection(path, QStringLiteral("otherDesk"));
        if (!opened.ok) {
            holderError = opened.error;
            holding = true;
            return;
        }
        db::useConnection(QStringLiteral("otherDesk"));
        try {
            db::Transaction transaction;
            db::writeLog(QStringLiteral("desk2"), QStringLiteral("另一台前台"));
            holding = true;
            std::this_thread::sleep_for(std::chrono::seconds(3));
            transaction.commit();
        } catch (const db::DbError &e) {
            holderError = e.message();
            holding = true;
        }
        db::useConnection(QString());
        db::closeConnection(QStringLiteral("otherDesk"));
    });
    while (!holding) std::this_thread::yield();

    QElapsedTimer timer;
    timer.start();
    bool loggedIn = false;
    QString error;
    try {
        loggedIn = app::logIn(QStringLiteral("admin"), QString());
    } catch (const db::DbError &e) {
        error = e.message();
    }
    const qint64 waited = timer.elapsed();
    otherDesk.join();

    ASSERT_TRUE(holderError.isEmpty()) << holderError.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(loggedIn);
    EXPECT_GE(waited, 2000);  // it waited for the other desk's commit
    EXPECT_EQ(queryRows(QStringLiteral("select a_name,log_note from cy_log order by id")),
              "desk2|另一台前台\nadmin|登录系统");
}

}  // namespace
