/*
 * Exercises the locker service against the test database. Helpers seed lockers and build a default
 * long-term rental, and each case then drives series creation, renting, replacing, returning,
 * renewing, staging for a new member, the automatic release and the overview and ledger queries,
 * checking the rows left in cy_ygxx, cy_ygczjl, cy_ygjf and cy_hyxx. Money columns hold ten
 * thousand units per whole amount, so a deposit of 50 reads 500000. The second part opens the
 * locker dialogs, fills their child widgets by object name and checks what ui::MessageRecorder
 * recorded; its preset answers settle any question a dialog asks. Dates run off the fixed clock,
 * which setNow moves when a rental must start earlier.
 */
#include "services/core/lockers.h"

#include "db/clock.h"
#include "db/money.h"
#include "db/parameters.h"
#include "db/routines.h"
#include "db/sql.h"
#include "members/core/memberrecords.h"
#include "support/testdb.h"

#include <QDate>

using namespace services;
using db::Money;

namespace {

const QDate today(2026, 3, 15);  // the fixed clock of DbTest

QString u8(const char *text) { return QString::fromUtf8(text); }

// Inserts a locker whose name is its number followed by a fixed suffix, with the deposit converted
// by toDb; the tests below treat state 0 as free, 1 as rented and 2 as unusable.
void addLocker(const char *sn, Money deposit = Money::fromInt(50), int state = 0)
{
    fixtureWrite("insert into cy_ygxx (yg_sn,yg_name,yg_yj,yg_zt,yg_zj,yg_note) values (?,?,?,?,0,'')",
                 {u8(sn), u8(sn) + u8("衣柜"), deposit.toDb(), state});
}

// A long-term rental from today to defaultRentalEnd(today), which the expectations show as
// 2026-04-14, thirty days on, with rent 100 and deposit 50; tests change single fields of it.
RentRequest longTerm(const QString &locker, const QString &hySn)
{
    RentRequest r;
    r.lockerSn = locker;
    r.hySn = hySn;
    r.begin = today;
    r.end = defaultRentalEnd(today);
    r.rent = Money::fromInt(100);
    r.deposit = Money::fromInt(50);
    r.note = u8("长租");
    r.operatorName = u8("admin");
    return r;
}

// The rows of a query, each line ended.
std::string rows(const QString &sql)
{
    const std::string text = queryRows(sql);
    // Adding one line end lets every expected row end with a newline; an empty result stays empty,
    // so a query with no rows compares to an empty string.
    return text.empty() ? text : text + "\n";
}

// The state comes back as text, so expectations compare it to "0", "1" and so on.
QString lockerState(const char *sn) { return db::getScalar("select yg_zt from cy_ygxx where yg_sn=?", {u8(sn)}); }
QString memberLocker(const QString &hySn)
{
    // Joins the member's locker number and end date with a slash, so "/" alone means the member
    // holds no locker.
    return db::getScalar("select yg_sn || '/' || yc_end from cy_hyxx where hy_sn=?", {hySn});
}

}  // namespace

class Lockers : public DbTest {};

TEST_F(Lockers, SeriesNumbersTakeTheWidthOfTheEndNumber)
{
    struct Case {
        const char *begin, *end;
        int count;
        const char *first, *last;
    };
    // The digits of the end number set the width, begin is zero-padded to it, and the count is end
    // minus begin plus one: 5..100 gives width 3 and 96 numbers, A005 to A100.
    const Case cases[] = {
        {"1", "12", 12, "A01", "A12"},
        {"5", "100", 96, "A005", "A100"},
        {"1", "9", 9, "A1", "A9"},
        {"7", "10000", 9994, "A00007", "A10000"},
        {"99998", "99999", 2, "A99998", "A99999"},
        {"3", "3", 1, "A3", "A3"},
    };
    for (const Case &c : cases) {
        LockerSeries s;
        // The spaces around the prefix are dropped, as the expected A01 shows.
        s.prefix = " A ";
        s.beginText = c.begin;
        s.endText = c.end;
        const QStringList numbers = seriesNumbers(s);
        ASSERT_EQ(numbers.size(), c.count) << c.begin << ".." << c.end;
        EXPECT_EQ(numbers.first(), u8(c.first));
        EXPECT_EQ(numbers.last(), u8(c.last));
    }
}

TEST_F(Lockers, SeriesSkipsExistingNumbersAndNamesTheNewOnes)
{
    addLocker("A03");
    addLocker("A05");
    LockerSeries s;
    s.prefix = "A";
    s.beginText = "1";
    s.endText = "06";
    s.deposit = Money::fromInt(20);
    s.note = u8(" 一楼 ");
    // A03 and A05 already exist, so they are reported as skipped and left alone while the other
    // four of 1..6 are created; the end text 06 sets width 2.
    const SeriesResult r = createLockerSeries(s);
    EXPECT_TRUE(r.refusal.isEmpty());
    EXPECT_EQ(r.created, QStringList({"A01", "A02", "A04", "A06"}));
    EXPECT_EQ(r.skipped, QStringList({"A03", "A05"}));
    // The new row holds the deposit of 20 as 200000, the number plus the suffix as its name, state
    // 0, and the note without its surrounding spaces.
    EXPECT_EQ(rows("select yg_sn,yg_name,yg_yj,yg_zt,yg_zj,yg_note from cy_ygxx where yg_sn='A04'"),
              u8("A04|A04衣柜|200000|0|0|一楼\n").toStdString());
    // Two existing lockers plus four new ones.
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygxx"), "6");

    // With nameWithSuffix off, the name is the bare number.
    s.nameWithSuffix = false;
    s.endText = "7";  // width 1: "A7"
    s.beginText = "7";
    createLockerSeries(s);
    EXPECT_EQ(db::getScalar("select yg_name from cy_ygxx where yg_sn='A7'"), "A7");
    // Running the same series again creates nothing more.
    EXPECT_TRUE(createLockerSeries(s).created.isEmpty());
    // The six lockers from before plus A7, created only once.
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygxx"), "7");
}

TEST_F(Lockers, SeriesStartingAboveItsEndCreatesNothing)
{
    LockerSeries s;
    s.prefix = "A";
    s.beginText = "12";
    s.endText = "3";
    // A begin above the end is refused before anything is written.
    const SeriesResult r = createLockerSeries(s);
    EXPECT_EQ(r.refusal, lockermsg::seriesBackwards());
    EXPECT_TRUE(r.created.isEmpty());
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygxx"), "0");
}

TEST_F(Lockers, RentingWithTheDefaultDatesWritesRentalPaymentMemberAndLocker)
{
    addLocker("A01");
    const QString hySn = addMember();
    // rentLocker receives today separately from the clock; one call writes the rental, the
    // payment, the member's locker fields and the locker state.
    const RentResult r = rentLocker(longTerm("A01", hySn), today);
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_TRUE(r.replaced.isEmpty());
    // yc_ts is the day count from begin to end, 30 here; yc_rq is the fixed clock time, 10:00 on
    // today.
    EXPECT_EQ(rows("select hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_zyzt,yc_note,yc_rq,a_name "
                        "from cy_ygczjl"),
              (hySn + u8("|A01|2026-03-15|2026-04-14|1000000|500000|30|0|0|长租|2026-03-15 10:00:00|admin\n"))
                  .toStdString());
    EXPECT_EQ(rows("select yg_sn,yj_rq,yj_zj,yj_yj,hy_sn,a_name from cy_ygjf"),
              (u8("A01|2026-03-15 10:00:00|1000000|500000|") + hySn + u8("|admin\n")).toStdString());
    EXPECT_EQ(memberLocker(hySn), "A01/2026-04-14");
    EXPECT_EQ(lockerState("A01"), "1");
    EXPECT_EQ(heldLocker(hySn), "A01");
}

TEST_F(Lockers, ALockerIsNeverRentedTwiceNorAMemberGivenASecondOne)
{
    addLocker("A01");
    addLocker("A02");
    addLocker("A03", Money::fromInt(50), 2);  // damaged
    const QString first = addMember(), second = addMember();
    ASSERT_TRUE(rentLocker(longTerm("A01", first), today).refusal.isEmpty());

    // Neither another member nor the holder can rent the same locker again, and a locker in state
    // 2 is refused with the same message.
    EXPECT_EQ(rentLocker(longTerm("A01", second), today).refusal, lockermsg::notFree());
    EXPECT_EQ(rentLocker(longTerm("A01", first), today).refusal, lockermsg::notFree());
    EXPECT_EQ(rentLocker(longTerm("A03", second), today).refusal, lockermsg::notFree());
    // A member who already holds A01 is refused any second locker, long-term or temporary, and the
    // message names the held number.
    EXPECT_EQ(rentLocker(longTerm("A02", first), today).refusal, lockermsg::alreadyHolds("A01"));
    RentRequest temporary = longTerm("A02", first);
    temporary.temporary = true;
    EXPECT_EQ(rentLocker(temporary, today).refusal, lockermsg::alreadyHolds("A01"));

    // Only the first rental left rows behind; none of the refusals wrote anything.
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygczjl"), "1");
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygjf"), "1");
    EXPECT_EQ(lockerState("A02"), "0");
    EXPECT_TRUE(heldLocker(second).isEmpty());
}

TEST_F(Lockers, RefusalsOfTheRentalDialogs)
{
    addLocker("A01");
    const QString hySn = addMember();
    struct Case {
        QString hySn;
        QDate begin, end;
        QString refusal;
    };
    // Each case fails exactly one check: no member, an unknown member, an end before today, or a
    // begin after the end.
    const Case cases[] = {
        {QString(), today, today, lockermsg::noMember()},
        {u8("999999"), today, today, lockermsg::memberMissing()},
        {hySn, today.addDays(-3), today.addDays(-1), lockermsg::endBeforeToday()},
        {hySn, today.addDays(2), today.addDays(1), lockermsg::beginAfterEnd()},
    };
    for (const Case &c : cases) {
        RentRequest r = longTerm("A01", c.hySn);
        r.begin = c.begin;
        r.end = c.end;
        EXPECT_EQ(rentLocker(r, today).refusal, c.refusal);
    }
    // None of the refused requests wrote a row or changed the locker.
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygczjl"), "0");
    EXPECT_EQ(lockerState("A01"), "0");

    // An end date of today is accepted.
    RentRequest r = longTerm("A01", hySn);
    r.end = today;
    EXPECT_TRUE(rentLocker(r, today).refusal.isEmpty());
    // With begin and end both today, the day count is 0.
    EXPECT_EQ(db::getScalar("select yc_ts from cy_ygczjl"), "0");
}

TEST_F(Lockers, ReplacingTheMembersLockerEndsTheOldRentalAndRefundsItsDeposit)
{
    addLocker("A01", Money::fromInt(50));
    addLocker("B01", Money::fromInt(80));
    const QString hySn = addMember();
    ASSERT_TRUE(rentLocker(longTerm("A01", hySn), today).refusal.isEmpty());
    // The clock moves on five days, so the replacing rows carry 2026-03-20 09:00:00.
    setNow("2026-03-20 09:00:00");
    const QDate later(2026, 3, 20);

    RentRequest r = longTerm("B01", hySn);
    r.begin = later;
    r.end = later.addDays(30);
    r.deposit = Money::fromInt(80);
    // replaceHeld makes the member give up A01 instead of being refused with alreadyHolds.
    r.replaceHeld = true;
    const RentResult result = rentLocker(r, later);
    ASSERT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
    EXPECT_EQ(result.replaced, "A01");

    EXPECT_EQ(lockerState("A01"), "0");
    EXPECT_EQ(lockerState("B01"), "1");
    EXPECT_EQ(memberLocker(hySn), "B01/2026-04-19");
    // The old rental row gets yc_th 1, a return row for A01 refunds its deposit as -500000 with
    // yc_zt 1 and yc_th 0, and the new B01 row holds the deposit of 80 with yc_th empty.
    EXPECT_EQ(rows("select yg_sn,yc_zj,yc_yj,yc_ts,yc_zt,yc_zyzt,yc_th,yc_rq from cy_ygczjl order by id"),
              "A01|1000000|500000|30|0|0|1|2026-03-15 10:00:00\n"
              "A01|0|-500000|0|1|0|0|2026-03-20 09:00:00\n"
              "B01|1000000|800000|30|0|0||2026-03-20 09:00:00\n");
    // Each rental row has a matching payment: the rent and deposit for A01, its refund, then B01.
    EXPECT_EQ(rows("select yg_sn,yj_zj,yj_yj from cy_ygjf order by id"),
              "A01|1000000|500000\nA01|0|-500000\nB01|1000000|800000\n");
}

TEST_F(Lockers, AnOverdueReturnTakesTheLateFeeAndRefundsTheDeposit)
{
    addLocker("A01", Money::fromInt(50));
    const QString hySn = addMember();
    RentRequest r = longTerm("A01", hySn);
    r.begin = QDate(2026, 2, 1);
    r.end = QDate(2026, 3, 11);
    setNow("2026-02-01 09:00:00");
    // The rental ends on 2026-03-11 and is booked with the clock on its first day, so today,
    // 2026-03-15, is four days past its end.
    ASSERT_TRUE(rentLocker(r, QDate(2026, 2, 1)).refusal.isEmpty());
    setNow("2026-03-15 10:00:00");
    fixtureWrite("update cy_xtcs set cs_ygje=?", {Money::fromInt(2).toDb()});

    const HeldRental held = heldRental("A01");
    EXPECT_EQ(held.hySn, hySn);
    EXPECT_EQ(held.endDate, "2026-03-11");
    // overdueDays counts from the stored end text 2026-03-11 to today, giving 4.
    const int days = overdueDays(held.endDate, today);
    EXPECT_EQ(days, 4);
    EXPECT_EQ(lockermsg::overdue(days), u8("衣柜已超期4天"));
    // Four overdue days at a rate of 2 give a fee of 8.
    const Money fee = lateFee("2", days);
    EXPECT_EQ(fee, Money::fromInt(8));

    const ReturnResult result = returnLocker("A01", fee, "clerk");
    ASSERT_TRUE(result.refusal.isEmpty());
    EXPECT_EQ(result.hySn, hySn);
    // The return books the fee of 8 as 80000 and the deposit refund of 50 as -500000 in one
    // payment row.
    EXPECT_EQ(rows("select yj_zj,yj_yj,a_name,hy_sn from cy_ygjf order by id desc limit 1"),
              (u8("80000|-500000|admin|") + hySn + "\n").toStdString());
    EXPECT_EQ(rows("select hy_sn,yg_sn,yc_zj,yc_yj,yc_ts,yc_zt,yc_zyzt,a_name from cy_ygczjl order by id desc limit 1"),
              (hySn + u8("|A01|80000|-500000|0|1|0|admin\n")).toStdString());
    // The first row, the rental itself, is marked with yc_th 1.
    EXPECT_EQ(db::getScalar("select yc_th from cy_ygczjl order by id limit 1"), "1");
    EXPECT_EQ(memberLocker(hySn), "/");
    EXPECT_EQ(lockerState("A01"), "0");
    // Nobody holds it now.
    EXPECT_EQ(returnLocker("A01", Money(), "admin").refusal, lockermsg::notRented());
}

TEST_F(Lockers, OverdueDaysAndLateFees)
{
    struct Case {
        const char *end;
        int days;
    };
    // An end of today or later counts as 0 days, 2026-02-28 is 15 days before 2026-03-15, and an
    // empty end is not overdue.
    const Case cases[] = {{"2026-03-15", 0}, {"2026-03-16", 0}, {"2026-03-14", 1}, {"2026-02-28", 15}, {"", 0}};
    for (const Case &c : cases) EXPECT_EQ(overdueDays(c.end, today), c.days) << c.end;
    // The fee is rate times days, 2.5 × 3 = 7.5; an empty rate or zero days gives an empty Money.
    EXPECT_EQ(lateFee("2.5", 3), *Money::parse("7.5"));
    EXPECT_EQ(lateFee("", 3), Money());
    EXPECT_EQ(lateFee("5", 0), Money());
}

TEST_F(Lockers, TheReturnActsOnTheCurrentHoldersOwnRow)
{
    addLocker("A01", Money::fromInt(50));
    const QString earlier = addMember(), holder = addMember();
    // An earlier member rented and returned the locker.
    setNow("2026-01-05 09:00:00");
    RentRequest old = longTerm("A01", earlier);
    old.begin = QDate(2026, 1, 5);
    old.end = QDate(2026, 2, 5);
    ASSERT_TRUE(rentLocker(old, QDate(2026, 1, 5)).refusal.isEmpty());
    // The earlier member's rental and return leave two rows before the holder's rental.
    ASSERT_TRUE(returnLocker("A01", Money(), "admin").refusal.isEmpty());
    // The holder rents it now; another operator then stages it for a member
    // being added, which leaves a later row of the locker.
    setNow("2026-03-15 10:00:00");
    RentRequest now = longTerm("A01", holder);
    now.deposit = Money::fromInt(60);
    ASSERT_TRUE(rentLocker(now, today).refusal.isEmpty());
    // The holder's row is the newest one until the staged row below is added.
    const int holderRow = db::getScalar("select max(id) from cy_ygczjl").toInt();
    // A staged row for the same locker under hy_sn temp, with a later id and a larger deposit,
    // which heldRental must not pick.
    fixtureWrite("insert into cy_ygczjl (hy_sn,yg_sn,yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zt,yc_rq,yc_zyzt,a_name) "
                "values ('temp','A01','2026-03-15','2026-04-14',0,990000,30,0,'2026-03-15 10:00:00',0,'other')");

    const HeldRental held = heldRental("A01");
    // heldRental returns the holder's row with its deposit of 60, not the locker's newest row.
    EXPECT_EQ(held.recordId, holderRow);
    EXPECT_EQ(held.deposit, Money::fromInt(60));
    ASSERT_TRUE(returnLocker("A01", Money(), "admin").refusal.isEmpty());
    EXPECT_EQ(db::getScalar("select yc_th from cy_ygczjl where id=?", {holderRow}), "1");
    EXPECT_EQ(rows("select hy_sn,yc_yj from cy_ygczjl where yc_zt=1 order by id desc limit 1"),
              (holder + "|-600000\n").toStdString());
    // The return leaves the staged row untouched.
    EXPECT_EQ(db::getScalar("select yc_th from cy_ygczjl where hy_sn='temp'"), "");
    // The earlier member still has a rental row and a return row.
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygczjl where hy_sn=?", {earlier}), "2");
}

TEST_F(Lockers, RenewalAddsAmountAndLateFeeToTheRentalRow)
{
    addLocker("A01", Money::fromInt(50));
    const QString hySn = addMember();
    RentRequest r = longTerm("A01", hySn);
    r.begin = QDate(2026, 2, 13);
    r.end = QDate(2026, 3, 13);
    setNow("2026-02-13 09:00:00");
    ASSERT_TRUE(rentLocker(r, QDate(2026, 2, 13)).refusal.isEmpty());
    setNow("2026-03-15 10:00:00");
    fixtureWrite("update cy_xtcs set cs_ygje=?", {Money::fromInt(5).toDb()});

    const HeldRental held = memberRental(hySn);
    // memberRental finds the rental through the member; a recordId of 0 would mean none was found.
    ASSERT_NE(held.recordId, 0);
    // The proposal is three months after the old end, 2026-03-13, not after today.
    EXPECT_EQ(proposedRenewalEnd(held.endDate, today), QDate(2026, 6, 13));
    const Money fee = lateFee("5", overdueDays(held.endDate, today));
    // The rental ended 2026-03-13, two days ago, so at 5 per day the fee is 10.
    EXPECT_EQ(fee, Money::fromInt(10));

    RenewRequest renew;
    renew.hySn = hySn;
    renew.newEnd = QDate(2026, 6, 13);
    renew.amount = Money::fromInt(100);
    renew.fee = fee;
    renew.operatorName = "clerk";
    ASSERT_TRUE(renewLocker(renew, today).isEmpty());
    // Renewal changes the rental row in place: the end moves to 2026-06-13, the rent grows to 100
    // + 100 + 10 = 210 (2100000), and yc_ts keeps the 28 days of the first period.
    EXPECT_EQ(rows("select yc_begin,yc_end,yc_zj,yc_ts from cy_ygczjl"), "2026-02-13|2026-06-13|2100000|28\n");
    // The new payment holds the amount plus the fee, 110, and no deposit.
    EXPECT_EQ(rows("select yg_sn,yj_zj,yj_yj,hy_sn,a_name from cy_ygjf order by id desc limit 1"),
              (u8("A01|1100000|0|") + hySn + "|clerk\n").toStdString());
    EXPECT_EQ(memberLocker(hySn), "A01/2026-06-13");
}

TEST_F(Lockers, RenewalRefusals)
{
    addLocker("A01");
    const QString holder = addMember(), other = addMember();
    ASSERT_TRUE(rentLocker(longTerm("A01", holder), today).refusal.isEmpty());
    RenewRequest renew;
    renew.hySn = other;
    renew.newEnd = today.addMonths(3);
    renew.amount = Money::fromInt(100);
    // A member who holds no locker is refused, even while another member rents one.
    EXPECT_EQ(renewLocker(renew, today), lockermsg::holdsNone());
    renew.hySn = holder;
    renew.newEnd = today.addDays(-1);
    // A new end before today is refused, and neither refusal wrote a payment.
    EXPECT_EQ(renewLocker(renew, today), lockermsg::endBeforeToday());
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygjf"), "1");
    EXPECT_EQ(memberLocker(holder), "A01/2026-04-14");

    // A rental that the automatic release ended is not renewed.
    fixtureWrite("update cy_hyxx set yg_sn='',yc_end='' where hy_sn=?", {holder});
    // With the member's locker fields cleared, renewal is refused even though the locker and
    // rental rows are unchanged, so renewLocker goes by the member's own record.
    renew.newEnd = today;
    EXPECT_EQ(renewLocker(renew, today), lockermsg::holdsNone());
}

TEST_F(Lockers, RenewalProposesThreeMonthsLaterKeepingMonthEnds)
{
    struct Case {
        const char *end, *proposed;
    };
    // The end moves three months on, and a day missing from the target month falls back to that
    // month's last day: 2026-01-31 gives 2026-04-30, 2027-11-30 gives the leap day 2028-02-29, and
    // 2026-10-31 keeps 2027-01-31. An empty end counts from today, 2026-03-15, giving 2026-06-15.
    const Case cases[] = {
        {"2026-03-13", "2026-06-13"}, {"2026-11-30", "2027-02-28"}, {"2027-11-30", "2028-02-29"},
        {"2026-01-31", "2026-04-30"}, {"2026-10-31", "2027-01-31"}, {"", "2026-06-15"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(proposedRenewalEnd(c.end, today).toString("yyyy-MM-dd"), u8(c.proposed)) << c.end;
}

TEST_F(Lockers, ATemporaryRentalIsForTodayWithTheDepositOnly)
{
    addLocker("A01", Money::fromInt(20));
    const QString hySn = addMember();
    RentRequest r = longTerm("A01", hySn);
    r.temporary = true;
    r.begin = r.end = QDate(2026, 5, 1);  // not used for the day's locker
    r.deposit = Money::fromInt(20);
    ASSERT_TRUE(rentLocker(r, today).refusal.isEmpty());
    // Begin and end become today and the rent is 0, so only the deposit of 20 is taken; yc_ts is 1
    // and yc_zyzt is 1.
    EXPECT_EQ(rows("select yc_begin,yc_end,yc_zj,yc_yj,yc_ts,yc_zyzt,yc_th from cy_ygczjl"),
              "2026-03-15|2026-03-15|0|200000|1|1|0\n");
    EXPECT_EQ(rows("select yj_zj,yj_yj from cy_ygjf"), "0|200000\n");
    EXPECT_EQ(memberLocker(hySn), "A01/2026-03-15");
    // An empty filter with state -1 lists every locker, and this one shows as Temporary.
    const QList<LockerTile> tiles = lockerOverview(QString(), -1, today);
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].kind, TileKind::Temporary);
    EXPECT_TRUE(heldRental("A01").temporary);
}

TEST_F(Lockers, TheOverviewShowsStatesHoldersAndOverdueRentals)
{
    addLocker("A01");
    addLocker("A02", Money(), 1);  // marked rented, nobody holds it
    addLocker("A03", Money(), 2);
    addLocker("A04", Money(), 2);
    addLocker("B01");
    // This holder is set only through the member's fields and the locker's state, with no rental
    // row behind it.
    const QString holder = addMember(TestMember().name(u8("王芳")).set("yg_sn", "A01").set("yc_end", "2026-03-20"));
    fixtureWrite("update cy_ygxx set yg_zt=1 where yg_sn='A01'");
    addMember(TestMember().set("yg_sn", "A04").set("yc_end", "2026-03-14"));

    // The filter a0 matches A01 to A04 but not B01, so case does not matter; the tiles come in
    // number order.
    const QList<LockerTile> tiles = lockerOverview("a0", -1, today);
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0].stateText, u8("已租"));
    EXPECT_EQ(tiles[0].holderSn, holder);
    EXPECT_EQ(tiles[0].holderName, u8("王芳"));
    EXPECT_EQ(tiles[0].kind, TileKind::Rented);
    EXPECT_TRUE(tiles[0].canRenew() && tiles[0].canReturn() && !tiles[0].canRent());
    // A02 is marked rented but nobody holds it, so it has no state text and counts as free.
    EXPECT_EQ(tiles[1].stateText, "");
    EXPECT_EQ(tiles[1].kind, TileKind::Free);
    EXPECT_TRUE(tiles[1].canRent() && !tiles[1].canReturn());
    EXPECT_EQ(tiles[2].kind, TileKind::Unusable);
    EXPECT_FALSE(tiles[2].canRent() || tiles[2].canRenew() || tiles[2].canReturn());
    // A04 is in state 2, but its holder's end date of 2026-03-14 has passed, and Overdue takes
    // precedence.
    EXPECT_EQ(tiles[3].kind, TileKind::Overdue);  // whatever its state

    // State 2 selects A03 and A04.
    EXPECT_EQ(lockerOverview(QString(), 2, today).size(), 2);
    // A filter of % finds no locker, so it does not act as a wildcard.
    EXPECT_EQ(lockerOverview("%", -1, today).size(), 0);
}

TEST_F(Lockers, ARentedLockerIsNeitherDeletedNorRenumbered)
{
    addLocker("A01");
    addLocker("A02");
    const QString hySn = addMember();
    ASSERT_TRUE(rentLocker(longTerm("A01", hySn), today).refusal.isEmpty());
    const int a01 = db::getScalar("select id from cy_ygxx where yg_sn='A01'").toInt();
    const int a02 = db::getScalar("select id from cy_ygxx where yg_sn='A02'").toInt();

    // The list holds a free and a rented locker; the refusal names A01, and the unchanged count
    // shows that A02 was not deleted either.
    EXPECT_EQ(deleteLockers({a02, a01}), lockermsg::rentedNoDelete("A01"));
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygxx"), "2");

    LockerEdit e{a01, "A09", u8("新名"), Money::fromInt(10), 1, QString()};
    // Renumbering the rented A01 is refused.
    EXPECT_EQ(modifyLocker(e), lockermsg::rentedNoRenumber());
    e.sn = "A02";
    EXPECT_EQ(modifyLocker(e), lockermsg::numberTaken());
    // A number made only of spaces counts as missing.
    e.sn = " ";
    EXPECT_EQ(modifyLocker(e), lockermsg::numberMissing());
    e.sn = "A01";
    e.name = "";
    EXPECT_EQ(modifyLocker(e), lockermsg::nameMissing());
    // Keeping the number, the rest changes.
    e.name = u8("新名");
    // Keeping its number, the rented locker takes the new name and a deposit of 10, stored as
    // 100000.
    EXPECT_TRUE(modifyLocker(e).isEmpty());
    EXPECT_EQ(rows("select yg_sn,yg_name,yg_yj from cy_ygxx where id=" + QString::number(a01)),
              u8("A01|新名|100000\n").toStdString());
    // A free locker may take a new number and be deleted.
    LockerEdit free{a02, "A12", u8("A12衣柜"), Money(), 0, QString()};
    EXPECT_TRUE(modifyLocker(free).isEmpty());
    EXPECT_TRUE(deleteLockers({a02}).isEmpty());
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygxx"), "1");
}

TEST_F(Lockers, ANewMemberTakesOverTheStagedRental)
{
    addLocker("A01", Money::fromInt(30));
    // The staged rental is booked under the member number temp, because the member does not exist
    // yet.
    RentRequest r = longTerm("A01", "temp");
    r.deposit = Money::fromInt(30);
    ASSERT_TRUE(stageRental(r, today).isEmpty());
    ASSERT_TRUE(stageRental(r, today).isEmpty());  // a second choice replaces the first
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygczjl where hy_sn='temp'"), "1");
    // Staging leaves the locker in state 0, and the single payment row checked below appears only
    // once the member is created.
    EXPECT_EQ(lockerState("A01"), "0");

    members::MemberData m;
    m.cardNo = "C001";
    m.name = u8("李雷");
    m.typeKey = "01";
    m.joinDate = today;
    m.operatorName = "admin";
    m.lockerSn = "A01";
    // createMember with a lockerSn takes over the staged row: the row gets the new member number,
    // the payment is written and the locker turns to state 1.
    const members::CreateResult created = members::createMember(m);
    ASSERT_TRUE(created.message.isEmpty()) << created.message.toStdString();
    EXPECT_EQ(memberLocker(created.hySn), "A01/2026-04-14");
    EXPECT_EQ(lockerState("A01"), "1");
    EXPECT_EQ(db::getScalar("select hy_sn from cy_ygczjl"), created.hySn);
    EXPECT_EQ(rows("select yg_sn,yj_zj,yj_yj,hy_sn from cy_ygjf"),
              (u8("A01|1000000|300000|") + created.hySn + "\n").toStdString());
    EXPECT_EQ(heldRental("A01").hySn, created.hySn);
}

TEST_F(Lockers, AStagedLockerRentedMeanwhileStopsTheNewMember)
{
    addLocker("A01");
    ASSERT_TRUE(stageRental(longTerm("A01", "temp"), today).isEmpty());
    const QString other = addMember();
    ASSERT_TRUE(rentLocker(longTerm("A01", other), today).refusal.isEmpty());

    members::MemberData m;
    m.cardNo = "C002";
    m.name = u8("韩梅");
    m.typeKey = "01";
    m.joinDate = today;
    m.operatorName = "admin";
    m.lockerSn = "A01";
    // Another member rented the staged locker in the meantime, so member creation is refused with
    // notFree and no member row is written.
    EXPECT_EQ(members::createMember(m).message, lockermsg::notFree());
    EXPECT_EQ(db::getScalar("select count(*) from cy_hyxx where hy_bh='C002'"), "0");
    EXPECT_EQ(heldRental("A01").hySn, other);
    // Staging again is refused as well, because the locker is no longer free.
    EXPECT_EQ(stageRental(longTerm("A01", "temp"), today), lockermsg::notFree());
}

TEST_F(Lockers, TheAutomaticReleaseEndsTheHoldSoNeitherReturnNorRenewalFindsIt)
{
    addLocker("A01");
    addLocker("A02");
    const QString ended = addMember(), running = addMember();
    RentRequest r = longTerm("A01", ended);
    r.end = today;  // its last day is today
    ASSERT_TRUE(rentLocker(r, today).refusal.isEmpty());
    ASSERT_TRUE(rentLocker(longTerm("A02", running), today).refusal.isEmpty());
    db::Parameters p;
    p.cs_ygky = "True";
    // With cs_ygky on, refreshStatuses ends rentals whose last day has come: A01 ends today and is
    // released, while A02 runs to 2026-04-14 and stays rented.
    db::refreshStatuses(p);

    EXPECT_EQ(lockerState("A01"), "0");
    EXPECT_EQ(memberLocker(ended), "/");
    EXPECT_EQ(lockerState("A02"), "1");
    // The release cleared both the locker state and the member's fields, so neither the return nor
    // the renewal finds a rental to act on.
    EXPECT_EQ(returnLocker("A01", Money(), "admin").refusal, lockermsg::notRented());
    RenewRequest renew;
    renew.hySn = ended;
    renew.newEnd = today.addMonths(1);
    EXPECT_EQ(renewLocker(renew, today), lockermsg::holdsNone());
    // The ledger keeps the rental as it was; the locker may be rented again.
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygczjl where yg_sn='A01'"), "1");
    EXPECT_TRUE(rentLocker(longTerm("A01", ended), today).refusal.isEmpty());
}

TEST_F(Lockers, RentalRecordsAndPaymentsFollowTheirFilters)
{
    addLocker("A01");
    addLocker("B01");
    const QString wang = addMember(TestMember().name(u8("王芳")).set("hy_jm", "WF"));
    const QString li = addMember(TestMember().name(u8("李雷")).set("hy_jm", "LL"));
    ASSERT_TRUE(rentLocker(longTerm("A01", wang), today).refusal.isEmpty());
    ASSERT_TRUE(rentLocker(longTerm("B01", li), today).refusal.isEmpty());
    // Returning B01 adds a third rental row and a third payment, all dated 2026-03-15.
    ASSERT_TRUE(returnLocker("B01", Money::fromInt(3), "admin").refusal.isEmpty());

    // Wraps a statement's SQL in a subquery and counts its rows using the same binds.
    const auto count = [](const db::Statement &s) {
        return db::getScalar("select count(*) from (" + s.sql + ") x", s.binds).toInt();
    };
    // State -1 takes all three rows, 0 the two rentals and 1 the single return.
    EXPECT_EQ(count(rentalRecordsStatement("", "2026-03-15", "2026-03-15", -1)), 3);
    EXPECT_EQ(count(rentalRecordsStatement("", "2026-03-15", "2026-03-15", 0)), 2);
    EXPECT_EQ(count(rentalRecordsStatement("", "2026-03-15", "2026-03-15", 1)), 1);
    // b0 matches B01 in any case, giving its rental and its return.
    EXPECT_EQ(count(rentalRecordsStatement("b0", "2026-03-15", "2026-03-15", -1)), 2);
    EXPECT_EQ(count(rentalRecordsStatement("", "2026-03-16", "2026-03-31", -1)), 0);
    EXPECT_EQ(count(lockerPaymentsStatement("", "", "2026-03-01", "2026-03-15")), 3);
    // The member filter ll matches hy_jm LL of the B01 renter, whose rental and return give two
    // payments.
    EXPECT_EQ(count(lockerPaymentsStatement("", "ll", "2026-03-01", "2026-03-15")), 2);
    // Locker A combined with the name part 王 leaves only the A01 rental.
    EXPECT_EQ(count(lockerPaymentsStatement("A", u8("王"), "2026-03-01", "2026-03-15")), 1);
    EXPECT_EQ(count(lockerPaymentsStatement("", "%", "2026-03-01", "2026-03-15")), 0);
}

// ---------------------------------------------------------------- screens

#include "app/core/session.h"
#include "services/tf_hygl_yg.h"
#include "services/tf_hyxf_ygtg.h"
#include "services/tf_hyxf_ygxf.h"
#include "services/tf_yggl.h"
#include "services/tf_yggl_cz.h"
#include "services/tf_ygxx_add.h"
#include "support/modal.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Each test records the messages and questions the dialogs show.
class LockerScreens : public DbTest {
protected:
    ui::MessageRecorder messages;
};

TEST_F(LockerScreens, TheSeriesDialogCreatesTwelveLockersAndRefusesABackwardSeries)
{
    TF_Ygxx_Add dialog;
    dialog.prepare();
    child<QLineEdit>(&dialog, "tPix")->setText("A");
    child<QLineEdit>(&dialog, "tBegin")->setText("12");
    child<QLineEdit>(&dialog, "tEnd")->setText("1");
    dialog.btnOKClick();
    // A begin of 12 above an end of 1 is refused with the service's message, the dialog is not
    // accepted, and nothing is written.
    EXPECT_EQ(messages.last(), lockermsg::seriesBackwards());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(db::getScalar("select count(*) from cy_ygxx"), "0");

    child<QLineEdit>(&dialog, "tBegin")->setText("1");
    child<QLineEdit>(&dialog, "tEnd")->setText("12");
    child<QLineEdit>(&dialog, "tyj")->setText("30");
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The deposit of 30 is stored as 300000 on all twelve lockers.
    EXPECT_EQ(rows("select min(yg_sn),max(yg_sn),count(*),max(yg_yj) from cy_ygxx"), "A01|A12|12|300000\n");
}

TEST_F(LockerScreens, RentingFromTheOverviewAsksBeforeGivingUpTheMembersLocker)
{
    addLocker("A01");
    addLocker("A02");
    const QString hySn = addMember(TestMember().name(u8("张三")));
    ASSERT_TRUE(rentLocker(longTerm("A01", hySn), today).refusal.isEmpty());

    TF_Yggl overview;
    overview.prepare();
    ASSERT_TRUE(overview.selectTile("A02"));
    // A free locker enables renting but not returning.
    EXPECT_TRUE(child<QPushButton>(&overview, "btn_Ygcz")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&overview, "btn_Ygtg")->isEnabled());
    ASSERT_TRUE(overview.selectTile("A01"));
    // The rented A01 disables renting and enables renewal.
    EXPECT_FALSE(child<QPushButton>(&overview, "btn_Ygcz")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&overview, "btn_Ygxf")->isEnabled());
    EXPECT_EQ(overview.currentTile()->holderName, u8("张三"));

    TF_Yggl_Cz rent;
    ASSERT_TRUE(rent.prepare("A02"));
    rent.btnSaveClick();
    // Saving with no member chosen is refused first.
    EXPECT_EQ(messages.last(), lockermsg::noMember());
    rent.takeMember(hySn);
    // The recorder answers no to the replace question, so the member keeps A01 and A02 stays free.
    messages.answers = {false};
    rent.btnSaveClick();
    EXPECT_EQ(messages.asked, QStringList{lockermsg::askReplace("A01")});
    EXPECT_TRUE(rent.outcome().isEmpty());
    EXPECT_EQ(lockerState("A02"), "0");

    messages.answers = {true};
    // Answering yes replaces the member's locker with A02.
    rent.btnSaveClick();
    EXPECT_EQ(rent.outcome(), "ok2");
    EXPECT_EQ(memberLocker(hySn), "A02/2026-04-14");
    EXPECT_EQ(heldLocker(hySn), "A02");
    // The overview refreshes its tiles only in searchTiles; after that A01 shows as free and A02
    // as rented.
    overview.searchTiles();
    ASSERT_TRUE(overview.selectTile("A01"));
    EXPECT_EQ(overview.currentTile()->kind, TileKind::Free);
    ASSERT_TRUE(overview.selectTile("A02"));
    EXPECT_EQ(overview.currentTile()->kind, TileKind::Rented);
}

TEST_F(LockerScreens, TheReturnDialogProposesTheLateFeeOfAnOverdueRental)
{
    addLocker("A01", Money::fromInt(50));
    const QString hySn = addMember(TestMember().name(u8("李四")));
    RentRequest r = longTerm("A01", hySn);
    r.begin = QDate(2026, 2, 1);
    r.end = QDate(2026, 3, 11);
    setNow("2026-02-01 09:00:00");
    ASSERT_TRUE(rentLocker(r, QDate(2026, 2, 1)).refusal.isEmpty());
    setNow("2026-03-15 10:00:00");
    // The dialogs read the daily rate from the session parameters, here 2.
    app::session().params.cs_ygje = "2";

    TF_Hyxf_Ygtg dialog;
    // A09 does not exist, so it is refused as not rented and the message is shown.
    EXPECT_FALSE(dialog.prepare("A09"));
    EXPECT_EQ(messages.last(), lockermsg::notRented());
    ASSERT_TRUE(dialog.prepare("A01"));
    EXPECT_EQ(child<QLabel>(&dialog, "hy_name")->text(), u8("李四"));
    EXPECT_EQ(child<QLabel>(&dialog, "ygmsg")->text(), u8("衣柜已超期4天"));
    // Four overdue days at 2 each propose a fee of 8.00.
    EXPECT_EQ(child<QLineEdit>(&dialog, "tznj")->text(), "8.00");
    dialog.btnSaveClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Saving books the fee of 8 and the deposit refund of 50 in one payment.
    EXPECT_EQ(rows("select yj_zj,yj_yj from cy_ygjf order by id desc limit 1"), "80000|-500000\n");
    EXPECT_EQ(lockerState("A01"), "0");
}

// The late fee is typed over only under the right to change it, in both
// dialogs that take it.
TEST_F(LockerScreens, OnlyTheLateFeeRightMakesTheLateFeeEditable)
{
    addLocker("A01", Money::fromInt(50));
    const QString hySn = addMember();
    RentRequest r = longTerm("A01", hySn);
    r.begin = QDate(2026, 2, 1);
    r.end = QDate(2026, 3, 11);
    setNow("2026-02-01 09:00:00");
    ASSERT_TRUE(rentLocker(r, QDate(2026, 2, 1)).refusal.isEmpty());
    setNow("2026-03-15 10:00:00");
    app::session().params.cs_ygje = "2";
    // A role with empty rights strings, for a clerk who then becomes the session's operator and
    // role.
    fixtureWrite("insert into cy_role (r_sn,r_name,hyxf,hygl,tjbb,spsz,xtsz) values ('100009',?,'','','','','')",
                 {u8("前台")});
    fixtureWrite("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values ('100009','clerk','100009','')");
    app::session().currentOperator = "clerk";
    app::session().currentRole = "100009";
    for (const bool granted : {false, true}) {
        // All twenty characters are '1' except the one at index 15, and toggling that one alone
        // turns the late fee field on or off.
        QString hyxf(20, QLatin1Char('1'));
        hyxf[15] = granted ? QLatin1Char('1') : QLatin1Char('0');
        fixtureWrite("update cy_role set hyxf=? where r_sn='100009'", {hyxf});
        TF_Hyxf_Ygtg giveBack;
        // In each pass, both the return dialog and the renewal dialog are checked.
        ASSERT_TRUE(giveBack.prepare("A01"));
        EXPECT_EQ(child<QLineEdit>(&giveBack, "tznj")->isEnabled(), granted);
        TF_hyxf_Ygxf renew;
        ASSERT_TRUE(renew.prepare(hySn));
        EXPECT_EQ(child<QLineEdit>(&renew, "tznj")->isEnabled(), granted);
    }
}

TEST_F(LockerScreens, TheLockerChoiceRentsForTheDayAtTheDeskAndStagesForANewMember)
{
    addLocker("A01", Money::fromInt(20));
    addLocker("A02", Money::fromInt(20));
    const QString hySn = addMember();

    TF_Hygl_Yg dialog;
    // In desk mode both tabs are shown, the first is current, and the first free locker, A01, is
    // proposed.
    ASSERT_TRUE(dialog.prepare(TF_Hygl_Yg::Mode::Desk, hySn));
    auto *tabs = child<QTabWidget>(&dialog, "cxPage");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "cxTab1");
    EXPECT_EQ(child<QLineEdit>(&dialog, "yg_snls")->text(), "A01");
    // Saving rents A01 for the day, so the rental has yc_zyzt 1 and an end of today.
    dialog.btnSaveClick();
    EXPECT_EQ(dialog.chosenLocker(), "A01");
    EXPECT_FALSE(dialog.longTerm());
    EXPECT_EQ(db::getScalar("select yc_zyzt from cy_ygczjl where hy_sn=?", {hySn}), "1");
    EXPECT_EQ(memberLocker(hySn), "A01/2026-03-15");

    // From the new member dialog only the long-term tab is offered, and the
    // rental waits for the member.
    ASSERT_TRUE(dialog.prepare(TF_Hygl_Yg::Mode::NewMember, QString(), "C9", u8("新会员"), u8("年卡")));
    // The same dialog, prepared again for a new member, keeps only the second tab.
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "cxTab2");
    EXPECT_EQ(child<QLineEdit>(&dialog, "yg_sn")->text(), "A02");  // the free ones
    // Saving stages A02 under temp with a 30-day span and leaves it free until the member is
    // saved.
    dialog.btnSaveClick();
    EXPECT_EQ(dialog.chosenLocker(), "A02");
    EXPECT_EQ(rows("select yg_sn,yc_ts,a_name from cy_ygczjl where hy_sn='temp'"), "A02|30|admin\n");
    EXPECT_EQ(lockerState("A02"), "0");
}
