/*
 * Drives the card-type list and its edit dialog through their widgets and checks what reaches
 * cy_hyklx. The tests cover the weekday string, the daily time window, the scaled price and
 * discount, duplicate-code refusal, the pre-filled modify form with its locked code, and delete
 * with confirmation and in-use refusal. fill sets every field a test relies on. onNextModal
 * answers dialogs that the list's buttons open, while other tests call the dialog directly.
 */
#include "members/tf_hyklx.h"
#include "members/tf_hyklx_sele.h"

#include "db/sql.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "modal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

using members::TF_Hyklx;
using members::TF_Hyklx_Sele;

namespace {

class CardTypeScreenTest : public DbTest {
protected:
    // Fills the edit dialog: code, name, visits, days and optionally a weekday window.
    static void fill(QDialog *d, const QString &sn, const QString &name, int visits, int days,
                     std::initializer_list<int> weekdays = {}, bool window = false)
    {
        // Price 880 and discount 0.85 are fixed, so the stored values can be checked against known
        // numbers.
        child<QLineEdit>(d, "tsn")->setText(sn);
        child<QLineEdit>(d, "tname")->setText(name);
        child<QSpinBox>(d, "tcs")->setValue(visits);
        child<QSpinBox>(d, "tts")->setValue(days);
        child<QLineEdit>(d, "tsj")->setText(QStringLiteral("880"));
        child<QLineEdit>(d, "tdzl")->setText(QStringLiteral("0.85"));
        // The group box's checked state decides whether a time window is saved. rWeek is chosen
        // only when the window is on.
        child<QGroupBox>(d, "RzGroup_Sjd")->setChecked(window);
        if (window) child<QRadioButton>(d, "rWeek")->setChecked(true);
        // The boxes are named chk1 to chk7, and chk1 maps to the first character of the stored
        // week string.
        for (int day : weekdays) child<QCheckBox>(d, QStringLiteral("chk%1").arg(day).toLatin1().constData())->setChecked(true);
    }

    static QString week(const QString &sn)
    {
        // Reads the stored weekday string for a code. An empty result means no weekday window was
        // saved.
        return db::getScalar(QStringLiteral("select hk_week from cy_hyklx where hk_sn=?"), {sn});
    }
};

}  // namespace

// Z1 with days 1, 3 and 7 stores "1010001". Z2 with the window on but no days stores "0000000"
// rather than nothing.
TEST_F(CardTypeScreenTest, AddThroughTheListWithAndWithoutWindow)
{
    TF_Hyklx list;
    list.reload();
    onNextModal([](QDialog *d) {
        fill(d, QStringLiteral("Z1"), QStringLiteral("周卡"), 0, 30, {1, 3, 7}, true);
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&list, "btn_Add")->click();
    EXPECT_EQ(week(QStringLiteral("Z1")), QStringLiteral("1010001"));

    onNextModal([](QDialog *d) {
        fill(d, QStringLiteral("Z2"), QStringLiteral("空周卡"), 0, 30, {}, true);
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&list, "btn_Add")->click();
    EXPECT_EQ(week(QStringLiteral("Z2")), QStringLiteral("0000000"));

    // D1 has no window, so its ticked chk2 is ignored and only the daily hours are kept.
    onNextModal([](QDialog *d) {
        fill(d, QStringLiteral("D1"), QStringLiteral("日卡"), 10, 0, {2});
        child<QTimeEdit>(d, "tBegin")->setTime(QTime(9, 0));
        child<QTimeEdit>(d, "tEnd")->setTime(QTime(18, 30));
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&list, "btn_Add")->click();
    EXPECT_EQ(week(QStringLiteral("D1")), QString());
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_begin||'-'||hk_end from cy_hyklx where hk_sn='D1'")),
              QStringLiteral("09:00-18:30"));
    // Money is stored scaled by 10000: 880 becomes 8800000 and 0.85 becomes 8500.
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_sj from cy_hyklx where hk_sn='D1'")), QStringLiteral("8800000"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_dzl from cy_hyklx where hk_sn='D1'")), QStringLiteral("8500"));

    EXPECT_EQ(list.grid()->rowCount(), 3);
    // After an add, the list reloads with the new row current.
    EXPECT_EQ(list.grid()->currentValue(QStringLiteral("hk_sn")).toString(), QStringLiteral("D1"));
}

TEST_F(CardTypeScreenTest, DuplicateCodeKeepsTheDialogOpen)
{
    TF_Hyklx_Sele dialog;
    dialog.prepareAdd();
    // The first save of "vip" succeeds and leaves the dialog in the accepted state.
    fill(&dialog, QStringLiteral("vip"), QStringLiteral("贵宾卡"), 0, 365);
    child<QPushButton>(&dialog, "btnOK")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    ui::MessageRecorder messages;
    // Clearing the result means the check below sees only the second click.
    dialog.setResult(0);
    dialog.prepareAdd();
    // "VIP" differs only in case, and that is still refused as a duplicate.
    fill(&dialog, QStringLiteral("VIP"), QStringLiteral("另一张"), 0, 365);
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("类型编号已存在，请重新填写！")});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refusal keeps what was typed, so the user can correct the code without retyping the
    // rest.
    EXPECT_EQ(child<QLineEdit>(&dialog, "tname")->text(), QStringLiteral("另一张"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyklx")), QStringLiteral("1"));
}

// Saves a weekend window, then reloads it for editing to check that the controls show what was
// stored.
TEST_F(CardTypeScreenTest, ModifyShowsTheSavedWindowAndLocksTheCode)
{
    TF_Hyklx_Sele dialog;
    dialog.prepareAdd();
    fill(&dialog, QStringLiteral("W1"), QStringLiteral("周末卡"), 0, 30, {6, 7}, true);
    child<QPushButton>(&dialog, "btnOK")->click();
    const int id = dialog.savedId();
    ASSERT_GT(id, 0);

    // Resetting first means the checks below can only pass from values loaded by prepareModify.
    dialog.prepareAdd();  // the controls are reset before a reload
    ASSERT_TRUE(dialog.prepareModify(id));
    EXPECT_FALSE(child<QLineEdit>(&dialog, "tsn")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rWeek")->isChecked());
    QString ticked;
    for (int i = 1; i <= 7; ++i)
        ticked += child<QCheckBox>(&dialog, QStringLiteral("chk%1").arg(i).toLatin1().constData())->isChecked() ? '1' : '0';
    // Only chk6 and chk7 were ticked, so the reloaded boxes read "0000011".
    EXPECT_EQ(ticked, QStringLiteral("0000011"));
    // The stored 8500 is shown back as 0.85.
    EXPECT_EQ(child<QLineEdit>(&dialog, "tdzl")->text(), QStringLiteral("0.85"));

    // Unticking the window saves a daily window without weekdays.
    child<QGroupBox>(&dialog, "RzGroup_Sjd")->setChecked(false);
    child<QPushButton>(&dialog, "btnOK")->click();
    // Window type 1 with no week string is the daily form, the same as an unticked window in the
    // direct tests.
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_sdlx||'/'||coalesce(hk_week,'') from cy_hyklx where id=?"), {id}),
              QStringLiteral("1/"));
}

TEST_F(CardTypeScreenTest, DeleteAsksAndRefusesATypeInUse)
{
    TF_Hyklx_Sele dialog;
    // The same dialog object adds both types, with prepareAdd clearing it between saves.
    for (const char *sn : {"A", "B"}) {
        dialog.prepareAdd();
        fill(&dialog, QLatin1String(sn), QStringLiteral("卡"), 0, 30);
        child<QPushButton>(&dialog, "btnOK")->click();
    }
    // A member holding type A makes that type undeletable.
    addMember(TestMember().cardNo(QStringLiteral("K1")).type(QStringLiteral("A")));
    TF_Hyklx list;
    list.reload();
    ui::MessageRecorder messages;
    // Row 0 is the type in use: the confirmation is asked and then refused.
    list.grid()->setCurrentRow(0);
    // answers queues the reply to the next confirmation question.
    messages.answers = {true};
    child<QPushButton>(&list, "btn_Dele")->click();
    EXPECT_EQ(messages.asked, QStringList{QStringLiteral("您确定要删除当前会员卡类型吗！")});
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("该会员卡类型已有会员使用，不能删除！")});

    list.grid()->setCurrentRow(1);
    // Declining the confirmation leaves both rows. Accepting then removes B and keeps A.
    messages.answers = {false};
    child<QPushButton>(&list, "btn_Dele")->click();
    EXPECT_EQ(list.grid()->rowCount(), 2);
    messages.answers = {true};
    child<QPushButton>(&list, "btn_Dele")->click();
    EXPECT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(db::getScalar(QStringLiteral("select hk_sn from cy_hyklx")), QStringLiteral("A"));
}
