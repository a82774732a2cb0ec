/*
 * Tests the member console's lookups and panel state. findMembersByCard and filterMembers pick
 * members by card number or by text. ConsoleState::load and refresh fill the panel's text fields
 * and notes from the stored member for the fixture's clock date. windowText turns a card's time or
 * weekday window into display text, and consoleRights maps a role's rights to console flags.
 * Members, card types, visits, leaves and locker rentals are written through the fixture before
 * each panel loads, and the expected values are compared as the text the panel shows.
 */
#include "deskfixture.h"

#include "desk/core/consolestate.h"

#include "db/sql.h"

using desk::ConsoleState;

namespace {

QStringList cards(const QList<desk::MemberListRow> &rows)
{
    // Reduces the found rows to their card numbers, in the order returned, so whole results
    // compare as one list.
    QStringList result;
    for (const auto &row : rows) result << row.hy_bh;
    return result;
}

}  // namespace

class ConsoleStateTest : public DeskTest {
protected:
    // The session's parameters, which every load and refresh is given and which hold the reminder
    // days checked below.
    db::Parameters params() const { return app::session().params; }
};

TEST_F(ConsoleStateTest, LookupExactAndPartial)
{
    addMember({{"hy_bh", "8801"}});
    addMember({{"hy_bh", "8802"}});
    addMember({{"hy_bh", "1880"}});
    addMember({{"hy_bh", "9999"}, {"hk_sn", "77"}});  // its card type does not exist

    struct Case {
        const char *typed;
        bool partial;
        QStringList expected;
    };
    // Exact lookup trims surrounding spaces but matches only the whole number. Partial lookup
    // matches anywhere in it, so 880 also finds 1880, and results come in the order the members
    // were added. A member whose card type is missing is found neither way.
    const Case cases[] = {
        {"8801", false, {"8801"}},
        {" 8801 ", false, {"8801"}},
        {"880", false, {}},
        {"880", true, {"8801", "8802", "1880"}},
        {"8802", true, {"8802"}},
        {"9999", false, {}},
        {"9999", true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cards(desk::findMembersByCard(QString::fromUtf8(c.typed), c.partial)), c.expected)
            << c.typed << " partial " << c.partial;
}

TEST_F(ConsoleStateTest, CardNumbersWithPunctuationAreFoundStoredEitherWay)
{
    addMember({{"hy_bh", "A-1(2)"}});         // as the member dialog stores it
    addMember({{"hy_bh", "B－7（8）"}});      // cleaned
    addMember({{"hy_bh", "C+3/4"}});
    // Full-width and half-width punctuation are matched as one: typing B-7(8) finds the member
    // stored as B－7（8）. Numbers containing -, (, ), + or / are found by both exact and partial
    // lookup.
    for (bool partial : {false, true}) {
        EXPECT_EQ(cards(desk::findMembersByCard(QStringLiteral("A-1(2)"), partial)), QStringList{"A-1(2)"});
        EXPECT_EQ(cards(desk::findMembersByCard(QStringLiteral("B-7(8)"), partial)), QStringList{"B－7（8）"});
        EXPECT_EQ(cards(desk::findMembersByCard(QStringLiteral("C+3/4"), partial)), QStringList{"C+3/4"});
    }
    // "_" is a card character, not a wildcard.
    addMember({{"hy_bh", "X1Y"}});
    EXPECT_TRUE(desk::findMembersByCard(QStringLiteral("X_Y"), true).isEmpty());
}

TEST_F(ConsoleStateTest, SelectionListFiltersLoadedRows)
{
    addMember({{"hy_bh", "5001"}, {"hy_name", "王小明"}, {"hy_jm", "WXM"}});
    addMember({{"hy_bh", "5002"}, {"hy_name", "李丽"}, {"hy_jm", "LL"}});
    const auto all = desk::allMembers();
    ASSERT_EQ(all.size(), 2);
    // Filtering matches part of the name, the hy_jm short form ignoring case and surrounding
    // spaces, or the member serial. An empty filter keeps every row, and no match gives an empty
    // list.
    EXPECT_EQ(cards(desk::filterMembers(all, QString())), (QStringList{"5001", "5002"}));
    EXPECT_EQ(cards(desk::filterMembers(all, QStringLiteral("小明"))), QStringList{"5001"});
    EXPECT_EQ(cards(desk::filterMembers(all, QStringLiteral(" ll "))), QStringList{"5002"});
    EXPECT_EQ(cards(desk::filterMembers(all, all[1].hy_sn)), QStringList{"5002"});
    EXPECT_TRUE(desk::filterMembers(all, QStringLiteral("zz")).isEmpty());
}

TEST_F(ConsoleStateTest, PanelNotes)
{
    // The clock stands on 2026-03-15; reminders start 30 days before expiry.
    ASSERT_EQ(params().cs_hytx, QStringLiteral("30"));
    struct Case {
        const char *name;
        QVariantMap member;
        bool leave;
        bool tempLocker;
        QString lMsg;
        QString onLeave, notOpened;
    };
    const QString onLeaveText = QStringLiteral("该会员今天请假，请假时间2026-03-10至2026-03-20");
    // The reminder counts days inclusively: 2026-04-14, thirty days after the clock date, still
    // gets the note and 2026-04-15 does not. An expiry on the clock date itself already counts as
    // expired. A leave note replaces the expiry note. Notes are joined by a space, so when the
    // first note is empty the text starts with a space, as in the birthday cases. A locker whose
    // rental ends today is already overdue.
    const Case cases[] = {
        {"none", {}, false, false, "", "", ""},
        {"expiring", {{"hy_dqrq", "2026-04-01"}}, false, false, "该会员快要到期，请及时续费。", "", ""},
        {"expiring beyond reminder", {{"hy_dqrq", "2026-04-20"}}, false, false, "", "", ""},
        {"expiring in 29 days", {{"hy_dqrq", "2026-04-13"}}, false, false, "该会员快要到期，请及时续费。", "", ""},
        {"expiring in 30 days", {{"hy_dqrq", "2026-04-14"}}, false, false, "该会员快要到期，请及时续费。", "", ""},
        {"expiring in 31 days", {{"hy_dqrq", "2026-04-15"}}, false, false, "", "", ""},
        {"expiring tomorrow", {{"hy_dqrq", "2026-03-16"}}, false, false, "该会员快要到期，请及时续费。", "", ""},
        {"expires today while active", {{"hy_dqrq", "2026-03-15"}}, false, false, "该会员已到期，请续费。", "", ""},
        {"expired", {{"hy_dqrq", "2026-03-01"}, {"hy_status", 1}}, false, false, "该会员已到期，请续费。", "", ""},
        {"on leave", {}, true, false, onLeaveText, "1", ""},
        {"expired and on leave", {{"hy_status", 1}}, true, false, onLeaveText, "1", ""},
        {"birthday, not opened",
         {{"hy_sr", "03-15"}, {"hy_kkrq", ""}, {"hy_dqrq", ""}},
         false,
         false,
         " 该会员今天过生日。 该会员尚未开卡，首次登记日期即为开卡日期。",
         "",
         "1"},
        {"expiring and birthday",
         {{"hy_dqrq", "2026-03-20"}, {"hy_sr", "03-15"}},
         false,
         false,
         "该会员快要到期，请及时续费。 该会员今天过生日。",
         "",
         ""},
        {"locker overdue", {{"yg_sn", "G01"}, {"yc_end", "2026-03-15"}}, false, false, "衣柜已超期，请续费。", "", ""},
        {"locker current", {{"yg_sn", "G01"}, {"yc_end", "2026-03-16"}}, false, false, "", "", ""},
        {"temporary locker", {{"yg_sn", "G01"}, {"yc_end", "2026-03-01"}}, false, true, "", "", ""},
        {"expiry not a date",
         {{"hy_dqrq", "明年"}, {"hy_sr", "03-15"}},
         false,
         false,
         " 该会员今天过生日。 该会员的到期日期不是有效日期，请修改会员信息！",
         "",
         ""},
    };
    for (const Case &c : cases) {
        const QString sn = addMember(c.member);
        if (c.leave)
            insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-10"}, {"hq_end", "2026-03-20"}, {"hq_ts", 11}});
        // This rental row makes the panel show the fixed temporary text in place of an end date,
        // and no overdue note appears although yc_end has passed.
        if (c.tempLocker)
            insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G01"}, {"yc_zyzt", 1}, {"yc_zt", 0}});
        ConsoleState state;
        ASSERT_TRUE(state.load(sn, params())) << c.name;
        EXPECT_EQ(state.lMsg, c.lMsg) << c.name;
        EXPECT_EQ(state.curOnLeave, c.onLeave) << c.name;
        EXPECT_EQ(state.curNotOpened, c.notOpened) << c.name;
        if (c.tempLocker) {
            EXPECT_EQ(state.yc_end, QStringLiteral("临时租用"));
        }
    }
}

TEST_F(ConsoleStateTest, PanelValues)
{
    addCardType({{"hk_sn", "03"}, {"hk_name", "早卡"}, {"hk_issd", -1}, {"hk_sdlx", 1}, {"hk_begin", "08:00"},
                 {"hk_end", "12:00"}});
    // Money columns are stored as ten-thousandths, so 12345000 shows as ￥1,234.50 and 500000 as
    // 50.00. Card 03 carries a time window, so curHasWindow reads True and the window text is
    // 08:00-12:00; curCountsVisits reads False for it.
    const QString sn = addMember({{"hy_bh", "7001"},
                                  {"hk_sn", "03"},
                                  {"hy_status", 2},
                                  {"hy_yxcs", 4},
                                  {"hy_zhje", 12345000},
                                  {"hy_jf", 500000},
                                  {"hy_jl", "小张"},
                                  {"yg_sn", "G02"},
                                  {"yc_end", "2026-05-01"}});
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-01 09:00:00"}});
    // Two earlier visits give a visit count of 2, and the later one becomes the last visit time.
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-10 18:30:00"}});
    // A cy_hygd row for the member is what makes onAccount true below.
    insertRow("cy_hygd", {{"hy_sn", sn}, {"g_sn", "000000"}});

    ConsoleState state;
    ASSERT_TRUE(state.load(sn, params()));
    EXPECT_EQ(state.curHySn, sn);
    EXPECT_EQ(state.curHkSn, "03");
    EXPECT_EQ(state.hk_name, "早卡");
    EXPECT_EQ(state.curStatus, "2");
    EXPECT_EQ(state.hyzt, "注销");
    EXPECT_EQ(state.curCountsVisits, "False");
    EXPECT_EQ(state.curHasWindow, "True");
    EXPECT_EQ(state.yxsd, "08:00-12:00");
    EXPECT_EQ(state.hy_yxcs, "4");
    EXPECT_EQ(state.hy_zhje, "￥1,234.50");
    EXPECT_EQ(state.hy_jf, "50.00");
    EXPECT_EQ(state.skcs, "2");
    EXPECT_EQ(state.hs_rq, "2026-03-10 18:30:00");
    EXPECT_EQ(state.hy_jl, "小张");
    EXPECT_EQ(state.yc_end, "2026-05-01");
    EXPECT_TRUE(state.onAccount);

    // clear leaves no member and empty fields. Loading a serial that is not stored returns false.
    state.clear();
    EXPECT_FALSE(state.hasMember());
    EXPECT_TRUE(state.lMsg.isEmpty() && state.hy_bh.isEmpty() && state.curStatus.isEmpty());
    EXPECT_FALSE(state.load(QStringLiteral("999999"), params()));
}

TEST_F(ConsoleStateTest, WindowTexts)
{
    EXPECT_EQ(desk::windowText("1", "08:00", "12:00", ""), "08:00-12:00");
    // Type 1 joins begin and end with a dash. Type 2 names the weekday for each 1 among seven
    // flags, the first being Monday and the last Sunday. With no flags the text is empty.
    EXPECT_EQ(desk::windowText("2", "", "", "0101000"), ",星期二,星期四");
    EXPECT_EQ(desk::windowText("2", "", "", "1000001"), "星期一,星期日");
    EXPECT_EQ(desk::windowText("2", "", "", ""), "");
}

TEST_F(ConsoleStateTest, RefreshReadsTheMemberAgain)
{
    const QString sn = addMember({{"hy_dqrq", "2026-03-20"}});
    ConsoleState state;
    ASSERT_TRUE(state.load(sn, params()));
    ASSERT_EQ(state.lMsg, "该会员快要到期，请及时续费。");
    // A renewal elsewhere, and a leave starting today.
    fixtureWrite("update cy_hyxx set hy_dqrq='2027-03-20',hk_sn='02',hy_yxcs=5 where hy_sn=?", {sn});
    insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-15"}, {"hq_end", "2026-03-16"}});
    // refresh reads the member again by the serial already loaded. The new expiry, card 02
    // counting visits, five visits and today's leave all appear, and the leave note replaces the
    // expiry reminder.
    ASSERT_TRUE(state.refresh(params()));
    EXPECT_EQ(state.hy_dqrq, "2027-03-20");
    EXPECT_EQ(state.curCountsVisits, "True");
    EXPECT_EQ(state.hy_yxcs, "5");
    EXPECT_EQ(state.curOnLeave, "1");
    EXPECT_EQ(state.lMsg, "该会员今天请假，请假时间2026-03-15至2026-03-16");

    fixtureWrite("delete from cy_hyxx where hy_sn=?", {sn});
    // Once the member is deleted, refresh returns false and no member stays loaded.
    EXPECT_FALSE(state.refresh(params()));
    EXPECT_FALSE(state.hasMember());
}

TEST_F(ConsoleStateTest, RightsOfTheRole)
{
    // The fixture gives the current role two lists of rights. consoleRights reads that role, and
    // the expectations below show which console actions those rights enable and which stay off.
    setRights(rights({1, 6, 14}), rights({3, 12}));
    const desk::ConsoleRights r = desk::consoleRights(app::session().currentRole);
    EXPECT_TRUE(r.checkIn);
    EXPECT_TRUE(r.eventsPage);
    EXPECT_TRUE(r.chooseCoach);
    EXPECT_TRUE(r.add);
    EXPECT_TRUE(r.photo);
    EXPECT_TRUE(r.leavePage);
    EXPECT_FALSE(r.sale);
    EXPECT_FALSE(r.clearCoach);
    EXPECT_FALSE(r.modify);
    EXPECT_FALSE(r.coachingPage);
    EXPECT_FALSE(r.deleteRedemption);
}
