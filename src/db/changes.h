#pragma once
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariant>

#include <functional>

class QSqlDatabase;
class QTimer;

// What other desks and the terminal record reaches every open screen: each
// committed write action announces the families of tables it changed, and
// screens that show those tables read their rows again.
//
// The write path notes the table of every write statement (db::exec); the
// outermost transaction announces the families just before its COMMIT, in
// the same transaction, so an announcement is seen only when the action
// landed:
//   - on SQLite it adds one to each family's counter in `cy_changes`; other
//     programs notice a commit of another connection through
//     `PRAGMA data_version` and read the few counters to learn which
//     families changed;
//   - on PostgreSQL it sends `NOTIFY club_changes, '<family>'`, which the
//     server delivers on commit to every program that listens.
// Within the program the families go out right after the commit.
namespace db {

enum class Family { Visits, Members, Sales, Lockers, Coaching, Leave, Reminders, Goods };
inline size_t qHash(Family family, size_t seed = 0) noexcept { return ::qHash(int(family), seed); }
using Families = QSet<Family>;

// "visits", "members", ...: the name carried by the counters and notices.
QString familyName(Family family);
// The family of a name; false for a name the program does not know.
bool familyOf(const QString &name, Family *family);
// The family whose screens show a table's rows; false for tables no screen
// follows (settings, scratch rows, the log, import work tables).
bool familyOfTable(const QString &table, Family *family);
// The table a write statement changes ("insert into X", "update X",
// "delete from X"); empty for any other statement.
QString writtenTable(const QString &sql);

// Called by the write path with each write statement it ran.
void noteWrite(const QString &sql);
// Called by the outermost transaction: just before its COMMIT (announces
// what it wrote, in the transaction), after the COMMIT (tells this
// program's screens) and on a rollback (forgets what it wrote).
void announceBeforeCommit();
void publishAfterCommit();
void forgetWrites();

// Makes `cy_changes` in a new club file; nothing on a server. A file
// without it (a club made by an older program, which is never changed at
// start) still works: its screens learn of other programs' commits as a
// change of every family.
void ensureChangeTable();

// The program's one place where changes arrive, from this program's own
// actions (any thread) and from other programs (ChangeWatcher). Lives on
// the main thread.
class ChangeHub : public QObject {
    Q_OBJECT
public:
    static ChangeHub &instance();
    void publish(const Families &families);

signals:
    void changed(const db::Families &families);

private:
    ChangeHub() = default;
};

// Watches the main thread's connection for other programs' commits while
// `wanted` says a screen follows changes: SQLite by `PRAGMA data_version`
// every half second, PostgreSQL by listening for `club_changes`. Found
// families go to ChangeHub.
class ChangeWatcher : public QObject {
    Q_OBJECT
public:
    static ChangeWatcher &instance();
    // Asked before each look at the file; the watcher idles while false.
    void setWanted(std::function<bool()> wanted);
    // Starts watching this thread's connection (again, after it was
    // reopened); stops when the connection is closed.
    void start();
    void stop();
    // One look at the file now (the timer's step); for tests.
    void poll();
    static constexpr int PollMs = 500;

private:
    ChangeWatcher();
    void onNotification(const QString &name, int source, const QVariant &payload);
    QTimer *timer_;
    std::function<bool()> wanted_;
    QString connectionName_;
    qint64 dataVersion_ = -1;
    QHash<QString, qint64> counts_;
    bool listening_ = false;
};

}  // namespace db

Q_DECLARE_METATYPE(db::Families)
