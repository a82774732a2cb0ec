// An action lands whole or not at all. Each action that changes the ledgers
// is run with its first write failing, then its second, and so on until it
// runs through: after every failure the ledgers read exactly as before the
// action.
#include "db/writefault.h"
#include "desk/core/sale.h"
#include "goods/core/purchasing.h"
#include "members/core/leave.h"
#include "members/core/memberrecords.h"
#include "sale_fixture.h"
#include "services/core/coaching.h"
#include "services/core/lockers.h"
#include "services/core/redemption.h"

#include <functional>

using db::Money;

namespace {

// Every rental, renewal and leave date below is relative to this day.
const QDate today(2026, 3, 15);  // the fixed clock of DbTest

// One row of the table. `prepare` runs with no fault armed. `act` is then run again and again,
// with a fault at each successive write.
struct Action {
    const char *name;
    std::function<void()> prepare;  // runs whole before the faults
    // Actions that report success differently are adapted by `orRefusal`.
    std::function<QString()> act;    // the refusal; empty when done
};

// Builds a 30-day rental for member 100001, with rent 100 and deposit 50. `temporary` asks for a
// rental for the day.
services::RentRequest rental(const char *locker, bool temporary = false)
{
    services::RentRequest r;
    r.lockerSn = QString::fromLatin1(locker);
    r.hySn = "100001";
    r.begin = today;
    r.end = today.addDays(30);
    r.rent = Money::fromInt(100);
    r.deposit = Money::fromInt(50);
    r.operatorName = "admin";
    r.temporary = temporary;
    return r;
}

// An ASSERT inside a void helper returns only from the helper, so the test checks HasFatalFailure
// after `prepare`.
void rentA01() { ASSERT_EQ(services::rentLocker(rental("A01"), today).refusal, QString()); }

// Five 普拉提 lessons from 王教练 at 100 each. `gift` marks them as given rather than sold.
services::PurchaseInput lessons(bool gift = false)
{
    services::PurchaseInput in;
    in.hySn = "100001";
    in.coach = QStringLiteral("王教练");
    in.item = QStringLiteral("普拉提");
    in.quantity = 5;
    in.price = Money::fromInt(100);
    in.gift = gift;
    in.date = today;
    in.operatorName = "admin";
    return in;
}

void buyLessons() { ASSERT_EQ(services::buyLessons(lessons()), QString()); }

// Makes G01 redeemable for 10 points, gives member 100001 100 points, and puts two G01 in the
// redemption cart. The points reported back are not checked.
void redemptionCart()
{
    fixtureWrite("update cy_goods set g_dhsp=-1,g_dhjf=? where g_sn='G01'", {Money::fromInt(10).toDb()});
    fixtureWrite("update cy_hyxx set hy_jf=? where hy_sn='100001'", {Money::fromInt(100).toDb()});
    qint64 points = 0;
    ASSERT_EQ(services::addGoodsLine({"100001", "G01", 2, QString(), "admin"}, &points), QString());
}

members::NewLeave leave(const QDate &begin, const QDate &end)
{
    members::NewLeave l;
    l.cardNo = "HY001";
    l.hySn = "100001";
    l.begin = begin;
    l.end = end;
    l.operatorName = "admin";
    return l;
}

// The newest row's id, used to pick the row that `prepare` just wrote.
qint64 lastId(const char *table) { return db::scalar(QStringLiteral("select max(id) from %1").arg(QLatin1String(table))).toLongLong(); }

// Turns a success flag into the refusal convention: an empty string when done.
QString orRefusal(bool done, const char *refusal) { return done ? QString() : QString::fromLatin1(refusal); }

void nothing() {}

// A function-local static, so the table already exists when INSTANTIATE_TEST_SUITE_P reads its
// size and names.
const std::vector<Action> &actions()
{
    static const std::vector<Action> rows = {
        {"rent", nothing, [] { return services::rentLocker(rental("A01"), today).refusal; }},
        {"rent for the day", nothing, [] { return services::rentLocker(rental("A01", true), today).refusal; }},
        {"renew", rentA01,
         [] {
             services::RenewRequest r;
             r.hySn = "100001";
             r.newEnd = today.addDays(90);
             r.amount = Money::fromInt(80);
             r.operatorName = "admin";
             return services::renewLocker(r, today);
         }},
        {"replace", rentA01,
         [] {
             // Renting A02 with `replaceHeld` while A01, rented in `prepare`, is still held.
             services::RentRequest r = rental("A02");
             r.replaceHeld = true;
             return services::rentLocker(r, today).refusal;
         }},
        {"return", rentA01, [] { return services::returnLocker("A01", Money(), "admin").refusal; }},
        {"buy lessons", nothing, [] { return services::buyLessons(lessons()); }},
        {"gift lessons", nothing, [] { return services::buyLessons(lessons(true)); }},
        {"change coach", buyLessons,
         [] {
             return services::changeCoach("100001", QStringLiteral("王教练"), QStringLiteral("普拉提"),
                                          QStringLiteral("李教练"), false);
         }},
        {"take lessons", buyLessons,
         [] {
             services::LessonInput in;
             in.hySn = "100001";
             // The newest cy_sjjl row, which is the one `buyLessons` wrote in `prepare`.
             in.sjSn = db::getScalar("select sj_sn from cy_sjjl order by id desc limit 1");
             in.date = today;
             in.quantity = 2;
             in.operatorName = "admin";
             return services::takeLessons(in);
         }},
        {"redeem", redemptionCart, [] { return services::confirmRedemption("100001", "admin").refusal; }},
        {"delete a redemption",
         [] {
             redemptionCart();
             ASSERT_EQ(services::confirmRedemption("100001", "admin").refusal, QString());
         },
         [] { return orRefusal(services::deleteRedemption("100001", lastId("cy_dhsp")), "not deleted"); }},
        {"goods receipt",
         [] { ASSERT_EQ(goods::addPendingLine("admin", "G01", Money::fromInt(2), Money::fromInt(5)), QString()); },
         [] { return orRefusal(!goods::saveDocument(goods::Movement::Receipt, "admin").number.isEmpty(), "none"); }},
        {"supplier return",
         [] { ASSERT_EQ(goods::addPendingLine("admin", "G01", Money::fromInt(2), Money::fromInt(1)), QString()); },
         [] { return orRefusal(!goods::saveDocument(goods::Movement::Return, "admin").number.isEmpty(), "none"); }},
        {"add leave", nothing, [] { return members::addLeave(leave(QDate(2026, 4, 1), QDate(2026, 4, 10))); }},
        {"end leave early",
         [] { ASSERT_EQ(members::addLeave(leave(QDate(2026, 3, 10), QDate(2026, 3, 30))), QString()); },
         [] { return members::endLeaveEarly(lastId("cy_hyqj"), today); }},
        {"delete leave",
         [] { ASSERT_EQ(members::addLeave(leave(QDate(2026, 4, 1), QDate(2026, 4, 10))), QString()); },
         [] {
             return orRefusal(members::deleteLeave("100001", lastId("cy_hyqj")) == members::LeaveDeletion::Deleted,
                              "not deleted");
         }},
        {"card change", nothing,
         [] { return members::changeCard("100001", {"HY777", QString(), QString(), QString(), "admin"}); }},
        {"member delete", rentA01,
         [] {
             // deleteMember reports nothing, so `act` always returns empty. Success is judged only
             // by the ledgers changing.
             members::deleteMember("100001");
             return QString();
         }},
        {"sale",
         [] {
             desk::openCart("admin", "100001", desk::SaleMode::Sale);
             desk::AddLineRequest line;
             line.operatorName = "admin";
             line.hySn = "100001";
             line.gSn = "G01";
             line.quantity = Money::fromInt(2);
             line.discount = Money::fromInt(1);
             ASSERT_EQ(desk::addLine(line), QString());
         },
         [] {
             desk::Settlement s;
             s.operatorName = "admin";
             s.hySn = "100001";
             // The total is read back from the cart, so the settlement matches the line `prepare`
             // added.
             s.total = desk::cartTotal("admin");
             s.perPoint = Money::fromInt(10);
             return desk::settle(s).refusal;
         }},
    };
    return rows;
}

// Everything an action of the table may write, row by row.
std::string ledgers()
{
    // The eighteen tables are compared as one text dump.
    static const char *const tables[] = {"cy_hyxx", "cy_ygxx",  "cy_ygczjl", "cy_ygjf",     "cy_sjjl", "cy_sjxf",
                                         "cy_dhsp", "cy_dhsptmp", "cy_goods", "cy_hyxf",    "cy_jelj", "cy_jhd",
                                         "cy_tempspxf", "cy_hyqj", "cy_hybk", "cy_hyjfjl", "cy_log",  "cy_hygd"};
    std::string all;
    // Each table is dumped as its name line followed by its rows in id order.
    for (const char *table : tables)
        all += std::string(table) + ":\n" + queryRows(QStringLiteral("select * from %1 order by id").arg(QLatin1String(table))) + "\n";
    return all;
}

// The parameter indexes `actions()`.
class Atomicity : public SaleFixture, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        // The two coaches named by the lesson purchase and by the coach change.
        fixtureWrite("insert into cy_user (u_sn,u_name,du_sn) values ('200001',?,'100003')", {QStringLiteral("王教练")});
        fixtureWrite("insert into cy_user (u_sn,u_name,du_sn) values ('200002',?,'100003')", {QStringLiteral("李教练")});
        ASSERT_EQ(services::addItem(QStringLiteral("普拉提"), Money::fromInt(100)), QString());
        // Lockers A01 and A02, each with a deposit of 50.
        for (const char *locker : {"A01", "A02"})
            fixtureWrite("insert into cy_ygxx (yg_sn,yg_name,yg_yj,yg_zt,yg_zj,yg_note) values (?,?,?,0,0,'')",
                         {QString::fromLatin1(locker), QString::fromLatin1(locker), Money::fromInt(50).toDb()});
        // Gives member 100001 an expiry date later than every locker and leave date used below.
        fixtureWrite("update cy_hyxx set hy_dqrq='2026-12-31' where hy_sn='100001'");
    }
    void TearDown() override
    {
        // Disarming here means a test stopped early by an ASSERT cannot leave a fault armed for
        // teardown or the next test.
        db::failAtWrite(0);
        SaleFixture::TearDown();
    }
};

TEST_P(Atomicity, EachFailedWriteLeavesTheLedgersAsBefore)
{
    const Action &a = actions()[GetParam()];
    a.prepare();
    ASSERT_FALSE(HasFatalFailure()) << a.name;
    // The snapshot is taken after `prepare`, so only `act` is measured.
    const std::string before = ledgers();
    int writes = 0;
    // Here n is the write made to fail. If the action needs 60 or more writes, the loop ends with
    // `writes` still 0 and the check below fails.
    for (int n = 1; n <= 60; ++n) {
        db::failAtWrite(n);
        bool failed = false;
        QString refusal;
        // A refusal returned without an exception also leaves `failed` false, and then the
        // empty-refusal check below fails.
        try {
            refusal = a.act();
        } catch (const db::DbError &e) {
            failed = true;
            EXPECT_TRUE(e.message().contains(QStringLiteral("failed as planned"))) << a.name << ": "
                                                                                   << e.message().toStdString();
        }
        // Read before disarming: `reached` is true when writesBeforeFailure() reports zero. A run
        // that went through must not have reached it.
        const bool reached = db::writesBeforeFailure() == 0;
        db::failAtWrite(0);
        if (!failed) {
            // It ran through before its n-th write.
            EXPECT_FALSE(reached) << a.name;
            EXPECT_EQ(refusal, QString()) << a.name;
            EXPECT_NE(ledgers(), before) << a.name;
            // For example, if n = 4 is the first run that does not fail, the action made 3 writes.
            writes = n - 1;
            break;
        }
        // ASSERT stops at the first run that leaves changes behind, because later runs would start
        // from changed ledgers.
        ASSERT_EQ(ledgers(), before) << a.name << " failing at write " << n;
    }
    EXPECT_GE(writes, 1) << a.name << " wrote nothing";
}

// One test per row. Its name has every non-alphanumeric character turned into an underscore, so
// "rent for the day" becomes rent_for_the_day, a name gtest accepts.
INSTANTIATE_TEST_SUITE_P(Actions, Atomicity, ::testing::Range<size_t>(0, actions().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name = actions()[info.param].name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
