/*
 * Tests the screen lock. unlockPasswordMatches checks a typed password, trimmed, against the named
 * operator's stored hash. The frameless TF_Xtsd dialog closes only on a matching entry.
 * setPassword hashes into the seeded admin row, so each case overwrites the same password.
 */
#include "admin/core/screenlock.h"
#include "admin/tf_xtsd.h"
#include "admintest.h"
#include "app/core/session.h"
#include "db/passwords.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ScreenLockTest : public DbTest {
protected:
    static void setPassword(const QString &typed)
    {
        fixtureWrite(QStringLiteral("update cy_admin set a_pwd=? where a_name='admin'"), {db::hashPassword(typed)});
    }
};

TEST_F(ScreenLockTest, OnlyTheOperatorsOwnPasswordUnlocks)
{
    struct Case {
        const char *stored;
        const char *typed;
        bool unlocks;
    } cases[] = {
        {"yoga123", "yoga123", true},  {"yoga123", "yoga124", false}, {"yoga123", "", false},
        {"yoga123", " yoga123 ", true},  // trimmed as at login
        {"", "", true},                  {"", "x", false},
        {"it's", "it's", true},          {"it's", "' or '1'='1", false},
        {"' or '1'='1", "' or '1'='1", true},
    };
    for (const Case &c : cases) {
        setPassword(QString::fromUtf8(c.stored));
        EXPECT_EQ(admin::unlockPasswordMatches(QStringLiteral("admin"), QString::fromUtf8(c.typed)), c.unlocks)
            << "stored '" << c.stored << "' typed '" << c.typed << "'";
    }
    setPassword(QStringLiteral("yoga123"));
    // An unknown operator name never unlocks, even with admin's password.
    EXPECT_FALSE(admin::unlockPasswordMatches(QStringLiteral("nobody"), QStringLiteral("yoga123")));
}

TEST_F(ScreenLockTest, WrongPasswordEscAndCloseKeepItLocked)
{
    setPassword(QStringLiteral("it's"));
    ui::MessageRecorder messages;
    admin::TF_Xtsd lock;
    lock.show();
    EXPECT_TRUE(lock.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(child<QLabel>(&lock, "lAdmin")->text(), QStringLiteral("admin"));
    auto *tpwd = child<QLineEdit>(&lock, "tpwd");
    EXPECT_EQ(tpwd->echoMode(), QLineEdit::Password);

    tpwd->setText(QStringLiteral("its"));
    child<QPushButton>(&lock, "btnOK")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("用户密码错误，请重新输入！")});
    // A wrong entry empties the box and keeps the lock up.
    EXPECT_TRUE(tpwd->text().isEmpty());
    EXPECT_TRUE(lock.isVisible());

    // Esc, close() and reject() all leave the lock visible.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&lock, &esc);
    EXPECT_TRUE(lock.isVisible());
    lock.close();
    EXPECT_TRUE(lock.isVisible());
    lock.reject();
    EXPECT_TRUE(lock.isVisible());

    tpwd->setText(QStringLiteral("it's"));
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // F5 acts like the OK button.
    QApplication::sendEvent(&lock, &f5);
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(lock.result(), QDialog::Accepted);

    // Locked again, it starts with an empty box and locked state.
    lock.show();
    // Showing the lock again empties the box, and close still does nothing.
    EXPECT_TRUE(tpwd->text().isEmpty());
    lock.close();
    EXPECT_TRUE(lock.isVisible());
}

TEST_F(ScreenLockTest, EmptyPasswordUnlocksWithAnEmptyBox)
{
    // A NULL password unlocks with the empty box.
    fixtureWrite(QStringLiteral("update cy_admin set a_pwd=NULL where a_name='admin'"));
    admin::TF_Xtsd lock;
    lock.show();
    child<QPushButton>(&lock, "btnOK")->click();
    EXPECT_FALSE(lock.isVisible());
}

}  // namespace
