/*
 * Tests the redemption service, where members spend points on goods or on extra membership days,
 * and the two dialogs that drive it. Each helper adds a line to the operator's cart in cy_dhsptmp
 * and returns the line's cost, or its refusal text, as one string. confirmRedemption then checks
 * the cart against the member's points and writes one cy_dhsp row and one linked cy_hyxf mirror
 * row per line. deleteRedemption undoes a single row. The fixture seeds a card type and two goods,
 * and every test builds its own members on top of them.
 */
#include "services/core/redemption.h"

#include "services/tf_dhsp.h"
#include "services/tf_dhsp_hj.h"
#include "services/tf_dhsp_sp.h"

#include "app/core/session.h"
#include "db/database.h"
#include "db/sql.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <thread>

using namespace services;
using db::Money;

namespace {

// The clock stands at 2026-03-15 10:00:00. Members have the card type "01";
// the goods "G01" (30 points, 5 in stock) and "G02" (not stocked, 10
// points) are redeemable besides the membership days "000000".
class RedemptionTest : public DbTest {
protected:
    // The base fixture is set up first, then the card type and goods rows the tests rely on are
    // written into it.
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name,hk_ts,hk_cs,hk_issd,hk_iscs,hk_ists) "
                                    "values ('01','年卡',365,0,0,0,-1)"));
        // G01 is stocked with 5 units, which the stock checks count down from. G02 is not stocked,
        // so its g_kc of 0 is left as it is on redemption.
        addGoods("G01", "瑜伽垫", 30, 5, true);
        addGoods("G02", "体验课", 10, 0, false);
    }

    // Writes a goods row marked redeemable (g_dhsp -1) with its points per unit in g_dhjf, its
    // stock in g_kc and the stocked flag in g_jrkc. Points and stock go through Money so they are
    // stored the way the service reads them back.
    static void addGoods(const char *sn, const char *name, int points, int stock, bool stocked)
    {
        fixtureWrite(QStringLiteral("insert into cy_goods (g_sn,g_name,g_jm,g_dhsp,g_dhjf,g_kc,g_jrkc) "
                                    "values (?,?,'',-1,?,?,?)"),
                     {QString::fromLatin1(sn), QString::fromUtf8(name), Money::fromInt(points).toDb(),
                      Money::fromInt(stock).toDb(), db::bit(stocked)});
    }

    // Adds a member holding the given whole points. An empty expiry gives a member with no date to
    // move, as MembershipLineRefusals needs.
    static QString member(qint64 points, const QString &expiry = QStringLiteral("2026-10-01"))
    {
        return addMember(TestMember().points(Money::fromInt(points)).expiry(expiry));
    }

    // Reads the stored points back as whole units, dropping any fraction.
    static qint64 points(const QString &hySn)
    {
        return Money::fromDb(db::scalar(QStringLiteral("select hy_jf from cy_hyxx where hy_sn=?"), {hySn})).truncated();
    }
    static QString expiry(const QString &hySn)
    {
        return db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn=?"), {hySn});
    }
    // Returns stock as Money's plain text, so tests compare strings such as "3.00" or "-2.00".
    static QString stock(const char *gSn)
    {
        return Money::fromDb(db::scalar(QStringLiteral("select g_kc from cy_goods where g_sn=?"),
                                        {QString::fromLatin1(gSn)}))
            .toPlain();
    }
    // Runs a count or other scalar query and returns it as an int.
    static int rows(const QString &sql, const QVariantList &binds = {}) { return db::scalar(sql, binds).toInt(); }

    // Folds the outcome of adding a goods line into one string: the cost in points when the line
    // is accepted, else the refusal. Example: G01 costs 30 points a unit, so a quantity of 2 gives
    // "60". cost starts at -1, so an accepted line that never set it would show as "-1".
    static QString goods(const QString &hySn, const char *gSn, qint64 quantity, const QString &op = "admin")
    {
        GoodsLine line{hySn, QString::fromLatin1(gSn), quantity, QString(), op};
        qint64 cost = -1;
        const QString refusal = addGoodsLine(line, &cost);
        return refusal.isEmpty() ? QString::number(cost) : refusal;
    }
    // Same folding for a membership line: the days bought, or the refusal. The default rate {50,
    // 1} means 50 points buy 1 day.
    static QString days(const QString &hySn, qint64 pointsIn, ExchangeRate rate = {50, 1})
    {
        MembershipLine line{hySn, pointsIn, rate, QStringLiteral("admin")};
        qint64 bought = -1;
        const QString refusal = addMembershipLine(line, &bought);
        return refusal.isEmpty() ? QString::number(bought) : refusal;
    }
};

TEST_F(RedemptionTest, PointsBuyWholeUnitsOfDaysAndAreAllSpent)
{
    const struct {
        const char *name;
        qint64 points;
        ExchangeRate rate;
        qint64 days;
    } cases[] = {
        {"two units and a remainder", 120, {50, 1}, 2},
        {"less than one unit", 49, {50, 1}, 0},
        {"exactly one unit", 50, {50, 1}, 1},
        {"several days a unit", 120, {50, 3}, 6},
        {"no points", 0, {50, 1}, 0},
    };
    // Each case gets a fresh member with 200 points, so no balance or cart carries over between
    // cases. Example: 120 points at {50, 1} buy 2 days, yet all 120 are taken, leaving 80. The
    // expiry moves from 2026-10-01 to 2026-10-03.
    for (const auto &c : cases) {
        const QString sn = member(200, "2026-10-01");
        EXPECT_EQ(days(sn, c.points, c.rate), QString::number(c.days)) << c.name;
        // ASSERT ends the test on a refusal, since the checks below would otherwise read an
        // unchanged member.
        ASSERT_EQ(confirmRedemption(sn, "admin").refusal, QString()) << c.name;
        EXPECT_EQ(points(sn), 200 - c.points) << c.name;
        EXPECT_EQ(expiry(sn), QDate(2026, 10, 1).addDays(c.days).toString("yyyy-MM-dd")) << c.name;
        // The note stored on the redemption equals the preview text for the same days and the old
        // expiry.
        EXPECT_EQ(db::getScalar("select dh_note from cy_dhsp where hy_sn=?", {sn}),
                  membershipPreview(c.days, "2026-10-01"))
            << c.name;
    }
    // The preview adds the days to the given date: 2013-10-01 plus 30 days is 2013-10-31.
    EXPECT_EQ(membershipPreview(30, "2013-10-01"), "会籍增加30天，截止日期是 2013-10-31");
}

TEST_F(RedemptionTest, MembershipLineRefusals)
{
    const QString sn = member(100);
    const QString noExpiry = member(100, "");
    const struct {
        const char *name;
        QString hySn;
        qint64 points;
        ExchangeRate rate;
        QString refusal;
    } cases[] = {
        {"more than held", sn, 101, {50, 1}, redeemmsg::morePointsThanHeld},
        {"points per unit 0", sn, 60, {0, 1}, redeemmsg::noRate},
        {"days per unit 0", sn, 60, {50, 0}, redeemmsg::noRate},
        {"no expiry date to move", noExpiry, 60, {50, 1}, redeemmsg::noExpiry},
    };
    // Each refused line is compared with its message constant. The next check shows that none of
    // them reached the cart table.
    for (const auto &c : cases) EXPECT_EQ(days(c.hySn, c.points, c.rate), c.refusal) << c.name;
    EXPECT_EQ(rows("select count(*) from cy_dhsptmp"), 0);
    // All the points held may be spent.
    EXPECT_EQ(days(sn, 100), "2");

    // The rate from the parameter texts: empty or 0 cannot be used.
    EXPECT_FALSE(exchangeRate("", "1").usable());
    // A zero in the days text makes the rate unusable, just like an empty points text.
    EXPECT_FALSE(exchangeRate("50", "0").usable());
    // An unusable rate yields 0 days rather than a division by zero. At 50 points per day, 120
    // points give whole units only: 2.4 becomes 2.
    EXPECT_EQ(daysFor(120, exchangeRate("0", "1")), 0);
    EXPECT_EQ(daysFor(120, exchangeRate("50", "1")), 2);
}

TEST_F(RedemptionTest, GoodsLinesCostTheirPointsAndLeaveStock)
{
    const QString sn = member(100);
    // 2 units of G01 at 30 points each.
    EXPECT_EQ(goods(sn, "G01", 2), "60");
    EXPECT_EQ(goods(sn, "G02", 0), "0");  // a quantity of 0 costs nothing
    EXPECT_EQ(goods(sn, "G01", -1), redeemmsg::negativeQuantity);
    // The operator's cart totals both lines: 60 + 0.
    EXPECT_EQ(cartPoints("admin"), 60);

    // 100 - 60 leaves 40 points and G01 stock falls from 5 to 3. The expiry stays put because no
    // line bought days, and the cart is emptied.
    ASSERT_EQ(confirmRedemption(sn, "admin").refusal, QString());
    EXPECT_EQ(points(sn), 40);
    EXPECT_EQ(stock("G01"), "3.00");
    EXPECT_EQ(stock("G02"), "0.00");  // not stocked: no stock to take
    EXPECT_EQ(expiry(sn), "2026-10-01");
    EXPECT_EQ(rows("select count(*) from cy_dhsptmp"), 0);
}

TEST_F(RedemptionTest, AQuantityAboveStockNeedsTheQuestion)
{
    // The goods row as the service loads it; aboveStock compares a quantity with its stock of 5.
    const std::optional<RedeemGoods> mat = loadRedeemGoods("G01");
    ASSERT_TRUE(mat);
    // A quantity equal to stock is not above it; one more is.
    EXPECT_FALSE(aboveStock(*mat, 5));
    EXPECT_TRUE(aboveStock(*mat, 6));

    // Once the operator agreed, the line is taken and the stock goes below zero.
    const QString sn = member(300);
    // The service line itself accepts a quantity above stock. 7 × 30 = 210 points, and confirming
    // takes stock to 5 - 7 = -2.
    EXPECT_EQ(goods(sn, "G01", 7), "210");
    ASSERT_EQ(confirmRedemption(sn, "admin").refusal, QString());
    EXPECT_EQ(stock("G01"), "-2.00");
}

TEST_F(RedemptionTest, EveryLineGetsItsOwnMirrorRow)
{
    const QString sn = member(200, "2026-10-01");
    goods(sn, "G01", 2);
    days(sn, 100);
    goods(sn, "G02", 1);
    // The three cart lines are confirmed together, so done.lines counts 3.
    const Confirmation done = confirmRedemption(sn, "admin");
    ASSERT_EQ(done.refusal, QString());
    EXPECT_EQ(done.lines, 3);
    // 200 - 60 - 100 - 10 leaves 30 points. The 100 points at 50 per day add 2 days.
    EXPECT_EQ(points(sn), 30);
    EXPECT_EQ(expiry(sn), "2026-10-03");

    QStringList mirrors;
    // Joins each redemption to its mirror through dh_id. Ordering by redemption id puts the
    // mirrors in the order the lines were added.
    QSqlQuery q = db::exec(QStringLiteral("select b.g_sn,b.hx_dj,b.hx_sl,b.hx_zje,b.hx_dzl,b.hx_fkfs,b.hx_note,b.u_name,"
                                          "b.a_name,b.hx_rq,a.dh_rq,a.dh_note from cy_dhsp a,cy_hyxf b "
                                          "where b.dh_id=a.id and a.hy_sn=? order by a.id"),
                           {sn});
    while (q.next()) {
        mirrors << QStringList{q.value(0).toString(),
                               Money::fromDb(q.value(1)).toPlain(),
                               Money::fromDb(q.value(2)).toPlain(),
                               Money::fromDb(q.value(3)).toPlain(),
                               Money::fromDb(q.value(4)).toPlain(),
                               q.value(5).toString(),
                               q.value(6).toString(),
                               q.value(7).toString(),
                               q.value(8).toString()}
                       .join("|");
        // Each mirror carries the redemption's date and its note.
        EXPECT_EQ(q.value(9).toString(), q.value(10).toString());
        EXPECT_EQ(q.value(6).toString(), q.value(11).toString());
    }
    // Every mirror has a price and total of 0, hx_dzl of 1, hx_fkfs of 5 and operator admin. The
    // quantity comes from the line, and the days line counts as 1. Only the membership mirror has
    // a note.
    EXPECT_EQ(mirrors, (QStringList{"G01|0.00|2.00|0.00|1.00|5|||admin",
                                    "000000|0.00|1.00|0.00|1.00|5|会籍增加2天，截止日期是 2026-10-03||admin",
                                    "G02|0.00|1.00|0.00|1.00|5|||admin"}));
    EXPECT_EQ(rows("select count(*) from cy_hyxf where hy_sn=?", {sn}), 3);
}

TEST_F(RedemptionTest, ACartAboveThePointsOrEmptyIsRefused)
{
    // 100 points: lines of 60 and 50 points leave -10.
    const QString sn = member(100);
    goods(sn, "G01", 2);
    // The G01 line's id is taken right after adding it, before the days line raises max(id).
    const qint64 firstLine = db::scalar("select max(id) from cy_dhsptmp").toLongLong();
    days(sn, 50);
    EXPECT_EQ(cartPoints("admin"), 110);
    // Refused because 60 + 50 = 110 exceeds 100. The points, stock and expiry are unchanged, and
    // no redemption or mirror row is written.
    EXPECT_EQ(confirmRedemption(sn, "admin").refusal, redeemmsg::cartAbovePoints);
    EXPECT_EQ(points(sn), 100);
    EXPECT_EQ(stock("G01"), "5.00");
    EXPECT_EQ(expiry(sn), "2026-10-01");
    EXPECT_EQ(rows("select count(*) from cy_dhsp") + rows("select count(*) from cy_hyxf"), 0);

    // Deleting the line of 60 gives its points back to the cart's remainder.
    EXPECT_EQ(deleteCartLine("admin", firstLine), 60);
    // The line is already gone, so a second delete gives nothing back.
    EXPECT_EQ(deleteCartLine("admin", firstLine), 0);
    // Only the 50-point days line remains, leaving 100 - 50 = 50 points.
    EXPECT_EQ(confirmRedemption(sn, "admin").refusal, QString());
    EXPECT_EQ(points(sn), 50);

    // An empty cart writes nothing, not even a mirror of an earlier redemption.
    EXPECT_EQ(confirmRedemption(sn, "admin").refusal, redeemmsg::emptyCart);
    // The single mirror comes from the confirmation above; the empty cart added none.
    EXPECT_EQ(rows("select count(*) from cy_hyxf"), 1);
}

TEST_F(RedemptionTest, TheCartBelongsToItsOperator)
{
    const QString sn = member(100);
    goods(sn, "G01", 1, "admin");
    goods(sn, "G02", 1, "other");
    // Only admin's lines are cleared; other's G02 line of 10 points stays.
    clearCart("admin");
    EXPECT_EQ(cartPoints("admin"), 0);
    EXPECT_EQ(cartPoints("other"), 10);
    // The newest line belongs to "other", so deleting it as admin returns 0 and leaves it in
    // place.
    EXPECT_EQ(deleteCartLine("admin", db::scalar("select max(id) from cy_dhsptmp").toLongLong()), 0);
    fixtureWrite("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','other','100001','')");
    ASSERT_EQ(confirmRedemption(sn, "other").refusal, QString());
    // other's G02 line costs 10, leaving 90 points.
    EXPECT_EQ(points(sn), 90);
}

// Two desks, each on its own connection, confirm carts that each spend all
// of the member's 100 points at the same moment: one redemption is written,
// the other refused, and the points never go below zero.
TEST_F(RedemptionTest, TwoDesksRedeemingTheLastPointsOneWins)
{
    const QString sn = member(100);
    // Each desk's cart spends exactly 100 points. desk0 has 10 × G02 at 10 points each, and desk1
    // gets the 100-point days line once a_name is rewritten below.
    goods(sn, "G02", 10, "desk0");
    days(sn, 100);
    fixtureWrite("update cy_dhsptmp set a_name='desk1' where g_sn='000000'");
    // Each desk gets its own admin row, with a_sn "2desk0" or "2desk1".
    for (const char *desk : {"desk0", "desk1"})
        fixtureWrite("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values (?,?,'100001','')",
                     {QStringLiteral("2%1").arg(QLatin1String(desk)), QLatin1String(desk)});

    QString refusals[2];
    QString errors[2];
    // ready counts the threads that have tried to open their connection. Each thread waits for
    // both, so the two confirmations start together.
    std::atomic<int> ready{0};
    const QString path = dbPath();
    // Each thread opens its own named connection on the same database file and confirms as its
    // desk.
    const auto work = [&](int k) {
        const QString name = QStringLiteral("desk%1").arg(k);
        const db::OpenResult opened = db::openConnection(path, name);
        // Counted even when opening failed, so the other thread's wait loop still ends.
        ++ready;
        if (!opened.ok) {
            errors[k] = opened.error;
            return;
        }
        // The desk's connection is selected for the calls that follow and cleared again before it
        // is closed.
        db::useConnection(name);
        while (ready.load() < 2) std::this_thread::yield();
        try {
            // A database error is recorded instead of escaping the thread, where an uncaught
            // exception would end the process.
            refusals[k] = confirmRedemption(sn, name).refusal;
        } catch (const db::DbError &e) {
            errors[k] = e.message();
        }
        db::useConnection(QString());
        db::closeConnection(name);
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();

    EXPECT_EQ(errors[0] + errors[1], QString());
    // Exactly one desk is refused for lack of points, and the other is not refused.
    EXPECT_EQ(QStringList({refusals[0], refusals[1]}).filter(redeemmsg::cartAbovePoints).size(), 1);
    EXPECT_TRUE(refusals[0].isEmpty() || refusals[1].isEmpty());
    // The points reach exactly 0, with a single redemption and a single mirror written.
    EXPECT_EQ(points(sn), 0);
    EXPECT_EQ(rows("select count(*) from cy_dhsp"), 1);
    EXPECT_EQ(rows("select count(*) from cy_hyxf"), 1);
    // The loser's cart is kept for another try.
    EXPECT_EQ(rows("select count(*) from cy_dhsptmp"), 1);
}

TEST_F(RedemptionTest, DeletingARedemptionRestoresPointsStockAndDays)
{
    const QString sn = member(300, "2026-10-01");
    goods(sn, "G01", 2);
    // 150 points at 50 per day buy 3 days.
    days(sn, 150);  // 3 days
    ASSERT_EQ(confirmRedemption(sn, "admin").refusal, QString());
    // 300 - 60 - 150 leaves 90 points.
    EXPECT_EQ(points(sn), 90);
    EXPECT_EQ(stock("G01"), "3.00");
    EXPECT_EQ(expiry(sn), "2026-10-04");
    // An ordinary sale row for the member, linked to no redemption, shows that deletion removes
    // only mirrors.
    const qint64 sale =
        fixtureExec("insert into cy_hyxf (hy_sn,g_sn,hx_fkfs) values (?,'G01',1)", {sn}).lastInsertId().toLongLong();

    QList<qint64> ids;
    QSqlQuery q = db::exec("select id from cy_dhsp where hy_sn=? order by id", {sn});
    while (q.next()) ids << q.value(0).toLongLong();
    // The read is finished before the deletes write.
    q.finish();
    ASSERT_EQ(ids.size(), 2);

    // ids[0] is the goods line: 60 points come back (90 → 150) and stock returns to 5, while the
    // expiry is untouched.
    EXPECT_TRUE(deleteRedemption(sn, ids[0]));
    EXPECT_EQ(points(sn), 150);
    EXPECT_EQ(stock("G01"), "5.00");
    EXPECT_EQ(expiry(sn), "2026-10-04");
    // The days line returns 150 points (300 in all) and takes its 3 days back off the expiry.
    EXPECT_TRUE(deleteRedemption(sn, ids[1]));
    EXPECT_EQ(points(sn), 300);
    EXPECT_EQ(expiry(sn), "2026-10-01");
    // Only the mirror rows went; the member's sale stays.
    EXPECT_EQ(db::getScalar("select id from cy_hyxf where hy_sn=?", {sn}), QString::number(sale));
    EXPECT_EQ(rows("select count(*) from cy_hyxf"), 1);

    // Deleted again (another desk, a stale page): nothing moves twice.
    EXPECT_FALSE(deleteRedemption(sn, ids[0]));
    EXPECT_FALSE(deleteRedemption(sn, ids[1]));
    EXPECT_EQ(points(sn), 300);
    EXPECT_EQ(stock("G01"), "5.00");
    EXPECT_EQ(expiry(sn), "2026-10-01");
}

// Redemption rows written by hand, as earlier versions of the console left
// them: the points come back once, and days bought come off the expiry date
// when the member has one.
TEST_F(RedemptionTest, DeletingStoredRedemptions)
{
    // Writes a cy_dhsp row directly with quantity 1 and the given points and days, and returns its
    // id.
    const auto insert = [](const QString &sn, const QString &gSn, int jf, const QVariant &ts) {
        QSqlQuery q = fixtureExec("insert into cy_dhsp (hy_sn,g_sn,dh_jf,dh_sl,dh_ts) values (?,?,?,1,?)",
                               {sn, gSn, jf, ts});
        return q.lastInsertId().toLongLong();
    };
    {
        const QString sn = addMember(TestMember().points(Money::fromInt(20)));
        // The days column is left NULL for this goods-code row.
        const qint64 id = insert(sn, "000000", 50, QVariant());
        // One mirror is linked through dh_id and one row is not. Only the linked one is removed,
        // as the checks below show.
        fixtureWrite("insert into cy_hyxf (hy_sn,g_sn,dh_id) values (?,'000000',?)", {sn, id});
        fixtureWrite("insert into cy_hyxf (hy_sn,g_sn) values (?,'000000')", {sn});
        EXPECT_TRUE(deleteRedemption(sn, id));
        // 20 + the 50 redeemed points gives 70.
        EXPECT_EQ(points(sn), 70);
        EXPECT_EQ(rows("select count(*) from cy_dhsp where hy_sn=?", {sn}), 0);
        EXPECT_EQ(rows("select count(*) from cy_hyxf where hy_sn=? and dh_id is null", {sn}), 1);
        EXPECT_EQ(rows("select count(*) from cy_hyxf where hy_sn=?", {sn}), 1);
        EXPECT_FALSE(deleteRedemption(sn, id));
        EXPECT_EQ(points(sn), 70);
    }
    // 2026-12-31 minus 30 days is 2026-12-01. A goods line with 0 days leaves the date alone, and
    // an empty or NULL expiry stays empty.
    const struct {
        const char *name;
        const char *goods;
        int days;
        QVariant expiry;
        QString after;
    } cases[] = {
        {"membership days", "000000", 30, "2026-12-31", "2026-12-01"},
        {"goods", "G09", 0, "2026-12-31", "2026-12-31"},
        {"no expiry date", "000000", 30, "", ""},
        {"expiry never set", "000000", 30, QVariant(), ""},
    };
    for (const auto &c : cases) {
        const QString sn = addMember(TestMember().set("hy_dqrq", c.expiry));
        const qint64 id = insert(sn, c.goods, 60, c.days);
        EXPECT_TRUE(deleteRedemption(sn, id)) << c.name;
        EXPECT_EQ(expiry(sn), c.after) << c.name;
        // The 60 redeemed points come back once; the repeat delete below changes nothing.
        EXPECT_EQ(points(sn), 60) << c.name;
        EXPECT_FALSE(deleteRedemption(sn, id)) << c.name;
        EXPECT_EQ(expiry(sn), c.after) << c.name;
    }
}

// The operator at the desk: lines through both dialogs, the points label
// falling and rising with them, confirming refused while it is below zero.
TEST_F(RedemptionTest, TheDialogKeepsTheRemainderOfThePoints)
{
    // The rate is set before prepare: 50 points for 1 day.
    app::session().params.cs_dhjf = QStringLiteral("50");
    app::session().params.cs_dhts = QStringLiteral("1");
    const QString sn = member(100, "2026-10-01");
    TF_Dhsp dialog;
    ui::MessageRecorder messages;
    ASSERT_TRUE(dialog.prepare(sn));
    auto *label = child<QLabel>(&dialog, "hy_jf");
    EXPECT_EQ(label->text(), "100");
    ui::ListGrid *goodsList = dialog.goodsGrid();
    // G01, G02 and the membership entry "000000" are listed.
    EXPECT_EQ(goodsList->rowCount(), 3);
    // Makes the row whose g_sn matches current; without a match the current row stays as it was.
    const auto select = [&](const char *gSn) {
        for (int row = 0; row < goodsList->rowCount(); ++row)
            if (goodsList->value(row, "g_sn").toString() == QLatin1String(gSn)) goodsList->setCurrentRow(row);
    };

    // Two mats (60) through "添加兑换商品".
    select("G01");
    // Drives the quantity dialog that btnSele opens next.
    onNextModal([](QDialog *d) {
        child<QLineEdit>(d, "tsl")->setText("2");
        // Typing a quantity of 2 fills the points field with 2 × 30.
        EXPECT_EQ(child<QLineEdit>(d, "tdhjf")->text(), "60");
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&dialog, "btnSele")->click();
    // 100 - 60.
    EXPECT_EQ(label->text(), "40");

    // 50 points for a day through "积分换会籍".
    select("000000");
    onNextModal([](QDialog *d) {
        EXPECT_EQ(child<QLabel>(d, "dhbl")->text(), "使用50可兑换1天会籍");
        // With no points typed the preview shows 0 days and the unchanged expiry.
        EXPECT_EQ(child<QLabel>(d, "lMsg")->text(), "会籍增加0天，截止日期是 2026-10-01");
        child<QLineEdit>(d, "tjf")->setText("50");
        EXPECT_EQ(child<QLabel>(d, "lMsg")->text(), "会籍增加1天，截止日期是 2026-10-02");
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&dialog, "btnSele")->click();
    // 40 - 50 = -10. The label may go negative; the refusal only comes at confirmation.
    EXPECT_EQ(label->text(), "-10");
    EXPECT_EQ(dialog.cartGrid()->rowCount(), 2);

    child<QPushButton>(&dialog, "btnOK")->click();
    // Confirming is refused and the stored points stay at 100.
    EXPECT_EQ(messages.last(), redeemmsg::cartAbovePoints);
    EXPECT_EQ(points(sn), 100);

    // The mats go again: the label rises by their 60 points.
    dialog.cartGrid()->setCurrentRow(0);
    child<QPushButton>(&dialog, "btnDel")->click();
    // btnDel asks askDeleteLine before removing the line.
    EXPECT_EQ(messages.asked, QStringList{redeemmsg::askDeleteLine});
    // -10 + 60 returned by the deleted mats.
    EXPECT_EQ(label->text(), "50");
    child<QPushButton>(&dialog, "btnOK")->click();
    // Only the day line is written: 50 points left, the expiry a day later, and G01 stock
    // untouched.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(points(sn), 50);
    EXPECT_EQ(expiry(sn), "2026-10-02");
    EXPECT_EQ(stock("G01"), "5.00");
}

// With an exchange rate of 0 no days can be computed: the preview keeps its
// last text and "确定(F5)" says why nothing is added.
TEST_F(RedemptionTest, TheMembershipDialogWithoutARate)
{
    const QString sn = member(100, "2026-10-01");
    ui::MessageRecorder messages;
    TF_Dhsp_Hj dialog;
    app::session().params.cs_dhjf = QStringLiteral("50");
    app::session().params.cs_dhts = QStringLiteral("1");
    // prepare runs with the rate 50 points per 1 day.
    ASSERT_TRUE(dialog.prepare(sn, nullptr));
    auto *typed = child<QLineEdit>(&dialog, "tjf");
    typed->setText("60");
    // 60 points at 50 per day give 1 whole day.
    EXPECT_EQ(child<QLabel>(&dialog, "lMsg")->text(), "会籍增加1天，截止日期是 2026-10-02");

    // The rate changes to 0 after prepare, so the next edit cannot compute days and the preview
    // keeps its last text.
    app::session().params.cs_dhjf = QStringLiteral("0");
    typed->setText("100");
    EXPECT_EQ(child<QLabel>(&dialog, "lMsg")->text(), "会籍增加1天，截止日期是 2026-10-02");
    // Confirming reports noRate, the dialog is not accepted and admin's cart stays empty.
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(messages.last(), redeemmsg::noRate);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(cartPoints("admin"), 0);
}

}  // namespace
