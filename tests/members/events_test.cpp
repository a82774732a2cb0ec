#include "members/core/events.h"

#include "db/sql.h"
#include "support/testdb.h"

using namespace members;

namespace {

class EventsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        member = addMember();
    }
    EventInput event(const QString &lxSn, const QDate &date, const QString &note, qint64 value)
    {
        return {member, lxSn, date, note, value, QStringLiteral("admin")};
    }
    QString member;
};

}  // namespace

TEST_F(EventsTest, TypeNamesStayUniqueAndCodesContinue)
{
    EXPECT_EQ(addEventType("  ", false), "类型名称必须填写！");
    EXPECT_EQ(addEventType(" 会籍赠送 ", false), "类型名称已存在，请重新填写！");
    EXPECT_EQ(addEventType(" 转介绍 ", true), "");
    EXPECT_EQ(changeEventType("1003", "推荐会员数", false), "类型名称已存在，请重新填写！");
    EXPECT_EQ(changeEventType("1003", "其他事件", true), "");
    EXPECT_EQ(queryRows("select lx_sn,lx_name,lx_val from cy_sjlx where lx_sn>='1003' order by id"),
              "1003|其他事件|-1\n1004|推荐会员数|-1\n1005|转介绍|-1");
    EXPECT_TRUE(eventTypeNumeric("1005"));
    EXPECT_FALSE(eventTypeNumeric("1001"));
}

TEST_F(EventsTest, TypeInUseCannotBeDeleted)
{
    ASSERT_EQ(addEvent(event("1002", QDate(2026, 3, 1), "", 0)), "");
    EXPECT_EQ(deleteEventType("1002"), "该类型已经在使用，不能删除！");
    EXPECT_EQ(deleteEventType("1001"), "");
    EXPECT_EQ(queryRows("select lx_sn from cy_sjlx order by id"), "1002\n1003\n1004");
}

TEST_F(EventsTest, EventsAreStoredAtMidnightAndChangedInPlace)
{
    EXPECT_EQ(addEvent(event("", QDate(2013, 5, 1), "x", 0)), "请选择事件类型！");
    ASSERT_EQ(addEvent(event("1004", QDate(2013, 5, 1), "带来'朋友'", 3)), "");
    const qint64 id = db::scalar("select id from cy_hysj").toLongLong();
    EventInput changed = event("1003", QDate(2013, 5, 2), "改", 0);
    changed.operatorName = QStringLiteral("other");
    ASSERT_EQ(changeEvent(id, changed), "");
    EXPECT_EQ(queryRows("select hy_sn,lx_sn,hj_rq,hj_note,hj_val,a_name from cy_hysj"),
              member.toStdString() + "|1003|2013-05-02 00:00:00|改|0|admin");
    EXPECT_EQ(queryRows("select count(*) from cy_hyxx where hy_sn='" + member + "'"), "1");
}
