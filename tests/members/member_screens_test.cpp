/*
 * Drives the member screens through their widgets against a test database: the add dialog, the
 * modify dialog, the card-change dialog and the member list with its menu. Each test builds a
 * screen, finds controls by object name with child<>, sets values, clicks buttons or sends key
 * events, and then checks both the widgets and the rows written to cy_hyxx, cy_hyjfjl and related
 * tables. SetUp saves a day-based and a visit-based card type first, so every dialog has two types
 * to offer. Dialogs opened from the list are handled in onNextModal callbacks registered before
 * the triggering click. Message boxes are caught by a MessageRecorder, which must exist before the
 * action that shows them.
 */
#include "members/core/cardtypes.h"
#include "members/core/memberrecords.h"
#include "members/screens.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_add.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_modi.h"

#include "app/core/session.h"
#include "db/sql.h"
#include "support/testdb.h"
#include "ui/gridexport.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QFileInfo>

using namespace members;

namespace {

// Fixture shared by every screen test; all helpers are static so they can also be called from
// inside onNextModal callbacks.
class MemberScreenTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Saves two types: Y1 with 365 days and no visit count, and C1 with 20 visits and no days.
        // The price follows the days, so Y1 costs 1200 and C1 costs 400, which is the amount later
        // seen in the payment row.
        for (auto [sn, name, visits, days] : {std::tuple{"Y1", "年卡", 0, 365}, std::tuple{"C1", "次卡", 20, 0}}) {
            CardType t;
            t.sn = QLatin1String(sn);
            t.name = QString::fromUtf8(name);
            t.visits = visits;
            t.days = days;
            t.price = db::Money::fromInt(days ? 1200 : 400);
            t.discount = db::Money::fromInt(1);
            // saveCardType reports failure through a non-empty message; ASSERT stops SetUp so no
            // test runs without both types.
            ASSERT_EQ(saveCardType(t, 0).message, QString());
        }
    }

    // Fills the new member dialog with a card number and a name; the first
    // card type stays chosen.
    static void fillNew(QDialog *d, const QString &cardNo, const QString &name)
    {
        child<QLineEdit>(d, "hy_bh")->setText(cardNo);
        child<QLineEdit>(d, "hy_name")->setText(name);
    }

    // Reads one column of the member with this card number. The column text is spliced into the
    // SQL, so callers may pass expressions such as coalesce(...)||'/'||...; only the card number
    // is bound.
    static QString value(const QString &column, const QString &cardNo)
    {
        return db::getScalar(QStringLiteral("select ") + column + QStringLiteral(" from cy_hyxx where hy_bh=?"), {cardNo});
    }

    // Creates a member through the real add dialog with the first card type, Y1. It returns the
    // member number given by the dialog, not the card number. EXPECT rather than ASSERT lets the
    // calling test go on after a refused save.
    static QString addMember(const QString &cardNo, const QString &name)
    {
        TF_Hygl_Add dialog;
        dialog.prepare();
        fillNew(&dialog, cardNo, name);
        child<QPushButton>(&dialog, "btnSave")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.createdSn();
    }

    // Collects member names in grid row order, so comparisons also check the list's ordering,
    // newest first.
    static QStringList listed(TF_Hygl &list)
    {
        QStringList names;
        for (int row = 0; row < list.grid()->rowCount(); ++row)
            names << list.grid()->value(row, QStringLiteral("hy_name")).toString();
        return names;
    }

    // Makes the last row whose name matches current; with no match the current row is left as it
    // was.
    static void select(TF_Hygl &list, const QString &name)
    {
        for (int row = 0; row < list.grid()->rowCount(); ++row)
            if (list.grid()->value(row, QStringLiteral("hy_name")).toString() == name) list.grid()->setCurrentRow(row);
    }
};

}  // namespace

// With no choice made, prepare shows Y1: 365 days, price 1200.00 and the open-card box ticked. The
// locker button is hidden while the photo button is shown.
TEST_F(MemberScreenTest, AddDialogTakesTheCardTypeAndSaves)
{
    TF_Hygl_Add dialog;
    dialog.prepare();
    EXPECT_EQ(child<QComboBox>(&dialog, "comHylx")->currentText(), QStringLiteral("年卡"));
    EXPECT_EQ(child<QSpinBox>(&dialog, "hy_yxts")->value(), 365);
    EXPECT_EQ(child<QLineEdit>(&dialog, "tJe")->text(), QStringLiteral("1200.00"));
    EXPECT_TRUE(child<QCheckBox>(&dialog, "chkKk")->isChecked());
    // The locker comes with its own screen: not offered yet. The photo is.
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnYg")->isHidden());
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnPhoto")->isHidden());

    // Choosing index 1 switches to C1 and refills the counts from that type: 20 visits and 0 days.
    child<QComboBox>(&dialog, "comHylx")->setCurrentIndex(1);
    EXPECT_EQ(child<QSpinBox>(&dialog, "hy_yxcs")->value(), 20);
    EXPECT_EQ(child<QSpinBox>(&dialog, "hy_yxts")->value(), 0);
    fillNew(&dialog, QStringLiteral("N001"), QStringLiteral("张三"));
    child<QComboBox>(&dialog, "comJsxq")->setCurrentText(QStringLiteral("塑形"));
    child<QComboBox>(&dialog, "comJzfs")->setCurrentIndex(1);
    child<QPushButton>(&dialog, "btnSave")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The first member in an empty table gets number 100001.
    EXPECT_EQ(dialog.createdSn(), QStringLiteral("100001"));
    EXPECT_EQ(value(QStringLiteral("hk_sn"), QStringLiteral("N001")), QStringLiteral("C1"));
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), QStringLiteral("N001")), QStringLiteral("20"));
    // The open-card box was ticked, so the opening day is the fixture's current day. There is no
    // expiry date because C1 has zero days.
    EXPECT_EQ(value(QStringLiteral("hy_kkrq"), QStringLiteral("N001")), QStringLiteral("2026-03-15"));
    EXPECT_EQ(value(QStringLiteral("hy_dqrq"), QStringLiteral("N001")), QString());
    EXPECT_EQ(value(QStringLiteral("js_name"), QStringLiteral("N001")), QStringLiteral("塑形"));
    // One payment row is written: the method at index 1, the price 400 stored as 4000000 (amounts
    // are stored scaled by 10000), and a status text naming the chosen type.
    EXPECT_EQ(db::getScalar(QStringLiteral("select xf_jzfs||'/'||xf_je||'/'||xf_ztsm from cy_hyjfjl")),
              QStringLiteral("银行卡/4000000/续费等级：次卡"));

    // Opening again starts from empty controls and knows the new need.
    dialog.prepare();
    EXPECT_EQ(child<QLineEdit>(&dialog, "hy_bh")->text(), QString());
    // The need typed for the saved member is now offered in the list, so prepare reloads the needs
    // from the database.
    EXPECT_GE(child<QComboBox>(&dialog, "comJsxq")->findText(QStringLiteral("塑形")), 0);
}

TEST_F(MemberScreenTest, AddDialogRefusalsKeepWhatWasTyped)
{
    addMember(QStringLiteral("N001"), QStringLiteral("张三"));
    // Created before the clicks so both refusal messages are recorded in order rather than shown.
    ui::MessageRecorder messages;
    TF_Hygl_Add dialog;
    dialog.prepare();
    // "n001" is refused against the existing N001, since card numbers are compared without regard
    // to case.
    fillNew(&dialog, QStringLiteral("n001"), QStringLiteral("李四"));
    child<QPushButton>(&dialog, "btnSave")->click();
    fillNew(&dialog, QStringLiteral("N002"), QStringLiteral("李四"));
    // With a free card number, the next check reached is the birthday: month 13 is refused.
    child<QSpinBox>(&dialog, "tYue")->setValue(13);
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(messages.shown, (QStringList{QStringLiteral("会员卡号不能重复！"), QStringLiteral("生日日期不正确！")}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A refused save leaves the dialog open with every typed value still in place.
    EXPECT_EQ(child<QLineEdit>(&dialog, "hy_name")->text(), QStringLiteral("李四"));
}

TEST_F(MemberScreenTest, AddDialogUnopenedCardAndRights)
{
    // Narrows the fixture role's rights; under this role the amount and visit-count controls come
    // up disabled.
    fixtureWrite(QStringLiteral("update cy_role set hygl='1111100000000' where r_sn='100001'"));
    TF_Hygl_Add dialog;
    dialog.prepare();
    EXPECT_FALSE(child<QLineEdit>(&dialog, "tJe")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(&dialog, "hy_yxcs")->isEnabled());
    fillNew(&dialog, QStringLiteral("U1"), QStringLiteral("王五"));
    child<QCheckBox>(&dialog, "chkKk")->setChecked(false);
    child<QPushButton>(&dialog, "btnSave")->click();
    // Unticking open-card leaves both dates empty. coalesce turns NULL into '' as well, so "/"
    // holds whether they are stored empty or NULL.
    EXPECT_EQ(value(QStringLiteral("coalesce(hy_kkrq,'')||'/'||coalesce(hy_dqrq,'')"), QStringLiteral("U1")),
              QStringLiteral("/"));
}

TEST_F(MemberScreenTest, IntroducerIsPickedByFilter)
{
    // The introducer's member number is kept to check hy_fsn later.
    const QString zhang = addMember(QStringLiteral("A1"), QStringLiteral("张三"));
    addMember(QStringLiteral("A2"), QStringLiteral("李四"));
    TF_Hygl_Add dialog;
    dialog.prepare();
    dialog.show();
    child<QPushButton>(&dialog, "btnJsr")->click();
    QWidget *panel = child<QWidget>(&dialog, "RzPanel_Hy");
    ASSERT_FALSE(panel->isHidden());
    // "zs" matches only 张三 through the name's initials; 李四 drops out of the panel's grid.
    child<QLineEdit>(panel, "tKey")->setText(QStringLiteral("zs"));
    EXPECT_EQ(child<QTableView>(panel, "cxGrid1")->model()->rowCount(), 1);
    // While the panel is open F5 confirms the panel, not the dialog.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // The F5 goes to the dialog itself, yet it only confirms the panel: the panel closes and the
    // introducer's name fills hy_jsr.
    QApplication::sendEvent(&dialog, &f5);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(child<QLineEdit>(&dialog, "hy_jsr")->text(), QStringLiteral("张三"));
    fillNew(&dialog, QStringLiteral("A3"), QStringLiteral("王五"));
    // With the panel closed, the same key now saves and accepts the dialog.
    QApplication::sendEvent(&dialog, &f5);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The introducer is stored twice: hy_fsn holds the introducer's member number and hy_jsr holds
    // the name.
    EXPECT_EQ(value(QStringLiteral("hy_fsn"), QStringLiteral("A3")), zhang);
    EXPECT_EQ(value(QStringLiteral("hy_jsr"), QStringLiteral("A3")), QStringLiteral("张三"));
}

TEST_F(MemberScreenTest, ModifyDialogShowsAndSaves)
{
    TF_Hygl_Add add;
    add.prepare();
    fillNew(&add, QStringLiteral("M1"), QStringLiteral("张三"));
    // Zero days gives no expiry date, which the modify dialog shows as a text of its own. The
    // birthday is set to month 4, day 9.
    child<QSpinBox>(&add, "hy_yxts")->setValue(0);
    child<QSpinBox>(&add, "tYue")->setValue(4);
    child<QSpinBox>(&add, "tRi")->setValue(9);
    child<QPushButton>(&add, "btnSave")->click();
    const QString sn = add.createdSn();

    TF_Hygl_Modi dialog;
    ASSERT_TRUE(dialog.prepare(sn));
    EXPECT_EQ(child<QLabel>(&dialog, "hy_dqrq")->text(), QStringLiteral("无到期日期"));
    EXPECT_EQ(child<QLabel>(&dialog, "hy_zt")->text(), QStringLiteral("可用"));
    // The card was opened at creation, so the visit count is locked in the modify dialog. The card
    // number cannot be edited here either.
    EXPECT_FALSE(child<QSpinBox>(&dialog, "hy_yxcs")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&dialog, "hy_bh")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(&dialog, "tYue")->value(), 4);
    EXPECT_EQ(child<QSpinBox>(&dialog, "tRi")->value(), 9);
    EXPECT_EQ(child<QLineEdit>(&dialog, "tJe")->text(), QStringLiteral("1200.00"));
    child<QLineEdit>(&dialog, "hy_name")->setText(QStringLiteral("张山"));
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Saving recomputes the initials from the new name, and the birthday is stored as zero-padded
    // month-day.
    EXPECT_EQ(value(QStringLiteral("hy_name||'/'||hy_jm||'/'||hy_sr"), QStringLiteral("M1")),
              QStringLiteral("张山/ZS/04-09"));
}

TEST_F(MemberScreenTest, EmptyTextsAreStoredEmptyNotNull)
{
    // The texts the member dialogs write, and which of them the edit writes.
    const QStringList created{"hy_kkrq", "hy_dqrq", "hy_sr",   "hy_fsn",  "hy_mm",  "hy_tele", "hy_mobile", "hy_note",
                              "hy_jl",   "hy_hjgw", "js_name", "hy_jsr", "hy_pic", "yg_sn",   "yc_end"};
    // The edit writes only this subset, so dates, photo, locker and the yc_end column are not
    // checked after modifying.
    const QStringList edited{"hy_sr", "hy_fsn", "hy_mm", "hy_tele", "hy_mobile", "hy_note",
                             "hy_jl", "hy_hjgw", "js_name", "hy_jsr"};
    // Returns the listed columns that are NULL for this member. count(*) reads "1" only when the
    // row exists and that column is NULL; the column name is spliced into the SQL.
    const auto nullColumns = [](const QString &sn, const QStringList &columns) {
        QStringList found;
        for (const QString &column : columns)
            if (db::getScalar(QStringLiteral("select count(*) from cy_hyxx where hy_sn=? and ") + column
                                  + QStringLiteral(" is null"),
                              {sn})
                == QStringLiteral("1"))
                found << column;
        return found;
    };

    // A card not opened, no birthday, no introducer, nothing optional typed.
    TF_Hygl_Add add;
    add.prepare();
    fillNew(&add, QStringLiteral("E1"), QStringLiteral("赵一"));
    child<QCheckBox>(&add, "chkKk")->setChecked(false);
    child<QPushButton>(&add, "btnSave")->click();
    const QString sn = add.createdSn();
    ASSERT_FALSE(sn.isEmpty());
    // Even with nothing optional typed and the card unopened, the add dialog writes empty texts
    // rather than NULL.
    EXPECT_EQ(nullColumns(sn, created), QStringList());

    // A row written with NULLs before reads as empty: an unopened card
    // whose counts can still be changed; saving it stores empty texts.
    QStringList toNull;
    for (const QString &column : created) toNull << column + QStringLiteral("=null");
    // Writes NULL into every created column directly, bypassing the dialogs.
    fixtureWrite(QStringLiteral("update cy_hyxx set ") + toNull.join(QLatin1Char(',')) + QStringLiteral(" where hy_sn=?"),
                 {sn});
    TF_Hygl_Modi modi;
    ASSERT_TRUE(modi.prepare(sn));
    EXPECT_EQ(child<QLabel>(&modi, "hy_kkrq")->text(), QString());
    EXPECT_EQ(child<QLabel>(&modi, "hy_dqrq")->text(), QString());
    // A NULL opening date counts as unopened, so the day count stays editable.
    EXPECT_TRUE(child<QSpinBox>(&modi, "hy_yxts")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(&modi, "tYue")->value(), 0);
    EXPECT_TRUE(child<QLineEdit>(&modi, "hy_jsr")->text().isEmpty());
    child<QPushButton>(&modi, "btnSave")->click();
    EXPECT_EQ(modi.result(), QDialog::Accepted);
    // Saving unchanged values turns each edited column from NULL into an empty text.
    EXPECT_EQ(nullColumns(sn, edited), QStringList());

    // A card change to a card without a password.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_mm=null where hy_sn=?"), {sn});
    ui::MessageRecorder messages;
    // The stored password is NULL and no old password is typed; the change still succeeds and
    // leaves hy_mm as an empty text.
    TF_Hygl_Hk change;
    ASSERT_TRUE(change.prepare(sn));
    child<QLineEdit>(&change, "tbh")->setText(QStringLiteral("E2"));
    child<QPushButton>(&change, "btnOK")->click();
    EXPECT_EQ(messages.last(), QStringLiteral("换卡成功！"));
    EXPECT_EQ(nullColumns(sn, {QStringLiteral("hy_mm")}), QStringList());
}

TEST_F(MemberScreenTest, ListFiltersAndKeyBox)
{
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    addMember(QStringLiteral("K2"), QStringLiteral("李四"));
    addMember(QStringLiteral("K3"), QStringLiteral("王五"));
    // K2 is given status 1 directly, which the status filter lists under 禁用.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_status=1 where hy_bh='K2'"));

    TF_Hygl list;
    list.activate();
    // Activation lists every member, newest first.
    EXPECT_EQ(listed(list), (QStringList{"王五", "李四", "张三"}));
    child<QComboBox>(&list, "ComZt")->setCurrentText(QStringLiteral("禁用"));
    child<QPushButton>(&list, "btnSearch2")->click();
    EXPECT_EQ(listed(list), QStringList{"李四"});

    child<QComboBox>(&list, "ComZt")->setCurrentIndex(0);
    auto *key = child<QLineEdit>(&list, "tKey");
    key->setFocus();
    // Each character is sent as a key press; the '.' is dropped by the key box, which ends up
    // holding "zs".
    for (QChar c : QStringLiteral("z.s")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(key, &press);
    }
    EXPECT_EQ(key->text(), QStringLiteral("zs"));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // F2 sent to the list runs the search with the typed key, matching 张三 by initials.
    QApplication::sendEvent(&list, &f2);
    EXPECT_EQ(listed(list), QStringList{"张三"});

    // Activation resets the filters.
    list.activate();
    // All three members are back and the type filter shows all types again.
    EXPECT_EQ(list.grid()->rowCount(), 3);
    EXPECT_EQ(child<QComboBox>(&list, "comHylx")->currentText(), QStringLiteral("所有类型"));
}

TEST_F(MemberScreenTest, ListCancelRestoreAndMenuCaption)
{
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    TF_Hygl list;
    list.activate();
    // No answers are queued here, and the questions asked below are taken as accepted, as the
    // status changes show.
    ui::MessageRecorder messages;
    // For a normal member the menu item reads 注销.
    EXPECT_EQ(list.popupMenu()->findChild<QAction *>(QStringLiteral("mnuZhuxiao"))->text(), QStringLiteral("注销"));
    child<QPushButton>(&list, "btn_Zhuxiao")->click();
    // The button cancels the member: status 2, shown as 注销 in the current row.
    EXPECT_EQ(value(QStringLiteral("hy_status"), QStringLiteral("K1")), QStringLiteral("2"));
    EXPECT_EQ(list.grid()->currentValue(QStringLiteral("status")).toString(), QStringLiteral("注销"));
    QAction *item = list.popupMenu()->findChild<QAction *>(QStringLiteral("mnuZhuxiao"));
    // Once cancelled, the same item reads 取消注销, and triggering it asks a different question and
    // restores status 0.
    EXPECT_EQ(item->text(), QStringLiteral("取消注销"));
    item->trigger();
    EXPECT_EQ(messages.asked, (QStringList{QStringLiteral("确定要注销该会员吗？"),
                                           QStringLiteral("该会员当前已是注销状态，是否取消注销？")}));
    EXPECT_EQ(value(QStringLiteral("hy_status"), QStringLiteral("K1")), QStringLiteral("0"));

    // A queued false declines the cancel question, so the status stays 0.
    messages.answers = {false};
    child<QPushButton>(&list, "btn_Zhuxiao")->click();
    EXPECT_EQ(value(QStringLiteral("hy_status"), QStringLiteral("K1")), QStringLiteral("0"));
}

TEST_F(MemberScreenTest, ListRightsDisableButtonsAndMenu)
{
    // Narrows the role so that top-up, add and modify are disabled while delete and export stay
    // enabled; the menu's add and delete items follow the same rights.
    fixtureWrite(QStringLiteral("update cy_role set hygl='1000100100000' where r_sn='100001'"));
    TF_Hygl list;
    list.activate();
    EXPECT_FALSE(child<QPushButton>(&list, "btn_Hyxf")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&list, "btn_Add")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&list, "btn_Modi")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&list, "btn_Dele")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&list, "btn_Export")->isEnabled());
    QMenu *menu = list.popupMenu();
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("mnuAdd"))->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("mnuDele"))->isEnabled());
    // "导入" needs no right.
    EXPECT_TRUE(child<QPushButton>(&list, "btn_Import")->isEnabled());
}

// The menu's print and import items do what their buttons do, under the
// most limited rights; printing needs listed members.
TEST_F(MemberScreenTest, ListMenuPrintsAndImports)
{
    // The member is added first: adding needs a right the role then loses.
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    fixtureWrite(QStringLiteral("update cy_role set hygl='1000000000000' where r_sn='100001'"));
    TF_Hygl list;
    list.activate();
    QMenu *menu = list.popupMenu();
    QStringList captions;
    for (QAction *a : menu->actions()) captions << a->text();
    // The menu's captions in order, with the cancel item showing 注销 for the listed normal member.
    EXPECT_EQ(captions, QStringList({"增加会员(&T)", "修改会员(&U)", "删除会员(&V)", "注销", "打印(&X)", "导入(&Y)",
                                     "导出(&Z)"}));
    QAction *print = menu->findChild<QAction *>(QStringLiteral("mnuPrin"));
    QAction *import = menu->findChild<QAction *>(QStringLiteral("mnuImport"));
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(import->isEnabled());

    QStringList opened;
    // Records the title of each opened dialog; the callback registered before a trigger handles
    // the dialog that trigger opens.
    const auto record = [&opened](QDialog *d) { opened << d->windowTitle(); };
    onNextModal(record);
    print->trigger();
    onNextModal(record);
    import->trigger();
    EXPECT_EQ(opened, QStringList({"打印设置", "导入会员信息"}));

    child<QLineEdit>(&list, "tKey")->setText(QStringLiteral("无此人"));
    // A key that matches no one empties the grid before printing is tried again.
    list.search();
    ASSERT_EQ(list.grid()->rowCount(), 0);
    // A dialog that opened now would be closed by this timer (gone with the
    // list when none does).
    QTimer::singleShot(50, &list, [&opened] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened << d->windowTitle();
            d->reject();
        }
    });
    print->trigger();
    // The count is still two, so printing with no listed members opened no dialog.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(MemberScreenTest, ListDeleteAsksThenRemovesMemberAndPayments)
{
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    addMember(QStringLiteral("K2"), QStringLiteral("李四"));
    TF_Hygl list;
    list.activate();
    select(list, QStringLiteral("张三"));
    ui::MessageRecorder messages;
    // The first question is declined and the next accepted, so the first click deletes nothing.
    messages.answers = {false, true};
    child<QPushButton>(&list, "btn_Dele")->click();
    EXPECT_EQ(list.grid()->rowCount(), 2);
    child<QPushButton>(&list, "btn_Dele")->click();
    // The second entry asked is the question from the second click.
    EXPECT_EQ(messages.asked.value(1),
              QStringLiteral("您的操作将删除该会员的缴费记录，\n\n消费记录等所有信息，是否确认删除？"));
    EXPECT_EQ(listed(list), QStringList{"李四"});
    // Only the remaining member's payment row is left; 张三's payment went with 张三.
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyjfjl")), QStringLiteral("1"));
}

TEST_F(MemberScreenTest, ListCardChange)
{
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    addMember(QStringLiteral("K2"), QStringLiteral("李四"));
    TF_Hygl list;
    list.activate();
    select(list, QStringLiteral("张三"));
    ui::MessageRecorder messages;
    // The card-change dialog shows the current member's card and status. "k2" clashes with K2
    // regardless of case, and the dialog stays open for a second try with K9.
    onNextModal([](QDialog *d) {
        EXPECT_EQ(child<QLabel>(d, "hy_bh")->text(), QStringLiteral("K1"));
        EXPECT_EQ(child<QLabel>(d, "status")->text(), QStringLiteral("正常"));
        child<QLineEdit>(d, "tbh")->setText(QStringLiteral("k2"));
        child<QPushButton>(d, "btnOK")->click();
        child<QLineEdit>(d, "tbh")->setText(QStringLiteral("K9"));
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&list, "btn_Hk")->click();
    EXPECT_EQ(messages.shown, (QStringList{QStringLiteral("会员卡号不能重复！"), QStringLiteral("换卡成功！")}));
    // The list's current row shows the new card number after the dialog closes.
    EXPECT_EQ(list.grid()->currentValue(QStringLiteral("hy_bh")).toString(), QStringLiteral("K9"));
    // The change is logged in cy_hybk as old number then new number.
    EXPECT_EQ(db::getScalar(QStringLiteral("select hy_oldbh||'>'||hy_bh from cy_hybk")), QStringLiteral("K1>K9"));
}

TEST_F(MemberScreenTest, ListPaymentTopsUpTheCurrentMember)
{
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    addMember(QStringLiteral("K2"), QStringLiteral("李四"));
    TF_Hygl list;
    list.activate();
    select(list, QStringLiteral("李四"));
    QString shown;
    // The payment dialog opens on the current row's member, K2. An amount of 88 is entered on the
    // tab at index 2.
    onNextModal([&shown](QDialog *d) {
        shown = child<QLabel>(d, "hy_bh")->text();
        child<QTabWidget>(d, "cxPage")->setCurrentIndex(2);
        child<QLineEdit>(d, "tcrje")->setText(QStringLiteral("88"));
        child<QPushButton>(d, "btnOK")->click();
    });
    child<QPushButton>(&list, "btn_Hyxf")->click();
    EXPECT_EQ(shown, QStringLiteral("K2"));
    // The current row's balance reads 88 after the dialog closes, compared as money.
    EXPECT_EQ(db::Money::fromDb(list.grid()->currentValue(QStringLiteral("hy_zhje"))), db::Money::fromInt(88));
}

TEST_F(MemberScreenTest, ListAddAndModifyOpenTheKeptDialogs)
{
    TF_Hygl list;
    list.activate();
    onNextModal([](QDialog *d) {
        fillNew(d, QStringLiteral("K1"), QStringLiteral("张三"));
        child<QPushButton>(d, "btnSave")->click();
    });
    child<QPushButton>(&list, "btn_Add")->click();
    ASSERT_EQ(listed(list), QStringList{"张三"});

    onNextModal([](QDialog *d) {
        // The modify dialog is recognised by its object name.
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_Hygl_Modi"));
        child<QLineEdit>(d, "hy_mobile")->setText(QStringLiteral("13800000000"));
        child<QPushButton>(d, "btnSave")->click();
    });
    // The current row is set first, because the test reads the edited value from the current row.
    list.grid()->setCurrentRow(0);
    // Emitting the grid's modifyRequested signal opens the modify dialog just as the button would.
    emit list.grid()->modifyRequested(0);
    EXPECT_EQ(list.grid()->currentValue(QStringLiteral("hy_mobile")).toString(), QStringLiteral("13800000000"));
}

TEST_F(MemberScreenTest, ListExportWritesTheList)
{
    addMember(QStringLiteral("K1"), QStringLiteral("张三"));
    TF_Hygl list;
    list.activate();
    QTemporaryDir dir;
    ui::SaveDialogRecorder save;
    // The recorder answers the save-file question with a path inside the temporary directory.
    save.answer = dir.path() + QStringLiteral("/members.xls");
    child<QPushButton>(&list, "btn_Export")->click();
    EXPECT_EQ(save.asked, 1);
    // The export was asked for once, and it wrote a non-empty file at the answered path.
    EXPECT_GT(QFileInfo(save.answer).size(), 0);
}
