// Every period query of the screens takes whole days: a record of the first
// day's first second and one of the last day's last second are in, one a
// second before and one a second after are out. One table over the queries,
// each with the ledger it reads and how a record of a moment is written.
#include "db/dayrange.h"
#include "deskfixture.h"
#include "goods/core/stockqueries.h"
#include "members/core/leave.h"
#include "members/core/prospects.h"
#include "reports/core/memberstats.h"
#include "services/core/coaching.h"
#include "services/core/lockers.h"

#include <functional>

namespace {

// Both days are inclusive bounds of the period every query is asked for.
const QDate first(2026, 3, 1), last(2026, 3, 15);

struct PeriodQuery {
    const char *name;
    // A record at the moment ("yyyy-MM-dd hh:mm:ss", or only the day for a
    // ledger that stores days).
    const char *insert;
    // Selects the day strings instead of the moments for ledgers whose column holds only a date.
    bool daysOnly;
    std::function<db::Statement()> query;
};

// Counts by stepping through the result rather than relying on a size reported by the driver.
int rowCount(const db::Statement &s)
{
    QSqlQuery q = db::exec(s.sql, s.binds);
    int n = 0;
    while (q.next()) ++n;
    return n;
}

class Periods : public DbTest {
protected:
    // Adds the card type, member 100001 (card HY001) and goods G01 that the ledger inserts refer
    // to.
    void SetUp() override
    {
        DbTest::SetUp();
        fixtureWrite("insert into cy_hyklx (hk_sn,hk_name) values ('01',?)", {QStringLiteral("年卡")});
        addMember(TestMember().sn("100001").cardNo("HY001"));
        fixtureWrite("insert into cy_goods (g_sn,g_name,g_jm,g_kc,g_jy,dw_name) values ('G01',?,'',0,0,'瓶')",
                     {QStringLiteral("水")});
    }
};

TEST_F(Periods, AQueryHoldsTheFirstAndLastSecondOfItsDaysAndNothingOutside)
{
    const std::vector<PeriodQuery> queries = {
        {"lessons taken", "insert into cy_sjxf (hy_sn,sx_rq,u_name,sx_name,sx_sl) values ('100001',?,'a','b',1)", false,
         [] {
             services::OverviewFilter f;
             f.from = first;
             f.to = last;
             return services::lessonsTakenQuery(f);
         }},
        {"coaching purchases", "insert into cy_sjjl (sj_sn,hy_sn,sj_rq,u_name,sx_name,sj_sl,sj_sysl) "
                               "values (?,'100001',?,'a','b',1,1)", false,
         [] {
             services::OverviewFilter f;
             f.from = first;
             f.to = last;
             return services::purchaseDetailQuery(f);
         }},
        {"locker rentals", "insert into cy_ygczjl (hy_sn,yg_sn,yc_rq) values ('100001','A01',?)", false,
         [] { return services::rentalRecordsStatement("", "2026-03-01", "2026-03-15", -1); }},
        {"locker payments", "insert into cy_ygjf (hy_sn,yg_sn,yj_rq) values ('100001','A01',?)", false,
         [] { return services::lockerPaymentsStatement("", "", "2026-03-01", "2026-03-15"); }},
        {"prospects", "insert into cy_yxhy (yx_name,yx_rq) values ('p',?)", false,
         [] { return members::prospectQuery(first, last, ""); }},
        {"leave list", "insert into cy_hyqj (hy_sn,hq_begin,hq_end,hq_ts) values ('100001',?,'2026-12-31',1)", true,
         [] { return members::leaveListQuery("", first, last); }},
        {"renewals", "insert into cy_hyjfjl (hy_sn,xf_rq,xf_czbz,xf_je,xf_yhje) values ('100001',?,'X',0,0)", false,
         [] { return reports::renewalList({first, last}, "", ""); }},
        {"visits", "insert into cy_hysk (hy_sn,hs_rq) values ('100001',?)", false,
         [] { return reports::visitList({first, last}, "", ""); }},
        {"consumption", "insert into cy_hyxf (hy_sn,g_sn,hx_rq,hx_fkfs,a_name) values ('100001','G01',?,2,'admin')", false,
         [] { return reports::consumptionList({first, last}, "", ""); }},
        {"goods purchases", "insert into cy_jhd (gl_djh,g_sn,j_jhrq,j_sl) values ('CJ','G01',?,1)", false,
         [] { return goods::purchaseLines({first, last}, ""); }},
    };
    // In order: the last second before the period, its first second, its last second and the first
    // second after it. Only the middle two belong inside.
    const char *const moments[] = {"2026-02-28 23:59:59", "2026-03-01 00:00:00", "2026-03-15 23:59:59",
                                   "2026-03-16 00:00:00"};
    const char *const days[] = {"2026-02-28", "2026-03-01", "2026-03-15", "2026-03-16"};
    for (const PeriodQuery &q : queries) {
        db::Transaction attempt;  // rolled back: each query sees its own four records
        int serial = 0;
        for (int i = 0; i < 4; ++i) {
            const QString at = QString::fromLatin1(q.daysOnly ? days[i] : moments[i]);
            const QString sql = QString::fromLatin1(q.insert);
            QVariantList binds;
            // Inserts with two placeholders need a unique key first, numbered 900001 to 900004 per
            // query.
            if (sql.count(QLatin1Char('?')) == 2) binds << QString::number(900000 + ++serial);
            binds << at;
            fixtureWrite(sql, binds);
        }
        // The two middle records and nothing else.
        EXPECT_EQ(rowCount(q.query()), 2) << q.name;
    }
}

TEST(DayRange, TheBoundsOfAPeriodOfDays)
{
    const db::DayRange range{first, last};
    EXPECT_EQ(range.fromText(), "2026-03-01");
    // Compared as text, "2026-03-01" sorts before every moment of that day, and "2026-03-15
    // 23:59:59" sorts at or after every moment of the last day. Both edge seconds therefore fall
    // inside.
    EXPECT_EQ(range.toText(), "2026-03-15 23:59:59");
    EXPECT_EQ(range.binds(), (QVariantList{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-15 23:59:59")}));
}

}  // namespace
