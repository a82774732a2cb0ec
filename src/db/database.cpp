#include "db/database.h"

#include "db/changes.h"

#include "db/engine.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSettings>
#include <QSqlError>

#include <optional>

namespace db {
namespace {

QString defaultName() { return QString::fromLatin1(QSqlDatabase::defaultConnection); }

// Opens the connection and sets it up; the engine's error when that fails.
// `creating` tells whether the club is being built (null: never, another
// desk's connection); on a server it is found here, as a database without
// any table, which the club's first start builds.
std::optional<DbError> openNamed(const QString &location, const QString &name, bool *creating)
{
    QSqlDatabase database = addConnection(location, name);
    if (!database.open()) return DbError(database, database.lastError());
    try {
        if (isServerAddress(location) && creating) *creating = hasNoTables(database);
        setUpConnection(database, creating && *creating);
    } catch (const DbError &e) {
        return e;
    }
    return std::nullopt;
}

void fail(OpenResult &result, const DbError &error)
{
    result.error = error.message();
    result.kind = error.kind();
}

// A file of zero bytes holds nothing (a database file has at least its
// header page), unless a journal beside it still holds pages.
bool emptyFile(const QFileInfo &file)
{
    if (!file.exists() || file.size() != 0) return false;
    const QFileInfo journal(file.filePath() + QStringLiteral("-wal"));
    return !journal.exists() || journal.size() == 0;
}

// The tables the programs read before and at login (operators and roles,
// the log, company data and parameters, the daily status refresh): without
// them the file is not this club's database.
const QStringList &startTables()
{
    static const QStringList tables{
        QStringLiteral("cy_admin"),  QStringLiteral("cy_role"),    QStringLiteral("cy_log"),
        QStringLiteral("cy_company"), QStringLiteral("cy_xtcs"),   QStringLiteral("cy_backup"),
        QStringLiteral("cy_printset"), QStringLiteral("cy_hyxx"), QStringLiteral("cy_ygxx")};
    return tables;
}

QStringList missingStartTables()
{
    QStringList missing;
    for (const QString &table : startTables())
        if (!tableExists(table)) missing << table;
    return missing;
}

// The engine makes the file's shared-memory index (-shm) and log (-wal)
// with the file's own mode: a file opened while it was read-only leaves
// them read-only, and after the file's mode is put right the engine would
// still open the index read-only and refuse every write. Each of them gets
// at least the file's read and write permissions back (only the owner may
// change them; another user's files stay as they are).
void keepJournalFilesAsWritable(const QString &path)
{
    const QFileDevice::Permissions access = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QFileDevice::Permissions file = QFile::permissions(path) & access;
    for (const char *suffix : {"-shm", "-wal"}) {
        const QString companion = path + QLatin1String(suffix);
        if (!QFileInfo::exists(companion)) continue;
        const QFileDevice::Permissions now = QFile::permissions(companion);
        if ((now & file) != file) QFile::setPermissions(companion, now | file);
    }
}

// The club on a database server: built when its database has no table yet,
// refused when it lacks a table the programs read at start.
OpenResult openServer(const QString &location)
{
    OpenResult result;
    bool creating = false;
    if (const std::optional<DbError> error = openNamed(location, defaultName(), &creating)) {
        fail(result, *error);
        closeDatabase();
        return result;
    }
    try {
        if (creating) {
            initialiseDatabase();
            ensureSkinTable();
            result.created = true;
        } else {
            result.missingTables = missingStartTables();
            if (result.missingTables.isEmpty()) ensureIndexes();
        }
    } catch (const DbError &e) {
        fail(result, e);
        closeDatabase();
        return result;
    }
    if (!result.missingTables.isEmpty()) {
        result.error = QStringLiteral("缺少的表：") + result.missingTables.join(QStringLiteral("、"));
        result.kind = DbError::Kind::MissingTable;
        closeDatabase();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace

namespace {
QString settingsFile() { return QCoreApplication::applicationDirPath() + QStringLiteral("/data/club.ini"); }
}  // namespace

QString exposedSettingsFile()
{
    const QString ini = settingsFile();
    const QFileInfo info(ini);
    if (!info.exists()) return QString();
    if (!(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))) return QString();
    const QString location =
        QSettings(ini, QSettings::IniFormat).value(QStringLiteral("database/location")).toString().trimmed();
    if (!isServerAddress(location) || shownLocation(location) == location) return QString();
    return ini;
}

QString exposedSettingsWarning()
{
    const QString ini = exposedSettingsFile();
    if (ini.isEmpty()) return QString();
    return QStringLiteral("警告：%1 含有数据库服务器的密码，且本机其他用户可以读取，请执行 chmod 600 %1")
        .arg(QDir::toNativeSeparators(ini))
        .left(200);
}

QString defaultDatabasePath()
{
    const QString env = qEnvironmentVariable("CLUB_DB");
    if (!env.isEmpty()) return env;
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    const QString ini = settingsFile();
    if (QFileInfo::exists(ini)) {
        const QString location =
            QSettings(ini, QSettings::IniFormat).value(QStringLiteral("database/location")).toString().trimmed();
        if (!location.isEmpty()) return location;
    }
    return data + QStringLiteral("/jsf.db");
}

OpenResult openDatabase(const QString &path)
{
    OpenResult result;
    closeDatabase();
    if (isServerAddress(path)) return openServer(path);
    const QFileInfo info(path);
    const bool existed = info.exists();
    const bool empty = emptyFile(info);
    const bool creating = !existed || empty;
    if (!existed) QDir().mkpath(info.absolutePath());
    else keepJournalFilesAsWritable(path);

    bool failed = false;
    bool creatingFile = creating;
    if (const std::optional<DbError> error = openNamed(path, defaultName(), &creatingFile)) {
        fail(result, *error);
        failed = true;
    }
    if (!failed) {
        try {
            if (creating) {
                initialiseDatabase();
                ensureSkinTable();
                ensureChangeTable();
                result.created = true;
            } else {
                result.missingTables = missingStartTables();
                if (result.missingTables.isEmpty()) ensureIndexes();
            }
        } catch (const DbError &e) {
            fail(result, e);
            failed = true;
        }
    }
    if (!failed && !result.missingTables.isEmpty()) {
        result.error = QStringLiteral("缺少的表：") + result.missingTables.join(QStringLiteral("、"));
        result.kind = DbError::Kind::MissingTable;
        failed = true;
    }
    if (failed) {
        closeDatabase();
        // A file this call made goes again; an empty one stays empty.
        if (!existed) QFile::remove(path);
        else if (empty) QFile::resize(path, 0);
        return result;
    }
    result.ok = true;
    return result;
}

OpenResult openConnection(const QString &path, const QString &name)
{
    OpenResult result;
    closeConnection(name);
    if (!isServerAddress(path) && !QFileInfo::exists(path)) {
        result.error = QStringLiteral("no database file at ") + path;
        return result;
    }
    if (!isServerAddress(path)) keepJournalFilesAsWritable(path);
    if (const std::optional<DbError> error = openNamed(path, name, nullptr)) {
        fail(result, *error);
        closeConnection(name);
        return result;
    }
    result.ok = true;
    return result;
}

OpenResult openConnectionLike(const QString &like, const QString &name, const QString &options)
{
    OpenResult result;
    closeConnection(name);
    const QString from = like.isEmpty() ? defaultName() : like;
    if (!QSqlDatabase::contains(from)) {
        result.error = QStringLiteral("no connection named ") + from;
        return result;
    }
    QSqlDatabase database = QSqlDatabase::cloneDatabase(from, name);
    if (!options.isEmpty()) {
        const QString before = database.connectOptions();
        database.setConnectOptions(before.isEmpty() ? options : before + QLatin1Char(';') + options);
    }
    if (!database.open()) {
        fail(result, DbError(database, database.lastError()));
        closeConnection(name);
        return result;
    }
    try {
        setUpConnection(database, false);
    } catch (const DbError &e) {
        fail(result, e);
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
