/*
 * Checks three desk actions against the fixture database. Deleting an event or reminder succeeds
 * only for the member who owns the row. The events page query lists locker rows and event rows and
 * formats their notes. Setting a member's coach is refused, and the member row left untouched,
 * unless the current role holds the coach right.
 */
#include "deskfixture.h"

#include "desk/core/consolepages.h"
#include "desk/core/deskactions.h"

#include "db/sql.h"

class DeskActionsTest : public DeskTest {};

TEST_F(DeskActionsTest, EventAndReminderDeletesTouchOnlyTheMembersRow)
{
    const QString a = addMember();
    const QString b = addMember();
    const qint64 event = insertRow("cy_hysj", {{"hy_sn", a}, {"lx_sn", "1001"}});
    const qint64 reminder = insertRow("cy_tx", {{"hy_sn", a}, {"tx_note", "x"}});
    // Member b owns neither row, so both deletes must fail and leave the rows in place for a's
    // deletes to remove.
    EXPECT_FALSE(desk::deleteEvent(b, event));
    EXPECT_FALSE(desk::deleteReminder(b, reminder));
    EXPECT_TRUE(desk::deleteEvent(a, event));
    EXPECT_TRUE(desk::deleteReminder(a, reminder));
    // Adding the two counts checks both tables at once; a row left in either makes the sum
    // nonzero.
    EXPECT_EQ(count("cy_hysj", a) + count("cy_tx", a), 0);
}

TEST_F(DeskActionsTest, EventsPageListsLockerRowsFirst)
{
    const QString sn = addMember();
    // The expected note shows yc_zj 1000000 as 100元 and yc_yj 505000 as 50.5元, so stored amounts
    // are scaled by 10000.
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-03-02 10:00:00"}, {"yc_zt", 0},
                            {"yc_begin", "2026-03-02"}, {"yc_end", "2026-04-01"}, {"yc_zj", 1000000},
                            {"yc_yj", 505000}, {"a_name", "admin"}});
    // With yc_zt 1 this row lists as 衣柜退租 and comes before the earlier 出租 row; the February row
    // below falls outside the range.
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-03-10 10:00:00"}, {"yc_zt", 1}});
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", "2026-02-10 10:00:00"}, {"yc_zt", 1}});
    insertRow("cy_hysj", {{"hy_sn", sn}, {"lx_sn", "1004"}, {"hj_rq", "2026-03-15 09:00:00"}, {"hj_val", 2}});
    insertRow("cy_hysj", {{"hy_sn", sn}, {"lx_sn", "1003"}, {"hj_rq", "2026-01-05 09:00:00"}, {"hj_note", "旧"}});

    // Each row becomes "dsort|lx_name|note". eventNote reads the columns it needs through the
    // callback from the query's current row.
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
    // Only the two locker rows inside the range remain.
    EXPECT_EQ(rows(desk::eventsQuery(sn, desk::lockerEventKind, from, to)).size(), 2);
    // One event type is listed whatever the dates.
    EXPECT_EQ(rows(desk::eventsQuery(sn, "1003", from, to)), QStringList{"3|其他事件|旧"});
}

TEST_F(DeskActionsTest, OnlyARoleWithTheCoachRightMakesACoachTheMembersOwn)
{
    const QString sn = addMember();
    const QString before = memberValue(sn, QStringLiteral("hy_jl"));
    const QString role = app::session().currentRole;
    setRights(rights({1, 15}), rights({1, 2, 3, 4}));  // everything but "选择教练" (hyxf 14)
    EXPECT_EQ(desk::coachChoiceRefusal(role), QStringLiteral("您没有权限选择教练！"));
    EXPECT_EQ(desk::setMemberCoach(role, sn, QStringLiteral("小张")), QStringLiteral("您没有权限选择教练！"));
    EXPECT_EQ(memberValue(sn, QStringLiteral("hy_jl")), before);
    // Position 14 of hyxf alone is enough, with nothing in hygl.
    setRights(rights({14}), rights({}));
    EXPECT_EQ(desk::coachChoiceRefusal(role), QString());
    EXPECT_EQ(desk::setMemberCoach(role, sn, QStringLiteral("小张")), QString());
    EXPECT_EQ(memberValue(sn, QStringLiteral("hy_jl")), QStringLiteral("小张"));
}
