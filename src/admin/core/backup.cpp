#include "admin/core/backup.h"

#include "db/clock.h"
#include "db/copy.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/routines.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace admin {

namespace {

// Pages copied per step: small enough for a live progress bar, large enough
// that a big club is copied in a few hundred steps.
constexpr int kPagesPerStep = 64;
// How long a step waits in all for a desk that holds the write lock.
constexpr int kBusyWaitMs = 10000;
constexpr int kBusySleepMs = 25;

// The tables every database of this system holds; a file without them is
// not a backup of the club.
const QStringList &systemTables()
{
    static const QStringList tables = {
        QStringLiteral("cy_admin"), QStringLiteral("cy_role"),   QStringLiteral("cy_hyxx"),
        QStringLiteral("cy_hyklx"), QStringLiteral("cy_backup"), QStringLiteral("cy_skin"),
        QStringLiteral("cy_xtcs"),  QStringLiteral("cy_log")};
    return tables;
}

QString engineText(sqlite3 *handle, int rc)
{
    QString text = QString::fromUtf8(sqlite3_errstr(rc));
    if (handle) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        if (!message.isEmpty() && message != text) text += QStringLiteral("：") + message;
    }
    return text;
}

QString failureText(sqlite3 *handle, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足（") + engineText(handle, rc) + QStringLiteral("）");
    case SQLITE_IOERR:
        return QStringLiteral("读写文件出错，磁盘可能已满（") + engineText(handle, rc) + QStringLiteral("）");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正被其他程序长时间占用，请稍后再试（") + engineText(handle, rc) + QStringLiteral("）");
    default:
        return engineText(handle, rc);
    }
}

// The sqlite3 handle of this thread's connection, or null with the reason.
sqlite3 *liveHandle(QString &error)
{
    if (db::currentEngine() != db::Engine::Sqlite) {
        error = QStringLiteral("当前数据库不是SQLite文件，不能在本程序中备份或恢复，请使用数据库服务器的备份工具。");
        return nullptr;
    }
    const QVariant handle = db::connection().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3 *live = *static_cast<sqlite3 *const *>(handle.constData())) return live;
    }
    error = QStringLiteral("数据库没有打开。");
    return nullptr;
}

// Copies every page of src into dest through the online backup, a few pages
// per step, reporting the pages done. Empty when complete, else why not.
QString copyPages(sqlite3 *dest, sqlite3 *src, const CopyProgress &progress)
{
    sqlite3_backup *copy = sqlite3_backup_init(dest, "main", src, "main");
    if (!copy) return failureText(dest, sqlite3_errcode(dest));
    int rc = SQLITE_OK;
    int waited = 0;
    for (;;) {
        rc = sqlite3_backup_step(copy, kPagesPerStep);
        if (progress) {
            const int total = sqlite3_backup_pagecount(copy);
            progress(total - sqlite3_backup_remaining(copy), total);
        }
        if (rc == SQLITE_OK) continue;
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < kBusyWaitMs) {
            sqlite3_sleep(kBusySleepMs);
            waited += kBusySleepMs;
            continue;
        }
        break;
    }
    const int finished = sqlite3_backup_finish(copy);
    if (rc == SQLITE_DONE && finished == SQLITE_OK) return QString();
    return failureText(dest, rc == SQLITE_DONE ? finished : rc);
}

// Runs a statement without result rows; false on failure.
bool run(sqlite3 *handle, const char *sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

QString checkFolder(const QString &folder)
{
    if (folder.isEmpty()) return QStringLiteral("备份路径必须填写！");
    if (folder.length() > kMaxBackupPathLength)
        return QStringLiteral("备份路径不能超过%1个字符！").arg(kMaxBackupPathLength);
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir()) return QStringLiteral("备份路径不存在：") + folder;
    return QString();
}

// The connection of this thread, by name, for copying a club from or to it.
QString liveConnectionName() { return db::connection().connectionName(); }

// A club on a server is backed up into an SQLite file by the club copier:
// the file gets the club's tables, then every row with its id and each
// table's counter. Empty when complete, else why not.
QString copyServerInto(const QString &file, const CopyProgress &progress)
{
    const QString live = liveConnectionName();
    const QString name = QStringLiteral("backup file");
    {
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly)) return QStringLiteral("备份路径不可写入：") + file;
    }
    const db::OpenResult opened = db::openConnection(file, name);
    if (!opened.ok) return QStringLiteral("备份路径不可写入：") + file + QStringLiteral("（") + opened.error + QStringLiteral("）");
    QString error;
    try {
        if (progress) progress(0, 1);
        db::useConnection(name);
        db::initialiseDatabase();
        db::ensureSkinTable();
        db::useConnection(live == QLatin1String(QSqlDatabase::defaultConnection) ? QString() : live);
        db::copyClub(live, name);
        // The backup is one plain file: no journal beside it.
        QSqlQuery plain(QSqlDatabase::database(name, false));
        plain.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        plain.finish();
        if (progress) progress(1, 1);
    } catch (const db::DbError &e) {
        db::useConnection(live == QLatin1String(QSqlDatabase::defaultConnection) ? QString() : live);
        error = e.message();
    }
    db::closeConnection(name);
    return error;
}

// A checked backup file copied into the club on the server: the file is
// read from a copy of its own (opening a database may change its header),
// and the club's rows are replaced in one transaction of the server.
QString copyFileIntoServer(const QString &source, const CopyProgress &progress)
{
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("restore.db"));
    if (!scratch.isValid() || !QFile::copy(source, copy)) return QStringLiteral("不能读取恢复文件：") + source;
    const QString name = QStringLiteral("restore file");
    const db::OpenResult opened = db::openConnection(copy, name);
    if (!opened.ok) return opened.error;
    QString error;
    try {
        if (progress) progress(0, 1);
        db::copyClub(name, liveConnectionName());
        if (progress) progress(1, 1);
    } catch (const db::DbError &e) {
        error = e.message();
    }
    db::closeConnection(name);
    return error;
}

// The backup into folder under that file name (see backupDatabase).
CopyResult backupAs(const QString &folderTyped, const QString &fileName, const CopyProgress &progress)
{
    CopyResult result;
    const QString folder = folderTyped.trimmed();
    result.error = checkFolder(folder);
    if (!result.ok()) return result;

    result.file = QDir(folder).filePath(fileName);
    // The copy grows under a name of its own and replaces the file of that
    // name only when complete: a failed backup never leaves half a file
    // that looks like a backup.
    const QString partial = result.file + QStringLiteral(".part");
    QFile::remove(partial);
    if (db::currentEngine() == db::Engine::Postgres) {
        result.error = copyServerInto(partial, progress);
        if (result.ok() && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(result.file).constData()) != 0)
            result.error = QStringLiteral("不能写入备份文件：") + result.file;
        if (!result.ok()) QFile::remove(partial);
        return result;
    }
    sqlite3 *live = liveHandle(result.error);
    if (!live) return result;
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        result.error = QStringLiteral("备份路径不可写入：") + folder + QStringLiteral("（") + engineText(target, rc)
                       + QStringLiteral("）");
        sqlite3_close(target);
        QFile::remove(partial);
        return result;
    }

    // A read transaction of its own holds one snapshot of the live data for
    // the whole copy, so the pages copied step by step all belong to the
    // same moment while other desks go on writing.
    const bool ownRead = sqlite3_get_autocommit(live) != 0;
    if (ownRead && !(run(live, "BEGIN") && run(live, "SELECT count(*) FROM sqlite_master"))) {
        result.error = engineText(live, sqlite3_errcode(live));
        if (sqlite3_get_autocommit(live) == 0) run(live, "ROLLBACK");
        sqlite3_close(target);
        QFile::remove(partial);
        return result;
    }
    result.error = copyPages(target, live, progress);
    if (ownRead) run(live, "ROLLBACK");
    // The backup is one plain file: no journal beside it.
    if (result.ok() && !run(target, "PRAGMA journal_mode=DELETE")) result.error = failureText(target, sqlite3_errcode(target));
    if (sqlite3_close(target) != SQLITE_OK && result.ok()) result.error = QStringLiteral("关闭备份文件失败。");
    if (result.ok() && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(result.file).constData()) != 0)
        result.error = QStringLiteral("不能写入备份文件：") + result.file;
    if (!result.ok()) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
    }
    return result;
}

}  // namespace

BackupSettings loadBackupSettings()
{
    BackupSettings settings;
    QSqlQuery q = db::exec(QStringLiteral("select back_auto, back_sj, back_path, back_exit from cy_backup order by id"));
    if (q.next()) {
        settings.autoBackup = db::bitOn(q.value(0));
        settings.hours = q.value(1).toInt();
        settings.path = q.value(2).toString();
        settings.onExit = db::bitOn(q.value(3));
    }
    return settings;
}

QString saveBackupSettings(const BackupSettings &settings)
{
    const QString path = settings.path.trimmed();
    if (path.isEmpty()) return QStringLiteral("备份路径必须填写！");
    if (path.length() > kMaxBackupPathLength)
        return QStringLiteral("备份路径不能超过%1个字符！").arg(kMaxBackupPathLength);
    db::Transaction t;
    db::execSql(QStringLiteral("delete from cy_backup"));
    db::execSql(QStringLiteral("insert into cy_backup (back_auto, back_sj, back_path, back_exit) values (?, ?, ?, ?)"),
                {db::bit(settings.autoBackup), qint64(settings.hours), path, db::bit(settings.onExit)});
    t.commit();
    return QString();
}

qint64 backupIntervalMs(int hours) { return qint64(hours) * 3600000; }

QString backupFileName(const QDateTime &moment)
{
    return QStringLiteral("系统默认帐套") + moment.toString(QStringLiteral("yy_MM_dd_HH_mm_ss"))
           + QStringLiteral(".DAT");
}

CopyResult backupDatabase(const QString &folder, const CopyProgress &progress)
{
    return backupAs(folder, backupFileName(db::Clock::now()), progress);
}

QString checkBackupFile(const QString &path)
{
    const QString refused = QStringLiteral("所选文件不是本系统的数据库备份，不能恢复：") + path;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return QStringLiteral("恢复文件不存在：") + path;
    sqlite3 *file = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(file);
        return refused;
    }
    QString problem;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK
        || sqlite3_step(statement) != SQLITE_ROW
        || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") != 0)
        problem = refused;
    sqlite3_finalize(statement);
    for (const QString &table : systemTables()) {
        if (!problem.isEmpty()) break;
        statement = nullptr;
        const QByteArray name = table.toUtf8();
        if (sqlite3_prepare_v2(file, "select 1 from sqlite_master where type='table' and name=?", -1, &statement,
                               nullptr) != SQLITE_OK
            || sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT) != SQLITE_OK
            || sqlite3_step(statement) != SQLITE_ROW)
            problem = refused;
        sqlite3_finalize(statement);
    }
    sqlite3_close(file);
    return problem;
}

CopyResult restoreDatabase(const QString &sourceTyped, const QString &safetyFolder, const CopyProgress &progress)
{
    CopyResult result;
    const QString source = sourceTyped.trimmed();
    result.file = source;
    if (source.isEmpty()) {
        result.error = QStringLiteral("恢复路径必须填写！");
        return result;
    }
    const bool server = db::currentEngine() == db::Engine::Postgres;
    sqlite3 *live = server ? nullptr : liveHandle(result.error);
    if (!server && !live) return result;
    result.error = checkBackupFile(source);
    if (!result.ok()) return result;
    if (!server && sqlite3_get_autocommit(live) == 0) {
        result.error = QStringLiteral("数据库正在写入，请稍后再恢复。");
        return result;
    }

    // The data as it is now goes into a backup of its own first, so a wrong
    // choice can be undone.
    QString folder = safetyFolder.trimmed();
    if (folder.isEmpty())
        folder = server ? QDir::homePath() : QFileInfo(db::connection().databaseName()).absolutePath();
    const CopyResult saved =
        backupAs(folder, QStringLiteral("恢复前_") + backupFileName(db::Clock::now()), CopyProgress());
    if (!saved.ok()) {
        result.error = QStringLiteral("恢复前保存当前数据失败，没有恢复：") + saved.error;
        return result;
    }

    if (server) {
        result.error = copyFileIntoServer(source, progress);
    } else {
        sqlite3 *backup = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &backup, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) result.error = engineText(backup, rc);
        else result.error = copyPages(live, backup, progress);
        sqlite3_close(backup);
    }
    if (!result.ok()) result.error = QStringLiteral("恢复失败，数据没有改变：") + result.error;
    return result;
}

void silentBackup(const QString &operatorName)
{
    try {
        const QString folder = loadBackupSettings().path.trimmed();
        if (folder.isEmpty()) return;
        const CopyResult result = backupDatabase(folder);
        if (!result.ok()) db::writeLog(operatorName, (QStringLiteral("自动备份失败：") + result.error).left(200));
    } catch (const db::DbError &e) {
        try {
            db::writeLog(operatorName, (QStringLiteral("自动备份失败：") + e.message()).left(200));
        } catch (const db::DbError &) {
            // The log cannot be written either: nothing more can be done
            // without a box, and this backup shows none.
        }
    }
}

}  // namespace admin
