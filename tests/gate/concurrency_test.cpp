/*
 * Checks that five separate processes racing on one member with a single visit left admit that
 * member exactly once. One process swipes at the terminal and four check in at a desk. The test
 * relaunches its own executable filtered to GateWorker.CheckIn and passes the database path,
 * member and mode through environment variables. Each worker prints admitted or refused, and the
 * parent counts those lines and checks the stored visit and count.
 */
#include "gatefixture.h"

#include "db/database.h"
#include "desk/core/consolestate.h"
#include "desk/core/deskactions.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

// Run as a worker process by the test below (skipped otherwise): one swipe
// at the terminal, or one check-in at a desk, of the member on the file.
TEST(GateWorker, CheckIn)
{
    const QString path = qEnvironmentVariable("GATE_WORKER_DB");
    // A normal test run has no GATE_WORKER_DB, so the worker skips instead of opening a database.
    if (path.isEmpty()) GTEST_SKIP() << "run by GateProcesses";
    const QString sn = qEnvironmentVariable("GATE_WORKER_SN");
    ASSERT_TRUE(db::openDatabase(path).ok);
    const db::Parameters params = db::loadParameters();
    bool admitted = false;
    // The terminal path counts only SwipeKind::Entered as admitted. Any other mode loads the
    // member into a desk console and checks in with a confirmation callback that always agrees.
    if (qEnvironmentVariable("GATE_WORKER_MODE") == "terminal") {
        admitted = gate::swipe(sn, params, db::Clock::now()).kind == gate::SwipeKind::Entered;
    } else {
        desk::ConsoleState state;
        ASSERT_TRUE(state.load(sn, params));
        admitted = desk::consoleCheckIn(state, params, [] { return true; }).recorded;
    }
    std::printf("%s\n", admitted ? "admitted" : "refused");
    // Flushed so the verdict is in the captured output before the process ends.
    std::fflush(stdout);
    db::closeDatabase();
}

TEST_F(GateTest, TerminalAndFourDesksShareTheLastVisit)
{
    // Card type 02 with hy_yxcs 1 and a far expiry, so the spent single visit is what must refuse
    // every worker but one.
    const QString sn = addMember({{"hk_sn", "02"}, {"hy_yxcs", 1}, {"hy_dqrq", "2099-12-31"}});
    QList<QProcess *> workers;
    for (int i = 0; i < 5; ++i) {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GATE_WORKER_DB", dbPath());
        env.insert("GATE_WORKER_SN", sn);
        // Worker 0 takes the terminal path and workers 1 to 4 the desk path.
        env.insert("GATE_WORKER_MODE", i == 0 ? "terminal" : "desk");
        p->setProcessEnvironment(env);
        // All five are started before any is awaited, so they run at the same time.
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GateWorker.CheckIn"});
        workers << p;
    }
    int admitted = 0;
    for (QProcess *p : workers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        // gtest writes its own lines around the verdict, so a verdict counts either as a whole
        // line after a newline or at the very start of the output.
        admitted += out.count("\nadmitted\n") + (out.startsWith("admitted\n") ? 1 : 0);
        delete p;
    }
    // One admission, one visit row and hy_yxcs going from 1 to 0 together show that the last visit
    // was taken once.
    EXPECT_EQ(admitted, 1);
    EXPECT_EQ(count("cy_hysk", sn), 1);
    EXPECT_EQ(memberValue(sn, "hy_yxcs"), "0");
}
