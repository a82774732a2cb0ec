#include "db/copy.h"

#include "db/engine.h"
#include "db/schema.h"
#include "db/schema_tables.h"
#include "db/sql.h"

#include <QSqlDriver>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QUrl>

#include <sqlite3.h>
#ifdef CLUB_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

#include <algorithm>
#include <limits>
#include <utility>

namespace db {
namespace {

// Rows read from the source at a time: a club's largest ledgers do not sit
// in memory whole.
constexpr int PageRows = 5000;
// Values bound to one insert at most: well within what either engine takes
// in one statement.
constexpr int BatchValues = 2000;

struct CopiedTable {
    QString name;
    QStringList columns;  // id first
    QStringList texts;    // the text columns
};

QList<CopiedTable> copiedTables()
{
    QList<CopiedTable> tables;
    for (const QString &name : tableNames()) {
        for (const schema::Table &table : schema::tables()) {
            if (name != QLatin1String(table.name)) continue;
            CopiedTable copied{name, {QStringLiteral("id")}, {}};
            for (const schema::Column &column : table.columns) {
                copied.columns << QLatin1String(column.name);
                if (column.type == schema::Text) copied.texts << QLatin1String(column.name);
            }
            tables << copied;
        }
    }
    tables << CopiedTable{QStringLiteral("cy_skin"), {QStringLiteral("id"), QStringLiteral("skin_name")},
                          {QStringLiteral("skin_name")}};
    return tables;
}

// Runs the rest of a scope on another connection of this thread.
class OnConnection {
public:
    explicit OnConnection(const QString &name) : before_(connection().connectionName())
    {
        useConnection(name);
    }
    ~OnConnection() { useConnection(before_ == QLatin1String(QSqlDatabase::defaultConnection) ? QString() : before_); }

private:
    QString before_;
};

QSqlDatabase open(const QString &name)
{
    QSqlDatabase database = QSqlDatabase::database(name, false);
    if (!database.isOpen()) throw DbError(QStringLiteral("no open connection named ") + name);
    return database;
}


// ---- the server's bulk path: a file's rows onto a server by COPY

#ifdef CLUB_HAVE_LIBPQ
PGconn *serverHandle(const QSqlDatabase &database)
{
    if (engineOf(database) != Engine::Postgres || !database.driver()) return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0) return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}
#endif

sqlite3 *fileHandle(const QSqlDatabase &database)
{
    if (database.driverName() != QLatin1String("QSQLITE") || !database.driver()) return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// True when the rows of `from` can go onto `to` through the server's COPY.
bool bulkCopies(const QSqlDatabase &from, const QSqlDatabase &to)
{
#ifdef CLUB_HAVE_LIBPQ
    return fileHandle(from) && serverHandle(to);
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

// Streams every row of the file's table into the server's table (emptied
// before) as COPY's text format, read straight from the file's statement
// and sent in large pieces: no value passes through a QVariant and each
// piece is one write to the network. Returns the rows copied and the
// highest id. Runs inside the caller's transaction on the server.
std::pair<qint64, qint64> copyTableInBulk(const QSqlDatabase &from, const QSqlDatabase &to, const CopiedTable &table)
{
#ifdef CLUB_HAVE_LIBPQ
    sqlite3 *file = fileHandle(from);
    PGconn *server = serverHandle(to);
    const QByteArray columns = table.columns.join(QLatin1Char(',')).toLatin1();
    const QByteArray select = "select " + columns + " from " + table.name.toLatin1() + " order by id";
    sqlite3_stmt *read = nullptr;
    if (sqlite3_prepare_v2(file, select.constData(), -1, &read, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(file)));
    struct Finalize {
        sqlite3_stmt *statement;
        ~Finalize() { sqlite3_finalize(statement); }
    } finalize{read};
    auto serverError = [server] { return DbError(QString::fromUtf8(PQerrorMessage(server)).trimmed()); };
    auto finishCommand = [&](bool failed) {
        bool ok = !failed;
        while (PGresult *result = PQgetResult(server)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK) ok = false;
            PQclear(result);
        }
        if (!ok) throw serverError();
    };
    PGresult *started = PQexec(server, QByteArray("copy " + table.name.toLatin1() + " (" + columns + ") from stdin").constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying) throw serverError();

    const int width = int(table.columns.size());
    QByteArray piece;
    piece.reserve(1 << 20);
    qint64 rows = 0, last = 0;
    bool failed = false;
    auto send = [&] {
        if (!failed && PQputCopyData(server, piece.constData(), int(piece.size())) != 1) failed = true;
        piece.clear();
    };
    int step;
    while (!failed && (step = sqlite3_step(read)) == SQLITE_ROW) {
        for (int c = 0; c < width; ++c) {
            if (c > 0) piece += '\t';
            if (sqlite3_column_type(read, c) == SQLITE_NULL) {
                piece += "\\N";
                continue;
            }
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(read, c));
            const int length = sqlite3_column_bytes(read, c);
            for (int i = 0; i < length; ++i) {
                const char ch = text[i];
                switch (ch) {
                case '\\': piece += "\\\\"; break;
                case '\t': piece += "\\t"; break;
                case '\n': piece += "\\n"; break;
                case '\r': piece += "\\r"; break;
                default: piece += ch;
                }
            }
        }
        piece += '\n';
        last = sqlite3_column_int64(read, 0);
        ++rows;
        if (piece.size() >= (1 << 20)) send();
    }
    if (!failed && step != SQLITE_DONE) {
        PQputCopyEnd(server, "the file could not be read");
        finishCommand(true);
        throw DbError(QString::fromUtf8(sqlite3_errmsg(file)));
    }
    if (!piece.isEmpty()) send();
    if (failed || PQputCopyEnd(server, nullptr) != 1) failed = true;
    finishCommand(failed);
    return {rows, last};
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    Q_UNUSED(table);
    return {0, 0};
#endif
}

// Runs a statement of the copy itself (attach, settings) on the
// connection, outside the helpers: nothing of it is kept or counted.
void runOn(const QSqlDatabase &database, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery query(database);
    if (!query.prepare(sql)) throw DbError(database, query.lastError());
    for (const QVariant &value : binds) query.addBindValue(value);
    if (!query.exec()) throw DbError(database, query.lastError());
}

qint64 numberOn(const QSqlDatabase &database, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(database, query.lastError());
    for (const QVariant &value : binds) query.addBindValue(value);
    if (!query.exec()) throw DbError(database, query.lastError());
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The source file's tables, by lower-case name: the kind and whether it is
// a plain table of rows (not a view, not a virtual table).
QHash<QString, bool> plainTablesOf(const QSqlDatabase &database, const QString &schemaName)
{
    QHash<QString, bool> tables;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select name, type, coalesce(sql, '') from %1.sqlite_master "
                                   "where type in ('table', 'view')")
                        .arg(schemaName)))
        throw DbError(database, query.lastError());
    while (query.next())
        tables.insert(query.value(0).toString().toLower(),
                      query.value(1).toString() == QLatin1String("table")
                          && !query.value(2).toString().trimmed().startsWith(QLatin1String("create virtual"),
                                                                             Qt::CaseInsensitive));
    return tables;
}

QStringList missingParts(const QSqlDatabase &database, const QString &schemaName)
{
    const QHash<QString, bool> tables = plainTablesOf(database, schemaName);
    QStringList missing, missingColumns;
    for (const CopiedTable &table : copiedTables()) {
        const QString name = table.name.toLower();
        if (!tables.value(name, false)) {
            if (name != QLatin1String("cy_skin")) missing << table.name;
            continue;
        }
        QSet<QString> columns;
        QSqlQuery info(database);
        info.setForwardOnly(true);
        if (!info.exec(QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schemaName, table.name)))
            throw DbError(database, info.lastError());
        // A generated column (hidden 2 or 3) is computed by an expression of
        // the file's: it counts as missing.
        while (info.next())
            if (info.value(6).toInt() == 0) columns.insert(info.value(1).toString().toLower());
        for (const QString &column : table.columns)
            if (!columns.contains(column.toLower())) missingColumns << table.name + QLatin1Char('.') + column;
    }
    return missing + missingColumns;
}

}  // namespace

QStringList missingClubParts(const QString &from) { return missingParts(open(from), QStringLiteral("main")); }

void copyClubFromFile(const QString &file, const QString &to, const RowProgress &progress)
{
    const QSqlDatabase target = open(to);
    if (engineOf(target) != Engine::Sqlite) throw DbError(QStringLiteral("copyClubFromFile needs an SQLite club"));
    OnConnection onTarget(to);
    // The file is only read, and only the plain columns of its tables
    // (missingParts refuses a generated one): nothing its schema names (a
    // trigger, a view, a column's expression) runs.
    QUrl uri = QUrl::fromLocalFile(file);
    uri.setQuery(QStringLiteral("mode=ro"));
    runOn(target, QStringLiteral("ATTACH DATABASE ? AS club_source"), {uri.toString(QUrl::FullyEncoded)});
    struct Detach {
        QSqlDatabase target;
        ~Detach()
        {
            QSqlQuery query(target);
            query.exec(QStringLiteral("DETACH DATABASE club_source"));
        }
    } detach{target};

    const QStringList missing = missingParts(target, QStringLiteral("club_source"));
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("missing tables or columns: ") + missing.join(QStringLiteral(", ")),
                      DbError::Kind::MissingTable);
    const QHash<QString, bool> sourceTables = plainTablesOf(target, QStringLiteral("club_source"));
    QList<CopiedTable> tables;
    for (const CopiedTable &table : copiedTables())
        if (sourceTables.value(table.name.toLower(), false)) tables << table;

    qint64 total = 0;
    QHash<QString, qint64> rowsOf;
    for (const CopiedTable &table : tables) {
        const qint64 rows = numberOn(target, QStringLiteral("select count(*) from club_source.%1").arg(table.name));
        rowsOf.insert(table.name, rows);
        total += rows;
    }
    const bool sourceCounters = numberOn(target, QStringLiteral("select count(*) from club_source.sqlite_master "
                                                                "where type='table' and name='sqlite_sequence'"))
                                > 0;
    qint64 done = 0;
    if (progress) progress(0, total);

    Transaction transaction;
    // The rows go in without the indexes, which are built once at the end
    // (ensureIndexes): far faster than keeping them row by row.
    for (const CopiedTable &table : tables)
        for (const QString &index : indexesOfTable(table.name))
            execSql(QStringLiteral("DROP INDEX main.%1").arg(index));
    // Rows are taken in steps of this many, for the progress.
    constexpr int StepRows = 50000;
    for (const CopiedTable &table : tables) {
        execSql(QStringLiteral("delete from main.%1").arg(table.name));
        const QString columns = table.columns.join(QLatin1Char(','));
        const QString step = QStringLiteral("insert into main.%1 (%2) select %2 from club_source.%1 "
                                            "where id > ? order by id limit %3")
                                 .arg(table.name, columns)
                                 .arg(StepRows);
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            QSqlQuery insert(target);
            if (!insert.prepare(step)) throw DbError(target, insert.lastError());
            insert.addBindValue(after);
            if (!insert.exec()) throw DbError(target, insert.lastError());
            const int rows = insert.numRowsAffected();
            if (rows <= 0) break;
            done += rows;
            if (progress) progress(std::min(done, total), total);
            after = numberOn(target, QStringLiteral("select max(id) from main.%1").arg(table.name));
            if (rows < StepRows) break;
        }
        qint64 last = sourceCounters ? numberOn(target, QStringLiteral("select coalesce(max(seq), 0) from "
                                                                       "club_source.sqlite_sequence where name=?"),
                                                {table.name})
                                     : 0;
        last = std::max(last, numberOn(target, QStringLiteral("select coalesce(max(id), 0) from main.%1").arg(table.name)));
        setLastCounter(table.name, last);
    }
    ensureIndexes();
    transaction.commit();
}

void copyClub(const QString &from, const QString &to, const RowProgress &progress, const CopyProgress &copied)
{
    const QSqlDatabase source = open(from);
    const QSqlDatabase target = open(to);
    QList<CopiedTable> tables;
    qint64 total = 0;
    {
        OnConnection onSource(from);
        for (const CopiedTable &table : copiedTables()) {
            // A club file of an earlier version may have no skin table.
            if (table.name == QLatin1String("cy_skin") && !tableExists(table.name)) continue;
            tables << table;
            if (progress) total += scalar(QStringLiteral("select count(*) from %1").arg(table.name)).toLongLong();
        }
    }
    qint64 done = 0;
    if (progress) progress(0, total);
    OnConnection onTarget(to);
    Transaction transaction;
    const bool bulk = bulkCopies(source, target);
    for (const CopiedTable &table : tables) {
        execSql(QStringLiteral("delete from %1").arg(table.name));
        if (bulk) {
            // The table's indexes are built once over all its rows, not
            // kept up row by row while they arrive.
            const QList<QPair<QString, QString>> indexes = declaredIndexes(table.name);
            for (const auto &index : indexes) execSql(QStringLiteral("drop index if exists %1").arg(index.first));
            const auto [rows, after] = copyTableInBulk(source, target, table);
            for (const auto &index : indexes) execSql(index.second);
            qint64 last = 0;
            {
                OnConnection onSource(from);
                last = lastCounter(table.name);
            }
            setLastCounter(table.name, std::max(last, after));
            done += rows;
            if (progress) progress(std::min(done, total), total);
            if (copied) copied(table.name, rows);
            continue;
        }
        // Rows go in by batches, many to a statement: on a server each
        // statement is a round trip.
        const int columns = int(table.columns.size());
        const int batchRows = std::max(1, BatchValues / columns);
        auto insertOf = [&](int rows) {
            QStringList marks;
            for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
            const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            QStringList values;
            for (int r = 0; r < rows; ++r) values << row;
            QSqlQuery insert(target);
            if (!insert.prepare(QStringLiteral("insert into %1 (%2) values %3")
                                    .arg(table.name, table.columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')))))
                throw DbError(target, insert.lastError());
            return insert;
        };
        QSqlQuery fullBatch = insertOf(batchRows);
        QVariantList pending;
        auto flush = [&](QSqlQuery &insert) {
            for (int i = 0; i < pending.size(); ++i) insert.bindValue(i, pending.at(i));
            if (!insert.exec()) throw DbError(target, insert.lastError());
            done += pending.size() / columns;
            if (progress) progress(std::min(done, total), total);
            pending.clear();
        };
        QSqlQuery read(source);
        read.setForwardOnly(true);
        if (!read.prepare(QStringLiteral("select %1 from %2 where id > ? order by id limit %3")
                              .arg(table.columns.join(QLatin1Char(',')), table.name)
                              .arg(PageRows)))
            throw DbError(source, read.lastError());
        qint64 after = -1, copiedRows = 0;
        for (;;) {
            read.bindValue(0, after);
            if (!read.exec()) throw DbError(source, read.lastError());
            int rows = 0;
            while (read.next()) {
                for (int i = 0; i < columns; ++i) pending << read.value(i);
                if (pending.size() == batchRows * columns) flush(fullBatch);
                after = read.value(0).toLongLong();
                ++rows;
                ++copiedRows;
            }
            read.finish();
            if (rows < PageRows) break;
        }
        if (!pending.isEmpty()) {
            QSqlQuery lastBatch = insertOf(int(pending.size()) / columns);
            flush(lastBatch);
        }
        qint64 last = 0;
        {
            OnConnection onSource(from);
            last = lastCounter(table.name);
        }
        setLastCounter(table.name, std::max(last, after));
        if (copied) copied(table.name, copiedRows);
    }
    transaction.commit();
    // A server plans its queries by what it knows of each table's rows;
    // after a whole club arrives at once it learns them now, not minutes
    // later when its own housekeeping gets round to it.
    if (engineOf(target) == Engine::Postgres) execSql(QStringLiteral("analyze"));
}

QStringList compareClubs(const QString &from, const QString &to)
{
    QStringList differences;
    for (const CopiedTable &table : copiedTables()) {
        QStringList measures{QStringLiteral("count(*)"), QStringLiteral("coalesce(max(id),0)")};
        for (const QString &column : table.columns.mid(1)) {
            if (table.texts.contains(column))
                measures << QStringLiteral("coalesce(sum(length(%1)),0)").arg(column);
            else
                measures << QStringLiteral("coalesce(sum(%1),0)").arg(column);
        }
        const QString sql = QStringLiteral("select %1 from %2").arg(measures.join(QLatin1Char(',')), table.name);
        auto measure = [&](const QString &name) {
            QSqlQuery query(open(name));
            // Sums of 64-bit numbers as whole numbers (not doubles) on both engines.
            query.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!query.exec(sql) || !query.next()) throw DbError(open(name), query.lastError());
            QStringList values;
            for (int i = 0; i < measures.size(); ++i) values << query.value(i).toString();
            return values;
        };
        const QStringList a = measure(from);
        const QStringList b = measure(to);
        QStringList names{QStringLiteral("rows"), QStringLiteral("highest id")};
        for (const QString &column : table.columns.mid(1)) names << column;
        for (int i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                differences << QStringLiteral("%1.%2: %3 <> %4").arg(table.name, names[i], a[i], b[i]);
    }
    return differences;
}

}  // namespace db
