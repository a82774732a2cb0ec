/*
 * Drives the operator editor, the operator list and the delete rules against a database fixture
 * that, going by the counts asserted, starts with one operator named admin and one role, 100001.
 * Each test seeds rows with fixtureWrite and captures message boxes with ui::MessageRecorder. It
 * then clicks buttons found by object name and checks both the messages and the stored rows. Add
 * and modify go through TF_Admin_Sele, and delete goes through the TF_Admin list or straight
 * through deleteOperator and operatorDeleteRefusal. The rename tests rely on TearDown removing the
 * handler they install, because that handler captures a local list of the test.
 */
#include "admin/core/operators.h"
#include "admin/screens.h"
#include "admin/tf_admin.h"
#include "admin/tf_admin_sele.h"
#include "admintest.h"
#include "app/core/session.h"
#include "db/passwords.h"
#include "db/sql.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class OperatorTest : public DbTest {
protected:
    void TearDown() override
    {
        // The handler installed by a rename test captures that test's local list by reference, so
        // it is cleared before the base teardown and a later rename cannot call into a finished
        // test.
        admin::setCurrentOperatorRenamedHandler(nullptr);
        DbTest::TearDown();
    }
    static int operatorCount() { return db::scalar(QStringLiteral("select count(*) from cy_admin")).toInt(); }
    static void addRole(const QString &sn, const QString &name)
    {
        // Sets each of the five rights columns to '1', so the role carries every right.
        fixtureWrite(QStringLiteral("insert into cy_role (r_sn,r_name,hyxf,hygl,tjbb,spsz,xtsz) values (?,?,'1','1','1','1','1')"),
                     {sn, name});
    }
    static void addOperator(const QString &sn, const QString &name, const QString &role, const QString &pwd = QString())
    {
        // Stores db::hashPassword(pwd), as the dialog does for a typed password, so tests can
        // compare it with db::verifyPassword.
        fixtureWrite(QStringLiteral("insert into cy_admin (a_sn,a_name,r_sn,a_pwd) values (?,?,?,?)"),
                     {sn, name, role, db::hashPassword(pwd)});
    }
    static int operatorId(const QString &name)
    {
        // Returns the row id, which setMode takes for modify mode, not the a_sn serial.
        return db::scalar(QStringLiteral("select id from cy_admin where a_name=?"), {name}).toInt();
    }
    static QString storedPassword(const QString &name)
    {
        return db::getScalar(QStringLiteral("select a_pwd from cy_admin where a_name=?"), {name});
    }

    // Fills the operator dialog and presses 确定.
    static void fill(QWidget *dialog, const QString &name, const QString &pwd, const QString &pwd1)
    {
        child<QLineEdit>(dialog, "tname")->setText(name);
        child<QLineEdit>(dialog, "tpwd")->setText(pwd);
        child<QLineEdit>(dialog, "tpwd1")->setText(pwd1);
        // The click runs the dialog's checks and any save before it returns, so callers can
        // inspect messages and rows right after fill.
        child<QPushButton>(dialog, "btnOK")->click();
    }
};

TEST_F(OperatorTest, DialogChecksInOrderAndWritesNothingOnRefusal)
{
    struct Case {
        const char *what;
        QString name, pwd, pwd1, message;
    };
    // Each case also fails the later checks, so the single recorded message shows which check runs
    // first: a blank name beats differing passwords, and differing passwords beat a taken name. '
    // admin ' with ' 1 ' shows that names and passwords are trimmed before comparing. 'ADMIN'
    // shows that the duplicate check ignores case.
    const QList<Case> cases = {
        {"blank name before differing passwords", "  ", "1", "2", "用户名称必须填写！"},
        {"differing passwords before a taken name", "admin", "1", "2", "两次密码输入不一致！"},
        {"taken name", " admin ", "1", " 1 ", "用户名称不能重复！"},
        {"taken name in other case", "ADMIN", "", "", "用户名称不能重复！"},
    };
    // One dialog serves every case, shown before and hidden after each.
    admin::TF_Admin_Sele dialog;
    dialog.setMode(QStringLiteral("add"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder per case, so shown holds only this case's message.
        ui::MessageRecorder messages;
        dialog.show();
        fill(&dialog, c.name, c.pwd, c.pwd1);
        EXPECT_EQ(messages.shown, QStringList{c.message});
        // Still only the seeded operator: a refusal writes nothing.
        EXPECT_EQ(operatorCount(), 1);
        EXPECT_TRUE(dialog.isVisible());
        dialog.hide();
    }
}

TEST_F(OperatorTest, AddStoresTheChosenRoleAndAHashedPassword)
{
    addRole(QStringLiteral("100002"), QStringLiteral("前台"));
    ui::MessageRecorder messages;
    admin::TF_Admin_Sele dialog;
    dialog.setMode(QStringLiteral("add"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加操作员"));
    auto *roles = child<QComboBox>(&dialog, "comRole");
    // The seeded role plus 100002, with add mode preselecting index 0.
    ASSERT_EQ(roles->count(), 2);
    EXPECT_EQ(roles->currentIndex(), 0);
    roles->setCurrentIndex(1);
    // The name is trimmed to bob, and 'a-b1' matches 'a-b1 ' because both boxes are trimmed before
    // comparing.
    fill(&dialog, QStringLiteral(" bob "), QStringLiteral("a-b1"), QStringLiteral("a-b1 "));

    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QSqlQuery q = db::exec(QStringLiteral("select a_sn,r_sn,a_pwd,a_zreoje from cy_admin where a_name='bob'"));
    ASSERT_TRUE(q.next());
    // a_sn 100002 is the new operator's serial, and r_sn 100002 is the key of the role picked at
    // index 1. The second add below gets 100003.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("100002"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("100002"));
    // The column holds a hash, not the typed text. It verifies against the trimmed text, while
    // 'ab1' fails, so the dash is kept.
    EXPECT_NE(q.value(2).toString(), QStringLiteral("a-b1"));
    EXPECT_TRUE(db::verifyPassword(q.value(2).toString(), QStringLiteral("a-b1")));
    EXPECT_FALSE(db::verifyPassword(q.value(2).toString(), QStringLiteral("ab1")));
    // Add leaves a_zreoje NULL.
    EXPECT_TRUE(q.value(3).isNull());
    q.finish();  // the next save is an action: no read may stay open over it

    // No password typed: the operator has none.
    dialog.show();
    fill(&dialog, QStringLiteral("amy"), QString(), QString());
    // With both boxes empty the column stays empty rather than holding a hash.
    EXPECT_TRUE(storedPassword(QStringLiteral("amy")).isEmpty());
    EXPECT_EQ(db::getScalar(QStringLiteral("select a_sn from cy_admin where a_name='amy'")), QStringLiteral("100003"));
}

TEST_F(OperatorTest, ModifyKeepsTheRoleByKeyAndThePasswordUnlessTyped)
{
    // Two roles with the same name: the operator must keep the one it has.
    addRole(QStringLiteral("100002"), QStringLiteral("前台"));
    addRole(QStringLiteral("100003"), QStringLiteral("前台"));
    // bob holds the second of two roles named 前台, so a lookup by name would pick the wrong one.
    addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("100003"), QStringLiteral("old"));
    ui::MessageRecorder messages;
    admin::TF_Admin_Sele dialog;
    dialog.setMode(QStringLiteral("modi"), operatorId(QStringLiteral("bob")));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改操作员"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "tname")->text(), QStringLiteral("bob"));
    // In modify mode the password boxes start empty, never showing the stored hash.
    EXPECT_TRUE(child<QLineEdit>(&dialog, "tpwd")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(&dialog, "tpwd1")->text().isEmpty());
    auto *roles = child<QComboBox>(&dialog, "comRole");
    // The combo selects by key, so 100003 is current rather than the first 前台 entry.
    EXPECT_EQ(ui::comboKey(roles, roles->currentIndex()), QStringLiteral("100003"));
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(db::getScalar(QStringLiteral("select r_sn from cy_admin where a_name='bob'")), QStringLiteral("100003"));
    // Saving with empty password boxes keeps the old hash.
    EXPECT_TRUE(db::verifyPassword(storedPassword(QStringLiteral("bob")), QStringLiteral("old")));

    dialog.show();
    // A typed password replaces the hash, and the old one stops verifying.
    fill(&dialog, QStringLiteral("bob"), QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_TRUE(db::verifyPassword(storedPassword(QStringLiteral("bob")), QStringLiteral("new")));
    EXPECT_FALSE(db::verifyPassword(storedPassword(QStringLiteral("bob")), QStringLiteral("old")));

    // Its own name is no duplicate; another operator's is.
    addOperator(QStringLiteral("100003"), QStringLiteral("amy"), QStringLiteral("100002"));
    dialog.show();
    fill(&dialog, QStringLiteral("amy"), QString(), QString());
    // Renaming bob to amy is refused as a duplicate, and amy still appears only once.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("用户名称不能重复！")});
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_admin where a_name='amy'")), QStringLiteral("1"));
}

TEST_F(OperatorTest, RenamingTheLoggedInOperatorUpdatesTheSession)
{
    addRole(QStringLiteral("100002"), QStringLiteral("前台"));
    addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("100001"));
    // Marks bob as the logged-in operator, so the dialog treats him as the session's own.
    app::session().currentOperator = QStringLiteral("bob");
    QStringList told;
    admin::setCurrentOperatorRenamedHandler([&](const QString &name) { told << name; });

    ui::MessageRecorder messages;
    admin::TF_Admin_Sele dialog;
    dialog.setMode(QStringLiteral("modi"), operatorId(QStringLiteral("bob")));
    dialog.show();
    auto *roles = child<QComboBox>(&dialog, "comRole");
    roles->setCurrentIndex(ui::comboIndexOfKey(roles, QStringLiteral("100002")));
    fill(&dialog, QStringLiteral("robert"), QString(), QString());
    // Saving a rename of the logged-in operator updates the session name and role and calls the
    // handler once with the new name.
    EXPECT_EQ(app::session().currentOperator, QStringLiteral("robert"));
    EXPECT_EQ(app::session().currentRole, QStringLiteral("100002"));
    EXPECT_EQ(told, QStringList{QStringLiteral("robert")});

    // Renaming someone else leaves the session alone.
    addOperator(QStringLiteral("100003"), QStringLiteral("amy"), QStringLiteral("100001"));
    dialog.setMode(QStringLiteral("modi"), operatorId(QStringLiteral("amy")));
    dialog.show();
    // amy is not the session operator, so the session keeps robert and the handler is not called
    // again.
    fill(&dialog, QStringLiteral("anna"), QString(), QString());
    EXPECT_EQ(app::session().currentOperator, QStringLiteral("robert"));
    EXPECT_EQ(told.size(), 1);
}

TEST_F(OperatorTest, OperatorWithBusinessCannotBeDeleted)
{
    const QStringList ledgers = {QStringLiteral("cy_jhd"), QStringLiteral("cy_hyjfjl"), QStringLiteral("cy_ygczjl"),
                                 QStringLiteral("cy_sjjl")};
    // Each pass clears every non-admin operator and all four ledgers and then books bob into just
    // one ledger. This shows that each ledger alone blocks the delete.
    for (const QString &ledger : ledgers) {
        SCOPED_TRACE(ledger.toStdString());
        fixtureWrite(QStringLiteral("delete from cy_admin where a_name<>'admin'"));
        for (const QString &l : ledgers) fixtureWrite(QStringLiteral("delete from ") + l);
        addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("100001"));
        // Ledger rows point at the operator by a_name, not a_sn.
        fixtureWrite(QStringLiteral("insert into %1 (a_name) values ('bob')").arg(ledger));
        ui::MessageRecorder messages;
        admin::TF_Admin list;
        list.show();
        // Row 0 is admin and row 1 is bob.
        list.selectRow(1);
        child<QPushButton>(&list, "btnDel")->click();
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("该操作员已发生过业务，不能删除！")});
        // The refusal comes before the confirmation question, so nothing is asked.
        EXPECT_TRUE(messages.asked.isEmpty());
        EXPECT_EQ(operatorCount(), 2);
    }
}

TEST_F(OperatorTest, DeleteChecksBusinessBeforeTheBuiltInOperator)
{
    ui::MessageRecorder messages;
    admin::TF_Admin list;
    list.show();
    list.selectRow(0);
    child<QPushButton>(&list, "btnDel")->click();
    // With no business, row 0 gets the built-in refusal.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("系统管理员不能删除！")});

    fixtureWrite(QStringLiteral("insert into cy_hyjfjl (a_name) values ('admin')"));
    messages.clear();
    // Row 0 is still selected. Once admin has business, the business refusal wins, so that check
    // runs before the built-in one.
    child<QPushButton>(&list, "btnDel")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("该操作员已发生过业务，不能删除！")});
    EXPECT_EQ(operatorCount(), 1);
}

TEST_F(OperatorTest, BusinessBookedAfterTheQuestionStillRefusesTheDelete)
{
    addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("100001"));
    // An empty string means no reason to refuse.
    ASSERT_EQ(admin::operatorDeleteRefusal(QStringLiteral("bob"), QStringLiteral("100002")), QString());
    // Another desk books a payment under bob while the question is open.
    fixtureWrite(QStringLiteral("insert into cy_hyjfjl (hy_sn,a_name) values ('100001','bob')"));
    // deleteOperator repeats the checks itself and returns the refusal text, so business booked
    // between the question and the delete still stops it.
    EXPECT_EQ(admin::deleteOperator(QStringLiteral("100002")),
              QStringLiteral("该操作员已发生过业务，不能删除！"));
    EXPECT_EQ(admin::deleteOperator(admin::adminOperatorSn), QStringLiteral("系统管理员不能删除！"));
    EXPECT_EQ(operatorCount(), 2);

    fixtureWrite(QStringLiteral("delete from cy_hyjfjl"));
    // Once the ledger is empty the delete succeeds and returns an empty string.
    EXPECT_EQ(admin::deleteOperator(QStringLiteral("100002")), QString());
    EXPECT_EQ(operatorCount(), 1);
}

TEST_F(OperatorTest, DeleteAsksAndDeletesOnlyOnYes)
{
    addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("100001"));
    ui::MessageRecorder messages;
    // The first question is answered no and the second yes.
    messages.answers = {false, true};
    admin::TF_Admin list;
    list.show();
    EXPECT_EQ(list.grid()->footerText(), QStringLiteral("记录数：2"));
    list.selectRow(1);
    child<QPushButton>(&list, "btnDel")->click();
    EXPECT_EQ(messages.asked, QStringList{QStringLiteral("您确定要删除当前操作员吗！")});
    EXPECT_EQ(operatorCount(), 2);
    // Row 1 is selected again before the second click.
    list.selectRow(1);
    child<QPushButton>(&list, "btnDel")->click();
    EXPECT_EQ(operatorCount(), 1);
    // The footer count is refreshed after the delete.
    EXPECT_EQ(list.grid()->footerText(), QStringLiteral("记录数：1"));
}

TEST_F(OperatorTest, ModifyOnAdminOpensThePasswordDialog)
{
    addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("100001"));
    ui::MessageRecorder messages;
    admin::TF_Admin list;
    list.show();
    list.selectRow(0);
    QString opened;
    // onNextModal receives the next modal dialog, or null if none opens. Modify on admin opens the
    // password dialog instead of the editor.
    onNextModal([&](QWidget *dialog) { opened = dialog ? dialog->objectName() : QString(); });
    child<QPushButton>(&list, "btnModi")->click();
    EXPECT_EQ(opened, QStringLiteral("TF_PwdModi"));

    list.selectRow(1);
    QString name;
    onNextModal([&](QWidget *dialog) {
        opened = dialog ? dialog->objectName() : QString();
        // Any other row opens the editor prefilled with that operator.
        if (dialog) name = child<QLineEdit>(dialog, "tname")->text();
    });
    child<QPushButton>(&list, "btnModi")->click();
    EXPECT_EQ(opened, QStringLiteral("TF_Admin_Sele"));
    EXPECT_EQ(name, QStringLiteral("bob"));
}

TEST_F(OperatorTest, ListShowsOnlyOperatorsWithARole)
{
    // Role 999999 does not exist, so bob is left out and only admin is listed.
    addOperator(QStringLiteral("100002"), QStringLiteral("bob"), QStringLiteral("999999"));
    admin::TF_Admin list;
    list.show();
    EXPECT_EQ(list.rowCount(), 1);
}

}  // namespace
