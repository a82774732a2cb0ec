#include "admin/core/backup.h"

#include "db/clock.h"
#include "db/copy.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/routines.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace admin {

namespace {

// Pages copied per step: small enough for a live progress bar, large enough
// that a big club is copied in a few hundred steps.
constexpr int kPagesPerStep = 64;
// How long a step waits in all for a desk that holds the write lock.
constexpr int kBusyWaitMs = 10000;
constexpr int kBusySleepMs = 25;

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

// A connection name no other copy of this process uses at the same time.
QString uniqueName(const char *what)
{
    static std::atomic<int> next{0};
    return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(++next);
}

// The part [from, to] of a whole counted in thousandths.
CopyProgress partOf(const CopyProgress &whole, int from, int to)
{
    if (!whole) return {};
    return [whole, from, to](qint64 done, qint64 total) {
        const double share = total > 0 ? std::min(1.0, double(done) / double(total)) : 0.0;
        whole(from + int((to - from) * share), 1000);
    };
}

// Progress heard on a worker thread, handed to the caller's thread.
struct SharedProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> changed{false};
};

// Runs work on a thread of its own, with a connection of its own to the
// club of this thread's connection (the engine's copy and row reads take
// seconds on a large club). Meanwhile this thread waits in an event loop:
// its windows repaint and its timers run, typed input and clicks wait.
// The progress the work reports reaches `progress` on this thread. Returns
// the work's result, or why the connection could not be opened.
QString runOnWorker(const std::function<QString(const CopyProgress &)> &work, const CopyProgress &progress,
                    const QString &options = QString())
{
    const QString like = liveConnectionName();
    const QString name = uniqueName("club worker");
    auto shared = std::make_shared<SharedProgress>();
    QString result;
    auto body = [&, shared] {
        const db::OpenResult opened = db::openConnectionLike(like, name, options);
        if (!opened.ok) {
            result = opened.error;
            return;
        }
        db::useConnection(name);
        try {
            result = work([shared](qint64 done, qint64 total) {
                shared->total = total;
                shared->done = done;
                shared->changed = true;
            });
        } catch (const db::DbError &e) {
            result = e.message();
        } catch (const std::exception &e) {
            result = QString::fromLocal8Bit(e.what());
        }
        db::useConnection(QString());
        db::closeConnection(name);
    };
    std::unique_ptr<QThread> thread(QThread::create(body));
    auto deliver = [&] {
        if (progress && shared->changed.exchange(false)) progress(int(shared->done), int(shared->total));
    };
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(40);
        QObject::connect(&tick, &QTimer::timeout, &loop, deliver);
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
        tick.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        thread->start();
    }
    thread->wait();
    deliver();
    return result;
}

// Opens the SQLite file at path read-only on a connection named `name`;
// nothing the file's schema names is trusted. Empty when open, else the
// engine's text.
QString openFileReadOnly(const QString &path, const QString &name)
{
    QSqlDatabase file = db::addFileConnection(path, name);
    file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!file.open()) return file.lastError().text();
    QSqlQuery query(file);
    if (!query.exec(QStringLiteral("PRAGMA trusted_schema=OFF"))) return query.lastError().text();
    return QString();
}

// Backup files of this program that grow under a name of their own
// (backupFileName with ".part") and, when a backup was killed, stay.
const QRegularExpression &partialBackupName()
{
    static const QRegularExpression name(
        QStringLiteral("^(恢复前_)?系统默认帐套\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.DAT\\.part(-journal|-wal|-shm)?$"));
    return name;
}

// A partial backup older than this is no backup in progress (a copy
// writes its file all the time): it was left by a backup that was killed.
constexpr qint64 kStalePartialSecs = 10 * 60;

void removeStalePartials(const QString &folder)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (partialBackupName().match(file.fileName()).hasMatch() && file.lastModified().secsTo(now) > kStalePartialSecs)
            QFile::remove(file.filePath());
}

// A club on a server is backed up into an SQLite file by the club copier:
// the file gets the club's tables, then every row with its id and each
// table's counter. Empty when complete, else why not.
QString copyServerInto(const QString &file, const CopyProgress &progress)
{
    const QString live = liveConnectionName();
    const QString name = uniqueName("backup file");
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
// read through a read-only connection, and the club's rows are replaced in
// one transaction of the server.
QString copyFileIntoServer(const QString &source, const CopyProgress &progress)
{
    const QString name = uniqueName("restore file");
    QString error = openFileReadOnly(source, name);
    if (error.isEmpty()) {
        try {
            db::copyClub(name, liveConnectionName(), progress);
        } catch (const db::DbError &e) {
            error = e.message();
        }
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
    removeStalePartials(folder);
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
    CopyResult result;
    const QString name = backupFileName(db::Clock::now());
    result.error = checkFolder(folder.trimmed());
    if (!result.ok()) return result;
    result.error = runOnWorker(
        [&](const CopyProgress &step) {
            const CopyResult made = backupAs(folder, name, step);
            result.file = made.file;
            return made.error;
        },
        progress);
    return result;
}

QString checkBackupFile(const QString &path)
{
    const QString refused = QStringLiteral("所选文件不是本系统的数据库备份，不能恢复：") + path;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) return QStringLiteral("恢复文件不存在：") + path;
    const QString name = uniqueName("checked file");
    QString problem;
    if (!openFileReadOnly(path, name).isEmpty()) {
        problem = refused;
    } else {
        const QSqlDatabase file = QSqlDatabase::database(name, false);
        {
            // The file's pages and the structure of its tables and indexes
            // (not every index entry: a restore copies the rows and builds
            // the indexes anew).
            QSqlQuery check(file);
            check.setForwardOnly(true);
            if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next()
                || check.value(0).toString() != QLatin1String("ok"))
                problem = refused;
        }
        if (problem.isEmpty()) {
            try {
                const QStringList missing = db::missingClubParts(name);
                if (!missing.isEmpty()) {
                    constexpr int kNamed = 12;
                    QString named = missing.mid(0, kNamed).join(QStringLiteral("、"));
                    if (missing.size() > kNamed) named += QStringLiteral("等%1项").arg(missing.size());
                    problem = QStringLiteral("所选文件缺少本系统的表或列（%1），不能恢复：").arg(named) + path;
                }
            } catch (const db::DbError &) {
                problem = refused;
            }
        }
    }
    db::closeConnection(name);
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
    if (!QFileInfo(source).isFile()) {
        result.error = QStringLiteral("恢复文件不存在：") + source;
        return result;
    }
    const bool server = db::currentEngine() == db::Engine::Postgres;
    if (!server && !liveHandle(result.error)) return result;
    if (db::inWriteTransaction()) {
        result.error = QStringLiteral("数据库正在写入，请稍后再恢复。");
        return result;
    }
    const QString live = server ? QString() : QFileInfo(db::connection().databaseName()).canonicalFilePath();
    if (!server && QFileInfo(source).canonicalFilePath() == live) {
        result.error = QStringLiteral("所选文件就是正在使用的数据库，不能恢复：") + source;
        return result;
    }
    QString folder = safetyFolder.trimmed();
    if (folder.isEmpty()) folder = server ? QDir::homePath() : QFileInfo(live).absolutePath();

    // Checked once, then the data as it is now goes into a backup of its
    // own, so a wrong choice can be undone; then the rows are copied. All
    // of it on a worker, while the window repaints.
    bool copying = false;
    const QString outcome = runOnWorker(
        [&](const CopyProgress &step) -> QString {
            if (step) step(0, 1000);
            if (const QString refusal = checkBackupFile(source); !refusal.isEmpty()) return refusal;
            if (step) step(100, 1000);
            const CopyResult saved = backupAs(folder, QStringLiteral("恢复前_") + backupFileName(db::Clock::now()),
                                              partOf(step, 100, 300));
            if (!saved.ok()) return QStringLiteral("恢复前保存当前数据失败，没有恢复：") + saved.error;
            copying = true;
            if (server) {
                if (const QString error = copyFileIntoServer(source, partOf(step, 300, 990)); !error.isEmpty())
                    return error;
            } else {
                db::copyClubFromFile(source, liveConnectionName(), partOf(step, 300, 990));
                // The restore went through the log; it goes into the file now
                // and the log is emptied, so it does not stay as large as the club.
                QSqlQuery checkpoint(db::connection());
                checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
            if (step) step(1000, 1000);
            return QString();
        },
        progress, server ? QString() : QStringLiteral("QSQLITE_OPEN_URI"));
    result.error = outcome;
    if (!result.ok() && copying) result.error = QStringLiteral("恢复失败，数据没有改变：") + result.error;
    return result;
}

namespace {

// The backup of the club into the stored folder, on this thread's
// connection; a failure goes to the operation log.
void backUpIntoStoredFolder(const QString &operatorName)
{
    try {
        const QString folder = loadBackupSettings().path.trimmed();
        if (folder.isEmpty()) return;
        const CopyResult result = backupAs(folder, backupFileName(db::Clock::now()), CopyProgress());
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

QPointer<QThread> &runningSilentBackup()
{
    static QPointer<QThread> running;
    return running;
}

void waitForSilentBackup()
{
    QPointer<QThread> &running = runningSilentBackup();
    if (!running || running->isFinished()) return;
    QEventLoop loop;
    QObject::connect(running.data(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (!running->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (running) running->wait();
}

}  // namespace

void silentBackup(const QString &operatorName)
{
    waitForSilentBackup();
    runOnWorker(
        [&](const CopyProgress &) {
            backUpIntoStoredFolder(operatorName);
            return QString();
        },
        CopyProgress());
}

void startSilentBackup(const QString &operatorName)
{
    QPointer<QThread> &running = runningSilentBackup();
    if (running && !running->isFinished()) return;  // the last one is still copying
    const QString like = liveConnectionName();
    QThread *thread = QThread::create([like, operatorName] {
        const QString name = uniqueName("silent backup");
        if (!db::openConnectionLike(like, name).ok) return;
        db::useConnection(name);
        backUpIntoStoredFolder(operatorName);
        db::useConnection(QString());
        db::closeConnection(name);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    running = thread;
    thread->start();
}

}  // namespace admin
