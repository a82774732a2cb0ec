/*
 * Tests the role editor TF_Role_Sele and the role list TF_Role. A role's rights are five strings
 * of '0'/'1' flags in hyxf, hygl, tjbb, spsz and xtsz, one string per top-level group of the check
 * tree, and each character marks one child item. Editing loads the ticks from the stored strings
 * and saving writes every group at its full length, which the tests fix at 20, 13, 6, 6 and 9
 * characters. The fixture holds the built-in role 100001, and a new role takes serial 100002.
 */
#include "admin/tf_role.h"
#include "admin/tf_role_sele.h"
#include "admintest.h"
#include "db/sql.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class RoleTest : public DbTest {
protected:
    static QStringList rights(const QString &sn)
    {
        // Returns an empty list when no role has that serial.
        QSqlQuery q = db::exec(QStringLiteral("select hyxf,hygl,tjbb,spsz,xtsz from cy_role where r_sn=?"), {sn});
        QStringList out;
        if (q.next())
            for (int c = 0; c < 5; ++c) out << q.value(c).toString();
        return out;
    }
    static int roleCount() { return db::scalar(QStringLiteral("select count(*) from cy_role")).toInt(); }
    static void addRole(const QString &sn, const QString &name, const QString &text)
    {
        fixtureWrite(QStringLiteral("insert into cy_role (r_sn,r_name,hyxf,hygl,tjbb,spsz,xtsz) values (?,?,?,?,?,?,?)"),
                     {sn, name, text, text, text, text, text});
    }
    static int roleId(const QString &sn)
    {
        return db::scalar(QStringLiteral("select id from cy_role where r_sn=?"), {sn}).toInt();
    }
    // position is 1-based, like the character position in the stored string, so right(tree, 4, 5)
    // is the fifth right of the last group.
    static QTreeWidgetItem *right(QTreeWidget *tree, int group, int position)
    {
        return tree->topLevelItem(group)->child(position - 1);
    }
};

TEST_F(RoleTest, OnlyCheckInTickedGivesGroupLengthStrings)
{
    ui::MessageRecorder messages;
    admin::TF_Role_Sele dialog;
    dialog.setMode(admin::RoleEdit::Add);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加角色"));
    // Surrounding spaces are trimmed before saving.
    child<QLineEdit>(&dialog, "tname")->setText(QStringLiteral("  前台  "));
    auto *tree = child<QTreeWidget>(&dialog, "chkTree");
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_EQ(right(tree, 0, 1)->text(0), QStringLiteral("会员登记"));
    right(tree, 0, 1)->setCheckState(0, Qt::Checked);
    child<QPushButton>(&dialog, "btnOK")->click();

    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db::getScalar(QStringLiteral("select r_name from cy_role where r_sn='100002'")), QStringLiteral("前台"));
    // Only the first right of the first group is ticked: '1' then 19 zeros, and every other group
    // is all zeros at its own length.
    EXPECT_EQ(rights(QStringLiteral("100002")),
              (QStringList{QStringLiteral("1") + QString(19, QLatin1Char('0')), QString(13, QLatin1Char('0')),
                           QString(6, QLatin1Char('0')), QString(6, QLatin1Char('0')), QString(9, QLatin1Char('0'))}));
}

TEST_F(RoleTest, StoredLongStringsLoadTickedAndSaveAtGroupLengths)
{
    // 32 ones is longer than any group, and xtsz is then cut to four characters.
    addRole(QStringLiteral("100002"), QStringLiteral("经理"), QString(32, QLatin1Char('1')));
    fixtureWrite(QStringLiteral("update cy_role set xtsz='1111' where r_sn='100002'"));
    ui::MessageRecorder messages;
    admin::TF_Role_Sele dialog;
    dialog.setMode(admin::RoleEdit::Modify, roleId(QStringLiteral("100002")));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改角色"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "tname")->text(), QStringLiteral("经理"));
    auto *tree = child<QTreeWidget>(&dialog, "chkTree");
    // Groups 0 to 3 load fully ticked, so characters beyond a group's length are ignored.
    for (int g = 0; g < 4; ++g)
        for (int p = 0; p < tree->topLevelItem(g)->childCount(); ++p)
            EXPECT_EQ(tree->topLevelItem(g)->child(p)->checkState(0), Qt::Checked);
    // Rights beyond the end of a stored string stay unticked.
    EXPECT_EQ(right(tree, 4, 4)->checkState(0), Qt::Checked);
    EXPECT_EQ(right(tree, 4, 5)->checkState(0), Qt::Unchecked);

    child<QPushButton>(&dialog, "btnOK")->click();
    // Saving cuts the first four strings to 20, 13, 6 and 6 and pads xtsz from '1111' to nine
    // characters with zeros.
    EXPECT_EQ(rights(QStringLiteral("100002")),
              (QStringList{QString(20, QLatin1Char('1')), QString(13, QLatin1Char('1')), QString(6, QLatin1Char('1')),
                           QString(6, QLatin1Char('1')), QStringLiteral("111100000")}));
    EXPECT_EQ(db::getScalar(QStringLiteral("select r_sn from cy_role where r_name='经理'")), QStringLiteral("100002"));
    // Modify rewrote the row and added none.
    EXPECT_EQ(roleCount(), 2);
}

TEST_F(RoleTest, SelectAllTicksEveryRightAndEmptyNameIsRefused)
{
    ui::MessageRecorder messages;
    admin::TF_Role_Sele dialog;
    dialog.setMode(admin::RoleEdit::Add);
    dialog.show();
    // The select-all box ticks every right, yet a blank name is still refused and nothing is
    // written.
    child<QCheckBox>(&dialog, "chkSele")->click();
    child<QLineEdit>(&dialog, "tname")->setText(QStringLiteral("   "));
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("角色名称必须填写！")});
    EXPECT_EQ(roleCount(), 1);

    child<QLineEdit>(&dialog, "tname")->setText(QStringLiteral("全部"));
    child<QPushButton>(&dialog, "btnOK")->click();
    // 20+13+6+6+9 = 54 rights, all ticked.
    EXPECT_EQ(rights(QStringLiteral("100002")).join(QString()), QString(20 + 13 + 6 + 6 + 9, QLatin1Char('1')));

    // Unticking "全选" clears the tree again.
    dialog.show();
    // The first click ticks everything and the second clears it; checks() reports the tree's state
    // per group.
    child<QCheckBox>(&dialog, "chkSele")->click();
    child<QCheckBox>(&dialog, "chkSele")->click();
    for (const QList<bool> &group : dialog.checks())
        for (bool on : group) EXPECT_FALSE(on);
}

TEST_F(RoleTest, RoleNameIgnoresTypedPunctuation)
{
    admin::TF_Role_Sele dialog;
    dialog.setMode(admin::RoleEdit::Add);
    dialog.show();
    auto *name = child<QLineEdit>(&dialog, "tname");
    typeInto(name, QStringLiteral("a-b?c@d'e(f"));
    // The name box drops - ? @ ' and ( as they are typed.
    EXPECT_EQ(name->text(), QStringLiteral("abcdef"));
}

TEST_F(RoleTest, BuiltInRoleCannotBeModified)
{
    ui::MessageRecorder messages;
    admin::TF_Role list;
    list.show();
    ASSERT_EQ(list.rowCount(), 1);
    list.selectRow(0);
    child<QPushButton>(&list, "btnModi")->click();
    // Row 0 is the built-in role, and modify refuses it.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("系统管理员不能修改！")});
}

TEST_F(RoleTest, ModifyFromTheListOpensTheChosenRole)
{
    addRole(QStringLiteral("100002"), QStringLiteral("前台"), QStringLiteral("1"));
    ui::MessageRecorder messages;
    admin::TF_Role list;
    list.show();
    EXPECT_EQ(list.grid()->footerText(), QStringLiteral("记录数：2"));
    list.selectRow(1);
    QString shownName;
    // The callback runs while the editor is modal: it reads the loaded name, renames the role and
    // confirms.
    onNextModal([&](QWidget *dialog) {
        ASSERT_NE(dialog, nullptr);
        shownName = child<QLineEdit>(dialog, "tname")->text();
        child<QLineEdit>(dialog, "tname")->setText(QStringLiteral("收银"));
        child<QPushButton>(dialog, "btnOK")->click();
    });
    child<QPushButton>(&list, "btnModi")->click();
    EXPECT_EQ(shownName, QStringLiteral("前台"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select r_name from cy_role where r_sn='100002'")), QStringLiteral("收银"));
    // The stored rights '1' load as one tick and are saved back at full length.
    EXPECT_EQ(rights(QStringLiteral("100002"))[0], QStringLiteral("1") + QString(19, QLatin1Char('0')));
}

TEST_F(RoleTest, DeleteChecksInOrder)
{
    struct Case {
        const char *what;
        int row;
        QString operatorRole;  // role of an operator besides admin; empty for none
        QString adminRole;     // role given to admin
        QString message;
    };
    // The first case blocks a role used by bob. The second shows that the built-in role gives the
    // in-use message while admin holds it, so that check runs first. The third moves admin to
    // 100002, so the built-in refusal appears.
    const QList<Case> cases = {
        {"used role", 1, "100002", "100001", "该角色已在使用，不能删除！"},
        {"built-in role in use", 0, "", "100001", "该角色已在使用，不能删除！"},
        {"built-in role unused", 0, "", "100002", "系统管理员不能删除！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Resets to the built-in role and admin before each case.
        fixtureWrite(QStringLiteral("delete from cy_role where r_sn<>'100001'"));
        fixtureWrite(QStringLiteral("delete from cy_admin where a_name<>'admin'"));
        addRole(QStringLiteral("100002"), QStringLiteral("前台"), QStringLiteral("1"));
        fixtureWrite(QStringLiteral("update cy_admin set r_sn=? where a_name='admin'"), {c.adminRole});
        if (!c.operatorRole.isEmpty())
            fixtureWrite(QStringLiteral("insert into cy_admin (a_sn,a_name,r_sn) values ('100002','bob',?)"),
                         {c.operatorRole});
        ui::MessageRecorder messages;
        admin::TF_Role list;
        list.show();
        list.selectRow(c.row);
        child<QPushButton>(&list, "btnDel")->click();
        EXPECT_EQ(messages.shown, QStringList{c.message});
        EXPECT_TRUE(messages.asked.isEmpty());
        // No case deletes: both roles remain.
        EXPECT_EQ(roleCount(), 2);
    }
}

TEST_F(RoleTest, DeleteAsksAndDeletesOnlyOnYes)
{
    addRole(QStringLiteral("100002"), QStringLiteral("前台"), QStringLiteral("1"));
    ui::MessageRecorder messages;
    // The first question is answered no and the second yes.
    messages.answers = {false, true};
    admin::TF_Role list;
    list.show();
    list.selectRow(1);
    child<QPushButton>(&list, "btnDel")->click();
    EXPECT_EQ(messages.asked, QStringList{QStringLiteral("您确定要删除选中的角色吗？")});
    EXPECT_EQ(roleCount(), 2);
    list.selectRow(1);
    child<QPushButton>(&list, "btnDel")->click();
    EXPECT_EQ(roleCount(), 1);
    // The list drops the deleted row.
    EXPECT_EQ(list.rowCount(), 1);
}

}  // namespace
