// One desk (or the check-in terminal) working on a shared club database, for
// the many-desks and crash tests:
//
//   stress_worker DB NAME SEED ACTIONS MODE [TERMINAL]
//
// NAME is the operator the worker signs in as; MODE "all" runs check-ins,
// sales, renewals, top-ups and new members at random, "crash" only sales
// and check-ins (the test kills it at random moments). The members to work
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

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: stress_worker DB NAME SEED ACTIONS MODE [TERMINAL]\n");
        return 2;
    }
    const QString path = args.at(1), name = args.at(2), mode = args.at(5);
    const quint64 seed = args.at(3).toULongLong();
    const int actions = args.at(4).toInt();
    const bool terminal = args.size() > 6 && args.at(6) == QLatin1String("terminal");

    const db::OpenResult opened = db::openDatabase(path);
    if (!opened.ok || opened.created) {
        std::fprintf(stderr, "DbError: cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error));
        return 3;
    }
    app::Session &session = app::session();
    session.currentOperator = name;
    session.currentRole = QStringLiteral("100001");
    app::loadParameters();

    std::mt19937_64 random(seed);
    auto below = [&](int n) { return int(random() % quint64(n)); };

    QStringList pool;
    QStringList goods;
    try {
        QSqlQuery q = db::exec(QStringLiteral("select hy_sn from cy_hyxx order by hy_sn"));
        while (q.next()) pool << q.value(0).toString();
        QSqlQuery g = db::exec(QStringLiteral("select g_sn from cy_goods where g_sn<>'000000' order by g_sn"));
        while (g.next()) goods << g.value(0).toString();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "DbError: %s\n", qPrintable(e.message()));
        return 3;
    }
    if (pool.isEmpty() || goods.isEmpty()) {
        std::fprintf(stderr, "stress_worker: the club has no members or goods\n");
        return 2;
    }

    // The tests kill a worker only once it works on the club.
    std::printf("ready\n");
    std::fflush(stdout);

    Counts counts;
    for (int i = 0; i < actions; ++i) {
        const QString member = pool.at(below(int(pool.size())));
        const int roll = below(100);
        try {
            if (mode == QLatin1String("crash") ? roll < 50 : roll < 35) {
                const desk::VisitResult visit =
                    desk::recordVisit({member, QString(), terminal ? QVariant(0) : QVariant()}, db::Clock::now());
                visit.recorded ? ++counts.visits : ++counts.refused;
            } else if (mode == QLatin1String("crash") || roll < 70) {
                desk::openCart(name, member, desk::SaleMode::Sale);
                const int lines = 1 + below(3);
                for (int l = 0; l < lines; ++l) {
                    desk::AddLineRequest line;
                    line.operatorName = name;
                    line.hySn = member;
                    line.gSn = goods.at(below(int(goods.size())));
                    line.quantity = db::Money::fromInt(1 + below(2));
                    line.discount = db::Money::fromInt(1);
                    desk::addLine(line);
                }
                desk::Settlement s;
                s.operatorName = name;
                s.hySn = member;
                s.total = desk::cartTotal(name);
                s.perPoint = db::Money::fromInt(10);
                // Stored value when the member has it, else cash.
                s.kind = below(3) == 0 ? desk::PayStoredValue : desk::PayCash;
                desk::SettlementResult result = desk::settle(s);
                if (!result.done && s.kind == desk::PayStoredValue) {
                    s.kind = desk::PayCash;
                    result = desk::settle(s);
                }
                result.done ? ++counts.sales : ++counts.refused;
            } else if (roll < 82) {
                members::Payment payment;
                payment.operatorName = name;
                payment.introducerRate = app::session().params.cs_jsrjf;
                payment.kind = members::PaymentKind::Custom;
                payment.typeKey = QStringLiteral("C1");
                payment.typedVisits = 10;
                payment.amount = db::Money::fromInt(200);
                payment.payMethod = QStringLiteral("现金");
                members::savePayment(member, payment).saved ? ++counts.renewals : ++counts.refused;
            } else if (roll < 92) {
                members::Payment payment;
                payment.operatorName = name;
                payment.introducerRate = app::session().params.cs_jsrjf;
                payment.kind = members::PaymentKind::TopUp;
                payment.typeKey = QStringLiteral("C1");
                payment.amount = db::Money::fromInt(100 * (1 + below(5)));
                payment.paid = payment.amount;
                payment.payMethod = QStringLiteral("现金");
                members::savePayment(member, payment).saved ? ++counts.topUps : ++counts.refused;
            } else {
                members::MemberData data;
                data.operatorName = name;
                data.cardNo = QStringLiteral("%1-%2-%3").arg(name).arg(seed).arg(i);
                data.name = QStringLiteral("新会员%1").arg(i);
                data.typeKey = QStringLiteral("C1");
                data.typeName = QStringLiteral("次卡");
                data.visits = 1000;
                data.price = db::Money::fromInt(100);
                data.payMethod = QStringLiteral("现金");
                data.joinDate = db::Clock::today();
                // Needs shared by every desk: two desks may add the same one at once.
                data.need = QStringLiteral("需求%1").arg(below(8));
                const members::CreateResult created = members::createMember(data);
                if (created.message.isEmpty()) {
                    ++counts.newMembers;
                    pool << created.hySn;
                } else {
                    ++counts.refused;
                }
            }
        } catch (const db::DbError &e) {
            ++counts.errors;
            std::fprintf(stderr, "DbError: %s\n", qPrintable(e.message()));
            std::fflush(stderr);
        }
    }
    std::printf("%s visits=%d sales=%d renewals=%d topups=%d new=%d refused=%d errors=%d\n", qPrintable(name),
                counts.visits, counts.sales, counts.renewals, counts.topUps, counts.newMembers, counts.refused,
                counts.errors);
    db::closeDatabase();
    return counts.errors ? 3 : 0;
}
