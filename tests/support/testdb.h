#pragma once
#include <QDateTime>
#include <QTemporaryDir>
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
