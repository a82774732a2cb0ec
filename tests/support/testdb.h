#pragma once
#include "db/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <string>

// A test that touches the database derives from this: it gets a fresh
// database file built by initialiseDatabase, the clock fixed at
// 2026-03-15 10:00:00 and an "admin" session.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString dbPath() const;
    // Fixes the clock at "yyyy-MM-dd hh:mm:ss".
    static void setNow(const QString &moment);

private:
    QTemporaryDir dir_;
};

// The rows a query returns, one "a|b|c" line each: what an assertion shows
// when rows that should not exist do.
std::string queryRows(const QString &sql);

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
