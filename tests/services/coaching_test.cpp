/*
 * Tests the coaching lesson services: buying or gifting lesson packages in cy_sjjl, taking lessons
 * from them in cy_sjxf, managing items in cy_sjxm, changing coaches, and the summary and member
 * queries. CoachingTest provides the members anna and bo and helpers that build purchases and
 * lesson takings or buy directly; records written through them carry fixed moments. rows reads a
 * Statement as "|"-joined strings, while queryRows compares raw SQL results. The dialog tests
 * script each modal dialog through onNextModal, whose callback runs once the dialog opens, and
 * record messages and confirmation answers through MessageRecorder.
 */
#include "db/database.h"
#include "db/routines.h"
#include "services/coachingfixture.h"

#include <QSqlQuery>

using namespace services;
using db::Money;

namespace {

// Values come out through toString, so money shows in its stored raw integer form, e.g. 12000000
// for a total.
QStringList rows(const db::Statement &q, const QStringList &fields)
{
    QStringList out;
    QSqlQuery query = db::exec(q.sql, q.binds);
    while (query.next()) {
        QStringList cells;
        for (const QString &f : fields) cells << query.value(f).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

TEST_F(CoachingTest, APurchaseAndAGiftAreStoredWithTheirValues)
{
    // A price of 120 yuan is stored below as sj_dj 1200000.
    PurchaseInput in = purchase(anna, "王教练", "普拉提", 10, 120);
    // The note holds quotes so that it goes through cleanInput.
    in.note = QStringLiteral("首次 '购买'");
    ASSERT_EQ(buyLessons(in), "");
    in = purchase(anna, "李教练", "空中瑜伽", 10, 100, true);
    ASSERT_EQ(buyLessons(in), "");
    // sj_sysl starts out equal to the quantity bought.
    EXPECT_EQ(queryRows("select sj_sn,hy_sn,sj_rq,u_name,sx_name,sj_dj,sj_sl,sj_sysl,sj_zt,a_name from cy_sjjl order by id"),
              "100001|100001|2026-03-14 10:00|王教练|普拉提|1200000|10|10|0|admin\n"
              "100002|100001|2026-03-14 10:00|李教练|空中瑜伽|0|10|10|1|admin");
    EXPECT_EQ(db::getScalar("select sj_note from cy_sjjl where sj_sn='100001'"),
              db::cleanInput(QStringLiteral("首次 '购买'")));
    // zje is unit price × quantity: 1200000 × 10 = 12000000; the gift totals 0.
    EXPECT_EQ(rows(memberPurchasesQuery(anna), {"sx_name", "zje", "sjzt"}),
              QStringList({"空中瑜伽|0|赠送", "普拉提|12000000|购买"}));
    const CoachingMember shown = coachingMember(anna);
    EXPECT_EQ(shown.hyBh, "A001");
    EXPECT_EQ(shown.statusText, "正常");
    EXPECT_EQ(shown.lessonsBought, 20);  // gifts count too
    // Neither purchase touches the member's money, points or totals.
    EXPECT_EQ(queryRows("select hy_zhje,hy_jf,hy_zje from cy_hyxx where hy_sn='100001'"), "0|0|0");
}

TEST_F(CoachingTest, APurchaseIsRefusedInItsOrder)
{
    // The cases follow the order of the checks: each one passes every earlier check and fails the
    // next, so the first failed check decides the refusal.
    struct Case {
        QString hySn;
        const char *coach, *item;
        int quantity, price;
        bool gift;
        QString refusal;
    } cases[] = {
        {QString(), "", "", 0, 0, false, msg::cardNoMissing()},
        {"100001", "", "", 0, 0, false, msg::priceNotPositive()},
        {"100001", "王教练", "普拉提", 10, 0, true, msg::priceNotPositive()},
        {"100001", "王教练", "普拉提", 10, -5, false, msg::priceNotPositive()},
        {"100001", "", "", 0, 100, false, msg::quantityNotPositive()},
        {"100001", "王教练", "普拉提", -1, 100, false, msg::quantityNotPositive()},
        {"100001", "", "", 1, 100, false, msg::coachMissing()},
        {"100001", "王教练", "", 1, 100, false, msg::itemMissing()},
        {"999999", "王教练", "普拉提", 1, 100, false, msg::memberMissing()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(buyLessons(purchase(c.hySn, c.coach, c.item, c.quantity, c.price, c.gift)), c.refusal)
            << c.refusal.toStdString();
    // No refused purchase writes a row.
    EXPECT_EQ(queryRows("select count(*) from cy_sjjl"), "0");
}

TEST_F(CoachingTest, LessonsAreTakenDownToZeroAndNotBeyond)
{
    // buy returns the new purchase's sj_sn.
    const QString sj = buy(anna, "王教练", "普拉提", 5);
    LessonInput in = lessons(anna, sj, 3);
    in.note = QStringLiteral("第一次");
    ASSERT_EQ(takeLessons(in), "");
    EXPECT_EQ(remaining(sj), 2);
    EXPECT_EQ(queryRows("select hy_sn,sj_sn,u_name,sx_name,sx_rq,sx_sl,sx_note,a_name from cy_sjxf"),
              "100001|100001|王教练|普拉提|2026-03-15 10:00|3|第一次|admin");
    // 3 is more than the 2 left, so the taking is refused and the count stays.
    EXPECT_EQ(takeLessons(lessons(anna, sj, 3)), msg::notEnoughLessons());
    // Zero and negative quantities give the quantity refusal, not the not-enough one.
    EXPECT_EQ(takeLessons(lessons(anna, sj, 0)), msg::quantityNotPositive());
    EXPECT_EQ(takeLessons(lessons(anna, sj, -1)), msg::quantityNotPositive());
    // Taking exactly what is left is allowed.
    ASSERT_EQ(takeLessons(lessons(anna, sj, 2)), "");
    EXPECT_EQ(remaining(sj), 0);
    EXPECT_EQ(takeLessons(lessons(anna, sj, 1)), msg::notEnoughLessons());
    // Two takings, 3 + 2 = 5 lessons.
    EXPECT_EQ(queryRows("select sum(sx_sl),count(*) from cy_sjxf"), "5|2");
    // A used-up purchase leaves the summary of remaining lessons.
    EXPECT_TRUE(rows(remainingSummaryQuery({}), {"hy_sn"}).isEmpty());
    // Refusals without a member or purchase, and for another member's purchase.
    EXPECT_EQ(takeLessons(lessons(QString(), sj, 1)), msg::memberMissing());
    EXPECT_EQ(takeLessons(lessons(anna, QString(), 1)), msg::purchaseMissing());
    const QString other = buy(bo, "王教练", "普拉提", 5);
    // bo's purchase is refused when taken for anna, and its lessons stay as they were.
    EXPECT_EQ(takeLessons(lessons(anna, other, 1)), msg::purchaseMissing());
    EXPECT_EQ(remaining(other), 5);
}

// The dialog showed 4 remaining lessons; meanwhile another desk took 3 of
// them. Taking 2 now is refused and the remaining lesson stays.
TEST_F(CoachingTest, LessonsAnotherDeskTookMeanwhileCount)
{
    const QString sj = buy(anna, "王教练", "普拉提", 4);
    ASSERT_EQ(remaining(sj), 4);  // what the dialog shows
    {
        // A second connection to the same database file stands for another desk.
        const db::OpenResult opened = db::openConnection(dbPath(), QStringLiteral("otherDesk"));
        ASSERT_TRUE(opened.ok);
        // Service calls run through the named connection until the empty name restores the default
        // one.
        db::useConnection(QStringLiteral("otherDesk"));
        const QString refusal = takeLessons(lessons(anna, sj, 3));
        db::useConnection(QString());
        // The connection is closed before the assertion, so a failed assertion cannot leave it
        // open.
        db::closeConnection(QStringLiteral("otherDesk"));
        ASSERT_EQ(refusal, "");
    }
    // The remaining count is read when saving: 4 − 3 = 1 is left, fewer than the 2 asked.
    EXPECT_EQ(takeLessons(lessons(anna, sj, 2)), msg::notEnoughLessons());
    EXPECT_EQ(remaining(sj), 1);
    EXPECT_EQ(queryRows("select count(*) from cy_sjxf"), "1");
    ASSERT_EQ(takeLessons(lessons(anna, sj, 1)), "");
    EXPECT_EQ(remaining(sj), 0);
}

TEST_F(CoachingTest, AnItemInUseCannotBeDeleted)
{
    const QString pilates = db::getScalar("select sx_sn from cy_sjxm where sx_name='普拉提'");
    const QString aerial = db::getScalar("select sx_sn from cy_sjxm where sx_name='空中瑜伽'");
    buy(anna, "王教练", "普拉提", 5);
    // The standalone check gives the same refusal as deleteItem.
    EXPECT_EQ(itemDeleteRefusal(pilates), msg::itemInUse());
    EXPECT_EQ(deleteItem(pilates), msg::itemInUse());
    // Renamed, the item no longer names a purchase (purchases keep the old name).
    ASSERT_EQ(modifyItem(pilates, QStringLiteral("普拉提进阶"), Money::fromInt(180)), "");
    EXPECT_EQ(queryRows("select sx_name from cy_sjjl"), "普拉提");
    // The in-use check goes by item name, so once renamed the item can be deleted.
    EXPECT_EQ(deleteItem(pilates), "");
    EXPECT_EQ(deleteItem(aerial), "");
    EXPECT_EQ(queryRows("select count(*) from cy_sjxm"), "0");
}

TEST_F(CoachingTest, ItemNamesAreRequiredUniqueAndCleaned)
{
    EXPECT_EQ(addItem(QStringLiteral("  "), Money::fromInt(1)), msg::itemNameMissing());
    // The name is trimmed before the uniqueness check.
    EXPECT_EQ(addItem(QStringLiteral(" 普拉提 "), Money::fromInt(1)), msg::itemNameTaken());
    const QString pilates = db::getScalar("select sx_sn from cy_sjxm where sx_name='普拉提'");
    EXPECT_EQ(modifyItem(pilates, QStringLiteral("空中瑜伽"), Money::fromInt(1)), msg::itemNameTaken());
    // Keeping its own name is no clash; only the price changes.
    EXPECT_EQ(modifyItem(pilates, QStringLiteral("普拉提"), Money::fromInt(90)), "");  // its own name
    ASSERT_EQ(addItem(QStringLiteral("O'Neil %课"), Money::fromInt(80)), "");
    // Prices are stored scaled: 90 is 900000, 150 is 1500000, 80 is 800000.
    EXPECT_EQ(queryRows("select sx_sn,sx_dj from cy_sjxm order by id"), "100001|900000\n100002|1500000\n100003|800000");
    EXPECT_EQ(db::getScalar("select sx_name from cy_sjxm where sx_sn='100003'"),
              db::cleanInput(QStringLiteral("O'Neil %课")));
    EXPECT_EQ(itemPrice(QStringLiteral("空中瑜伽")), Money::fromInt(150));
    EXPECT_EQ(coachingCoaches().size(), 2);  // private coaches only
}

TEST_F(CoachingTest, AChangeOfCoachMovesTheSelectedRowsLessonsOnly)
{
    const QString a1 = buy(anna, "王教练", "普拉提", 5);
    const QString a2 = buy(anna, "王教练", "空中瑜伽", 5);
    const QString a3 = buy(anna, "王教练", "普拉提", 2);
    // a3 is used up but stays with 王教练, as both coach changes below show.
    takeLessons(lessons(anna, a3, 2));  // used up: taught by 王教练
    const QString b1 = buy(bo, "王教练", "普拉提", 5);
    // An empty new coach is refused.
    EXPECT_EQ(changeCoach(anna, QStringLiteral("王教练"), QStringLiteral("普拉提"), QString(), false), msg::coachMissing());
    // One member, one coach and one item: only a1 moves; a2 is another item, b1 another member,
    // and a3 has no lessons left.
    ASSERT_EQ(changeCoach(anna, QStringLiteral("王教练"), QStringLiteral("普拉提"), QStringLiteral("李教练"), false), "");
    EXPECT_EQ(queryRows("select sj_sn,u_name from cy_sjjl order by id"),
              "100001|李教练\n100002|王教练\n100003|王教练\n100004|王教练");
    // Every member of the old coach.
    ASSERT_EQ(changeCoach(QString(), QStringLiteral("王教练"), QString(), QStringLiteral("李教练"), true), "");
    EXPECT_EQ(queryRows("select sj_sn,u_name from cy_sjjl order by id"),
              "100001|李教练\n100002|李教练\n100003|王教练\n100004|李教练");
    (void)a1, (void)a2, (void)b1;
}

TEST_F(CoachingTest, TheSummaryGroupsByMemberCoachAndItem)
{
    buy(anna, "王教练", "普拉提", 5);
    // The gift is added to the same group: 5 + 3 = 8.
    buy(anna, "王教练", "普拉提", 3, true);
    buy(anna, "李教练", "普拉提", 2);
    buy(anna, "王教练", "空中瑜伽", 4);
    buy(bo, "王教练", "普拉提", 1);
    const QStringList fields{"hy_bh", "u_name", "sx_name", "sysl"};
    QStringList summary = rows(remainingSummaryQuery({}), fields);
    ASSERT_EQ(summary.size(), 4);
    EXPECT_EQ(summary[0], "B002|王教练|普拉提|1");  // the newest member first
    // Sorting makes the rest of the comparison independent of row order.
    summary.sort();
    EXPECT_EQ(summary, QStringList({"A001|李教练|普拉提|2", "A001|王教练|普拉提|8", "A001|王教练|空中瑜伽|4",
                                    "B002|王教练|普拉提|1"}));
    OverviewFilter f;
    f.coach = QStringLiteral("王教练");
    f.item = QStringLiteral("普拉提");
    // The member text 安 matches only anna.
    f.memberText = QStringLiteral("安");
    EXPECT_EQ(rows(remainingSummaryQuery(f), fields), QStringList({"A001|王教练|普拉提|8"}));
    // The detail lists of a period.
    OverviewFilter period;
    // Every purchase was made on 03-14, so a one-day period lists all five.
    period.from = QDate(2026, 3, 14);
    period.to = QDate(2026, 3, 14);
    EXPECT_EQ(rows(purchaseDetailQuery(period), {"hy_bh"}).size(), 5);
    period.from = period.to = QDate(2026, 3, 13);
    EXPECT_TRUE(rows(purchaseDetailQuery(period), {"hy_bh"}).isEmpty());
}

TEST_F(CoachingTest, MembersByTheirCoaching)
{
    const QString cai = addMember(TestMember().cardNo("C003").name(QStringLiteral("蔡")));
    buy(anna, "王教练", "普拉提", 5);       // bought, not used
    const QString b = buy(bo, "王教练", "普拉提", 5);
    takeLessons(lessons(bo, b, 1));         // bought and used
    buy(cai, "李教练", "普拉提", 2, true);  // given only
    const auto members = [](MemberKind kind) { return rows(coachingMembersQuery(kind, QString()), {"hy_bh"}); };
    // C003 has only a gift, so Bought leaves it out and NeverBought takes it in.
    EXPECT_EQ(members(MemberKind::Bought), QStringList({"A001", "B002"}));
    EXPECT_EQ(members(MemberKind::NeverBought), QStringList({"C003"}));
    // bo has used a lesson, so only A001 is bought but unused.
    EXPECT_EQ(members(MemberKind::BoughtNotUsed), QStringList({"A001"}));
    EXPECT_EQ(members(MemberKind::Given), QStringList({"C003"}));
    EXPECT_EQ(rows(coachingMembersQuery(MemberKind::Bought, QStringLiteral("博")), {"hy_bh"}), QStringList({"B002"}));
    // Deleting a purchase keeps the lessons taken from it.
    deletePurchase(db::scalar("select id from cy_sjjl where sj_sn=?", {b}).toLongLong());
    EXPECT_EQ(queryRows("select count(*) from cy_sjxf"), "1");
}

// ---- the coaching dialogs

#include "members/memberpicker.h"
#include "services/tf_sjgl.h"
#include "services/tf_sjgl_buy.h"
#include "services/tf_sjgl_change.h"
#include "services/tf_sjgl_xf.h"
#include "support/modal.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

// A member picked in the dialog before does not receive a purchase made
// for the member the console shows now.
TEST_F(CoachingTest, APurchaseGoesToTheMemberTheDialogShows)
{
    ui::MessageRecorder messages;
    TF_Sjgl_Buy dialog;
    onNextModal([&](QDialog *) {
        // The member is picked and the dialog closed without saving, so runFree returns false.
        dialog.memberGroup()->showMember(anna);  // picked, then left
    });
    EXPECT_FALSE(dialog.runFree());
    onNextModal([&](QDialog *) {
        // Run for a member, the card box is locked to that member.
        EXPECT_FALSE(dialog.memberGroup()->cardBox()->isEnabled());
        EXPECT_EQ(dialog.memberGroup()->member().hyBh, "B002");
        EXPECT_EQ(dialog.priceBox()->text(), "100.00");  // the first item's price
        dialog.quantityBox()->setText(QStringLiteral("10"));
        // The total follows price × quantity: 100.00 × 10 = 1000.00.
        EXPECT_EQ(dialog.totalBox()->text(), "1000.00");
        dialog.btnSaveClick();
    });
    EXPECT_TRUE(dialog.runForMember(bo));
    // The purchase goes to bo (100002), not to anna, who was picked earlier.
    EXPECT_EQ(queryRows("select hy_sn,u_name,sx_name,sj_dj,sj_sl,sj_zt from cy_sjjl"),
              "100002|王教练|普拉提|1000000|10|0");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// In free mode a typed card number is the member once it is found; editing
// it forgets the member shown before.
TEST_F(CoachingTest, ATypedCardNumberChoosesTheMemberInFreeMode)
{
    ui::MessageRecorder messages;
    TF_Sjgl_Buy dialog;
    onNextModal([&](QDialog *) {
        dialog.memberGroup()->showMember(anna);
        QLineEdit *card = dialog.memberGroup()->cardBox();
        card->setText(QStringLiteral("ZZ9"));
        // setText does not emit textEdited, so the signal is emitted by hand as a typed edit
        // would.
        emit card->textEdited(card->text());
        // Editing the card forgets anna.
        EXPECT_FALSE(dialog.memberGroup()->member().found());
        dialog.quantityBox()->setText(QStringLiteral("2"));
        dialog.btnSaveClick();  // no member has this card
        EXPECT_EQ(messages.last(), msg::memberMissing());
        card->setText(QStringLiteral("B002"));
        emit card->textEdited(card->text());
        // The gift box makes the purchase a gift, stored with price 0 and status 1.
        dialog.giftBox()->setChecked(true);
        dialog.btnSaveClick();
    });
    EXPECT_TRUE(dialog.runFree());
    EXPECT_EQ(queryRows("select hy_sn,sj_dj,sj_sl,sj_zt from cy_sjjl"), "100002|0|2|1");
}

TEST_F(CoachingTest, TheLessonDialogTakesLessonsFromTheChosenPurchase)
{
    ui::MessageRecorder messages;
    buy(anna, "李教练", "空中瑜伽", 2);
    const QString sj = buy(anna, "王教练", "普拉提", 10);
    TF_Sjgl_Xf dialog;
    onNextModal([&](QDialog *) {
        // Saving before choosing a purchase is refused.
        dialog.btnSaveClick();
        EXPECT_EQ(messages.last(), msg::purchaseMissing());
        dialog.btnSele2Click();
        EXPECT_TRUE(dialog.chooser()->isVisible());
        // The chooser preselects the newest purchase, 王教练's 10 lessons.
        EXPECT_EQ(dialog.coachBox()->text(), QStringLiteral("王教练"));  // newest first
        EXPECT_EQ(dialog.remainingLabel()->text(), "10");
        dialog.quantityBox()->setText(QStringLiteral("0"));
        dialog.btnSaveClick();
        EXPECT_EQ(messages.last(), msg::quantityNotPositive());
        dialog.quantityBox()->setText(QStringLiteral("11"));
        dialog.btnSaveClick();
        // 11 is more than the 10 shown as left.
        EXPECT_EQ(messages.last(), msg::notEnoughLessons());
        dialog.quantityBox()->setText(QStringLiteral("3"));
        dialog.btnSaveClick();
    });
    EXPECT_TRUE(dialog.runForMember(anna));
    // 10 − 3 = 7 lessons are left.
    EXPECT_EQ(remaining(sj), 7);
    // A member without purchases has none to choose.
    onNextModal([&](QDialog *) {
        dialog.btnSele2Click();
        EXPECT_EQ(messages.last(), msg::noPurchases());
        EXPECT_FALSE(dialog.chooser()->isVisible());
    });
    // The callback never saves, so the run reports false.
    EXPECT_FALSE(dialog.runForMember(bo));
}

TEST_F(CoachingTest, TheOverviewChangesTheCoachOfTheCurrentRow)
{
    ui::MessageRecorder messages;
    buy(anna, "王教练", "普拉提", 5);
    buy(anna, "王教练", "空中瑜伽", 5);
    buy(bo, "王教练", "普拉提", 5);
    TF_Sjgl screen;
    screen.prepare();
    ASSERT_EQ(screen.summary()->rowCount(), 3);
    EXPECT_EQ(screen.coachFilter1()->itemText(0), msg::allCoaches());
    // The loop makes anna's 普拉提 row the current one.
    for (int row = 0; row < screen.summary()->rowCount(); ++row)
        if (screen.summary()->value(row, "hy_bh").toString() == "A001"
            && screen.summary()->value(row, "sx_name").toString() == QStringLiteral("普拉提"))
            screen.summary()->setCurrentRow(row);
    EXPECT_EQ(screen.summary()->currentValue("sx_name").toString(), QStringLiteral("普拉提"));
    EXPECT_EQ(screen.summaryDetail()->rowCount(), 2);
    onNextModal([&](QDialog *dialog) {
        auto *change = qobject_cast<TF_Sjgl_Change *>(dialog);
        ASSERT_NE(change, nullptr);
        // The change dialog opens set to the current row's member only.
        EXPECT_TRUE(change->oneMember()->isChecked());
        change->coachList()->setCurrentIndex(1);  // 李教练
        change->btnSaveClick();
    });
    screen.btnSjbgClick();
    // Only anna's 普拉提 purchase moved to 李教练.
    EXPECT_EQ(queryRows("select hy_sn,sx_name,u_name from cy_sjjl order by id"),
              "100001|普拉提|李教练\n100001|空中瑜伽|王教练\n100002|普拉提|王教练");
    EXPECT_EQ(screen.summary()->rowCount(), 3);

    // The purchases tab lists this month's purchases; deleting asks first.
    screen.pages()->setCurrentIndex(1);
    // The purchases tab's period starts on the first of the current month.
    EXPECT_EQ(screen.from2()->date(), QDate(2026, 3, 1));
    ASSERT_EQ(screen.purchaseList()->rowCount(), 3);
    // The first confirmation is answered No and the second Yes.
    messages.answers = {false, true};
    screen.btnDeleClick();
    // Declined, so nothing is deleted.
    EXPECT_EQ(screen.purchaseList()->rowCount(), 3);
    screen.btnDeleClick();
    EXPECT_EQ(screen.purchaseList()->rowCount(), 2);
    EXPECT_EQ(messages.asked, QStringList({msg::askDeletePurchase(), msg::askDeletePurchase()}));

    // 博文's only purchase is gone: 安娜 alone has bought lessons.
    screen.pages()->setCurrentIndex(3);
    ASSERT_EQ(screen.memberList()->rowCount(), 1);
    EXPECT_EQ(screen.memberList()->currentValue("hy_bh").toString(), "A001");
}
