#include "db/changes.h"

#include "db/engine.h"
#include "db/sql.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace db {
namespace {

// The order of familyNames fixes the order of joined names and of the counter rows that
// ensureChangeTable creates.
struct FamilyEntry {
    Family family;
    const char *name;
};
constexpr FamilyEntry familyNames[] = {
    {Family::Visits, "visits"},       {Family::Members, "members"},   {Family::Sales, "sales"},
    {Family::Lockers, "lockers"},     {Family::Coaching, "coaching"}, {Family::Leave, "leave"},
    {Family::Reminders, "reminders"}, {Family::Goods, "goods"},
};

// Tables are matched without regard to case, so "CY_HYXX" and "cy_hyxx" both map to Members.
struct TableEntry {
    const char *table;
    Family family;
};
// Scratch rows (the carts), settings, the log and the import's work tables
// belong to no family: no screen that follows changes shows them.
constexpr TableEntry tableFamilies[] = {
    {"cy_hysk", Family::Visits},
    {"cy_hyxx", Family::Members},   {"cy_hyklx", Family::Members},  {"cy_hybk", Family::Members},
    {"cy_hysj", Family::Members},   {"cy_yxhy", Family::Members},   {"cy_jsxq", Family::Members},
    {"cy_hyxf", Family::Sales},     {"cy_jelj", Family::Sales},     {"cy_hyjfjl", Family::Sales},
    {"cy_hygd", Family::Sales},     {"cy_dhsp", Family::Sales},
    {"cy_ygxx", Family::Lockers},   {"cy_ygjf", Family::Lockers},   {"cy_ygczjl", Family::Lockers},
    {"cy_sjjl", Family::Coaching},  {"cy_sjxf", Family::Coaching},  {"cy_sjxm", Family::Coaching},
    {"cy_hyqj", Family::Leave},
    {"cy_tx", Family::Reminders},
    {"cy_goods", Family::Goods},    {"cy_goodsclass", Family::Goods}, {"cy_dw", Family::Goods},
    {"cy_jhd", Family::Goods},
};

// Must equal the literal channel name inside the pg_notify call in announceBeforeCommit, or no
// listener hears it.
const QString channel = QStringLiteral("club_changes");

// The families written by this thread's open transaction.
thread_local Families pending;
// Per connection (name and engine handle): whether its file has the
// counters table.
thread_local QHash<QString, bool> counterTables;

// The key joins the connection name and the engine handle's pointer with a 0x1f separator, so a
// connection reopened under the same name with a new handle gets a new cache entry; with no driver
// the pointer part is "0".
QString connectionKey(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    const void *raw = handle.isValid() && handle.constData() ? *static_cast<void *const *>(handle.constData()) : nullptr;
    return database.connectionName() + QChar(0x1f) + QString::number(reinterpret_cast<quintptr>(raw));
}

// A failed lookup query is cached as false like a missing table; ensureChangeTable removes the
// entry so the next call asks the file again.
bool hasCounterTable(const QSqlDatabase &database)
{
    const QString key = connectionKey(database);
    const auto it = counterTables.constFind(key);
    if (it != counterTables.cend()) return *it;
    QSqlQuery query(database);
    const bool found = query.exec(QStringLiteral("select 1 from sqlite_master where type='table' and name='cy_changes'"))
                       && query.next();
    query.finish();
    counterTables.insert(key, found);
    return found;
}

// Names come out in familyNames order, not set order, so {Sales, Visits} always gives
// "visits,sales".
QString joinedNames(const Families &families)
{
    QStringList names;
    for (const FamilyEntry &entry : familyNames)
        if (families.contains(entry.family)) names << QString::fromLatin1(entry.name);
    return names.join(QLatin1Char(','));
}

Families allFamilies()
{
    Families all;
    for (const FamilyEntry &entry : familyNames) all.insert(entry.family);
    return all;
}

// Empty pieces and unknown names are dropped: " members,,foo" gives {Members}.
Families familiesOfNames(const QString &names)
{
    Families families;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Family family;
        if (familyOf(name.trimmed(), &family)) families.insert(family);
    }
    return families;
}

}  // namespace

QString familyName(Family family)
{
    for (const FamilyEntry &entry : familyNames)
        if (entry.family == family) return QString::fromLatin1(entry.name);
    return QString();
}

// Unlike familyOfTable, the match is exact and case-sensitive.
bool familyOf(const QString &name, Family *family)
{
    for (const FamilyEntry &entry : familyNames)
        if (name == QLatin1String(entry.name)) {
            *family = entry.family;
            return true;
        }
    return false;
}

bool familyOfTable(const QString &table, Family *family)
{
    for (const TableEntry &entry : tableFamilies)
        if (table.compare(QLatin1String(entry.table), Qt::CaseInsensitive) == 0) {
            *family = entry.family;
            return true;
        }
    return false;
}

// Matches only a statement that starts with the write keyword, optionally after "insert or <word>"
// and an opening double quote; `INSERT OR REPLACE INTO "Cy_HYXX"` gives "cy_hyxx", while a
// statement starting with anything else gives an empty string.
QString writtenTable(const QString &sql)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:insert(?:\\s+or\\s+\\w+)?\\s+into|replace\\s+into|update|delete\\s+from)\\s+\"?"
                       "([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(sql);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

void noteWrite(const QString &sql)
{
    // The statements are few and run again and again: each text is read once.
    thread_local QHash<QString, int> familyOfText;
    auto it = familyOfText.constFind(sql);
    if (it == familyOfText.cend()) {
        Family family;
        const int value = familyOfTable(writtenTable(sql), &family) ? int(family) : -1;
        // The whole cache is dropped once it passes 1024 texts, which bounds memory when statement
        // texts vary.
        if (familyOfText.size() > 1024) familyOfText.clear();
        it = familyOfText.insert(sql, value);
    }
    // -1 marks a statement whose table no screen follows.
    if (*it < 0) return;
    pending.insert(Family(*it));
    if (!inWriteTransaction()) {
        // A write that is an action of its own has already landed; its
        // caller may still read how many rows it changed, so no counter
        // is written after it: this program's screens are told, other
        // programs see the file change.
        publishAfterCommit();
    }
}

// Leaves pending in place for publishAfterCommit, so this program's screens still learn of the
// write when the database is closed or the announcement fails; the query's result is not checked.
void announceBeforeCommit()
{
    if (pending.isEmpty()) return;
    const QSqlDatabase database = connection();
    if (!database.isOpen()) return;
    // The announcement is the program's own bookkeeping, not a write of the
    // action: it goes past the write path (its counting, its guards), and
    // a failure leaves the action standing (other programs then learn of
    // it as a change of every family, or at their next change).
    // The names are the program's own words, never typed text.
    const QString names = joinedNames(pending);
    QSqlQuery query(database);
    if (engineOf(database) == Engine::Postgres) {
        // Delivered to the listening programs when the transaction commits.
        query.exec(QStringLiteral("select pg_notify('club_changes', '%1')").arg(names));
    } else if (hasCounterTable(database)) {
        // "visits,sales" becomes in ('visits','sales'), one increment per family row.
        query.exec(QStringLiteral("update cy_changes set ch_count=ch_count+1 where ch_family in ('%1')")
                       .arg(names.split(QLatin1Char(',')).join(QStringLiteral("','"))));
    }
    query.finish();
}

// The set is copied and cleared before emitting, so a slot that writes again starts a fresh set;
// with no application object the families are dropped.
void publishAfterCommit()
{
    if (pending.isEmpty()) return;
    const Families families = pending;
    pending.clear();
    if (QCoreApplication::instance()) ChangeHub::instance().publish(families);
}

void forgetWrites() { pending.clear(); }

// Only SQLite files get the table; "insert or ignore" keeps existing counts when run again and
// adds rows for families the table lacks.
void ensureChangeTable()
{
    const QSqlDatabase database = connection();
    if (!database.isOpen() || engineOf(database) != Engine::Sqlite) return;
    counterTables.remove(connectionKey(database));
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("create table if not exists cy_changes "
                                   "(ch_family text primary key, ch_count integer not null default 0)")))
        return;
    for (const FamilyEntry &entry : familyNames) {
        query.prepare(QStringLiteral("insert or ignore into cy_changes (ch_family, ch_count) values (?, 0)"));
        query.addBindValue(QString::fromLatin1(entry.name));
        query.exec();
    }
    query.finish();
}

// ---------------------------------------------------------------- hub

ChangeHub &ChangeHub::instance()
{
    // Runs once; registering Families lets queued signals from other threads carry the set, and
    // moving the hub to the application thread makes those signals queue there.
    static ChangeHub *hub = [] {
        qRegisterMetaType<db::Families>();
        auto *created = new ChangeHub;
        if (QCoreApplication::instance()) created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *hub;
}

void ChangeHub::publish(const Families &families)
{
    // An empty set emits nothing.
    if (!families.isEmpty()) emit changed(families);
}

// ---------------------------------------------------------------- watcher

ChangeWatcher &ChangeWatcher::instance()
{
    static ChangeWatcher *watcher = new ChangeWatcher;
    return *watcher;
}

// The timer is owned by the watcher and does not run until start.
ChangeWatcher::ChangeWatcher() : timer_(new QTimer(this))
{
    timer_->setInterval(PollMs);
    connect(timer_, &QTimer::timeout, this, &ChangeWatcher::poll);
}

void ChangeWatcher::setWanted(std::function<bool()> wanted) { wanted_ = std::move(wanted); }

// Each call resets the version, counters and listening state; on PostgreSQL the earlier
// notification handler is disconnected before a new one is connected, so a restart from poll does
// not deliver each notice twice.
void ChangeWatcher::start()
{
    const QSqlDatabase database = connection();
    connectionName_ = database.connectionName();
    dataVersion_ = -1;
    counts_.clear();
    listening_ = false;
    if (!database.isOpen()) return;
    if (engineOf(database) == Engine::Postgres) {
        QSqlDriver *driver = database.driver();
        if (!driver->subscribedToNotifications().contains(channel)) driver->subscribeToNotification(channel);
        listening_ = driver->subscribedToNotifications().contains(channel);
        disconnect(driver, &QSqlDriver::notification, this, nullptr);
        connect(driver, &QSqlDriver::notification, this,
                [this](const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload) {
                    onNotification(name, int(source), payload);
                });
    } else {
        poll();  // takes the file's present state as the starting point
    }
    timer_->start();
}

void ChangeWatcher::stop() { timer_->stop(); }

// The payload is the comma list from joinedNames, turned back into families.
void ChangeWatcher::onNotification(const QString &name, int source, const QVariant &payload)
{
    // This program's own commits reached its screens already.
    if (name != channel || source == int(QSqlDriver::SelfSource)) return;
    ChangeHub::instance().publish(familiesOfNames(payload.toString()));
}

void ChangeWatcher::poll()
{
    const QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    if (!database.isOpen()) return;
    // On PostgreSQL the timer only checks the subscription; notices arrive through the driver.
    if (engineOf(database) == Engine::Postgres) {
        // A connection opened again (after the server was lost) listens anew.
        if (!database.driver()->subscribedToNotifications().contains(channel)) start();
        return;
    }
    // During this thread's own write transaction the file's version is not read.
    if (inWriteTransaction()) return;
    // Idling only begins after a first version is taken, so a later look still has a baseline to
    // compare with.
    if (wanted_ && !wanted_() && dataVersion_ >= 0) return;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next()) return;
    const qint64 version = query.value(0).toLongLong();
    query.finish();
    // data_version changes only when another connection commits, so an unchanged value means
    // nothing new.
    if (version == dataVersion_) return;
    const bool first = dataVersion_ < 0;
    dataVersion_ = version;
    QHash<QString, qint64> counts;
    bool haveCounters = hasCounterTable(database)
                        && query.exec(QStringLiteral("select ch_family, ch_count from cy_changes"));
    if (haveCounters)
        while (query.next()) counts.insert(query.value(0).toString(), query.value(1).toLongLong());
    query.finish();
    // The first look only records the counters; nothing is published.
    if (first) {
        counts_ = counts;
        return;
    }
    Families changed;
    // A file without counters cannot say which families changed, so every family is reported.
    if (!haveCounters) {
        changed = allFamilies();
    } else {
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            Family family;
            // A family row missing from the previous counts reads -1 and counts as changed; e.g.
            // old {visits:4, sales:2}, new {visits:5, sales:2} gives {Visits}.
            if (counts_.value(it.key(), -1) != it.value() && familyOf(it.key(), &family)) changed.insert(family);
        }
    }
    counts_ = counts;
    ChangeHub::instance().publish(changed);
}

}  // namespace db
