/*
 * Tests how db::openDatabase treats the club's file at start. A missing or empty file is built
 * with every table, the skin row, the admin account and the WAL journal. An existing file is
 * opened as it is, with nothing rebuilt. A file of garbage, or another program's SQLite database,
 * is refused with the engine's message and left byte for byte as it was. Each test works in its
 * own QTemporaryDir and ends with db::closeDatabase, so no connection carries over to the next
 * test.
 */
#include "db/database.h"
#include "db/schema.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts the tables in sqlite_master whose names start with "cy_"; the backslash escapes the
// underscore, which LIKE would otherwise take as any one character.
int tableCount()
{
    return db::getScalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name like 'cy\\_%' escape '\\'"))
        .toInt();
}

TEST(Database, MissingFileIsCreatedWithEveryTableAndTheSkinRow)
{
    QTemporaryDir dir;
    // The data subdirectory does not exist yet, and the test still expects the open to succeed.
    const QString path = dir.path() + QStringLiteral("/data/jsf.db");
    const db::OpenResult result = db::openDatabase(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.created);
    // Besides the club's tables: the skin and the change counters.
    EXPECT_EQ(tableCount(), db::tableNames().size() + 2);
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_skin")), QStringLiteral("1"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select a_name from cy_admin")), QStringLiteral("admin"));
    EXPECT_EQ(db::getScalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    db::closeDatabase();
}

TEST(Database, AnExistingFileIsNeverChangedAtStart)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jsf.db");
    ASSERT_TRUE(db::openDatabase(path).ok);
    // Dropping a table and changing a company field before reopening shows whether the open
    // repairs anything; the checks below expect both changes to survive.
    fixtureWrite(QStringLiteral("drop table cy_yxhy"));
    fixtureWrite(QStringLiteral("update cy_company set c_jc='我的会所'"));
    db::closeDatabase();

    const db::OpenResult again = db::openDatabase(path);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_FALSE(again.created);
    // The dropped table stays dropped (beside the skin and the change counters).
    EXPECT_EQ(tableCount(), db::tableNames().size() - 1 + 2);
    EXPECT_EQ(db::getScalar(QStringLiteral("select c_jc from cy_company")), QStringLiteral("我的会所"));
    db::closeDatabase();
}

TEST(Database, AFileThatIsNoDatabaseReportsTheEnginesMessage)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jsf.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' do not form a valid database header, so the engine refuses the file.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const db::OpenResult result = db::openDatabase(path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(QFile::exists(path));  // the operator's file is left alone
    db::closeDatabase();
}


// A file of zero bytes counts as absent: it gets the same tables, admin and journal mode as a
// missing file.
TEST(Database, AnEmptyFileIsBuiltLikeAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jsf.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const db::OpenResult result = db::openDatabase(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.created);
    EXPECT_EQ(tableCount(), db::tableNames().size() + 2);
    EXPECT_EQ(db::getScalar(QStringLiteral("select a_name from cy_admin")), QStringLiteral("admin"));
    EXPECT_EQ(db::getScalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    db::closeDatabase();
}

// Another program's SQLite file: none of the club's tables. It is refused
// before anything reads or writes it, and its bytes stay as they were.
TEST(Database, AnotherProgramsDatabaseIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jsf.db");
    // The helper returns the foreign file's bytes, which the end of the test compares with what is
    // on disk after the refused open.
    const QByteArray before = writeForeignDatabase(path);
    ASSERT_FALSE(before.isEmpty());
    QFile file(path);

    const db::OpenResult result = db::openDatabase(path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.kind, db::DbError::Kind::MissingTable);
    EXPECT_TRUE(result.missingTables.contains(QStringLiteral("cy_admin")));
    // A refused file leaves no open connection behind.
    EXPECT_FALSE(db::connection().isOpen());

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // No companion file such as a journal appears beside the refused one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("jsf.db")});
}

}  // namespace
