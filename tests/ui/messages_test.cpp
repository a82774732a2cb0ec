// What the operator reads when the database fails, and what the status bar
// says while an action works.
#include "db/database.h"
#include "db/engine.h"
#include "db/sql.h"
#include "support/testdb.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QFile>
#include <QMainWindow>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

using Kind = db::DbError::Kind;

// Each kind of fault gets its own Chinese sentence, and the engine's message
// follows it on the next line.
TEST(DatabaseErrorText, EachKindHasItsSentenceThenTheEnginesMessage)
{
    struct Case {
        Kind kind;
        const char *engine;
        const char *sentenceHas;
    };
    const Case cases[] = {
        {Kind::Busy, "database is locked", "其他前台"},
        {Kind::DiskFull, "database or disk is full", "磁盘已满"},
        {Kind::ReadOnly, "attempt to write a readonly database", "只读"},
        {Kind::NotADatabase, "file is not a database", "不是本系统可以打开的数据库文件"},
        {Kind::Damaged, "database disk image is malformed", "已损坏"},
        {Kind::MissingTable, "no such table: cy_admin", "缺少本系统的数据表"},
        {Kind::Other, "UNIQUE constraint failed: cy_role.r_sn", "数据库操作出错"},
    };
    QStringList sentences;
    for (const Case &c : cases) {
        ui::MessageRecorder messages;
        ui::showError(db::DbError(QString::fromLatin1(c.engine), c.kind));
        ASSERT_EQ(messages.shown.size(), 1);
        const QStringList lines = messages.last().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << messages.last().toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.sentenceHas))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QString::fromLatin1(c.engine));
        sentences << lines[0];
    }
    sentences.removeDuplicates();
    EXPECT_EQ(sentences.size(), int(std::size(cases)));
}

class ActionStatusTest : public DbTest {
protected:
    void TearDown() override
    {
        ui::setActionStatusBar(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(ActionStatusTest, TheStatusBarSaysSoWhileAnActionRuns)
{
    QMainWindow window;
    window.show();
    ui::setActionStatusBar(window.statusBar());
    QStringList seen;
    const bool done = ui::runAction(&window, [&] {
        seen << window.statusBar()->currentMessage();
        // An action started from inside another keeps the text up.
        ui::runAction(&window, [&] { seen << window.statusBar()->currentMessage(); });
        seen << window.statusBar()->currentMessage();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, QStringList(3, ui::actionStatusText()));
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());

    // A refusal or an error clears it as well.
    ui::MessageRecorder messages;
    ui::runAction(&window, [] { return QStringLiteral("不能这样做！"); });
    ui::runAction(&window, [] { throw db::DbError(QStringLiteral("x")); });
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(messages.shown.size(), 2);
}

// Another desk keeps the write lock past the wait: the operator is told the
// database is busy with another desk and to try again, the engine's message
// below.
TEST_F(ActionStatusTest, AWaitThatRunsOutSaysAnotherDeskIsBusy)
{
    const db::OpenResult other = db::openConnection(dbPath(), QStringLiteral("other"));
    ASSERT_TRUE(other.ok);
    {
        QSqlQuery hold(QSqlDatabase::database(QStringLiteral("other")));
        if (onServer()) {
            // The other desk's action holds the club's write lock.
            ASSERT_TRUE(hold.exec(db::beginWriteStatement()));
            ASSERT_TRUE(hold.exec(db::writeLockStatement()));
            db::execSql(QStringLiteral("set lock_timeout = '200ms'"));  // instead of the desks' ten seconds
        } else {
            ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
            db::execSql(QStringLiteral("PRAGMA busy_timeout=200"));  // instead of the desks' ten seconds
        }
        ui::MessageRecorder messages;
        EXPECT_FALSE(ui::runAction(nullptr, [] {
            db::Transaction transaction;
            fixtureWrite(QStringLiteral("delete from cy_log"));
            transaction.commit();
        }));
        if (onServer())
            EXPECT_TRUE(messages.last().startsWith(ui::errorSentence(Kind::Busy)
                                                   + QStringLiteral("\nERROR:  canceling statement due to lock timeout")))
                << messages.last().toStdString();
        else
            EXPECT_EQ(messages.last(), ui::errorSentence(Kind::Busy) + QStringLiteral("\ndatabase is locked"));
        EXPECT_TRUE(ui::errorSentence(Kind::Busy).contains(QStringLiteral("请稍后再试")));
    }
    db::closeConnection(QStringLiteral("other"));
}

// The start on a file that is another program's database: the operator
// reads which file it is and what is wrong, and the file stays as it was.
TEST(StartFailure, AnotherProgramsDatabaseIsNamedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jsf.db");
    const QByteArray before = writeForeignDatabase(path);
    ASSERT_FALSE(before.isEmpty());
    QFile file(path);

    const db::OpenResult opened = db::openDatabase(path);
    EXPECT_FALSE(opened.ok);
    const QString text = ui::openFailureText(path, opened);
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(ui::errorSentence(Kind::MissingTable))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("cy_admin"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("程序将退出"))) << text.toStdString();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
