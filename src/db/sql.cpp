#include "db/sql.h"

#include "db/engine.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>

namespace db {
namespace {

// Each thread has its own connection, and so its own transaction.
thread_local QString connectionName;
thread_local int transactionDepth = 0;
// Set when a nested transaction ends without commit: the outer one may not commit.
thread_local bool rollbackOnly = false;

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
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(errorText(query.lastError()));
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
    query.finish();
    keptStatements.remove(key);
    return false;
}

// Runs a select through its kept statement and lets `read` take the rows;
// the statement is finished before this returns.
template <typename Read>
auto readKept(const QString &sql, const QVariantList &binds, Read read)
{
    const QSqlDatabase db = connection();
    QSqlQuery *kept = keptSelect(db, sql);
    if (!kept || !runKept(keptKey(db, sql, false), *kept, binds)) {
        QSqlQuery query = exec(sql, binds);
        return read(query);
    }
    struct Finish {
        QSqlQuery *query;
        ~Finish() { query->finish(); }
    } finish{kept};
    return read(*kept);
}

}  // namespace

DbError::DbError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}

QSqlDatabase connection()
{
    if (connectionName.isEmpty()) return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    return QSqlDatabase::database(connectionName, false);
}

void useConnection(const QString &name) { connectionName = name; }

QSqlQuery exec(const QString &sql, const QVariantList &binds)
{
    const QSqlDatabase db = connection();
    const QString key = keptKey(db, sql, true);
    const auto it = keptStatements.find(key);
    if (it != keptStatements.end() && db.isOpen() && it->handle == engineHandle(db)
        && it->query.driver() == db.driver()) {
        if (runKept(key, it->query, binds)) return it->query;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(errorText(query.lastError()));
    for (const QVariant &value : binds) query.addBindValue(value);
    if (!query.exec()) throw DbError(errorText(query.lastError()));
    // A write has run to its end and holds nothing open: it is kept.
    if (!query.isSelect() && engineHandle(db) && db.isOpen()) {
        if (keptStatements.size() >= 256) keptStatements.clear();
        keptStatements.insert(key, {engineHandle(db), query});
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
        QSqlQuery query(connection());
        if (!query.exec(beginWriteStatement())) throw DbError(errorText(query.lastError()));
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
            QSqlQuery query(connection());
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }
}

void Transaction::commit()
{
    if (done_) return;
    if (outer_ && rollbackOnly) throw DbError(QStringLiteral("transaction rolled back by an inner action"));
    if (outer_) {
        QSqlQuery query(connection());
        if (!query.exec(QStringLiteral("COMMIT"))) throw DbError(errorText(query.lastError()));
    }
    done_ = true;
    --transactionDepth;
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

}  // namespace db
