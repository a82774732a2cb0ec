/*
 * Tests the password-change dialog for the logged-in operator, the seeded admin, who starts with
 * no password. change() shows the dialog, fills the three boxes by object name and presses OK.
 * Showing the dialog empties the boxes, so every call starts clean. messages.last() reads the
 * newest message.
 */
#include "admin/tf_pwdmodi.h"
#include "admintest.h"
#include "app/core/session.h"
#include "db/passwords.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PasswordTest : public DbTest {
protected:
    static QString stored() { return db::getScalar(QStringLiteral("select a_pwd from cy_admin where a_name='admin'")); }

    static void change(admin::TF_PwdModi &dialog, const QString &old, const QString &new1, const QString &new2)
    {
        dialog.show();
        child<QLineEdit>(&dialog, "tOldPwd")->setText(old);
        child<QLineEdit>(&dialog, "tnewpwd")->setText(new1);
        child<QLineEdit>(&dialog, "tnewpwd2")->setText(new2);
        child<QPushButton>(&dialog, "btnOK")->click();
    }
};

TEST_F(PasswordTest, ChecksAndChangesThePasswordOfTheLoggedInOperator)
{
    ui::MessageRecorder messages;
    admin::TF_PwdModi dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改密码"));
    EXPECT_EQ(child<QLabel>(&dialog, "aname")->text(), QStringLiteral("admin"));

    change(dialog, QString(), QStringLiteral("abc"), QStringLiteral("abd"));
    // Differing new passwords are refused before anything is stored.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("新密码和验证密码不一致，不能修改密码！")});
    change(dialog, QStringLiteral("x"), QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_EQ(messages.last(), QStringLiteral("当前密码错误，不能修改密码！"));
    EXPECT_TRUE(stored().isEmpty());

    // The seed admin has no password: the empty entry opens it.
    change(dialog, QStringLiteral(" "), QStringLiteral(" abc"), QStringLiteral("abc "));
    EXPECT_EQ(messages.last(), QStringLiteral("密码修改成功！"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(db::verifyPassword(stored(), QStringLiteral("abc")));

    // Showing again empties the boxes; the old password no longer opens it.
    dialog.show();
    EXPECT_TRUE(child<QLineEdit>(&dialog, "tOldPwd")->text().isEmpty());
    change(dialog, QString(), QString(), QString());
    EXPECT_EQ(messages.last(), QStringLiteral("当前密码错误，不能修改密码！"));
    // Back to no password.
    change(dialog, QStringLiteral("abc"), QString(), QString());
    EXPECT_EQ(messages.last(), QStringLiteral("密码修改成功！"));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(PasswordTest, NewPasswordBoxesIgnoreTypedPunctuation)
{
    admin::TF_PwdModi dialog;
    dialog.show();
    auto *box = child<QLineEdit>(&dialog, "tnewpwd");
    // typeInto sends keystrokes, and the new-password boxes drop punctuation.
    typeInto(box, QStringLiteral("a!b/c?d@e1"));
    EXPECT_EQ(box->text(), QStringLiteral("abcde1"));
    auto *old = child<QLineEdit>(&dialog, "tOldPwd");
    // The old-password box keeps punctuation, so a password stored with a dash can still be typed.
    typeInto(old, QStringLiteral("a-b"));
    EXPECT_EQ(old->text(), QStringLiteral("a-b"));
}

}  // namespace
