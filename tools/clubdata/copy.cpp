// clubdata copy: a whole club from one database to another, of either
// engine (a file path or a server address), then a check of the copy.
#include "copy.h"

#include "db/copy.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/schema.h"
#include "db/schema_tables.h"
#include "db/sql.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <cstdio>

namespace clubdata {
namespace {

// A location as printed: a server address without its password.
QByteArray shown(const QString &location) { return db::shownLocation(location).toLocal8Bit(); }

// True when the open club holds only what building it put there: each
// table exactly its first rows (a server database that scripts/server or
// "clubdata init" has just built, where nothing was entered yet).
bool onlyFirstRows()
{
    QHash<QString, qint64> seeded;
    for (const db::schema::Seed &seed : db::schema::seeds()) seeded[QLatin1String(seed.table)] += qint64(seed.rows.size());
    for (const QString &table : db::tableNames())
        if (db::scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong() != seeded.value(table))
            return false;
    return true;
}

}  // namespace

int copyClub(const QString &from, const QString &to)
{
    const QString source = QStringLiteral("copy source");
    // The destination is a new club: built here, or built and never used,
    // never one with data of its own.
    const db::OpenResult target = db::openDatabase(to);
    if (!target.ok) {
        std::fprintf(stderr, "clubdata: %s: %s\n", shown(to).constData(), qPrintable(target.error));
        return 1;
    }
    bool fresh = target.created;
    try {
        fresh = fresh || onlyFirstRows();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "clubdata: %s: %s\n", shown(to).constData(), qPrintable(e.message()));
        db::closeDatabase();
        return 1;
    }
    if (!fresh) {
        std::fprintf(stderr, "clubdata: %s already holds a club; the copy goes only into a new file or an empty "
                             "server database\n",
                     shown(to).constData());
        db::closeDatabase();
        return 1;
    }
    const db::OpenResult opened = db::openConnection(from, source);
    if (!opened.ok) {
        std::fprintf(stderr, "clubdata: %s: %s\n", shown(from).constData(), qPrintable(opened.error));
        db::closeDatabase();
        return 1;
    }
    int status = 0;
    try {
        // A line per table as its rows are in: a large club takes a while.
        QElapsedTimer clock;
        clock.start();
        qint64 lastAt = 0;
        db::copyClub(source, QLatin1String(QSqlDatabase::defaultConnection), {}, [&](const QString &table, qint64 rows) {
            const qint64 now = clock.elapsed();
            std::printf("clubdata: %-14s %9lld rows  %7.1f s\n", qPrintable(table), static_cast<long long>(rows),
                        (now - lastAt) / 1000.0);
            std::fflush(stdout);
            lastAt = now;
        });
        std::printf("clubdata: rows copied in %.1f s; checking the copy\n", clock.elapsed() / 1000.0);
        const QStringList differences = db::compareClubs(source, QLatin1String(QSqlDatabase::defaultConnection));
        for (const QString &line : differences) std::fprintf(stderr, "clubdata: differs: %s\n", qPrintable(line));
        if (!differences.isEmpty()) status = 1;
        else std::printf("clubdata: copied %s to %s; every table's rows, ids and sums agree\n", shown(from).constData(),
                         shown(to).constData());
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "clubdata: copy failed: %s\n", qPrintable(e.message()));
        status = 1;
    }
    db::closeConnection(source);
    db::closeDatabase();
    return status;
}

QString locationOf(const QString &argument)
{
    if (argument == QLatin1String("CLUB_DB")) {
        const QString location = qEnvironmentVariable("CLUB_DB");
        if (location.isEmpty()) std::fprintf(stderr, "clubdata: CLUB_DB is named but not set\n");
        return location;
    }
    if (db::isServerAddress(argument) && db::shownLocation(argument) != argument)
        std::fprintf(stderr,
                     "clubdata: warning: the password in the command line is seen by every user of this computer; "
                     "leave it out of the address and set PGPASSWORD or a password file (PGPASSFILE), or put the "
                     "address in CLUB_DB and write CLUB_DB in its place\n");
    return argument;
}

int initClub(const QString &location)
{
    const db::OpenResult opened = db::openDatabase(location);
    if (!opened.ok) {
        std::fprintf(stderr, "clubdata: %s: %s\n", shown(location).constData(), qPrintable(opened.error));
        return 1;
    }
    std::printf("clubdata: %s\n", opened.created ? "the club's tables are built" : "the club is there already");
    db::closeDatabase();
    return 0;
}

}  // namespace clubdata
