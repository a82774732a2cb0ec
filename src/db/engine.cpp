#include "db/engine.h"

#include "db/sql.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <atomic>
#include <utility>

namespace db {
namespace {

void run(const QSqlDatabase &connection, const QString &sql)
{
    QSqlQuery query(connection);
    if (!query.exec(sql)) throw DbError(connection, query.lastError());
}

// The SQLite handles behind a Qt connection and a Qt query; null when there
// is none (not open, not prepared, another engine).
sqlite3 *sqliteHandle(const QSqlDatabase &connection)
{
    if (!connection.isValid() || connection.driverName() != QLatin1String("QSQLITE") || !connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    if (!query.result()) return nullptr;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

DbError::Kind sqliteErrorKind(int code, const QString &text)
{
    switch (code & 0xff) {  // the primary code of an extended one
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::Kind::Busy;
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return DbError::Kind::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DbError::Kind::ReadOnly;
    case SQLITE_NOTADB:
        return DbError::Kind::NotADatabase;
    case SQLITE_CORRUPT:
        return DbError::Kind::Damaged;
    case SQLITE_ERROR:
        // A missing table has no code of its own; the engine names it so.
        if (text.startsWith(QLatin1String("no such table"))) return DbError::Kind::MissingTable;
        return DbError::Kind::Other;
    default:
        return DbError::Kind::Other;
    }
}

// Connections whose server went away, by name, with the moment of the
// last try to open them again.
QMutex lostMutex;
QHash<QString, qint64> lostSince;
std::atomic<int> lostCount{0};

void markLost(const QString &name)
{
    QMutexLocker lock(&lostMutex);
    if (!lostSince.contains(name)) {
        lostSince.insert(name, 0);
        ++lostCount;
    }
}

// True when the server's error means the session is gone: the class of
// connection faults, the server shutting down or ending the session, or
// libpq's own words when the socket closed under it.
bool postgresSessionGone(const QSqlDatabase &connection, const QSqlError &error)
{
    // A connection that could not be opened at all was never there.
    if (error.type() == QSqlError::ConnectionError) return false;
    if (!connection.isOpen()) return true;
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return true;
    static const char *const words[] = {"server closed the connection", "no connection to the server",
                                        "terminating connection",      "could not send data",
                                        "could not receive data",      "connection to server",
                                        "SSL SYSCALL error"};
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char *word : words)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// PostgreSQL's error classes (SQLSTATE).
DbError::Kind postgresErrorKind(const QString &state)
{
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03")
        || state == QLatin1String("57014"))
        return DbError::Kind::Busy;  // serialization, deadlock, lock not available, timed out
    if (state == QLatin1String("53100") || state.startsWith(QLatin1String("58")))
        return DbError::Kind::DiskFull;
    if (state == QLatin1String("25006") || state == QLatin1String("42501")) return DbError::Kind::ReadOnly;
    if (state == QLatin1String("42P01")) return DbError::Kind::MissingTable;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002")) return DbError::Kind::Damaged;
    return DbError::Kind::Other;
}

}  // namespace

Engine engineOf(const QSqlDatabase &connection)
{
    const QString driver = connection.driverName();
    if (driver == QLatin1String("QSQLITE")) return Engine::Sqlite;
    if (driver == QLatin1String("QPSQL")) return Engine::Postgres;
    throw DbError(QStringLiteral("unknown database driver: ") + driver);
}

Engine currentEngine() { return engineOf(connection()); }

QString counterType()
{
    if (currentEngine() == Engine::Postgres)
        return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString textType()
{
    // citext compares through lower(); on a database whose character type
    // is C that folds exactly the ASCII letters, as NOCASE does, and its
    // order is NOCASE's order (scripts/server and the tests create theirs so).
    if (currentEngine() == Engine::Postgres) return QStringLiteral("CITEXT");
    return QStringLiteral("TEXT COLLATE NOCASE");
}

QString intType() { return QStringLiteral("INTEGER"); }

QString bitType() { return QStringLiteral("INTEGER NOT NULL DEFAULT 0"); }

QString moneyType()
{
    // SQLite's INTEGER holds 64 bits; PostgreSQL's only 32.
    if (currentEngine() == Engine::Postgres) return QStringLiteral("BIGINT");
    return QStringLiteral("INTEGER");
}

QString beginWriteStatement()
{
    if (currentEngine() == Engine::Postgres) return QStringLiteral("BEGIN");
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString writeLockStatement()
{
    if (currentEngine() == Engine::Postgres) return QStringLiteral("select pg_advisory_xact_lock(71401)");
    return QString();
}

QString rowLock()
{
    if (currentEngine() == Engine::Postgres) return QStringLiteral(" for update");
    return QString();
}

QString allDigits(const QString &expr)
{
    if (currentEngine() == Engine::Postgres) return QStringLiteral("(%1 ~ '^[0-9]{1,18}$')").arg(expr);
    return QStringLiteral("(%1 <> '' and length(%1) <= 18 and %1 not glob '*[^0-9]*')").arg(expr);
}

std::optional<qint64> highestNumber(const QString &table, const QString &numberExpr, const QString &condition,
                                    const QVariantList &binds)
{
    QString sql = QStringLiteral("select max(cast(%1 as bigint)) from %2 where %3")
                      .arg(numberExpr, table, allDigits(numberExpr));
    if (!condition.isEmpty()) sql += QStringLiteral(" and (%1)").arg(condition);
    const QVariant value = scalar(sql, binds);
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
}

void reserveNumbers(const QString &table, const QString &column)
{
    if (!inWriteTransaction())
        throw DbError(QStringLiteral("a number of %1.%2 is taken outside a write transaction").arg(table, column));
    // SQLite: the write transaction holds the file's write lock from its
    // start, so no other desk reads the highest number before this commits.
    if (currentEngine() == Engine::Postgres)
        exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(?))"), {table + QLatin1Char('.') + column});
}

bool hasTrigramIndex(const QSqlDatabase &connection)
{
    // The server's pg_trgm comes with PostgreSQL's contrib.
    if (engineOf(connection) == Engine::Postgres) return true;
    // The engine is the library the program runs on: asked once.
    static const bool has = [&] {
        QSqlQuery query(connection);
        if (!query.exec(QStringLiteral("select sqlite_compileoption_used('ENABLE_FTS5'), sqlite_version()"))
            || !query.next())
            return false;
        const QStringList version = query.value(1).toString().split(QLatin1Char('.'));
        const int major = version.value(0).toInt();
        const int minor = version.value(1).toInt();
        return query.value(0).toInt() == 1 && (major > 3 || (major == 3 && minor >= 34));
    }();
    return has;
}

bool nullsSortFirst() { return currentEngine() == Engine::Sqlite; }

Statement idBoundsOfPeriod(const QString &alias, const QString &table, const QString &dateColumn,
                           const QString &from, const QString &to)
{
    Statement s;
    if (currentEngine() == Engine::Postgres) return s;
    // id+0: the bound is read from the date index, not looked for by walking
    // the ledger in id order.
    s.sql = QStringLiteral(" and %1.id>=(select min(v.id+0) from %2 v where v.%3>=? and v.%3<=?)"
                           " and %1.id<=(select max(v.id+0) from %2 v where v.%3>=? and v.%3<=?)")
                .arg(alias, table, dateColumn);
    s.binds << from << to << from << to;
    return s;
}

DbError::Kind errorKind(const QSqlDatabase &connection, const QSqlError &error)
{
    if (connection.driverName() == QLatin1String("QPSQL")) {
        if (postgresSessionGone(connection, error)) {
            markLost(connection.connectionName());
            return DbError::Kind::Disconnected;
        }
        return postgresErrorKind(error.nativeErrorCode());
    }
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber) return DbError::Kind::Other;
    return sqliteErrorKind(code, error.databaseText());
}

bool writesData(const QSqlQuery &query)
{
    if (sqlite3_stmt *statement = sqliteStatement(query)) return sqlite3_stmt_readonly(statement) == 0;
    const QString sql = query.lastQuery().trimmed();
    return !sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
           && !sql.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
}

QString openRead(const QSqlDatabase &connection)
{
    sqlite3 *handle = sqliteHandle(connection);
    if (!handle) return QString();
    for (sqlite3_stmt *statement = sqlite3_next_stmt(handle, nullptr); statement;
         statement = sqlite3_next_stmt(handle, statement))
        if (sqlite3_stmt_busy(statement) && sqlite3_stmt_readonly(statement))
            return QString::fromUtf8(sqlite3_sql(statement));
    return QString();
}

bool runsUnprepared(const QSqlDatabase &connection, const QString &sql)
{
    if (connection.driverName() != QLatin1String("QPSQL")) return false;
    static const char *const prepared[] = {"select", "insert", "update", "delete", "with", "values"};
    const QString text = sql.trimmed();
    for (const char *word : prepared)
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive)) return false;
    return true;
}

QString selectWithValues(const QSqlDatabase &connection, const QString &sql, const QVariantList &binds)
{
    if (connection.driverName() != QLatin1String("QPSQL")) return QString();
    const QString text = sql.trimmed();
    if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("with"), Qt::CaseInsensitive))
        return QString();
    const QSqlDriver *driver = connection.driver();
    QString out;
    out.reserve(text.size() + 16 * int(binds.size()));
    bool quoted = false;
    qsizetype next = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (c != QLatin1Char('?') || quoted) {
            out += c;
            continue;
        }
        if (next >= binds.size()) return QString();  // more marks than values: left to the driver
        const QVariant &value = binds.at(next++);
        QSqlField field(QString(), value.metaType());
        if (!value.isNull()) field.setValue(value);
        out += driver->formatValue(field);
    }
    return next == binds.size() ? out : QString();
}

bool readsAllRows(const QSqlDatabase &connection) { return connection.driverName() == QLatin1String("QPSQL"); }

bool isServerAddress(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QSqlDatabase addConnection(const QString &location, const QString &name)
{
    if (!isServerAddress(location)) return addFileConnection(location, name);
    const QUrl url(location);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    QString host = url.host(QUrl::FullyDecoded);
    int port = url.port();
    QString user = url.userName(QUrl::FullyDecoded);
    QString password = url.password(QUrl::FullyDecoded);
    QString dbname = url.path(QUrl::FullyDecoded);
    if (dbname.startsWith(QLatin1Char('/'))) dbname.remove(0, 1);
    // A server that does not answer fails the open instead of hanging.
    QStringList options{QStringLiteral("connect_timeout=5")};
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) host = value;
        else if (key == QLatin1String("port")) port = value.toInt();
        else if (key == QLatin1String("user")) user = value;
        else if (key == QLatin1String("password")) password = value;
        else if (key == QLatin1String("dbname")) dbname = value;
        else if (key == QLatin1String("connect_timeout")) options[0] = key + QLatin1Char('=') + value;
        else options << key + QLatin1Char('=') + value;
    }
    if (!host.isEmpty()) database.setHostName(host);
    if (port > 0) database.setPort(port);
    if (!user.isEmpty()) database.setUserName(user);
    if (!password.isEmpty()) database.setPassword(password);
    database.setDatabaseName(dbname);
    database.setConnectOptions(options.join(QLatin1Char(';')));
    return database;
}

QSqlDatabase addFileConnection(const QString &path, const QString &name)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    return database;
}

void setUpConnection(const QSqlDatabase &connection, bool creating)
{
    if (engineOf(connection) == Engine::Postgres) {
        run(connection, QStringLiteral("set client_min_messages = warning"));
        // A write waits for another desk's lock this long at most, then
        // fails as busy (as the file's busy wait does).
        run(connection, QStringLiteral("set lock_timeout = '10s'"));
        if (creating) run(connection, QStringLiteral("create extension if not exists citext"));
        run(connection, QStringLiteral("select count(*) from pg_catalog.pg_tables"));
        return;
    }
    // Only a file we create gets its journal mode set; the mode is stored in
    // the file. An existing file is not changed at start.
    if (creating) run(connection, QStringLiteral("PRAGMA journal_mode=WAL"));
    run(connection, QStringLiteral("PRAGMA synchronous=FULL"));
    run(connection, QStringLiteral("select count(*) from sqlite_master"));
}

bool connectionLost(const QString &name)
{
    if (lostCount.load() == 0) return false;
    QMutexLocker lock(&lostMutex);
    return lostSince.contains(name);
}

bool reopenIfLost(QSqlDatabase &connection, bool now)
{
    if (lostCount.load() == 0 || inWriteTransaction()) return false;
    const QString name = connection.connectionName();
    // A server that is down is asked again after this long, not by every
    // statement of every action in between.
    constexpr qint64 kRetryMs = 3000;
    {
        QMutexLocker lock(&lostMutex);
        const auto it = lostSince.find(name);
        if (it == lostSince.end()) return false;
        const qint64 clock = QDeadlineTimer::current().deadline();
        if (!now && *it != 0 && clock - *it < kRetryMs) return false;
        *it = clock;
    }
    connection.close();
    if (!connection.open()) return false;
    try {
        setUpConnection(connection, false);
    } catch (const DbError &) {
        connection.close();
        return false;
    }
    QMutexLocker lock(&lostMutex);
    if (lostSince.remove(name)) --lostCount;
    return true;
}

QString shownLocation(const QString &location)
{
    if (!isServerAddress(location)) return location;
    QUrl url(location);
    url.setPassword(QString());
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
    }
    return url.toString(QUrl::RemovePassword);
}

bool hasNoTables(const QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    const QString sql = engineOf(connection) == Engine::Postgres
                            ? QStringLiteral("select count(*) from pg_catalog.pg_tables where schemaname = current_schema()")
                            : QStringLiteral("select count(*) from sqlite_master where type='table'");
    if (!query.exec(sql) || !query.next()) throw DbError(connection, query.lastError());
    return query.value(0).toLongLong() == 0;
}

bool tableExists(const QString &table)
{
    if (currentEngine() == Engine::Postgres)
        return exists(QStringLiteral("select 1 from pg_catalog.pg_tables where schemaname = current_schema() "
                                     "and tablename = ?"),
                      {table.toLower()});
    return exists(QStringLiteral("select 1 from sqlite_master where type='table' and name=?"), {table});
}

QStringList tablesOfDatabase()
{
    const QString sql = currentEngine() == Engine::Postgres
                            ? QStringLiteral("select tablename, tablename from pg_catalog.pg_tables "
                                             "where schemaname = current_schema() order by tablename")
                            : QStringLiteral("select name, name from sqlite_master where type='table' "
                                             "and name not like 'sqlite%' order by name");
    QStringList names;
    for (const KeyText &row : keyTexts(sql)) names << row.key;
    return names;
}

namespace {
// The indexes of the tables, or of one table when `table` is given.
QStringList indexNames(const QString &table)
{
    const bool postgres = currentEngine() == Engine::Postgres;
    const QString one = table.isEmpty() ? QString() : QStringLiteral(" and %1 = ?").arg(postgres ? QStringLiteral("tablename") : QStringLiteral("tbl_name"));
    const QString sql = postgres ? QStringLiteral("select indexname, indexname from pg_catalog.pg_indexes "
                                                  "where schemaname = current_schema()%1 "
                                                  "and indexname not like '%\\_pkey' escape '\\' order by indexname")
                                       .arg(one)
                                 : QStringLiteral("select name, name from sqlite_master where type='index'%1 "
                                                  "and sql is not null order by name")
                                       .arg(one);
    QVariantList binds;
    if (!table.isEmpty()) binds << (postgres ? table.toLower() : table);
    QStringList names;
    for (const KeyText &row : keyTexts(sql, binds)) names << row.key;
    return names;
}
}  // namespace

QStringList indexesOfTable(const QString &table) { return indexNames(table); }

QStringList indexesOfDatabase() { return indexNames(QString()); }

qint64 lastCounter(const QString &table)
{
    if (currentEngine() == Engine::Postgres)
        return scalar(QStringLiteral("select coalesce(pg_sequence_last_value(cast(pg_get_serial_sequence(?, 'id') "
                                     "as regclass)), 0)"),
                      {table.toLower()})
            .toLongLong();
    return scalar(QStringLiteral("select coalesce(max(seq), 0) from sqlite_sequence where name=?"), {table})
        .toLongLong();
}

void setLastCounter(const QString &table, qint64 last)
{
    if (currentEngine() == Engine::Postgres) {
        // setval(.., 1, false): the next id is 1.
        exec(QStringLiteral("select setval(cast(pg_get_serial_sequence(?, 'id') as regclass), ?, ?)"),
             {table.toLower(), std::max<qint64>(last, 1), last > 0});
        return;
    }
    if (execSql(QStringLiteral("update sqlite_sequence set seq=? where name=?"), {last, table}) == 0)
        execSql(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"), {table, last});
}

// ---- bulk writes

RelaxedCommits::RelaxedCommits()
{
    // A transaction's safety level cannot change inside it, and its commit
    // belongs to its caller.
    if (inWriteTransaction()) return;
    const QSqlDatabase database = connection();
    if (engineOf(database) == Engine::Postgres) {
        const QString now = getScalar(QStringLiteral("select current_setting('synchronous_commit')"));
        static const QRegularExpression word(QStringLiteral("^[a-z_]+$"));
        if (now == QLatin1String("off") || !word.match(now).hasMatch()) return;
        run(database, QStringLiteral("set synchronous_commit to off"));
        restore_ << QStringLiteral("set synchronous_commit to '%1'").arg(now);
        return;
    }
    if (getScalar(QStringLiteral("PRAGMA journal_mode")).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) return;
    const int now = scalar(QStringLiteral("PRAGMA synchronous")).toInt();  // 2 FULL, 3 EXTRA
    if (now <= 1) return;
    const int checkpoint = scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt();
    run(database, QStringLiteral("PRAGMA synchronous=NORMAL"));
    restore_ << QStringLiteral("PRAGMA synchronous=%1").arg(now);
    // Every commit of the bulk rewrites the same index pages; folding the
    // log into the file less often writes each of them once per fold.
    run(database, QStringLiteral("PRAGMA wal_autocheckpoint=20000"));
    restore_ << QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(checkpoint);
}

RelaxedCommits::~RelaxedCommits()
{
    try {
        finish();
    } catch (const DbError &error) {
        qWarning("the bulk write's full durability could not be restored: %s", qPrintable(error.message()));
    }
}

void RelaxedCommits::finish()
{
    if (restore_.isEmpty()) return;
    const QSqlDatabase database = connection();
    for (const QString &statement : std::exchange(restore_, QStringList())) run(database, statement);
    // One durable commit that writes: its flush of the log (the WAL file, the
    // server's log) takes every earlier commit of the bulk to the disk. On a
    // file the commit then folds the log into the file.
    Transaction transaction;
    if (engineOf(database) == Engine::Postgres) {
        scalar(QStringLiteral("select txid_current()"));  // gives the commit a record to flush
    } else {
        // Rewrites the file's header page with its own value.
        const qint64 version = scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
        execSql(QStringLiteral("PRAGMA user_version=%1").arg(version));
    }
    transaction.commit();
}

}  // namespace db
