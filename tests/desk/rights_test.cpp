// Rights are decided by the actions themselves: whatever a screen enables,
// an action the role does not grant is refused with "您没有权限进行…！" and
// writes nothing. One table of the guarded actions, run for a role with no
// right and for a role with each single right in turn.
#include "admin/core/rights.h"
#include "desk/core/sale.h"
#include "members/core/leave.h"
#include "members/core/memberrecords.h"
#include "sale_fixture.h"
#include "services/core/coaching.h"
#include "services/core/lockers.h"
#include "services/core/redemption.h"

#include <functional>

using admin::Right;
using db::Money;

namespace {

// The operator every guarded action runs as; SetUp adds this admin on role 100009.
const QString clerk = QStringLiteral("clerk");
const QDate today(2026, 3, 15);  // the fixed clock of DbTest

// One row per guarded action in the table below.
struct Guarded {
    const char *name;
    // The single right that must let the action pass; every other role must be refused.
    Right right;
    // What the action writes to; a refusal leaves it as it was.
    const char *ledgers;
    // What the action needs, made for the operator (a cart, a rental).
    std::function<void(const QString &op)> prepare;
    // The action run as the operator: the refusal, empty when done.
    std::function<QString(const QString &op)> act;
};

// Creates locker A01 and rents it to member 100001 from 03-01 to 03-11 as admin, not the clerk, so
// the rental does not depend on the clerk's rights. With the clock on 03-15 the rental is overdue.
void rentOverdue(const QString &)
{
    fixtureWrite("insert into cy_ygxx (yg_sn,yg_name,yg_yj,yg_zt,yg_zj,yg_note) values ('A01','A01',?,0,0,'')",
                 {Money::fromInt(50).toDb()});
    services::RentRequest r;
    r.lockerSn = "A01";
    r.hySn = "100001";
    r.begin = QDate(2026, 3, 1);
    r.end = QDate(2026, 3, 11);
    r.rent = Money::fromInt(100);
    r.deposit = Money::fromInt(50);
    r.operatorName = "admin";
    EXPECT_EQ(services::rentLocker(r, QDate(2026, 3, 1)).refusal, QString());
    // Four days overdue at 2.00 a day: 8.00 due.
    fixtureWrite("update cy_xtcs set cs_ygje=?", {Money::fromInt(2).toDb()});
}

// Opens the operator's cart and adds two of G01. addLine must pass under every role, so the guard
// under test sits at settlement.
void fillCart(const QString &op, desk::SaleMode mode)
{
    desk::openCart(op, "100001", mode);
    desk::AddLineRequest line;
    line.operatorName = op;
    line.hySn = "100001";
    line.gSn = "G01";
    line.quantity = Money::fromInt(2);
    line.discount = Money::fromInt(1);
    line.mode = mode;
    EXPECT_EQ(desk::addLine(line), QString());
}

// Settles the operator's cart at its own total and returns only the refusal, empty when settled.
QString settleAs(const QString &op, desk::SaleMode mode)
{
    desk::Settlement s;
    s.operatorName = op;
    s.hySn = "100001";
    s.mode = mode;
    s.total = desk::cartTotal(op);
    s.perPoint = Money::fromInt(10);
    return desk::settle(s).refusal;
}

// Buys five 普拉提 lessons at 100 from 王教练; SetUp adds both the item and the coach.
QString buyAs(const QString &op)
{
    services::PurchaseInput in;
    in.hySn = "100001";
    in.coach = QStringLiteral("王教练");
    in.item = QStringLiteral("普拉提");
    in.quantity = 5;
    in.price = Money::fromInt(100);
    in.date = today;
    in.operatorName = op;
    return services::buyLessons(in);
}

// The preparation for actions that need nothing beforehand.
void nothing(const QString &) {}

const std::vector<Guarded> &guarded()
{
    // Built once and shared across every role the test runs.
    static const std::vector<Guarded> rows = {
        {"sale", Right::Sale, "select count(*),sum(hx_sl) from cy_hyxf",
         [](const QString &op) { fillCart(op, desk::SaleMode::Sale); },
         [](const QString &op) { return settleAs(op, desk::SaleMode::Sale); }},
        {"member return", Right::MemberReturn, "select count(*),sum(hx_sl) from cy_hyxf",
         [](const QString &op) { fillCart(op, desk::SaleMode::Return); },
         [](const QString &op) { return settleAs(op, desk::SaleMode::Return); }},
        {"add member", Right::AddMember, "select count(*) from cy_hyxx", nothing,
         [](const QString &op) {
             members::MemberData m;
             m.operatorName = op;
             m.cardNo = "HY900";
             m.name = QStringLiteral("新会员");
             m.typeKey = "01";
             m.typeName = QStringLiteral("金卡");
             m.price = Money::fromInt(100);
             m.payMethod = QStringLiteral("现金");
             m.joinDate = today;
             return members::createMember(m).message;
         }},
        {"leave", Right::Leave, "select count(*) from cy_hyqj", nothing,
         [](const QString &op) {
             members::NewLeave leave;
             leave.cardNo = "HY001";
             leave.hySn = "100001";
             leave.begin = QDate(2026, 4, 1);
             leave.end = QDate(2026, 4, 10);
             leave.operatorName = op;
             return members::addLeave(leave);
         }},
        {"redemption", Right::AddRedemption, "select count(*) from cy_dhsp",
         [](const QString &op) {
             // Makes G01 redeemable for 10 points, gives the member 100 points, and puts one G01
             // in the operator's redemption. addGoodsLine must pass under every role, leaving the
             // guard at confirmation.
             fixtureWrite("update cy_goods set g_dhsp=-1,g_dhjf=? where g_sn='G01'", {Money::fromInt(10).toDb()});
             fixtureWrite("update cy_hyxx set hy_jf=? where hy_sn='100001'", {Money::fromInt(100).toDb()});
             qint64 points = 0;
             EXPECT_EQ(services::addGoodsLine({"100001", "G01", 1, QString(), op}, &points), QString());
         },
         [](const QString &op) { return services::confirmRedemption("100001", op).refusal; }},
        {"buy lessons", Right::Coaching, "select count(*) from cy_sjjl", nothing, buyAs},
        {"take lessons", Right::Coaching, "select count(*),sum(sj_sysl) from cy_sjjl",
         [](const QString &) { EXPECT_EQ(buyAs("admin"), QString()); },
         [](const QString &op) {
             services::LessonInput in;
             in.hySn = "100001";
             // The purchase just made by the preparation is the newest cy_sjjl row.
             in.sjSn = db::getScalar("select sj_sn from cy_sjjl order by id desc limit 1");
             in.date = today;
             in.quantity = 1;
             in.operatorName = op;
             return services::takeLessons(in);
         }},
        {"locker return, late fee changed", Right::ChangeLateFee,
         "select (select count(*) from cy_ygjf),(select count(*) from cy_ygczjl),yg_zt from cy_ygxx", rentOverdue,
         [](const QString &op) { return services::returnLocker("A01", Money::fromInt(3), op).refusal; }},
        {"locker renewal, late fee changed", Right::ChangeLateFee,
         "select (select count(*) from cy_ygjf),yc_end from cy_hyxx where hy_sn='100001'", rentOverdue,
         [](const QString &op) {
             services::RenewRequest r;
             r.hySn = "100001";
             r.newEnd = QDate(2026, 6, 11);
             r.amount = Money::fromInt(100);
             r.operatorName = op;
             return services::renewLocker(r, today);
         }},
    };
    return rows;
}

// SetUp adds the coach user, the lesson item and the clerk's role with every rights column empty.
class RightsInTheCore : public SaleFixture {
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        fixtureWrite("insert into cy_user (u_sn,u_name,du_sn) values ('200001',?,'100003')", {QStringLiteral("王教练")});
        ASSERT_EQ(services::addItem(QStringLiteral("普拉提"), Money::fromInt(100)), QString());
        fixtureWrite("insert into cy_role (r_sn,r_name,hyxf,hygl,tjbb,spsz,xtsz) values ('100009',?,'','','','','')",
                     {QStringLiteral("前台")});
        fixtureWrite("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values ('100009',?,'100009','')", {clerk});
    }

    // The clerk's role grants exactly `only` (nothing when empty).
    static void grantOnly(std::optional<Right> only)
    {
        // Each group's column becomes a string of '0' as long as the group. Only the column that
        // owns the right gets a '1', at its 1-based position: ChangeLateFee, hyxf position 16,
        // sets character 15.
        for (const admin::RightsGroup &g : admin::rightsGroups()) {
            QString text(g.rights.size(), QLatin1Char('0'));
            if (only && admin::rightInfo(*only).column == g.column)
                text[admin::rightInfo(*only).position - 1] = QLatin1Char('1');
            fixtureWrite(QStringLiteral("update cy_role set %1=? where r_sn='100009'").arg(g.column), {text});
        }
    }
};

// The table holds every right once, in the role dialog's order, with its
// column, position and caption.
TEST(RightsTable, EveryRightHasItsColumnPositionAndCaption)
{
    const QList<admin::RightInfo> &all = admin::allRights();
    // 54 rights in all, counted per column group.
    ASSERT_EQ(all.size(), 20 + 13 + 6 + 6 + 9);
    // The lookup must return the very entry in the list, compared by address, so each right
    // appears once.
    for (int i = 0; i < all.size(); ++i) EXPECT_EQ(&admin::rightInfo(all[i].right), &all[i]);
    struct Case {
        Right right;
        const char *column;
        int position;
        const char *caption;
    };
    const Case cases[] = {
        {Right::CheckIn, "hyxf", 1, "会员登记"},           {Right::ChangeLateFee, "hyxf", 16, "修改衣柜超期滞纳金"},
        {Right::PrintProspects, "hyxf", 20, "打印、导出意向会员"}, {Right::MemberRecords, "hygl", 1, "会员信息查看"},
        {Right::Leave, "hygl", 12, "会员请假管理"},        {Right::VisitStatistics, "hygl", 13, "会员来访统计"},
        {Right::LockerQuery, "tjbb", 2, "衣柜查询管理"},   {Right::GoodsReturn, "spsz", 3, "商品退货"},
        {Right::Operators, "xtsz", 4, "操作员设置"},       {Right::OtherSettings, "xtsz", 9, "其他设置"},
    };
    for (const Case &c : cases) {
        const admin::RightInfo &info = admin::rightInfo(c.right);
        EXPECT_EQ(info.column, QString::fromLatin1(c.column)) << c.caption;
        EXPECT_EQ(info.position, c.position) << c.caption;
        EXPECT_EQ(info.caption, QString::fromUtf8(c.caption));
    }
    // The refusal text wraps the right's caption.
    EXPECT_EQ(admin::refusalText(Right::ChangeLateFee), QStringLiteral("您没有权限进行修改衣柜超期滞纳金！"));
}

// Each attempt runs inside a transaction that is rolled back, so every
// attempt starts from the same club. A role with no right, then a role with
// each single right: an action passes exactly under its own right, and a
// refused one leaves its ledgers as they were.
TEST_F(RightsInTheCore, AnActionPassesExactlyUnderItsOwnRightAndARefusalWritesNothing)
{
    // No right first, then each right alone: one role more than there are rights, each running
    // every guarded action.
    std::vector<std::optional<Right>> roles{std::nullopt};
    for (const admin::RightInfo &info : admin::allRights()) roles.push_back(info.right);
    for (const std::optional<Right> &only : roles) {
        const std::string granted = (only ? admin::rightInfo(*only).caption : QStringLiteral("(none)")).toStdString();
        for (const Guarded &g : guarded()) {
            db::Transaction attempt;
            // Granted inside the attempt, so the rollback also empties the role again.
            grantOnly(only);
            g.prepare(clerk);
            // Read after the preparation, so only the action's own writes can differ.
            const std::string before = queryRows(QString::fromLatin1(g.ledgers));
            const QString refusal = g.act(clerk);
            const std::string after = queryRows(QString::fromLatin1(g.ledgers));
            // Comparing an optional with a Right is true only when it holds that right, so the
            // role with no right never matches.
            if (only == g.right) {
                EXPECT_EQ(refusal, QString()) << g.name << " under " << granted;
                // A passing action must actually write to its ledgers.
                EXPECT_NE(after, before) << g.name << " under " << granted;
            } else {
                // The refusal must name the action's own right, whatever right the role holds.
                EXPECT_EQ(refusal, admin::refusalText(g.right)) << g.name << " under " << granted;
                EXPECT_EQ(after, before) << g.name << " under " << granted;
            }
        }
    }
}

}  // namespace
