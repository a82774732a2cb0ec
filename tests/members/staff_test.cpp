/*
 * Checks that staff lists pick people by duty and that the member and prospect dialogs fill their
 * staff combo boxes from those lists. The fixture adds four staff to the seeded coach with running
 * numbers out of insertion order. Each test then compares joined texts or combo items with the
 * expected order.
 */
#include "members/core/staff.h"
#include "members/tf_hygl_add.h"
#include "members/tf_yxhy.h"

#include "db/sql.h"
#include "support/testdb.h"
#include "modal.h"

#include <QComboBox>
#include <QSqlQuery>

using namespace members;

namespace {

QStringList texts(const QList<db::KeyText> &rows)
{
    QStringList out;
    // Joins key and text as key|text so a whole list compares in one assertion.
    for (const db::KeyText &row : rows) out << row.key + QLatin1Char('|') + row.text;
    return out;
}

QStringList items(const QComboBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

// The seeded coach 小张 (100001) and four more, added out of running-number
// order so that "in the order added" and "by running number" differ.
class StaffTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addStaff("100005", "小赵", duty::coach);
        addStaff("100003", "小李", duty::consultant);
        addStaff("100004", "老王", duty::privateCoach);
        // Duty 100009 is none of the duty constants, so 前台 appears only in the list of all staff.
        addStaff("100002", "前台", QStringLiteral("100009"));
    }
    static void addStaff(const char *sn, const char *name, const QString &duty)
    {
        fixtureWrite(QStringLiteral("insert into cy_user (u_sn,u_name,du_sn) values (?,?,?)"),
                     {QString::fromLatin1(sn), QString::fromUtf8(name), duty});
    }
};

}  // namespace

TEST_F(StaffTest, ListsPickStaffByDuty)
{
    // Coaches come by running number: 100001 comes before 100005 although 100005 was added later.
    EXPECT_EQ(texts(coachNames()), QStringList({"100001|小张", "100005|小赵"}));
    EXPECT_EQ(texts(consultantNames()), QStringList({"100003|小李"}));
    EXPECT_EQ(texts(privateCoachNames()), QStringList({"100004|老王"}));
    EXPECT_EQ(texts(staffNames()), QStringList({"100001|小张", "100002|前台", "100003|小李", "100004|老王", "100005|小赵"}));

    const db::Statement chooser = coachChoiceQuery();
    QSqlQuery q = db::exec(chooser.sql, chooser.binds);
    QStringList coaches;
    while (q.next()) coaches << q.value(QStringLiteral("u_name")).toString() + QLatin1Char('|') + q.value(QStringLiteral("du_name")).toString();
    // The chooser joins each person's duty name and takes private coaches as well as coaches.
    EXPECT_EQ(coaches, QStringList({"小张|健身教练", "小赵|健身教练", "老王|私人教练"}));
}

TEST_F(StaffTest, MemberDialogOffersCoachesAndConsultantsWithABlankLast)
{
    TF_Hygl_Add dialog;
    dialog.prepare();
    // The member dialog ends each list with a single-space item.
    EXPECT_EQ(items(child<QComboBox>(&dialog, "comJl")), QStringList({"小张", "小赵", " "}));
    EXPECT_EQ(items(child<QComboBox>(&dialog, "comHjgw")), QStringList({"小李", " "}));
}

TEST_F(StaffTest, ProspectDialogOffersConsultantsWithABlankLastAndChoosesTheFirst)
{
    // Added before the dialog is built, so prepare reads it.
    addStaff("100006", "小孙", duty::consultant);
    members::TF_Yxhy_Sele dialog;
    auto *list = child<QComboBox>(&dialog, "comHjgw");
    dialog.prepare(0);
    EXPECT_EQ(items(list), QStringList({"小李", "小孙", ""}));
    EXPECT_EQ(list->currentText(), "小李");
    // The fifth field names the consultant to select; an empty one selects the blank third item.
    dialog.prepare(1, {"王", "", "", "", "小孙"});
    EXPECT_EQ(list->currentText(), "小孙");
    dialog.prepare(1, {"王", "", "", "", ""});
    EXPECT_EQ(list->currentIndex(), 2);
}
