// One desk (or the check-in terminal) working on a shared club database, for
// the many-desks and crash tests:
//
//   stress_worker DB NAME SEED ACTIONS MODE [terminal] [stop=N]
//
// NAME is the operator the worker signs in as; MODE "all" runs check-ins,
// sales, renewals, top-ups and new members at random, "crash" only sales
// and check-ins (the test kills it at random moments). MODE "checkin",
// "sale", "renewal", "topup" or "newmember" runs that one action ACTIONS
// times on the club's first member; with stop=N the process ends at once
// right after the N-th write statement of the action (exit code
// db::stoppedAfterWrites), as a desk that dies there. The members to work
// on are the club's members at start; new members join the pool. Every
// database error is written to stderr as "DbError: <message>" and makes the
// exit code 3; stdout gets "ready" when the work begins and one line of
// counts at the end.
#include "app/core/session.h"
#include "db/clock.h"
#include "db/database.h"
#include "db/sql.h"
#include "desk/core/checkin.h"
#include "desk/core/sale.h"
#include "members/core/memberrecords.h"
#include "members/core/renewal.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <random>

namespace {

struct Counts {
    int visits = 0, sales = 0, renewals = 0, topUps = 0, newMembers = 0, refused = 0, errors = 0;
};

enum class Action { CheckIn, Sale, Renewal, TopUp, NewMember };

class Desk {
public:
    Desk(const QString &name, quint64 seed, bool terminal) : name_(name), seed_(seed), terminal_(terminal), random_(seed)
    {
    }
    int below(int n) { return int(random_() % quint64(n)); }

    QStringList pool;
    QStringList goods;
    Counts counts;
    // Write statements the action may run before the process stops; 0: no stop.
    int stopAt = 0;

    // Runs one action on the member; i numbers the action in the run.
    void run(Action action, const QString &member, int i, bool cashOnly)
    {
        switch (action) {
        case Action::CheckIn: {
            armStop();
            const desk::VisitResult visit =
                desk::recordVisit({member, QString(), terminal_ ? QVariant(0) : QVariant()}, db::Clock::now());
            visit.recorded ? ++counts.visits : ++counts.refused;
            break;
        }
        case Action::Sale: {
            desk::openCart(name_, member, desk::SaleMode::Sale);
            const int lines = 1 + below(3);
            for (int l = 0; l < lines; ++l) {
                desk::AddLineRequest line;
                line.operatorName = name_;
                line.hySn = member;
                line.gSn = goods.at(below(int(goods.size())));
                line.quantity = db::Money::fromInt(1 + below(2));
                line.discount = db::Money::fromInt(1);
                desk::addLine(line);
            }
            desk::Settlement s;
            s.operatorName = name_;
            s.hySn = member;
            s.total = desk::cartTotal(name_);
            s.perPoint = db::Money::fromInt(10);
            // Stored value when the member has it, else cash.
            s.kind = below(3) == 0 && !cashOnly ? desk::PayStoredValue : desk::PayCash;
            // The cart is the operator's scratch; the sale is its settlement.
            armStop();
            desk::SettlementResult result = desk::settle(s);
            if (!result.done && s.kind == desk::PayStoredValue) {
                s.kind = desk::PayCash;
                result = desk::settle(s);
            }
            result.done ? ++counts.sales : ++counts.refused;
            break;
        }
        case Action::Renewal: {
            members::Payment payment;
            payment.operatorName = name_;
            payment.introducerRate = app::session().params.cs_jsrjf;
            payment.kind = members::PaymentKind::Custom;
            payment.typeKey = QStringLiteral("C1");
            payment.typedVisits = 10;
            payment.amount = db::Money::fromInt(200);
            payment.payMethod = QStringLiteral("现金");
            armStop();
            members::savePayment(member, payment).saved ? ++counts.renewals : ++counts.refused;
            break;
        }
        case Action::TopUp: {
            members::Payment payment;
            payment.operatorName = name_;
            payment.introducerRate = app::session().params.cs_jsrjf;
            payment.kind = members::PaymentKind::TopUp;
            payment.typeKey = QStringLiteral("C1");
            payment.amount = db::Money::fromInt(100 * (1 + below(5)));
            payment.paid = payment.amount;
            payment.payMethod = QStringLiteral("现金");
            armStop();
            members::savePayment(member, payment).saved ? ++counts.topUps : ++counts.refused;
            break;
        }
        case Action::NewMember: {
            members::MemberData data;
            data.operatorName = name_;
            data.cardNo = QStringLiteral("%1-%2-%3").arg(name_).arg(seed_).arg(i);
            data.name = QStringLiteral("新会员%1").arg(i);
            data.typeKey = QStringLiteral("C1");
            data.typeName = QStringLiteral("次卡");
            data.visits = 1000;
            data.price = db::Money::fromInt(100);
            data.payMethod = QStringLiteral("现金");
            data.joinDate = db::Clock::today();
            // Needs shared by every desk: two desks may add the same one at once.
            data.need = QStringLiteral("需求%1").arg(below(8));
            armStop();
            const members::CreateResult created = members::createMember(data);
            if (created.message.isEmpty()) {
                ++counts.newMembers;
                pool << created.hySn;
            } else {
                ++counts.refused;
            }
            break;
        }
        }
        db::stopAfterWrites(0);
    }

private:
    void armStop() { db::stopAfterWrites(stopAt); }

    QString name_;
    quint64 seed_;
    bool terminal_;
    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: stress_worker DB NAME SEED ACTIONS MODE [terminal] [stop=N]\n");
        return 2;
    }
    const QString path = args.at(1), name = args.at(2), mode = args.at(5);
    const quint64 seed = args.at(3).toULongLong();
    const int actions = args.at(4).toInt();
    const QStringList options = args.mid(6);
    const bool terminal = options.contains(QLatin1String("terminal"));
    int stopAt = 0;
    for (const QString &option : options)
        if (option.startsWith(QLatin1String("stop="))) stopAt = option.mid(5).toInt();

    const QMap<QString, Action> single{{QStringLiteral("checkin"), Action::CheckIn},
                                       {QStringLiteral("sale"), Action::Sale},
                                       {QStringLiteral("renewal"), Action::Renewal},
                                       {QStringLiteral("topup"), Action::TopUp},
                                       {QStringLiteral("newmember"), Action::NewMember}};
    if (mode != QLatin1String("all") && mode != QLatin1String("crash") && !single.contains(mode)) {
        std::fprintf(stderr, "stress_worker: unknown mode %s\n", qPrintable(mode));
        return 2;
    }

    const db::OpenResult opened = db::openDatabase(path);
    if (!opened.ok || opened.created) {
        std::fprintf(stderr, "DbError: cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error));
        return 3;
    }
    app::Session &session = app::session();
    session.currentOperator = name;
    session.currentRole = QStringLiteral("100001");
    app::loadParameters();

    Desk desk(name, seed, terminal);
    try {
        QSqlQuery q = db::exec(QStringLiteral("select hy_sn from cy_hyxx order by hy_sn"));
        while (q.next()) desk.pool << q.value(0).toString();
        QSqlQuery g = db::exec(QStringLiteral("select g_sn from cy_goods where g_sn<>'000000' order by g_sn"));
        while (g.next()) desk.goods << g.value(0).toString();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "DbError: %s\n", qPrintable(e.message()));
        return 3;
    }
    if (desk.pool.isEmpty() || desk.goods.isEmpty()) {
        std::fprintf(stderr, "stress_worker: the club has no members or goods\n");
        return 2;
    }

    // The tests kill a worker only once it works on the club.
    std::printf("ready\n");
    std::fflush(stdout);

    desk.stopAt = stopAt;
    for (int i = 0; i < actions; ++i) {
        try {
            if (single.contains(mode)) {
                desk.run(single.value(mode), desk.pool.first(), i, true);
                continue;
            }
            const QString member = desk.pool.at(desk.below(int(desk.pool.size())));
            const int roll = desk.below(100);
            if (mode == QLatin1String("crash") ? roll < 50 : roll < 35)
                desk.run(Action::CheckIn, member, i, false);
            else if (mode == QLatin1String("crash") || roll < 70)
                desk.run(Action::Sale, member, i, false);
            else if (roll < 82)
                desk.run(Action::Renewal, member, i, false);
            else if (roll < 92)
                desk.run(Action::TopUp, member, i, false);
            else
                desk.run(Action::NewMember, member, i, false);
        } catch (const db::DbError &e) {
            ++desk.counts.errors;
            std::fprintf(stderr, "DbError: %s\n", qPrintable(e.message()));
            std::fflush(stderr);
        }
    }
    const Counts &counts = desk.counts;
    std::printf("%s visits=%d sales=%d renewals=%d topups=%d new=%d refused=%d errors=%d\n", qPrintable(name),
                counts.visits, counts.sales, counts.renewals, counts.topUps, counts.newMembers, counts.refused,
                counts.errors);
    db::closeDatabase();
    return counts.errors ? 3 : 0;
}
