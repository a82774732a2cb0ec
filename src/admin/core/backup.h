#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// Backup and restore of the club's data. A backup is a consistent copy of
// the live database in an SQLite file, taken page by page through the
// engine's online backup while the desks and the terminal keep working; a
// restore writes a checked backup file back into the live database the same
// way, so every program connected to it sees the restored data at once.
namespace admin {

// The settings row of cy_backup as the backup page edits it.
struct BackupSettings {
    bool autoBackup = false;  // back_auto
    int hours = 1;            // back_sj, 1..24
    QString path;             // back_path
    bool onExit = false;      // back_exit
};

// The longest backup folder that is kept (and used).
constexpr int kMaxBackupPathLength = 128;

// The stored settings; the defaults above when there is no row.
BackupSettings loadBackupSettings();
// Replaces the settings row with the trimmed folder. Returns the refusal
// (empty folder, folder longer than kMaxBackupPathLength) or empty when
// stored.
QString saveBackupSettings(const BackupSettings &settings);
// The interval of the automatic backup in milliseconds for that many hours.
qint64 backupIntervalMs(int hours);

// "系统默认帐套" followed by the moment as yy_MM_dd_HH_mm_ss and ".DAT".
QString backupFileName(const QDateTime &moment);

// Called with the pages copied so far and the pages in all.
using CopyProgress = std::function<void(int done, int total)>;

struct CopyResult {
    QString error;  // what went wrong, as the operator reads it; empty when done
    QString file;   // the file written (backup) or read (restore)
    bool ok() const { return error.isEmpty(); }
};

// Copies the live database into `folder` under backupFileName(now); an
// existing file of that name is replaced only when the new copy is complete,
// and partial files that killed backups left there are removed. Reports a
// missing, unwritable or too long folder, a full disk and any engine error.
// The copy runs on a worker with a connection of its own while this thread
// waits in an event loop (windows repaint, input waits); `progress` is
// called on this thread.
CopyResult backupDatabase(const QString &folder, const CopyProgress &progress = {});

// Empty when the file at path is a database of this system (it opens
// read-only, passes the engine's quick check and holds every table and
// column the programs read); otherwise why it cannot be restored, naming
// the missing tables and columns.
QString checkBackupFile(const QString &path);

// Restores the live database from the backup file at sourcePath. The file is
// checked (once: checkBackupFile); then the current data is saved as a
// backup in safetyFolder (the database's own folder when that is empty);
// only then are the rows of the club's tables replaced by the file's, table
// by table, in the club's own schema: nothing of the file's schema (its
// triggers, views, indexes, other tables) is run or carried over. The copy
// is one transaction of the live database, so a failure leaves the data as
// it was. Runs on a worker as backupDatabase does; progress counts
// thousandths of the whole.
CopyResult restoreDatabase(const QString &sourcePath, const QString &safetyFolder,
                           const CopyProgress &progress = {});

// The silent backup of the main window at exit: into the stored folder,
// nothing when none is stored. A failure is written to the operation log
// under operatorName instead of being shown. Waits for a backup that
// startSilentBackup began.
void silentBackup(const QString &operatorName);
// The same for the main window's timer, on a thread of its own: returns at
// once, the desk goes on working while the copy runs. Nothing when the last
// one is still copying.
void startSilentBackup(const QString &operatorName);

}  // namespace admin
