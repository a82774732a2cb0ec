// The kind of fault a database error carries, told from the engine's own
// error: each kind is provoked for real where the engine can be made to
// report it here, and given as the engine reports it where not (a failing
// disk).
#include "db/database.h"
#include "db/routines.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

namespace {

using Kind = db::DbError::Kind;

// The error the statement throws; a DbError of kind Other saying that it
// did not throw otherwise.
db::DbError errorOf(const std::function<void()> &statement)
{
    // Runs the statement and returns the DbError it throws; any other exception type passes
    // through.
    try {
        statement();
    } catch (const db::DbError &e) {
        return e;
    }
    // The Other kind with "no error" makes a case that did not throw fail its kind and text
    // checks.
    return db::DbError(QStringLiteral("no error"), Kind::Other);
}

class ErrorKindTest : public DbTest {};

TEST_F(ErrorKindTest, EngineErrorsOnTheConnectionCarryTheirKind)
{
    SKIP_ON_SERVER();
    struct Case {
        const char *name;
        std::function<void()> provoke;
        Kind kind;
        const char *engineText;  // part of the engine's message, kept as the detail
    };
    const Case cases[] = {
        {"another desk holds the write lock",
         [this] {
             // A second connection to the same file plays another desk.
             const db::OpenResult other = db::openConnection(dbPath(), QStringLiteral("other"));
             ASSERT_TRUE(other.ok);
             struct Release {
                 ~Release() { db::closeConnection(QStringLiteral("other")); }  // rolls its transaction back
             } release;
             QSqlQuery hold(QSqlDatabase::database(QStringLiteral("other")));
             // BEGIN IMMEDIATE takes the write lock at once and keeps it until the Release guard
             // closes the connection.
             ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
             // With a 100 ms busy timeout the main connection gives up quickly instead of waiting
             // on the held lock.
             db::execSql(QStringLiteral("PRAGMA busy_timeout=100"));
             db::writeLog(QStringLiteral("admin"), QStringLiteral("x"));
         },
         Kind::Busy, "locked"},
        {"the file may grow no more",
         [] {
             // Capping max_page_count at the current page count stops the file from growing, so a
             // 200000-character note that needs new pages fails as "full".
             const int pages = db::scalar(QStringLiteral("PRAGMA page_count")).toInt();
             db::execSql(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
             fixtureWrite(QStringLiteral("insert into cy_log (log_time,a_name,log_note) values ('','',?)"),
                          {QString(200000, QLatin1Char('x'))});
         },
         Kind::DiskFull, "full"},
        {"writing is not allowed",
         [] {
             // query_only makes the connection refuse every write, which is reported as
             // "readonly".
             db::execSql(QStringLiteral("PRAGMA query_only=1"));
             db::writeLog(QStringLiteral("admin"), QStringLiteral("x"));
         },
         Kind::ReadOnly, "readonly"},
        {"a table that is not there",
         [] { db::scalar(QStringLiteral("select count(*) from cy_nothing")); }, Kind::MissingTable,
         "no such table: cy_nothing"},
        {"a key stored twice",
         [] {
             // The test expects a UNIQUE failure, so a role numbered 100001 is already in the test
             // database; a duplicate key gets no special kind.
             fixtureWrite(QStringLiteral("insert into cy_role (r_sn,r_name) values ('100001','again')"));
         },
         Kind::Other, "UNIQUE"},
    };
    for (const Case &c : cases) {
        const db::DbError error = errorOf(c.provoke);
        EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QLatin1String(c.engineText))) << c.name << ": "
                                                                           << error.message().toStdString();
        db::execSql(QStringLiteral("PRAGMA query_only=0"));
        db::execSql(QStringLiteral("PRAGMA max_page_count=1000000"));
    }
}

// Builds QSqlError values by hand and checks only the kind DbError derives from the native code
// and the text, and that the message is the text unchanged.
TEST_F(ErrorKindTest, ExtendedAndDiskCodesAsTheEngineReportsThem)
{
    SKIP_ON_SERVER();
    struct Case {
        const char *code;
        const char *text;
        Kind kind;
    };
    const Case cases[] = {
        {"10", "disk I/O error", Kind::DiskFull},
        {"1034", "disk I/O error", Kind::DiskFull},  // the extended code of a failed fsync
        {"13", "database or disk is full", Kind::DiskFull},
        {"261", "database is locked", Kind::Busy},  // the extended code of a busy journal recovery
        {"6", "database table is locked", Kind::Busy},
        {"8", "attempt to write a readonly database", Kind::ReadOnly},
        {"26", "file is not a database", Kind::NotADatabase},
        {"11", "database disk image is malformed", Kind::Damaged},
        {"1", "no such table: cy_admin", Kind::MissingTable},
        {"1", "near \"selec\": syntax error", Kind::Other},
        {"", "driver not loaded", Kind::Other},
    };
    for (const Case &c : cases) {
        const QSqlError engine(QString(), QString::fromUtf8(c.text), QSqlError::StatementError,
                               QString::fromLatin1(c.code));
        // The error is built against the open connection, whose engine decides how the code and
        // text are read.
        const db::DbError error(db::connection(), engine);
        EXPECT_EQ(error.kind(), c.kind) << c.code << " " << c.text;
        EXPECT_EQ(error.message(), QString::fromUtf8(c.text));
    }
}

// The same kinds on a server, told by the error's SQLSTATE.
TEST_F(ErrorKindTest, ServerErrorsCarryTheirKind)
{
    // The cases use server statements such as lock_timeout and table locks.
    if (!onServer()) GTEST_SKIP() << "a server's errors";
    struct Case {
        const char *name;
        std::function<void()> provoke;
        Kind kind;
        const char *engineText;
    };
    const Case cases[] = {
        {"another desk holds the table",
         [this] {
             const db::OpenResult other = db::openConnection(dbPath(), QStringLiteral("other"));
             ASSERT_TRUE(other.ok);
             struct Release {
                 ~Release() { db::closeConnection(QStringLiteral("other")); }
             } release;
             QSqlQuery hold(QSqlDatabase::database(QStringLiteral("other")));
             ASSERT_TRUE(hold.exec(QStringLiteral("begin")));
             // An exclusive table lock in an open transaction on the other connection blocks the
             // log insert.
             ASSERT_TRUE(hold.exec(QStringLiteral("lock table cy_log in exclusive mode")));
             // With lock_timeout at 100 ms the blocked insert ends with a "lock timeout" error
             // instead of waiting for the lock to be released.
             db::execSql(QStringLiteral("set lock_timeout = '100ms'"));
             db::writeLog(QStringLiteral("admin"), QStringLiteral("x"));
         },
         Kind::Busy, "lock timeout"},
        {"writing is not allowed",
         [] {
             db::execSql(QStringLiteral("set default_transaction_read_only = on"));
             db::writeLog(QStringLiteral("admin"), QStringLiteral("x"));
         },
         Kind::ReadOnly, "read-only"},
        {"a table that is not there",
         [] { db::scalar(QStringLiteral("select count(*) from cy_nothing")); }, Kind::MissingTable,
         "\"cy_nothing\" does not exist"},
        {"a key stored twice",
         [] {
             fixtureWrite(QStringLiteral("insert into cy_role (r_sn,r_name) values ('100001','again')"));
         },
         Kind::Other, "duplicate key"},
    };
    for (const Case &c : cases) {
        const db::DbError error = errorOf(c.provoke);
        EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QLatin1String(c.engineText))) << c.name << ": "
                                                                           << error.message().toStdString();
        // Turns read-only mode off again, so later cases and the test's teardown can still write.
        db::execSql(QStringLiteral("set default_transaction_read_only = off"));
    }
    // Conditions a server cannot easily be driven into; here the name field holds the SQLSTATE,
    // provoke is left empty, and engineText is the message.
    const Case reported[] = {
        {"53100", {}, Kind::DiskFull, "could not extend file"},
        {"40P01", {}, Kind::Busy, "deadlock detected"},
        {"XX001", {}, Kind::Damaged, "invalid page in block 7"},
        {"42601", {}, Kind::Other, "syntax error"},
    };
    for (const Case &c : reported) {
        const QSqlError engine(QString(), QString::fromUtf8(c.engineText), QSqlError::StatementError,
                               QString::fromLatin1(c.name));
        // Only the kind is checked: it comes from the SQLSTATE, e.g. 40P01 gives Busy whatever the
        // message says.
        EXPECT_EQ(db::DbError(db::connection(), engine).kind(), c.kind) << c.name;
    }
}

// Files that cannot serve as the club's database, opened as at start.
TEST(ErrorKindFiles, AFileThatIsNoDatabaseOrIsDamaged)
{
    QTemporaryDir dir;
    const QString garbage = dir.path() + QStringLiteral("/garbage.db");
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    const db::OpenResult notADatabase = db::openDatabase(garbage);
    EXPECT_FALSE(notADatabase.ok);
    EXPECT_EQ(notADatabase.kind, Kind::NotADatabase) << notADatabase.error.toStdString();
    EXPECT_TRUE(notADatabase.error.contains(QLatin1String("not a database"))) << notADatabase.error.toStdString();

    // A club whose member pages were overwritten.
    const QString damaged = dir.path() + QStringLiteral("/damaged.db");
    ASSERT_TRUE(db::openDatabase(damaged).ok);
    // Fifty 500-character rows fill the filler table beyond its root page, so overwriting that
    // page damages a table with real content.
    fixtureWrite(QStringLiteral("create table filler (x)"));
    for (int i = 0; i < 50; ++i) fixtureWrite(QStringLiteral("insert into filler values (?)"), {QString(500, QLatin1Char('y'))});
    const int root = db::scalar(QStringLiteral("select rootpage from sqlite_master where name='filler'")).toInt();
    const int pageSize = db::scalar(QStringLiteral("PRAGMA page_size")).toInt();
    db::closeDatabase();
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page N starts at byte (N-1)*pageSize; for example, root 3
        // with 4096-byte pages gives offset 8192.
        ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
        file.write(QByteArray(pageSize, char(0xff)));
    }
    const db::OpenResult opened = db::openDatabase(damaged);
    // The damage may show when the file is opened or only when the filler table is read; either
    // way the error must be of the Damaged kind.
    const db::DbError error = opened.ok ? errorOf([] { db::scalar(QStringLiteral("select count(*) from filler")); })
                                        : db::DbError(opened.error, opened.kind);
    EXPECT_EQ(error.kind(), Kind::Damaged) << error.message().toStdString();
    db::closeDatabase();
}

}  // namespace
