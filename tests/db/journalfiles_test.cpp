// The engine's shared-memory index and log beside the club's file: a file
// once opened while read-only left them read-only, and the desk stayed
// read-only after the file's mode was put right.
#include "support/testdb.h"

#include "db/database.h"
#include "db/engine.h"

#include <QFile>

namespace {

class JournalFilesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (db::currentEngine() != db::Engine::Sqlite) GTEST_SKIP() << "files beside an SQLite club";
    }
};

TEST_F(JournalFilesTest, TheIndexAndLogAreNeverLessWritableThanTheFile)
{
    db::closeDatabase();
    const QFileDevice::Permissions readOnly =
        QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions readWrite = readOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser;
    for (const char *suffix : {"-shm", "-wal"}) {
        QFile companion(dbPath() + QLatin1String(suffix));
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
        companion.close();
        ASSERT_TRUE(companion.setPermissions(readOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(dbPath(), readWrite));

    const db::OpenResult opened = db::openDatabase(dbPath());
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    for (const char *suffix : {"-shm", "-wal"}) {
        const QString companion = dbPath() + QLatin1String(suffix);
        if (QFile::exists(companion)) {
            EXPECT_EQ(QFile::permissions(companion) & readWrite, readWrite) << suffix;
        }
    }
    // A file that is itself read-only gives nothing more to its companions.
    db::closeDatabase();
    for (const char *suffix : {"-shm", "-wal"}) {
        QFile companion(dbPath() + QLatin1String(suffix));
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
        companion.close();
        ASSERT_TRUE(companion.setPermissions(readOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(dbPath(), readOnly));
    db::openDatabase(dbPath());
    EXPECT_FALSE(QFile::permissions(dbPath() + QStringLiteral("-shm")) & QFileDevice::WriteOwner);
    db::closeDatabase();
    ASSERT_TRUE(QFile::setPermissions(dbPath(), readWrite));
    ASSERT_TRUE(db::openDatabase(dbPath()).ok);
}

}  // namespace
