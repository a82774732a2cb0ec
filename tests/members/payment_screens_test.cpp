/*
 * Tests the member payment dialog and its expiry prompt against a test database holding three card
 * types: two counted in days, one in visits. Each test adds a member and calls prepare with the
 * member number. It then drives named child widgets and reads back labels, edits, recorded
 * messages and the payment table. Saving an expired card goes through a modal prompt, so that test
 * registers a handler with onNextModal before clicking OK. The prompt class is also tested on its
 * own through prepare and answer.
 */
#include "members/core/cardtypes.h"
#include "members/tf_hygl_jf.h"
#include "members/tf_hygl_jfsele.h"

#include "db/sql.h"
#include "support/testdb.h"
#include "ui/keyedcombo.h"
#include "ui/messages.h"
#include "modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace members;
using db::Money;

namespace {

// The clock stands at 2026-03-15 10:00:00.
class PaymentScreenTest : public DbTest {
protected:
    // The prices 300, 900 and 200 are the numbers the tests below derive proposed amounts and
    // price differences from.
    void SetUp() override
    {
        DbTest::SetUp();
        addType("M30", "月卡", 30, 0, 300);
        addType("M90", "季卡", 90, 0, 900);
        addType("C10", "十次卡", 0, 10, 200);
    }

    // Every type gets a discount of 1. saveCardType reports failure as a non-empty message, so an
    // empty message is the success check.
    static void addType(const char *sn, const char *name, int days, int visits, int price)
    {
        CardType t;
        t.sn = QString::fromUtf8(sn);
        t.name = QString::fromUtf8(name);
        t.days = days;
        t.visits = visits;
        t.price = Money::fromInt(price);
        t.discount = Money::fromInt(1);
        ASSERT_EQ(saveCardType(t, 0).message, QString());
    }

    // 王五 with 20.00 stored and 30 days; a card without expiry is not opened.
    static void addMember(const QString &sn, const QString &type, const QString &expiry, int visits = 0,
                          int status = 0)
    {
        ::addMember(TestMember()
                        .sn(sn)
                        .cardNo(QStringLiteral("K") + sn)
                        .name(QStringLiteral("王五"))
                        .type(type)
                        .opened(expiry.isEmpty() ? QStringLiteral("") : QStringLiteral("2026-01-01"))
                        .expiry(expiry)
                        .days(30)
                        .visits(visits)
                        .status(status)
                        .balance(Money::fromInt(20)));
    }

    // Shorthands that look up a named child of the dialog: text reads a label and edit returns the
    // line edit.
    QString text(const char *name) { return child<QLabel>(&dialog, name)->text(); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(&dialog, name); }
    // Selects a type by its key rather than its position in the combo, through the keyed combo
    // helper.
    void chooseType(const char *key)
    {
        auto *types = child<QComboBox>(&dialog, "comHylx");
        types->setCurrentIndex(ui::comboIndexOfKey(types, QString::fromLatin1(key)));
    }
    // Counts rows in cy_hyjfjl, the table a saved payment adds a row to.
    static int payments() { return db::getScalar(QStringLiteral("select count(*) from cy_hyjfjl")).toInt(); }

    TF_Hygl_Jf dialog;
    // Collects the messages the dialog shows, so a refusal can be read back with last().
    ui::MessageRecorder messages;
};

}  // namespace

TEST_F(PaymentScreenTest, OpensWithTheMemberAndProposesTheChosenType)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-04-01"));
    ASSERT_TRUE(dialog.prepare(QStringLiteral("100001")));
    EXPECT_EQ(text("hy_bh"), QStringLiteral("K100001"));
    EXPECT_EQ(text("hk_name"), QStringLiteral("月卡"));
    EXPECT_EQ(text("hy_zhje"), QStringLiteral("￥20.00"));
    EXPECT_EQ(child<QTabWidget>(&dialog, "cxPage")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(&dialog, "comJzfs")->currentText(), QStringLiteral("银行卡"));
    EXPECT_EQ(edit("tjfje")->text(), QStringLiteral("300.00"));
    // The proposed expiry is the current expiry plus the type's days: 2026-04-01 plus 30 days
    // gives 2026-05-01.
    EXPECT_EQ(text("dqrq"), QStringLiteral("2026-05-01"));
    EXPECT_FALSE(child<QPushButton>(&dialog, "btn_Tip")->isVisibleTo(&dialog));

    chooseType("M90");
    EXPECT_EQ(edit("tjfje")->text(), QStringLiteral("900.00"));
    // 2026-04-01 plus 90 days: 29 days to April 30, 31 through May and 30 into June give
    // 2026-06-30.
    EXPECT_EQ(text("dqrq"), QStringLiteral("2026-06-30"));

    child<QCheckBox>(&dialog, "chkDj")->click();
    // With the box ticked, the proposal becomes the difference of the two prices, 900 minus 300.
    EXPECT_EQ(edit("tjfje")->text(), QStringLiteral("600.00"));

    // A cheaper type cannot be an upgrade: the member's type is chosen again.
    chooseType("C10");
    EXPECT_EQ(messages.last(), QStringLiteral("要更换的等级售价不能低于以前的等级售价！"));
    EXPECT_EQ(ui::comboKey(child<QComboBox>(&dialog, "comHylx"), child<QComboBox>(&dialog, "comHylx")->currentIndex()),
              QStringLiteral("M30"));
    // The member's own type is back and the box is still ticked, so 300 against 300 leaves 0.00.
    EXPECT_EQ(edit("tjfje")->text(), QStringLiteral("0.00"));
}

TEST_F(PaymentScreenTest, CustomPageAddsCarriedVisitsAndTopUpCopiesTheAmount)
{
    addMember(QStringLiteral("100001"), QStringLiteral("C10"), QString(), 5);
    // The second argument opens the dialog on the third tab, the custom page.
    ASSERT_TRUE(dialog.prepare(QStringLiteral("100001"), true));
    EXPECT_EQ(child<QTabWidget>(&dialog, "cxPage")->currentIndex(), 2);
    edit("tcrje")->setText(QStringLiteral("500"));
    // Typing the amount received fills the stored-value amount with the same text.
    EXPECT_EQ(edit("tsjje")->text(), QStringLiteral("500"));

    // The card has no expiry, so the expiry is shown as days after opening, starting from the
    // member's 30 days.
    EXPECT_EQ(text("dqrq2"), QStringLiteral("开卡30天后"));
    EXPECT_EQ(text("ljcs2"), QStringLiteral("5"));
    edit("tkycs")->setText(QStringLiteral("10"));
    // 5 visits carried over plus the 10 typed.
    EXPECT_EQ(text("ljcs2"), QStringLiteral("15"));
    edit("tkyts")->setText(QStringLiteral("7"));
    // The 30 carried days plus the 7 typed.
    EXPECT_EQ(text("dqrq2"), QStringLiteral("开卡37天后"));
}

TEST_F(PaymentScreenTest, ExpiredCardIsSavedOnlyThroughThePrompt)
{
    // Status 1 and an expiry of 2026-03-01, two weeks before the clock, make OK go through the
    // prompt.
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-03-01"), 0, 1);
    ASSERT_TRUE(dialog.prepare(QStringLiteral("100001")));

    // Leaving the prompt saves nothing and keeps the payment dialog open.
    QString shownExpiry;
    onNextModal([&shownExpiry](QDialog *prompt) {
        shownExpiry = child<QLabel>(prompt, "dqrq2")->text();
        child<QPushButton>(prompt, "btnExit")->click();
    });
    // open shows the dialog without blocking, so the test can click OK and afterwards check
    // isVisible and result.
    dialog.open();
    child<QPushButton>(&dialog, "btnOK")->click();
    // Counting anew starts from today: 2026-03-15 plus 30 days is 2026-04-14.
    EXPECT_EQ(shownExpiry, QStringLiteral("2026-04-14"));
    EXPECT_EQ(payments(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    QString lastExpiry;
    bool nowEnabled = true;
    onNextModal([&](QDialog *prompt) {
        child<QRadioButton>(prompt, "rLast")->click();
        lastExpiry = child<QLabel>(prompt, "dqrq1")->text();
        nowEnabled = child<QCheckBox>(prompt, "chkNow")->isEnabled();
        child<QPushButton>(prompt, "btnOK")->click();
    });
    child<QPushButton>(&dialog, "btnOK")->click();
    // Adding to the last period counts from the old expiry instead: 2026-03-01 plus 30 days is
    // 2026-03-31. With that choice, starting now is not offered.
    EXPECT_EQ(lastExpiry, QStringLiteral("2026-03-31"));
    EXPECT_FALSE(nowEnabled);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(payments(), 1);
    // Besides the payment row, the new expiry is written to the member row.
    EXPECT_EQ(db::getScalar(QStringLiteral("select hy_dqrq from cy_hyxx where hy_sn='100001'")),
              QStringLiteral("2026-03-31"));
}

TEST_F(PaymentScreenTest, PromptStartsCountingLaterWhenNotOpenedNow)
{
    TF_Hygl_JfSele prompt;
    PromptInfo info;
    info.currentType = QStringLiteral("月卡");
    info.newType = QStringLiteral("季卡");
    info.expiry = QStringLiteral("2026-03-01");
    info.days = 90;
    prompt.prepare(info);
    EXPECT_EQ(child<QLabel>(&prompt, "lxbh")->text(), QStringLiteral("由以前的月卡更换成季卡"));
    // 2026-03-15 plus 90 days: 16 days to March 31, 30 through April, 31 through May and 13 into
    // June.
    EXPECT_EQ(child<QLabel>(&prompt, "dqrq2")->text(), QStringLiteral("2026-06-13"));
    child<QCheckBox>(&prompt, "chkNow")->click();
    // Once the box is unticked, the expiry is no longer a date but a day count from opening.
    EXPECT_EQ(child<QLabel>(&prompt, "dqrq2")->text(), QStringLiteral("开卡后第90天"));
    EXPECT_FALSE(prompt.answer().addToLast);
    EXPECT_FALSE(prompt.answer().startNow);
}
