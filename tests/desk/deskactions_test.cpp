#include "deskfixture.h"

#include "desk/core/consolepages.h"
#include "desk/core/deskactions.h"

#include "db/sql.h"

class DeskActionsTest : public DeskTest {};

TEST_F(DeskActionsTest, DeletingARedemptionGivesItsPointsBackOnce)
{
    const QString sn = addMember({{"hy_jf", 200000}});  // 20 points
    const qint64 id = insertRow("cy_dhsp", {{"hy_sn", sn}, {"g_sn", "000000"}, {"dh_jf", 50}, {"dh_sl", 1}});
    insertRow("cy_hyxf", {{"hy_sn", sn}, {"g_sn", "000000"}, {"dh_id", id}});
    const qint64 sale = insertRow("cy_hyxf", {{"hy_sn", sn}, {"g_sn", "000000"}});

    EXPECT_TRUE(desk::deleteRedemption(sn, id));
    EXPECT_EQ(memberValue(sn, "hy_jf"), "700000");
    EXPECT_EQ(count("cy_dhsp", sn), 0);
    EXPECT_EQ(queryRows(QStringLiteral("select id from cy_hyxf where hy_sn='%1'").arg(sn)), std::to_string(sale));

    // A second delete of the same row (another desk, a stale page) changes nothing.
    EXPECT_FALSE(desk::deleteRedemption(sn, id));
    EXPECT_EQ(memberValue(sn, "hy_jf"), "700000");
}

TEST_F(DeskActionsTest, DeletingARedemptionOfMembershipDaysTakesTheDaysBack)
{
    const struct {
        const char *name;
        const char *goods;
        int days;
        QVariant expiry;
        QString after;
    } cases[] = {
        {"membership days", "000000", 30, "2026-12-31", "2026-12-01"},
        {"goods", "G01", 0, "2026-12-31", "2026-12-31"},
        {"no expiry date", "000000", 30, "", ""},
        {"expiry never set", "000000", 30, QVariant(), ""},
    };
    for (const auto &c : cases) {
        const QString sn = addMember({{"hy_dqrq", c.expiry}, {"hy_jf", 0}});
        const qint64 id = insertRow("cy_dhsp", {{"hy_sn", sn}, {"g_sn", c.goods}, {"dh_jf", 60}, {"dh_sl", 1},
                                                {"dh_ts", c.days}});
        EXPECT_TRUE(desk::deleteRedemption(sn, id)) << c.name;
        EXPECT_EQ(memberValue(sn, "hy_dqrq"), c.after) << c.name;
        EXPECT_EQ(memberValue(sn, "hy_jf"), "600000") << c.name;
        // Deleted twice (a stale page): the days are taken back once.
        EXPECT_FALSE(desk::deleteRedemption(sn, id)) << c.name;
        EXPECT_EQ(memberValue(sn, "hy_dqrq"), c.after) << c.name;
    }
}

TEST_F(DeskActionsTest, DeletingALeave)
{
    const QString sn = addMember({{"hy_dqrq", "2026-06-30"}});
    const qint64 future =
        insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-16"}, {"hq_end", "2026-03-25"}, {"hq_ts", 10}});
    const qint64 started =
        insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-15"}, {"hq_end", "2026-03-18"}, {"hq_ts", 4}});

    EXPECT_EQ(desk::deleteLeave(sn, started), desk::LeaveDeletion::Started);
    EXPECT_EQ(memberValue(sn, "hy_dqrq"), "2026-06-30");

    EXPECT_EQ(desk::deleteLeave(sn, future), desk::LeaveDeletion::Deleted);
    EXPECT_EQ(memberValue(sn, "hy_dqrq"), "2026-06-20");
    EXPECT_EQ(desk::deleteLeave(sn, future), desk::LeaveDeletion::Gone);
    EXPECT_EQ(memberValue(sn, "hy_dqrq"), "2026-06-20");
    EXPECT_EQ(count("cy_hyqj", sn), 1);

    // Without an expiry only the row goes.
    const QString open = addMember({{"hy_dqrq", ""}});
    const qint64 leave =
        insertRow("cy_hyqj", {{"hy_sn", open}, {"hq_begin", "2026-04-01"}, {"hq_end", "2026-04-02"}, {"hq_ts", 2}});
    EXPECT_EQ(desk::deleteLeave(open, leave), desk::LeaveDeletion::Deleted);
    EXPECT_EQ(memberValue(open, "hy_dqrq"), "");
}

TEST_F(DeskActionsTest, LeaveEndsEarlyOnlyBeforeItsLastDay)
{
    EXPECT_FALSE(desk::leaveCanEndEarly("2026-03-14"));
    EXPECT_FALSE(desk::leaveCanEndEarly("2026-03-15"));
    EXPECT_TRUE(desk::leaveCanEndEarly("2026-03-16"));
}

TEST_F(DeskActionsTest, EventAndReminderDeletesTouchOnlyTheMembersRow)
{
    const QString a = addMember();
    const QString b = addMember();
    const qint64 event = insertRow("cy_hysj", {{"hy_sn", a}, {"lx_sn", "1001"}});
    const qint64 reminder = insertRow("cy_tx", {{"hy_sn", a}, {"tx_note", "x"}});
    EXPECT_FALSE(desk::deleteEvent(b, event));
    EXPECT_FALSE(desk::deleteReminder(b, reminder));
    EXPECT_TRUE(desk::deleteEvent(a, event));
    EXPECT_TRUE(desk::deleteReminder(a, reminder));
    EXPECT_EQ(count("cy_hysj", a) + count("cy_tx", a), 0);
}

TEST_F(DeskActionsTest, EventsPageListsLockerRowsFirst)
{
    const QString sn = addMember();
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-03-02 10:00:00"}, {"yc_zt", 0},
                            {"yc_begin", "2026-03-02"}, {"yc_end", "2026-04-01"}, {"yc_zj", 1000000},
                            {"yc_yj", 505000}, {"a_name", "admin"}});
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-03-10 10:00:00"}, {"yc_zt", 1}});
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-02-10 10:00:00"}, {"yc_zt", 1}});
    insertRow("cy_hysj", {{"hy_sn", sn}, {"lx_sn", "1004"}, {"hj_rq", "2026-03-15 09:00:00"}, {"hj_val", 2}});
    insertRow("cy_hysj", {{"hy_sn", sn}, {"lx_sn", "1003"}, {"hj_rq", "2026-01-05 09:00:00"}, {"hj_note", "旧"}});

    auto rows = [](const db::Statement &q) {
        QStringList out;
        QSqlQuery query = db::exec(q.sql, q.binds);
        while (query.next())
            out << query.value("dsort").toString() + "|" + query.value("lx_name").toString() + "|"
                       + desk::eventNote([&query](const QString &field) { return query.value(field); });
        return out;
    };
    const QDate from(2026, 3, 1), to(2026, 3, 15);
    EXPECT_EQ(rows(desk::eventsQuery(sn, desk::allEventKinds, from, to)),
              (QStringList{"1|衣柜退租|", "1|衣柜出租|租用日期2026-03-02至2026-04-01 租金100元 押金50.5元",
                           "3|推荐会员数|"}));
    EXPECT_EQ(rows(desk::eventsQuery(sn, desk::lockerEventKind, from, to)).size(), 2);
    // One event type is listed whatever the dates.
    EXPECT_EQ(rows(desk::eventsQuery(sn, "1003", from, to)), QStringList{"3|其他事件|旧"});
}
