#include "db/database.h"
#include "db/routines.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class Numbers : public DbTest {
protected:
    static int count(const QString &sql, const QVariantList &binds = {}) { return db::scalar(sql, binds).toInt(); }
};

TEST_F(Numbers, ANumberIsTakenOnlyInsideAWriteTransaction)
{
    const std::function<QString()> takers[] = {
        [] { return db::getNextSn(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn")); },
        [] { return db::getNextCardNo(QStringLiteral("cy_hyxx"), QStringLiteral("hy_bh")); },
        [] { return db::getNextBillNo(QStringLiteral("cy_jhd"), QStringLiteral("gl_djh"), QStringLiteral("CJ")); },
    };
    for (const auto &take : takers) {
        EXPECT_THROW(take(), db::DbError);
        {
            db::Transaction transaction;
            EXPECT_FALSE(take().isEmpty());
            transaction.commit();
        }
        // Once the transaction is over the number is no longer held.
        EXPECT_THROW(take(), db::DbError);
    }
}

// Two desks, each on its own connection to the same file, add rows with
// running numbers at the same time. Each takes the number and stores it in
// one transaction; a number read without holding the column would be read by
// both desks (a pause between reading and storing gives the other desk the
// chance), and then stored twice or refused by the engine.
TEST_F(Numbers, TwoConnectionsNeverGetTheSameRunningNumber)
{
    constexpr int perDesk = 40;
    struct Desk {
        QStringList numbers;
        QString error;
    };
    Desk desks[2];
    std::atomic<int> ready{0};
    const QString path = dbPath();

    const auto work = [&](int k) {
        Desk &desk = desks[k];
        const QString name = QStringLiteral("desk%1").arg(k);
        const db::OpenResult opened = db::openConnection(path, name);
        ++ready;
        if (!opened.ok) {
            desk.error = opened.error;
            return;
        }
        db::useConnection(name);
        while (ready.load() < 2) std::this_thread::yield();
        try {
            for (int i = 0; i < perDesk; ++i) {
                db::Transaction transaction;
                const QString sn = db::getNextSn(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn"));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                fixtureWrite(QStringLiteral("insert into cy_jsxq (js_sn, js_name) values (?, ?)"), {sn, name});
                transaction.commit();
                desk.numbers << sn;
            }
        } catch (const db::DbError &e) {
            desk.error = e.message();
        }
        db::useConnection(QString());
        db::closeConnection(name);
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();

    EXPECT_EQ(desks[0].error.toStdString(), "");
    EXPECT_EQ(desks[1].error.toStdString(), "");
    const QStringList all = desks[0].numbers + desks[1].numbers;
    EXPECT_EQ(all.size(), 2 * perDesk);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(count(QStringLiteral("select count(distinct js_sn) from cy_jsxq")), 2 * perDesk);
}

TEST_F(Numbers, AKeyIsStoredOnce)
{
    struct Case {
        const char *table;
        const char *columns;
        QVariantList first, second;  // the second has the first's key
    };
    const Case cases[] = {
        {"cy_hyxx", "hy_sn", {"200001"}, {"200001"}},
        // A card number is the same number whatever the case of its letters.
        {"cy_hyxx", "hy_sn,hy_bh", {"200011", "HY200001"}, {"200012", "hy200001"}},
        {"cy_hyklx", "hk_sn", {"K1"}, {"k1"}},
        {"cy_ygxx", "yg_sn", {"A001"}, {"a001"}},
        {"cy_user", "u_sn", {"200001"}, {"200001"}},
        {"cy_duty", "du_sn", {"200001"}, {"200001"}},
        {"cy_admin", "a_sn", {"200001"}, {"200001"}},
        {"cy_role", "r_sn", {"200001"}, {"200001"}},
        {"cy_company", "c_sn", {"200001"}, {"200001"}},
        {"cy_goodsclass", "gc_sn,gc_cid", {"1013", 10}, {"1013", 11}},
        {"cy_goodsclass", "gc_sn,gc_cid", {"1014", 12}, {"1015", 12}},
        {"cy_goods", "g_sn", {"G1"}, {"g1"}},
        {"cy_dw", "dw_sn", {"2001"}, {"2001"}},
        {"cy_jsxq", "js_sn", {"200001"}, {"200001"}},
        {"cy_sjjl", "sj_sn", {"200001"}, {"200001"}},
        {"cy_sjxm", "sx_sn", {"200001"}, {"200001"}},
        {"cy_sjlx", "lx_sn", {"2001"}, {"2001"}},
    };
    for (const Case &c : cases) {
        const QString table = QLatin1String(c.table);
        const QStringList columns = QString::fromLatin1(c.columns).split(QLatin1Char(','));
        SCOPED_TRACE(table.toStdString() + " " + c.columns);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        const int before = count(QStringLiteral("select count(*) from %1").arg(table));
        fixtureWrite(insert, c.first);
        EXPECT_THROW(fixtureWrite(insert, c.second), db::DbError);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), before + 1);
    }
}

TEST_F(Numbers, LedgerKeysAndMissingKeysRepeat)
{
    // The lines of one receipt share its document number.
    for (int line = 0; line < 2; ++line)
        fixtureWrite(QStringLiteral("insert into cy_jhd (gl_djh, g_sn) values ('CJ260315010001', ?)"), {line});
    EXPECT_EQ(count(QStringLiteral("select count(*) from cy_jhd where gl_djh='CJ260315010001'")), 2);
    // Members without card number, classes not yet coded.
    for (int i = 0; i < 2; ++i) {
        fixtureWrite(QStringLiteral("insert into cy_hyxx (hy_sn) values (?)"), {QString::number(300001 + i)});
        fixtureWrite(QStringLiteral("insert into cy_goodsclass (gc_cid, gc_pid) values (?, 1)"), {20 + i});
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from cy_hyxx where hy_bh is null")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cy_goodsclass where gc_sn is null")), 3);  // and the root
}

}  // namespace
