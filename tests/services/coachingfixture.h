/*
 * Fixture for the coaching tests: SetUp fills the database with a card type, three staff rows, two
 * coaching items and two members, and the static helpers build purchase and lesson inputs with a
 * fixed date and operator and read balances back. A test buys through buy(), which hands back the
 * number of the newest purchase row, passes that number to lessons() and checks the balance with
 * remaining().
 */
#pragma once
#include "db/money.h"
#include "db/sql.h"
#include "services/core/coaching.h"
#include "support/testdb.h"

// A club with two private coaches, a fitness coach (not a private coach),
// two coaching items and two members.
class CoachingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite("insert into cy_hyklx (hk_sn,hk_name) values ('01',?)", {QStringLiteral("年卡")});
        addCoach("200001", "王教练", "100003");
        addCoach("200002", "李教练", "100003");
        addCoach("200003", "张健身", "100001");
        // An empty return means the item was accepted; ASSERT_EQ ends SetUp at the first refusal,
        // so no test runs on a half-built fixture.
        ASSERT_EQ(services::addItem(QStringLiteral("普拉提"), db::Money::fromInt(100)), "");
        ASSERT_EQ(services::addItem(QStringLiteral("空中瑜伽"), db::Money::fromInt(150)), "");
        anna = addMember(TestMember().cardNo("A001").name(QStringLiteral("安娜")));
        bo = addMember(TestMember().cardNo("B002").name(QStringLiteral("博文")));
    }

    static void addCoach(const char *sn, const char *name, const char *duty)
    {
        fixtureWrite("insert into cy_user (u_sn,u_name,du_sn) values (?,?,?)", {sn, QString::fromUtf8(name), duty});
    }

    // A purchase of the member, bought or given, booked on the fixed day.
    static services::PurchaseInput purchase(const QString &hySn, const char *coach, const char *item, int quantity,
                                            int price = 100, bool gift = false)
    {
        services::PurchaseInput in;
        in.hySn = hySn;
        in.coach = QString::fromUtf8(coach);
        in.item = QString::fromUtf8(item);
        in.quantity = quantity;
        in.price = db::Money::fromInt(price);
        in.gift = gift;
        // Purchases are dated the day before lessons, 2026-03-14 against 2026-03-15.
        in.date = QDate(2026, 3, 14);
        in.operatorName = QStringLiteral("admin");
        return in;
    }

    static QString buy(const QString &hySn, const char *coach, const char *item, int quantity, bool gift = false)
    {
        // buy always passes a price of 100, so a test that needs another price calls purchase()
        // and buyLessons itself.
        const QString refusal = services::buyLessons(purchase(hySn, coach, item, quantity, 100, gift));
        EXPECT_EQ(refusal, "");
        // The purchase number is read from the highest id in cy_sjjl; after a refusal this is
        // whatever row was newest before the call.
        return db::getScalar("select sj_sn from cy_sjjl order by id desc limit 1");
    }

    static services::LessonInput lessons(const QString &hySn, const QString &sjSn, int quantity)
    {
        services::LessonInput in;
        in.hySn = hySn;
        in.sjSn = sjSn;
        in.quantity = quantity;
        in.date = QDate(2026, 3, 15);
        in.operatorName = QStringLiteral("admin");
        return in;
    }

    static qint64 remaining(const QString &sjSn)
    {
        return db::scalar("select sj_sysl from cy_sjjl where sj_sn=?", {sjSn}).toLongLong();
    }

    // Member numbers returned by addMember in SetUp.
    QString anna, bo;
};
