// The desk's everyday paths on a club database, each beside its floor: the
// same SQL statements with the same values, issued through the engine's
// plain C library (SQLite's C API, or libpq for a PostgreSQL server) with no
// Qt and none of our code around them, each prepared once and then only
// run again: the engine's own limit. The statements are the ones our path
// ran: the query helpers report each statement with its values
// (db::watchStatements) while the path runs once per sampled member, and
// the floor replays them. An action that writes is replayed inside one
// write transaction (on a server with the club's write lock), committed
// with the durability ours has. Two paths run the real screens offscreen,
// painting included: Enter on the console, and the member list opened and
// taken to its last row with Ctrl+End.
//
//   clubbench --db FILE|ADDRESS [--label NAME] [google benchmark options]
//   clubbench --db FILE --memory     peak memory of the member list screen
//   clubbench --db FILE --plans      each path's statements, times and plans
//   --pragma "cache_size=-65536"     a setting tried on our connection and the floor's (a file)
//
// At the end a table gives each path's median and 90th percentile, its
// floor's median and the ratio of the two medians.
#include "app/core/session.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "desk/core/checkin.h"
#include "gate/core/terminal.h"
#include "desk/core/consolepages.h"
#include "desk/core/consolestate.h"
#include "desk/core/sale.h"
#include "members/core/memberrecords.h"
#include "members/core/advancedquery.h"
#include "members/core/renewal.h"
#include "desk/tf_mainform.h"
#include "members/tf_hygl.h"
#include "reports/core/business.h"
#include "reports/core/staffwork.h"
#include "ui/listgrid.h"
#include "ui/pagedreport.h"
#include "ui/report.h"
#include "goods/core/stockqueries.h"
#include "reports/core/memberstats.h"
#include "ui/messages.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QSqlDriver>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#ifdef CLUB_BENCH_LIBPQ
#include <libpq-fe.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A statement our code ran, with the values bound to it.
struct Traced {
    std::string sql;
    QVariantList binds;
};
using Statements = std::vector<Traced>;

QString dbPath;
std::vector<std::string> extraPragmas;  // --pragma: tried on both connections
const int Sampled = 64;  // members each path cycles through

bool onServer() { return db::isServerAddress(dbPath); }

// ------------------------------------------------------------ tracing

// Runs the path once with the statements watched and returns what it sent
// the engine.
// While set, a path's statements are not recorded: what it does only to
// set the scene (a member shown first) is no part of its floor.
bool tracePaused = false;

template <class F> Statements traced(F &&path)
{
    Statements statements;
    db::watchStatements([&](const QString &sql, const QVariantList &binds) {
        if (!tracePaused) statements.push_back({sql.toStdString(), binds});
    });
    path();
    db::watchStatements({});
    return statements;
}

bool isTransactionControl(const std::string &sql)
{
    return sql.rfind("BEGIN", 0) == 0 || sql.rfind("COMMIT", 0) == 0 || sql.rfind("ROLLBACK", 0) == 0;
}

bool isSelect(const std::string &sql)
{
    return sql.rfind("select", 0) == 0 || sql.rfind("SELECT", 0) == 0 || sql.rfind("with", 0) == 0;
}

// A bound value as the engine's text (dates as ISO text, as the drivers
// write them).
QByteArray valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? "1" : "0";
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    default: return value.toString().toUtf8();
    }
}

// ------------------------------------------------------------ the floor

class Floor {
public:
    virtual ~Floor() = default;
    // Runs the statement (prepared on its first run) and reads every
    // column of every row.
    virtual void run(const Traced &statement) = 0;
    void run(const std::string &sql) { run(Traced{sql, {}}); }
    // The engine's plan of the statement, a line per step.
    virtual std::vector<std::string> plan(const Traced &statement) = 0;
    // A read path: its statements one after the other.
    void read(const Statements &statements)
    {
        for (const Traced &statement : statements) run(statement);
    }
    // An action: its statements inside one write transaction (its write
    // lock on a server is among them).
    void write(const Statements &statements)
    {
        run(begin_);
        for (const Traced &statement : statements)
            if (!isTransactionControl(statement.sql)) run(statement);
        run("COMMIT");
    }

protected:
    std::string begin_ = "BEGIN";
};

// A plain connection to the same file, set up as ours (WAL in the file,
// full sync, waiting for other writers).
class SqliteFloor : public Floor {
public:
    SqliteFloor()
    {
        begin_ = "BEGIN IMMEDIATE";
        if (sqlite3_open_v2(dbPath.toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: cannot open %s\n", qPrintable(dbPath));
            std::exit(1);
        }
        sqlite3_busy_timeout(handle_, 10000);
        Floor::run("PRAGMA synchronous=FULL");
        for (const std::string &pragma : extraPragmas) Floor::run("PRAGMA " + pragma);
    }
    ~SqliteFloor() override
    {
        for (auto &[sql, stmt] : prepared_) sqlite3_finalize(stmt);
        sqlite3_close(handle_);
    }

    void run(const Traced &statement) override
    {
        const std::string &sql = statement.sql;
        sqlite3_stmt *&stmt = prepared_[sql];
        if (!stmt && sqlite3_prepare_v2(handle_, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) fail(sql);
        for (int i = 0; i < statement.binds.size(); ++i) bind(stmt, i + 1, statement.binds.at(i));
        int rc;
        long long sink = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(stmt, c); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes(stmt, c); (void)sqlite3_column_text(stmt, c); break;
                default: break;
                }
            }
        }
        benchmark::DoNotOptimize(sink);
        if (rc != SQLITE_DONE) fail(sql);
        sqlite3_reset(stmt);
    }

    std::vector<std::string> plan(const Traced &statement) override
    {
        const std::string sql = "explain query plan " + statement.sql;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) fail(sql);
        for (int i = 0; i < statement.binds.size(); ++i) bind(stmt, i + 1, statement.binds.at(i));
        std::vector<std::string> lines;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            lines.push_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return lines;
    }

private:
    static void bind(sqlite3_stmt *stmt, int at, const QVariant &value)
    {
        if (value.isNull()) {
            sqlite3_bind_null(stmt, at);
            return;
        }
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool: sqlite3_bind_int64(stmt, at, value.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(stmt, at, value.toDouble()); break;
        default: {
            const QByteArray text = valueText(value);
            sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    [[noreturn]] void fail(const std::string &sql)
    {
        std::fprintf(stderr, "floor: %s\n  %s\n", sqlite3_errmsg(handle_), sql.c_str());
        std::exit(1);
    }
    sqlite3 *handle_ = nullptr;
    std::map<std::string, sqlite3_stmt *> prepared_;
};

#ifdef CLUB_BENCH_LIBPQ
// A plain libpq connection to the same database, each statement prepared
// once on the server and then run by name with its values as text (one
// round trip), every value of every row read.
class PgFloor : public Floor {
public:
    PgFloor()
    {
        conn_ = PQconnectdb(dbPath.toUtf8().constData());
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::fprintf(stderr, "floor: %s", PQerrorMessage(conn_));
            std::exit(1);
        }
        // A statement prepared once is planned for the values of each run,
        // never by a generic plan made blind to them: the floor is the
        // fastest the server can run it, as ours is, whose values are
        // written into the statement.
        check(PQexec(conn_, "set plan_cache_mode = force_custom_plan"), "set plan_cache_mode");
    }
    ~PgFloor() override { PQfinish(conn_); }

    void run(const Traced &statement) override
    {
        const std::string &sql = statement.sql;
        if (statement.binds.isEmpty() && !isSelect(sql)) {
            // Transaction control, the write lock and settings.
            check(PQexec(conn_, sql.c_str()), sql);
            return;
        }
        auto it = prepared_.find(sql);
        if (it == prepared_.end()) {
            const std::string name = "f" + std::to_string(prepared_.size());
            check(PQprepare(conn_, name.c_str(), numbered(sql).c_str(), 0, nullptr), sql);
            it = prepared_.emplace(sql, name).first;
        }
        std::vector<QByteArray> texts;
        std::vector<const char *> values;
        for (const QVariant &value : statement.binds) texts.push_back(value.isNull() ? QByteArray() : valueText(value));
        for (int i = 0; i < statement.binds.size(); ++i)
            values.push_back(statement.binds.at(i).isNull() ? nullptr : texts[size_t(i)].constData());
        PGresult *result =
            PQexecPrepared(conn_, it->second.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        long long sink = 0;
        for (int r = 0; r < PQntuples(result); ++r)
            for (int c = 0; c < PQnfields(result); ++c) sink += PQgetlength(result, r, c);
        benchmark::DoNotOptimize(sink);
        check(result, sql);
    }

    // The plan of the statement as prepared, with its values.
    std::vector<std::string> plan(const Traced &statement) override
    {
        run(statement);
        std::string sql = "explain execute " + prepared_.at(statement.sql);
        if (!statement.binds.isEmpty()) {
            sql += " (";
            for (int i = 0; i < statement.binds.size(); ++i) {
                if (i > 0) sql += ", ";
                const QVariant &value = statement.binds.at(i);
                if (value.isNull()) {
                    sql += "null";
                    continue;
                }
                const QByteArray text = valueText(value);
                char *literal = PQescapeLiteral(conn_, text.constData(), size_t(text.size()));
                sql += literal;
                PQfreemem(literal);
            }
            sql += ")";
        }
        PGresult *result = PQexec(conn_, sql.c_str());
        std::vector<std::string> lines;
        for (int r = 0; r < PQntuples(result); ++r) lines.push_back(PQgetvalue(result, r, 0));
        check(result, sql);
        return lines;
    }

private:
    // "?" placeholders as the server's "$1", "$2"...; quoted text is kept.
    static std::string numbered(const std::string &sql)
    {
        std::string out;
        bool quoted = false;
        int n = 0;
        for (const char c : sql) {
            if (c == '\'') quoted = !quoted;
            if (c == '?' && !quoted) out += "$" + std::to_string(++n);
            else out += c;
        }
        return out;
    }
    void check(PGresult *result, const std::string &sql)
    {
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return;
        std::fprintf(stderr, "floor: %s  %s\n", PQerrorMessage(conn_), sql.c_str());
        std::exit(1);
    }
    PGconn *conn_ = nullptr;
    std::map<std::string, std::string> prepared_;
};
#endif

Floor &floorConnection()
{
    static std::unique_ptr<Floor> floor;
    if (!floor) {
        if (onServer()) {
#ifdef CLUB_BENCH_LIBPQ
            floor = std::make_unique<PgFloor>();
#else
            std::fprintf(stderr, "floor: built without libpq\n");
            std::exit(1);
#endif
        } else {
            floor = std::make_unique<SqliteFloor>();
        }
    }
    return *floor;
}

// ------------------------------------------------------------ samples

std::map<std::string, std::vector<double>> samples;  // milliseconds per run
std::map<std::string, size_t> statementCounts;

template <class F> void timed(benchmark::State &state, const std::string &name, F &&body)
{
    std::vector<double> &times = samples[name];
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

// ------------------------------------------------------------ members

struct Sample {
    QString hySn, card, coach, typeKey;
};

// Members spread over the whole club (oldest to newest), each with a card
// type; the filter picks those a path needs. The filter "busiest" takes the
// members with the most visits instead.
const QString busiest = QStringLiteral("busiest");

std::vector<Sample> sampleMembers(const QString &where)
{
    std::vector<Sample> all;
    const QString order = where == busiest
                              ? QStringLiteral(" order by (select count(*) from cy_hysk s where s.hy_sn=a.hy_sn) desc "
                                               "limit %1").arg(Sampled)
                              : QStringLiteral(" order by a.id");
    QSqlQuery q = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_jl,a.hk_sn from cy_hyxx a,cy_hyklx b "
                                          "where a.hk_sn=b.hk_sn ") + (where == busiest ? QString() : where) + order);
    while (q.next()) all.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    std::vector<Sample> picked;
    if (all.empty()) return picked;
    for (int i = 0; i < Sampled; ++i) picked.push_back(all[size_t(i) * all.size() / Sampled]);
    return picked;
}

// ------------------------------------------------------------ the paths

struct Pages {
    std::vector<std::unique_ptr<ui::ListGrid>> grids;
    Pages()
    {
        for (int i = 0; i < 9; ++i) grids.push_back(std::make_unique<ui::ListGrid>());
    }
};

std::unique_ptr<Pages> pagesHeld;

Pages &pages()
{
    if (!pagesHeld) pagesHeld = std::make_unique<Pages>();
    return *pagesHeld;
}

// The console after a card is read: the lookup, the member panel, and every
// page of the member in its grid (first rows and footer).
void lookupWithPanel(const Sample &m)
{
    const QList<desk::MemberListRow> found = desk::findMembersByCard(m.card, false);
    if (found.isEmpty()) std::abort();
    desk::ConsoleState state;
    state.load(found.front().hy_sn, app::session().params);
    const QString sn = state.curHySn;
    const QDate today = db::Clock::today();
    const db::Statement queries[] = {desk::visitsQuery(sn),          desk::purchasesQuery(sn),
                                     desk::paymentsQuery(sn),        desk::coachingBalanceQuery(sn),
                                     desk::coachingLessonsQuery(sn), desk::remindersQuery(sn),
                                     desk::redemptionsQuery(sn),     desk::leaveQuery(sn),
                                     desk::eventsQuery(sn, desk::allEventKinds, today.addDays(-30), today)};
    for (int i = 0; i < 9; ++i) {
        ui::ListGrid &grid = *pages().grids[size_t(i)];
        grid.setQuery(queries[i].sql, queries[i].binds);
        benchmark::DoNotOptimize(grid.footerText().size());  // the count follows the first rows
    }
}

void partialLookup(const Sample &m)
{
    // The middle four digits of the card, as an operator types a part.
    const QList<desk::MemberListRow> found = desk::findMembersByCard(m.card.mid(2, 4), true);
    benchmark::DoNotOptimize(found.size());
}

void checkIn(const Sample &m)
{
    const desk::VisitResult visit = desk::recordVisit({m.hySn, m.coach, QVariant()}, db::Clock::now());
    benchmark::DoNotOptimize(visit.visitId);
}

const QString deskOperator = QStringLiteral("admin");

void saleOfThree(const Sample &m)
{
    desk::openCart(deskOperator, m.hySn, desk::SaleMode::Sale);
    static const char *const goods[] = {"G001", "G009", "S005"};
    for (const char *g : goods) {
        desk::AddLineRequest line;
        line.operatorName = deskOperator;
        line.hySn = m.hySn;
        line.gSn = QString::fromLatin1(g);
        line.quantity = db::Money::fromInt(1);
        line.discount = db::Money::fromInt(1);
        line.staff = m.coach;
        line.zeroStockAllowed = true;
        if (!desk::addLine(line).isEmpty()) std::abort();
    }
    desk::Settlement s;
    s.operatorName = deskOperator;
    s.hySn = m.hySn;
    s.total = desk::cartTotal(deskOperator);
    s.perPoint = db::Money::fromInt(10);
    s.zeroStockAllowed = true;
    if (!desk::settle(s).done) std::abort();
}

void renewal(const Sample &m)
{
    members::Payment payment;
    payment.operatorName = app::session().currentOperator;
    payment.introducerRate = app::session().params.cs_jsrjf;
    payment.kind = members::PaymentKind::ByType;
    payment.typeKey = m.typeKey;
    payment.amount = db::Money::fromInt(300);
    payment.payMethod = QStringLiteral("现金");
    payment.prompt = members::PromptAnswer{false, true};
    if (!members::savePayment(m.hySn, payment).saved) std::abort();
}

std::unique_ptr<ui::ListGrid> memberGrid;

// The member list as it opens: every member, newest first, with the screen's
// footer sums; done when the first rows are in the grid.
void openMemberList()
{
    if (!memberGrid) {
        memberGrid = std::make_unique<ui::ListGrid>();
        memberGrid->setSums({{QStringLiteral("hy_yxcs"), QString()}, {QStringLiteral("hy_yxts"), QString()},
                             {QStringLiteral("hy_zje"), QString()}, {QStringLiteral("hy_xfcs"), QString()},
                             {QStringLiteral("hy_jf"), QString()}, {QStringLiteral("hy_zhje"), QString()}});
    }
    memberGrid->clear();
    const db::Statement list = members::memberListStatement(members::MemberFilter{});
    memberGrid->setQuery(list.sql, list.binds);
    if (memberGrid->loadedRowCount() == 0) std::abort();
}

// Lets the window finish what the last input started: posted events,
// zero-delay timers, layout, and the painting of what changed (the window's
// update requests are posted events, painted into its backing store as on a
// screen).
void settle(QWidget *window)
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    Q_UNUSED(window);
}

void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

std::unique_ptr<desk::TF_MainForm> console;

desk::TF_MainForm *consoleWindow()
{
    if (!console) {
        console = std::make_unique<desk::TF_MainForm>();
        console->resize(1280, 800);
        console->show();
        settle(console.get());
    }
    return console.get();
}

// Enter on the console: the real window, shown offscreen, a card typed in
// its box and Enter pressed; done when the member's panel and the page shown
// are filled, painted, and the window is idle.
void enterOnConsole(const Sample &m)
{
    auto *box = consoleWindow()->findChild<QLineEdit *>(QStringLiteral("tkh"));
    box->setText(m.card);
    pressKey(box, Qt::Key_Return);
    settle(console.get());
}

// Another desk's change announced for the member shown on the console: the
// panel and the page in front read again and painted. The first sample's
// member is shown once and stays; every run refreshes that member.
void consoleRefresh(const Sample &m)
{
    static bool shown = false;
    if (!shown) {
        tracePaused = true;
        enterOnConsole(m);
        tracePaused = false;
        shown = true;
    }
    console->liveRefresh();
    settle(console.get());
}

// The console with a member shown, painted whole again with nothing read:
// the most that Enter can pay for painting beyond its statements.
void paintConsole(benchmark::State &state)
{
    consoleWindow();
    timed(state, "Enter on the console painting", [] {
        console->repaint();
        settle(console.get());
    });
}

std::unique_ptr<members::TF_Hygl> memberScreen;

members::TF_Hygl *memberWindow()
{
    if (!memberScreen) {
        memberScreen = std::make_unique<members::TF_Hygl>();
        memberScreen->resize(1280, 800);
    }
    return memberScreen.get();
}

// The member list screen opened (as reopening it runs its query again, back
// at the row it was left on: after the first run, the last member), then
// Ctrl+End to the last member; done when the last row is painted.
void memberListToTheEnd()
{
    memberWindow()->show();
    settle(memberScreen.get());
    ui::ListGrid *grid = memberScreen->grid();
    grid->view()->setFocus();
    pressKey(grid->view(), Qt::Key_End, Qt::ControlModifier);
    settle(memberScreen.get());
    if (grid->currentRow() != grid->rowCount() - 1) std::abort();
    memberScreen->hide();
    QApplication::processEvents();
}

// F2 on the member list standing on its last member: the list read again,
// back on the same member; done when it is painted.
void memberListRefreshAtTheEnd()
{
    ui::ListGrid *grid = memberWindow()->grid();
    if (!memberScreen->isVisible()) {
        memberScreen->show();
        settle(memberScreen.get());
        grid->view()->setFocus();
        pressKey(grid->view(), Qt::Key_End, Qt::ControlModifier);
        settle(memberScreen.get());
    }
    pressKey(memberScreen.get(), Qt::Key_F2);
    settle(memberScreen.get());
    if (grid->currentRow() != grid->rowCount() - 1) std::abort();
}

// The check-in terminal after a card is swiped: the lookup, the member
// panel with the notes, the check-in and the member's visit list.
void terminalSwipe(const Sample &m)
{
    const QList<members::MemberListRow> found = gate::lookup(m.card, false);
    if (found.isEmpty()) std::abort();
    const gate::SwipeResult swiped = gate::swipe(found.front().hy_sn, app::session().params, db::Clock::now());
    const db::Statement visits = gate::visitList(swiped.panel.hySn);
    ui::ListGrid &grid = *pages().grids[0];
    grid.setQuery(visits.sql, visits.binds);
    benchmark::DoNotOptimize(grid.footerText().size());
}


// ---- member statistics and goods queries over the last year of the club:
// the first rows and the footer sums of a list, or every bar of a chart.

reports::Period lastYear()
{
    const QDate today = db::Clock::today();
    return {today.addYears(-1).addDays(1), today};
}

goods::QueryPeriod lastYearOfGoods() { return {lastYear().from, lastYear().to}; }

void showList(const db::Statement &s)
{
    ui::ListGrid &grid = *pages().grids[0];
    grid.setQuery(s.sql, s.binds);
    benchmark::DoNotOptimize(grid.footerText().size());
}

// A list whose window shows footer sums: read in a grid with those sums,
// as the window reads it (one grid per set of sums, kept for the run).
std::map<QString, std::unique_ptr<ui::ListGrid>> summedGrids;

void showList(const db::Statement &s, const QStringList &sumFields)
{
    std::unique_ptr<ui::ListGrid> &grid = summedGrids[sumFields.join(QLatin1Char(','))];
    if (!grid) {
        QVector<ui::GridSum> sums;
        for (const QString &field : sumFields) sums.append({field, field});
        grid = std::make_unique<ui::ListGrid>();
        grid->setSums(sums);
    }
    grid->setQuery(s.sql, s.binds);
    benchmark::DoNotOptimize(grid->footerText().size());
}

void statRenewalList(const Sample &) { showList(reports::renewalList(lastYear(), QString(), QString()), {"jfje", "xf_yhje", "xf_je"}); }
void statRenewalTotals(const Sample &) { showList(reports::renewalTotals(lastYear(), QString()), {"zje", "xfcs"}); }
void statRenewalChart(const Sample &) { benchmark::DoNotOptimize(reports::renewalChart(lastYear(), reports::Grouping::Month).size()); }
void statVisitList(const Sample &) { showList(reports::visitList(lastYear(), QString(), QString())); }
void statVisitTotals(const Sample &) { showList(reports::visitTotals(lastYear(), QString(), QString(), true), {"num"}); }
void statVisitMonths(const Sample &) { benchmark::DoNotOptimize(reports::visitMonthChart(lastYear(), QString(), true).size()); }
void statNotSeen(const Sample &) { showList(reports::membersNotSeen(30, db::Clock::today(), QString(), QString())); }
void statTraffic(const Sample &) { benchmark::DoNotOptimize(reports::trafficChart(lastYear(), reports::Traffic::CardType).size()); }
void statInClub(const Sample &) { showList(reports::membersInClub(db::Clock::today(), QString())); }
void statConsumption(const Sample &) { showList(reports::consumptionList(lastYear(), QString(), QString()), {"hx_sl", "hx_zje"}); }
void statRedemptions(const Sample &) { showList(reports::redemptionList(lastYear(), QString()), {"hy_jf", "dh_sl", "dh_jf"}); }
void statStock(const Sample &) { showList(goods::stockList(QString(), QString(), false), {"g_kc", "xssl"}); }
void statMovements(const Sample &) { showList(goods::movementList(lastYearOfGoods(), QString()), {"g_kc", "sl", "zje"}); }
void statPurchases(const Sample &) { showList(goods::purchaseLines(lastYearOfGoods(), QString()), {"j_sl", "j_zje", "g_kc"}); }
void statSalesLines(const Sample &) { showList(goods::salesLines(lastYearOfGoods(), QString(), QString()), {"hx_sl", "hx_zje"}); }
void statSalesTotals(const Sample &) { showList(goods::salesTotals(lastYearOfGoods(), QString(), QString()), {"xssl"}); }

// ------------------------------------------------------------ benchmarks

struct Path {
    std::string name;
    QString where;  // which members the path samples
    void (*run)(const Sample &);
    bool writes;
};

struct Prepared {
    std::vector<Sample> members;
    std::vector<Statements> traces;
};

std::map<std::string, Prepared> prepared;

Prepared &prepare(const Path &path)
{
    Prepared &p = prepared[path.name];
    if (!p.members.empty()) return p;
    p.members = sampleMembers(path.where);
    for (const Sample &m : p.members) p.traces.push_back(traced([&] { path.run(m); }));
    size_t count = 0;
    for (const Statements &t : p.traces) count += t.size();
    statementCounts[path.name] = p.traces.empty() ? 0 : count / p.traces.size();
    return p;
}

void ours(benchmark::State &state, Path path)
{
    Prepared &p = prepare(path);
    size_t i = 0;
    timed(state, path.name, [&] { path.run(p.members[i++ % p.members.size()]); });
}

void floorOf(benchmark::State &state, Path path)
{
    Prepared &p = prepare(path);
    Floor &floor = floorConnection();
    size_t i = 0;
    timed(state, path.name + " floor", [&] {
        const Statements &trace = p.traces[i++ % p.traces.size()];
        path.writes ? floor.write(trace) : floor.read(trace);
    });
}

void memberList(benchmark::State &state)
{
    if (!statementCounts.count("member list"))
        statementCounts["member list"] = traced([] { openMemberList(); }).size();
    timed(state, "member list", [] { openMemberList(); });
}

void memberListFloor(benchmark::State &state)
{
    static const Statements trace = traced([] { openMemberList(); });
    Floor &floor = floorConnection();
    timed(state, "member list floor", [&] { floor.read(trace); });
}

void memberListToEnd(benchmark::State &state)
{
    if (!statementCounts.count("member list to the end"))
        statementCounts["member list to the end"] = traced([] { memberListToTheEnd(); }).size();
    timed(state, "member list to the end", [] { memberListToTheEnd(); });
}

void memberListToEndFloor(benchmark::State &state)
{
    static const Statements trace = traced([] { memberListToTheEnd(); });
    Floor &floor = floorConnection();
    timed(state, "member list to the end floor", [&] { floor.read(trace); });
}

void memberListRefresh(benchmark::State &state)
{
    if (!statementCounts.count("member list F2 at the end")) {
        memberListRefreshAtTheEnd();
        statementCounts["member list F2 at the end"] = traced([] { memberListRefreshAtTheEnd(); }).size();
    }
    timed(state, "member list F2 at the end", [] { memberListRefreshAtTheEnd(); });
}

void memberListRefreshFloor(benchmark::State &state)
{
    static const Statements trace = traced([] { memberListRefreshAtTheEnd(); });
    Floor &floor = floorConnection();
    timed(state, "member list F2 at the end floor", [&] { floor.read(trace); });
}

// Members whose card admits a check-in at any time: no visit count to run out
// and no usage window.
const QString anyTimeCard = QStringLiteral("and b.hk_iscs=0 and b.hk_issd=0 and a.hy_status=0");
// Members with a card type that gives days (a renewal by type).
const QString renewableCard = QStringLiteral("and b.hk_ts>0");

std::unique_ptr<ui::ListGrid> advancedGrid;

// "高级查询" with three criteria, the member's card type, coach and a join
// date in the last ten years: the member list's first rows and footer.
void advancedQueryOfThree(const Sample &m)
{
    members::AdvancedCriteria c;
    c.cardType = {true, m.typeKey};
    if (m.coach.trimmed().isEmpty()) c.withoutCoach = true;
    else c.coach = {true, m.coach};
    c.joined = {true, db::Clock::today().addYears(-10), db::Clock::today()};
    const db::Statement s = members::memberListStatement(members::advancedConditions(c));
    if (!advancedGrid) advancedGrid = std::make_unique<ui::ListGrid>();
    advancedGrid->setQuery(s.sql, s.binds);
    benchmark::DoNotOptimize(advancedGrid->footerText().size());
}

std::vector<Path> paths()
{
    return {
        {"lookup + panel + pages", QString(), lookupWithPanel, false},
        {"lookup, busiest members", busiest, lookupWithPanel, false},
        {"partial lookup", QString(), partialLookup, false},
        {"Enter on the console", QString(), enterOnConsole, false},
        {"console refresh after a change", QString(), consoleRefresh, false},
        {"check-in", anyTimeCard, checkIn, true},
        {"sale of 3 lines", QString(), saleOfThree, true},
        {"renewal", renewableCard, renewal, true},
        // The check-in terminal.
        {"terminal swipe", anyTimeCard, terminalSwipe, true},
        // The advanced member query.
        {"advanced query, three criteria", QString(), advancedQueryOfThree, false},
        // Member statistics and goods queries over a year.
        {"stats: renewal list", QString(), statRenewalList, false},
        {"stats: renewal totals", QString(), statRenewalTotals, false},
        {"stats: renewal chart", QString(), statRenewalChart, false},
        {"stats: visit list", QString(), statVisitList, false},
        {"stats: visit totals", QString(), statVisitTotals, false},
        {"stats: visit month chart", QString(), statVisitMonths, false},
        {"stats: not seen 30 days", QString(), statNotSeen, false},
        {"stats: traffic by card", QString(), statTraffic, false},
        {"stats: in the club now", QString(), statInClub, false},
        {"stats: consumption list", QString(), statConsumption, false},
        {"stats: redemption list", QString(), statRedemptions, false},
        {"goods: stock list", QString(), statStock, false},
        {"goods: movements", QString(), statMovements, false},
        {"goods: purchase lines", QString(), statPurchases, false},
        {"goods: sales lines", QString(), statSalesLines, false},
        {"goods: sales totals", QString(), statSalesTotals, false},
    };
}

// ------------------------------------------------------------ takings and staff over a year
// The heaviest tabs of the business report and of the staff performance
// over the year up to today, for every operator and everyone: what each
// shows first (the summary, the chart, the first rows of a list with its
// count and sums). Each beside its floor; the target is 500 ms.

struct YearTab {
    const char *name;
    void (*run)();
};

reports::BusinessFilter lastYearOfBusiness()
{
    const QDate today = db::Clock::today();
    return {reports::daySpan(today.addYears(-1), today), {}};
}

reports::WorkFilter lastYearOfWork()
{
    const QDate today = db::Clock::today();
    return {today.addYears(-1), today, {}, {}};
}

void showList(const db::Statement &statement, const QString &sumField)
{
    ui::ListGrid grid;
    grid.setSums({{sumField, QStringLiteral("合计：")}});
    grid.setQuery(statement.sql, statement.binds);
    grid.rowCount();
    grid.sum(sumField);
}

// "打印" on the year's consumption list: every row read, the preview
// window open with its first page painted (the other pages are laid out
// while the operator reads it).
void printPreviewFirstPage()
{
    ui::ListGrid grid;
    const db::Statement list = reports::consumptionList(lastYearOfBusiness());
    grid.setQuery(list.sql, list.binds);
    bool painted = false;
    ui::TablePreviewProbe probe([&](QWidget *preview) { painted = preview->isVisible(); });
    ui::GridReport report;
    report.title = QStringLiteral("消费明细");
    ui::printGrid(&grid, report, nullptr);
    if (!painted) std::abort();
}

const YearTab yearTabs[] = {
    {"business summary, a year", [] { reports::businessSummary(lastYearOfBusiness()); }},
    {"business chart by day, a year",
     [] { reports::businessChart(lastYearOfBusiness(), reports::ChartStep::Day, QStringLiteral("bench")); }},
    {"business consumption list, a year",
     [] { showList(reports::consumptionList(lastYearOfBusiness()), QStringLiteral("hx_zje")); }},
    {"print preview of a year's consumption list, first page", printPreviewFirstPage},
    {"coach visits list, a year",
     [] { showList(reports::workDetail(reports::WorkTab::VisitCoach, lastYearOfWork()), QStringLiteral("skcs")); }},
    {"coach visits ranking, a year",
     [] { showList(reports::workRanking(reports::WorkTab::VisitCoach, lastYearOfWork()), QStringLiteral("xfsl")); }},
    {"consultant ranking, a year",
     [] { showList(reports::workRanking(reports::WorkTab::Consultant, lastYearOfWork()), QStringLiteral("xfje")); }},
    {"service list, a year",
     [] { showList(reports::workDetail(reports::WorkTab::Service, lastYearOfWork()), QStringLiteral("hx_zje")); }},
};

void yearTab(benchmark::State &state, const YearTab *tab)
{
    if (!statementCounts.count(tab->name)) statementCounts[tab->name] = traced([&] { tab->run(); }).size();
    timed(state, tab->name, [&] { tab->run(); });
}

void yearTabFloor(benchmark::State &state, const YearTab *tab)
{
    const Statements trace = traced([&] { tab->run(); });
    Floor &floor = floorConnection();
    const bool writes = std::string(tab->name).find("chart") != std::string::npos;
    timed(state, std::string(tab->name) + " floor", [&] { writes ? floor.write(trace) : floor.read(trace); });
}

void registerYearTabs()
{
    for (const YearTab &tab : yearTabs) {
        benchmark::RegisterBenchmark(tab.name, yearTab, &tab)->UseRealTime()->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string(tab.name) + " floor").c_str(), yearTabFloor, &tab)->UseRealTime()->MinTime(1.0);
    }
}

// ------------------------------------------------------------ the table

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

void writeSummary(const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    for (const auto &[name, times] : samples)
        out.write(QByteArray::fromStdString(name) + '\t' + QByteArray::number(percentile(times, 0.5), 'f', 3) + '\n');
}

// Each statement of one run of every path, with its time through the floor
// and the engine's plan: where a path spends its time.
void printPlans()
{
    Floor &floor = floorConnection();
    auto show = [&](const std::string &name, const Statements &trace) {
        std::printf("\n== %s\n", name.c_str());
        for (const Traced &statement : trace) {
            if (isTransactionControl(statement.sql)) continue;
            const bool select = isSelect(statement.sql);
            const auto start = Clock::now();
            if (select) floor.run(statement);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%8.3f ms  %.220s\n", ms, statement.sql.c_str());
            if (select)
                for (const std::string &line : floor.plan(statement)) std::printf("              %s\n", line.c_str());
        }
    };
    for (const Path &path : paths()) {
        const Prepared &p = prepare(path);
        if (!p.traces.empty()) show(path.name, p.traces.front());
    }
    for (const YearTab &tab : yearTabs) show(tab.name, traced([&] { tab.run(); }));
    show("member list", traced([] { openMemberList(); }));
    memberListToTheEnd();
    show("member list to the end", traced([] { memberListToTheEnd(); }));
    show("member list F2 at the end", traced([] { memberListRefreshAtTheEnd(); }));
}

void printTable(const std::string &label)
{
    std::printf("\n%-28s %10s %10s %10s %8s %6s %6s  %s\n",
                ("path" + (label.empty() ? "" : " [" + label + "]") + (onServer() ? " on the server" : "")).c_str(),
                "median ms", "p90 ms", "floor ms", "ratio", "runs", "stmts", "target");
    struct Target { const char *name; double ms; };
    const Target targets[] = {{"lookup + panel + pages", 5}, {"lookup, busiest members", 5},
                              {"partial lookup", 1},           {"Enter on the console", 0},
                              {"console refresh after a change", 0},
                              {"check-in", 5},                 {"sale of 3 lines", 10},
                              {"renewal", 0},                  {"member list", 50},
                              {"member list to the end", 300}, {"member list F2 at the end", 200},
                              {"terminal swipe", 5},
                              {"advanced query, three criteria", 200},
                              // Member statistics and goods queries over a year.
                              {"stats: renewal list", 500}, {"stats: renewal totals", 500},
                              {"stats: renewal chart", 500}, {"stats: visit list", 500},
                              {"stats: visit totals", 500}, {"stats: visit month chart", 500},
                              {"stats: not seen 30 days", 500}, {"stats: traffic by card", 500},
                              {"stats: in the club now", 500}, {"stats: consumption list", 500},
                              {"stats: redemption list", 500}, {"goods: stock list", 500},
                              {"goods: movements", 500}, {"goods: purchase lines", 500},
                              {"goods: sales lines", 500}, {"goods: sales totals", 500},
                              // The business report and staff performance over a year.
                              {"business summary, a year", 500}, {"business chart by day, a year", 500},
                              {"business consumption list, a year", 500}, {"coach visits list, a year", 500},
                              {"coach visits ranking, a year", 500}, {"consultant ranking, a year", 500},
                              {"service list, a year", 500}};
    // On a server each statement is a round trip over the network: the
    // desk's three everyday paths get targets of their own there.
    const Target serverTargets[] = {{"lookup + panel + pages", 10}, {"check-in", 10}, {"sale of 3 lines", 20}};
    for (Target t : targets) {
        const auto it = samples.find(t.name);
        if (it == samples.end()) continue;
        if (onServer())
            for (const Target &server : serverTargets)
                if (std::strcmp(server.name, t.name) == 0) t.ms = server.ms;
        const double median = percentile(it->second, 0.5);
        const double p90 = percentile(it->second, 0.9);
        const auto floorIt = samples.find(std::string(t.name) + " floor");
        const double floorMedian = floorIt == samples.end() ? 0 : percentile(floorIt->second, 0.5);
        const double ratio = floorMedian > 0 ? median / floorMedian : 0;
        std::string verdict;
        if (t.ms > 0) verdict += median <= t.ms ? "<= " : "MISSED ";
        if (t.ms > 0) verdict += std::to_string(int(t.ms)) + " ms, ";
        auto paintIt = samples.find(std::string(t.name) + " painting");
        // The console's refresh paints the same window as Enter does.
        if (paintIt == samples.end() && std::strcmp(t.name, "console refresh after a change") == 0)
            paintIt = samples.find("Enter on the console painting");
        if (paintIt != samples.end()) {
            // A screen path: its statements' floor plus painting the window.
            const double bound = floorMedian + percentile(paintIt->second, 0.5);
            char text[96];
            std::snprintf(text, sizeof text, "%s 2x (floor + painting %.3f ms = %.3f ms)",
                          median <= 2 * bound ? "<=" : "MISSED", percentile(paintIt->second, 0.5), bound);
            verdict += text;
        } else {
            verdict += ratio <= 10 ? "ratio <= 10" : "RATIO > 10";
        }
        std::printf("%-28s %10.3f %10.3f %10.3f %8.2f %6zu %6zu  %s\n", t.name, median, p90, floorMedian, ratio,
                    it->second.size(), statementCounts[t.name], verdict.c_str());
    }
}

// ------------------------------------------------------------ memory

long statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const int length = int(std::strlen(field));
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(length).trimmed().split(' ').front().toLong();
    return -1;
}

long peakKilobytes() { return statusKilobytes("VmHWM:"); }

// The member list screen opened on the club and scrolled to its end, as an
// operator paging through every member would.
int measureMemory()
{
    members::TF_Hygl screen;
    screen.show();
    QApplication::processEvents();
    ui::ListGrid *grid = screen.grid();
    const long afterOpen = peakKilobytes();
    const int total = grid->rowCount();
    grid->value(total - 1, QStringLiteral("hy_sn"));  // loads every page
    QApplication::processEvents();
    std::printf("member list screen: %d members, %d rows loaded; peak memory %.1f MB after opening, %.1f MB after "
                "loading every row\n",
                total, grid->loadedRowCount(), afterOpen / 1024.0, peakKilobytes() / 1024.0);
    const long loaded = statusKilobytes("VmRSS:");
    screen.hide();
    QApplication::processEvents();
    std::printf("memory in use: %.1f MB with every row loaded, %.1f MB once the screen is closed\n", loaded / 1024.0,
                statusKilobytes("VmRSS:") / 1024.0);
    return 0;
}

// Every window and grid the paths keep goes before the application does: a
// widget destroyed after it (as a static at exit) crashes the program.
void releaseScreens()
{
    console.reset();
    memberScreen.reset();
    memberGrid.reset();
    advancedGrid.reset();
    summedGrids.clear();
    pagesHeld.reset();
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string label;
    bool memory = false, plans = false;
    QString summary;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--db" && i + 1 < argc) dbPath = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--label" && i + 1 < argc) label = argv[++i];
        else if (arg == "--memory") memory = true;
        else if (arg == "--pragma" && i + 1 < argc) extraPragmas.push_back(argv[++i]);
        else if (arg == "--plans") plans = true;
        else if (arg == "--summary" && i + 1 < argc) summary = QString::fromLocal8Bit(argv[++i]);
        else rest.push_back(argv[i]);
    }
    if (dbPath.isEmpty() || (!onServer() && !QFile::exists(dbPath))) {
        std::fprintf(stderr, "usage: clubbench --db FILE|ADDRESS [--label NAME] [--memory] [benchmark options]\n");
        return 2;
    }
    const db::OpenResult opened = db::openDatabase(dbPath);
    if (!opened.ok) {
        std::fprintf(stderr, "clubbench: %s\n", qPrintable(opened.error));
        return 1;
    }
    app::Session &session = app::session();
    session.currentOperator = deskOperator;
    session.currentRole = QStringLiteral("100001");
    app::loadParameters();
    if (onServer() && !extraPragmas.empty()) {
        std::fprintf(stderr, "clubbench: --pragma is for a club file\n");
        return 2;
    }
    for (const std::string &pragma : extraPragmas) db::exec(QStringLiteral("PRAGMA ") + QString::fromStdString(pragma));
    // A box the screens raise (none is expected) is noted, not waited on.
    ui::MessageRecorder boxes;
    if (memory) return measureMemory();
    if (plans) {
        printPlans();
        releaseScreens();
        return 0;
    }

    for (const Path &path : paths()) {
        benchmark::RegisterBenchmark(path.name.c_str(), ours, path)->UseRealTime()->MinTime(1.0);
        benchmark::RegisterBenchmark((path.name + " floor").c_str(), floorOf, path)->UseRealTime()->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("member list", memberList)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("member list floor", memberListFloor)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("member list to the end", memberListToEnd)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("member list to the end floor", memberListToEndFloor)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("member list F2 at the end", memberListRefresh)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("member list F2 at the end floor", memberListRefreshFloor)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("Enter on the console painting", paintConsole)->UseRealTime()->MinTime(1.0);
    registerYearTabs();

    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable(label);
    if (!summary.isEmpty()) writeSummary(summary);
    if (!boxes.shown.isEmpty()) std::printf("boxes shown: %lld, first: %s\n", qlonglong(boxes.shown.size()), qPrintable(boxes.shown.first()));
    releaseScreens();
    return 0;
}
