// A failing comparison shows Qt's values and Money as a reader knows them.
#include "db/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

TEST(Printers, QtValuesAndMoneyPrintAsText)
{
    using ::testing::PrintToString;
    // A QString prints in quotes with its characters as they are, not as escaped bytes.
    EXPECT_EQ(PrintToString(QStringLiteral("会员")), "\"会员\"");
    EXPECT_EQ(PrintToString(QString()), "null QString");
    EXPECT_EQ(PrintToString(QDate(2026, 3, 15)), "2026-03-15");
    EXPECT_EQ(PrintToString(QDate()), "null QDate");
    EXPECT_EQ(PrintToString(QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59))), "2026-03-15 23:59:59.000");
    // fromRaw(125000) prints 12.50, so one printed unit is 10000 raw: 125000 / 10000 = 12.50;
    // fromInt(3) below prints 3.00.
    EXPECT_EQ(PrintToString(db::Money::fromRaw(125000)), "Money(12.50)");
    EXPECT_EQ(PrintToString(QVariant(QStringLiteral("卡"))), "QVariant(QString, \"卡\")");
    EXPECT_EQ(PrintToString(QVariant(qlonglong(7))), "QVariant(qlonglong, \"7\")");
    // A QVariant typed as QString but holding no value prints null with its type, whereas one with
    // no type at all prints invalid.
    EXPECT_EQ(PrintToString(QVariant(QMetaType::fromType<QString>())), "QVariant(QString, null)");
    EXPECT_EQ(PrintToString(QVariant()), "QVariant(invalid, null)");
    EXPECT_EQ(PrintToString(QVariant::fromValue(db::Money::fromInt(3))), "QVariant(db::Money, Money(3.00))");
    // A list of texts prints its texts.
    EXPECT_EQ(PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "{ \"a\", \"b\" }");
}

}  // namespace
