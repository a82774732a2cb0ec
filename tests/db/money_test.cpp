/*
 * Tests db::Money, whose raw value counts ten-thousandths (12 is 120000). Parsing takes an
 * operator's text with grouping commas, a ￥ sign and a leading dot. Products and quotients round
 * to four decimals. The display form shows two decimals with grouping.
 */
#include "db/money.h"

#include <gtest/gtest.h>

using db::Money;

TEST(Money, ParsesWhatAnOperatorTypes)
{
    struct Case { const char *text; bool ok; int64_t raw; };
    // A fifth decimal rounds: 1.23455 is 12345.5 ten-thousandths and becomes 12346, while 1.23454
    // becomes 12345.
    const Case cases[] = {
        {"12", true, 120000},        {"12.5", true, 125000},    {"0.05", true, 500},
        {"-3.25", true, -32500},     {"1,234.50", true, 12345000}, {"￥8", true, 80000},
        {"1.23455", true, 12346},    {"1.23454", true, 12345},  {".5", true, 5000},
        {"", false, 0},              {"abc", false, 0},         {"1.2.3", false, 0},
        {"12a", false, 0},           {"-", false, 0},
    };
    for (const Case &c : cases) {
        auto m = Money::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(m.has_value(), c.ok) << c.text;
        // Raw values are compared only when parsing succeeded.
        if (m && c.ok) {
            EXPECT_EQ(m->raw(), c.raw) << c.text;
        }
    }
}

TEST(Money, ProductsRoundHalfUpToFourDecimals)
{
    // 33.33 x 0.85 = 28.3305
    EXPECT_EQ((Money::fromRaw(333300) * Money::fromRaw(8500)).raw(), 283305);
    // 0.0001 x 0.5 = 0.00005 -> 0.0001
    EXPECT_EQ((Money::fromRaw(1) * Money::fromRaw(5000)).raw(), 1);
    // -0.00005 becomes -0.0001, so a half rounds away from zero for negative values too.
    EXPECT_EQ((Money::fromRaw(-1) * Money::fromRaw(5000)).raw(), -1);
    // 10/3 = 3.33333… is kept as 33333 ten-thousandths.
    EXPECT_EQ((Money::fromInt(10) / Money::fromInt(3)).raw(), 33333);
}

TEST(Money, DisplaysWithTwoDecimalsAndGrouping)
{
    EXPECT_EQ(Money::fromRaw(12345000).display(), QStringLiteral("￥1,234.50"));
    // 1234.505 shown with two decimals rounds up to 1,234.51.
    EXPECT_EQ(Money::fromRaw(12345050).display(), QStringLiteral("￥1,234.51"));
    EXPECT_EQ(Money().display(), QStringLiteral("￥0.00"));
    EXPECT_EQ(Money::fromInt(-1234567).display(), QStringLiteral("-￥1,234,567.00"));
    EXPECT_EQ(Money::fromRaw(283305).toFixed2(), QStringLiteral("28.33"));
    EXPECT_EQ(Money::fromRaw(283305).toPlain(), QStringLiteral("28.3305"));
    // toPlain keeps all four decimals when they are needed but never shows fewer than two: 5 is
    // "5.00".
    EXPECT_EQ(Money::fromInt(5).toPlain(), QStringLiteral("5.00"));
    // truncated drops the fraction: 28.3305 gives 28.
    EXPECT_EQ(Money::fromRaw(283305).truncated(), 28);
}
