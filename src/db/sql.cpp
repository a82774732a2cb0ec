#include "db/sql.h"

#include "db/engine.h"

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
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(errorText(query.lastError()));
    for (const QVariant &value : binds) query.addBindValue(value);
    if (!query.exec()) throw DbError(errorText(query.lastError()));
    return query;
}

QVariant scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = exec(sql, binds);
    if (!query.next()) return QVariant();
    return query.value(0);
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
    return query.next();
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
    QSqlQuery q = exec(sql, binds);
    QList<KeyText> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

}  // namespace db
