/*
 * Tests gate::swipe and its helpers against the fixture's club and a settable clock. Each swipe is
 * judged by its result kind, note and panel, and by the rows left in cy_hysk and the member table.
 * Cases cover the entry checks, opening a card on its first visit, and the leaving swipe that
 * turns a second swipe into a departure. They also cover gate::activate closing earlier days' open
 * visits, and exact or partial lookup. Unless a case sets its own time, the clock reads 2026-03-15
 * 10:00:00, a Sunday.
 */
#include "gatefixture.h"

using gate::SwipeKind;

TEST_F(GateTest, SwipeTableOfCases)
{
    // Card 05 admits only between 08:00 and 22:00. Cards 06 and 07 admit by a seven-character
    // hk_week mask starting on Monday, so 06 covers Monday to Saturday and 07 only Sunday.
    addCardType({{"hk_sn", "05"}, {"hk_name", "日间卡"}, {"hk_issd", -1}, {"hk_sdlx", 1}, {"hk_begin", "08:00"},
                 {"hk_end", "22:00"}});
    addCardType({{"hk_sn", "06"}, {"hk_name", "工作日卡"}, {"hk_issd", -1}, {"hk_sdlx", 2}, {"hk_week", "1111110"}});
    addCardType({{"hk_sn", "07"}, {"hk_name", "周日卡"}, {"hk_issd", -1}, {"hk_sdlx", 2}, {"hk_week", "0000001"}});
    struct Case {
        const char *name;
        QVariantMap member;
        const char *now;
        SwipeKind kind;
        QString note;
    };
    // Each case adds a fresh member. With 7 notice days from 2026-03-15, an expiry of 03-22 is
    // exactly 7 days ahead and draws the expiring note, while 03-23 draws none; an expiry on the
    // day itself is refused. Both 2013-02-30 and a slash-separated date are refused as invalid.
    const Case cases[] = {
        {"expires today", {{"hy_dqrq", "2026-03-15"}}, nullptr, SwipeKind::Refused, gate::notes::expiresToday},
        {"expires soon", {{"hy_dqrq", "2026-03-22"}}, nullptr, SwipeKind::Entered, gate::notes::expiring},
        {"beyond the note's days", {{"hy_dqrq", "2026-03-23"}}, nullptr, SwipeKind::Entered, ""},
        {"expired", {{"hy_status", 1}, {"hy_dqrq", "2026-03-01"}}, nullptr, SwipeKind::Refused, gate::notes::expired},
        {"cancelled", {{"hy_status", 2}}, nullptr, SwipeKind::Refused, "该会员已注销，不能登记！"},
        {"cancelled on a birthday", {{"hy_status", 2}, {"hy_sr", "03-15"}}, nullptr, SwipeKind::Refused,
         " 该会员今天过生日。 该会员已注销，不能登记！"},
        {"expiry no date", {{"hy_dqrq", "2013-02-30"}}, nullptr, SwipeKind::Refused,
         "该会员的到期日期不是有效日期，请修改会员信息！"},
        {"expiry not yyyy-MM-dd", {{"hy_dqrq", "2026/11/01"}}, nullptr, SwipeKind::Refused,
         "该会员的到期日期不是有效日期，请修改会员信息！"},
        {"visit card empty", {{"hk_sn", "02"}, {"hy_yxcs", 0}}, nullptr, SwipeKind::Refused, gate::notes::noVisitsLeft},
        {"window at its end", {{"hk_sn", "05"}}, "2026-03-15 22:00:59", SwipeKind::Entered, ""},
        {"window a minute late", {{"hk_sn", "05"}}, "2026-03-15 22:01:00", SwipeKind::Refused,
         gate::notes::outsideWindow},
        {"window at its start", {{"hk_sn", "05"}}, "2026-03-15 08:00:00", SwipeKind::Entered, ""},
        {"weekdays on Sunday", {{"hk_sn", "06"}}, nullptr, SwipeKind::Refused, gate::notes::outsideWindow},
        {"Sunday card on Sunday", {{"hk_sn", "07"}}, nullptr, SwipeKind::Entered, ""},
        {"Sunday card on Monday", {{"hk_sn", "07"}}, "2026-03-16 10:00:00", SwipeKind::Refused,
         gate::notes::outsideWindow},
        {"locker overdue", {{"yg_sn", "A01"}, {"yc_end", "2026-03-10"}}, nullptr, SwipeKind::Entered,
         gate::notes::lockerOverdue},
    };
    // The window cases show that the end is compared to the minute: 22:00:59 enters and 22:01:00
    // is refused, while 08:00:00 at the start enters.
    for (const Case &c : cases) {
        // The clock is reset for every case because some cases move it.
        setNow(c.now ? c.now : "2026-03-15 10:00:00");
        const QString sn = addMember(c.member);
        const gate::SwipeResult result = swipe(sn);
        EXPECT_EQ(int(result.kind), int(c.kind)) << c.name;
        EXPECT_EQ(result.note, c.note) << c.name;
        EXPECT_EQ(result.panel.hySn, sn) << c.name;
        // A visit row exists only when the swipe entered; refused swipes write nothing.
        EXPECT_EQ(count("cy_hysk", sn), c.kind == SwipeKind::Entered ? 1 : 0) << c.name;
    }
}

TEST_F(GateTest, LeaveWithBirthdayIsRefusedWithBothNotes)
{
    // Leave from 03-14 to 03-16 spans today and refuses entry. The birthday note on today's date
    // is appended after the leave note.
    const QString sn = addMember({{"hy_sr", "03-15"}});
    insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-14"}, {"hq_end", "2026-03-16"}});
    const gate::SwipeResult result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Refused));
    EXPECT_EQ(result.note, "该会员今天请假，请假时间2026-03-14至2026-03-16 该会员今天过生日。");
    EXPECT_EQ(count("cy_hysk", sn), 0);
}

TEST_F(GateTest, LastVisitThenRefusal)
{
    // The last visit takes hy_yxcs from 1 to 0 and hy_xfcs from 4 to 5, and the panel shows skcs
    // 1. A second swipe is refused with no new row, and the count stays at 0.
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 1}, {"hy_xfcs", 4}, {"hy_jl", "小张"}});
    gate::SwipeResult result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Entered));
    EXPECT_EQ(result.panel.hy_yxcs, "0");
    EXPECT_EQ(result.panel.skcs, "1");
    EXPECT_EQ(memberValue(sn, "hy_xfcs"), "5");
    // The visit carries the member's own coach and the in-club state.
    EXPECT_EQ(queryRows("select hs_jl,hs_zt from cy_hysk"), "小张|0");

    result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Refused));
    EXPECT_EQ(result.note, gate::notes::noVisitsLeft);
    EXPECT_EQ(count("cy_hysk", sn), 1);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "0");
}

TEST_F(GateTest, FirstVisitOpensTheCard)
{
    // Both members have empty open and expiry dates. The default card opens on the first swipe at
    // 2026-03-15, and 30 days later gives 2026-04-14 with hy_yxts 30. The hk_ts 0 type stays
    // unopened, so its not-opened note comes back on each visit.
    addCardType({{"hk_sn", "08"}, {"hk_name", "无期限卡"}, {"hk_ts", 0}});
    const QString thirty = addMember({{"hy_kkrq", ""}, {"hy_dqrq", ""}});
    const QString unlimited = addMember({{"hk_sn", "08"}, {"hy_kkrq", ""}, {"hy_dqrq", ""}});

    gate::SwipeResult result = swipe(thirty);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Entered));
    EXPECT_EQ(result.note, gate::notes::notOpened);
    EXPECT_EQ(memberValue(thirty, "hy_kkrq"), "2026-03-15");
    EXPECT_EQ(memberValue(thirty, "hy_dqrq"), "2026-04-14");
    EXPECT_EQ(memberValue(thirty, "hy_yxts"), "30");
    EXPECT_EQ(result.panel.hy_dqrq, "2026-04-14");

    result = swipe(unlimited);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Entered));
    EXPECT_EQ(memberValue(unlimited, "hy_kkrq"), "");
    // The note comes back at the next visit.
    EXPECT_EQ(swipe(unlimited).note, gate::notes::notOpened);
}

TEST_F(GateTest, LongestGapAndPreviousVisit)
{
    // The previous visit was at 2026-03-10 18:00 and the swipe is at 2026-03-15 10:00. The
    // expected longest gap is 4, replacing the stored 1 on both the panel and the member.
    const QString sn = addMember({{"hy_zcsj", 1}});
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-10 18:00:00"}});
    const gate::SwipeResult result = swipe(sn);
    EXPECT_EQ(result.panel.hs_rq, "2026-03-10 18:00:00");
    EXPECT_EQ(result.panel.hy_zcsj, "4");
    EXPECT_EQ(memberValue(sn, "hy_zcsj"), "4");
}

TEST_F(GateTest, EnterLeaveEnterUnderLeavingSwipe)
{
    setLeavingSwipe(true);
    // With pp_zjdy on, an entry yields a ticket and a leaving does not.
    fixtureWrite("update cy_printset set pp_zjdy=-1");
    params = db::loadParameters();
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 5}});

    gate::SwipeResult result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Entered));
    EXPECT_TRUE(result.ticket);
    // At 11:30 the second swipe is a leaving: hy_yxcs stays at 4 and the visit gets hs_rq2 with
    // hs_zt 1. At 15:00 a new entry charges again, taking it from 4 to 3.
    setNow("2026-03-15 11:30:00");
    result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Left));
    EXPECT_FALSE(result.ticket);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "4");
    setNow("2026-03-15 15:00:00");
    result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Entered));
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "3");
    EXPECT_EQ(visits(sn), "2026-03-15 10:00:00|2026-03-15 11:30:00|1\n2026-03-15 15:00:00||0");
    // The visit list words the in-club state, newest first.
    const db::Statement list = gate::visitList(sn);
    // The list puts the newest visit first, so today's open entry precedes the closed one.
    QSqlQuery rows = db::exec(list.sql, list.binds);
    QStringList states;
    while (rows.next()) states << rows.value("zdzt").toString();
    EXPECT_EQ(states.join(","), "在店,离场");
}

TEST_F(GateTest, LeavingIsNeverBlockedByTheEntryTests)
{
    setLeavingSwipe(true);
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 1}});
    EXPECT_EQ(int(swipe(sn).kind), int(SwipeKind::Entered));
    // The card ran out of visits and expired during the visit.
    fixtureWrite("update cy_hyxx set hy_status=1,hy_dqrq='2026-03-15' where hy_sn=?", {sn});
    gate::SwipeResult result = swipe(sn);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Left));
    EXPECT_EQ(visits(sn), "2026-03-15 10:00:00|2026-03-15 10:00:00|1");
    // The member leaving is told so, never that the entry is refused.
    EXPECT_EQ(result.note, "离场登记成功，欢迎下次光临！");
    // Outside the card's hours, the leaving is no refusal either.
    const QString late = addMember({{"hk_sn", "05"}});
    addCardType({{"hk_sn", "05"}, {"hk_name", "日间卡"}, {"hk_issd", -1}, {"hk_sdlx", 1}, {"hk_begin", "08:00"},
                 {"hk_end", "12:00"}});
    ASSERT_EQ(int(swipe(late).kind), int(SwipeKind::Entered));
    setNow("2026-03-15 21:00:00");
    result = swipe(late);
    EXPECT_EQ(int(result.kind), int(SwipeKind::Left));
    EXPECT_FALSE(result.note.contains("不能登记")) << result.note.toStdString();
    // Out of the club, the entry tests apply again.
    EXPECT_EQ(int(swipe(sn).kind), int(SwipeKind::Refused));
}

TEST_F(GateTest, YesterdaysOpenVisitsCloseAtActivation)
{
    const QString sn = addMember();
    // Yesterday's visit marked open, a console visit with no hs_zt, and today's open visit.
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-14 20:00:00"}, {"hs_zt", 0}});
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-14 21:00:00"}});  // from the console
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-15 09:00:00"}, {"hs_zt", 0}});

    gate::activate();  // leaving swipe off: nothing is touched
    EXPECT_EQ(visits(sn), "2026-03-14 20:00:00||0\n2026-03-14 21:00:00||-9\n2026-03-15 09:00:00||0");

    setLeavingSwipe(true);
    gate::activate();
    // With the leaving swipe on, only yesterday's open visit is closed to hs_zt 1, with no leaving
    // time. The console row and today's open visit stay as they were.
    EXPECT_EQ(visits(sn), "2026-03-14 20:00:00||1\n2026-03-14 21:00:00||-9\n2026-03-15 09:00:00||0");
}

// Closing the earlier days' open visits reads only the visits still open,
// not every visit of the club by its date.
TEST_F(GateTest, ClosingEarlierVisitsReadsOnlyTheOpenOnes)
{
    SKIP_ON_SERVER();
    setLeavingSwipe(true);
    const QString sn = addMember();
    {
        db::Transaction transaction;
        // 2000 closed visits, 10 per day over 200 days, so a statement that read visits by date
        // alone would scan many rows.
        for (int i = 0; i < 2000; ++i)
            insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", QDate(2025, 1, 1).addDays(i / 10).toString("yyyy-MM-dd") + " 09:00:00"},
                                  {"hs_zt", 1}});
        transaction.commit();
    }
    // Refreshes the SQLite statistics so the query planner chooses as it would on this data.
    db::execSql("analyze");
    std::vector<std::pair<QString, QVariantList>> statements;
    // Captures every update on cy_hysk issued during activation. Passing an empty callback
    // afterwards stops the watching.
    db::watchStatements([&](const QString &sql, const QVariantList &binds) {
        if (sql.startsWith("update cy_hysk")) statements.emplace_back(sql, binds);
    });
    gate::activate();
    db::watchStatements({});
    ASSERT_EQ(statements.size(), 1u);
    // SQLite's query plan for the captured update; column 3 holds each step's detail, which must
    // name the index of open visits.
    QSqlQuery plan = db::exec("explain query plan " + statements[0].first, statements[0].second);
    QString detail;
    while (plan.next()) detail += plan.value(3).toString() + "\n";
    EXPECT_TRUE(detail.contains("ix_cy_hysk_hs_rq_open")) << detail.toStdString();
}

TEST_F(GateTest, AVisitLeftOpenYesterdayDoesNotMakeTodaysSwipeALeaving)
{
    setLeavingSwipe(true);
    const QString sn = addMember();
    // Yesterday's visit is still open at 2026-03-15 10:00. The expected rows show it closed and a
    // new entry made, instead of the swipe counting as its leaving.
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-14 20:00:00"}, {"hs_zt", 0}});
    EXPECT_EQ(int(swipe(sn).kind), int(SwipeKind::Entered));
    EXPECT_EQ(visits(sn), "2026-03-14 20:00:00||1\n2026-03-15 10:00:00||0");
}

TEST_F(GateTest, LookupExactOrPartial)
{
    addMember({{"hy_bh", "A-1001"}});
    addMember({{"hy_bh", "A-1002"}});
    // Without partial matching only the whole card number matches, so A-100 finds nobody; with it,
    // A-100 finds both members.
    EXPECT_EQ(gate::lookup("A-1001", false).size(), 1);
    EXPECT_EQ(gate::lookup("A-100", false).size(), 0);
    EXPECT_EQ(gate::lookup("A-100", true).size(), 2);
    EXPECT_EQ(gate::lookup("nobody", true).size(), 0);
}
