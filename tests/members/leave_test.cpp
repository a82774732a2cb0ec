/*
 * Tests the leave rules for members: adding a leave, ending it early, deleting it, the list query
 * that finds leaves, and the add dialog and leave list built on them. Each test runs against a
 * fresh test database whose clock is fixed, and it checks the member's expiry date (hy_dqrq)
 * together with the cy_hyqj rows. Leaves are either stored through addLeave, which moves the
 * expiry, or inserted raw with addLeaveRow, which leaves the expiry as it is. The expected dates
 * come from adding or taking back day counts. For example, 2026-06-30 plus 10 days is 2026-07-10.
 */
#include "members/core/leave.h"
#include "members/memberpicker.h"
#include "members/tf_hyqj.h"
#include "members/tf_hyqj_add.h"

#include "db/routines.h"
#include "db/sql.h"
#include "support/modal.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>

using namespace members;

namespace {

// Parses "yyyy-MM-dd" text. Any other form gives an invalid QDate.
QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

// The clock stands at 2026-03-15 10:00:00. Members have the card type "01".
class LeaveTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Runs after DbTest::SetUp so that the card type exists before any test adds a member with
        // type "01".
        fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name,hk_ts,hk_cs,hk_issd,hk_iscs,hk_ists) "
                                    "values ('01','年卡',365,0,0,0,-1)"));
    }

    // Writes the leave row straight to the table. No overlap or card check runs and the member's
    // expiry does not move. The returned id is what endLeaveEarly and deleteLeave take.
    static qint64 addLeaveRow(const QString &hySn, const char *begin, const char *end, int days)
    {
        QSqlQuery q = fixtureExec(QStringLiteral("insert into cy_hyqj (hy_sn,hq_begin,hq_end,hq_ts) values (?,?,?,?)"),
                               {hySn, QString::fromLatin1(begin), QString::fromLatin1(end), days});
        return q.lastInsertId().toLongLong();
    }

    // Fills every field with a valid value, so a test that breaks one field (a blank card number,
    // an empty hySn) reaches exactly one refusal.
    static NewLeave leaveOf(const QString &hySn, const char *begin, const char *end)
    {
        NewLeave leave;
        leave.cardNo = QStringLiteral("HY") + hySn;
        leave.hySn = hySn;
        leave.begin = day(begin);
        leave.end = day(end);
        leave.operatorName = QStringLiteral("admin");
        return leave;
    }

    static QString expiry(const QString &hySn)
    {
        // Returns the stored text, which is empty for a card kept open without an expiry date.
        return db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn=?"), {hySn});
    }

    // "begin|end|days" of each of the member's leaves, oldest first.
    static QStringList leaves(const QString &hySn)
    {
        QStringList out;
        QSqlQuery q = db::exec(QStringLiteral("select hq_begin,hq_end,hq_ts from cy_hyqj where hy_sn=? order by id"),
                               {hySn});
        while (q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        return out;
    }
};

TEST_F(LeaveTest, ALeaveMovesTheExpiryByItsDays)
{
    const QString sn = addMember(TestMember().expiry("2013-06-01"));
    NewLeave leave = leaveOf(sn, "2026-03-15", "2026-04-14");
    leave.note = QStringLiteral("出差'一个月");
    EXPECT_EQ(addLeave(leave), QString());
    // The day count is the gap between the two dates: 03-15 to 04-14 is 30 days. 2013-06-01 plus
    // 30 days is 2013-07-01.
    EXPECT_EQ(expiry(sn), "2013-07-01");
    EXPECT_EQ(leaves(sn), QStringList{"2026-03-15|2026-04-14|30"});
    {
        QSqlQuery q = db::exec(QStringLiteral("select hq_qjrq,a_name,hq_note from cy_hyqj where hy_sn=?"), {sn});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "2026-03-15");
        EXPECT_EQ(q.value(1).toString(), "admin");
        // The note is compared after the same cleaning the insert applies, so the quote in it does
        // not have to survive unchanged.
        EXPECT_EQ(q.value(2).toString(), db::cleanInputLite(leave.note));
    }

    // A card open without an expiry date keeps none; the leave is stored.
    const QString open = addMember(TestMember().expiry(""));
    EXPECT_EQ(addLeave(leaveOf(open, "2026-03-20", "2026-03-29")), QString());
    EXPECT_EQ(expiry(open), "");
    EXPECT_EQ(leaves(open), QStringList{"2026-03-20|2026-03-29|9"});
}

TEST_F(LeaveTest, RefusedLeavesWriteNothing)
{
    const QString sn = addMember(TestMember().expiry("2026-06-30"));
    // Raw row, so the expiry of 2026-06-30 does not include its 9 days. The only change a case
    // could cause is one that a refusal should have blocked.
    addLeaveRow(sn, "2026-04-01", "2026-04-10", 9);
    const QString unopened = addMember(TestMember().opened("").expiry(""));

    const struct {
        const char *name;
        NewLeave leave;
        QString refusal;
    } cases[] = {
        {"no card number", [&] { NewLeave l = leaveOf(sn, "2026-05-01", "2026-05-02"); l.cardNo = " "; return l; }(),
         leavemsg::noCardNo},
        {"nobody chosen", [&] { NewLeave l = leaveOf(sn, "2026-05-01", "2026-05-02"); l.hySn.clear(); return l; }(),
         leavemsg::notOpened},
        {"unopened card", leaveOf(unopened, "2026-05-01", "2026-05-02"), leavemsg::notOpened},
        {"end before start", leaveOf(sn, "2026-05-02", "2026-05-01"), leavemsg::negativeDays},
        {"member gone", leaveOf("999999", "2026-05-01", "2026-05-02"), leavemsg::noMember},
        {"shares its first day", leaveOf(sn, "2026-04-10", "2026-04-20"), leavemsg::overlaps},
        {"shares its last day", leaveOf(sn, "2026-03-20", "2026-04-01"), leavemsg::overlaps},
        {"lies inside", leaveOf(sn, "2026-04-03", "2026-04-05"), leavemsg::overlaps},
        {"covers it", leaveOf(sn, "2026-03-20", "2026-05-01"), leavemsg::overlaps},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(addLeave(c.leave), c.refusal) << c.name;
        EXPECT_EQ(expiry(sn), "2026-06-30") << c.name;
        EXPECT_EQ(leaves(sn).size(), 1) << c.name;
        EXPECT_TRUE(leaves(unopened).isEmpty()) << c.name;
    }

    // The day after the other leave is free; a leave of 0 days is allowed.
    EXPECT_EQ(addLeave(leaveOf(sn, "2026-04-11", "2026-04-20")), QString());
    EXPECT_EQ(addLeave(leaveOf(sn, "2026-05-01", "2026-05-01")), QString());
    EXPECT_EQ(expiry(sn), "2026-07-09");
}

TEST_F(LeaveTest, EndingEarlyGivesTheUnusedDaysBack)
{
    // A 30-day leave recorded ten days ago: the expiry already includes it.
    const QString sn = addMember(TestMember().expiry("2026-07-01"));
    const qint64 id = addLeaveRow(sn, "2026-03-05", "2026-04-04", 30);

    // Ending on 03-15 keeps 10 of the 30 days and gives 20 back: 2026-07-01 minus 20 is
    // 2026-06-11.
    EXPECT_EQ(endLeaveEarly(id, day("2026-03-15")), QString());
    EXPECT_EQ(leaves(sn), QStringList{"2026-03-05|2026-03-15|10"});
    EXPECT_EQ(expiry(sn), "2026-06-11");

    // Its last day is today now: it cannot be ended again (a second desk,
    // a stale list), and nothing moves.
    EXPECT_EQ(endLeaveEarly(id, day("2026-03-15")), leavemsg::over);
    EXPECT_EQ(expiry(sn), "2026-06-11");
}

TEST_F(LeaveTest, EndingEarlyRefusals)
{
    const QString sn = addMember(TestMember().expiry("2026-07-01"));
    // Both rows are raw, so every refusal must leave the expiry at 2026-07-01.
    const qint64 planned = addLeaveRow(sn, "2026-03-20", "2026-03-30", 10);
    const qint64 past = addLeaveRow(sn, "2026-03-01", "2026-03-15", 14);

    const struct {
        const char *name;
        qint64 id;
        QDate day;
        QString refusal;
    } cases[] = {
        {"before its first day", planned, day("2026-03-19"), leavemsg::endBeforeBegin},
        {"after its last day", planned, day("2026-03-31"), leavemsg::endAfterEnd},
        {"ended already", past, day("2026-03-10"), leavemsg::over},
        {"deleted meanwhile", 999999, day("2026-03-25"), leavemsg::gone},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(endLeaveEarly(c.id, c.day), c.refusal) << c.name;
        EXPECT_EQ(expiry(sn), "2026-07-01") << c.name;
    }
    // Rows come back by id, which is why the planned leave is listed first.
    EXPECT_EQ(leaves(sn), (QStringList{"2026-03-20|2026-03-30|10", "2026-03-01|2026-03-15|14"}));

    // A planned leave may end on its first day: it then lasts 0 days.
    EXPECT_EQ(endLeaveEarly(planned, day("2026-03-20")), QString());
    EXPECT_EQ(expiry(sn), "2026-06-21");
    EXPECT_EQ(leaves(sn).first(), "2026-03-20|2026-03-20|0");
}

TEST_F(LeaveTest, AddEndAndDeleteKeepTheExpiryInStepWithTheLeaves)
{
    const QString sn = addMember(TestMember().expiry("2026-12-31"));
    ASSERT_EQ(addLeave(leaveOf(sn, "2026-03-20", "2026-04-19")), QString());  // 30 days
    ASSERT_EQ(addLeave(leaveOf(sn, "2026-05-01", "2026-05-11")), QString());  // 10 days
    // 2026-12-31 plus 30 and 10 days is 2027-02-09.
    EXPECT_EQ(expiry(sn), "2027-02-09");

    const qint64 first = db::scalar(QStringLiteral("select min(id) from cy_hyqj where hy_sn=?"), {sn}).toLongLong();
    // Ending on 03-25 keeps 5 days and returns 25: 2027-02-09 becomes 2027-01-15.
    ASSERT_EQ(endLeaveEarly(first, day("2026-03-25")), QString());  // 5 days kept
    EXPECT_EQ(expiry(sn), "2027-01-15");
    EXPECT_EQ(deleteLeave(sn, first), LeaveDeletion::Deleted);
    // The days left are those of the second leave alone.
    EXPECT_EQ(expiry(sn), "2027-01-10");
    EXPECT_EQ(leaves(sn), QStringList{"2026-05-01|2026-05-11|10"});
}

TEST_F(LeaveTest, DeletingALeave)
{
    const QString sn = addMember(TestMember().expiry("2026-06-30"));
    const qint64 future = addLeaveRow(sn, "2026-03-16", "2026-03-25", 10);
    // This leave begins on the fixed day itself. The test shows that a leave beginning today
    // counts as begun.
    const qint64 started = addLeaveRow(sn, "2026-03-15", "2026-03-18", 4);

    EXPECT_EQ(deleteLeave(sn, started), LeaveDeletion::Started);
    EXPECT_EQ(expiry(sn), "2026-06-30");

    EXPECT_EQ(deleteLeave(sn, future), LeaveDeletion::Deleted);
    // Deletion subtracts the stored count (10), not the span of the dates (9): 2026-06-30 becomes
    // 2026-06-20.
    EXPECT_EQ(expiry(sn), "2026-06-20");
    // Deleted twice (another desk, a stale list): the days come off once.
    EXPECT_EQ(deleteLeave(sn, future), LeaveDeletion::Gone);
    EXPECT_EQ(expiry(sn), "2026-06-20");
    EXPECT_EQ(leaves(sn).size(), 1);

    // Without an expiry only the row goes.
    const QString open = addMember(TestMember().expiry(""));
    const qint64 leave = addLeaveRow(open, "2026-04-01", "2026-04-02", 2);
    EXPECT_EQ(deleteLeave(open, leave), LeaveDeletion::Deleted);
    EXPECT_EQ(expiry(open), "");
}

TEST_F(LeaveTest, LeaveEndsEarlyOnlyBeforeItsLastDay)
{
    // Only a last day after today (2026-03-15) allows ending early. Today and earlier are refused.
    EXPECT_FALSE(leaveCanEndEarly("2026-03-14"));
    EXPECT_FALSE(leaveCanEndEarly("2026-03-15"));
    EXPECT_TRUE(leaveCanEndEarly("2026-03-16"));
}

TEST_F(LeaveTest, TheListSelectsLeavesByTheirFirstDayAndTheKey)
{
    const QString a = addMember(TestMember().name(QStringLiteral("王小明")).cardNo("A001"));
    const QString b = addMember(TestMember().name(QStringLiteral("李四")).cardNo("B001"));
    addLeaveRow(a, "2026-02-28", "2026-03-05", 5);
    addLeaveRow(a, "2026-03-01", "2026-03-02", 1);
    addLeaveRow(b, "2026-03-15", "2026-03-20", 5);
    addLeaveRow(b, "2026-03-16", "2026-03-20", 4);

    auto listed = [](const QString &key) {
        const db::Statement s = leaveListQuery(key, day("2026-03-01"), day("2026-03-15"));
        QStringList out;
        QSqlQuery q = db::exec(s.sql, s.binds);
        while (q.next()) out << q.value("hy_bh").toString() + "|" + q.value("hq_begin").toString();
        return out;
    };
    // The range from 03-01 to 03-15 includes both ends and compares first days only, so the 02-28
    // and 03-16 leaves are left out. The rows come newest first.
    EXPECT_EQ(listed(""), (QStringList{"B001|2026-03-15", "A001|2026-03-01"}));
    EXPECT_EQ(listed(QStringLiteral("小明")), QStringList{"A001|2026-03-01"});
    // Card numbers are found without regard to case.
    EXPECT_EQ(listed(QStringLiteral("b00")), QStringList{"B001|2026-03-15"});
}

// The leave dialog as the console opens it: the member fixed, 30 days
// proposed, an unopened card refused with the dialog left open.
TEST_F(LeaveTest, TheConsolesLeaveDialog)
{
    // A card not yet opened, used to check that the dialog refuses it.
    const QString unopened = addMember(TestMember().opened("").expiry(""));
    const QString sn = addMember(TestMember().expiry("2026-06-30"));
    ui::MessageRecorder messages;
    TF_Hyqj_Add dialog;

    dialog.prepare(unopened);
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(messages.last(), leavemsg::notOpened);
    // The dialog stays open after the refusal, so the same object is prepared again below.
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.prepare(sn);
    EXPECT_FALSE(child<QLineEdit>(&dialog, "hy_bh")->isEnabled());
    EXPECT_EQ(child<QLabel>(&dialog, "hy_dqrq")->text(), "2026-06-30");
    EXPECT_EQ(child<QLabel>(&dialog, "hy_status")->text(), "正常");
    // With the member fixed, the dialog proposes 30 days from today.
    EXPECT_EQ(child<QLabel>(&dialog, "hqts")->text(), "30");
    child<QDateEdit>(&dialog, "tend")->setDate(day("2026-03-14"));
    // An end date before today's begin date shows -1. The dialog shows it and refuses only on OK.
    EXPECT_EQ(child<QLabel>(&dialog, "hqts")->text(), "-1");
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(messages.last(), leavemsg::negativeDays);
    child<QDateEdit>(&dialog, "tend")->setDate(day("2026-03-25"));
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // 10 days from 03-15 to 03-25: 2026-06-30 becomes 2026-07-10.
    EXPECT_EQ(expiry(sn), "2026-07-10");
    EXPECT_EQ(leaves(sn), QStringList{"2026-03-15|2026-03-25|10"});
}

// From the leave list the member comes from the picker; a card number typed
// by hand chooses nobody.
TEST_F(LeaveTest, TheListsLeaveDialogTakesTheMemberFromThePicker)
{
    const QString sn = addMember(TestMember().cardNo("K7").expiry("2026-06-30"));
    ui::MessageRecorder messages;
    TF_Hyqj_Add dialog;
    dialog.prepare(QString());
    auto *cardNo = child<QLineEdit>(&dialog, "hy_bh");
    EXPECT_TRUE(cardNo->isEnabled());
    cardNo->setText("K7");
    child<QPushButton>(&dialog, "btnOK")->click();
    // Typed text alone leaves hySn empty, which gives the same refusal as an unopened card.
    EXPECT_EQ(messages.last(), leavemsg::notOpened);

    child<QPushButton>(&dialog, "btnJsr")->click();
    ASSERT_FALSE(dialog.picker()->isHidden());
    dialog.picker()->keyBox()->setText("K7");
    dialog.picker()->confirm();
    EXPECT_EQ(child<QLabel>(&dialog, "hy_kkrq")->text(), "2026-01-01");
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The proposed 30 days apply: 2026-06-30 becomes 2026-07-30.
    EXPECT_EQ(expiry(sn), "2026-07-30");
}

// The list refuses to delete a leave that has begun and deletes a planned
// one after the question.
TEST_F(LeaveTest, TheListDeletesOnlyPlannedLeaves)
{
    const QString sn = addMember(TestMember().expiry("2026-06-30"));
    addLeaveRow(sn, "2026-03-10", "2026-03-20", 10);
    addLeaveRow(sn, "2026-03-16", "2026-03-17", 1);
    ui::MessageRecorder messages;
    TF_Hyqj list;
    list.activate();
    // Before the search the list shows only the leave begun on 03-10. The one starting on 03-16
    // appears only after the end date is moved to 03-31.
    ASSERT_EQ(list.grid()->rowCount(), 1);  // this month's: the one begun on 03-10
    list.grid()->setCurrentRow(0);
    list.remove();
    EXPECT_EQ(messages.last(), leavemsg::started);

    child<QDateEdit>(&list, "tdate12")->setDate(day("2026-03-31"));
    list.search();
    ASSERT_EQ(list.grid()->rowCount(), 2);
    list.grid()->setCurrentRow(0);  // newest first: the planned one
    list.remove();
    EXPECT_EQ(messages.asked, QStringList{leavemsg::askDelete});
    // Only the planned leave's single day comes off: 2026-06-30 becomes 2026-06-29.
    EXPECT_EQ(expiry(sn), "2026-06-29");
    EXPECT_EQ(leaves(sn), QStringList{"2026-03-10|2026-03-20|10"});
}

}  // namespace
