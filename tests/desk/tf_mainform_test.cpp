/*
 * Exercises the desk main form: role-gated menu and page buttons, card lookup and member display,
 * check-in through a confirmation dialog, keyboard shortcuts, member-list search, page actions
 * that reread the member, help links and a payment report. MainFormTest builds the form with three
 * test menu entries whose callbacks only count calls; ConsoleWiringTest uses the program's own
 * entries, and ConsoleBehindBoxTest uses none. Each fixture calls btnClearClick after constructing
 * the form, and in teardown destroys the form before clearing desk::console(). A handler for a
 * modal dialog is queued with answerDialog or onNextModal before the step that opens it, because
 * the dialog's own event loop blocks the test until a button closes it.
 */
#include "deskfixture.h"

#include "desk/menuentries.h"
#include "desk/tf_mainform.h"

#include "db/clock.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "ui/report.h"
#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Clicks a button of the modal dialog that the next step opens.
void answerDialog(const QString &button, std::function<void(QWidget *)> before = {})
{
    // A zero-delay timer fires from inside the modal dialog's event loop, when the dialog is the
    // active modal widget; the call must therefore be made before the step that opens the dialog.
    QTimer::singleShot(0, [button, before] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // before inspects or fills in the dialog ahead of the click that closes it.
        if (before) before(dialog);
        dialog->findChild<QPushButton *>(button)->click();
    });
}

void pressKey(QWidget *widget, int key)
{
    // Only a press is sent, with no text and no release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

void clickOn(QWidget *widget)
{
    // A press followed by a release at local point (2, 2), with the matching global position, so
    // handlers that act on either event react.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// The addresses the program asks the web browser to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for file, http and https, so QDesktopServices::openUrl
    // calls open() instead of starting a browser.
    OpenedUrls()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unregisters all three schemes, so later tests get the default handlers back.
    ~OpenedUrls() override
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    // Records each address in the order it was asked for.
    void open(const QUrl &url) { urls << url; }
};

}  // namespace

class MainFormTest : public DeskTest {
protected:
    // The form is built with the test entries, and btnClearClick applies the current role's rights
    // to the buttons and pages.
    void SetUp() override
    {
        DeskTest::SetUp();
        form = std::make_unique<desk::TF_MainForm>(testEntries());
        form->btnClearClick();
    }
    void TearDown() override
    {
        // The form goes first, then desk::console() is cleared, then the base fixture tears down.
        form.reset();
        desk::console().clear();
        DeskTest::TearDown();
    }

    // The member-records menu button and the payment page button increment opened; the payment
    // action also moves the shown member's expiry to 2027-01-31, which
    // PageActionsReadTheMemberAgain relies on. The sale page button increments sales and is bound
    // to F5.
    QVector<desk::MenuEntry> testEntries()
    {
        return {{desk::Place::Menu2, "会员信息管理", "btn_Menu2_Btn1", admin::Right::MemberRecords,
                 [this](QWidget *) { ++opened; }},
                {desk::Place::Page2, "增加交费", "btn_Zjjf", admin::Right::Payment,
                 [this](QWidget *) {
                     ++opened;
                     fixtureWrite("update cy_hyxx set hy_dqrq='2027-01-31' where hy_sn=?", {desk::console().curHySn});
                 },
                 true},
                {desk::Place::Page1, "增加消费(F5)", "btn_Zjxf", admin::Right::Sale, [this](QWidget *) { ++sales; },
                 true, Qt::Key_F5}};
    }

    // Returns null when no child of type T has that name.
    template <class T> T *child(const char *name) { return form->findChild<T *>(QString::fromLatin1(name)); }
    QString label(const char *name) { return child<QLabel>(name)->text(); }
    ui::ListGrid *grid(const char *name) { return child<ui::ListGrid>(name); }

    // Lookup runs on Return in the card box, so setting the text alone looks nothing up.
    void typeCard(const QString &card)
    {
        child<QLineEdit>("tkh")->setText(card);
        pressKey(child<QLineEdit>("tkh"), Qt::Key_Return);
    }

    // The window as the operator has it: shown and active, so that its keys work.
    void showActive()
    {
        // The form's shortcuts only work in the active window; tests that press F-keys call this
        // first.
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), form.get());
    }

    std::unique_ptr<desk::TF_MainForm> form;
    // Collects the messages the form shows (shown, last) and the questions it asks (asked),
    // answering questions from answers.
    ui::MessageRecorder messages;
    int opened = 0;
    int sales = 0;
};

// With no rights the menu button shows the refusal and its action does not run; with 1 in the
// second rights set the same button runs its action with no message.
TEST_F(MainFormTest, MenuButtonsTestTheirRight)
{
    setRights(rights({}), rights({}));
    child<QToolButton>("btn_Menu2_Btn1")->click();
    EXPECT_EQ(messages.last(), "您没有权限进行会员信息查看！");
    EXPECT_EQ(opened, 0);

    // messages is cleared so the emptiness check only covers the second click.
    setRights(rights({}), rights({1}));
    messages.clear();
    child<QToolButton>("btn_Menu2_Btn1")->click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(opened, 1);
}

// Which buttons and pages are enabled or visible follows the rights granted; the trailing comments
// give the set and number each page depends on.
TEST_F(MainFormTest, ClearingAppliesTheRoleToTheConsole)
{
    setRights(rights({1, 6, 11}), rights({10}));
    form->btnClearClick();
    EXPECT_TRUE(child<QPushButton>("btn_Jsdj")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btn_DeleSp")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btn_Prin")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btn_DeleTx")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnPhoto")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btn_Zjjf")->isEnabled());
    auto *pages = child<QTabWidget>("cxPage");
    EXPECT_TRUE(pages->isTabVisible(2));   // coaching, hygl 10
    EXPECT_TRUE(pages->isTabVisible(4));   // events, hyxf 6
    EXPECT_FALSE(pages->isTabVisible(6));  // leave, hygl 12

    // A changed role applies at the next clearing, not before.
    setRights(rights({4}), rights({3, 12}));
    // The new role is not applied yet: the button keeps its old state until btnClearClick.
    EXPECT_TRUE(child<QPushButton>("btn_Jsdj")->isEnabled());
    form->btnClearClick();
    EXPECT_FALSE(child<QPushButton>("btn_Jsdj")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btnPhoto")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btn_Zjjf")->isEnabled());
    EXPECT_TRUE(pages->isTabVisible(6));
}

// An unknown card shows the not-found message and empties the card box. An expired card (status 1
// with a past expiry) still shows the member, its status and message and its one visit row. Clear
// then empties the labels and the grid and leaves no member in the console.
TEST_F(MainFormTest, LookupShowsTheMemberOrRefuses)
{
    const QString sn = addMember({{"hy_bh", "6601"}, {"hy_name", "张三"}, {"hy_status", 1}, {"hy_dqrq", "2026-03-01"}});
    insertRow("cy_hysk", {{"hy_sn", sn}, {"hs_rq", "2026-03-01 09:00:00"}});

    typeCard("nothing");
    EXPECT_EQ(messages.last(), "该会员信息不存在！");
    EXPECT_TRUE(child<QLineEdit>("tkh")->text().isEmpty());

    typeCard("6601");
    EXPECT_EQ(messages.last(), "该会员已到期！");
    EXPECT_EQ(label("hy_name"), "张三");
    EXPECT_EQ(label("hyzt"), "到期");
    EXPECT_EQ(label("lMsg"), "该会员已到期，请续费。");
    EXPECT_EQ(grid("gridHysk")->rowCount(), 1);

    child<QPushButton>("btnClear")->click();
    EXPECT_TRUE(label("hy_name").isEmpty());
    EXPECT_EQ(grid("gridHysk")->rowCount(), 0);
    EXPECT_FALSE(desk::console().hasMember());
}

// The swipe helper sends each character as a key event with key code 0 and the character as text
// to whatever has focus, then presses Return. After every lookup, whether typed, chosen by F5 or
// chosen by double click, the card box must be empty and focused, so the next swipe lands in it.
TEST_F(MainFormTest, TheCardBoxIsEmptyAndHasTheCursorForTheNextSwipe)
{
    addMember({{"hy_bh", "6611"}, {"hy_name", "王一"}});
    addMember({{"hy_bh", "6612"}, {"hy_name", "李二"}});
    showActive();
    auto *card = child<QLineEdit>("tkh");
    // A swipe types into whatever has the cursor and ends with Enter.
    const auto swipe = [](const QString &number) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        for (const QChar c : number) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &key);
        }
        pressKey(target, Qt::Key_Return);
    };

    swipe("6611");
    EXPECT_EQ(label("hy_name"), "王一");
    EXPECT_TRUE(card->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), card);
    swipe("6612");
    EXPECT_EQ(label("hy_name"), "李二");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.last().toStdString();

    // A member chosen from the member list, by F5 or by a double click.
    const auto chooseFromList = [this](const QString &key, bool byKey) {
        child<QToolButton>("btnSele")->click();
        child<QLineEdit>("tKey")->setText(key);
        auto *list = child<QTableView>("cxGrid1");
        if (byKey) pressKey(child<QLineEdit>("tKey"), Qt::Key_F5);
        else emit list->doubleClicked(list->currentIndex());
    };
    chooseFromList("王", true);
    EXPECT_EQ(label("hy_name"), "王一");
    EXPECT_EQ(QApplication::focusWidget(), card);
    chooseFromList("李", false);
    EXPECT_EQ(label("hy_name"), "李二");
    EXPECT_EQ(QApplication::focusWidget(), card);
    swipe("6611");
    EXPECT_EQ(label("hy_name"), "王一");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.last().toStdString();
}

// With cs_mhcx set to -1 and the parameters reloaded so the form reads it, a partial card that
// matches two members opens the selection panel. Typing le in tKey narrows the list to the member
// whose hy_jm is LE, and btnOK4 takes that member and hides the panel.
TEST_F(MainFormTest, SeveralHitsOpenTheSelectionList)
{
    fixtureWrite("update cy_xtcs set cs_mhcx=-1");
    app::loadParameters();
    addMember({{"hy_bh", "7701"}, {"hy_name", "王一"}, {"hy_jm", "WY"}});
    addMember({{"hy_bh", "7702"}, {"hy_name", "李二"}, {"hy_jm", "LE"}});
    typeCard("770");
    auto *panel = child<QWidget>("RzPanel_Hy");
    EXPECT_FALSE(panel->isHidden());
    child<QLineEdit>("tKey")->setText("le");
    EXPECT_EQ(child<QTableView>("cxGrid1")->model()->rowCount(), 1);
    child<QPushButton>("btnOK4")->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(label("hy_name"), "李二");

    // Escape asks whether to quit, whatever has the focus.
    messages.answers = {false};
    pressKey(child<QLineEdit>("tKey"), Qt::Key_Escape);
    EXPECT_EQ(messages.asked, QStringList{"是否要退出系统？"});
}

// Closing the confirmation with btnExit records no visit and shows nothing. Closing it with
// btnSave records a visit: the remaining visits drop from 2 to 1, the visit grid gains a row
// carrying the member's coach, and the session's handoverText stays empty.
TEST_F(MainFormTest, CheckInThroughTheConfirmation)
{
    const QString sn = addMember({{"hy_bh", "8801"}, {"hk_sn", "02"}, {"hy_yxcs", 2}, {"hy_jl", "小张"}});
    typeCard("8801");
    // Queued before the click, since the click blocks in the confirmation dialog until the timer
    // presses btnExit.
    answerDialog("btnExit");
    child<QPushButton>("btn_Jsdj")->click();
    EXPECT_EQ(count("cy_hysk", sn), 0);
    EXPECT_TRUE(messages.shown.isEmpty());

    answerDialog("btnSave", [](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "会员登记");
        EXPECT_FALSE(dialog->findChild<QLabel *>("LMsg")->isHidden());  // no notes to show
        // Whom the operator checks in.
        EXPECT_EQ(dialog->findChild<QLabel *>("lMember")->text(), "会员卡号：8801    会员姓名：会员1");
    });
    child<QPushButton>("btn_Jsdj")->click();
    EXPECT_EQ(messages.last(), "登记成功，欢迎光临！");
    EXPECT_EQ(label("hy_yxcs"), "1");
    EXPECT_EQ(label("skcs"), "1");
    EXPECT_EQ(grid("gridHysk")->rowCount(), 1);
    EXPECT_EQ(grid("gridHysk")->value(0, "hs_jl").toString(), "小张");
    EXPECT_TRUE(app::session().handoverText.isEmpty());
}

// A card that is not found after another member was shown leaves no member
// behind: the check-in, sale and return keys say to choose one.
TEST_F(MainFormTest, AFailedLookupLeavesNoMemberToCheckIn)
{
    // A member with one visit is shown first, so the failed lookup that follows has something to
    // clear.
    const QString shown = addMember({{"hy_bh", "8811"}, {"hy_name", "张三"}});
    insertRow("cy_hysk", {{"hy_sn", shown}, {"hs_rq", "2026-03-01 09:00:00"}});
    showActive();
    typeCard("8811");
    ASSERT_EQ(label("hy_name"), "张三");
    ASSERT_EQ(grid("gridHysk")->rowCount(), 1);

    // After the not-found message the console has no member, every member label is empty and the
    // visit grid has no rows.
    typeCard("8899");
    EXPECT_EQ(messages.last(), "该会员信息不存在！");
    EXPECT_FALSE(desk::console().hasMember());
    for (const char *name : {"hy_bh", "hy_name", "hyzt", "lMsg"}) EXPECT_TRUE(label(name).isEmpty()) << name;
    EXPECT_EQ(grid("gridHysk")->rowCount(), 0);

    // Pressed in the card box, F8 and F5 each answer with the choose-a-member message; the visit
    // count stays 1 and the sale action never runs.
    for (const int key : {Qt::Key_F8, Qt::Key_F5}) {
        messages.shown.clear();
        pressKey(child<QLineEdit>("tkh"), key);
        EXPECT_EQ(messages.last(), "请先选择会员") << key;
    }
    EXPECT_EQ(count("cy_hysk", shown), 1);
    EXPECT_EQ(sales, 0);
}

// The events page keeps locker rows as they were recorded, and says so.
TEST_F(MainFormTest, LockerRowsOfTheEventsPageCannotBeModified)
{
    // The locker row is stamped with the current clock time and shows on page 4; btn_Modi2 on it
    // must refuse with the locker message.
    const QString sn = addMember({{"hy_bh", "8812"}});
    insertRow("cy_ygczjl", {{"hy_sn", sn}, {"yg_sn", "G1"}, {"yc_rq", db::Clock::now().toString("yyyy-MM-dd hh:mm:ss")},
                            {"yc_zt", 0}, {"yc_begin", "2026-03-15"}, {"yc_end", "2026-04-15"}});
    typeCard("8812");
    child<QTabWidget>("cxPage")->setCurrentIndex(4);
    ASSERT_EQ(grid("gridHysj")->rowCount(), 1);
    grid("gridHysj")->setCurrentRow(0);
    child<QPushButton>("btn_Modi2")->click();
    EXPECT_EQ(messages.last(), "衣柜租退信息不能修改，请重新选择！");
}

// Both cards start unopened and show the unopened note on lookup. Card type 01 opens on the
// check-in day, 2026-03-15, with expiry 30 days on, 2026-04-14, close enough to show the
// near-expiry reminder. Card type 02 stays unopened with empty dates and no message. Neither
// message may change when the member is read again.
TEST_F(MainFormTest, TheFirstCheckInDropsTheUnopenedNote)
{
    const struct {
        const char *card, *type;
        const char *opened, *expiry, *lMsg;
    } cases[] = {
        // 30 valid days: opened today; read again it runs out within the reminder days.
        {"8804", "01", "2026-03-15", "2026-04-14", "该会员快要到期，请及时续费。"},
        // No day limit: the card stays unopened, the visit still counts.
        {"8805", "02", "", "", ""},
    };
    for (const auto &c : cases) {
        // hy_kkrq null and hy_dqrq empty are what make the card unopened.
        addMember({{"hy_bh", c.card}, {"hk_sn", c.type}, {"hy_yxcs", 5}, {"hy_kkrq", QVariant()}, {"hy_dqrq", ""}});
        typeCard(c.card);
        ASSERT_EQ(label("lMsg"), " 该会员尚未开卡，首次登记日期即为开卡日期。") << c.card;
        answerDialog("btnSave");
        child<QPushButton>("btn_Jsdj")->click();
        EXPECT_EQ(messages.last(), "登记成功，欢迎光临！") << c.card;
        EXPECT_EQ(label("hy_kkrq"), c.opened) << c.card;
        EXPECT_EQ(label("hy_dqrq"), c.expiry) << c.card;
        EXPECT_EQ(label("lMsg"), c.lMsg) << c.card;
        // setHyValue rereads the member; the unopened note must not come back for either card.
        form->setHyValue();  // another action reads the member again
        EXPECT_EQ(label("lMsg"), c.lMsg) << c.card;
    }
    // Looked up again, the card that is still unopened says so again.
    typeCard("8805");
    // The note shows again on a fresh lookup of the type 02 card, which is still unopened.
    EXPECT_EQ(label("lMsg"), " 该会员尚未开卡，首次登记日期即为开卡日期。");
}

// F8 pressed in the card box of the active window checks the member in through the confirmation.
// Once the rights are removed and applied by btnClearClick, F8 does nothing and no second visit is
// recorded.
TEST_F(MainFormTest, F8ChecksInFromTheCardBox)
{
    const QString sn = addMember({{"hy_bh", "8802"}, {"hk_sn", "02"}, {"hy_yxcs", 2}});
    showActive();
    typeCard("8802");
    answerDialog("btnSave");
    pressKey(child<QLineEdit>("tkh"), Qt::Key_F8);
    EXPECT_EQ(messages.last(), "登记成功，欢迎光临！");
    EXPECT_EQ(count("cy_hysk", sn), 1);

    // Without the right the button is disabled, and so is its key.
    setRights(rights({}), rights({}));
    form->btnClearClick();
    typeCard("8802");
    // No dialog is queued here: a disabled button's key must open nothing.
    pressKey(child<QLineEdit>("tkh"), Qt::Key_F8);
    EXPECT_EQ(count("cy_hysk", sn), 1);
}

// The page's F5 and F8 only act while their page is current, no open list or dialog holds them,
// and the member list uses F5 for itself.
TEST_F(MainFormTest, KeysClickOnlyTheButtonsInSight)
{
    fixtureWrite("update cy_xtcs set cs_mhcx=-1");
    app::loadParameters();
    const QString sn = addMember({{"hy_bh", "8803"}, {"hk_sn", "02"}, {"hy_yxcs", 2}});
    addMember({{"hy_bh", "7701"}, {"hy_name", "王一"}});
    addMember({{"hy_bh", "7702"}, {"hy_name", "李二"}});
    showActive();
    typeCard("8803");
    auto *card = child<QLineEdit>("tkh");
    pressKey(card, Qt::Key_F5);
    EXPECT_EQ(sales, 1);

    // The keys of the visits page rest while another page is shown.
    auto *pages = child<QTabWidget>("cxPage");
    // On page 1 the keys of page 0 do nothing: no sale, no visit and no message.
    pages->setCurrentIndex(1);
    pressKey(card, Qt::Key_F5);
    pressKey(card, Qt::Key_F8);
    EXPECT_EQ(sales, 1);
    EXPECT_EQ(count("cy_hysk", sn), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    pages->setCurrentIndex(0);

    // While the member list is open, F5 takes the member it shows.
    typeCard("770");
    auto *list = child<QWidget>("RzPanel_Hy");
    ASSERT_FALSE(list->isHidden());
    child<QLineEdit>("tKey")->setText("李");
    // F5 in the list takes the shown member and hides the list without counting a sale; once the
    // list is closed, F5 reaches the sale button again.
    pressKey(child<QLineEdit>("tKey"), Qt::Key_F5);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(label("hy_name"), "李二");
    EXPECT_EQ(sales, 1);
    pressKey(card, Qt::Key_F5);  // and the page's button has its key back
    EXPECT_EQ(sales, 2);

    // A dialog open over the console keeps the console's keys from it.
    typeCard("8803");
    // While the confirmation from F8 is open, F5 pressed in the card box behind it is not counted
    // as a sale; btnExit then closes the confirmation without a visit.
    answerDialog("btnExit", [this](QWidget *) {
        pressKey(child<QLineEdit>("tkh"), Qt::Key_F5);
        EXPECT_EQ(sales, 2);
    });
    pressKey(card, Qt::Key_F8);
    EXPECT_EQ(sales, 2);
    EXPECT_EQ(count("cy_hysk", sn), 0);
}

TEST_F(MainFormTest, MemberListFindsCardNumbersTypedEitherWay)
{
    // The card is given with full-width dash and parentheses; per the trailing comment it is
    // stored cleaned, so the plain-ASCII search B-7(8) finds it.
    addMember({{"hy_bh", "B－7（8）"}, {"hy_name", "陈七"}});  // stored cleaned
    addMember({{"hy_bh", "C9"}, {"hy_name", "周九"}});
    child<QToolButton>("btnSele")->click();
    auto *key = child<QLineEdit>("tKey");
    auto *list = child<QTableView>("cxGrid1");
    const struct {
        const char *typed;
        int rows;
    } cases[] = {{"", 2}, {"B-7(8)", 1}, {" 周 ", 1}, {"c9 ", 1}, {"zz", 0}};
    // An empty key lists both members; the key matches regardless of surrounding spaces and letter
    // case, and zz matches neither member.
    for (const auto &c : cases) {
        key->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(list->model()->rowCount(), c.rows) << c.typed;
    }
    // btnOK4 takes the one member the key B-7 leaves in the list.
    key->setText("B-7");
    child<QPushButton>("btnOK4")->click();
    EXPECT_EQ(label("hy_name"), "陈七");
}

TEST_F(MainFormTest, ChosenCoachCanBecomeTheMembersOwn)
{
    const QString sn = addMember({{"hy_bh", "9901"}, {"hy_jl", ""}});
    typeCard("9901");
    // Ticking chkXz before OK makes the chosen coach the member's own, so the stored hy_jl changes
    // as well as the label.
    answerDialog("btnOK", [](QWidget *dialog) { dialog->findChild<QCheckBox *>("chkXz")->setChecked(true); });
    child<QToolButton>("btnJl")->click();  // no coach yet: the list opens at once
    EXPECT_EQ(label("hy_jl"), "小张");    // the seeded coach
    EXPECT_EQ(memberValue(sn, "hy_jl"), "小张");
}

// The payment action's expiry change shows at once and clears the near-expiry note. Deleting the
// redemption after confirming gives its 50 points back, so the balance goes from 0 to 50.00 and
// the row is removed. The leave from 2026-03-10 has already begun, so deleting it is refused
// without a question and the row stays.
TEST_F(MainFormTest, PageActionsReadTheMemberAgain)
{
    const QString sn = addMember({{"hy_bh", "5501"}, {"hy_dqrq", "2026-03-20"}, {"hy_jf", 0}});
    const qint64 redemption = insertRow("cy_dhsp", {{"hy_sn", sn}, {"g_sn", "000000"}, {"dh_jf", 50}});
    insertRow("cy_hyqj", {{"hy_sn", sn}, {"hq_begin", "2026-03-10"}, {"hq_end", "2026-03-12"}, {"hq_ts", 3}});
    typeCard("5501");
    EXPECT_EQ(label("lMsg"), "该会员快要到期，请及时续费。");

    // A renewal through a page's screen shows at once.
    auto *pages = child<QTabWidget>("cxPage");
    pages->setCurrentIndex(1);
    child<QPushButton>("btn_Zjjf")->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(label("hy_dqrq"), "2027-01-31");
    EXPECT_TRUE(label("lMsg").isEmpty());

    pages->setCurrentIndex(5);
    ASSERT_EQ(grid("gridDhsp")->rowCount(), 1);
    // A yes answer queued for the delete confirmation.
    messages.answers = {true};
    child<QPushButton>("btn_DeleSp")->click();
    EXPECT_EQ(messages.asked.last(), "您确定要删除当前兑换商品信息吗！");
    EXPECT_EQ(grid("gridDhsp")->rowCount(), 0);
    // The member started with 0 points, so the 50 points of the deleted redemption show as 50.00.
    EXPECT_EQ(label("hy_jf"), "50.00");
    EXPECT_EQ(db::getScalar("select count(*) from cy_dhsp where id=?", {redemption}), "0");

    pages->setCurrentIndex(6);
    ASSERT_EQ(grid("gridHyqj")->rowCount(), 1);
    messages.clear();
    child<QPushButton>("btn_DeleQj")->click();
    // Refused outright: asked stays empty, so no confirmation was offered.
    EXPECT_EQ(messages.last(), "假期已开始执行，不能删除！");
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(count("cy_hyqj", sn), 1);
}

TEST_F(MainFormTest, HelpLinksOpenTheLocalHelpPageUnlessAMakersAddressIsSet)
{
    // Installed before the form can open anything, so every requested address is captured rather
    // than opened.
    OpenedUrls opened;
    form->firstActivation();
    // Both links resolve to readme.htm next to the running executable when no help address is
    // given.
    const QUrl localHelp = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/readme.htm");
    auto *pane = child<QLabel>("RzStatusPane_Help");
    EXPECT_TRUE(pane->text().startsWith("按F1键查看帮助文档")) << pane->text().toStdString();
    EXPECT_TRUE(pane->text().endsWith("专注完美 近乎苛求")) << pane->text().toStdString();
    EXPECT_FALSE(pane->text().contains("http")) << pane->text().toStdString();
    // The status pane and the left home label each open the local help page once, in click order.
    clickOn(pane);
    clickOn(child<QLabel>("homeUrl_Left"));
    EXPECT_EQ(opened.urls, (QList<QUrl>{localHelp, localHelp}));

    // helpPage returns the local file for an empty address and the given address otherwise.
    EXPECT_EQ(desk::TF_MainForm::helpPage(QString()), localHelp);
    EXPECT_EQ(desk::TF_MainForm::helpPage("https://club.example/help"), QUrl("https://club.example/help"));
}

// The help page leads the operator by the names on the screen: every
// "panel → button" it names is a button of that panel of the main window.
TEST(HelpPage, NamesTheMenuEntriesThatExist)
{
    // The test needs readme.htm beside the test executable; it stops if the file cannot be read.
    QFile file(QCoreApplication::applicationDirPath() + "/readme.htm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QMap<QString, desk::Place> panels{{"会员管理", desk::Place::Menu2}, {"统计报表", desk::Place::Menu3},
                                            {"商品管理", desk::Place::Menu4}, {"系统设置", desk::Place::Menu5}};
    // Captures what sits between full-width curly quotes around an arrow: the panel name before
    // it, which cannot hold an arrow or a closing quote, and the button caption after it, with
    // spaces around the arrow trimmed.
    const QRegularExpression named(QStringLiteral("“([^”→]+?)\\s*→\\s*([^”]+?)”"));
    int seen = 0;
    // seen counts each match, incremented after the body runs.
    for (auto it = named.globalMatch(text); it.hasNext(); ++seen) {
        const QRegularExpressionMatch m = it.next();
        // Every named panel must be one of the four menus in the map.
        ASSERT_TRUE(panels.contains(m.captured(1))) << m.captured(0).toStdString();
        bool found = false;
        // The pair is found when some entry of the program's menuEntries sits on that panel's
        // Place with exactly that caption.
        for (const desk::MenuEntry &entry : desk::menuEntries())
            found = found || (entry.place == panels.value(m.captured(1)) && entry.caption == m.captured(2));
        EXPECT_TRUE(found) << m.captured(0).toStdString();
    }
    // Requires more than three matches, so a page whose references no longer match the pattern
    // cannot pass by matching nothing.
    EXPECT_GT(seen, 3);
}

// The payment grid on page 1 prints a preview; the captured HTML must contain the report's title,
// the member's card and name, the print date, the record's note, the count of 1 and both total
// labels.
TEST_F(MainFormTest, PaymentReport)
{
    const QString sn = addMember({{"hy_bh", "4401"}, {"hy_name", "赵六"}});
    // The amounts are the raw stored values; the test checks only for the total labels, not the
    // amounts.
    insertRow("cy_hyjfjl", {{"hy_sn", sn}, {"xf_rq", "2026-03-01 10:00:00"}, {"xf_je", 10000000}, {"xf_yhje", 500000},
                            {"xf_ztsm", "续费等级：年卡"}});
    typeCard("4401");
    child<QTabWidget>("cxPage")->setCurrentIndex(1);
    // Records the HTML of each preview instead of displaying it.
    ui::PreviewRecorder previews;
    child<QPushButton>("btn_Prin")->click();
    ASSERT_EQ(previews.shown.size(), 1);
    const QString html = previews.shown.first();
    for (const char *text : {"会员充值记录", "会员卡号：4401", "会员姓名：赵六", "打印日期：", "续费等级：年卡", "记录数：1",
                             "充值金额合计：", "优惠金额合计："})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
}

// The console as the program builds it, with every screen wired in.
class ConsoleWiringTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // The default constructor wires the program's own menu entries and screens.
        form = std::make_unique<desk::TF_MainForm>();
        form->btnClearClick();
    }
    void TearDown() override
    {
        form.reset();
        desk::console().clear();
        DeskTest::TearDown();
    }
    void typeCard(const QString &card)
    {
        auto *box = form->findChild<QLineEdit *>(QStringLiteral("tkh"));
        box->setText(card);
        pressKey(box, Qt::Key_Return);
    }
    QPushButton *button(const char *name) { return form->findChild<QPushButton *>(QString::fromLatin1(name)); }

    std::unique_ptr<desk::TF_MainForm> form;
    ui::MessageRecorder messages;
};

// An expired member is refused both sale and return with their messages. An active member's sale
// opens the TF_Hyxf_Xf dialog, which the test identifies by object name and closes with btnExit,
// with no message shown.
TEST_F(ConsoleWiringTest, SaleAndReturnNeedAnActiveMember)
{
    addMember({{"hy_bh", "7701"}, {"hy_status", 1}, {"hy_dqrq", "2026-03-01"}});
    addMember({{"hy_bh", "7702"}});
    typeCard("7701");
    button("btn_Zjxf")->click();
    EXPECT_EQ(messages.last(), "该会员已经到期或已注销，请续费。不能消费！");
    button("btn_Hyth")->click();
    EXPECT_EQ(messages.last(), "该会员已经到期或已注销，请续费。不能退货！");

    messages.clear();
    typeCard("7702");
    QString opened;
    // Queued before the click, since the click blocks in the sale dialog's event loop.
    QTimer::singleShot(0, [&opened] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        opened = dialog->objectName();
        dialog->findChild<QPushButton *>("btnExit")->click();
    });
    button("btn_Zjxf")->click();
    EXPECT_EQ(opened, "TF_Hyxf_Xf");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// With the second rights set empty, the first holding only 1, and the role's spsz and xtsz fields
// zeroed, each listed menu button must refuse with its own message.
TEST_F(ConsoleWiringTest, MenuButtonsRefuseWithoutTheRight)
{
    setRights(rights({1}), rights({}));
    fixtureWrite("update cy_role set spsz='000000', xtsz='000000000' where r_sn='100001'");
    const struct {
        const char *button;
        const char *message;
    } cases[] = {
        {"btn_Menu2_Btn1", "您没有权限进行会员信息查看！"},
        {"btn_Menu4_Btn1", "您没有权限进行商品基本信息！"},
        {"btn_Menu5_Btn1", "您没有权限进行会员卡类型！"},
        {"btn_Menu5_Btn4", "您没有权限进行操作员设置！"},
        {"btn_Menu5_Btn5", "您没有权限进行角色设置！"},
        {"btn_Menu5_Btn9", "您没有权限进行其他设置！"},
    };
    for (const auto &c : cases) {
        // Looked up as QAbstractButton, since the menu buttons are tool buttons.
        QAbstractButton *b = form->findChild<QAbstractButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        b->click();
        EXPECT_EQ(messages.last(), QString::fromUtf8(c.message)) << c.button;
    }
}

// Clicking the expired member's expiry label opens the payment dialog on page 0. A nested handler,
// queued inside the first one so that it catches the prompt btnOK opens, accepts it. Afterwards
// the form shows the new expiry 2026-04-14, a normal status and no expiry message, without any
// message box.
TEST_F(ConsoleWiringTest, RenewalFromTheExpiryDateShowsTheNewExpiryAtOnce)
{
    addMember({{"hy_bh", "7801"}, {"hy_status", 1}, {"hy_dqrq", "2026-03-01"}});
    typeCard("7801");
    auto *expiry = form->findChild<QLabel *>(QStringLiteral("hy_dqrq"));
    ASSERT_EQ(expiry->text(), "2026-03-01");
    ASSERT_TRUE(form->findChild<QLabel *>(QStringLiteral("lMsg"))->text().contains("该会员已到期，请续费。"))
        << form->findChild<QLabel *>(QStringLiteral("lMsg"))->text().toStdString();
    messages.clear();

    int page = -1;
    onNextModal([&page](QDialog *payment) {
        page = payment->findChild<QTabWidget *>(QStringLiteral("cxPage"))->currentIndex();
        // The card has expired: the prompt asks, counted from today is proposed.
        onNextModal([](QDialog *prompt) { prompt->findChild<QPushButton *>(QStringLiteral("btnOK"))->click(); });
        payment->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    // Only a release is sent, and it is enough to open the payment dialog.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), expiry->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(expiry, &click);

    EXPECT_EQ(page, 0);
    EXPECT_EQ(expiry->text(), "2026-04-14");
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("hyzt"))->text(), "正常");
    EXPECT_FALSE(form->findChild<QLabel *>(QStringLiteral("lMsg"))->text().contains("该会员已到期，请续费。"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Clicking the balance label opens the payment dialog on page 2, where a top-up of 300 shows as
// ￥300.00. Under the reduced rights the same click shows the payment refusal instead.
TEST_F(ConsoleWiringTest, BalanceOpensTheTopUpPageUnderTheRight)
{
    addMember({{"hy_bh", "7802"}});
    typeCard("7802");
    auto *balance = form->findChild<QLabel *>(QStringLiteral("hy_zhje"));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), balance->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);

    int page = -1;
    onNextModal([&page](QDialog *payment) {
        page = payment->findChild<QTabWidget *>(QStringLiteral("cxPage"))->currentIndex();
        payment->findChild<QLineEdit *>(QStringLiteral("tcrje"))->setText("300");
        payment->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    QApplication::sendEvent(balance, &click);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(balance->text(), "￥300.00");

    // The second rights set now holds only 1, and the next click is refused.
    setRights(rights({1, 2, 3, 4}), rights({1}));
    QApplication::sendEvent(balance, &click);
    EXPECT_EQ(messages.last(), "您没有权限进行会员交费！");
}

// The console with the program's own message boxes, to see what stands
// behind a box while the operator reads it.
class ConsoleBehindBoxTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // No menu entries: the test needs only the card box, labels and grids.
        form = std::make_unique<desk::TF_MainForm>(QVector<desk::MenuEntry>{});
        form->btnClearClick();
    }
    void TearDown() override
    {
        form.reset();
        desk::console().clear();
        DeskTest::TearDown();
    }
    template <class T> T *child(const char *name) { return form->findChild<T *>(QString::fromLatin1(name)); }

    std::unique_ptr<desk::TF_MainForm> form;
};

// The first member has two visits and one purchase. When the expired member's card is entered, the
// expiry box appears, and at that moment the form behind it must already show the new card, its
// single visit and no purchases, not the first member's rows.
TEST_F(ConsoleBehindBoxTest, TheExpiryBoxStandsOverTheExpiredMembersPages)
{
    insertRow("cy_goods", {{"g_sn", "G01"}, {"g_name", "矿泉水"}, {"dw_name", "瓶"}});
    const QString before = addMember({{"hy_bh", "6701"}});
    for (const char *moment : {"2026-03-01 09:00:00", "2026-03-02 09:00:00"})
        insertRow("cy_hysk", {{"hy_sn", before}, {"hs_rq", moment}});
    insertRow("cy_hyxf", {{"hy_sn", before}, {"g_sn", "G01"}, {"hx_rq", "2026-03-02 09:10:00"}});
    const QString expired = addMember({{"hy_bh", "6702"}, {"hy_status", 1}, {"hy_dqrq", "2026-03-01"}});
    insertRow("cy_hysk", {{"hy_sn", expired}, {"hs_rq", "2026-02-20 09:00:00"}});

    auto *card = child<QLineEdit>("tkh");
    card->setText("6701");
    pressKey(card, Qt::Key_Return);
    ASSERT_EQ(child<ui::ListGrid>("gridHysk")->rowCount(), 2);

    QString box, cardBehind;
    int visitsBehind = -1, purchasesBehind = -1;
    // Runs while the box is up, recording its text and the form's state behind it at that moment.
    onNextModal([&](QDialog *dialog) {
        if (auto *message = qobject_cast<QMessageBox *>(dialog)) box = message->text();
        cardBehind = child<QLabel>("hy_bh")->text();
        visitsBehind = child<ui::ListGrid>("gridHysk")->rowCount();
        purchasesBehind = child<ui::ListGrid>("gridHyxf")->rowCount();
    });
    card->setText("6702");
    pressKey(card, Qt::Key_Return);
    EXPECT_EQ(box, "该会员已到期！");
    EXPECT_EQ(cardBehind, "6702");
    EXPECT_EQ(visitsBehind, 1);
    EXPECT_EQ(purchasesBehind, 0);
}

#include "tf_mainform_test.moc"
