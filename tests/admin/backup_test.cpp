/*
 * Tests backing up the club database into a dated .DAT file, checking a chosen file before
 * restoring from it, and saving the current data as a "恢复前_" copy before any restore. They also
 * cover the settings page and the silent backup that drive these. The helpers open SQLite files
 * directly through the C API, read-only for counts and integrity and read-write to alter a backup
 * as another tool would, so the results are checked outside the program's own connections.
 * BackupOnEitherEngine runs on whichever engine DbTest picks, while BackupTest skips unless the
 * club is an SQLite file. Some tests open a second connection, "otherDesk", to show that another
 * desk sees a restore, and close it afterwards.
 */
#include "admin/core/backup.h"
#include "admin/screens.h"
#include "admin/tf_backup.h"
#include "admintest.h"
#include "app/core/session.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Reads one number from an SQLite file outside the programs' connections.
qint64 countInFile(const QString &path, const char *sql)
{
    // sqlite3_open_v2 can hand back a handle even when it fails, so the close below runs in every
    // case. Finalizing or closing a null pointer does nothing, and -1 stays the result whenever no
    // row is read.
    sqlite3 *file = nullptr;
    qint64 value = -1;
    // The read-only flag keeps the check from changing the file, and from creating one when the
    // path does not exist.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // Only the first column of the first row is taken. A query that fails to prepare or
        // returns no row leaves -1.
        if (sqlite3_prepare_v2(file, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(file);
    return value;
}

QString integrityOf(const QString &path)
{
    sqlite3 *file = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(file);
    return result;
}

// Log rows enough for the database to span many pages (many copy steps).
void fillLog(int rows)
{
    // All inserts share one transaction and are made permanent together by the commit below.
    db::Transaction t;
    for (int i = 0; i < rows; ++i)
        fixtureWrite(QStringLiteral("insert into cy_log (log_time, a_name, log_note) values (?, ?, ?)"),
                     {db::Clock::nowText(), QStringLiteral("admin"), QStringLiteral("填充记录 %1 ").arg(i).repeated(4)});
    t.commit();
}

// Counts members through the program's own connection, unlike countInFile, which reads a file
// directly.
qint64 members() { return db::scalar(QStringLiteral("select count(*) from cy_hyxx")).toLongLong(); }

// Runs statements on an SQLite file outside the programs, as a hand with
// another tool would change a backup file.
void changeFile(const QString &path, const char *sql)
{
    sqlite3 *file = nullptr;
    // The create flag lets this build a new file, as the bare.DAT case needs. A failed ASSERT here
    // returns from this helper only, not from the calling test.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    char *error = nullptr;
    // sqlite3_exec runs each statement of the text in turn and stops at the first failure. Its
    // error text is allocated by SQLite, printed here and freed with sqlite3_free.
    EXPECT_EQ(sqlite3_exec(file, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(file);
}

// A member's visit as the check-in writes it.
void checkIn(const QString &member)
{
    db::Transaction t;
    // Inserting into cy_hysk fires any trigger on that table, which is how the restore test shows
    // that triggers planted in a backup did not come along.
    db::execSql(QStringLiteral("insert into cy_hysk (hy_sn, hs_rq, hs_zt) values (?, ?, 0)"),
                {member, db::Clock::nowText()});
    t.commit();
}

// A backup and a restore on the club's own engine: on a server the backup
// is an SQLite copy of the club made by the club copier, restored the same
// way; another desk sees the restored data.
class BackupOnEitherEngine : public DbTest {
protected:
    // Each test gets its own fresh temporary folder for backups and safety copies.
    QTemporaryDir folder;
};

// A backup must be a sound file holding the one member, pass checkBackupFile and leave no ".part"
// file behind. Restoring it after a second member is added must bring the club back to the first
// member alone.
TEST_F(BackupOnEitherEngine, ABackupIsAClubFileAndRestoresTheClub)
{
    addMember(TestMember().name(QStringLiteral("张三")));
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    EXPECT_EQ(integrityOf(backup.file), QStringLiteral("ok"));
    EXPECT_EQ(countInFile(backup.file, "select count(*) from cy_hyxx"), 1);
    EXPECT_EQ(admin::checkBackupFile(backup.file), QString());
    EXPECT_FALSE(QFile::exists(backup.file + QStringLiteral(".part")));

    addMember(TestMember().name(QStringLiteral("李四")));
    // A second connection opened before the restore must afterwards read the restored table, not
    // the rows it held before.
    ASSERT_TRUE(db::openConnection(dbPath(), QStringLiteral("otherDesk")).ok);
    const admin::CopyResult restored = admin::restoreDatabase(backup.file, folder.path());
    ASSERT_TRUE(restored.ok()) << restored.error.toStdString();
    {
        QSqlQuery other(QSqlDatabase::database(QStringLiteral("otherDesk")));
        ASSERT_TRUE(other.exec(QStringLiteral("select hy_name from cy_hyxx")));
        QStringList names;
        while (other.next()) names << other.value(0).toString();
        EXPECT_EQ(names, QStringList{QStringLiteral("张三")});
    }
    db::closeConnection(QStringLiteral("otherDesk"));
    // The club as it was before the restore was saved first.
    const QString saved = QDir(folder.path()).filePath(QStringLiteral("恢复前_") + admin::backupFileName(db::Clock::now()));
    EXPECT_EQ(countInFile(saved, "select count(*) from cy_hyxx"), 2);
    EXPECT_EQ(members(), 1);
}

TEST_F(BackupOnEitherEngine, ARestoreTakesTheRowsNeverTheFilesOwnTriggersViewsOrIndexes)
{
    const QString member = addMember(TestMember().name(QStringLiteral("张三")));
    addMember(TestMember().name(QStringLiteral("李四")));
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    // Two triggers, a view, an index and an extra table are planted in the backup. If the triggers
    // came along, the check-in and the update below would delete every member or every admin.
    changeFile(backup.file,
               "create trigger zz after insert on cy_hysk begin delete from cy_hyxx; end;"
               "create trigger zz_update after update on cy_hyxx begin delete from cy_admin; end;"
               "create view zz_view as select * from cy_hyxx;"
               "create index zz_index on cy_hyxx (hy_name);"
               "create table zz_table (x);");

    const admin::CopyResult restored = admin::restoreDatabase(backup.file, folder.path());
    ASSERT_TRUE(restored.ok()) << restored.error.toStdString();
    // The members, the one admin and the single check-in all stay, which shows only the rows were
    // taken from the file.
    EXPECT_EQ(members(), 2);
    checkIn(member);
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_name=hy_name"));
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_admin")).toInt(), 1);
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hysk")).toInt(), 1);
    for (const QString &name : db::tablesOfDatabase() + db::indexesOfDatabase())
        EXPECT_FALSE(name.startsWith(QLatin1String("zz"))) << name.toStdString();
    // On SQLite, sqlite_master also lists triggers and views, which the table and index lists
    // above do not cover.
    if (db::currentEngine() == db::Engine::Sqlite) {
        EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from sqlite_master where name like 'zz%'")).toInt(), 0);
    }
}

TEST_F(BackupOnEitherEngine, AFileMissingTablesOrColumnsIsRefusedByNameAndTheClubStays)
{
    const QString member = addMember();
    // The eight tables a backup was once checked for, one column each.
    const QString bare = folder.filePath(QStringLiteral("bare.DAT"));
    // A file of only eight one-column tables. The create flag in changeFile makes the file itself.
    changeFile(bare,
               "create table cy_admin (id integer primary key); create table cy_role (id integer primary key);"
               "create table cy_hyxx (id integer primary key); create table cy_hyklx (id integer primary key);"
               "create table cy_backup (id integer primary key); create table cy_skin (id integer primary key);"
               "create table cy_xtcs (id integer primary key); create table cy_log (id integer primary key);");
    // A whole backup whose member table lost a column and became a view.
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    const QString noColumn = folder.filePath(QStringLiteral("nocolumn.DAT"));
    ASSERT_TRUE(QFile::copy(backup.file, noColumn));
    // One copy of a full backup loses cy_hysk.hs_gly. Another turns cy_hyxx into a view over a
    // renamed table, so a table of that name no longer exists.
    changeFile(noColumn, "alter table cy_hysk drop column hs_gly;");
    const QString viewed = folder.filePath(QStringLiteral("view.DAT"));
    ASSERT_TRUE(QFile::copy(backup.file, viewed));
    changeFile(viewed, "alter table cy_hyxx rename to zz_members; create view cy_hyxx as select * from zz_members;");

    // Lists the pieces each refusal must name. For the bare file, the parenthesised list starts
    // with cy_company and cy_ygxx and contains "等".
    const struct {
        QString file;
        QStringList named;
    } cases[] = {
        {bare, {QStringLiteral("（cy_company、cy_ygxx、"), QStringLiteral("等")}},
        {noColumn, {QStringLiteral("cy_hysk.hs_gly")}},
        {viewed, {QStringLiteral("（cy_hyxx）")}},
    };
    for (const auto &c : cases) {
        const admin::CopyResult result = admin::restoreDatabase(c.file, folder.path());
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("所选文件缺少本系统的表或列"))) << result.error.toStdString();
        // Every refusal ends with the chosen file's path, so the operator can see which file was
        // refused.
        EXPECT_TRUE(result.error.endsWith(QStringLiteral("，不能恢复：") + c.file)) << result.error.toStdString();
        for (const QString &name : c.named) EXPECT_TRUE(result.error.contains(name)) << result.error.toStdString();
    }
    EXPECT_EQ(members(), 1);
    // After the three refusals the club still takes writes and keeps its single member.
    checkIn(member);
    EXPECT_EQ(members(), 1);
    // The club still opens.
    const db::OpenResult reopened = db::openDatabase(dbPath());
    EXPECT_TRUE(reopened.ok) << reopened.error.toStdString();
}

class BackupTest : public DbTest {
protected:
    // GTEST_SKIP inside SetUp skips the test body as well. Every BackupTest case reads or copies
    // the live SQLite file.
    void SetUp() override
    {
        DbTest::SetUp();
        if (db::currentEngine() != db::Engine::Sqlite) GTEST_SKIP() << "the backup file is copied from an SQLite club";
        ASSERT_TRUE(folder.isValid());
    }
    QStringList filesIn(const QString &path) const { return QDir(path).entryList(QDir::Files); }
    // The path a backup made at this moment gets. Tests call it right after the backup, so both
    // calls must fall in the same second.
    QString expectedFile() const { return folder.filePath(admin::backupFileName(db::Clock::now())); }

    QTemporaryDir folder;
};

TEST_F(BackupTest, FileNameCarriesTheMoment)
{
    // 2026-03-05 09:07:03 becomes "26_03_05_09_07_03": a two-digit year, then each field with two
    // digits, joined by underscores between the fixed prefix and ".DAT".
    EXPECT_EQ(admin::backupFileName(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))),
              QStringLiteral("系统默认帐套26_03_05_09_07_03.DAT"));
}

TEST_F(BackupTest, SettingsAreStoredOnceAndLongOrEmptyFoldersRefused)
{
    admin::BackupSettings settings;
    settings.autoBackup = true;
    settings.hours = 2;
    settings.path = QStringLiteral("  ") + folder.path() + QStringLiteral("  ");
    settings.onExit = true;
    // Saving twice still leaves one row in cy_backup, and the spaces around the path are trimmed
    // before it is stored.
    EXPECT_EQ(admin::saveBackupSettings(settings), QString());
    EXPECT_EQ(admin::saveBackupSettings(settings), QString());
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_backup")).toInt(), 1);
    const admin::BackupSettings stored = admin::loadBackupSettings();
    EXPECT_TRUE(stored.autoBackup);
    EXPECT_EQ(stored.hours, 2);
    EXPECT_EQ(stored.path, folder.path());
    EXPECT_TRUE(stored.onExit);
    // 2 hours gives 2 × 3600 × 1000 = 7,200,000 ms.
    EXPECT_EQ(admin::backupIntervalMs(2), 7200000);
    EXPECT_EQ(admin::backupIntervalMs(24), qint64(24) * 3600 * 1000);

    admin::BackupSettings refused = settings;
    // "/" plus 128 letters is 129 characters, one past the limit. A path of only spaces counts as
    // empty once trimmed. Neither refused save changes the stored path.
    refused.path = QStringLiteral("/") + QString(128, QLatin1Char('a'));
    EXPECT_EQ(admin::saveBackupSettings(refused), QStringLiteral("备份路径不能超过128个字符！"));
    refused.path = QStringLiteral("   ");
    EXPECT_EQ(admin::saveBackupSettings(refused), QStringLiteral("备份路径必须填写！"));
    EXPECT_EQ(admin::loadBackupSettings().path, folder.path());
}

TEST_F(BackupTest, BackupPageStoresSettingsRestartsTheTimerAndBacksUp)
{
    QList<QPair<bool, int>> schedules;
    // The handler records each on/off and hours pair the page hands to the scheduler. It is
    // cleared at the end because the lambda refers to this test's local list.
    admin::setBackupScheduleHandler([&schedules](bool on, int hours) { schedules.append({on, hours}); });
    ui::MessageRecorder messages;
    admin::TF_Backup dialog;
    dialog.setMode(QStringLiteral("backup"));
    dialog.show();
    auto *tsj = child<QSpinBox>(&dialog, "tsj");
    // The hours box is enabled only while chkAuto is ticked.
    EXPECT_FALSE(tsj->isEnabled());
    child<QLineEdit>(&dialog, "tPath")->setText(folder.path());
    child<QCheckBox>(&dialog, "chkAuto")->setChecked(true);
    EXPECT_TRUE(tsj->isEnabled());
    tsj->setValue(2);
    child<QCheckBox>(&dialog, "chkExit")->setChecked(true);
    // One OK stores the settings, reschedules once, copies the flags into the session params as
    // "1" or "0" texts, and backs up with the bar ending full.
    dialog.btnOKClick();

    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("备份完成！")});
    ASSERT_EQ(schedules.size(), 1);
    EXPECT_EQ(schedules.last(), qMakePair(true, 2));
    EXPECT_EQ(app::session().params.back_auto, QStringLiteral("1"));
    EXPECT_EQ(app::session().params.back_exit, QStringLiteral("1"));
    EXPECT_EQ(app::session().params.back_sj, 2);
    EXPECT_TRUE(QFile::exists(expectedFile()));
    EXPECT_EQ(child<QProgressBar>(&dialog, "pbBackup")->value(), child<QProgressBar>(&dialog, "pbBackup")->maximum());

    // Unticking stops the timer; showing again reads the stored row.
    child<QCheckBox>(&dialog, "chkAuto")->setChecked(false);
    dialog.btnOKClick();
    EXPECT_EQ(schedules.last(), qMakePair(false, 2));
    EXPECT_EQ(app::session().params.back_auto, QStringLiteral("0"));
    dialog.hide();
    // Showing the dialog again reads the settings back from the stored row.
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(&dialog, "tPath")->text(), folder.path());
    EXPECT_FALSE(child<QCheckBox>(&dialog, "chkAuto")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&dialog, "chkExit")->isChecked());
    admin::setBackupScheduleHandler({});
}

// A thread writes through its own SQLite handle while the backup runs. The copy must be sound and
// hold one snapshot: at least the rows present when the backup began, and at most those written by
// the time it returned.
TEST_F(BackupTest, BackupWhileAnotherConnectionWritesIsConsistent)
{
    fillLog(3000);
    const qint64 before = db::scalar(QStringLiteral("select count(*) from cy_log")).toLongLong();
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    const QByteArray path = QFile::encodeName(dbPath());
    std::thread writer([&] {
        sqlite3 *other = nullptr;
        sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        // The five-second busy timeout lets the writer wait out locks instead of failing at once.
        // Failed inserts are simply not counted.
        sqlite3_busy_timeout(other, 5000);
        while (!stop) {
            if (sqlite3_exec(other,
                             "insert into cy_log (log_time, a_name, log_note) values "
                             "('2026-03-15 10:00:00', 'desk2', 'written during the backup')",
                             nullptr, nullptr, nullptr) == SQLITE_OK)
                ++written;
        }
        sqlite3_close(other);
    });
    while (written < 20) std::this_thread::yield();

    QList<QPair<int, int>> steps;
    const admin::CopyResult result =
        admin::backupDatabase(folder.path(), [&steps](int done, int total) { steps.append({done, total}); });
    // Read before stopping the writer, so it bounds how many rows the copy could have seen.
    const int writtenDuringBackup = written;
    stop = true;
    writer.join();

    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.file, expectedFile());
    EXPECT_GT(written.load(), 20);
    EXPECT_EQ(integrityOf(result.file), QStringLiteral("ok"));
    const qint64 copied = countInFile(result.file, "select count(*) from cy_log");
    EXPECT_GE(copied, before + 20);
    EXPECT_LE(copied, before + writtenDuringBackup);
    // The bar followed the pages: rising, ending complete.
    ASSERT_FALSE(steps.isEmpty());
    // Progress comes as (done, total) pairs. The done value never falls, and the last report has
    // done equal to total.
    for (int i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.last().first, steps.last().second);
    // Only the finished file is left in the folder, with no ".part" file or journal beside it.
    EXPECT_EQ(filesIn(folder.path()), QStringList{admin::backupFileName(db::Clock::now())});
}

TEST_F(BackupTest, EveryFailureIsReportedAndLeavesNoFile)
{
    const QString missing = folder.filePath(QStringLiteral("没有这个目录"));
    // The folder path plus 131 more characters is over 128 whatever the temporary folder's length.
    const QString tooLong = folder.path() + QStringLiteral("/") + QString(130, QLatin1Char('d'));
    struct Case {
        QString folder;
        QString error;
    } cases[] = {
        {QString(), QStringLiteral("备份路径必须填写！")},
        {missing, QStringLiteral("备份路径不存在：") + missing},
        {tooLong, QStringLiteral("备份路径不能超过128个字符！")},
        // A folder where no file can be made, even by the superuser.
        {QStringLiteral("/proc"), QStringLiteral("备份路径不可写入：/proc")},
    };
    for (const Case &c : cases) {
        const admin::CopyResult result = admin::backupDatabase(c.folder);
        EXPECT_TRUE(result.error.startsWith(c.error)) << c.folder.toStdString() << " -> " << result.error.toStdString();
    }
    // None of the failed attempts left a file in the test folder.
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

TEST_F(BackupTest, FullDiskIsReportedAndLeavesNoFile)
{
    fillLog(3000);
    // The live file must exceed 256 KB so that its copy cannot fit under the 64 KB limit set
    // below.
    ASSERT_GT(db::scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                  * db::scalar(QStringLiteral("PRAGMA page_size")).toLongLong(),
              256 * 1024);
    // Files of this process cannot grow past 64 KB: the disk is full for the
    // copy while the live file is only read.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. The limit and the handler are both restored right after the backup.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const admin::CopyResult result = admin::backupDatabase(folder.path());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok());
    // The message must mention the disk ("磁盘"), and the partial copy must be gone.
    EXPECT_TRUE(result.error.contains(QStringLiteral("磁盘"))) << result.error.toStdString();
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
}

TEST_F(BackupTest, FailedDialogBackupShowsTheErrorNotCompletion)
{
    ui::MessageRecorder messages;
    admin::TF_Backup dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "tPath")->setText(folder.filePath(QStringLiteral("gone")));
    // A missing folder gives exactly one message, prefixed "备份失败：", and no completion message.
    dialog.btnOKClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("备份失败：备份路径不存在："))) << messages.last().toStdString();
}

TEST_F(BackupTest, TheBarIsNeverFullOnABackupThatFailedAtItsLastStep)
{
    // A folder stands where the finished copy would go: every page is
    // copied, then the file cannot take its name.
    ASSERT_TRUE(QDir().mkpath(expectedFile()));
    ui::MessageRecorder messages;
    admin::TF_Backup dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "tPath")->setText(folder.path());
    dialog.btnOKClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("备份失败：不能写入备份文件："))) << messages.last().toStdString();
    auto *bar = child<QProgressBar>(&dialog, "pbBackup");
    // The bar stops short of its maximum even though every page was copied.
    EXPECT_LT(bar->value(), bar->maximum());
}

TEST_F(BackupTest, PartialFilesLeftByKilledBackupsGoAtTheNextBackup)
{
    // Files dated two hours back count as left over by a killed backup. Fresh ones may belong to a
    // backup still running elsewhere.
    const QDateTime hoursAgo = QDateTime::currentDateTime().addSecs(-2 * 3600);
    struct {
        QString name;
        bool old;
        bool stays;
    } files[] = {
        {QStringLiteral("系统默认帐套26_01_05_10_00_00.DAT.part"), true, false},
        {QStringLiteral("系统默认帐套26_01_05_10_00_00.DAT.part-journal"), true, false},
        {QStringLiteral("恢复前_系统默认帐套26_01_04_09_30_00.DAT.part"), true, false},
        // Another desk's backup into the same folder, still being written.
        {QStringLiteral("系统默认帐套26_01_06_10_00_00.DAT.part"), false, true},
        // Not a name of this program's.
        {QStringLiteral("notes.DAT.part"), true, true},
        {QStringLiteral("系统默认帐套26_01_05_10_00_00.DAT"), true, true},
    };
    for (const auto &f : files) {
        QFile file(folder.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes 4096 bytes so no file is empty. flush writes them now, so nothing written later
        // moves the modification time past the one set below.
        file.write(QByteArray(4096, 'x'));
        file.flush();
        if (f.old) {
            ASSERT_TRUE(file.setFileTime(hoursAgo, QFileDevice::FileModificationTime));
        }
    }
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    // Old ".part" and ".part-journal" files with this program's names are removed. The fresh
    // ".part" file, the foreign name and the finished .DAT file all stay.
    for (const auto &f : files) EXPECT_EQ(QFile::exists(folder.filePath(f.name)), f.stays) << f.name.toStdString();
    EXPECT_TRUE(QFile::exists(backup.file));
}

TEST_F(BackupTest, SilentBackupWritesItsFailureToTheLog)
{
    ui::MessageRecorder messages;
    const auto failures = [] {
        return db::scalar(QStringLiteral("select count(*) from cy_log where log_note like ?"),
                          {QStringLiteral("自动备份失败：%")})
            .toInt();
    };
    // With no folder stored, nothing is written and nothing is logged.
    admin::silentBackup(QStringLiteral("admin"));  // no folder stored: nothing happens
    EXPECT_EQ(failures(), 0);

    admin::BackupSettings settings;
    settings.path = folder.filePath(QStringLiteral("removed"));
    ASSERT_EQ(admin::saveBackupSettings(settings), QString());
    admin::silentBackup(QStringLiteral("admin"));
    // A missing folder adds one "自动备份失败：" row to the log and shows no message.
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());

    settings.path = folder.path();
    ASSERT_EQ(admin::saveBackupSettings(settings), QString());
    admin::silentBackup(QStringLiteral("admin"));
    // With a good folder the file is written and the failure count stays at one.
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(QFile::exists(expectedFile()));
}

TEST_F(BackupTest, RestoreRefusesWhatIsNotABackupAndKeepsTheData)
{
    addMember();
    ASSERT_TRUE(admin::backupDatabase(folder.path()).ok());
    QFile good(expectedFile());
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();

    const QString text = folder.filePath(QStringLiteral("notes.DAT"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("这不是数据库\n");
    textFile.close();
    const QString foreign = folder.filePath(QStringLiteral("foreign.DAT"));
    writeForeignDatabase(foreign);
    const QString truncated = folder.filePath(QStringLiteral("truncated.DAT"));
    QFile half(truncated);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    // The first half of a real backup keeps a valid start but loses its later pages. It must get
    // the same refusal as plain text.
    half.write(goodBytes.left(goodBytes.size() / 2));
    half.close();

    addMember();
    const QStringList before = filesIn(folder.path());
    for (const QString &path : {text, truncated}) {
        const admin::CopyResult result = admin::restoreDatabase(path, folder.path());
        EXPECT_EQ(result.error, QStringLiteral("所选文件不是本系统的数据库备份，不能恢复：") + path);
    }
    // The foreign database opens, so it is refused by its missing tables, and the list starts with
    // cy_company and cy_xtcs.
    EXPECT_TRUE(admin::restoreDatabase(foreign, folder.path()).error.startsWith(
        QStringLiteral("所选文件缺少本系统的表或列（cy_company、cy_xtcs")));
    const QString missing = folder.filePath(QStringLiteral("missing.DAT"));
    EXPECT_EQ(admin::restoreDatabase(missing, folder.path()).error, QStringLiteral("恢复文件不存在：") + missing);
    EXPECT_EQ(members(), 2);
    // Every refused file leaves both members and adds no safety copy to the folder.
    EXPECT_EQ(filesIn(folder.path()), before);  // no safety copy for a refused file
}

TEST_F(BackupTest, GoodRestoreIsSeenByAnotherConnectionAndSavesTheDataFirst)
{
    addMember(TestMember().name(QStringLiteral("张三")));
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    addMember(TestMember().name(QStringLiteral("李四")));

    ASSERT_TRUE(db::openConnection(dbPath(), QStringLiteral("otherDesk")).ok);
    {
        QSqlQuery other(QSqlDatabase::database(QStringLiteral("otherDesk")));
        ASSERT_TRUE(other.exec(QStringLiteral("select count(*) from cy_hyxx")) && other.next());
        EXPECT_EQ(other.value(0).toInt(), 2);
    }

    int lastDone = -1, lastTotal = 0;
    // Only the last progress report is kept, and it must be complete.
    const admin::CopyResult restored = admin::restoreDatabase(backup.file, folder.path(), [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
    });
    ASSERT_TRUE(restored.ok()) << restored.error.toStdString();
    EXPECT_EQ(lastDone, lastTotal);

    {
        QSqlQuery other(QSqlDatabase::database(QStringLiteral("otherDesk")));
        ASSERT_TRUE(other.exec(QStringLiteral("select hy_name from cy_hyxx order by hy_sn")));
        QStringList names;
        while (other.next()) names << other.value(0).toString();
        EXPECT_EQ(names, QStringList{QStringLiteral("张三")});
    }
    db::closeConnection(QStringLiteral("otherDesk"));
    EXPECT_EQ(members(), 1);
    // The restored live file must pass integrity_check.
    EXPECT_EQ(integrityOf(dbPath()), QStringLiteral("ok"));

    // The data as it was before the restore was kept beside the backups.
    const QString saved = folder.filePath(QStringLiteral("恢复前_") + admin::backupFileName(db::Clock::now()));
    EXPECT_EQ(countInFile(saved, "select count(*) from cy_hyxx"), 2);
}

TEST_F(BackupTest, TheWindowKeepsItsTimersAndProgressWhileARestoreCopies)
{
    // 20,000 log rows make the restore long enough for a 5 ms timer to fire while it copies.
    fillLog(20000);
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(5);
    QList<int> steps;
    bool onCallerThread = true;
    const admin::CopyResult restored = admin::restoreDatabase(backup.file, folder.path(), [&](int done, int total) {
        // Restore progress is reported in thousandths: total is always 1000 and done rises to
        // 1000.
        EXPECT_EQ(total, 1000);
        steps << done;
        // Every report must arrive on the application's main thread, where the timer also ticks.
        onCallerThread = onCallerThread && QThread::currentThread() == qApp->thread();
    });
    clock.stop();
    ASSERT_TRUE(restored.ok()) << restored.error.toStdString();
    // Ticks during the restore show that the caller's event loop kept running while the copy was
    // under way.
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(onCallerThread);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), 1000);
    for (int i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1]);
    // The restore's log was folded into the file and emptied.
    EXPECT_EQ(QFileInfo(dbPath() + QStringLiteral("-wal")).size(), 0);
}

TEST_F(BackupTest, RestorePageAsksFirstAndNoAnswerKeepsTheData)
{
    addMember();
    const admin::CopyResult backup = admin::backupDatabase(folder.path());
    ASSERT_TRUE(backup.ok());
    addMember();

    ui::MessageRecorder messages;
    // The first confirmation is answered no and the second yes. The empty-path click asks nothing.
    messages.answers = {false, true};
    admin::TF_Backup dialog;
    dialog.setMode(QStringLiteral("restore"));
    dialog.show();
    // Restore mode opens on the second tab, at index 1.
    EXPECT_EQ(child<QTabWidget>(&dialog, "cxPage")->currentIndex(), 1);
    dialog.btnOKClick();
    EXPECT_EQ(messages.last(), QStringLiteral("恢复路径必须填写！"));

    child<QLineEdit>(&dialog, "tPath1")->setText(backup.file);
    dialog.btnOKClick();
    // With a path set, OK asks first, and the "no" answer leaves both members in place.
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(members(), 2);

    dialog.btnOKClick();
    EXPECT_EQ(messages.last(), QStringLiteral("恢复完成！"));
    // The next OK gets "yes" and restores the backup, which held a single member.
    EXPECT_EQ(members(), 1);
}

}  // namespace
