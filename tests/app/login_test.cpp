#include "app/core/session.h"
#include "app/tf_login.h"
#include "db/passwords.h"
#include "db/sql.h"
#include "support/testdb.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class LoginTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::session().currentOperator.clear();
        app::session().currentRole.clear();
    }

    // Opens the dialog, picks the operator, types the password and presses 确定.
    void logIn(app::TF_Login &dialog, const QString &name, const QString &password)
    {
        dialog.show();
        auto *list = dialog.findChild<QComboBox *>(QStringLiteral("comAdmin"));
        ASSERT_NE(list, nullptr);
        list->setCurrentText(name);
        dialog.findChild<QLineEdit *>(QStringLiteral("tpwd"))->setText(password);
        dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    }

    static QString lastLogNote() { return db::getScalar(QStringLiteral("select log_note from cy_log order by id desc")); }
};

TEST_F(LoginTest, AdminWithEmptyPasswordLogsIn)
{
    ui::MessageRecorder messages;
    app::TF_Login dialog;
    logIn(dialog, QStringLiteral("admin"), QString());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(app::session().loginDone, QStringLiteral("1"));
    EXPECT_EQ(app::session().currentOperator, QStringLiteral("admin"));
    EXPECT_EQ(app::session().currentRole, QStringLiteral("100001"));
    EXPECT_EQ(lastLogNote(), QStringLiteral("登录系统"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select a_name from cy_log order by id desc")), QStringLiteral("admin"));
}

TEST_F(LoginTest, APasswordKeptInClearIsHashedAtTheNextLogin)
{
    fixtureWrite(QStringLiteral("insert into cy_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100001', 'abc-1')"));
    ui::MessageRecorder messages;
    app::TF_Login dialog;
    logIn(dialog, QStringLiteral("clerk"), QStringLiteral("x"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select a_pwd from cy_admin where a_name='clerk'")), QStringLiteral("abc-1"));
    logIn(dialog, QStringLiteral("clerk"), QStringLiteral("abc-1"));
    EXPECT_EQ(app::session().currentOperator, QStringLiteral("clerk"));
    const QString stored = db::getScalar(QStringLiteral("select a_pwd from cy_admin where a_name='clerk'"));
    EXPECT_FALSE(db::storedInClear(stored)) << stored.toStdString();
    EXPECT_TRUE(db::verifyPassword(stored, QStringLiteral("abc-1")));
    app::session().currentOperator.clear();
    logIn(dialog, QStringLiteral("clerk"), QStringLiteral("abc-1"));
    EXPECT_EQ(app::session().currentOperator, QStringLiteral("clerk"));
}

TEST_F(LoginTest, WrongPasswordIsRefusedAndTheBoxEmptied)
{
    ui::MessageRecorder messages;
    app::TF_Login dialog;
    logIn(dialog, QStringLiteral("admin"), QStringLiteral("x"));
    EXPECT_EQ(messages.last(), QStringLiteral("用户密码不正确，请重新输入！"));
    EXPECT_TRUE(dialog.findChild<QLineEdit *>(QStringLiteral("tpwd"))->text().isEmpty());
    EXPECT_NE(app::session().loginDone, QStringLiteral("1"));
    EXPECT_TRUE(app::session().currentOperator.isEmpty());
    EXPECT_TRUE(db::getScalar(QStringLiteral("select count(*) from cy_log")) == QStringLiteral("0"));
}

TEST_F(LoginTest, PasswordsWithQuotesAndDashesMatchWhenTypedTheSameWay)
{
    const QString password = QStringLiteral("a'b-(c)");
    fixtureWrite(QStringLiteral("insert into cy_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values ('100002', '小王', '100001', ?, 0)"),
                 {db::hashPassword(password)});
    ui::MessageRecorder messages;
    app::TF_Login dialog;
    logIn(dialog, QStringLiteral("小王"), QStringLiteral("a'b-c"));
    EXPECT_EQ(messages.last(), QStringLiteral("用户密码不正确，请重新输入！"));
    logIn(dialog, QStringLiteral("小王"), QStringLiteral(" ") + password + QStringLiteral(" "));
    EXPECT_EQ(app::session().currentOperator, QStringLiteral("小王"));
    // The empty password of admin does not open an operator who has one.
    logIn(dialog, QStringLiteral("小王"), QString());
    EXPECT_EQ(messages.last(), QStringLiteral("用户密码不正确，请重新输入！"));
}

TEST_F(LoginTest, CancelledShiftChangeKeepsThePreviousOperator)
{
    app::Session &s = app::session();
    s.currentOperator = QStringLiteral("admin");
    s.currentRole = QStringLiteral("100001");
    s.handoverText = QStringLiteral("hb");
    app::TF_Login dialog;
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(s.loginDone, QStringLiteral("1"));
    EXPECT_EQ(s.handoverText, QStringLiteral("hb"));
    EXPECT_EQ(s.currentOperator, QStringLiteral("admin"));
}

TEST_F(LoginTest, CancelledStartUpLoginEndsTheProgram)
{
    // 取消 and Esc close the start-up login without a login: the program ends.
    const std::function<void(app::TF_Login &)> cancel[] = {
        [](app::TF_Login &d) { d.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click(); },
        [](app::TF_Login &d) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d.findChild<QLineEdit *>(QStringLiteral("tpwd")), &escape);
        },
    };
    for (const auto &cancelTheLogin : cancel) {
        app::session().handoverText.clear();
        app::TF_Login dialog;
        bool closed = false;
        QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
        dialog.show();
        cancelTheLogin(dialog);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_NE(app::session().loginDone, QStringLiteral("1"));
        EXPECT_TRUE(app::session().currentOperator.isEmpty());
    }
}

TEST_F(LoginTest, ShiftChangeLoginAnswersHbok)
{
    app::session().handoverText = QStringLiteral("hb");
    app::TF_Login dialog;
    logIn(dialog, QStringLiteral("admin"), QString());
    EXPECT_EQ(app::session().handoverText, QStringLiteral("hbok"));
}

}  // namespace
