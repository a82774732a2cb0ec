#include "desk/core/sale.h"
#include "desk/sale_fixture.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

#include <functional>

using namespace desk;
using db::Money;

namespace {

// The operator that every cart row and the settlement use; firstLine filters the cart table by it.
const QString op = QStringLiteral("admin");

// Follows the file's sync level through the statements the connection
// runs and counts the commits made at full sync (the ones that wait for
// the disk).
class SyncedCommits {
public:
    SyncedCommits()
    {
        // The Qt SQLite driver returns the raw connection wrapped in a QVariant whose data()
        // points at a sqlite3 pointer, hence the cast to pointer-to-pointer and the dereference.
        const QVariant handle = db::connection().driver()->handle();
        db_ = *static_cast<sqlite3 *const *>(handle.data());
        level_ = db::scalar("PRAGMA synchronous").toInt();
        // With SQLITE_TRACE_STMT the callback fires as each statement starts, with the prepared
        // statement as its third argument and this object as its context.
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &SyncedCommits::callback, this);
    }
    // A zero mask with no callback unregisters the trace; it must happen before the object goes,
    // since the callback dereferences the context pointer.
    ~SyncedCommits() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    int synced = 0;
    int relaxed = 0;

private:
    static int callback(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<SyncedCommits *>(context);
        // sqlite3_sql yields the statement text as prepared, without bound values; trimming lets
        // the anchored pattern and the COMMIT comparison ignore surrounding whitespace.
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).trimmed();
        static const QRegularExpression setting(QStringLiteral("^PRAGMA synchronous\\s*=\\s*(\\w+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = setting.match(sql);
        if (m.hasMatch()) {
            const QString level = m.captured(1).toUpper();
            // NORMAL maps to 1 and FULL to 2; a numeric value such as 0 goes through toInt, and
            // any other word reads as 0.
            self->level_ = level == QLatin1String("NORMAL") ? 1 : level == QLatin1String("FULL") ? 2 : level.toInt();
        } else if (sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            (self->level_ >= 2 ? self->synced : self->relaxed) += 1;
        }
        return 0;
    }
    sqlite3 *db_ = nullptr;
    // Only a fallback: the constructor overwrites it with the connection's actual level.
    int level_ = 2;
};

// One unit of goods gSn with discount 1, added to member 100001's cart for the shared operator.
AddLineRequest line(const char *gSn)
{
    AddLineRequest r;
    r.operatorName = op;
    r.hySn = QStringLiteral("100001");
    r.gSn = QString::fromLatin1(gSn);
    r.quantity = Money::fromInt(1);
    r.discount = Money::fromInt(1);
    return r;
}

// The lowest cart id for the operator: G01, since it was added first. The edit step changes it and
// the delete step then removes it, leaving G02 as the only line to settle.
qint64 firstLine() { return db::scalar("select min(id) from cy_tempspxf where a_name=?", {op}).toLongLong(); }

}  // namespace

class ScratchCommits : public SaleFixture {
protected:
    void SetUp() override
    {
        SKIP_ON_SERVER();
        SaleFixture::SetUp();
    }
};

// The cart and the held orders are scratch rows: their commits skip the
// disk's sync, and only the settlement of the sale waits for it. The file
// is back at full sync after each of them.
TEST_F(ScratchCommits, OnlyTheSettlementWaitsForTheDisk)
{
    // The expected commit counts are measured with the database in WAL journal mode, so the test
    // stops here if the mode is anything else.
    ASSERT_EQ(db::getScalar("PRAGMA journal_mode").toLower(), "wal");
    // name labels failures, run performs the step, and synced is how many COMMITs at level 2 the
    // step may make.
    struct Step {
        const char *name;
        std::function<void()> run;
        int synced;
    };
    // Every step except settle is expected to make no full-sync commit; settle is expected to make
    // exactly one.
    const Step steps[] = {
        {"open", [] { openCart(op, "100001", SaleMode::Sale); }, 0},
        {"add", [] { ASSERT_EQ(addLine(line("G01")), QString()); }, 0},
        {"add", [] { ASSERT_EQ(addLine(line("G02")), QString()); }, 0},
        {"hold", [] { holdCart(op, "100001", QStringLiteral("稍后")); }, 0},
        {"reopen", [] { openCart(op, "100001", SaleMode::Sale); }, 0},
        {"edit",
         [] {
             // Sets price 5, discount 1 and quantity 2 on the first cart line (G01).
             LineEdit edit;
             edit.id = firstLine();
             edit.price = Money::fromInt(5);
             edit.discount = Money::fromInt(1);
             edit.quantity = Money::fromInt(2);
             saveLineEdit(op, edit);
         },
         0},
        {"delete", [] { deleteLine(op, firstLine()); }, 0},
        {"settle",
         [] {
             // The settlement pays the cart's current total for the shared operator and member,
             // with 10 as perPoint.
             Settlement s;
             s.operatorName = op;
             s.hySn = QStringLiteral("100001");
             s.total = cartTotal(op);
             s.perPoint = Money::fromInt(10);
             ASSERT_TRUE(settle(s).done);
         },
         1},
    };
    for (const Step &step : steps) {
        // Scoped to the iteration: the counter is destroyed, and the trace unhooked, before the
        // next step installs its own.
        SyncedCommits commits;
        step.run();
        EXPECT_EQ(commits.synced, step.synced) << step.name;
        // Whatever level a step switches to for its scratch commits, it must have restored FULL
        // (2) by the time it returns.
        EXPECT_EQ(db::scalar("PRAGMA synchronous").toInt(), 2) << step.name;
    }
    // Of the two lines, only G02 survives to settlement, so it is sold exactly once, and
    // settlement leaves no rows in the scratch cart table for anyone.
    EXPECT_EQ(count("select count(*) from cy_hyxf where g_sn='G02'"), 1);
    EXPECT_EQ(count("select count(*) from cy_tempspxf"), 0);
}
