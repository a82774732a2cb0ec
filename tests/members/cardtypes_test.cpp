/*
 * Tests the card-type functions directly against cy_hyklx. saveCardType takes the id of the row
 * being changed (0 for a new row) and returns a message and the new id. loadCardType reads a saved
 * row back, and deleteCardType refuses a type that members hold. The tests cover stored column
 * values for each window kind, the count flags, the order of refusals, case-insensitive unique
 * codes, cleaning of code and name, and the round trip. cardType builds a baseline that each test
 * adjusts, and row reads one saved row by column position.
 */
#include "members/core/cardtypes.h"

#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

using members::CardType;
using members::saveCardType;

namespace {

// Baseline: 0 visits, 30 days, price 300, discount 0.9, and hours 08:00 to 21:30. Tests set the
// window fields themselves.
CardType cardType(const QString &sn, const QString &name)
{
    CardType t;
    t.sn = sn;
    t.name = name;
    t.visits = 0;
    t.days = 30;
    t.price = db::Money::fromInt(300);
    t.discount = *db::Money::parse(QStringLiteral("0.9"));
    t.begin = QStringLiteral("08:00");
    t.end = QStringLiteral("21:30");
    return t;
}

QVariantList row(const QString &sn)
{
    // Positions used below: 4 price, 5 discount, 6 window on, 7 window type, 8 and 9 hours, 10
    // week, 11 and 12 count flags.
    QSqlQuery q = db::exec(QStringLiteral("select hk_sn,hk_name,hk_cs,hk_ts,hk_sj,hk_dzl,hk_issd,hk_sdlx,hk_begin,hk_end,"
                                          "hk_week,hk_iscs,hk_ists from cy_hyklx where hk_sn=?"),
                           {sn});
    QVariantList values;
    // A missing row gives an empty list, so the size check fails instead of indexing past the end.
    if (q.next())
        for (int i = 0; i < 13; ++i) values << q.value(i);
    return values;
}

class CardTypeTest : public DbTest {};

}  // namespace

// With a daily window the price 300 is stored as 3000000 and the discount 0.9 as 9000. The window
// bit is on, the type is 1, the hours are kept and the week string is empty.
TEST_F(CardTypeTest, DailyWindowKeepsHoursAndEmptyWeek)
{
    CardType t = cardType(QStringLiteral("A1"), QStringLiteral("月卡"));
    t.hasWindow = true;
    ASSERT_EQ(saveCardType(t, 0).message, QString());
    const QVariantList r = row(QStringLiteral("A1"));
    ASSERT_EQ(r.size(), 13);
    EXPECT_EQ(r[4].toLongLong(), 3000000);
    EXPECT_EQ(r[5].toLongLong(), 9000);
    EXPECT_TRUE(db::bitOn(r[6]));
    EXPECT_EQ(r[7].toInt(), 1);
    EXPECT_EQ(r[8].toString(), QStringLiteral("08:00"));
    EXPECT_EQ(r[9].toString(), QStringLiteral("21:30"));
    EXPECT_EQ(r[10].toString(), QString());
}

// A weekly window stores type 2, clears the hours, and writes seven characters with Monday first.
// All days unticked still writes "0000000".
TEST_F(CardTypeTest, WeekdayWindowStoresSevenDaysMondayFirst)
{
    struct Case {
        std::array<bool, 7> days;
        const char *week;
    } cases[] = {
        {{true, false, true, false, false, false, true}, "1010001"},
        {{false, false, false, false, false, false, false}, "0000000"},
        {{false, false, false, false, false, true, true}, "0000011"},
    };
    int n = 0;
    for (const Case &c : cases) {
        CardType t = cardType(QStringLiteral("W%1").arg(++n), QStringLiteral("周卡"));
        t.hasWindow = true;
        t.weekly = true;
        t.weekdays = c.days;
        ASSERT_EQ(saveCardType(t, 0).message, QString());
        const QVariantList r = row(t.sn);
        EXPECT_EQ(r[10].toString(), QLatin1String(c.week));
        EXPECT_EQ(r[7].toInt(), 2);
        EXPECT_EQ(r[8].toString(), QString());
        EXPECT_EQ(r[9].toString(), QString());
    }
}

// Without a ticked window, the weekly setting and weekdays are ignored. The row saves as daily
// with the bit off, and the hours are still stored.
TEST_F(CardTypeTest, WeekdaysWithoutTickedWindowSaveAsDaily)
{
    CardType t = cardType(QStringLiteral("B1"), QStringLiteral("次卡"));
    t.hasWindow = false;
    t.weekly = true;
    t.weekdays = {true, true, true, true, true, true, true};
    ASSERT_EQ(saveCardType(t, 0).message, QString());
    const QVariantList r = row(QStringLiteral("B1"));
    EXPECT_FALSE(db::bitOn(r[6]));
    EXPECT_EQ(r[7].toInt(), 1);
    EXPECT_EQ(r[8].toString(), QStringLiteral("08:00"));
    EXPECT_EQ(r[10].toString(), QString());
}

// The visits flag is on exactly when visits > 0, and the days flag exactly when days > 0.
TEST_F(CardTypeTest, CountFlagsFollowVisitsAndDays)
{
    struct Case {
        int visits, days;
        bool countsVisits, countsDays;
    } cases[] = {{0, 0, false, false}, {10, 0, true, false}, {0, 365, false, true}, {20, 90, true, true}};
    int n = 0;
    for (const Case &c : cases) {
        CardType t = cardType(QStringLiteral("C%1").arg(++n), QStringLiteral("卡"));
        t.visits = c.visits;
        t.days = c.days;
        ASSERT_EQ(saveCardType(t, 0).message, QString());
        const QVariantList r = row(t.sn);
        EXPECT_EQ(db::bitOn(r[11]), c.countsVisits) << c.visits;
        EXPECT_EQ(db::bitOn(r[12]), c.countsDays) << c.days;
        // Stored as bits (-1), so readers testing <>0 see them.
        if (c.countsVisits) {
            EXPECT_EQ(r[11].toInt(), -1);
        }
    }
}

// Checks run in a fixed order: code, then name, then discount. The first row has an empty name and
// a zero discount too, yet reports only the code. Zero and negative discounts are both refused.
TEST_F(CardTypeTest, RefusalsInTheirOrder)
{
    struct Case {
        const char *sn, *name, *discount, *message;
    } cases[] = {
        {"  ", "", "0", "类型编号必须填写！"},
        {"X1", "  ", "0", "类型名称必须填写！"},
        {"X1", "年卡", "0", "会员折扣必须大于0！"},
        {"X1", "年卡", "-0.5", "会员折扣必须大于0！"},
    };
    for (const Case &c : cases) {
        CardType t = cardType(QString::fromUtf8(c.sn), QString::fromUtf8(c.name));
        t.discount = *db::Money::parse(QLatin1String(c.discount));
        EXPECT_EQ(saveCardType(t, 0).message, QString::fromUtf8(c.message));
    }
    // No refused save wrote a row.
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyklx")), QStringLiteral("0"));
}

TEST_F(CardTypeTest, CodeIsUniqueWithoutCase)
{
    // Both ids are positive, so 0 cannot be confused with a saved row when it is passed as "new".
    const int first = saveCardType(cardType(QStringLiteral("ab"), QStringLiteral("甲")), 0).id;
    const int second = saveCardType(cardType(QStringLiteral("CD"), QStringLiteral("乙")), 0).id;
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    // " AB " is trimmed and compared without case against "ab", so it is a duplicate.
    EXPECT_EQ(saveCardType(cardType(QStringLiteral(" AB "), QStringLiteral("丙")), 0).message,
              QStringLiteral("类型编号已存在，请重新填写！"));
    // A modified row may keep its own code, but not take another's.
    EXPECT_EQ(saveCardType(cardType(QStringLiteral("ab"), QStringLiteral("甲二")), first).message, QString());
    // Taking another row's code while modifying gives its own message, separate from the
    // duplicate-on-add one.
    EXPECT_EQ(saveCardType(cardType(QStringLiteral("Cd"), QStringLiteral("乙二")), first).message,
              QStringLiteral("类型编号不能重复，请重新填写！"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_name from cy_hyklx where id=?"), {first}), QStringLiteral("甲二"));
}

TEST_F(CardTypeTest, CodeAndNameAreCleaned)
{
    // The code is trimmed, ' and - become full-width characters, and / is dropped. In the name,
    // the parentheses and the period become full-width.
    const int id = saveCardType(cardType(QStringLiteral(" a'-/ "), QStringLiteral("金卡(VIP).")), 0).id;
    ASSERT_GT(id, 0);
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_sn from cy_hyklx where id=?"), {id}), QStringLiteral("a‘－"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_name from cy_hyklx where id=?"), {id}),
              QStringLiteral("金卡（VIP）。"));
    // The cleaned code is what the duplicate test compares.
    EXPECT_EQ(saveCardType(cardType(QStringLiteral("A'-"), QStringLiteral("x")), 0).message,
              QStringLiteral("类型编号已存在，请重新填写！"));
}

// Weekly mode, the weekday pattern, the discount and the days all survive a save and reload.
TEST_F(CardTypeTest, ReloadShowsWhatWasSaved)
{
    CardType t = cardType(QStringLiteral("R1"), QStringLiteral("周末卡"));
    t.hasWindow = true;
    t.weekly = true;
    t.weekdays = {false, false, false, false, false, true, true};
    const int id = saveCardType(t, 0).id;
    const std::optional<CardType> back = members::loadCardType(id);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->weekly);
    EXPECT_EQ(members::weekText(back->weekdays), QStringLiteral("0000011"));
    EXPECT_EQ(back->discount, t.discount);
    EXPECT_EQ(back->days, 30);
}

TEST_F(CardTypeTest, TypeHeldByMembersIsNotDeleted)
{
    const int held = saveCardType(cardType(QStringLiteral("H1"), QStringLiteral("在用")), 0).id;
    const int unused = saveCardType(cardType(QStringLiteral("U1"), QStringLiteral("空闲")), 0).id;
    // The member holds "h1" while the type is "H1". Codes are compared without case here too, so
    // the type counts as in use.
    addMember(TestMember().cardNo(QStringLiteral("K1")).type(QStringLiteral("h1")));  // the code in other case

    EXPECT_EQ(members::deleteCardType(held), QStringLiteral("该会员卡类型已有会员使用，不能删除！"));
    EXPECT_EQ(members::deleteCardType(unused), QString());
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyklx")), QStringLiteral("1"));
    EXPECT_TRUE(members::loadCardType(held));
}
