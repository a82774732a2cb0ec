// A screen that follows changes reads its rows again at most once a second
// however many changes arrive, only while it is shown, and never under a
// dialog open over it.
#include "ui/livechanges.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void runFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void announce(db::Family family) { db::ChangeHub::instance().publish({family}); }

class LiveChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_unique<QWidget>();
        ui::followChanges(screen.get(), {db::Family::Visits, db::Family::Members}, [this] { ++refreshes; });
        screen->show();
        QApplication::processEvents();
    }
    std::unique_ptr<QWidget> screen;
    int refreshes = 0;
};

TEST_F(LiveChangesTest, ABurstOfChangesRefreshesAtMostOnceASecond)
{
    QElapsedTimer burst;
    burst.start();
    while (burst.elapsed() < 1500) {
        announce(db::Family::Members);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    runFor(ui::RefreshSpacingMs + 200);
    // The first change at once, then one a second: 1.5 s of changes make 2 or 3.
    EXPECT_GE(refreshes, 2);
    EXPECT_LE(refreshes, 3);
}

TEST_F(LiveChangesTest, OnlyTheScreensFamiliesCount)
{
    announce(db::Family::Goods);
    announce(db::Family::Coaching);
    runFor(300);
    EXPECT_EQ(refreshes, 0);
    announce(db::Family::Visits);
    runFor(300);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LiveChangesTest, AHiddenScreenCatchesUpOnceWhenShown)
{
    screen->hide();
    announce(db::Family::Visits);
    announce(db::Family::Members);
    runFor(ui::RefreshSpacingMs + 200);
    EXPECT_EQ(refreshes, 0);
    screen->show();
    runFor(300);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LiveChangesTest, ADialogOverTheScreenHoldsTheRefreshUntilItCloses)
{
    QDialog dialog(screen.get());
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    announce(db::Family::Members);
    runFor(ui::RefreshSpacingMs + 200);
    EXPECT_EQ(refreshes, 0);
    dialog.close();
    runFor(600);
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
