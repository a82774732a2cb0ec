/*
 * Checks that sale carts are kept apart by operator: lines added through addLine under one
 * operator name are read back by cartRows, cartLines and cartEntry only under that same name, in
 * the order they were added.
 */
#include "desk/core/cart.h"
#include "desk/sale_fixture.h"

#include <QSqlQuery>

using namespace desk;
using db::Money;

namespace {

// Builds a one-unit line for the fixed member serial 100001, with quantity and discount both 1;
// staff stays empty unless a name is passed.
AddLineRequest request(const QString &operatorName, const char *gSn, const QString &staff = QString())
{
    AddLineRequest r;
    r.operatorName = operatorName;
    r.hySn = QStringLiteral("100001");
    r.gSn = QString::fromLatin1(gSn);
    r.quantity = Money::fromInt(1);
    r.discount = Money::fromInt(1);
    r.staff = staff;
    return r;
}

QStringList listedGoods(const QString &operatorName)
{
    // Runs the statement cartRows builds for this operator and collects each row's g_name in the
    // order the query returns the rows.
    const db::Statement rows = cartRows(operatorName);
    QSqlQuery q = db::exec(rows.sql, rows.binds);
    QStringList goods;
    while (q.next()) goods << q.value(QStringLiteral("g_name")).toString();
    return goods;
}

}  // namespace

class CartTest : public SaleFixture {};

// Two desks fill their carts at the same time: each sees and edits its own.
TEST_F(CartTest, EachOperatorSeesOnlyTheOwnLines)
{
    const QString mine = QStringLiteral("admin"), other = QStringLiteral("desk2");
    ASSERT_EQ(addLine(request(mine, "G02")), QString());
    ASSERT_EQ(addLine(request(other, "G01")), QString());
    ASSERT_EQ(addLine(request(mine, "S01", QStringLiteral("小张"))), QString());
    EXPECT_EQ(listedGoods(mine), QStringList({QStringLiteral("毛巾"), QStringLiteral("按摩")}));
    EXPECT_EQ(listedGoods(other), QStringList({QStringLiteral("矿泉水")}));

    const QList<CartLine> lines = cartLines(mine);
    ASSERT_EQ(lines.size(), 2);
    // lines[1] is the second line this operator added, the one given a staff name.
    const std::optional<CartEntry> service = cartEntry(mine, lines[1].id);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->line.gName, QStringLiteral("按摩"));
    EXPECT_EQ(service->line.uName, QStringLiteral("小张"));
    EXPECT_EQ(service->line.zje, Money::fromInt(100));
    EXPECT_TRUE(service->service);
    EXPECT_FALSE(cartEntry(mine, lines[0].id)->service);

    EXPECT_FALSE(cartEntry(other, lines[0].id));  // another desk's line is not found
}
