/*
 * Checks the business report: summary totals, the payment, consumption and coaching lists, the
 * per-day, month and year chart and the period spans, then the report and shift screens built on
 * them. The fixture writes one row of each kind of taking on the last second before March 2026 and
 * the first second after it, and several rows inside it, all by admin. As a result every sum shows
 * whether the period bounds hold. Helpers insert into each table with amounts in whole yuan, and
 * rows counts what a list statement returns.
 */
#include "reports/core/business.h"

#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

using namespace reports;
using db::Money;

namespace {

Money yuan(qint64 v) { return Money::fromInt(v); }

void payment(const QString &moment, qint64 je, qint64 yhje, const QString &kind, const QString &op)
{
    fixtureWrite("insert into cy_hyjfjl (hy_sn,xf_rq,xf_je,xf_yhje,xf_czbz,a_name) values ('100001',?,?,?,?,?)",
                 {moment, yuan(je).toDb(), yuan(yhje).toDb(), kind, op.isNull() ? QVariant() : QVariant(op)});
}

void settled(const QString &moment, qint64 czk, qint64 xj, qint64 xyk, const QString &op)
{
    fixtureWrite("insert into cy_jelj (hy_sn,lj_rq,lj_je,lj_czk,lj_xj,lj_xyk,a_name) values ('100001',?,?,?,?,?,?)",
                 {moment, yuan(czk + xj + xyk).toDb(), yuan(czk).toDb(), yuan(xj).toDb(), yuan(xyk).toDb(), op});
}

void saleLine(const QString &moment, qint64 zje, int kind, const QString &op)
{
    fixtureWrite("insert into cy_hyxf (hy_sn,hx_rq,g_sn,hx_zje,hx_fkfs,a_name) values ('100001',?,'G1',?,?,?)",
                 {moment, yuan(zje).toDb(), kind, op});
}

void coaching(const QString &moment, qint64 price, int lessons, int state, const QString &op)
{
    fixtureWrite("insert into cy_sjjl (hy_sn,sj_rq,sj_dj,sj_sl,sj_zt,u_name,sx_name,a_name) "
                 "values ('100001',?,?,?,?,'老王','瑜伽',?)",
                 {moment, yuan(price).toDb(), lessons, state, op});
}

void locker(const QString &moment, qint64 rent, qint64 deposit, const QString &op)
{
    fixtureWrite("insert into cy_ygczjl (hy_sn,yg_sn,yc_rq,yc_zj,yc_yj,a_name) values ('100001','1',?,?,?,?)",
                 {moment, yuan(rent).toDb(), yuan(deposit).toDb(), op});
}

int rows(const db::Statement &s)
{
    QSqlQuery q = db::exec(s.sql, s.binds);
    int n = 0;
    while (q.next()) ++n;
    return n;
}

// March 2026: every kind of taking by admin inside the month, on its first
// and last second, and the same just outside it.
class BusinessTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addMember();
        // None of these rows may reach a sum for March.
        for (const QString &edge : {QStringLiteral("2026-02-28 23:59:59"), QStringLiteral("2026-04-01 00:00:00")}) {
            payment(edge, 7000, 0, "K", "admin");
            settled(edge, 700, 700, 700, "admin");
            saleLine(edge, 700, 1, "admin");
            coaching(edge, 700, 1, 0, "admin");
            locker(edge, 700, 700, "admin");
        }
        payment("2026-03-01 00:00:00", 1000, 0, "K", "admin");
        payment("2026-03-10 09:00:00", 500, 0, "X", "admin");
        payment("2026-03-31 23:59:59", 1000, 100, "", "admin");  // top-up with a bonus
        settled("2026-03-05 10:00:00", 80, 0, 0, "admin");       // from the stored-value card
        settled("2026-03-06 10:00:00", 0, 30, 0, "admin");       // cash
        settled("2026-03-07 10:00:00", 0, 0, 50, "admin");       // credit card
        settled("2026-03-08 10:00:00", 20, 10, 0, "admin");      // combined
        saleLine("2026-03-05 10:00:00", 80, 2, "admin");
        saleLine("2026-03-06 10:00:00", 30, 1, "admin");
        coaching("2026-03-02 10:00:00", 200, 5, 0, "admin");     // bought
        coaching("2026-03-31 23:59:59", 200, 2, 1, "admin");     // given free
        locker("2026-03-20 10:00:00", 60, 100, "admin");
    }
    BusinessFilter march(const QString &op = QString())
    {
        // March by whole days; an empty operator means every operator.
        return {daySpan(QDate(2026, 3, 1), QDate(2026, 3, 31)), op};
    }
};

}  // namespace

TEST_F(BusinessTest, SummaryCountsEveryKindOfTakingInsideThePeriodOnly)
{
    const BusinessSummary s = businessSummary(march());
    EXPECT_EQ(s.opening, yuan(1000));
    EXPECT_EQ(s.renewal, yuan(500));
    // The top-up is recorded as 1000 with a 100 bonus, so the taking is 900.
    EXPECT_EQ(s.topUp, yuan(900));
    EXPECT_EQ(s.topUpBonus, yuan(100));
    // Stored value is 80 + 20, cash 30 + 10 and credit 50: 190 spent in all.
    EXPECT_EQ(s.storedValueSpent, yuan(100));
    EXPECT_EQ(s.cashSpent, yuan(40));
    EXPECT_EQ(s.creditSpent, yuan(50));
    EXPECT_EQ(s.spentTotal, yuan(190));
    EXPECT_EQ(s.boughtLessons, 5);
    EXPECT_EQ(s.freeLessons, 2);
    // Only bought lessons count, 200 × 5; the two free ones add nothing.
    EXPECT_EQ(s.coachingAmount, yuan(1000));
    EXPECT_EQ(s.rent, yuan(60));
    EXPECT_EQ(s.deposit, yuan(100));
    EXPECT_EQ(s.lockerTotal, yuan(160));
    // 1000 + 500 + 900 + 40 + 1000 + 160: stored-value and credit
    // consumption and free lessons bring no cash.
    EXPECT_EQ(s.cashIncome(), yuan(3600));
    EXPECT_EQ(summaryAmount(s.cashIncome()), QStringLiteral("3600.00元"));
}

TEST_F(BusinessTest, AnEmptyPeriodSumsToZero)
{
    const BusinessSummary s = businessSummary({daySpan(QDate(2025, 1, 1), QDate(2025, 1, 31)), {}});
    EXPECT_EQ(s.cashIncome(), Money());
    EXPECT_EQ(s.spentTotal, Money());
    EXPECT_EQ(s.boughtLessons, 0);
    EXPECT_EQ(summaryAmount(s.spentTotal), QStringLiteral("0.00元"));
}

TEST_F(BusinessTest, ListsHoldTheRowsOfThePeriodWithTheirLabels)
{
    EXPECT_EQ(rows(paymentList(march())), 3);
    EXPECT_EQ(rows(consumptionList(march())), 2);
    EXPECT_EQ(rows(coachingList(march())), 2);

    db::Statement s = consumptionList(march());
    QSqlQuery q = db::exec(s.sql, s.binds);
    QStringList kinds;
    while (q.next()) kinds << q.value("fkfs").toString();
    EXPECT_EQ(kinds, QStringList({"现金", "储值卡"}));  // newest first

    s = coachingList(march());
    q = db::exec(s.sql, s.binds);
    QStringList lines;
    while (q.next())
        lines << q.value("sjzt").toString() + ' ' + Money::fromDb(q.value("zje")).toFixed2() + ' '
                     + q.value("hy_bh").toString();
    // The amount is price times lessons: 200 × 2 = 400 for the free line and 200 × 5 = 1000 for
    // the bought one.
    EXPECT_EQ(lines, QStringList({"赠送 400.00 HY100001", "购买 1000.00 HY100001"}));
}

TEST_F(BusinessTest, OperatorFilterMatchesTheWholeName)
{
    payment("2026-03-12 10:00:00", 300, 0, "X", "admin2");
    payment("2026-03-12 11:00:00", 40, 0, "X", "xadmin");
    payment("2026-03-12 12:00:00", 70, 0, "X", QString());  // no operator

    EXPECT_EQ(businessSummary(march("admin")).renewal, yuan(500));
    EXPECT_EQ(businessSummary(march("admin2")).renewal, yuan(300));
    // A prefix of a name matches nothing.
    EXPECT_EQ(businessSummary(march("adm")).renewal, Money());
    EXPECT_EQ(rows(paymentList(march("admin"))), 3);
    EXPECT_EQ(rows(paymentList(march("admin2"))), 1);
    // Every operator, but not the row without one.
    EXPECT_EQ(businessSummary(march()).renewal, yuan(840));
    // The 3 fixture rows plus admin2's and xadmin's, matching the summary's 500 + 300 + 40.
    EXPECT_EQ(rows(paymentList(march())), 5);
}

// The consumption list reads the period by its rows' ids too: one
// operator's lines entered out of date order, on the period's first and
// last second, are all listed.
TEST_F(BusinessTest, ConsumptionListOfOneOperatorKeepsLinesEnteredOutOfDateOrder)
{
    // Entered in reverse date order; admin2's two lines sit on the period's first and last second.
    saleLine("2026-03-31 23:59:59", 5, 1, "admin2");
    saleLine("2026-03-15 10:00:00", 6, 1, "admin");
    saleLine("2026-03-01 00:00:00", 7, 1, "admin2");
    EXPECT_EQ(rows(consumptionList(march("admin2"))), 2);
    // The two fixture lines plus the one of 03-15.
    EXPECT_EQ(rows(consumptionList(march("admin"))), 3);
    EXPECT_EQ(rows(consumptionList(march())), 5);
}

TEST_F(BusinessTest, ShiftSpanCoversWholeMinutes)
{
    // A one-minute shift: the start keeps minutes only and the end is pushed to second 59, so the
    // rows at 23:59:59 fall inside.
    const Span span = shiftSpan(QDateTime(QDate(2026, 3, 31), QTime(23, 59)), QDateTime(QDate(2026, 3, 31), QTime(23, 59)));
    EXPECT_EQ(span.start, "2026-03-31 23:59");
    EXPECT_EQ(span.end, "2026-03-31 23:59:59");
    const BusinessSummary s = businessSummary({span, {}});
    EXPECT_EQ(s.topUp, yuan(900));
    EXPECT_EQ(s.freeLessons, 2);
    // The opening payment of 03-01 00:00:00 lies outside this minute.
    EXPECT_EQ(s.opening, Money());

    // A shift from 2026-03-01 00:00 to 2026-03-05 10:00 (its last minute whole).
    const BusinessSummary shift =
        businessSummary({shiftSpan(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 5), QTime(10, 0))), {}});
    EXPECT_EQ(shift.opening, yuan(1000));
    // The settled row at 03-05 10:00:00 counts only because the end runs to 10:00:59.
    EXPECT_EQ(shift.storedValueSpent, yuan(80));
    EXPECT_EQ(shift.coachingAmount, yuan(1000));
    EXPECT_EQ(shift.renewal, Money());
    // Opening 1000 plus bought coaching 1000; the renewal of 03-10 is after the shift.
    EXPECT_EQ(shift.cashIncome(), yuan(2000));
}

TEST_F(BusinessTest, ChartSumsEveryTakingPerDayMonthAndYear)
{
    const auto text = [](const QVector<ChartRow> &chart) {
        QStringList out;
        for (const ChartRow &row : chart) out << row.key + '=' + row.amount.toFixed2();
        return out;
    };
    // Days without a taking get no row; stored-value spending counts here, so 03-05 shows 80 and
    // 03-08 shows 20 + 10.
    EXPECT_EQ(text(businessChart(march(), ChartStep::Day, "admin")),
              QStringList({"2026-03-01=1000.00", "2026-03-02=1000.00", "2026-03-05=80.00", "2026-03-06=30.00",
                           "2026-03-07=50.00", "2026-03-08=30.00", "2026-03-10=500.00", "2026-03-20=160.00",
                           "2026-03-31=1300.00"}));
    // One month holds the nine days: 4150.
    EXPECT_EQ(text(businessChart(march(), ChartStep::Month, "admin")), QStringList({"2026-03=4150.00"}));
    // No fixture row falls in 2025, so the whole span gives a single year.
    const BusinessFilter twoYears{daySpan(QDate(2025, 1, 1), QDate(2026, 12, 31)), {}};
    // 2026-02-28 and 2026-04-01 each add 7000 + 2100 + 700 + 1400.
    EXPECT_EQ(text(businessChart(twoYears, ChartStep::Year, "admin")), QStringList({"2026=26550.00"}));
    // A period without rows gives an empty chart.
    EXPECT_EQ(text(businessChart({daySpan(QDate(2025, 1, 1), QDate(2025, 1, 2)), {}}, ChartStep::Day, "admin")),
              QStringList());
}

TEST_F(BusinessTest, ChartsOfTwoOperatorsKeepTheirOwnScratchRows)
{
    // A scratch row of another operator that neither chart may touch.
    fixtureWrite("insert into cy_tempspxf (g_sn,ts_zje,hy_sn,u_name,a_name) values ('G1',5,'100001','','前台')");
    businessChart(march(), ChartStep::Month, "前台2");
    const QVector<ChartRow> mine = businessChart(march(), ChartStep::Day, "admin");
    EXPECT_EQ(mine.size(), 9);
    EXPECT_EQ(db::scalar("select count(*) from cy_tempspxf where a_name='前台2'").toInt(), 1);
    EXPECT_EQ(db::scalar("select count(*) from cy_tempspxf where a_name='前台'").toInt(), 1);
    // admin's nine day rows carry hy_sn 1 while 前台2's and 前台's rows survive, so one operator's
    // chart does not remove another's.
    EXPECT_EQ(db::scalar("select count(*) from cy_tempspxf where a_name='admin' and hy_sn='1'").toInt(), 9);
    EXPECT_EQ(db::scalar("select count(*) from cy_tempspxf where hy_sn='0'").toInt(), 0);
}

TEST(BusinessSpan, DayPeriodEndsAtTheLastSecondOfTheLastDay)
{
    // 2024 is a leap year, so the span ends on 29 February at 23:59:59; the start keeps the date
    // alone.
    const Span s = daySpan(QDate(2024, 2, 1), QDate(2024, 2, 29));
    EXPECT_EQ(s.start, "2024-02-01");
    EXPECT_EQ(s.end, "2024-02-29 23:59:59");
}

// ---- the screens

#include "app/core/session.h"
#include "reports/tf_jbtj.h"
#include "reports/tf_yybb.h"
#include "reports/tf_yybb_summary.h"
#include "ui/barchart.h"
#include "ui/listgrid.h"
#include "ui/report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QLabel>

TEST_F(BusinessTest, BusinessReportOpensOnThisMonthAndShowsEveryTab)
{
    reports::TF_Yybb screen;
    screen.prepare();
    // The report opens on the first of the clock's month and ends on today, 2026-03-15.
    EXPECT_EQ(screen.findChild<QDateEdit *>("tdate1")->date(), QDate(2026, 3, 1));
    EXPECT_EQ(screen.findChild<QDateEdit *>("tdate2")->date(), QDate(2026, 3, 15));
    auto *operators = screen.findChild<QComboBox *>("comAdmin");
    EXPECT_EQ(operators->currentText(), QStringLiteral("所有操作员"));
    EXPECT_EQ(operators->itemText(1), "admin");
    EXPECT_EQ(screen.grid(0)->rowCount(), 2);  // 03-01 and 03-10; the top-up of 03-31 is later

    screen.findChild<QDateEdit *>("tdate2")->setDate(QDate(2026, 3, 31));
    screen.tabs()->setCurrentIndex(1);
    EXPECT_EQ(screen.grid(1)->rowCount(), 2);
    screen.tabs()->setCurrentIndex(2);
    // After the end date is widened the coaching tab sums 5 + 2 lessons and 1000 + 400.
    EXPECT_EQ(screen.grid(2)->footerText(), QStringLiteral("记录数：2    数量：7    总金额：￥1,400.00"));
    screen.tabs()->setCurrentIndex(3);
    EXPECT_EQ(screen.summary()->value("xjsr"), QStringLiteral("3600.00元"));
    EXPECT_EQ(screen.summary()->value("gmsl"), "5");
    screen.tabs()->setCurrentIndex(4);
    ASSERT_EQ(screen.chart()->bars().size(), 9);
    screen.findChild<QRadioButton *>("rMonth")->setChecked(true);
    // The month radio regroups the same rows into one bar of 4150.
    ASSERT_EQ(screen.chart()->bars().size(), 1);
    EXPECT_DOUBLE_EQ(screen.chart()->bars()[0].value, 4150.0);

    ui::PreviewRecorder previews;
    screen.tabs()->setCurrentIndex(3);
    // Printing the summary tab opens one preview with its title and cash income; printing the
    // chart tab opens none.
    screen.print();
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.shown[0].contains(QStringLiteral("综合情况表")));
    EXPECT_TRUE(previews.shown[0].contains(QStringLiteral("3600.00元")));
    screen.tabs()->setCurrentIndex(4);
    screen.print();
    EXPECT_EQ(previews.shown.size(), 1);  // nothing from the chart
}

TEST_F(BusinessTest, ShiftStatisticsRunFromTheShiftStartAndHandTheChangeBack)
{
    app::session().shiftStart = "2026-03-01 00:00:00";
    setNow("2026-03-05 10:00:30");
    reports::TF_Jbtj screen;
    screen.prepare();
    // Shift from 03-01 midnight with the clock at 10:00:30 on 03-05: the end time shows 10:00 and
    // the period runs to 10:00:59, the same span ShiftSpanCoversWholeMinutes checks.
    EXPECT_EQ(screen.findChild<QTimeEdit *>("ttime2")->time().toString("hh:mm"), "10:00");
    EXPECT_EQ(screen.summary()->value("khsf"), QStringLiteral("1000.00元"));
    EXPECT_EQ(screen.summary()->value("czkxf"), QStringLiteral("80.00元"));
    EXPECT_EQ(screen.summary()->value("xjsr"), QStringLiteral("2000.00元"));
    EXPECT_EQ(screen.findChild<QLabel *>("lblPeriod")->text(),
              QStringLiteral("查询日期：2026-03-01 00:00:00  至  2026-03-05 10:00:59"));

    // handoverText is session state shared by all tests, so it is cleared before the click and
    // again after it.
    app::session().handoverText.clear();
    screen.findChild<QPushButton *>("btnJb")->click();
    EXPECT_EQ(app::session().handoverText, "jb");
    app::session().handoverText.clear();
}
