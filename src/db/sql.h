#pragma once
#include <QSqlDatabase>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <stdexcept>

class QSqlError;

// The query helpers every screen and routine runs its SQL through. Values
// typed by an operator or read from a file are always bound ("?"), never
// spliced into the text. A database error throws DbError carrying the
// engine's message and the kind of fault; the form that started the action
// shows it and stops.
//
// No read is left open when a write starts: a select whose rows are not all
// read holds the connection's read snapshot, and a write begun then does not
// wait for another desk's write to end but fails at once ("database is
// locked"). Read the rows you need, let the query go (or finish() it), then
// write. A Transaction started over an open read is refused, so the fault
// shows in every test that runs the code, not only when two desks meet.
//
// Every write belongs to an action: exec() refuses an insert, update,
// delete or table change when no Transaction is open on the connection,
// naming the statement. A lone write that is an action of its own opens
// its own Transaction. Settings of the connection (pragma, set) are not
// writes.
namespace db {

class DbError : public std::runtime_error {
public:
    // The kinds of fault the operator is told apart, each with its own
    // sentence; the engine's message follows as the detail.
    enum class Kind {
        Busy,          // another desk holds the database and the wait ran out
        DiskFull,      // no room left on the disk, or the disk failed to read or write
        ReadOnly,      // the file or its folder may not be written
        NotADatabase,  // the file is not a database (or another program's encrypted one)
        Damaged,       // the file is damaged
        MissingTable,  // a table of the club is not in the file
        Disconnected,  // the connection to the database server was lost; the next action opens it again
        Other,
    };
    explicit DbError(const QString &message, Kind kind = Kind::Other);
    // An error the engine of the connection reported, classified by its
    // native error code.
    DbError(const QSqlDatabase &connection, const QSqlError &error);
    QString message() const { return message_; }
    Kind kind() const { return kind_; }

private:
    QString message_;
    Kind kind_ = Kind::Other;
};

// An SQL text with its bound values: a list's query, a filter's condition.
struct Statement {
    QString sql;
    QVariantList binds;
};

// An item of a drop-down list: the hidden key and the text shown.
struct KeyText {
    QString key;
    QString text;
    bool operator==(const KeyText &o) const { return key == o.key && text == o.text; }
};

// The connection of this thread: the default one (opened by openDatabase),
// unless the thread chose another by its name. A Qt connection serves only
// the thread that opened it, so a worker thread opens its own
// (openConnection) and names it here; an empty name returns to the default.
QSqlDatabase connection();
void useConnection(const QString &name);

// Prepares, binds and executes; the returned query is positioned before its
// first row. Throws DbError; also when the statement writes outside a
// Transaction (see above).
QSqlQuery exec(const QString &sql, const QVariantList &binds = {});

// The helpers below read what they return and finish their query before
// they return: nothing stays open behind them.
//
// First column of the first row; null when there is no row.
QVariant scalar(const QString &sql, const QVariantList &binds = {});
// First column of the first row as text; empty when there is no row or the
// value is null.
QString getScalar(const QString &sql, const QVariantList &binds = {});
// Executes a statement; returns the number of rows it changed.
int execSql(const QString &sql, const QVariantList &binds = {});
// The rows of a select whose first column is the key and second the text.
QList<KeyText> keyTexts(const QString &sql, const QVariantList &binds = {});
// True when the select returns at least one row.
bool exists(const QString &sql, const QVariantList &binds = {});

// Bits: true is stored as -1, false as 0, and read as the text "True"/"False".
inline int bit(bool on) { return on ? -1 : 0; }
QString bitText(const QVariant &value);
bool bitOn(const QVariant &value);
// A switch parameter is on when its text is neither "0", "False" nor empty.
bool switchOn(const QString &text);

// One action = one write transaction on this thread's connection. It takes
// the write lock at its start (see beginWriteStatement), so a writer waits
// for the other desks instead of failing half-way. Rolls back unless
// committed. Nested transactions join the outer one.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    bool outer_ = false;
    bool done_ = false;
};

// True while a Transaction is open on this thread.
bool inWriteTransaction();

// Typed text as a LIKE pattern that finds it anywhere ("%text%"), its own
// "%", "_" and backslash taken literally; used as "column like ? escape '\'"
// (likeEscape). Every search of typed text builds its pattern here.
QString containsPattern(const QString &text);
// The same for text at the start ("text%").
QString prefixPattern(const QString &text);
// The escape clause that goes with both patterns: " escape '\'".
QString likeEscape();

// For the crash tests: the process ends at once, as if it were killed, right
// after its n-th write statement from now on (counting every insert, update,
// delete or table change run through exec on any connection); its exit code
// is stoppedAfterWrites. 0 turns the stop off.
void stopAfterWrites(int n);
inline constexpr int stoppedAfterWrites = 86;

// For the benchmark: called on this thread with each statement its
// connection is about to run (the helpers above, Transaction's begin, write
// lock, commit and rollback), with the values bound to it, so that a path's
// statements can be replayed on a bare connection of the engine. An empty
// watcher (the default) stops watching.
using StatementWatcher = std::function<void(const QString &sql, const QVariantList &binds)>;
void watchStatements(StatementWatcher watcher);

}  // namespace db
