/*
 * Checks the member statistics queries against a test database, then the grid and window that show
 * them. Each test writes rows straight into the payment, visit, consumption, held-order and
 * redemption tables. It then calls a statement builder such as renewalList or visitTotals, runs
 * the returned SQL with its binds, and compares chosen columns joined with "|" or chart bars
 * written as "label=value". SetUp adds a card type and two members, a before b, which later tests
 * rely on for filters and for order. The last tests load the same statements into ListGrid and
 * drive the TF_Hylftj window tab by tab.
 */
#include "db/money.h"
#include "db/sql.h"
#include "reports/core/memberstats.h"
#include "support/testdb.h"

#include <QSqlQuery>

using namespace reports;
using db::Money;

namespace {

// The clock of every test stands at 2026-03-15 10:00:00.
const QDate today(2026, 3, 15);

// The tests pass whole days only; the assertions below expect every builder to cover the end day
// up to 23:59:59.
Period period(const char *from, const char *to)
{
    return {QDate::fromString(QString::fromLatin1(from), Qt::ISODate), QDate::fromString(QString::fromLatin1(to), Qt::ISODate)};
}

// Amount and discount go through Money, so they are stored in the database's money form. The kind
// lands in xf_czbz, and the other columns are fixed. Only kind "X" rows show up in the renewal
// results below.
void pay(const QString &sn, const char *moment, int amount, int discount, const char *kind, const char *op = "admin")
{
    fixtureWrite("insert into cy_hyjfjl (hy_sn,xf_rq,xf_je,xf_yhje,xf_zt,xf_ztsm,xf_note,xf_jzfs,xf_hjgw,xf_czbz,a_name) "
                 "values (?,?,?,?,0,'','','现金','',?,?)",
                 {sn, QString::fromLatin1(moment), Money::fromInt(amount).toDb(), Money::fromInt(discount).toDb(),
                  QString::fromLatin1(kind), QString::fromLatin1(op)});
}

// State defaults to 1. The in-club test writes 0 for a visit the member has not left.
void visit(const QString &sn, const char *moment, int state = 1)
{
    fixtureWrite("insert into cy_hysk (hy_sn,hs_rq,hs_jl,hs_zt,hs_rq2,hs_chain,hs_gly) values (?,?,'',?,'','','')",
                 {sn, QString::fromLatin1(moment), state});
}

// The given column of every row, "|"-joined per row.
QStringList rows(const db::Statement &s, const QStringList &columns)
{
    QStringList out;
    // The statement's own binds are used and nothing is sorted here, so a compared list checks the
    // builder's ORDER BY.
    QSqlQuery q = db::exec(s.sql, s.binds);
    while (q.next()) {
        QStringList cells;
        for (const QString &c : columns) cells << q.value(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString bars(const QVector<StatBar> &list)
{
    QStringList out;
    // Values are printed as plain numbers, so the chart expectations below compare whole amounts
    // and counts.
    for (const StatBar &b : list) out << b.label + QLatin1Char('=') + QString::number(b.value);
    return out.join(QLatin1Char(' '));
}

}  // namespace

class MemberStats : public DbTest {
protected:
    // The card type is written before any member, so the card-type chart can name it. The two
    // members get different consultants and sexes for the consultant filters and the by-sex chart.
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite("insert into cy_hyklx (hk_sn,hk_name) values ('01',?)", {QStringLiteral("年卡")});
        a = addMember(TestMember().name(QStringLiteral("张三")).set("hy_hjgw", QStringLiteral("李顾问")).set("hy_sex", QStringLiteral("男")));
        b = addMember(TestMember().name(QStringLiteral("李四")).set("hy_hjgw", QStringLiteral("王顾问")).set("hy_sex", QStringLiteral("女")));
    }
    // Member numbers from addMember. a is added first, so b is the newer member in
    // newest-member-first orders.
    QString a, b;
};

TEST_F(MemberStats, OnlyRenewalsCountAndTheWholeEndDayIsInThePeriod)
{
    pay(a, "2026-03-01 00:00:00", 100, 10, "X");
    pay(a, "2026-03-15 23:59:59", 50, 0, "X", "admin2");
    pay(a, "2026-03-16 00:00:00", 70, 0, "X");  // after the period
    pay(a, "2026-02-28 23:59:59", 70, 0, "X");  // before it
    pay(b, "2026-03-05 10:00:00", 300, 0, "K");  // payment on joining
    pay(b, "2026-03-05 11:00:00", 200, 0, "");   // stored-value top-up
    const Period march = period("2026-03-01", "2026-03-15");

    // Both operators pass with this operator value. Rows come newest first, and jfje is the amount
    // less the discount: 100 - 10 = 90 on 1 March and 50 - 0 = 50 on the 15th. The 16th and 28
    // February fall outside the period, and b's rows are of other kinds.
    EXPECT_EQ(rows(renewalList(march, QString(), QStringLiteral("所有操作员")), {"xf_rq", "jfje"}),
              QStringList({"2026-03-15 23:59:59|" + Money::fromInt(50).toDb().toString(),
                           "2026-03-01 00:00:00|" + Money::fromInt(90).toDb().toString()}));
    // The operator matches exactly: "admin" is not "admin2".
    EXPECT_EQ(rows(renewalList(march, QString(), QStringLiteral("admin")), {"xf_rq"}), QStringList({"2026-03-01 00:00:00"}));
    // zje sums the gross amounts, 100 + 50 = 150, not the 140 left after the discount; xfcs counts
    // a's two renewals.
    EXPECT_EQ(rows(renewalTotals(march, QString()), {"hy_sn", "xfcs", "zje"}),
              QStringList({a + "|2|" + Money::fromInt(150).toDb().toString()}));
    // The day chart also uses the gross amount, 100 rather than 90, and shows only days that have
    // a renewal.
    EXPECT_EQ(bars(renewalChart(march, Grouping::Day)), "2026-03-01=100 2026-03-15=50");
    // The wider span brings in the two out-of-period payments: February holds 70, March 100 + 50 +
    // 70 = 220, and the year 290. b's payments still count in none of them.
    EXPECT_EQ(bars(renewalChart(period("2026-01-01", "2026-03-31"), Grouping::Month)), "2026-02=70 2026-03=220");
    EXPECT_EQ(bars(renewalChart(period("2026-01-01", "2026-03-31"), Grouping::Year)), "2026=290");
    // A start after the end gives nothing.
    EXPECT_TRUE(rows(renewalList(period("2026-03-15", "2026-03-01"), QString(), QString()), {"id"}).isEmpty());
    // The chart follows the list and returns no bars at all, not zero-valued ones.
    EXPECT_TRUE(renewalChart(period("2026-03-15", "2026-03-01"), Grouping::Day).isEmpty());
}

TEST_F(MemberStats, KeywordIsCleanedAndMatchesAnyMemberKey)
{
    pay(a, "2026-03-02 09:00:00", 100, 0, "X");
    pay(b, "2026-03-03 09:00:00", 100, 0, "X");
    const Period march = period("2026-03-01", "2026-03-15");
    // The spaces around the keyword are trimmed before matching, so only a matches.
    EXPECT_EQ(rows(renewalTotals(march, QStringLiteral(" 张 ")), {"hy_sn"}), QStringList({a}));
    // a's consultant starts with the same character, yet only b comes back.
    EXPECT_EQ(rows(renewalTotals(march, QStringLiteral("李*")), {"hy_sn"}), QStringList({b}));  // "*" is cleaned away
    // With no keyword, both members with renewals are listed, b before a.
    EXPECT_EQ(rows(renewalTotals(march, QString()), {"hy_sn"}), QStringList({b, a}));  // newest member first
}

TEST_F(MemberStats, VisitsPerDayCountOnceWhenAsked)
{
    visit(a, "2026-03-02 08:00:00");
    visit(a, "2026-03-02 12:00:00");
    visit(a, "2026-03-02 18:00:00");
    visit(a, "2026-03-15 23:59:59");
    visit(b, "2026-02-27 10:00:00");
    visit(b, "2026-03-03 10:00:00");
    const Period march = period("2026-03-01", "2026-03-15");

    // a's four visits and b's one March visit; b's 27 February visit is outside.
    EXPECT_EQ(rows(visitList(march, QString(), QString()), {"hy_sn", "hs_rq"}).size(), 5);
    EXPECT_EQ(rows(visitTotals(march, QString(), QStringLiteral("所有"), false), {"hy_sn", "num"}),
              QStringList({a + "|4", b + "|1"}));
    // Once a day, a's three visits of 2 March fold into one, giving 2 for the days 2 and 15 March.
    EXPECT_EQ(rows(visitTotals(march, QString(), QStringLiteral("所有"), true), {"hy_sn", "num"}),
              QStringList({a + "|2", b + "|1"}));
    // The consultant is the member's current one.
    EXPECT_EQ(rows(visitTotals(march, QString(), QStringLiteral("王顾问"), false), {"hy_sn"}), QStringList({b}));
    // a's consultant is changed after the visits; the next list still shows all five visits, a's
    // included.
    fixtureWrite("update cy_hyxx set hy_hjgw='王顾问' where hy_sn=?", {a});
    EXPECT_EQ(rows(visitList(march, QString(), QStringLiteral("王顾问")), {"hy_sn"}).size(), 5);

    const Period spring = period("2026-02-01", "2026-03-15");
    // February holds b's 27th visit, and March holds a's four plus b's one.
    EXPECT_EQ(bars(visitMonthChart(spring, QString(), false)), "2026-02=1 2026-03=5");
    // Once a day, March counts a's 2nd and 15th and b's 3rd, which gives 3.
    EXPECT_EQ(bars(visitMonthChart(spring, QString(), true)), "2026-02=1 2026-03=3");
    // The keyword keeps only a, whose two March days remain.
    EXPECT_EQ(bars(visitMonthChart(spring, QStringLiteral("张三"), true)), "2026-03=2");
}

TEST_F(MemberStats, VisitTotalsTakeBothEndsOfThePeriodAndSplitDaysAtMidnight)
{
    visit(a, "2026-02-28 23:59:59");  // before the period
    visit(a, "2026-03-01 00:00:00");
    visit(a, "2026-03-01 23:59:59");
    visit(a, "2026-03-02 00:00:00");  // a second after the last: another day
    visit(a, "2026-03-15 23:59:59");
    visit(a, "2026-03-16 00:00:00");  // after it
    visit(b, "2026-02-28 10:00:00");  // b only outside: not listed
    visit(b, "2026-03-16 08:00:00");

    struct Case {
        const char *from, *to;
        bool onePerDay;
        QStringList totals;
    };
    // The first fortnight of March holds four of a's visits on three days (the 1st, 2nd and 15th),
    // and 1 March alone holds two. The span from 28 February to 16 March adds both edge days, so a
    // has five days and b two. Nothing falls between the 3rd and the 14th.
    const Case cases[] = {
        {"2026-03-01", "2026-03-15", false, {a + "|4"}},
        {"2026-03-01", "2026-03-15", true, {a + "|3"}},
        {"2026-03-01", "2026-03-01", false, {a + "|2"}},
        {"2026-03-01", "2026-03-01", true, {a + "|1"}},
        {"2026-02-28", "2026-03-16", true, {a + "|5", b + "|2"}},
        {"2026-03-03", "2026-03-14", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to + (c.onePerDay ? " once a day" : ""));
        EXPECT_EQ(rows(visitTotals(period(c.from, c.to), QString(), QString(), c.onePerDay), {"hy_sn", "num"}), c.totals);
    }
    // The keyword and the consultant still pick the member.
    const Period wide = period("2026-02-28", "2026-03-16");
    EXPECT_EQ(rows(visitTotals(wide, QStringLiteral("李四"), QString(), false), {"hy_sn", "num"}), QStringList({b + "|2"}));
    // With the consultant filter and no once-a-day folding, all six of a's visits in the wide span
    // count.
    EXPECT_EQ(rows(visitTotals(wide, QString(), QStringLiteral("李顾问"), false), {"hy_sn", "num"}), QStringList({a + "|6"}));
}

TEST_F(MemberStats, VisitListHoldsEveryVisitOfThePeriodStoredOutOfDateOrder)
{
    // Records stored in another order than their dates (a visit keyed in
    // afterwards): the list keeps the period's visits, newest record first,
    // and leaves out those of other days stored among them.
    visit(a, "2026-03-05 10:00:00");
    visit(b, "2026-01-10 10:00:00");  // before the period, stored between
    visit(a, "2026-03-06 10:00:00");
    visit(b, "2026-03-20 10:00:00");  // after it
    visit(b, "2026-03-01 00:00:00");  // the period's first moment, stored last
    const Period march = period("2026-03-01", "2026-03-15");
    // Records are kept in the order written: a 03-05, b 01-10, a 03-06, b 03-20, b 03-01. Newest
    // record first and inside the period leaves the 03-01, 03-06 and 03-05 rows, in that order.
    EXPECT_EQ(rows(visitList(march, QString(), QString()), {"hs_rq"}),
              QStringList({"2026-03-01 00:00:00", "2026-03-06 10:00:00", "2026-03-05 10:00:00"}));
    EXPECT_EQ(rows(visitList(march, QStringLiteral("李四"), QString()), {"hs_rq"}), QStringList({"2026-03-01 00:00:00"}));
    EXPECT_TRUE(rows(visitList(period("2026-02-01", "2026-02-28"), QString(), QString()), {"hs_rq"}).isEmpty());
}

TEST_F(MemberStats, TrafficByCalendarMonthPutsYearsTogether)
{
    visit(a, "2025-01-10 10:00:00");
    visit(b, "2026-01-10 10:00:00");
    visit(b, "2026-01-10 11:00:00");
    const Period span = period("2025-01-01", "2026-03-15");
    // The month bar carries no year, so January 2025 and January 2026 add up to 1 + 2 = 3.
    EXPECT_EQ(bars(trafficChart(span, Traffic::Month)), "01=3");
    EXPECT_EQ(bars(trafficChart(span, Traffic::Day)), "2025-01-10=1 2026-01-10=2");
    // b's two visits fall under the sex set for b, and a's one visit under a's.
    EXPECT_EQ(bars(trafficChart(span, Traffic::Sex)), "女=2 男=1");
    // All three visits count under the card type written in SetUp.
    EXPECT_EQ(bars(trafficChart(span, Traffic::CardType)), "年卡=3");
}

TEST_F(MemberStats, NotSeenListsEachMemberOnceByTheLatestVisit)
{
    const QString c = addMember();
    const QString never = addMember();  // no visit at all: not listed
    Q_UNUSED(never);
    visit(a, "2026-02-01 10:00:00");
    visit(a, "2026-03-04 23:00:00");  // 11 days before today
    visit(b, "2026-03-05 08:00:00");  // exactly 10 days
    visit(c, "2026-01-02 10:00:00");
    visit(c, "2026-01-03 10:00:00");
    // With 10 days the cutoff day is 5 March. a's last visit, on the 4th, is before it, and so is
    // c's; b's visit on the 5th is not. Each member shows only their latest visit.
    EXPECT_EQ(rows(membersNotSeen(10, today, QString(), QString()), {"hy_sn", "hs_rq"}),
              QStringList({a + "|2026-03-04 23:00:00", c + "|2026-01-03 10:00:00"}));
    // With 11 days the cutoff moves to 4 March, and a's 23:00 visit that day no longer counts as
    // unseen.
    EXPECT_EQ(rows(membersNotSeen(11, today, QString(), QString()), {"hy_sn"}), QStringList({c}));
    // With 0 days, every member with at least one visit is listed, but never is still left out.
    EXPECT_EQ(rows(membersNotSeen(0, today, QString(), QString()), {"hy_sn"}).size(), 3);
    // The consultant filter keeps a, whose consultant was set in SetUp.
    EXPECT_EQ(rows(membersNotSeen(10, today, QString(), QStringLiteral("李顾问")), {"hy_sn"}), QStringList({a}));
}

TEST_F(MemberStats, InClubReadsOnlyTodaysOpenVisits)
{
    visit(a, "2026-03-15 08:00:00", 0);
    visit(b, "2026-03-14 20:00:00", 0);  // yesterday, never left
    visit(b, "2026-03-15 09:00:00", 1);  // left already
    // Only a visit of today with state 0 counts. b's open visit of yesterday and b's closed visit
    // of today do not.
    EXPECT_EQ(rows(membersInClub(today, QString()), {"hy_sn"}), QStringList({a}));
    // The keyword picks b, who is not in, so the list is empty.
    EXPECT_TRUE(rows(membersInClub(today, QStringLiteral("李四")), {"hy_sn"}).isEmpty());
}

TEST_F(MemberStats, ConsumptionHeldOrdersAndRedemptions)
{
    // Quantity and total go through Money; the payment method is stored as the given integer in
    // hx_fkfs.
    auto line = [](const QString &sn, const char *moment, int qty, int total, int method, const char *op) {
        fixtureWrite("insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_dj,hx_sl,hx_zje,hx_dzl,hx_fkfs,hx_note,u_name,a_name,dh_id) "
                     "values (?,?,'000000',0,?,?,0,?,'','',?,0)",
                     {sn, QString::fromLatin1(moment), Money::fromInt(qty).toDb(), Money::fromInt(total).toDb(), method,
                      QString::fromLatin1(op)});
    };
    line(a, "2026-03-02 10:00:00", 2, 20, 2, "admin");
    line(a, "2026-03-02 10:00:00", 2, 20, 2, "admin");    // an identical line stays a line of its own
    line(a, "2026-03-03 10:00:00", -1, -10, 1, "xadmin"); // a return
    line(b, "2026-03-04 10:00:00", 1, 0, 5, "other");
    const Period march = period("2026-03-01", "2026-03-15");
    // Rows come newest first: b's method-5 line, then the method-1 return, then the two method-2
    // lines. The two identical lines are both listed.
    EXPECT_EQ(rows(consumptionList(march, QString(), QStringLiteral("所有操作员")), {"fkfs"}),
              QStringList({"积分兑换", "储值卡", "现金", "现金"}));
    // Here the operator filter matches part of the name, so "admin" also brings in "xadmin" but
    // not "other", unlike the renewal list.
    EXPECT_EQ(rows(consumptionList(march, QString(), QStringLiteral("admin")), {"a_name"}),
              QStringList({"xadmin", "admin", "admin"}));

    fixtureWrite("insert into cy_hygd (g_sn,hg_rq,hg_dj,hg_sl,hg_zje,hg_dzl,hg_zhdj,hg_note,hy_sn,u_name,a_name) "
                 "values ('000000','2026-03-15 22:00:00',0,1,0,0,0,'',?,'','admin')", {b});
    // The held order at 22:00 on the period's last day is inside the period, and the keyword picks
    // b.
    EXPECT_EQ(rows(heldOrderList(march, QStringLiteral("李四"), QString()), {"hy_sn"}), QStringList({b}));

    fixtureWrite("update cy_hyxx set hy_jf=? where hy_sn=?", {Money::fromInt(77).toDb(), a});
    fixtureWrite("insert into cy_dhsp (hy_sn,g_sn,dh_rq,dh_sl,dh_jf,dh_ts,dh_note,a_name) "
                 "values (?,'000000','2026-03-15 23:59:59',1,30,0,'','admin')", {a});
    EXPECT_EQ(rows(redemptionList(march, QString()), {"hy_sn", "hy_jf", "g_name"}).size(), 1);
    // hy_jf shows the member's current points, the 77 set above, not the 30 spent on the
    // redemption.
    EXPECT_EQ(rows(redemptionList(march, QString()), {"hy_jf"}), QStringList({Money::fromInt(77).toDb().toString()}));
}

// ---- the windows ----

#include "reports/tf_hylftj.h"
#include "ui/barchart.h"
#include "ui/listgrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TEST_F(MemberStats, VisitListGridPagesAndRefreshesFarDownTheList)
{
    // More visits than a few pages, with visits of other days stored among
    // them: every page and a refresh far down read the period's rows only.
    {
        // The 300 writes are committed together before the grid reads them.
        db::Transaction t;
        // Each visit i falls on day 1 + i/24 at hour i%24. i = 0 is 1 March 00:00 and i = 299 is
        // 13 March 11:00. Every 50th step adds a February visit for b among them.
        for (int i = 0; i < 300; ++i) {
            const QString moment = QStringLiteral("2026-03-%1 %2:00:00")
                                       .arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                                       .arg(i % 24, 2, 10, QLatin1Char('0'));
            fixtureWrite("insert into cy_hysk (hy_sn,hs_rq,hs_jl,hs_zt,hs_rq2,hs_chain,hs_gly) values (?,?,'',1,'','','')",
                         {a, moment});
            if (i % 50 == 0) visit(b, "2026-02-10 10:00:00");
        }
        t.commit();
    }
    ui::ListGrid grid;
    const db::Statement s = visitList(period("2026-03-01", "2026-03-15"), QString(), QString());
    grid.setQuery(s.sql, s.binds);
    EXPECT_EQ(grid.rowCount(), 300);
    // Newest record first puts the first visit written, 1 March 00:00, on the last row.
    EXPECT_EQ(grid.value(299, QStringLiteral("hs_rq")).toString(), "2026-03-01 00:00:00");
    grid.setCurrentRow(280);
    const QVariant id = grid.value(280, QStringLiteral("id"));
    // After refreshing, the selection must stay on row 280 and the row must hold the same record.
    grid.refresh();
    EXPECT_EQ(grid.currentRow(), 280);
    EXPECT_EQ(grid.value(280, QStringLiteral("id")), id);
    // The refresh must not change the top row either: the last visit written, 13 March 11:00.
    EXPECT_EQ(grid.value(0, QStringLiteral("hs_rq")).toString(), "2026-03-13 11:00:00");
}

// The members not seen are read in one pass over the visits: the first
// page of a long list brings its count, and Ctrl+End reaches the last one.
TEST_F(MemberStats, NotSeenGridCountsWithItsFirstPage)
{
    {
        db::Transaction t;
        for (int i = 0; i < 100; ++i) {
            // Each member's latest visit falls between 1 and 28 January, and all are more than 30
            // days before 15 March. Their December visit is never the one shown.
            const QString sn = addMember();
            visit(sn, QStringLiteral("2026-01-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1().constData());
            visit(sn, "2025-12-01 10:00:00");
        }
        t.commit();
    }
    // b has no visit and a was seen inside 30 days, so only the 100 new members are listed.
    visit(a, "2026-03-14 10:00:00");  // seen yesterday: not listed
    int visitReads = 0;
    // Counts every statement that touches the visit table, so one read must give both the first
    // page and the count.
    db::watchStatements([&](const QString &sql, const QVariantList &) {
        if (sql.contains("cy_hysk")) ++visitReads;
    });
    ui::ListGrid grid;
    const db::Statement s = membersNotSeen(30, today, QString(), QString());
    grid.setQuery(s.sql, s.binds);
    EXPECT_EQ(grid.rowCount(), 100);
    EXPECT_EQ(grid.footerText(), "记录数：100");
    EXPECT_EQ(visitReads, 1);
    // The watcher captures visitReads by reference, so it is cleared before that local goes away
    // and before later pages are read.
    db::watchStatements({});
    // The last row holds a member whose latest visit is 1 January, the earliest of the latest
    // visits.
    EXPECT_EQ(grid.value(99, QStringLiteral("hs_rq")).toString(), "2026-01-01 10:00:00");
}

TEST_F(MemberStats, VisitWindowResetsATabWhenShownAndQueriesWithItsFilters)
{
    visit(a, "2026-03-02 08:00:00");
    visit(a, "2026-03-02 18:00:00");
    visit(b, "2026-01-05 10:00:00");
    visit(b, "2026-03-15 09:00:00", 0);
    reports::TF_Hylftj window;
    window.activate();
    // The default period of the window leaves out b's January visit: a's two visits and b's visit
    // of today make 3.
    EXPECT_EQ(window.grid(reports::TF_Hylftj::Detail)->rowCount(), 3);

    window.tabs()->setCurrentIndex(reports::TF_Hylftj::Totals);
    ui::ListGrid *totals = window.grid(reports::TF_Hylftj::Totals);
    EXPECT_EQ(totals->rowCount(), 2);
    // One row each for a and b; a's two visits of 2 March both count, and with b's one that gives
    // 3.
    EXPECT_EQ(totals->sum(QStringLiteral("num")).toInt(), 3);
    window.findChild<QCheckBox *>(QStringLiteral("chkOne2"))->setChecked(true);
    EXPECT_EQ(totals->sum(QStringLiteral("num")).toInt(), 3);  // ticking alone does not query
    window.findChild<QPushButton *>(QStringLiteral("btnSearch2"))->click();
    // After the search, a's two visits on one day count once, so the sum drops to 2.
    EXPECT_EQ(totals->sum(QStringLiteral("num")).toInt(), 2);

    // Shown again, the tab is reset: the box is unticked and every visit counts.
    window.tabs()->setCurrentIndex(reports::TF_Hylftj::Detail);
    // Leaving the tab and coming back resets the tick box and queries again.
    window.tabs()->setCurrentIndex(reports::TF_Hylftj::Totals);
    EXPECT_FALSE(window.findChild<QCheckBox *>(QStringLiteral("chkOne2"))->isChecked());
    EXPECT_EQ(totals->sum(QStringLiteral("num")).toInt(), 3);

    window.tabs()->setCurrentIndex(reports::TF_Hylftj::NotSeen);
    // The day count starts at 0, so the cutoff is today. b came today, so only a is listed.
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("tdays"))->text(), "0");
    ui::ListGrid *notSeen = window.grid(reports::TF_Hylftj::NotSeen);
    EXPECT_EQ(notSeen->rowCount(), 1);  // b came today
    EXPECT_EQ(notSeen->value(0, QStringLiteral("hy_sn")).toString(), a);

    window.tabs()->setCurrentIndex(reports::TF_Hylftj::InClub);
    // b's visit of today with state 0 is the one open visit.
    EXPECT_EQ(window.grid(reports::TF_Hylftj::InClub)->rowCount(), 1);

    window.tabs()->setCurrentIndex(reports::TF_Hylftj::Monthly);
    // The monthly chart must show two bars for the visits of the window's period.
    EXPECT_EQ(window.monthChart()->bars().size(), 2);
}
