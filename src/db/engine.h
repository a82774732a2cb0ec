#pragma once
#include "db/sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The one place that knows the database engine. Everything else writes SQL
// that every engine runs and asks here for what differs: the column types of
// the schema, the statement that starts a write, the all-digits test and the
// reading and reserving of running numbers, and the row lock of a select
// whose values feed a write. The engine is told by the connection's driver:
// QSQLITE (one file shared by the desks of one PC) or QPSQL (a server for
// several PCs).
namespace db {

enum class Engine { Sqlite, Postgres };

// The engine of a connection; DbError for a driver the programs do not know.
Engine engineOf(const QSqlDatabase &connection);
// The engine of this thread's connection.
Engine currentEngine();

// ---- column types

// The id of every table: a counter assigned on insert and never reused.
QString counterType();
// Text, compared without regard to case (in comparisons, sorting and unique
// indexes alike).
QString textType();
QString intType();
// A bit: true stored as -1, false as 0, never null.
QString bitType();
// Money: ten-thousandths in a 64-bit integer.
QString moneyType();

// ---- writing

// Starts the write transaction of an action. On SQLite it takes the file's
// write lock at once, so a second desk waits at its start instead of failing
// half-way through its action.
QString beginWriteStatement();
// Run right after it: on PostgreSQL the club's write lock (a transaction
// advisory lock of the database), so that write transactions follow one
// another as on the file and an action reads what it then writes without
// another desk's write between; a desk waits for it as on the file.
// Empty on SQLite.
QString writeLockStatement();
// Appended to a select whose values feed a write of the same transaction:
// the rows read stay locked until the commit. Empty on SQLite, where the
// write transaction already holds the whole file.
QString rowLock();

// ---- running numbers

// SQL condition: the text expression is all digits, one to eighteen of them
// (so that the value plus one stays within a 64-bit integer).
QString allDigits(const QString &expr);
// The highest number among the values of numberExpr (a text expression over
// the table's columns) that are all digits, on the rows where condition
// holds (SQL, with its bound values; empty for every row). Nothing when no
// value qualifies. Table and expression come from code, never from typing.
std::optional<qint64> highestNumber(const QString &table, const QString &numberExpr,
                                    const QString &condition = QString(), const QVariantList &binds = {});
// Holds the numbers of table.column for the current write transaction: no
// other writer reads the column's highest number until this one commits or
// rolls back. Called before the highest number is read. DbError outside a
// write transaction, so no caller can take a number it does not hold.
void reserveNumbers(const QString &table, const QString &column);

// ---- searching

// True when the engine can index text by its runs of three characters
// (SQLite 3.34 and later with full-text search; PostgreSQL with pg_trgm from
// its contrib), so that a part of a card
// number is found without reading every number.
bool hasTrigramIndex(const QSqlDatabase &connection);

// True when nulls come first in an ascending order (SQLite); PostgreSQL
// puts them last, and first in a descending one. For code that pages by
// the values of the order's columns.
bool nullsSortFirst();

// ---- the period of a ledger listed in id order

// A condition (" and ...", with its bound values) that keeps the rows of
// `alias` (a ledger `table`) between the lowest and the highest id of the
// rows whose dateColumn lies from `from` to `to`; it drops none of them.
// SQLite plans without statistics of the data and would sort every row of
// the period to list its newest first; held between the ids, it reads them
// backwards by id and stops at the first page. PostgreSQL weighs both ways
// by its statistics, and the bounds would only mislead it: empty there.
Statement idBoundsOfPeriod(const QString &alias, const QString &table, const QString &dateColumn,
                           const QString &from, const QString &to);

// ---- statements and errors

// The kind of fault of an error the engine of the connection reported.
DbError::Kind errorKind(const QSqlDatabase &connection, const QSqlError &error);
// True when the prepared statement changes the database (insert, update,
// delete, table changes), false for a read.
bool writesData(const QSqlQuery &query);
// The SQL of a statement of the connection that has started reading and has
// rows left, or empty when there is none. While such a read is open the
// connection holds a read snapshot, and a write started then does not wait
// for another desk (on SQLite it fails at once).
QString openRead(const QSqlDatabase &connection);

// True when the engine runs a statement of this text only unprepared
// (PostgreSQL prepares selects and row changes, not table changes or
// settings).
bool runsUnprepared(const QSqlDatabase &connection, const QString &sql);
// A select run once, for a caller, with its values written in as the
// connection's driver writes values, or empty when the engine takes the
// statement and its values apart. On PostgreSQL Qt's driver sends every
// prepared statement's values as literals it quotes itself ("EXECUTE name
// ('HY1001', 64)"), so a statement prepared, run once and freed costs three
// round trips to the server; written in the same way it costs one, and the
// values are quoted by the same code. Kept statements stay prepared.
QString selectWithValues(const QSqlDatabase &connection, const QString &sql, const QVariantList &binds);
// True when a select handed to a caller must read all its rows at once: on
// PostgreSQL a select read row by row is cut short by the next statement of
// the same connection.
bool readsAllRows(const QSqlDatabase &connection);

// ---- connections

// True when the location names a database server
// ("postgresql://user:password@host:port/dbname", or
// "postgresql:///dbname?host=/socket/folder"), false for a file path.
bool isServerAddress(const QString &location);
// A connection named `name` to the club at `location` (a file path or a
// server address), not yet open. On a file, a statement that finds it busy
// waits for the other desk for some seconds before it fails; a server that
// does not answer fails the open after a few seconds.
QSqlDatabase addConnection(const QString &location, const QString &name);
// The same for a file path only.
QSqlDatabase addFileConnection(const QString &path, const QString &name);
// Settings of a connection just opened: on a file, full sync on every commit
// and, on a file being created, the WAL journal (stored in the file, so
// that readers and one writer work side by side); on a server, the
// case-free text type is made available when the club is being created.
// Reads the catalogue, so that a file that is no database fails here.
// Throws DbError.
void setUpConnection(const QSqlDatabase &connection, bool creating);

// ---- lost connections (a server)

// True while the connection (by its name) is marked lost: an error of the
// server said it was gone (the server stopped or restarted, the
// connection was ended), so its actions fail with DbError::Kind::Disconnected
// until it is opened again. errorKind marks it.
bool connectionLost(const QString &name);
// Opens a connection marked lost again, set up as at its start
// (setUpConnection): the session's settings come back, and statements kept
// prepared on the old session are prepared anew on first use. Not inside a
// transaction (its caller's statements went with the old session). True
// when it reopened; false when it was not marked, when the last try was
// less than a few seconds ago (unless `now`), or when the server still does
// not answer (it stays marked). Never throws.
bool reopenIfLost(QSqlDatabase &connection, bool now = false);

// The location as it may be shown: a server address without its password.
QString shownLocation(const QString &location);

// ---- the catalogue

// True when the connection's database holds no table at all (a new
// server database, before the club is built in it). Throws DbError.
bool hasNoTables(const QSqlDatabase &connection);

// True when the connection's database has a table (or an index table of
// the engine's) of this name.
bool tableExists(const QString &table);
// The tables of this thread's connection, by name in order; the engine's
// own catalogue tables are not among them.
QStringList tablesOfDatabase();
// The indexes of a table of this thread's connection, by name in order.
QStringList indexesOfTable(const QString &table);
// The indexes of every table of this thread's connection, by name in order.
QStringList indexesOfDatabase();
// The last id the table's counter handed out (ids of deleted rows count:
// they are never given again); 0 when it has handed out none.
qint64 lastCounter(const QString &table);
// Sets the table's counter so that the next row gets an id above `last`.
void setLastCounter(const QString &table, qint64 last);

// ---- bulk writes

// For the length of a bulk write of many small transactions (the member
// import, one transaction per member): the connection's commits reach the
// disk less eagerly, and full durability comes back when the guard ends,
// whatever ends it, followed by one durable commit, so that every commit of
// the bulk is on the disk from then on. On a file in WAL mode a commit skips
// its sync (synchronous=NORMAL: a power cut may lose the last commits but
// never damages the file) and the log is folded into the file every 80 MB
// rather than every 4 MB (the durable commit at the end folds it in); a file
// in another journal mode keeps its full sync, where the relaxed setting
// could damage it. On a server the session's
// commits do not wait for the log's flush (synchronous_commit off). Nothing
// is relaxed inside a write transaction (its commit is its caller's).
class RelaxedCommits {
public:
    RelaxedCommits();
    ~RelaxedCommits();
    RelaxedCommits(const RelaxedCommits &) = delete;
    RelaxedCommits &operator=(const RelaxedCommits &) = delete;
    // Restores the setting and makes the bulk durable now. Throws DbError.
    void finish();
    // True while the commits are relaxed.
    bool relaxed() const { return !restore_.isEmpty(); }

private:
    QStringList restore_;  // the statements that restore the settings
};

}  // namespace db
