#include "db/sql.h"

#include "db/changes.h"
#include "db/engine.h"
#include "db/writefault.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>

#include <atomic>
#include <utility>
#include <cstdlib>

namespace db {
namespace {

// Each thread has its own connection, and so its own transaction.
thread_local QString connectionName;
thread_local int transactionDepth = 0;
// Set when a nested transaction ends without commit: the outer one may not commit.
thread_local bool rollbackOnly = false;

// Writes left before the process stops (stopAfterWrites); 0: no stop.
std::atomic<int> writesBeforeStop{0};
// Writes left before one fails (failAtWrite); 0: none fails.
std::atomic<int> writesBeforeFail{0};

thread_local StatementWatcher watcher;

void watch(const QString &sql, const QVariantList &binds = {})
{
    if (watcher) watcher(sql, binds);
}

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty()) text = error.text();
    return text;
}

// ---- statements kept prepared
// Each connection keeps its statements prepared by their text, so a path
// run again pays only the engine's stepping. Kept are writes (the engine
// has run them to their end and reset them when exec returns) and the
// selects of the helpers below, which read what they need and finish the
// statement before they return: no kept statement holds a read open.
// A select handed to a caller by exec is its own statement.
struct KeptStatement {
    const void *handle = nullptr;  // the engine's connection it was prepared on
    QSqlQuery query;
};
thread_local QHash<QString, KeptStatement> keptStatements;

const void *engineHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && handle.constData() ? *static_cast<void *const *>(handle.constData()) : nullptr;
}

// Kept writes and kept selects are told apart by their keys: a select
// kept for the helpers is never handed out by exec.
QString keptKey(const QSqlDatabase &db, const QString &sql, bool write)
{
    return (write ? QLatin1Char('w') : QLatin1Char('r')) + db.connectionName() + QChar(0x1f) + sql;
}

// The kept select of this text on this connection, prepared when new;
// null when the connection is not open.
QSqlQuery *keptSelect(const QSqlDatabase &db, const QString &sql)
{
    const void *handle = engineHandle(db);
    if (!handle || !db.isOpen()) return nullptr;
    const QString key = keptKey(db, sql, false);
    auto it = keptStatements.find(key);
    if (it != keptStatements.end() && it->handle == handle && it->query.driver() == db.driver()) return &it->query;
    if (keptStatements.size() >= 256) keptStatements.clear();
    QSqlQuery query(db);
    query.setForwardOnly(!readsAllRows(db));
    if (!query.prepare(sql)) throw DbError(db, query.lastError());
    it = keptStatements.insert(key, {handle, query});
    return &it->query;
}

// Runs a kept statement; false when it failed (it is then dropped, and the
// caller runs the text anew, which reports the engine's error if it fails
// again: a kept statement of a connection closed and opened again fails
// here without having run).
bool runKept(const QString &key, QSqlQuery &query, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i) query.bindValue(i, binds[i]);
    if (query.exec()) return true;
    const QSqlError error = query.lastError();
    const QSqlDatabase db = connection();
    query.finish();
    keptStatements.remove(key);
    // On a server a failed statement ends the transaction's work: running
    // the text anew would only report that, so the engine's error is
    // reported now.
    if (inWriteTransaction() && readsAllRows(db)) throw DbError(db, error);
    return false;
}

// Runs a select through its kept statement and lets `read` take the rows;
// the statement is finished before this returns.
template <typename Read>
auto readKept(const QString &sql, const QVariantList &binds, Read read)
{
    const QSqlDatabase db = connection();
    watch(sql, binds);
    QSqlQuery *kept = keptSelect(db, sql);
    if (!kept || !runKept(keptKey(db, sql, false), *kept, binds)) {
        const StatementWatcher saved = std::exchange(watcher, StatementWatcher());
        struct Restore {
            const StatementWatcher &saved;
            ~Restore() { watcher = saved; }
        } restore{saved};
        QSqlQuery query = exec(sql, binds);
        return read(query);
    }
    struct Finish {
        QSqlQuery *query;
        ~Finish() { query->finish(); }
    } finish{kept};
    return read(*kept);
}

void countWrite()
{
    int left = writesBeforeStop.load();
    while (left > 0 && !writesBeforeStop.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) std::_Exit(stoppedAfterWrites);
}

// Settings of the connection (pragma, set), its upkeep (vacuum, analyze,
// checkpoint), a query plan (explain) and the statements of a transaction
// itself change no data.
bool isSetting(const QString &sql)
{
    static const char *const words[] = {"pragma", "set", "reset", "vacuum", "analyze", "checkpoint", "explain",
                                        "begin", "commit", "rollback", "savepoint", "release"};
    const QString text = sql.trimmed();
    for (const char *word : words) {
        const QLatin1String w(word);
        if (text.startsWith(w, Qt::CaseInsensitive) && (text.size() == w.size() || !text[w.size()].isLetter()))
            return true;
    }
    return false;
}

// Every change of the club's data or tables belongs to an action: a write
// with no Transaction open would land on its own, and a slip that drops an
// action's transaction would pass unseen. Refused at once, naming it.
void refuseWriteOutsideTransaction(const QString &sql)
{
    if (isSetting(sql)) return;
    if (!inWriteTransaction())
        throw DbError(QStringLiteral("\"%1\" writes outside a transaction").arg(sql.simplified()));
    int left = writesBeforeFail.load();
    while (left > 0 && !writesBeforeFail.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) throw DbError(QStringLiteral("\"%1\" failed as planned").arg(sql.simplified()));
}

}  // namespace

DbError::DbError(const QString &message, Kind kind)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
{
}

DbError::DbError(const QSqlDatabase &connection, const QSqlError &error)
    : DbError(errorText(error), errorKind(connection, error))
{
}

QSqlDatabase connection()
{
    QSqlDatabase database = QSqlDatabase::database(
        connectionName.isEmpty() ? QString::fromLatin1(QSqlDatabase::defaultConnection) : connectionName, false);
    // A server connection that was lost opens again at the next action; the
    // statements kept on its old session go with it.
    if (reopenIfLost(database)) {
        for (auto it = keptStatements.begin(); it != keptStatements.end();)
            it = it.key().mid(1).startsWith(database.connectionName() + QChar(0x1f)) ? keptStatements.erase(it) : ++it;
    }
    return database;
}

void useConnection(const QString &name) { connectionName = name; }

QSqlQuery exec(const QString &sql, const QVariantList &binds)
{
    const QSqlDatabase database = connection();
    watch(sql, binds);
    const QString key = keptKey(database, sql, true);
    const auto it = keptStatements.find(key);
    if (it != keptStatements.end() && database.isOpen() && it->handle == engineHandle(database)
        && it->query.driver() == database.driver()) {
        // Only writes are kept here.
        refuseWriteOutsideTransaction(sql);
        if (runKept(key, it->query, binds)) {
            countWrite();
            noteWrite(sql);
            return it->query;
        }
    }
    QSqlQuery query(database);
    query.setForwardOnly(!readsAllRows(database));
    if (runsUnprepared(database, sql)) {
        // A table change or a setting: run as it is, never kept.
        if (!binds.isEmpty()) throw DbError(QStringLiteral("values bound to \"%1\"").arg(sql.simplified()));
        refuseWriteOutsideTransaction(sql);
        if (!query.exec(sql)) throw DbError(database, query.lastError());
        countWrite();
        noteWrite(sql);
        return query;
    }
    if (const QString text = selectWithValues(database, sql, binds); !text.isEmpty()) {
        // A server's select run once: one round trip (see selectWithValues).
        if (!query.exec(text)) throw DbError(database, query.lastError());
        return query;
    }
    if (!query.prepare(sql)) throw DbError(database, query.lastError());
    const bool writes = writesData(query);
    if (writes) refuseWriteOutsideTransaction(sql);
    for (const QVariant &value : binds) query.addBindValue(value);
    if (!query.exec()) throw DbError(database, query.lastError());
    if (writes) {
        countWrite();
        noteWrite(sql);
        // A write has run to its end and holds nothing open: it is kept.
        if (engineHandle(database) && database.isOpen()) {
            if (keptStatements.size() >= 256) keptStatements.clear();
            keptStatements.insert(key, {engineHandle(database), query});
        }
    }
    return query;
}

QVariant scalar(const QString &sql, const QVariantList &binds)
{
    return readKept(sql, binds, [](QSqlQuery &query) { return query.next() ? query.value(0) : QVariant(); });
}

QString getScalar(const QString &sql, const QVariantList &binds)
{
    QVariant value = scalar(sql, binds);
    return value.isNull() ? QString() : value.toString();
}

int execSql(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = exec(sql, binds);
    return query.numRowsAffected();
}

bool exists(const QString &sql, const QVariantList &binds)
{
    return readKept(sql, binds, [](QSqlQuery &query) { return query.next(); });
}

bool bitOn(const QVariant &value)
{
    if (value.isNull()) return false;
    const QString text = value.toString();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return value.toLongLong() != 0;
}

QString bitText(const QVariant &value) { return bitOn(value) ? QStringLiteral("True") : QStringLiteral("False"); }

bool switchOn(const QString &text)
{
    return !text.isEmpty() && text != QLatin1String("0") && text != QLatin1String("False");
}

Transaction::Transaction()
{
    outer_ = transactionDepth == 0;
    if (outer_) {
        const QSqlDatabase database = connection();
        // A read of this connection still open would keep its snapshot: the
        // action would not wait for another desk's write but fail half-way.
        if (const QString read = openRead(database); !read.isEmpty())
            throw DbError(QStringLiteral("an action was started while \"%1\" still had rows to read: it would "
                                         "not wait for another desk")
                              .arg(read.simplified()));
        QSqlQuery query(database);
        watch(beginWriteStatement());
        if (!query.exec(beginWriteStatement())) throw DbError(database, query.lastError());
        if (!writeLockStatement().isEmpty()) watch(writeLockStatement());
        if (const QString lock = writeLockStatement(); !lock.isEmpty() && !query.exec(lock)) {
            const DbError error(database, query.lastError());
            query.exec(QStringLiteral("ROLLBACK"));
            throw error;
        }
    }
    ++transactionDepth;
}

Transaction::~Transaction()
{
    if (!done_) {
        --transactionDepth;
        if (!outer_) rollbackOnly = true;
        if (outer_) {
            rollbackOnly = false;
            forgetWrites();
            QSqlQuery query(connection());
            watch(QStringLiteral("ROLLBACK"));
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }
}

void Transaction::commit()
{
    if (done_) return;
    if (outer_ && rollbackOnly) throw DbError(QStringLiteral("transaction rolled back by an inner action"));
    if (outer_) {
        const QSqlDatabase database = connection();
        announceBeforeCommit();
        QSqlQuery query(database);
        watch(QStringLiteral("COMMIT"));
        if (!query.exec(QStringLiteral("COMMIT"))) throw DbError(database, query.lastError());
    }
    done_ = true;
    --transactionDepth;
    if (outer_) publishAfterCommit();
}

bool inWriteTransaction() { return transactionDepth > 0; }

QList<KeyText> keyTexts(const QString &sql, const QVariantList &binds)
{
    return readKept(sql, binds, [](QSqlQuery &q) {
        QList<KeyText> rows;
        while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString()});
        return rows;
    });
}

namespace {
QString likeLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped;
}
}  // namespace

QString containsPattern(const QString &text) { return QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%'); }

QString prefixPattern(const QString &text) { return likeLiteral(text) + QLatin1Char('%'); }

QString likeEscape() { return QStringLiteral(" escape '\\'"); }

void stopAfterWrites(int n) { writesBeforeStop.store(n > 0 ? n : 0); }

void failAtWrite(int n) { writesBeforeFail.store(n > 0 ? n : 0); }

int writesBeforeFailure() { return writesBeforeFail.load(); }

void watchStatements(StatementWatcher w) { watcher = std::move(w); }

}  // namespace db
