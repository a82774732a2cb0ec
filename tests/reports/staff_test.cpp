/*
 * Tests staff records, duties and the staff performance reports against a test database. StaffTest
 * starts each test from DbTest's database, in which staff 小张 holds u_sn 100001 and duties 100001
 * to 100003 are the defaults. WorkTest adds to that database members, payments, coaching sales,
 * lessons, visits and served lines on March's first and last seconds, just outside March, and
 * under the two names 小王 and 小王二, one the prefix of the other. Reports are compared as "|"-joined
 * rows through listed and as "name=value" bars. The screen tests drive TF_User and TF_Ygyjgl while
 * a MessageRecorder captures message boxes and supplies answers to confirmations.
 */
#include "reports/core/staff.h"
#include "reports/core/staffwork.h"

#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

using namespace reports;
using db::Money;

namespace {

// The listed rows of a statement, the fields joined by "|".
QStringList listed(const db::Statement &s, const QStringList &fields)
{
    // The statement carries its SQL and its bound values together, so the query runs exactly as
    // the report would run it.
    QSqlQuery q = db::exec(s.sql, s.binds);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        // Cells are read by column name in the order asked for, so a test can pick and order
        // columns freely, each rendered by cellText.
        for (const QString &f : fields) cells << cellText(q.value(f));
        out << cells.join('|');
    }
    return out;
}

// Reports return money in Money's raw integer form, so expected strings are built from whole yuan
// here and do not depend on Money's scale.
QString yuanRaw(qint64 v) { return QString::number(Money::fromInt(v).raw()); }

// StaffTest adds nothing of its own, so every test starts from the same DbTest database.
class StaffTest : public DbTest {};

}  // namespace

TEST_F(StaffTest, AddRefusesAnEmptyOrTakenNameAndListsTheNewStaff)
{
    // A name of spaces only counts as empty, so the name is trimmed before the check.
    EXPECT_EQ(addStaff({"  ", "100001"}), QStringLiteral("员工姓名必须填写！"));
    // 小张 is already in the database, so adding that name again is refused.
    EXPECT_EQ(addStaff({QStringLiteral("小张"), "100001"}), QStringLiteral("员工姓名已存在，请重新填写！"));
    QString sn;
    // The name's surrounding spaces are trimmed away, as the listing below shows, and sn receives
    // the new staff number.
    ASSERT_EQ(addStaff({QStringLiteral(" 王大力 "), "100002", stateActive, "13900000000", QStringLiteral("城东"), {}}, &sn),
              QString());
    EXPECT_EQ(sn, "100002");
    // The search text matches the short code u_jm computed from the name; du_name 会籍顾问 shows that
    // duty 100002 was joined in.
    EXPECT_EQ(listed(staffList("WDL", {}, false), {"u_sn", "u_name", "u_jm", "du_name", "u_zt"}),
              QStringList({QStringLiteral("100002|王大力|WDL|会籍顾问|正常")}));
    // The same search text also finds staff by phone number.
    EXPECT_EQ(listed(staffList("1390", {}, false), {"u_name"}), QStringList({QStringLiteral("王大力")}));
    // The second filter is a duty number; only 小张 holds duty 100001.
    EXPECT_EQ(listed(staffList({}, "100001", false), {"u_name"}), QStringList({QStringLiteral("小张")}));
}

TEST_F(StaffTest, RenameRecomputesTheShortCodeAndRefusesAnotherStaffMembersName)
{
    // With a fresh database 李四 becomes staff 100002, the record renamed below.
    ASSERT_EQ(addStaff({QStringLiteral("李四"), "100003"}), QString());
    // Renaming onto another member's name gives a different refusal text from the one addStaff
    // gives.
    EXPECT_EQ(modifyStaff("100002", {QStringLiteral("小张"), "100003"}), QStringLiteral("员工姓名不能重复，请重新填写！"));
    EXPECT_EQ(modifyStaff("100002", {QString(), "100003"}), QStringLiteral("员工姓名必须填写！"));
    // Keeping one's own name is no clash.
    EXPECT_EQ(modifyStaff("100002", {QStringLiteral("李四"), "100001", stateOther}), QString());
    // The rename also moves the staff member to duty 100001, which the listing below checks
    // through du_sn.
    ASSERT_EQ(modifyStaff("100002", {QStringLiteral("赵六"), "100001", stateActive}), QString());
    // The short code is recomputed from the new name: 赵六 now gives ZL.
    EXPECT_EQ(listed(staffList("ZL", {}, false), {"u_sn", "u_jm", "du_sn"}), QStringList({"100002|ZL|100001"}));
    // The old code LS matches nothing any more.
    EXPECT_TRUE(listed(staffList("LS", {}, false), {"u_sn"}).isEmpty());
}

TEST_F(StaffTest, StaffWhoLeftAreListedOnlyWhenAskedFor)
{
    ASSERT_EQ(addStaff({QStringLiteral("老李"), "100001", stateLeft}), QString());
    // Without the third flag, staff in stateLeft are left out.
    EXPECT_EQ(listed(staffList({}, {}, false), {"u_name"}), QStringList({QStringLiteral("小张")}));
    EXPECT_EQ(listed(staffList({}, {}, true), {"u_name"}), QStringList({QStringLiteral("小张"), QStringLiteral("老李")}));
}

TEST_F(StaffTest, StaffWhoSoldCoachingCannotBeDeletedButServiceStaffCan)
{
    ASSERT_EQ(addStaff({QStringLiteral("小张张"), "100003"}), QString());
    // A coaching sale in cy_sjjl under 小张 counts as business that blocks deletion.
    fixtureWrite("insert into cy_sjjl (hy_sn,sj_rq,sj_dj,sj_sl,sj_zt,u_name,sx_name) values ('1','2026-03-01',0,1,1,?,'x')",
                 {QStringLiteral("小张")});
    // A served line in cy_hyxf under 小张张 does not block deleting him, as the second deleteStaff
    // shows.
    fixtureWrite("insert into cy_hyxf (hy_sn,hx_rq,g_sn,u_name) values ('1','2026-03-01','G1',?)", {QStringLiteral("小张张")});
    const int first = db::scalar("select id from cy_user where u_sn='100001'").toInt();
    const int second = db::scalar("select id from cy_user where u_sn='100002'").toInt();
    // The refusal for 小张 comes from the coaching sale written above.
    EXPECT_EQ(deleteStaff(first, QStringLiteral("小张")), QStringLiteral("该员工已经发生过业务，不能删除！"));
    // 小张张 sold nothing; the prefix 小张 is no match for him.
    EXPECT_EQ(deleteStaff(second, QStringLiteral("小张张")), QString());
    // Only 小张 is left.
    EXPECT_EQ(db::scalar("select count(*) from cy_user").toInt(), 1);
}

TEST_F(StaffTest, DutiesAreAddedOnceAndTheDefaultOrHeldOnesStay)
{
    EXPECT_EQ(addDuty(" "), QStringLiteral("职务名称必须填写！"));
    // 会籍顾问 already exists as one of the default duties.
    EXPECT_EQ(addDuty(QStringLiteral("会籍顾问")), QStringLiteral("职务名称已存在，请重新填写！"));
    QString sn;
    ASSERT_EQ(addDuty(QStringLiteral("前台"), &sn), QString());
    // The first duty added after the three defaults is numbered 100004.
    EXPECT_EQ(sn, "100004");
    // Every default duty is refused, whether or not anyone holds it.
    for (const QString &seeded : {"100001", "100002", "100003"})
        EXPECT_EQ(deleteDuty(seeded), QStringLiteral("默认职务不能删除！")) << seeded.toStdString();
    ASSERT_EQ(addStaff({QStringLiteral("小美"), sn}), QString());
    // A duty held by any staff member cannot be deleted.
    EXPECT_EQ(deleteDuty(sn), QStringLiteral("该职务已有对应的员工，不能删除！"));
    // The holder is removed directly in the database, so the duty becomes free without going
    // through deleteStaff.
    fixtureWrite("delete from cy_user where du_sn=?", {sn});
    EXPECT_EQ(deleteDuty(sn), QString());
    // Only the three defaults remain.
    EXPECT_EQ(duties().size(), 3);
}

namespace {

// Two consultants, coaches and service staff whose names share a prefix
// (小王, 小王二), with records on the period's last second and outside it.
class WorkTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first so that the database exists before rows are written.
        DbTest::SetUp();
        // Card type '01' is inserted only when absent, so no duplicate is written next to a row
        // the database may already hold.
        if (!db::exists("select hk_sn from cy_hyklx where hk_sn='01'"))
            fixtureWrite("insert into cy_hyklx (hk_sn,hk_name) values ('01',?)", {QStringLiteral("年卡")});
        // hy_hjgw holds the member's current consultant; 丙 has none.
        a = addMember(TestMember().name(QStringLiteral("甲")).set("hy_hjgw", QStringLiteral("小王")));
        b = addMember(TestMember().name(QStringLiteral("乙")).set("hy_hjgw", QStringLiteral("小王二")));
        c = addMember(TestMember().name(QStringLiteral("丙")).set("hy_hjgw", QString()));
        pay(a, "2026-03-01 00:00:00", 1000);
        pay(a, "2026-03-31 23:59:59", 500);
        pay(b, "2026-03-10 10:00:00", 800);
        pay(c, "2026-03-10 10:00:00", 300);    // no consultant
        pay(a, "2026-04-01 00:00:00", 9000);   // outside
        sell(a, "2026-03-31 23:59:59", QStringLiteral("小王"), QStringLiteral("瑜伽"), 100, 10);
        sell(b, "2026-03-05 10:00:00", QStringLiteral("小王二"), QStringLiteral("普拉提"), 150, 4);
        sell(b, "2026-03-06 10:00:00", QStringLiteral("小王"), QStringLiteral("普拉提"), 0, 2);
        lesson(a, "2026-03-31 23:59:59", QStringLiteral("小王"), QStringLiteral("瑜伽"), 1);
        lesson(b, "2026-03-12 10:00:00", QStringLiteral("小王二"), QStringLiteral("瑜伽"), 2);
        lesson(b, "2026-04-01 00:00:00", QStringLiteral("小王二"), QStringLiteral("瑜伽"), 5);
        visit(a, "2026-03-03 10:00:00", QStringLiteral("小王"));
        visit(b, "2026-03-04 10:00:00", QStringLiteral("小王"));
        visit(b, "2026-03-05 10:00:00", QStringLiteral("小王二"));
        visit(c, "2026-03-05 11:00:00", QString());
        fixtureWrite("insert into cy_goods (g_sn,g_name) values ('G1',?)", {QStringLiteral("推拿")});
        serve(a, "2026-03-08 10:00:00", QStringLiteral("小王"), 2, 60);
        serve(b, "2026-03-09 10:00:00", QStringLiteral("小王二"), 1, 30);
        serve(c, "2026-03-09 11:00:00", QString(), 1, 99);
    }
    static void pay(const QString &hy, const QString &at, qint64 je)
    {
        // Payments are written with no discount, and their amount is converted through Money.
        fixtureWrite("insert into cy_hyjfjl (hy_sn,xf_rq,xf_je,xf_yhje,a_name) values (?,?,?,0,'admin')",
                     {hy, at, Money::fromInt(je).toDb()});
    }
    static void sell(const QString &hy, const QString &at, const QString &coach, const QString &item, qint64 price, int n)
    {
        fixtureWrite("insert into cy_sjjl (hy_sn,sj_rq,sj_dj,sj_sl,sj_zt,u_name,sx_name,a_name) values (?,?,?,?,?,?,?,'admin')",
                     {hy, at, Money::fromInt(price).toDb(), n, price == 0 ? 1 : 0, coach, item});
    }
    static void lesson(const QString &hy, const QString &at, const QString &coach, const QString &item, int n)
    {
        fixtureWrite("insert into cy_sjxf (hy_sn,sx_rq,sx_sl,sx_name,u_name,a_name) values (?,?,?,?,?,'admin')",
                     {hy, at, n, item, coach});
    }
    static void visit(const QString &hy, const QString &at, const QString &coach)
    {
        fixtureWrite("insert into cy_hysk (hy_sn,hs_rq,hs_jl) values (?,?,?)", {hy, at, coach});
    }
    static void serve(const QString &hy, const QString &at, const QString &staff, qint64 n, qint64 amount)
    {
        // The quantity hx_sl goes through Money as well, so the service ranking's xfsl is compared
        // against yuanRaw(2) below.
        fixtureWrite("insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_sl,hx_zje,u_name,a_name) values (?,?,'G1',?,?,?,'admin')",
                     {hy, at, Money::fromInt(n).toDb(), Money::fromInt(amount).toDb(), staff});
    }
    WorkFilter march(const QString &person = {}, const QString &item = {})
    {
        // The filter covers the whole of March; person and item are empty unless given.
        return {QDate(2026, 3, 1), QDate(2026, 3, 31), person, item};
    }
    QString a, b, c;
};

QStringList bars(const QVector<WorkBar> &chart)
{
    QStringList out;
    // Each bar becomes "name=value", so a chart compares as a plain string list.
    for (const WorkBar &bar : chart) out << bar.name + '=' + QString::number(bar.value);
    return out;
}

}  // namespace

TEST_F(WorkTest, ConsultantPaymentsCountForTheMembersCurrentConsultant)
{
    // 丙's 300 has no consultant and 甲's 9000 falls on 04-01, so neither is listed; both payments
    // on 甲's first and last March seconds are.
    EXPECT_EQ(listed(workDetail(WorkTab::Consultant, march()), {"hy_name", "hy_hjgw", "xf_je"}),
              QStringList({QStringLiteral("乙|小王二|") + yuanRaw(800), QStringLiteral("甲|小王|") + yuanRaw(500),
                           QStringLiteral("甲|小王|") + yuanRaw(1000)}));
    // For 小王 the 1000 and 500 make two payments totalling 1500; 小王二 has the single 800.
    EXPECT_EQ(listed(workRanking(WorkTab::Consultant, march()), {"hy_hjgw", "xfsl", "xfje"}),
              QStringList({QStringLiteral("小王|2|") + yuanRaw(1500), QStringLiteral("小王二|1|") + yuanRaw(800)}));
    // The person filter matches exactly: 小王 does not also pull in 小王二.
    EXPECT_EQ(listed(workRanking(WorkTab::Consultant, march(QStringLiteral("小王"))), {"hy_hjgw"}),
              QStringList({QStringLiteral("小王")}));
    // A new consultant takes over the member's past payments.
    fixtureWrite("update cy_hyxx set hy_hjgw=? where hy_sn=?", {QStringLiteral("小王二"), a});
    // The chart sums by the current consultant: 800 + 1000 + 500 = 2300, all under 小王二.
    EXPECT_EQ(bars(workChart(WorkTab::Consultant, march())), QStringList({QStringLiteral("小王二=2300")}));
}

TEST_F(WorkTest, CoachingSalesAndLessonsMatchCoachAndItemExactly)
{
    // 乙's 2 lessons were sold at price 0, so their total is 0; 甲's are 10 × 100 = 1000.
    EXPECT_EQ(listed(workDetail(WorkTab::CoachingSales, march(QStringLiteral("小王"))), {"hy_name", "sx_name", "sj_sl", "zje"}),
              QStringList({QStringLiteral("乙|普拉提|2|0"), QStringLiteral("甲|瑜伽|10|") + yuanRaw(1000)}));
    // 小王 sold 10 + 2 = 12 lessons for 1000 in all; 小王二 sold 4 × 150 = 600.
    EXPECT_EQ(listed(workRanking(WorkTab::CoachingSales, march()), {"u_name", "xfsl", "xfje"}),
              QStringList({QStringLiteral("小王|12|") + yuanRaw(1000), QStringLiteral("小王二|4|") + yuanRaw(600)}));
    // With item 普拉提 the 瑜伽 sale drops out, leaving 4 for 小王二 and 2 for 小王.
    EXPECT_EQ(listed(workRanking(WorkTab::CoachingSales, march({}, QStringLiteral("普拉提"))), {"u_name", "xfsl"}),
              QStringList({QStringLiteral("小王二|4"), QStringLiteral("小王|2")}));
    EXPECT_EQ(bars(workChart(WorkTab::CoachingSales, march())), QStringList({QStringLiteral("小王=1000"), QStringLiteral("小王二=600")}));

    // 小王's only lesson falls on March's last second, and it is still inside the period.
    EXPECT_EQ(listed(workDetail(WorkTab::CoachingLessons, march(QStringLiteral("小王"))), {"hy_name", "sx_sl"}),
              QStringList({QStringLiteral("甲|1")}));
    // 小王二's 5 lessons on 04-01 are outside March, leaving his 2.
    EXPECT_EQ(listed(workRanking(WorkTab::CoachingLessons, march()), {"u_name", "sx_name", "xfsl"}),
              QStringList({QStringLiteral("小王二|瑜伽|2"), QStringLiteral("小王|瑜伽|1")}));
    EXPECT_EQ(bars(workChart(WorkTab::CoachingLessons, march({}, QStringLiteral("瑜伽")))),
              QStringList({QStringLiteral("小王=1"), QStringLiteral("小王二=2")}));
}

TEST_F(WorkTest, VisitsWithACoachCountOneLessonEach)
{
    // The visit with no coach is left out, and each remaining visit counts once.
    EXPECT_EQ(listed(workDetail(WorkTab::VisitCoach, march()), {"hy_name", "hs_jl", "skcs"}),
              QStringList({QStringLiteral("乙|小王二|1"), QStringLiteral("乙|小王|1"), QStringLiteral("甲|小王|1")}));
    // 小王 has two visits and 小王二 one.
    EXPECT_EQ(listed(workRanking(WorkTab::VisitCoach, march()), {"hs_jl", "xfsl"}),
              QStringList({QStringLiteral("小王|2"), QStringLiteral("小王二|1")}));
    EXPECT_EQ(listed(workRanking(WorkTab::VisitCoach, march(QStringLiteral("小王"))), {"hs_jl", "xfsl"}),
              QStringList({QStringLiteral("小王|2")}));
    EXPECT_EQ(bars(workChart(WorkTab::VisitCoach, march())), QStringList({QStringLiteral("小王=2"), QStringLiteral("小王二=1")}));
}

TEST_F(WorkTest, ServedSaleLinesCountForTheirStaff)
{
    // 丙's served line has no staff name and is left out.
    EXPECT_EQ(listed(workDetail(WorkTab::Service, march()), {"g_name", "u_name", "hy_name", "hx_zje"}),
              QStringList({QStringLiteral("推拿|小王二|乙|") + yuanRaw(30), QStringLiteral("推拿|小王|甲|") + yuanRaw(60)}));
    EXPECT_EQ(listed(workRanking(WorkTab::Service, march(QStringLiteral("小王"))), {"u_name", "xfsl", "xfje"}),
              QStringList({QStringLiteral("小王|") + yuanRaw(2) + '|' + yuanRaw(60)}));
    EXPECT_EQ(bars(workChart(WorkTab::Service, march())), QStringList({QStringLiteral("小王=60"), QStringLiteral("小王二=30")}));
    // Service charts are in money and visit charts in counts, which sets the chart's axis unit on
    // the screen.
    EXPECT_TRUE(workChartInMoney(WorkTab::Service));
    EXPECT_FALSE(workChartInMoney(WorkTab::VisitCoach));
}

// ---- the screens

#include "reports/tf_user.h"
#include "reports/tf_ygyjgl.h"
#include "ui/barchart.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

TEST_F(StaffTest, StaffListRefusesToDeleteSomeoneWithBusinessAndAsksOtherwise)
{
    // 小美 holds duty 100002 and has no business.
    ASSERT_EQ(addStaff({QStringLiteral("小美"), "100002"}), QString());
    fixtureWrite("insert into cy_sjjl (hy_sn,sj_rq,sj_dj,sj_sl,sj_zt,u_name,sx_name) values ('1','2026-03-01',0,1,1,?,'x')",
                 {QStringLiteral("小张")});
    reports::TF_User screen;
    screen.prepare();
    // The grid shows 小张 and 小美.
    ASSERT_EQ(screen.grid()->rowCount(), 2);
    ui::MessageRecorder boxes;
    screen.grid()->setCurrentRow(0);
    screen.findChild<QPushButton *>("btnDel")->click();
    // For 小张, who has business, the refusal is shown and no confirmation is asked.
    EXPECT_EQ(boxes.last(), QStringLiteral("该员工已经发生过业务，不能删除！"));
    EXPECT_TRUE(boxes.asked.isEmpty());
    screen.grid()->setCurrentRow(1);
    // The recorder answers the next confirmation with No, so 小美 stays.
    boxes.answers = {false};
    screen.findChild<QPushButton *>("btnDel")->click();
    EXPECT_EQ(boxes.asked, QStringList({QStringLiteral("您确定要删除当前员工信息吗！")}));
    EXPECT_EQ(screen.grid()->rowCount(), 2);
    boxes.answers = {true};
    screen.findChild<QPushButton *>("btnDel")->click();
    EXPECT_EQ(screen.grid()->rowCount(), 1);
}

TEST_F(WorkTest, PerformanceScreenRunsTheInnerTabShownWithItsOwnFilters)
{
    // The clock is fixed at noon on 03-31, which sets the screen's default period.
    setNow("2026-03-31 12:00:00");
    reports::TF_Ygyjgl screen;
    screen.prepare();
    // The person box starts with an entry for all staff.
    EXPECT_EQ(screen.personBox(0)->itemText(0), QStringLiteral("所有人员"));
    // The period ends with the whole of today: 03-31 23:59:59 is in it.
    EXPECT_EQ(screen.detailGrid(0)->rowCount(), 3);
    // Inner tab 1 holds the ranking grid.
    screen.innerTabs(0)->setCurrentIndex(1);
    EXPECT_EQ(screen.rankingGrid(0)->rowCount(), 2);

    // Switching the outer tab shows that tab's own inner tabs and filter boxes.
    screen.tabs()->setCurrentIndex(1);
    EXPECT_EQ(screen.itemBox(1)->itemText(0), QStringLiteral("所有项目"));
    EXPECT_EQ(screen.detailGrid(1)->rowCount(), 3);
    screen.innerTabs(1)->setCurrentIndex(2);
    EXPECT_EQ(screen.chart(1)->bars().size(), 2);
    // A money chart names its unit, yuan, in the value axis title.
    EXPECT_EQ(screen.chart(1)->valueAxisTitle(), QStringLiteral("所有人员(单位：元)"));

    screen.tabs()->setCurrentIndex(3);
    screen.innerTabs(3)->setCurrentIndex(2);
    // The chart on tab 3 counts times instead of money.
    EXPECT_EQ(screen.chart(3)->valueAxisTitle(), QStringLiteral("所有人员(单位：次)"));
    ASSERT_EQ(screen.chart(3)->bars().size(), 2);
}

// The lists of visits and served lines read a period by its rows' ids as
// well as their moments: rows entered out of date order, on the period's
// first and last second and just outside it, are each listed or left out
// by their moment alone, newest entry first.
TEST_F(WorkTest, ListsOfAPeriodKeepRowsEnteredOutOfDateOrder)
{
    // The order is last second, just after, just before, first second, so the rows' ids do not
    // follow their moments.
    const QStringList moments = {"2026-03-31 23:59:59", "2026-04-01 00:00:00", "2026-02-28 23:59:59",
                                 "2026-03-01 00:00:00"};
    for (const QString &at : moments) {
        // 小李 appears in no other row, so only these rows match the filter.
        visit(a, at, QStringLiteral("小李"));
        serve(a, at, QStringLiteral("小李"), 1, 10);
    }
    const struct {
        WorkTab tab;
        const char *moment;
    } cases[] = {{WorkTab::VisitCoach, "hs_rq"}, {WorkTab::Service, "hx_rq"}};
    for (const auto &c : cases)
        EXPECT_EQ(listed(workDetail(c.tab, march(QStringLiteral("小李"))), {c.moment}),
                  QStringList({"2026-03-01 00:00:00", "2026-03-31 23:59:59"}))
            << c.moment;
}
