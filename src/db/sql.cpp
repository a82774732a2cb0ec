#include "db/sql.h"

#include "db/engine.h"

#include <QSqlError>

#include <atomic>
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

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty()) text = error.text();
    return text;
}

void countWrite()
{
    int left = writesBeforeStop.load();
    while (left > 0 && !writesBeforeStop.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) std::_Exit(stoppedAfterWrites);
}

// A write must not start while a read of the same connection is open: it
// would fail at once instead of waiting for another desk.
void refuseWriteOverOpenRead(const QSqlDatabase &connection, const QString &write)
{
    const QString read = openRead(connection);
    if (!read.isEmpty())
        throw DbError(QStringLiteral("\"%1\" was started while \"%2\" still had rows to read: it would not "
                                     "wait for another desk")
                          .arg(write.simplified(), read.simplified()));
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
    if (connectionName.isEmpty()) return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    return QSqlDatabase::database(connectionName, false);
}

void useConnection(const QString &name) { connectionName = name; }

QSqlQuery exec(const QString &sql, const QVariantList &binds)
{
    const QSqlDatabase database = connection();
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(database, query.lastError());
    const bool writes = writesData(query);
    if (writes && !inWriteTransaction()) refuseWriteOverOpenRead(database, sql);
    for (const QVariant &value : binds) query.addBindValue(value);
    if (!query.exec()) throw DbError(database, query.lastError());
    if (writes) countWrite();
    return query;
}

QVariant scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = exec(sql, binds);
    QVariant value;
    if (query.next()) value = query.value(0);
    query.finish();
    return value;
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
    QSqlQuery query = exec(sql, binds);
    const bool found = query.next();
    query.finish();
    return found;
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
        // The same holds for the transaction's start; reported, not refused,
        // while some callers still keep a query open over an action.
        if (const QString read = openRead(database); !read.isEmpty())
            qWarning("db::Transaction begins while \"%s\" still has rows to read: it will not wait for another "
                     "desk's write",
                     qPrintable(read.simplified()));
        QSqlQuery query(database);
        if (!query.exec(beginWriteStatement())) throw DbError(database, query.lastError());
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
        const QSqlDatabase database = connection();
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("COMMIT"))) throw DbError(database, query.lastError());
    }
    done_ = true;
    --transactionDepth;
}

bool inWriteTransaction() { return transactionDepth > 0; }

QList<KeyText> keyTexts(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    QList<KeyText> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    return rows;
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

}  // namespace db
