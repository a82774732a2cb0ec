// A visit that another desk or the terminal records shows on the console
// without a key pressed, the operator's selected row kept; a dialog open
// over the console keeps it as it is until the dialog closes.
#include "deskfixture.h"

#include "desk/core/consolestate.h"
#include "desk/tf_mainform.h"

#include "db/changes.h"
#include "db/database.h"
#include "ui/listgrid.h"
#include "ui/livechanges.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

class LiveDeskTest : public DeskTest {
protected:
    // Adds a visit-count member (card type 02, 5 visits left) with three earlier visits. It then
    // shows the console, starts watching other programs and looks the member up by card 7701, so
    // the visit grid starts with three rows.
    void SetUp() override
    {
        DeskTest::SetUp();
        db::ensureChangeTable();
        sn = addMember({{"hy_bh", "7701"}, {"hy_name", "李四"}, {"hk_sn", "02"}, {"hy_yxcs", 5}});
        for (const char *moment : {"2026-03-12 09:00:00", "2026-03-13 09:00:00", "2026-03-14 09:00:00"})
            insertRow(QStringLiteral("cy_hysk"), {{"hy_sn", sn}, {"hs_rq", moment}, {"hs_zt", 1}});
        form = std::make_unique<desk::TF_MainForm>(QVector<desk::MenuEntry>{});
        form->btnClearClick();
        form->show();
        ui::watchOtherPrograms();
        form->findChild<QLineEdit *>(QStringLiteral("tkh"))->setText(QStringLiteral("7701"));
        form->lookupMember();
        // This second connection is the one visitAtTheTerminal writes through.
        ASSERT_TRUE(db::openConnection(dbPath(), QStringLiteral("otherDesk")).ok);
    }
    void TearDown() override
    {
        // The watcher stops before the form and the second connection go away, so no poll runs
        // against them.
        db::ChangeWatcher::instance().stop();
        db::useConnection(QString());
        form.reset();
        desk::console().clear();
        db::closeConnection(QStringLiteral("otherDesk"));
        DeskTest::TearDown();
    }

    ui::ListGrid *visits() { return form->findChild<ui::ListGrid *>(QStringLiteral("gridHysk")); }
    QString label(const char *name) { return form->findChild<QLabel *>(QString::fromLatin1(name))->text(); }

    // The terminal's check-in, on a connection of its own; this program's
    // screens hear of it only as another program would.
    void visitAtTheTerminal()
    {
        // The blocker keeps the in-process hub from announcing the write, so only change watching
        // can bring it to the console.
        const QSignalBlocker notToldDirectly(&db::ChangeHub::instance());
        db::useConnection(QStringLiteral("otherDesk"));
        // The insert and the decrement commit together, so the console can never see the visit
        // without the lower count.
        db::Transaction transaction;
        db::exec(QStringLiteral("insert into cy_hysk (hy_sn, hs_rq, hs_zt) values (?, '2026-03-15 10:00:00', 0)"),
                 {sn});
        db::exec(QStringLiteral("update cy_hyxx set hy_yxcs=hy_yxcs-1 where hy_sn=?"), {sn});
        transaction.commit();
        // The empty name returns later statements to the default connection.
        db::useConnection(QString());
    }

    // Lets the console work until `done` holds; the milliseconds it took,
    // or -1 after `limit`.
    template <class Done> qint64 waitFor(Done done, int limit = 3000)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < limit) {
            // Runs pending events in slices of at most 20 ms, checking done after each slice.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done()) return waited.elapsed();
        }
        return -1;
    }

    std::unique_ptr<desk::TF_MainForm> form;
    // Records every message shown; the first test requires that none appeared.
    ui::MessageRecorder messages;
    QString sn;
};

TEST_F(LiveDeskTest, AVisitAtTheTerminalShowsOnTheConsoleWithinASecondKeepingTheSelectedRow)
{
    ASSERT_EQ(visits()->rowCount(), 3);
    // Remembers the id of the second row so the check after the refresh can confirm that row stays
    // current even though a row was added.
    visits()->setCurrentRow(1);
    const QVariant selected = visits()->currentValue(QStringLiteral("id"));
    EXPECT_EQ(label("hy_yxcs"), "5");

    visitAtTheTerminal();
    const qint64 took = waitFor([this] { return visits()->rowCount() == 4; });
    ASSERT_GE(took, 0) << "the console never showed the terminal's visit";
    // Allows one second plus one poll interval of the watcher.
    EXPECT_LT(took, 1000 + db::ChangeWatcher::PollMs);
    EXPECT_EQ(visits()->currentValue(QStringLiteral("id")), selected);
    EXPECT_EQ(label("hy_yxcs"), "4");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(LiveDeskTest, ADialogOverTheConsoleKeepsItAsItIsUntilItCloses)
{
    QDialog dialog(form.get());
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    visitAtTheTerminal();
    // With the modal dialog active, 1.5 seconds pass without the fourth row appearing and with the
    // count label still at "5".
    EXPECT_EQ(waitFor([this] { return visits()->rowCount() == 4; }, 1500), -1);
    EXPECT_EQ(label("hy_yxcs"), "5");

    dialog.close();
    // Once the dialog closes, the refresh arrives within the default 3-second limit.
    EXPECT_GE(waitFor([this] { return visits()->rowCount() == 4; }), 0);
    EXPECT_EQ(label("hy_yxcs"), "4");
}

}  // namespace
