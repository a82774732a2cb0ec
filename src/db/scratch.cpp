/*
 * ScratchTransaction lowers the commit's durability around one Transaction and puts the file's
 * setting back once that transaction has ended, whether by commit, by destruction or by a failure
 * while starting; run and firstValue issue those settings straight on the thread's connection and
 * throw DbError when the engine refuses them.
 */
#include "db/scratch.h"

#include "db/engine.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace db {
namespace {

// The settings are the connection's own business, not statements of the
// action: they are run past the statement watcher.
QSqlQuery run(const QString &sql)
{
    const QSqlDatabase database = connection();
    QSqlQuery query(database);
    if (!query.exec(sql)) throw DbError(database, query.lastError());
    return query;
}

QString firstValue(const QString &sql)
{
    QSqlQuery query = run(sql);
    const QString value = query.next() ? query.value(0).toString() : QString();
    query.finish();
    return value;
}

}  // namespace

ScratchTransaction::ScratchTransaction()
{
    const bool outer = !inWriteTransaction();
    const bool server = engineOf(connection()) == Engine::Postgres;
    if (outer && !server && firstValue(QStringLiteral("PRAGMA journal_mode")).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        const int now = firstValue(QStringLiteral("PRAGMA synchronous")).toInt();  // 2 FULL, 3 EXTRA
        if (now > 1) {
            run(QStringLiteral("PRAGMA synchronous=NORMAL"));
            restore_ = QStringLiteral("PRAGMA synchronous=%1").arg(now);
        }
    }
    try {
        transaction_.emplace();
        // "set local" lasts only until this transaction ends, so on a server nothing needs
        // restoring.
        if (outer && server) run(QStringLiteral("set local synchronous_commit to off"));
    } catch (...) {
        // The transaction must end before restore, since the file allows no change of the setting
        // inside one.
        transaction_.reset();
        restore();
        throw;
    }
}

ScratchTransaction::~ScratchTransaction()
{
    transaction_.reset();  // rolls back unless committed
    try {
        restore();
    } catch (const DbError &error) {
        qWarning("the file's full sync could not be restored: %s", qPrintable(error.message()));
    }
}

void ScratchTransaction::commit()
{
    // If the commit throws, transaction_ is still set, and the destructor rolls back and restores.
    transaction_->commit();
    transaction_.reset();
    restore();
}

void ScratchTransaction::restore()
{
    if (restore_.isEmpty()) return;
    // Emptying restore_ before running it makes a second call, such as the destructor's after
    // commit, do nothing, even when the first run threw.
    run(std::exchange(restore_, QString()));
}

}  // namespace db
