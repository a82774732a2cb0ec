#include "db/database.h"

#include "db/engine.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace db {
namespace {

QString defaultName() { return QString::fromLatin1(QSqlDatabase::defaultConnection); }

// Opens the connection and sets it up; the engine's message when that fails.
QString openNamed(const QString &path, const QString &name, bool creating)
{
    QSqlDatabase database = addFileConnection(path, name);
    if (!database.open()) {
        const QSqlError error = database.lastError();
        return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }
    try {
        setUpConnection(database, creating);
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

}  // namespace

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

    result.error = openNamed(path, defaultName(), !existed);
    if (result.error.isEmpty() && !existed) {
        try {
            initialiseDatabase();
            ensureSkinTable();
            result.created = true;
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

OpenResult openConnection(const QString &path, const QString &name)
{
    OpenResult result;
    closeConnection(name);
    if (!QFileInfo::exists(path)) {
        result.error = QStringLiteral("no database file at ") + path;
        return result;
    }
    result.error = openNamed(path, name, false);
    if (!result.error.isEmpty()) {
        closeConnection(name);
        return result;
    }
    result.ok = true;
    return result;
}

void closeConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase database = QSqlDatabase::database(name, false);
        if (database.isOpen()) database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void closeDatabase() { closeConnection(defaultName()); }

}  // namespace db
