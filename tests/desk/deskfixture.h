/*
 * Shared fixture for the desk tests, built on DbTest. SetUp adds two card types. Helpers insert a
 * row from a column map, add members over default columns, read back a member column or a
 * per-member row count, and rewrite the current role's rights strings. Member numbers come from a
 * counter on the fixture instance, so every test numbers its members from 100001 in call order.
 */
#pragma once
#include "support/testdb.h"

#include "app/core/session.h"
#include "db/sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
// Lists print joined with "; " so each element stays readable.
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << '[' << list.join("; ").toStdString() << ']'; }

// A club with two card types: "01" counts days (30 valid days, no window),
// "02" counts visits. Members are added with sensible defaults: active,
// opened on 2026-01-01, expiring 2026-12-31 (the clock stands on Sunday
// 2026-03-15 10:00).
class DeskTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addCardType({{"hk_sn", "01"}, {"hk_name", "年卡"}, {"hk_ts", 30}, {"hk_ists", -1}});
        addCardType({{"hk_sn", "02"}, {"hk_name", "次卡"}, {"hk_cs", 10}, {"hk_iscs", -1}});
    }

    // There is one '?' per entry. QVariantMap keeps its keys sorted, so keys() and values() line
    // up column for value. Returns the new row's id.
    static qint64 insertRow(const QString &table, const QVariantMap &values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        QSqlQuery query = fixtureExec(QStringLiteral("insert into %1 (%2) values (%3)")
                                          .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                      values.values());
        return query.lastInsertId().toLongLong();
    }

    static void addCardType(const QVariantMap &values)
    {
        // Five counting and flag columns default to zero; any entry in values replaces its
        // default.
        QVariantMap row{{"hk_cs", 0}, {"hk_ts", 0}, {"hk_issd", 0}, {"hk_iscs", 0}, {"hk_ists", 0}};
        for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
        insertRow(QStringLiteral("cy_hyklx"), row);
    }

    // Adds a member; returns its hy_sn.
    QString addMember(const QVariantMap &values = {})
    {
        ++members_;
        // The first call gives "100001", with hy_bh "HY100001" and hy_name "会员1".
        const QString sn = QString::number(100000 + members_);
        QVariantMap row{{"hy_sn", sn},
                        {"hy_bh", QStringLiteral("HY%1").arg(sn)},
                        {"hy_name", QStringLiteral("会员%1").arg(members_)},
                        {"hk_sn", "01"},
                        {"hy_status", 0},
                        {"hy_kkrq", "2026-01-01"},
                        {"hy_dqrq", "2026-12-31"},
                        {"hy_yxcs", 0},
                        {"hy_xfcs", 0},
                        {"hy_zcsj", 0}};
        for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
        insertRow(QStringLiteral("cy_hyxx"), row);
        // Read back from the row, so an hy_sn passed in values replaces the generated one; the
        // counter still advances.
        return row.value("hy_sn").toString();
    }

    static QString memberValue(const QString &hySn, const QString &column)
    {
        // The column name is spliced into the SQL text; only the member key is bound.
        return db::getScalar(QStringLiteral("select %1 from cy_hyxx where hy_sn=?").arg(column), {hySn});
    }

    static int count(const QString &table, const QString &hySn)
    {
        return db::getScalar(QStringLiteral("select count(*) from %1 where hy_sn=?").arg(table), {hySn}).toInt();
    }

    // Gives the current role exactly the rights marked "1".
    static void setRights(const QString &hyxf, const QString &hygl)
    {
        // Both strings are replaced at once, so any right not marked in them is taken away.
        fixtureWrite(QStringLiteral("update cy_role set hyxf=?,hygl=? where r_sn=?"),
                     {hyxf, hygl, app::session().currentRole});
    }

    static QString rights(std::initializer_list<int> granted)
    {
        // Positions are 1-based: rights({1, 15}) sets characters 0 and 14 of 32.
        QString text(32, QLatin1Char('0'));
        for (int p : granted) text[p - 1] = QLatin1Char('1');
        return text;
    }

private:
    int members_ = 0;
};
