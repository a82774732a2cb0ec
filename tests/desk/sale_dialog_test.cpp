/*
 * Drives the member sale dialog TF_Hyxf_Xf the way an operator would, finding each widget by its
 * object name, then checks both the widgets and the rows written to the test database. Each test
 * opens the dialog for a fixture member, fills the cart through the goods picker, and confirms,
 * holds or leaves. Payment, split-payment and line-editor dialogs are modal, so their steps are
 * queued with whenModalOpens before the click that opens them and run inside that click. Shown and
 * asked messages are captured by a MessageRecorder, and its answer list decides how questions are
 * answered.
 */
#include "app/core/session.h"
#include "desk/sale_fixture.h"
#include "desk/tf_hyxf_fk.h"
#include "desk/tf_hyxf_fk2.h"
#include "desk/tf_hyxf_modi.h"
#include "desk/tf_hyxf_xf.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

using namespace desk;
using db::Money;

namespace {

// Builds the key event on the stack and delivers it synchronously with sendEvent, so the dialog
// has handled the key before this returns; a key of 0 with text models plain typing.
void press(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

// Types into a text box as the operator would (each character a key press).
void typeInto(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) press(edit, 0, QString(c));
}

// Failing ASSERT_NE returns only from this helper, so the test carries on after the failure is
// logged with the widget name.
void setText(QWidget *dialog, const char *name, const QString &text)
{
    QLineEdit *edit = named<QLineEdit>(dialog, name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

// click() runs the button's slots at once, which is why queued modal handlers run before this
// returns.
void click(QWidget *dialog, const char *name)
{
    QPushButton *button = named<QPushButton>(dialog, name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

}  // namespace

// A fresh dialog per test, on top of the fixture's club, so widget state from one test never
// reaches the next.
class SaleDialog : public SaleFixture {
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        dialog = new TF_Hyxf_Xf;
    }
    void TearDown() override
    {
        // Deleted before SaleFixture::TearDown so the dialog is gone before the test database is
        // taken down.
        delete dialog;
        SaleFixture::TearDown();
    }

    // Opens the dialog for the member and shows it (not modal).
    void open(const char *hySn, SaleMode mode = SaleMode::Sale)
    {
        // prepare must succeed before show, because it loads the member and any held order into
        // the widgets.
        ASSERT_TRUE(dialog->prepare(hySn, mode));
        dialog->show();
    }

    // Searches goods by typing into tKey, picks the first row found, sets
    // the quantity and adds the line.
    void addGoods(const QString &key, const char *quantity)
    {
        // Cleared first so each search starts from an empty key rather than appending to the last
        // one.
        QLineEdit *tKey = named<QLineEdit>(dialog, "tKey");
        tKey->clear();
        typeInto(tKey, key);
        // Typing a key is what brings up the goods panel; if no goods match, the row pick below
        // has nothing to select.
        ASSERT_TRUE(named<QFrame>(dialog, "RzPanel_Goods")->isVisible());
        // Row 0 is the first match; the tests pick keys that match exactly one goods item.
        dialog->picker()->setCurrentRow(0);
        setText(dialog, "tsl", quantity);
        // btnOk2 adds the picked goods with the quantity in tsl; a refused quantity leaves the
        // panel open.
        click(dialog, "btnOk2");
    }

    // Member fields are labels in some places and line edits in others, so the label is tried
    // first and the line edit read otherwise.
    QString text(const char *name) const
    {
        if (auto *label = named<QLabel>(dialog, name)) return label->text();
        return named<QLineEdit>(dialog, name)->text();
    }

    // Collects every message shown and question asked during the test; answers preloads the
    // replies to questions.
    ui::MessageRecorder messages;
    TF_Hyxf_Xf *dialog = nullptr;
};

// Card discount 0.80: G01 becomes 4.00 a unit, 3 units 12.00; G02 16.00 a unit, 2 units 32.00;
// total 44.00 and 44 / 10 = 4 points, truncated.
TEST_F(SaleDialog, SaleWalkThroughPaidInCashWithChange)
{
    open("100001");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("增加消费"));
    EXPECT_EQ(text("hy_bh"), "HY001");
    EXPECT_EQ(text("hy_name"), QStringLiteral("王芳"));
    EXPECT_EQ(text("hk_name"), QStringLiteral("金卡"));
    EXPECT_EQ(text("hk_dzl"), "0.80");
    EXPECT_EQ(text("hy_zhje"), "100.00");
    EXPECT_EQ(text("tjf"), "10");
    // With a balance of 100 the stored-value option starts selected, so cash is chosen explicitly
    // before paying.
    EXPECT_TRUE(named<QRadioButton>(dialog, "rCzk")->isChecked());  // a positive balance is preselected

    addGoods(QStringLiteral("矿"), "3");
    // Only one goods item matches this key, so row 0 of the picker is unambiguous.
    ASSERT_EQ(dialog->picker()->rowCount(), 1);
    addGoods("g02", "2");
    // After a line is added the goods panel closes.
    EXPECT_FALSE(named<QFrame>(dialog, "RzPanel_Goods")->isVisible());
    ASSERT_EQ(dialog->cart()->rowCount(), 2);
    EXPECT_EQ(Money::fromDb(dialog->cart()->value(0, "ts_zje")), m("12"));
    EXPECT_EQ(Money::fromDb(dialog->cart()->value(1, "ts_zhdj")), m("16"));
    EXPECT_EQ(text("thjje"), "44.00");
    EXPECT_EQ(text("labelJf"), QStringLiteral("本次消费共积4分"));
    setText(dialog, "tNote", QStringLiteral("会员自取"));

    // Cash payment opens the single payment dialog, whose steps must be queued before btnOk is
    // clicked.
    named<QRadioButton>(dialog, "rXj")->setChecked(true);
    QString changeShown;
    whenModalOpens([&](QDialog *fk) {
        EXPECT_EQ(fk->windowTitle(), QStringLiteral("付款"));
        EXPECT_EQ(named<QLineEdit>(fk, "tyfje")->text(), "44.00");
        named<QLineEdit>(fk, "tfkje")->setText("40");
        // 40 is below the 44.00 due, so the dialog refuses, stays open and shows the one message
        // checked below.
        named<QPushButton>(fk, "btnOK")->click();  // too little paid: stays open
        EXPECT_TRUE(fk->isVisible());
        named<QLineEdit>(fk, "tfkje")->setText("50");
        // Read after 50 is entered: 50 - 44 = 6.00 change.
        changeShown = named<QLineEdit>(fk, "tzlje")->text();
        named<QPushButton>(fk, "btnOK")->click();
    });
    click(dialog, "btnOk");

    EXPECT_EQ(messages.shown, QStringList({QStringLiteral("付款金额小于应付金额，请重新输入！")}));
    EXPECT_EQ(changeShown, "6.00");
    EXPECT_TRUE(dialog->changed());
    EXPECT_FALSE(dialog->isVisible());
    // Both lines share one timestamp, so the two lines form one sale.
    EXPECT_EQ(count("select count(distinct hx_rq) from cy_hyxf where hy_sn='100001' and hx_fkfs=1"), 1);
    EXPECT_EQ(count("select count(*) from cy_hyxf where hx_note=?", {QStringLiteral("会员自取")}), 2);
    EXPECT_EQ(moneyOf("select lj_xj from cy_jelj"), m("44"));
    EXPECT_EQ(moneyOf("select hy_jf from cy_hyxx where hy_sn='100001'"), m("4"));
    // Stock drops by the sold quantity: G01 10 - 3 = 7, G02 3 - 2 = 1.
    EXPECT_EQ(stockOf("G01"), m("7"));
    EXPECT_EQ(stockOf("G02"), m("1"));
}

TEST_F(SaleDialog, AMemberThatCannotBeFoundIsRefused)
{
    open("100001");
    // Hidden first so prepare is called on a dialog that is not on screen.
    dialog->hide();
    EXPECT_FALSE(dialog->prepare("999999", SaleMode::Sale));
    EXPECT_EQ(messages.shown, QStringList({salemsg::memberMissing()}));
    // openSale reports the same refusal when there is no parent window.
    EXPECT_FALSE(openSale(nullptr, "999999"));
}

TEST_F(SaleDialog, PickerRefusesZeroQuantityAndLinesAboveStock)
{
    open("100001");
    // A zero quantity is refused with the panel still open, so the operator can correct it.
    addGoods(QStringLiteral("毛巾"), "0");
    EXPECT_EQ(messages.last(), salemsg::quantityNotPositive());
    EXPECT_TRUE(named<QFrame>(dialog, "RzPanel_Goods")->isVisible());  // still choosing

    // G02 has 3 in stock; 4 is refused and no line is added.
    addGoods(QStringLiteral("毛巾"), "4");
    EXPECT_EQ(messages.last(), salemsg::quantityAboveStock());
    EXPECT_EQ(dialog->cart()->rowCount(), 0);

    // Two lines within stock, together above it: refused at confirmation.
    addGoods(QStringLiteral("毛巾"), "2");
    // 2 and 2 each fit within the stock of 3, but together make 4, so only the stock check at
    // confirmation catches them.
    addGoods(QStringLiteral("毛巾"), "2");
    ASSERT_EQ(dialog->cart()->rowCount(), 2);
    named<QRadioButton>(dialog, "rCzk")->setChecked(true);
    click(dialog, "btnOk");
    EXPECT_EQ(messages.last(), QStringLiteral("商品 毛巾 数量大于库存，不能销售！"));
    EXPECT_TRUE(dialog->isVisible());
    // A refusal at confirmation writes no sale rows.
    EXPECT_EQ(count("select count(*) from cy_hyxf"), 0);
}

TEST_F(SaleDialog, ServiceGoodsAskForStaffAndAreNotHeldToStock)
{
    open("100001");
    QLineEdit *tKey = named<QLineEdit>(dialog, "tKey");
    // This service matches only the one item, so picking row 0 makes the staff combo appear.
    typeInto(tKey, QStringLiteral("按摩"));
    dialog->picker()->setCurrentRow(0);
    QComboBox *staff = named<QComboBox>(dialog, "comFwyg");
    // isVisibleTo is used because the combo sits on the goods panel, and visibility is asked
    // relative to the dialog.
    ASSERT_TRUE(staff->isVisibleTo(dialog));
    staff->setCurrentIndex(staff->findText(QStringLiteral("小张")));
    setText(dialog, "tsl", "2");
    press(tKey, Qt::Key_F5);  // F5 adds while the picker is shown
    ASSERT_EQ(dialog->cart()->rowCount(), 1);
    // The chosen staff name is stored on the cart line.
    EXPECT_EQ(dialog->cart()->value(0, "u_name").toString(), QStringLiteral("小张"));

    typeInto(tKey, QStringLiteral("矿"));
    // Picking a stocked goods item hides the staff combo again.
    EXPECT_FALSE(named<QComboBox>(dialog, "comFwyg")->isVisibleTo(dialog));
    press(tKey, Qt::Key_Escape);  // Esc only hides the picker
    EXPECT_FALSE(named<QFrame>(dialog, "RzPanel_Goods")->isVisible());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SaleDialog, StoredValueShortIsRefusedAndCombinedPaymentSplits)
{
    open("100001");
    // 3 units at 16.00 make 48.00.
    addGoods("G02", "3");  // 48
    // 20 is above the stock of 10 and is refused; 10 units at 4.00 then make 40.00, giving 88.00.
    addGoods("G01", "20");
    EXPECT_EQ(messages.last(), salemsg::quantityAboveStock());
    addGoods("G01", "10");  // 40 -> 88
    ASSERT_EQ(text("thjje"), "88.00");
    // The total can be typed over; 120 is above the balance of 100, so stored value alone is
    // refused and no ledger row is written.
    setText(dialog, "thjje", "120");
    named<QRadioButton>(dialog, "rCzk")->setChecked(true);
    click(dialog, "btnOk");
    EXPECT_EQ(messages.last(), QStringLiteral("储值卡金额不足，请选择联合结账！"));
    EXPECT_EQ(count("select count(*) from cy_jelj"), 0);

    named<QRadioButton>(dialog, "rLhjz")->setChecked(true);
    whenModalOpens([&](QDialog *fk2) {
        EXPECT_EQ(named<QLabel>(fk2, "hy_zhje")->text(), "100.00");
        named<QCheckBox>(fk2, "chkCzk")->setChecked(true);
        // Ticking the stored-value part prefills it with the whole 120.00 due.
        EXPECT_EQ(named<QLineEdit>(fk2, "tczk")->text(), "120.00");
        // 120 is above the balance of 100: refused with the first message checked below.
        named<QPushButton>(fk2, "btnOK")->click();  // above the balance
        named<QLineEdit>(fk2, "tczk")->setText("90");
        named<QCheckBox>(fk2, "chkXj")->setChecked(true);
        // The cash part is prefilled with what is left: 120 - 90 = 30.00.
        EXPECT_EQ(named<QLineEdit>(fk2, "txj")->text(), "30.00");
        named<QLineEdit>(fk2, "txj")->setText("20");
        // 90 + 20 = 110 does not match 120: refused with the second message.
        named<QPushButton>(fk2, "btnOK")->click();  // 110 of 120
        named<QCheckBox>(fk2, "chkYhk")->setChecked(true);
        // The card part is prefilled with the remaining 120 - 110 = 10.00, so the split now adds
        // up.
        EXPECT_EQ(named<QLineEdit>(fk2, "tyhk")->text(), "10.00");
        named<QPushButton>(fk2, "btnOK")->click();
    });
    click(dialog, "btnOk");
    EXPECT_EQ(messages.shown.mid(messages.shown.size() - 2),
              QStringList({QStringLiteral("储值卡金额不足，请重新输入！"), QStringLiteral("付款金额不等于应付金额，请重新输入！")}));
    ASSERT_TRUE(dialog->changed());
    QSqlQuery ledger = db::exec("select lj_je,lj_xj,lj_czk,lj_xyk from cy_jelj");
    ASSERT_TRUE(ledger.next());
    EXPECT_EQ(Money::fromDb(ledger.value(0)), m("120"));
    EXPECT_EQ(Money::fromDb(ledger.value(1)), m("20"));
    EXPECT_EQ(Money::fromDb(ledger.value(2)), m("90"));
    EXPECT_EQ(Money::fromDb(ledger.value(3)), m("10"));
    // Only the stored-value part leaves the balance: 100 - 90 = 10.
    EXPECT_EQ(balanceOf("100001"), m("10"));
    // The edited total drives points and total consumption, not the lines.
    EXPECT_EQ(moneyOf("select hy_jf from cy_hyxx where hy_sn='100001'"), m("12"));
    EXPECT_EQ(moneyOf("select hy_zje from cy_hyxx where hy_sn='100001'"), m("120"));
    EXPECT_EQ(moneyOf("select sum(hx_zje) from cy_hyxf"), m("88"));
}

TEST_F(SaleDialog, SplitPaymentRefusesANegativePart)
{
    TF_Hyxf_Fk2 fk2;
    // Arguments as the combined-payment dialog passes them: a total of 50 and a balance of 100.
    fk2.prepare(m("50"), m("100"));
    named<QCheckBox>(&fk2, "chkCzk")->setChecked(true);
    named<QLineEdit>(&fk2, "tczk")->setText("80");
    named<QCheckBox>(&fk2, "chkXj")->setChecked(true);
    // The cash part is prefilled as 50 - 80, which comes out negative.
    EXPECT_EQ(named<QLineEdit>(&fk2, "txj")->text(), "-30.00");
    fk2.show();
    // Called directly because the dialog is shown modeless here, so no modal handler is needed.
    fk2.btnOKClick();
    EXPECT_EQ(messages.last(), salemsg::splitNegative());
    EXPECT_TRUE(fk2.isVisible());
    // Unticking a part resets it to 0.00 and disables its box.
    named<QCheckBox>(&fk2, "chkXj")->setChecked(false);  // back to 0, disabled
    EXPECT_EQ(named<QLineEdit>(&fk2, "txj")->text(), "0.00");
    EXPECT_FALSE(named<QLineEdit>(&fk2, "txj")->isEnabled());
}

TEST_F(SaleDialog, MemberWithoutBalanceCannotPayByStoredValue)
{
    // This member has no balance and a card type with no rate.
    open("100002");
    EXPECT_FALSE(named<QRadioButton>(dialog, "rCzk")->isEnabled());
    EXPECT_TRUE(named<QRadioButton>(dialog, "rXj")->isChecked());
    // A card type with no rate shows an empty discount and sells at full price.
    EXPECT_EQ(text("hk_dzl"), QString());
    addGoods("G01", "1");
    // 1 unit at the full 5.00.
    EXPECT_EQ(text("thjje"), "5.00");  // no card discount
}

TEST_F(SaleDialog, ReturnModeWithStoredValue)
{
    // G02 stock set to 0 to show that a return is not held to stock.
    fixtureWrite("update cy_goods set g_kc=0 where g_sn='G02'");
    open("100001", SaleMode::Return);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("会员退货"));
    // Bank card and combined payment, and the btnGd button, are disabled in return mode.
    EXPECT_FALSE(named<QRadioButton>(dialog, "rYhk")->isEnabled());
    EXPECT_FALSE(named<QRadioButton>(dialog, "rLhjz")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(dialog, "btnGd")->isEnabled());

    addGoods(QStringLiteral("毛巾"), "2");  // nothing in stock: a return is still taken
    ASSERT_EQ(dialog->cart()->rowCount(), 1);
    // The total is typed over with 200, more than the balance of 100; a return pays back into
    // stored value.
    setText(dialog, "thjje", "200");  // more than the balance: a return is not held to it
    named<QRadioButton>(dialog, "rCzk")->setChecked(true);
    // F5 in any text box confirms; 200 goes back onto the balance, giving 100 + 200 = 300.
    press(named<QLineEdit>(dialog, "tNote"), Qt::Key_F5);
    ASSERT_TRUE(dialog->changed()) << messages.last().toStdString();
    EXPECT_EQ(moneyOf("select hx_sl from cy_hyxf"), m("-2"));
    EXPECT_EQ(moneyOf("select lj_czk from cy_jelj"), m("-200"));
    EXPECT_EQ(balanceOf("100001"), m("300"));
    // Returned goods go back into stock: 0 + 2 = 2.
    EXPECT_EQ(stockOf("G02"), m("2"));
}

TEST_F(SaleDialog, HeldOrderComesBackWithItsNote)
{
    open("100001");
    addGoods("G01", "2");
    addGoods("G02", "1");
    setText(dialog, "tNote", QStringLiteral("下午来拿"));
    // The first hold question is answered No, leaving the dialog open with its cart.
    messages.answers = {false};
    press(named<QLineEdit>(dialog, "tKey"), Qt::Key_F3);
    EXPECT_TRUE(dialog->isVisible());  // answered No
    // The second F3 ends with the order held and the dialog hidden.
    press(named<QLineEdit>(dialog, "tKey"), Qt::Key_F3);
    EXPECT_EQ(messages.asked,
              QStringList({QStringLiteral("您确定要进行挂单操作吗！"), QStringLiteral("您确定要进行挂单操作吗！")}));
    EXPECT_FALSE(dialog->isVisible());
    // Holding is not a sale, so changed() stays false.
    EXPECT_FALSE(dialog->changed());
    // One held row per cart line.
    EXPECT_EQ(count("select count(*) from cy_hygd where hy_sn='100001'"), 2);

    // Held orders belong to their member, so opening another member restores nothing.
    open("100002");  // another member: nothing comes back
    EXPECT_EQ(dialog->cart()->rowCount(), 0);
    EXPECT_EQ(text("tNote"), QString());
    dialog->hide();

    // Reopening the member brings back the lines and the note, and 8.00 + 16.00 = 24.00 is
    // recomputed from the lines.
    open("100001");
    EXPECT_EQ(dialog->cart()->rowCount(), 2);
    EXPECT_EQ(text("tNote"), QStringLiteral("下午来拿"));
    EXPECT_EQ(text("thjje"), "24.00");
    // Restoring an order removes its held rows.
    EXPECT_EQ(count("select count(*) from cy_hygd"), 0);
}

TEST_F(SaleDialog, ARestoredHeldOrderLeftWithoutConfirmingIsHeldAgain)
{
    open("100001");
    addGoods("G01", "2");
    setText(dialog, "tNote", QStringLiteral("下午来拿"));
    // Holds a one-line order for member 100001 so that the reopenings below restore it.
    press(named<QLineEdit>(dialog, "tKey"), Qt::Key_F3);
    ASSERT_EQ(count("select count(*) from cy_hygd where hy_sn='100001'"), 1);

    // Left with Esc, with "返回(Esc)" and with the close box: the order is
    // held again each time, with the lines added meanwhile and the note.
    const std::function<void()> leave[] = {
        [this] { press(named<QLineEdit>(dialog, "tKey"), Qt::Key_Escape); },
        [this] { click(dialog, "btnExit"); },
        [this] { dialog->close(); },
    };
    // Counts lines in the held order: each pass restores them all, adds one, and the leave holds
    // them again.
    int lines = 1;
    for (const auto &leaveTheDialog : leave) {
        // Reopening restores the held order, emptying the held rows until the dialog is left
        // again.
        open("100001");
        ASSERT_EQ(dialog->cart()->rowCount(), lines);
        EXPECT_EQ(text("tNote"), QStringLiteral("下午来拿"));
        addGoods("G02", "1");
        ++lines;
        leaveTheDialog();
        EXPECT_FALSE(dialog->isVisible());
        // Held rows carry the operator and the note; after three passes there are 4.
        EXPECT_EQ(count("select count(*) from cy_hygd where hy_sn='100001' and a_name='admin' "
                        "and hg_note='下午来拿'"),
                  lines);
    }

    // Confirmed, the restored order is sold and nothing stays held.
    open("100001");
    // The 4 lines come to 8 + 3 * 16 = 56, within the balance of 100 and the stock of 3 for G02.
    named<QRadioButton>(dialog, "rCzk")->setChecked(true);
    click(dialog, "btnOk");
    ASSERT_TRUE(dialog->changed()) << messages.last().toStdString();
    EXPECT_EQ(count("select count(*) from cy_hygd"), 0);
    // Every restored line is written as a sale row.
    EXPECT_EQ(count("select count(*) from cy_hyxf where hy_sn='100001'"), lines);

    // A cart that was not held is not held by leaving.
    open("100002");
    addGoods("G01", "1");
    click(dialog, "btnExit");
    EXPECT_EQ(count("select count(*) from cy_hygd"), 0);
}

TEST_F(SaleDialog, LineEditorAndDeletingLinesRecomputeTheTotal)
{
    open("100001");
    addGoods("G02", "1");
    addGoods("G01", "1");
    // Row 0 is the G02 line that the editor opens on.
    dialog->cart()->setCurrentRow(0);

    // Both answers are for the purchase-price question: No first, then Yes.
    messages.answers = {false, true};
    whenModalOpens([&](QDialog *modi) {
        EXPECT_EQ(modi->windowTitle(), QStringLiteral("商品信息(商品销售)"));
        EXPECT_EQ(named<QLabel>(modi, "gname")->text(), QStringLiteral("毛巾"));
        EXPECT_EQ(named<QLineEdit>(modi, "tdzl")->text(), "0.80");
        // Quantity 0 is refused by the editor with a shown message and no question.
        named<QLineEdit>(modi, "tsl")->setText("0");
        named<QPushButton>(modi, "btnOK")->click();
        named<QLineEdit>(modi, "tsl")->setText("2");
        named<QLineEdit>(modi, "tdzl")->setText("0.5");
        // 20.00 x 0.5 x 2 = 20.00.
        EXPECT_EQ(named<QLabel>(modi, "lzje")->text(), "20.00");
        // 10.00 a unit is below the purchase price of 12.00, so the editor asks.
        named<QPushButton>(modi, "btnOK")->click();  // below purchase price: No
        EXPECT_TRUE(modi->isVisible());
        named<QPushButton>(modi, "btnOK")->click();  // Yes
    });
    // F9 on the cart view opens the line editor for the current row.
    press(dialog->cart()->view(), Qt::Key_F9);
    EXPECT_EQ(messages.shown, QStringList({salemsg::quantityNotPositive()}));
    EXPECT_EQ(messages.asked, QStringList({salemsg::belowPurchasePrice(), salemsg::belowPurchasePrice()}));
    // The edited line at 20.00 plus the G01 line at 4.00 gives 24.00.
    EXPECT_EQ(text("thjje"), "24.00");

    messages.clear();
    // Del in a text box only edits its text, so no delete question is asked.
    press(named<QLineEdit>(dialog, "tKey"), Qt::Key_Delete);  // Del in a text box edits the text
    EXPECT_TRUE(messages.asked.isEmpty());
    dialog->cart()->setCurrentRow(1);
    // Del on the cart view asks before removing the current line: 24 - 4 = 20.00.
    press(dialog->cart()->view(), Qt::Key_Delete);
    EXPECT_EQ(messages.asked, QStringList({QStringLiteral("您确定要删除该商品信息吗！")}));
    EXPECT_EQ(dialog->cart()->rowCount(), 1);
    EXPECT_EQ(text("thjje"), "20.00");
    dialog->cart()->setCurrentRow(0);
    press(dialog->cart()->view(), Qt::Key_Delete);
    EXPECT_EQ(text("thjje"), "0.00");
    // Deleting the last line brings the total and the points down to zero.
    EXPECT_EQ(text("labelJf"), QStringLiteral("本次消费共积0分"));
}

TEST_F(SaleDialog, EditingTheTotalOrTheRateUpdatesThePoints)
{
    open("100001");
    // 95 / 10 = 9.5, shown as 9 points.
    setText(dialog, "thjje", "95");
    EXPECT_EQ(text("labelJf"), QStringLiteral("本次消费共积9分"));
    // A rate of 0 gives no points.
    setText(dialog, "tjf", "0");
    EXPECT_EQ(text("labelJf"), QStringLiteral("本次消费共积0分"));
}
