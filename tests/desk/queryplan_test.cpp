#include "deskfixture.h"

#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/core/deskactions.h"

#include "members/core/memberrecords.h"
#include "ui/listgrid.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QTableView>
#include <QSet>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

// Collects the text of every statement the connection runs.
class StatementTrace {
public:
    StatementTrace()
    {
        const QVariant handle = db::connection().driver()->handle();
        db_ = *static_cast<sqlite3 *const *>(handle.data());
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    QStringList statements;

private:
    static int callback(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<StatementTrace *>(context);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        if (!self->statements.contains(sql)) self->statements << sql;
        return 0;
    }
    sqlite3 *db_ = nullptr;
};

// Tables that grow with the club; a path of the console must never read one
// of them whole.
const QSet<QString> largeTables{"cy_hyxx", "cy_hysk", "cy_hyxf", "cy_hyjfjl", "cy_sjjl", "cy_sjxf", "cy_tx",
                                "cy_hysj", "cy_ygczjl", "cy_dhsp", "cy_hyqj", "cy_hygd", "cy_goods"};

// The large tables a statement reads whole, from its query plan.
QStringList scannedLargeTables(const QString &sql)
{
    QHash<QString, QString> tableOf;
    static const QRegularExpression aliased(QStringLiteral("\\b(cy_\\w+)\\s+(?!where\\b|order\\b|set\\b)(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = aliased.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        tableOf[m.captured(2)] = m.captured(1);
    }
    QVariantList nulls;
    for (int i = 0; i < sql.count(QLatin1Char('?')); ++i) nulls << QVariant();
    QSqlQuery plan = db::exec(QStringLiteral("explain query plan ") + sql, nulls);
    QStringList scanned;
    while (plan.next()) {
        const QString detail = plan.value(3).toString();
        static const QRegularExpression scan(QStringLiteral("^(SCAN|SEARCH) (\\w+)( .*AUTOMATIC.*)?"));
        const auto m = scan.match(detail);
        if (!m.hasMatch() || (m.captured(1) == QLatin1String("SEARCH") && m.captured(3).isEmpty())) continue;
        const QString table = tableOf.value(m.captured(2), m.captured(2));
        if (largeTables.contains(table)) scanned << table + QStringLiteral(": ") + detail;
    }
    return scanned;
}

}  // namespace

// The file engine's own query plans.
class QueryPlanTest : public DeskTest {
protected:
    void SetUp() override
    {
        SKIP_ON_SERVER();
        DeskTest::SetUp();
    }
};

TEST_F(QueryPlanTest, LookupPanelPagesAndCheckinUseIndexes)
{
    const QString sn = addMember({{"hy_bh", "8800"}, {"hk_sn", "02"}, {"hy_yxcs", 5}, {"hy_kkrq", ""},
                                  {"yg_sn", "G1"}, {"yc_end", "2026-04-01"}});
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-01 10:00:00"}});
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_zyzt", 0}});

    QStringList statements;
    {
        StatementTrace trace;
        ASSERT_EQ(desk::findMembersByCard(QStringLiteral("8800"), false).size(), 1);
        desk::ConsoleState state;
        ASSERT_TRUE(state.load(sn, app::session().params));
        for (const db::Statement &page :
             {desk::visitsQuery(sn), desk::purchasesQuery(sn), desk::paymentsQuery(sn), desk::coachingBalanceQuery(sn),
              desk::coachingLessonsQuery(sn), desk::remindersQuery(sn), desk::redemptionsQuery(sn),
              desk::leaveQuery(sn), desk::eventsQuery(sn, desk::allEventKinds, QDate(2026, 3, 1), QDate(2026, 3, 15)),
              desk::eventsQuery(sn, desk::lockerEventKind, QDate(2026, 3, 1), QDate(2026, 3, 15)),
              desk::eventsQuery(sn, QStringLiteral("1001"), QDate(2026, 3, 1), QDate(2026, 3, 15))})
            db::exec(page.sql, page.binds);
        EXPECT_TRUE(desk::consoleCheckIn(state, app::session().params, [] { return true; }).recorded);
        statements = trace.statements;
    }
    ASSERT_GT(statements.size(), 15);
    for (const QString &sql : statements) {
        if (!sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
            && !sql.startsWith(QLatin1String("update"), Qt::CaseInsensitive)
            && !sql.startsWith(QLatin1String("delete"), Qt::CaseInsensitive))
            continue;
        EXPECT_TRUE(scannedLargeTables(sql).isEmpty()) << sql.toStdString() << "\n"
                                                       << scannedLargeTables(sql).join("\n").toStdString();
    }
}

TEST_F(QueryPlanTest, PartialLookupReadsOnlyTheMemberTable)
{
    StatementTrace trace;
    desk::findMembersByCard(QStringLiteral("88"), true);
    ASSERT_EQ(trace.statements.size(), 1);
    const QStringList scanned = scannedLargeTables(trace.statements.first());
    ASSERT_EQ(scanned.size(), 1);
    EXPECT_TRUE(scanned.first().startsWith("cy_hyxx: SCAN a")) << scanned.first().toStdString();
}

// A member's pages and the panel's latest visit list his rows newest first;
// with years of visits and sales behind him they must read only the rows they
// show, not sort his whole history first.
TEST_F(QueryPlanTest, NewestFirstListsReadOnlyTheRowsTheyShow)
{
    const QString sn = addMember({{"hy_bh", "8800"}, {"hk_sn", "02"}});
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-01 10:00:00"}});

    QStringList statements;
    {
        StatementTrace trace;
        desk::ConsoleState state;
        ASSERT_TRUE(state.load(sn, app::session().params));
        for (const db::Statement &page :
             {desk::visitsQuery(sn), desk::purchasesQuery(sn), desk::paymentsQuery(sn), desk::coachingLessonsQuery(sn),
              desk::remindersQuery(sn), desk::redemptionsQuery(sn), desk::leaveQuery(sn)})
            db::exec(page.sql, page.binds);
        statements = trace.statements;
    }
    int newestFirst = 0;
    for (const QString &sql : statements) {
        if (!sql.contains(QLatin1String("id desc"))) continue;
        ++newestFirst;
        QVariantList nulls;
        for (int i = 0; i < sql.count(QLatin1Char('?')); ++i) nulls << QVariant();
        QSqlQuery plan = db::exec(QStringLiteral("explain query plan ") + sql, nulls);
        while (plan.next())
            EXPECT_FALSE(plan.value(3).toString().contains(QLatin1String("FOR ORDER BY")))
                << sql.toStdString() << "\n" << plan.value(3).toString().toStdString();
    }
    EXPECT_EQ(newestFirst, 8);  // seven pages and the latest visit
}

// A part of three characters or more is found through the card number part
// index, without reading the member table whole.
TEST_F(QueryPlanTest, PartialLookupOfThreeCharactersUsesThePartIndex)
{
    addMember({{"hy_bh", "HY88001"}});
    addMember({{"hy_bh", "hy88002"}});
    StatementTrace trace;
    EXPECT_EQ(desk::findMembersByCard(QStringLiteral("Y880"), true).size(), 2);
    // The lookup's own statement; the others are the index's reads of itself.
    const QStringList lookups = trace.statements.filter(QStringLiteral("from cy_hyxx a"));
    ASSERT_EQ(lookups.size(), 1) << trace.statements.join("\n").toStdString();
    EXPECT_TRUE(scannedLargeTables(lookups.first()).isEmpty()) << scannedLargeTables(lookups.first()).join("\n").toStdString();
}

// The pages as the lists read them (the first page, the next ones after the
// last row read, the count and sums) neither sort a member's history nor
// read a large table whole, and the purchase totals come from an index
// alone; the member list reads its pages without sorting the members.
TEST_F(QueryPlanTest, ListPagesAndTotalsReadOnlyWhatTheyShow)
{
    const QString sn = addMember({{"hy_bh", "8800"}, {"hk_sn", "02"}});
    for (int i = 0; i < 3 * ui::ListGrid::PageSize; ++i) {
        insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-01 10:00:00"}});
        // Purchases beyond a page: their count and sums are read by a statement.
        insertRow("cy_hyxf", {{"hy_sn", sn}, {"g_sn", "000000"}, {"hx_rq", "2026-03-01 10:00:00"}, {"hx_sl", 10000}});
    }
    const QVector<db::Statement> memberPages = {
        desk::purchasesQuery(sn), desk::paymentsQuery(sn), desk::coachingLessonsQuery(sn), desk::redemptionsQuery(sn),
        desk::leaveQuery(sn), {QStringLiteral("select * from cy_hysk where hy_sn=? order by id desc"), {sn}}};
    const db::Statement memberList = members::memberListStatement(members::MemberFilter{});

    const auto read = [](const db::Statement &page, const QVector<ui::GridSum> &sums) {
        StatementTrace trace;
        ui::ListGrid grid;
        grid.setSums(sums);
        grid.setQuery(page.sql, page.binds);
        grid.view()->model()->fetchMore(QModelIndex());
        grid.view()->model()->fetchMore(QModelIndex());
        EXPECT_GE(grid.rowCount(), 0);  // the count and sums
        return trace.statements;
    };
    const auto planOf = [](const QString &sql) {
        QVariantList nulls;
        for (int i = 0; i < sql.count(QLatin1Char('?')); ++i) nulls << QVariant();
        QStringList details;
        QSqlQuery plan = db::exec(QStringLiteral("explain query plan ") + sql, nulls);
        while (plan.next()) details << plan.value(3).toString();
        return details;
    };

    int afterKey = 0;
    bool coveredTotals = false;
    for (const db::Statement &page : memberPages) {
        const bool purchases = page.sql == desk::purchasesQuery(sn).sql;
        const QVector<ui::GridSum> sums =
            purchases ? QVector<ui::GridSum>{{QStringLiteral("hx_sl"), QString()}, {QStringLiteral("hx_zje"), QString()}}
                      : QVector<ui::GridSum>{};
        for (const QString &sql : read(page, sums)) {
            EXPECT_TRUE(scannedLargeTables(sql).isEmpty()) << sql.toStdString() << "\n"
                                                           << scannedLargeTables(sql).join("\n").toStdString();
            const QStringList plan = planOf(sql);
            if (sql.contains(QLatin1String("grid_key"))) {
                if (sql.contains(QRegularExpression(QStringLiteral("\\bid < [?:]")))) ++afterKey;
                EXPECT_FALSE(plan.join("\n").contains(QLatin1String("FOR ORDER BY"))) << sql.toStdString();
            }
            if (purchases && sql.startsWith(QLatin1String("select count(*)")))
                coveredTotals = plan.filter(QRegularExpression(QStringLiteral("^SEARCH a USING COVERING INDEX"))).size() == 1;
        }
    }
    EXPECT_EQ(afterKey, 2);  // the visits and the purchases, read past their first page by key
    EXPECT_TRUE(coveredTotals);

    addMember({{"hy_bh", "8801"}});
    for (const QString &sql : read(memberList, {}))
        if (sql.contains(QLatin1String("grid_key")))
            EXPECT_FALSE(planOf(sql).join("\n").contains(QLatin1String("FOR ORDER BY"))) << sql.toStdString();
}
