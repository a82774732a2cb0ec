/*
 * Prepares each test's club database and the helpers that fill and read it. Without CLUB_TEST_PG
 * the club is a file in the test's temporary directory; with it, each test gets a fresh server
 * database cloned from a template that is built once per schema and build. SetUp fixes the clock,
 * opens the database and resets the session, and TearDown closes it and drops every server
 * database the test made. The helpers write fixtures in their own transactions, render query
 * results as text, add members, install triggers that refuse writes and write a file of another
 * program.
 */
#include "support/testdb.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"

#include "db/schema.h"
#include "db/schema_tables.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>

namespace {

// An empty or unset variable means every test runs on a file.
QString serverAddress() { return qEnvironmentVariable("CLUB_TEST_PG"); }

// The address of another database of the same server.
QString databaseAddress(const QString &database)
{
    // Only the URL's path is replaced, so user, host and port stay those of CLUB_TEST_PG.
    QUrl url(serverAddress());
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// The server's maintenance connection of this test program: it creates and
// drops the tests' databases.
QSqlQuery maintenance()
{
    const QString name = QStringLiteral("test server maintenance");
    // The connection is made once per process under this name; later calls reuse it without
    // opening it again.
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase server = db::addConnection(serverAddress(), name);
        if (!server.open()) {
            ADD_FAILURE() << "CLUB_TEST_PG: " << server.lastError().text().toStdString();
        } else {
            // Keeps notices, such as those of drop database if exists, out of the test output.
            QSqlQuery(server).exec(QStringLiteral("set client_min_messages = warning"));
        }
    }
    return QSqlQuery(QSqlDatabase::database(name, false));
}

void runOnServer(const QString &sql)
{
    QSqlQuery query = maintenance();
    // A failed statement marks the test failed and returns from this helper only; the caller goes
    // on.
    ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

// The template's name changes with the schema: a server kept between runs
// never hands out a club of an older schema.
QString templateName()
{
    // The name hashes the program file's modification time and every table, column, index and seed
    // row, so any change to one of them gives a new template name.
    QCryptographicHash hash(QCryptographicHash::Md5);
    // and with the program's build, which holds the statements that build it
    hash.addData(QByteArray::number(
        QFileInfo(QCoreApplication::applicationFilePath()).lastModified().toMSecsSinceEpoch()));
    for (const db::schema::Table &table : db::schema::tables()) {
        hash.addData(QByteArray(table.name));
        for (const db::schema::Column &column : table.columns)
            hash.addData(QByteArray(column.name) + char('0' + column.type) + (column.notNull ? "!" : ""));
    }
    for (const db::schema::Index &index : db::schema::indexes())
        hash.addData(QByteArray(index.table) + index.columns + (index.unique ? "!" : ""));
    for (const db::schema::Seed &seed : db::schema::seeds())
        for (const QVariantList &row : seed.rows)
            for (const QVariant &value : row) hash.addData(value.toString().toUtf8() + '|');
    // The name is club_template_ followed by the first 12 hex digits of the hash.
    return QStringLiteral("club_template_") + QString::fromLatin1(hash.result().toHex().left(12));
}

// Builds the template once for all test programs of the server: the first
// to come builds it while the others wait on the lock.
void ensureTemplate(const QString &name)
{
    // Once per process: later tests skip the lock and the lookup.
    static bool ready = false;
    if (ready) return;
    // The advisory lock is held across the check and the build, so programs sharing the server
    // build the template one at a time and only the first builds it.
    runOnServer(QStringLiteral("select pg_advisory_lock(71400)"));
    QSqlQuery query = maintenance();
    bool present = query.exec(QStringLiteral("select 1 from pg_database where datname='%1'").arg(name)) && query.next();
    // Releases the lookup's result before the maintenance connection runs its next statement.
    query.finish();
    if (!present) {
        // The template is built under a second name and renamed only once its schema is in place,
        // so a build that stops half-way never sits under the template's name; a leftover of such
        // a build is dropped first.
        const QString building = name + QStringLiteral("_building");
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(building));
        // Character type C: citext then folds exactly the ASCII letters,
        // as the file's NOCASE does.
        runOnServer(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' "
                                   "lc_ctype 'C'")
                        .arg(building));
        // Opening the empty database makes openDatabase create the schema, hence built.created
        // must be true.
        const db::OpenResult built = db::openDatabase(databaseAddress(building));
        // Closed before the rename, which the server refuses while the database is in use.
        db::closeDatabase();
        EXPECT_TRUE(built.ok && built.created) << built.error.toStdString();
        runOnServer(QStringLiteral("alter database %1 rename to %2").arg(building, name));
    }
    // Released both when the template was built and when it was already there.
    runOnServer(QStringLiteral("select pg_advisory_unlock(71400)"));
    ready = true;
}

}  // namespace

bool DbTest::onServer() { return !serverAddress().isEmpty(); }

void DbTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    setNow(QStringLiteral("2026-03-15 10:00:00"));
    if (onServer()) {
        // The process id and a per-process count keep names apart: the third test of process 4242
        // gets club_test_4242_3.
        static int serial = 0;
        const QString source = templateName();
        ensureTemplate(source);
        serverDatabase_ = QStringLiteral("club_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        // Drops a database of the same name left over from an earlier run.
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(serverDatabase_));
        runOnServer(QStringLiteral("create database %1 template %2").arg(serverDatabase_, source));
    }
    const db::OpenResult result = db::openDatabase(dbPath());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    app::Session &s = app::session();
    // The session is reset to its defaults before the operator and role are set, so nothing
    // carries over from the previous test.
    s = app::Session();
    s.currentOperator = QStringLiteral("admin");
    s.currentRole = QStringLiteral("100001");
    app::loadParameters();
}

void DbTest::TearDown()
{
    db::closeDatabase();
    // Undoes the fixed moment set in SetUp and any later setNow.
    db::Clock::setSystem();
    if (!serverDatabase_.isEmpty())
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(serverDatabase_));
    for (const QString &other : otherDatabases_)
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(other));
}

// A file is copied to a new path in the temporary directory; on the server the database named by
// the location's path, without its leading slash, becomes the template of the copy, so it must
// have no open connections.
QString DbTest::copyDatabase(const QString &location)
{
    if (!onServer()) {
        const QString copy = anotherDatabase();
        EXPECT_TRUE(QFile::copy(location, copy)) << location.toStdString();
        return copy;
    }
    const QString name = serverDatabase_ + QStringLiteral("_%1").arg(++others_);
    otherDatabases_ << name;
    runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    runOnServer(QStringLiteral("create database %1 template %2").arg(name, QUrl(location).path().mid(1)));
    return databaseAddress(name);
}

void DbTest::removeDatabase(const QString &location)
{
    if (!onServer()) {
        // Also removes SQLite's write-ahead log and shared-memory files next to the database.
        for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(location + QLatin1String(suffix));
        return;
    }
    const QString name = QUrl(location).path().mid(1);
    runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    otherDatabases_.removeAll(name);
}

// On a file only a fresh path is returned and nothing is created; on the server an empty database
// with the same encoding and C collation as the template is created.
QString DbTest::anotherDatabase()
{
    const int n = ++others_;
    if (!onServer()) return dir_.path() + QStringLiteral("/another%1.db").arg(n);
    const QString name = serverDatabase_ + QStringLiteral("_%1").arg(n);
    otherDatabases_ << name;
    runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    runOnServer(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                    .arg(name));
    return databaseAddress(name);
}

QString DbTest::dbPath() const
{
    if (!serverDatabase_.isEmpty()) return databaseAddress(serverDatabase_);
    return dir_.path() + QStringLiteral("/jsf.db");
}

// The moment must match yyyy-MM-dd hh:mm:ss; any other text gives the clock an invalid QDateTime.
void DbTest::setNow(const QString &moment)
{
    db::Clock::setFixed(QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Returns the number of rows the statement changed, after committing its own transaction.
int fixtureWrite(const QString &sql, const QVariantList &binds)
{
    db::Transaction transaction;
    const int changed = db::execSql(sql, binds);
    transaction.commit();
    return changed;
}

// The query is returned after the commit and its rows can still be read.
QSqlQuery fixtureExec(const QString &sql, const QVariantList &binds)
{
    db::Transaction transaction;
    QSqlQuery query = db::exec(sql, binds);
    transaction.commit();
    return query;
}

// The message goes inside single quotes in the SQL as it is, so it must not hold a quote. On the
// server the trigger function and the trigger share the name, and when is a timing such as before
// insert.
void refuseWrites(const QString &name, const QString &when, const QString &table, const QString &message)
{
    db::Transaction transaction;
    if (DbTest::onServer()) {
        db::execSql(QStringLiteral("create function %1() returns trigger language plpgsql as "
                                   "$$ begin raise exception '%2'; end $$")
                        .arg(name, message));
        db::execSql(QStringLiteral("create trigger %1 %2 on %3 for each row execute function %1()")
                        .arg(name, when, table));
        transaction.commit();
        return;
    }
    db::execSql(QStringLiteral("create trigger %1 %2 on %3 begin select raise(abort,'%4'); end")
                    .arg(name, when, table, message));
    transaction.commit();
}

QString cellText(const QVariant &value)
{
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: {
        const double d = value.toDouble();
        // A whole double prints without decimals, so 3.0 gives 3 while 2.5 stays 2.5, and a number
        // reads the same whether the driver hands it back as an integer or a double.
        if (d == double(qint64(d))) return QString::number(qint64(d));
        return value.toString();
    }
    default:
        return value.toString();
    }
}

// Cells are joined by a bar and rows by a newline, so rows (1,a) and (2,b) give 1|a then 2|b on
// the next line; no rows give an empty string, which the checks compare against.
std::string queryRows(const QString &sql)
{
    QStringList out;
    QSqlQuery q = db::exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << cellText(q.value(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

QString addMember(const TestMember &member)
{
    QString sn = member.columns().value(QStringLiteral("hy_sn")).toString();
    // With no hy_sn given, the next number after the highest is taken, 100001 in an empty table; a
    // highest of 100007 gives 100008.
    if (sn.isEmpty())
        sn = QString::number(
            db::scalar(QStringLiteral("select coalesce(max(cast(hy_sn as bigint)),100000)+1 from cy_hyxx")).toLongLong());
    QVariantMap row{{QStringLiteral("hy_sn"), sn},
                    {QStringLiteral("hy_bh"), QStringLiteral("HY") + sn},
                    {QStringLiteral("hy_name"), QStringLiteral("会员") + sn},
                    {QStringLiteral("hk_sn"), QStringLiteral("01")},
                    {QStringLiteral("hy_status"), 0},
                    {QStringLiteral("hy_kkrq"), QStringLiteral("2026-01-01")},
                    {QStringLiteral("hy_dqrq"), QStringLiteral("2026-12-31")},
                    {QStringLiteral("hy_yxcs"), 0},
                    {QStringLiteral("hy_yxts"), 0},
                    {QStringLiteral("hy_xfcs"), 0},
                    {QStringLiteral("hy_zhje"), 0},
                    {QStringLiteral("hy_jf"), 0},
                    {QStringLiteral("hy_zje"), 0},
                    {QStringLiteral("hy_fsn"), QStringLiteral("")}};
    // Given columns override the defaults, and hy_sn is set again afterwards to the number chosen
    // above.
    for (auto it = member.columns().begin(); it != member.columns().end(); ++it) row[it.key()] = it.value();
    row[QStringLiteral("hy_sn")] = sn;
    QStringList marks;
    // keys() and values() of the map come in the same key order, so the column list and the bound
    // values line up with the placeholders.
    for (int i = 0; i < row.size(); ++i) marks << QStringLiteral("?");
    fixtureWrite(QStringLiteral("insert into cy_hyxx (%1) values (%2)")
                     .arg(row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 row.values());
    return sn;
}

QByteArray writeForeignDatabase(const QString &path)
{
    const QString name = QStringLiteral("another program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        EXPECT_TRUE(other.open());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(QStringLiteral("create table customers (id integer primary key, name text)")));
        EXPECT_TRUE(q.exec(QStringLiteral("insert into customers (name) values ('someone')")));
        q.finish();
        other.close();
    }
    // Called after the block ends, once no QSqlDatabase or QSqlQuery of that connection remains.
    QSqlDatabase::removeDatabase(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
