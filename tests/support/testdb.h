#pragma once
#include "db/money.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <string>

// A test that touches the database derives from this: it gets a fresh
// database built by initialiseDatabase, the clock fixed at
// 2026-03-15 10:00:00 and an "admin" session.
//
// The database is a file, unless CLUB_TEST_PG holds the address of a
// PostgreSQL server's maintenance database (a user that may create
// databases): then each test gets a database of its own on that server,
// copied from a template built once with the schema, and dropped at the
// test's end.
class DbTest : public ::testing::Test {
public:
    // True when the tests run on a server (CLUB_TEST_PG).
    static bool onServer();

protected:
    void SetUp() override;
    void TearDown() override;
    // Where the test's club is: the file path, or the server address that
    // another connection or program opens it by (CLUB_DB).
    QString dbPath() const;
    // Fixes the clock at "yyyy-MM-dd hh:mm:ss".
    static void setNow(const QString &moment);
    // Another place for a club, of the test's engine, with nothing in it
    // yet (a new file's path, or an empty database of the server); gone at
    // the test's end.
    QString anotherDatabase();
    // A copy of the club at `location` (closed: no connection on it) in a
    // new place of the test's engine; removeDatabase removes such a copy
    // again, else it goes at the test's end.
    QString copyDatabase(const QString &location);
    void removeDatabase(const QString &location);

private:
    QTemporaryDir dir_;
    QString serverDatabase_;
    QStringList otherDatabases_;
    int others_ = 0;
};

// For a test of what only the database file has (its journal, its bytes,
// its own query plans): skipped when the tests run on a server.
#define SKIP_ON_SERVER()                                                              \
    do {                                                                              \
        if (DbTest::onServer()) GTEST_SKIP() << "a test of the database file itself"; \
    } while (0)

// A test's own rows (fixture data, a state to test against): the statement
// runs as an action of its own, since the database takes no write outside
// one; inside an open Transaction it joins it. Returns the rows changed,
// or the query (for its lastInsertId).
int fixtureWrite(const QString &sql, const QVariantList &binds = {});
QSqlQuery fixtureExec(const QString &sql, const QVariantList &binds = {});

// Makes the engine refuse a write with the message: a trigger `name` that
// fires `when` on `table` ("before insert", "before update of hy_jf") and
// aborts the statement.
void refuseWrites(const QString &name, const QString &when, const QString &table, const QString &message);

// The rows a query returns, one "a|b|c" line each: what an assertion shows
// when rows that should not exist do.
std::string queryRows(const QString &sql);
// A value as the rows above show it, alike on both engines: null as
// nothing, a truth as 1 or 0, a whole number as digits (a server's sum
// arrives as a decimal number).
QString cellText(const QVariant &value);

// Writes another program's SQLite file (one table of its own, none of the
// club's) at path and returns its bytes as written.
QByteArray writeForeignDatabase(const QString &path);

// A member row for addMember, named field by field; what is not named keeps
// its default: the next running number (100001 first), card number "HY" and
// the running number, name "会员" and the running number, card type "01",
// active (status 0), opened 2026-01-01, expiring 2026-12-31, no visits or
// days, no balance, points or consumption, no introducer.
class TestMember {
public:
    TestMember &sn(const QString &v) { return set("hy_sn", v); }
    TestMember &cardNo(const QString &v) { return set("hy_bh", v); }
    TestMember &name(const QString &v) { return set("hy_name", v); }
    TestMember &type(const QString &v) { return set("hk_sn", v); }
    TestMember &status(int v) { return set("hy_status", v); }
    TestMember &opened(const QString &v) { return set("hy_kkrq", v); }
    TestMember &expiry(const QString &v) { return set("hy_dqrq", v); }
    TestMember &visits(int v) { return set("hy_yxcs", v); }
    TestMember &days(int v) { return set("hy_yxts", v); }
    TestMember &balance(db::Money v) { return set("hy_zhje", v.toDb()); }
    TestMember &points(db::Money v) { return set("hy_jf", v.toDb()); }
    TestMember &total(db::Money v) { return set("hy_zje", v.toDb()); }
    // Any other column of cy_hyxx.
    TestMember &set(const char *column, const QVariant &value)
    {
        columns_.insert(QString::fromLatin1(column), value);
        return *this;
    }
    const QVariantMap &columns() const { return columns_; }

private:
    QVariantMap columns_;
};

// Inserts the member; returns its running number.
QString addMember(const TestMember &member = TestMember());
