// Several desks and the check-in terminal on one database file at once, and a
// desk killed in the middle of its work: afterwards every counter agrees
// with its ledger, no running number is given twice, no desk saw an error,
// and no action is left half-written.
#include "support/testdb.h"

#include "db/database.h"
#include "db/money.h"
#include "db/schema.h"
#include "db/sql.h"
#include "members/core/memberrecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>

namespace {

constexpr int InitialVisits = 1000;
constexpr int RenewalVisits = 10;  // what the workers' renewals add
const qint64 InitialStock = 100000;

QString workerPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/stress_worker"); }


class StressTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // One card type that counts visits and has no expiry, so that every
        // check-in and renewal is admitted and the counters stay comparable.
        fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name,hk_cs,hk_ts,hk_sj,hk_dzl,hk_issd,hk_iscs,hk_ists) "
                                    "values ('C1','次卡',1000,0,?,?,0,-1,0)"),
                     {db::Money::fromInt(100).toDb(), db::Money::fromInt(1).toDb()});
        // Three goods counted in stock and one service.
        const QList<QVariantList> goods = {{"G1", QStringLiteral("矿泉水"), 3, -1, 0},
                                           {"G2", QStringLiteral("瑜伽砖"), 35, -1, 0},
                                           {"G3", QStringLiteral("能量棒"), 12, -1, 0},
                                           {"S1", QStringLiteral("私教课"), 300, 0, -1}};
        for (const QVariantList &g : goods)
            fixtureWrite(QStringLiteral("insert into cy_goods (g_sn,g_name,g_sj,g_jj,g_kc,g_jrkc,g_rgfw,g_xspl,dw_name) "
                                        "values (?,?,?,0,?,?,?,0,'个')"),
                         {g[0], g[1], db::Money::fromInt(g[2].toInt()).toDb(),
                          db::Money::fromInt(g[3].toInt() ? InitialStock : 0).toDb(), g[3], g[4]});
        for (int i = 0; i < 12; ++i) {
            members::MemberData m;
            m.cardNo = QStringLiteral("K%1").arg(i);
            m.name = QStringLiteral("会员%1").arg(i);
            m.typeKey = QStringLiteral("C1");
            m.typeName = QStringLiteral("次卡");
            m.visits = InitialVisits;
            m.price = db::Money::fromInt(100);
            m.payMethod = QStringLiteral("现金");
            m.joinDate = QDate(2026, 3, 15);
            m.operatorName = QStringLiteral("admin");
            ASSERT_TRUE(members::createMember(m).message.isEmpty());
        }
        // The desks' operators, under the role with every right.
        for (int i = 1; i <= 4; ++i)
            fixtureWrite(QStringLiteral("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values (?,?,'100001','')"),
                         {QString::number(200000 + i), QStringLiteral("desk%1").arg(i)});
    }

    QProcess *startWorker(const QString &name, quint64 seed, int actions, const QString &mode, bool terminal = false)
    {
        auto *process = new QProcess;
        QStringList args{dbPath(), name, QString::number(seed), QString::number(actions), mode};
        if (terminal) args << QStringLiteral("terminal");
        process->start(workerPath(), args);
        EXPECT_TRUE(process->waitForStarted(10000)) << qPrintable(process->errorString());
        return process;
    }

    // Every counter against its ledger, every action whole.
    void expectConsistent()
    {
        const QString visits = QString::number(InitialVisits), renewal = QString::number(RenewalVisits);
        // A visit row for each visit taken off the card, and the card's
        // visits = first payment + renewals - visits made.
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,hy_xfcs,(select count(*) from cy_hysk s where s.hy_sn=a.hy_sn) "
                                      "from cy_hyxx a where hy_xfcs<>(select count(*) from cy_hysk s where s.hy_sn=a.hy_sn)")),
                  "");
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,hy_yxcs,hy_xfcs from cy_hyxx a where hy_yxcs+hy_xfcs<>%1+%2*"
                                      "(select count(*) from cy_hyjfjl p where p.hy_sn=a.hy_sn and p.xf_czbz='X')")
                           .arg(visits, renewal)),
                  "");
        // Balance = top-ups - stored-value payments; total consumption and
        // points from the settlements (a point for every 10 yuan).
        EXPECT_EQ(queryRows(QStringLiteral(
                      "select hy_sn,hy_zhje from cy_hyxx a where coalesce(hy_zhje,0)<>"
                      "(select coalesce(sum(xf_je),0) from cy_hyjfjl p where p.hy_sn=a.hy_sn and p.xf_czbz='')"
                      "-(select coalesce(sum(lj_czk),0) from cy_jelj j where j.hy_sn=a.hy_sn) or hy_zhje<0")),
                  "");
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,hy_zje from cy_hyxx a where coalesce(hy_zje,0)<>"
                                      "(select coalesce(sum(lj_je),0) from cy_jelj j where j.hy_sn=a.hy_sn)")),
                  "");
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,hy_jf from cy_hyxx a where coalesce(hy_jf,0)<>10000*"
                                      "(select coalesce(sum(lj_je/100000),0) from cy_jelj j where j.hy_sn=a.hy_sn)")),
                  "");
        // Each settlement row has its lines and the lines add up to it.
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,lj_rq,a_name,sum(lj_je) from cy_jelj group by hy_sn,lj_rq,a_name "
                                      "except select hy_sn,hx_rq,a_name,sum(hx_zje) from cy_hyxf group by hy_sn,hx_rq,a_name")),
                  "");
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn,hx_rq,a_name,sum(hx_zje) from cy_hyxf group by hy_sn,hx_rq,a_name "
                                      "except select hy_sn,lj_rq,a_name,sum(lj_je) from cy_jelj group by hy_sn,lj_rq,a_name")),
                  "");
        EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_jelj")).toInt(),
                  db::scalar(QStringLiteral("select count(*) from cy_log where log_note like '增加会员销售%'")).toInt());
        // Stock and sales counters of the goods.
        EXPECT_EQ(queryRows(QStringLiteral("select g_sn,g_kc,g_xspl from cy_goods g where g_sn<>'000000' and ("
                                      "g_kc<>case when g_jrkc<>0 then %1 else 0 end-"
                                      "(select coalesce(sum(hx_sl),0) from cy_hyxf x where x.g_sn=g.g_sn) "
                                      "or g_xspl<>(select count(*) from cy_hyxf x where x.g_sn=g.g_sn))")
                           .arg(db::Money::fromInt(InitialStock).raw())),
                  "");
        // Members: one first payment and one log line each; running numbers,
        // card numbers and fitness needs given once.
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx a where (select count(*) from cy_hyjfjl p "
                                      "where p.hy_sn=a.hy_sn and p.xf_czbz='K')<>1")),
                  "");
        EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hyxx")).toInt(),
                  db::scalar(QStringLiteral("select count(*) from cy_log where log_note like '新添加会员%'")).toInt());
        EXPECT_EQ(queryRows(QStringLiteral("select hy_sn from cy_hyxx group by hy_sn having count(*)>1")), "");
        EXPECT_EQ(queryRows(QStringLiteral("select hy_bh from cy_hyxx group by hy_bh having count(*)>1")), "");
        EXPECT_EQ(queryRows(QStringLiteral("select js_sn from cy_jsxq group by js_sn having count(*)>1")), "");
        EXPECT_EQ(queryRows(QStringLiteral("select js_name from cy_jsxq group by js_name having count(*)>1")), "");
        if (!onServer()) EXPECT_EQ(db::getScalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }
};

TEST_F(StressTest, FourDesksAndTheTerminalKeepEveryCounterAndNumber)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<QProcess *> workers;
    for (int i = 1; i <= 4; ++i) workers.push_back(startWorker(QStringLiteral("desk%1").arg(i), quint64(i), 300, "all"));
    workers.push_back(startWorker(QStringLiteral("gate"), 99, 300, "all", true));

    int visits = 0, newMembers = 0;
    for (QProcess *p : workers) {
        ASSERT_TRUE(p->waitForFinished(50000)) << "a desk did not finish";
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QString err = QString::fromUtf8(p->readAllStandardError());
        std::printf("%s", qPrintable(out));
        EXPECT_EQ(p->exitCode(), 0) << qPrintable(out) << qPrintable(err);
        EXPECT_FALSE(err.contains(QLatin1String("DbError"))) << qPrintable(err);
        EXPECT_FALSE(err.contains(QLatin1String("locked"), Qt::CaseInsensitive)) << qPrintable(err);
        const QRegularExpressionMatch v = QRegularExpression(QStringLiteral("visits=(\\d+)")).match(out);
        const QRegularExpressionMatch n = QRegularExpression(QStringLiteral("new=(\\d+)")).match(out);
        visits += v.captured(1).toInt();
        newMembers += n.captured(1).toInt();
        delete p;
    }
    EXPECT_GT(visits, 0);
    EXPECT_GT(newMembers, 0);
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hysk")).toInt(), visits);
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from cy_hyxx")).toInt(), 12 + newMembers);
    // The terminal's visits are marked as made at the terminal.
    EXPECT_GT(db::scalar(QStringLiteral("select count(*) from cy_hysk where hs_zt=0")).toInt(), 0);
    expectConsistent();
    RecordProperty("seconds", int(timer.elapsed() / 1000));
}

// The club's state that an action changes: the rows of every table (but the
// operators' scratch carts) and the counters of the members and goods.
QString clubState()
{
    QStringList state;
    for (const QString &table : db::tableNames()) {
        if (table == QLatin1String("cy_tempspxf") || table == QLatin1String("cy_dhsptmp")) continue;
        state << table + QLatin1Char('=') + db::getScalar(QStringLiteral("select count(*) from ") + table);
    }
    state << QString::fromStdString(queryRows(QStringLiteral(
        "select sum(hy_yxcs),sum(hy_xfcs),sum(hy_zhje),sum(hy_zje),sum(hy_jf),sum(case when hy_kkrq<>'' then 1 else 0 end) from cy_hyxx")));
    state << QString::fromStdString(queryRows(QStringLiteral("select sum(g_kc),sum(g_xspl) from cy_goods")));
    return state.join(QLatin1Char(' '));
}

// A desk dies right after each write statement of an action in turn (the
// first, the second, ... until the action ends by itself): afterwards all of
// the action's rows are there, or none of them.
TEST_F(StressTest, AnActionStoppedAfterAnyOfItsWritesLeavesAllOrNothing)
{
    db::closeDatabase();  // the file is whole once its journal is written back
    const QString base = copyDatabase(dbPath());
    QString copy;

    for (const char *action : {"checkin", "sale", "renewal", "topup", "newmember"}) {
        QString before, after;
        QStringList stopped;  // the state after each stop, by its write
        bool finished = false;
        for (int stop = 1; stop <= 60 && !finished; ++stop) {
            if (!copy.isEmpty()) removeDatabase(copy);
            copy = copyDatabase(base);
            if (before.isEmpty()) {
                ASSERT_TRUE(db::openDatabase(copy).ok);
                before = clubState();
                db::closeDatabase();
            }
            QProcess worker;
            worker.start(workerPath(), {copy, QStringLiteral("desk1"), QStringLiteral("7"), QStringLiteral("1"),
                                        QLatin1String(action), QStringLiteral("stop=%1").arg(stop)});
            ASSERT_TRUE(worker.waitForFinished(30000)) << action;
            const QString err = QString::fromUtf8(worker.readAllStandardError());
            ASSERT_EQ(worker.exitStatus(), QProcess::NormalExit) << action;
            const QString out = QString::fromUtf8(worker.readAllStandardOutput());
            ASSERT_TRUE(worker.exitCode() == db::stoppedAfterWrites || worker.exitCode() == 0)
                << action << " stop=" << stop << ": " << qPrintable(err);
            finished = worker.exitCode() == 0;
            if (finished)
                EXPECT_TRUE(out.contains(QLatin1String("refused=0 errors=0")))
                    << action << ": the action did not go through: " << qPrintable(out);

            ASSERT_TRUE(db::openDatabase(copy).ok);
            if (finished)
                after = clubState();
            else
                stopped << clubState();
            SCOPED_TRACE(std::string(action) + " stopped after write " + std::to_string(stop));
            expectConsistent();
            db::closeDatabase();
        }
        ASSERT_TRUE(finished) << action << " did not end within 60 writes";
        EXPECT_NE(before, after) << action;
        EXPECT_FALSE(stopped.isEmpty()) << action;
        for (int i = 0; i < stopped.size(); ++i)
            EXPECT_TRUE(stopped[i] == before || stopped[i] == after)
                << action << " stopped after write " << i + 1 << " left part of its rows:\n  before "
                << qPrintable(before) << "\n  after  " << qPrintable(after) << "\n  left   " << qPrintable(stopped[i]);
    }
    removeDatabase(copy);
    ASSERT_TRUE(db::openDatabase(dbPath()).ok);  // for the fixture's end
}

TEST_F(StressTest, ADeskKilledMidActionLeavesNoHalfWrittenAction)
{
    std::mt19937 random(20261212);
    // The terminal keeps checking members in and selling while the desk
    // beside it dies again and again.
    QProcess *gate = startWorker(QStringLiteral("gate"), 77, 2500, "crash", true);
    int killed = 0;
    for (int round = 0; round < 16; ++round) {
        QProcess *p = startWorker(QStringLiteral("desk1"), quint64(round + 1), 100000, "crash");
        // Killed at a random moment once it works on the club.
        ASSERT_TRUE(p->waitForReadyRead(10000));
        QThread::msleep(20 + random() % 280);
        if (p->state() == QProcess::Running) {
            ::kill(pid_t(p->processId()), SIGKILL);
            ++killed;
        }
        p->waitForFinished(10000);
        const QString err = QString::fromUtf8(p->readAllStandardError());
        EXPECT_FALSE(err.contains(QLatin1String("DbError"))) << qPrintable(err);
        delete p;
    }
    EXPECT_EQ(killed, 16);
    ASSERT_TRUE(gate->waitForFinished(50000));
    const QString gateErrors = QString::fromUtf8(gate->readAllStandardError());
    EXPECT_EQ(gate->exitCode(), 0) << qPrintable(gateErrors);
    EXPECT_FALSE(gateErrors.contains(QLatin1String("DbError"))) << qPrintable(gateErrors);
    delete gate;
    EXPECT_GT(db::scalar(QStringLiteral("select count(*) from cy_hysk")).toInt(), 0);
    EXPECT_GT(db::scalar(QStringLiteral("select count(*) from cy_jelj")).toInt(), 0);
    expectConsistent();
}

}  // namespace
