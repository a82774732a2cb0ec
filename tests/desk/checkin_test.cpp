/*
 * Exercises the desk's member check-in. A ConsoleState is loaded for a member, and consoleCheckIn
 * checks the refusals and asks a confirmation callback before the visit is written. The fixture
 * counts confirmations, so the tests can tell refusals made before asking from those made after.
 * Each test then reads the stored member, the cy_hysk visit rows and the panel state to show what
 * a visit writes, and what it leaves untouched on refusal, cancellation or failure. Other tests
 * cover card time windows, the first opening of a card and the gap since the last visit.
 */
#include "deskfixture.h"

#include "desk/core/checkin.h"
#include "desk/core/consolestate.h"
#include "desk/core/deskactions.h"

#include "db/clock.h"
#include "db/routines.h"

using desk::ConsoleState;

class CheckinTest : public DeskTest {
protected:
    // Shows the member and runs the console's check-in, confirming it.
    desk::CheckinOutcome checkIn(ConsoleState &state, bool confirm = true)
    {
        // Reset on every call so the count covers only this check-in; the callback returns confirm
        // and counts how often it was asked.
        confirmations = 0;
        return desk::consoleCheckIn(state, app::session().params, [&] {
            ++confirmations;
            return confirm;
        });
    }
    desk::CheckinOutcome checkIn(const QString &hySn)
    {
        // Cleared first so that values from a member shown earlier in the same test cannot carry
        // over into this load.
        state.clear();
        EXPECT_TRUE(state.load(hySn, app::session().params));
        return checkIn(state);
    }

    ConsoleState state;
    int confirmations = 0;
};

TEST_F(CheckinTest, RefusalsInOrderWriteNothing)
{
    // A card type that admits only between 12:00 and 14:00, used by the last case; the clock
    // stands at 10:00, so that member is outside the window.
    addCardType({{"hk_sn", "05"}, {"hk_name", "午卡"}, {"hk_issd", -1}, {"hk_sdlx", 1}, {"hk_begin", "12:00"},
                 {"hk_end", "14:00"}});
    struct Case {
        const char *name;
        QVariantMap member;
        bool leave;
        QString message;
    };
    // The cases are listed in the order the checks run. Several also meet a later refusal, such as
    // a bad expiry while on leave or being expired while on leave, so the expected message shows
    // which check wins. 2013-02-30 has no such day and slashes are not accepted. An empty visit
    // count counts as none.
    const Case cases[] = {
        {"expiry no date, even on leave", {{"hy_dqrq", "2013-02-30"}}, true,
         "该会员的到期日期不是有效日期，请修改会员信息！"},
        {"expiry with slashes", {{"hy_dqrq", "2026/11/01"}}, false, "该会员的到期日期不是有效日期，请修改会员信息！"},
        {"on leave, even when expired", {{"hy_status", 1}}, true, desk::refusals::onLeave},
        {"expired", {{"hy_status", 1}}, false, desk::refusals::notActive},
        {"cancelled", {{"hy_status", 2}, {"hk_sn", "02"}}, false, desk::refusals::notActive},
        {"no visits left", {{"hk_sn", "02"}, {"hy_yxcs", 0}}, false, desk::refusals::noVisitsLeft},
        {"visits below zero", {{"hk_sn", "02"}, {"hy_yxcs", -2}}, false, desk::refusals::noVisitsLeft},
        {"visits empty", {{"hk_sn", "02"}, {"hy_yxcs", QVariant()}}, false, desk::refusals::noVisitsLeft},
        {"outside its hours", {{"hk_sn", "05"}}, false, desk::refusals::outsideWindow},
    };
    for (const Case &c : cases) {
        const QString sn = addMember(c.member);
        // A leave that covers only today, the fixture's clock date.
        if (c.leave) insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-15"}, {"hq_end", "2026-03-15"}});
        // Kept as text so the remaining visits can be compared after the refusal.
        const QString before = memberValue(sn, "hy_yxcs");
        const desk::CheckinOutcome outcome = checkIn(sn);
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_FALSE(outcome.recorded) << c.name;
        EXPECT_EQ(confirmations, 0) << c.name;
        EXPECT_EQ(count("cy_hysk", sn), 0) << c.name;
        EXPECT_EQ(memberValue(sn, "hy_yxcs"), before) << c.name;
    }
}

TEST_F(CheckinTest, LastVisitAdmittedThenRefused)
{
    // One visit left: on admission the remaining count drops from 1 to 0 and the used count rises
    // from 9 to 10.
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 1}, {"hy_xfcs", 9}, {"hy_jl", "小张"}});
    desk::CheckinOutcome outcome = checkIn(sn);
    EXPECT_EQ(outcome.message, "登记成功，欢迎光临！");
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "0");
    EXPECT_EQ(memberValue(sn, "hy_xfcs"), "10");
    // The visit row takes the clock's time and the member's coach, and leaves hs_zt null.
    EXPECT_EQ(db::getScalar("select hs_rq||'|'||hs_jl||'|'||coalesce(cast(hs_zt as text),'null') from cy_hysk where hy_sn=?", {sn}),
              "2026-03-15 10:00:00|小张|null");
    // The panel shows the member as stored now.
    EXPECT_EQ(state.hy_yxcs, "0");
    EXPECT_EQ(state.skcs, "1");
    EXPECT_EQ(state.hs_rq, "2026-03-15 10:00:00");

    // The state now holds zero visits, so the same panel is refused and no second row is written.
    outcome = checkIn(state);
    EXPECT_EQ(outcome.message, desk::refusals::noVisitsLeft);
    EXPECT_EQ(count("cy_hysk", sn), 1);
}

TEST_F(CheckinTest, AnotherDeskTookTheLastVisit)
{
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 1}});
    ASSERT_TRUE(state.load(sn, app::session().params));
    ASSERT_EQ(state.hy_yxcs, "1");
    // The other desk checks in while this one shows the confirmation.
    const desk::CheckinOutcome outcome = desk::consoleCheckIn(state, app::session().params, [&] {
        EXPECT_TRUE(desk::recordVisit({sn, "", QVariant()}, db::Clock::now()).recorded);
        return true;
    });
    EXPECT_EQ(outcome.message, desk::refusals::noVisitsLeft);
    EXPECT_EQ(count("cy_hysk", sn), 1);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "0");
    EXPECT_EQ(state.hy_yxcs, "0");
}

TEST_F(CheckinTest, CancelledConfirmationWritesNothing)
{
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 3}, {"hy_kkrq", ""}});
    ASSERT_TRUE(state.load(sn, app::session().params));
    // Answering no leaves the outcome message empty and writes neither a visit nor a deduction.
    const desk::CheckinOutcome outcome = checkIn(state, false);
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(count("cy_hysk", sn), 0);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "3");
}

TEST_F(CheckinTest, DailyWindowBounds)
{
    addCardType({{"hk_sn", "03"}, {"hk_issd", -1}, {"hk_sdlx", 1}, {"hk_begin", "08:00"}, {"hk_end", "12:00"}});
    addCardType({{"hk_sn", "04"}, {"hk_issd", -1}, {"hk_sdlx", 1}, {"hk_begin", "22:00"}, {"hk_end", "02:00"}});
    const QString day = addMember({{"hk_sn", "03"}});
    const QString night = addMember({{"hk_sn", "04"}});
    struct Case {
        QString member;
        const char *time;
        bool admitted;
    };
    // The window includes the whole of its last minute: 12:00:59 is admitted and 12:01:00 is not.
    // Card 04 runs from 22:00 past midnight to 02:00, so 01:00 and 02:00 are admitted but 12:00 is
    // not.
    const Case cases[] = {
        {day, "07:59:59", false}, {day, "08:00:00", true},  {day, "12:00:59", true},
        {day, "12:01:00", false}, {night, "21:59:00", false}, {night, "22:00:00", true},
        {night, "23:30:00", true}, {night, "01:00:00", true},  {night, "02:00:00", true},
        {night, "02:01:00", false}, {night, "12:00:00", false},
    };
    for (const Case &c : cases) {
        setNow(QStringLiteral("2026-03-16 ") + c.time);
        const desk::CheckinOutcome outcome = checkIn(c.member);
        EXPECT_EQ(outcome.recorded, c.admitted) << c.member.toStdString() << " " << c.time;
        if (!c.admitted) {
            EXPECT_EQ(outcome.message, desk::refusals::outsideWindow) << c.time;
        }
    }
}

TEST_F(CheckinTest, WeekdayWindowOnSunday)
{
    struct Case {
        const char *week;
        bool admitted;
    };
    // hk_week holds one flag per day, with Sunday in the seventh place: 1111110 refuses on Sunday
    // and 0000001 admits. An empty string, or one too short to reach the seventh place, admits.
    const Case cases[] = {{"1111110", false}, {"0000001", true}, {"", true}, {"11111", true}};
    int n = 0;
    for (const Case &c : cases) {
        const QString type = QStringLiteral("W%1").arg(++n);
        addCardType({{"hk_sn", type}, {"hk_issd", -1}, {"hk_sdlx", 2}, {"hk_week", c.week}});
        const QString sn = addMember({{"hk_sn", type}});
        EXPECT_EQ(checkIn(sn).recorded, c.admitted) << c.week;  // 2026-03-15 is a Sunday
    }
}

TEST_F(CheckinTest, FirstVisitOpensTheCard)
{
    // This card has no opening date, so the first visit opens it on 2026-03-15 and sets the expiry
    // 30 days later, on 2026-04-14.
    const QString days30 = addMember({{"hk_sn", "01"}, {"hy_kkrq", ""}, {"hy_dqrq", ""}});
    // Card type 06 has zero days, so a visit leaves the opening date empty and the panel still
    // flags the card as not opened.
    addCardType({{"hk_sn", "06"}, {"hk_ts", 0}});
    const QString unlimited = addMember({{"hk_sn", "06"}, {"hy_kkrq", QVariant()}, {"hy_dqrq", ""}});

    EXPECT_EQ(checkIn(days30).message, "登记成功，欢迎光临！");
    EXPECT_EQ(memberValue(days30, "hy_kkrq"), "2026-03-15");
    EXPECT_EQ(memberValue(days30, "hy_dqrq"), "2026-04-14");
    EXPECT_EQ(memberValue(days30, "hy_yxts"), "30");
    EXPECT_TRUE(state.curNotOpened.isEmpty());
    EXPECT_EQ(state.hy_kkrq, "2026-03-15");
    EXPECT_FALSE(state.lMsg.contains("尚未开卡"));

    // The next day's visit leaves the opening as it was.
    setNow("2026-03-16 09:00:00");
    EXPECT_TRUE(checkIn(state).recorded);
    EXPECT_EQ(memberValue(days30, "hy_kkrq"), "2026-03-15");
    EXPECT_EQ(memberValue(days30, "hy_dqrq"), "2026-04-14");

    EXPECT_TRUE(checkIn(unlimited).recorded);
    EXPECT_EQ(memberValue(unlimited, "hy_kkrq"), "");
    EXPECT_EQ(state.curNotOpened, "1");
}

TEST_F(CheckinTest, LongestGap)
{
    struct Case {
        const char *name;
        QStringList visits;
        int stored;
        int expected;
    };
    // The gap is the number of whole days strictly between the latest earlier visit and
    // 2026-03-15. A visit on 03-13 gives 15 − 13 − 1 = 1, 03-14 gives 0, 03-10 gives 4 and 03-05
    // gives 9. The gap replaces a stored 3 but not a stored 20. Only the latest visit counts, not
    // the January one.
    const Case cases[] = {
        {"first visit", {}, 0, 0},
        {"two days ago in the evening", {"2026-03-13 18:00:00"}, 0, 1},
        {"yesterday evening", {"2026-03-14 23:00:00"}, 0, 0},
        {"latest visit counts", {"2026-01-01 08:00:00", "2026-03-10 08:00:00"}, 0, 4},
        {"longer gap kept", {"2026-03-05 08:00:00"}, 20, 20},
        {"longer than stored", {"2026-03-05 08:00:00"}, 3, 9},
    };
    for (const Case &c : cases) {
        const QString sn = addMember({{"hy_zcsj", c.stored}});
        for (const QString &visit : c.visits) insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", visit}});
        EXPECT_TRUE(checkIn(sn).recorded) << c.name;
        EXPECT_EQ(memberValue(sn, "hy_zcsj").toInt(), c.expected) << c.name;
    }
    // A moment that cannot be read as a date and time gives -1.
    EXPECT_EQ(desk::gapDays("not a moment", db::Clock::now()), -1);
}

TEST_F(CheckinTest, ChosenCoachIsRecorded)
{
    const QString sn = addMember({{"hy_jl", "小张"}});
    ASSERT_TRUE(state.load(sn, app::session().params));
    state.hy_jl = QStringLiteral("小李");  // chosen for this visit only
    EXPECT_TRUE(checkIn(state).recorded);
    state.hy_jl.clear();                  // coach cleared
    EXPECT_TRUE(checkIn(state).recorded);
    // Each visit row takes the coach chosen on the panel, and an empty choice is stored empty or
    // null. After each visit the panel reloads and shows the member's stored coach again, so the
    // choice never changes the member.
    QStringList coaches;
    QSqlQuery visits = db::exec("select coalesce(hs_jl,'') from cy_hysk where hy_sn=? order by id", {sn});
    while (visits.next()) coaches << visits.value(0).toString();
    EXPECT_EQ(coaches.join('|'), "小李|");
    EXPECT_EQ(state.hy_jl, "小张");
}

TEST_F(CheckinTest, VisitRollsBackWhole)
{
    // A statement failing half-way (here the opening of the card) leaves no
    // visit and no deduction.
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 2}, {"hy_kkrq", ""}});
    // The fixture makes any update of hy_kkrq on cy_hyxx fail with the message locked, so the
    // write that opens the card raises an error.
    refuseWrites("fail_open", "before update of hy_kkrq", "cy_hyxx", "locked");
    addCardType({{"hk_sn", "07"}, {"hk_iscs", -1}, {"hk_ts", 10}});
    fixtureWrite("update cy_hyxx set hk_sn='07' where hy_sn=?", {sn});
    // recordVisit throws DbError here rather than returning a refusal.
    EXPECT_THROW(desk::recordVisit({sn, "", QVariant()}, db::Clock::now()), db::DbError);
    EXPECT_EQ(count("cy_hysk", sn), 0);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "2");
}

// A member stored with an expiry that is no date (imported so by an older
// version) is refused by the visit itself, whoever records it, until the
// date is corrected; the daily refresh counts such members in the log.
TEST_F(CheckinTest, AnExpiryThatIsNoDateIsRefusedUntilCorrected)
{
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 3}, {"hy_dqrq", "不是日期"}});
    addMember({{"hy_dqrq", "2013-13-45"}});
    addMember({{"hy_dqrq", ""}});  // no expiry
    // recordVisit itself refuses the bad expiry, so the refusal does not depend on the console
    // that calls it.
    const desk::VisitResult visit = desk::recordVisit({sn, "", QVariant()}, db::Clock::now());
    EXPECT_FALSE(visit.recorded);
    EXPECT_EQ(visit.refusal, "该会员的到期日期不是有效日期，请修改会员信息！");
    EXPECT_EQ(count("cy_hysk", sn), 0);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "3");

    // Only the two members whose expiry is text that is no date are counted; the member with an
    // empty expiry is not. Without an operator name nothing goes to cy_log; with a name, one row
    // carries the count.
    EXPECT_EQ(db::refreshStatuses(app::session().params), 2);
    EXPECT_EQ(db::getScalar("select count(*) from cy_log"), "0") << "no operator, no log";
    EXPECT_EQ(db::refreshStatuses(app::session().params, "admin"), 2);
    EXPECT_EQ(queryRows("select a_name,log_note from cy_log"),
              "admin|有2名会员的到期日期不是有效日期，不能登记，请修改会员信息！");

    // Once the expiry is a real date, the same member is admitted and uses one of three visits.
    fixtureWrite("update cy_hyxx set hy_dqrq='2026-12-31' where hy_sn=?", {sn});
    EXPECT_EQ(checkIn(sn).message, "登记成功，欢迎光临！");
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "2");
}
