#include "db/database.h"

#include "db/schema.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace db {

QString defaultDatabasePath()
{
    const QString env = qEnvironmentVariable("CLUB_DB");
    if (!env.isEmpty()) return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/jsf.db");
}

OpenResult openDatabase(const QString &path)
{
    OpenResult result;
    closeDatabase();
    const QFileInfo info(path);
    const bool existed = info.exists();
    if (!existed) QDir().mkpath(info.absolutePath());

    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!database.open()) {
            const QSqlError error = database.lastError();
            result.error = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        }
    }
    if (result.error.isEmpty()) {
        try {
            // Only a file we create gets its journal mode set; the mode is
            // stored in the file. An existing file is not changed at start.
            if (!existed) execSql(QStringLiteral("PRAGMA journal_mode=WAL"));
            execSql(QStringLiteral("PRAGMA synchronous=FULL"));
            getScalar(QStringLiteral("select count(*) from sqlite_master"));
            if (!existed) {
                initialiseDatabase();
                ensureSkinTable();
                result.created = true;
            }
        } catch (const DbError &e) {
            result.error = e.message();
        }
    }
    if (!result.error.isEmpty()) {
        closeDatabase();
        if (!existed) QFile::remove(path);
        return result;
    }
    result.ok = true;
    return result;
}

void closeDatabase()
{
    const QString name = QString::fromLatin1(QSqlDatabase::defaultConnection);
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase database = QSqlDatabase::database(name, false);
        if (database.isOpen()) database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace db
