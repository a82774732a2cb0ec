/*
 * Tests the advanced member search against three seeded members. Each criterion is filled into
 * AdvancedCriteria, then advancedConditions turns it into conditions for memberListStatement, and
 * the tests compare the sorted card numbers the statement returns. Other tests check
 * birthdayBounds, which carries month and day over to the second bound, and typedWholeNumber,
 * which parses a number box. Two more drive the member list and its search dialog through
 * onNextModal. SetUp rebuilds the card types and members before every TEST_F, so the cases can't
 * affect one another.
 */
#include "members/core/advancedquery.h"
#include "members/core/memberrecords.h"
#include "members/tf_hygl.h"
#include "members/tf_hygl_cx.h"

#include "db/money.h"
#include "db/sql.h"
#include "support/testdb.h"
#include "ui/listgrid.h"
#include "ui/messages.h"
#include "modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <functional>

using namespace members;

namespace {

// Three members that differ in every column a criterion reads: A001 is a
// long-standing member with everything filled in; B002 is cancelled and has
// empty dates, birthday and coach; C003 is disabled, has no coach at all
// (NULL) and a birthday on 31 December.
class AdvancedQueryTest : public DbTest {
protected:
    // Each test starts from the same three rows, so a case can be read against the member
    // descriptions above.
    void SetUp() override
    {
        // The base fixture's setup has to run before this fixture writes any rows.
        DbTest::SetUp();
        // Two card types exist. B002 is given '02' explicitly, and the "card type" case expects
        // A001 and C003 under '01', so a member without .type() ends up with '01'.
        fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name) values ('02','次卡')"));
        fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn,hk_name) values ('01','年卡')"));
        // A001 matches every text criterion and has 10 visits, 500 spent, 100 points and a
        // birthday of 03-01. The "status 正常" case picks it with statusIndex 1.
        addMember(TestMember()
                      .cardNo(QStringLiteral("A001"))
                      .name(QStringLiteral("张三"))
                      .set("hy_jm", QStringLiteral("ZS"))
                      .set("hy_mobile", QStringLiteral("13800000001"))
                      .set("hy_tele", QStringLiteral("0571-1"))
                      .set("yg_sn", QStringLiteral("Y01"))
                      .set("hy_note", QStringLiteral("老会员"))
                      .set("js_name", QStringLiteral("减肥"))
                      .set("hy_sex", QStringLiteral("男"))
                      .set("hy_jl", QStringLiteral("小张"))
                      .set("hy_hjgw", QStringLiteral("小李"))
                      .set("hy_jrrq", QStringLiteral("2025-01-10"))
                      .opened(QStringLiteral("2025-01-10"))
                      .expiry(QStringLiteral("2026-01-10"))
                      .set("hy_sr", QStringLiteral("03-01"))
                      .set("hy_xfcs", 10)
                      .total(db::Money::fromInt(500))
                      .points(db::Money::fromInt(100)));
        // B002 has status 2, and statusIndex 3 selects it. Its coach is a single space, which the
        // "without coach" case treats as blank. Its empty opened, expiry and birthday values match
        // no date range.
        addMember(TestMember()
                      .cardNo(QStringLiteral("B002"))
                      .name(QStringLiteral("李四"))
                      .type(QStringLiteral("02"))
                      .status(2)
                      .set("hy_jm", QStringLiteral("LS"))
                      .set("hy_mobile", QStringLiteral("13900000002"))
                      .set("hy_tele", QStringLiteral(""))
                      .set("yg_sn", QStringLiteral(""))
                      .set("hy_note", QStringLiteral(""))
                      .set("js_name", QStringLiteral("增肌"))
                      .set("hy_sex", QStringLiteral("女"))
                      .set("hy_jl", QStringLiteral(" "))
                      .set("hy_hjgw", QStringLiteral(""))
                      .set("hy_jrrq", QStringLiteral("2026-02-01"))
                      .opened(QStringLiteral(""))
                      .expiry(QStringLiteral(""))
                      .set("hy_sr", QStringLiteral(""))
                      .set("hy_xfcs", 0));
        // C003 has status 1 (selected by statusIndex 2), a NULL coach, and none of mobile,
        // telephone, locker or note set. Its 12-31 birthday is the upper edge of the "3/1 to
        // 12/31" case.
        addMember(TestMember()
                      .cardNo(QStringLiteral("C003"))
                      .name(QStringLiteral("王五"))
                      .status(1)
                      .set("hy_jm", QStringLiteral("WW"))
                      .set("hy_sex", QStringLiteral("女"))
                      .set("hy_jl", QVariant())
                      .set("hy_jrrq", QStringLiteral("2026-03-01"))
                      .opened(QStringLiteral("2026-03-01"))
                      .expiry(QStringLiteral("2026-09-01"))
                      .set("hy_sr", QStringLiteral("12-31"))
                      .set("hy_xfcs", 3)
                      .total(db::Money::fromInt(200))
                      .points(db::Money::fromInt(50)));
    }

    // The card numbers the member list shows for the criteria, sorted.
    static QStringList found(const AdvancedCriteria &criteria)
    {
        // The criteria run through the same statement the member list uses, so these cases check
        // the SQL the screen executes.
        const db::Statement s = memberListStatement(advancedConditions(criteria));
        QSqlQuery q = db::exec(s.sql, s.binds);
        QStringList cards;
        while (q.next()) cards << q.value(QStringLiteral("hy_bh")).toString();
        // Sorting makes each comparison independent of the order the list statement returns rows
        // in.
        cards.sort();
        return cards;
    }
};

// Builds a ticked text criterion holding the typed text.
AdvancedCriteria::Text on(const QString &text) { return {true, text}; }
DateRange between(const char *from, const char *to)
{
    // Dates are parsed as ISO yyyy-MM-dd, and the range is ticked.
    return {true, QDate::fromString(QLatin1String(from), Qt::ISODate), QDate::fromString(QLatin1String(to), Qt::ISODate)};
}
// The operator is passed as text (">", "<" or "="), with a whole-number value.
NumberCriterion compare(const char *op, qint64 value) { return {true, QLatin1String(op), value}; }

// One table row: a label printed on failure, a setter applied to default criteria, and the
// expected sorted card numbers.
struct Case {
    // Printed after a failed comparison so the failing row can be identified.
    const char *what;
    // Ticks only the criteria the case needs. An empty setter leaves everything unticked.
    std::function<void(AdvancedCriteria &)> set;
    // The expected card numbers, kept sorted to match found().
    QStringList cards;
};

}  // namespace

TEST_F(AdvancedQueryTest, EachCriterionAlone)
{
    // With nothing ticked, all three members are expected back.
    const QStringList all = {QStringLiteral("A001"), QStringLiteral("B002"), QStringLiteral("C003")};
    const QStringList a = {QStringLiteral("A001")}, b = {QStringLiteral("B002")}, c = {QStringLiteral("C003")};
    // Worked examples from the table. " a0 " finds A001, so the typed text is trimmed and compared
    // without case. "%" finds nothing, so it is matched as a literal character. The birthday 3/1
    // to 0/0 case returns only A001, and 0/0 to 0/0 returns only B002's empty birthday. Spending
    // is compared in whole units: 200 matches C003's total of Money::fromInt(200).
    const QVector<Case> cases = {
        {"nothing ticked", [](AdvancedCriteria &) {}, all},
        {"card number, any case", [](AdvancedCriteria &x) { x.cardNo = on(QStringLiteral(" a0 ")); }, a},
        {"name", [](AdvancedCriteria &x) { x.name = on(QStringLiteral("李")); }, b},
        {"short code", [](AdvancedCriteria &x) { x.shortCode = on(QStringLiteral("w")); }, c},
        {"mobile", [](AdvancedCriteria &x) { x.mobile = on(QStringLiteral("139")); }, b},
        {"telephone", [](AdvancedCriteria &x) { x.tele = on(QStringLiteral("0571")); }, a},
        {"locker", [](AdvancedCriteria &x) { x.locker = on(QStringLiteral("Y0")); }, a},
        {"note", [](AdvancedCriteria &x) { x.note = on(QStringLiteral("老")); }, a},
        {"a wildcard typed is a character", [](AdvancedCriteria &x) { x.name = on(QStringLiteral("%")); }, {}},
        {"fitness need", [](AdvancedCriteria &x) { x.need = on(QStringLiteral("增肌")); }, b},
        {"card type", [](AdvancedCriteria &x) { x.cardType = on(QStringLiteral("01")); }, {"A001", "C003"}},
        {"sex", [](AdvancedCriteria &x) { x.sex = on(QStringLiteral("女")); }, {"B002", "C003"}},
        {"status 全部", [](AdvancedCriteria &x) { x.statusOn = true; x.statusIndex = 0; }, all},
        {"status 正常", [](AdvancedCriteria &x) { x.statusOn = true; x.statusIndex = 1; }, a},
        {"status 禁用", [](AdvancedCriteria &x) { x.statusOn = true; x.statusIndex = 2; }, c},
        {"status 注销", [](AdvancedCriteria &x) { x.statusOn = true; x.statusIndex = 3; }, b},
        {"coach", [](AdvancedCriteria &x) { x.coach = on(QStringLiteral("小张")); }, a},
        {"consultant", [](AdvancedCriteria &x) { x.consultant = on(QStringLiteral("小李")); }, a},
        {"joined", [](AdvancedCriteria &x) { x.joined = between("2026-01-01", "2026-03-15"); }, {"B002", "C003"}},
        {"opened: an empty date is outside",
         [](AdvancedCriteria &x) { x.opened = between("2000-01-01", "2030-12-31"); }, {"A001", "C003"}},
        {"expires: an empty date is outside",
         [](AdvancedCriteria &x) { x.expires = between("2000-01-01", "2030-12-31"); }, {"A001", "C003"}},
        {"birthday 3/1 to 0/0 is 1 March only",
         [](AdvancedCriteria &x) { x.birthdayOn = true; x.month1 = 3; x.day1 = 1; }, a},
        {"birthday 0/0 to 0/0 is the empty birthday", [](AdvancedCriteria &x) { x.birthdayOn = true; }, b},
        {"birthday 3/1 to 12/31",
         [](AdvancedCriteria &x) {
             // Both bounds are given here, so 03-01 to 12-31 covers A001 (03-01) and C003 (12-31)
             // but not B002's empty birthday.
             x.birthdayOn = true;
             x.month1 = 3;
             x.day1 = 1;
             x.month2 = 12;
             x.day2 = 31;
         },
         {"A001", "C003"}},
        {"visits >", [](AdvancedCriteria &x) { x.visits = compare(">", 5); }, a},
        {"visits <", [](AdvancedCriteria &x) { x.visits = compare("<", 5); }, {"B002", "C003"}},
        {"visits =", [](AdvancedCriteria &x) { x.visits = compare("=", 0); }, b},
        {"spent, in whole yuan", [](AdvancedCriteria &x) { x.spent = compare("=", 200); }, c},
        {"spent >", [](AdvancedCriteria &x) { x.spent = compare(">", 300); }, a},
        {"points", [](AdvancedCriteria &x) { x.points = compare(">", 60); }, a},
        {"without coach: blank and NULL", [](AdvancedCriteria &x) { x.withoutCoach = true; }, {"B002", "C003"}},
    };
    // Each case starts from default-constructed criteria, so only what its setter ticks applies.
    for (const Case &k : cases) {
        AdvancedCriteria criteria;
        k.set(criteria);
        // The case label is streamed into the failure message.
        EXPECT_EQ(found(criteria), k.cards) << k.what;
    }
}

// Checks that ticked criteria are ANDed. Sex 女 leaves B002 and C003, and "without coach" keeps
// both. Visits > 1 drops B002 (0 visits) and keeps C003 (3). Adding card type '02' then excludes
// C003, which holds '01', so nothing is left.
TEST_F(AdvancedQueryTest, CriteriaCombineWithAnd)
{
    AdvancedCriteria criteria;
    criteria.sex = on(QStringLiteral("女"));
    criteria.withoutCoach = true;
    criteria.visits = compare(">", 1);
    EXPECT_EQ(found(criteria), QStringList{QStringLiteral("C003")});
    criteria.cardType = on(QStringLiteral("02"));
    EXPECT_EQ(found(criteria), QStringList());
}

// A zero month or day in the second bound is taken from the first bound. A bound whose own month
// or day stays zero comes out empty. For example, {0,7,11,0} gives from "" (month 0) and to
// "11-07" (day 7 carried), and {3,0,0,5} gives from "" (day 0) and to "03-05" (month 3 carried).
TEST(BirthdayBounds, MonthAndDayCarryOverToTheSecondBound)
{
    struct Row {
        int m1, d1, m2, d2;
        const char *from, *to;
    };
    // Each row holds the input m1,d1,m2,d2 followed by the expected from and to text.
    const Row rows[] = {
        {3, 1, 0, 0, "03-01", "03-01"}, {0, 0, 0, 0, "", ""},          {3, 1, 12, 31, "03-01", "12-31"},
        {3, 0, 0, 5, "", "03-05"},      {0, 7, 11, 0, "", "11-07"},    {10, 15, 0, 20, "10-15", "10-20"},
    };
    for (const Row &r : rows) {
        const BirthdayBounds b = birthdayBounds(r.m1, r.d1, r.m2, r.d2);
        // The four inputs are streamed so a failing row can be identified.
        EXPECT_EQ(b.from, QLatin1String(r.from)) << r.m1 << "/" << r.d1 << " " << r.m2 << "/" << r.d2;
        EXPECT_EQ(b.to, QLatin1String(r.to)) << r.m1 << "/" << r.d1 << " " << r.m2 << "/" << r.d2;
    }
}

// Exercises the full screen path: the list's search button opens the criteria dialog, and
// confirming it filters the grid.
TEST_F(AdvancedQueryTest, MemberListListsByTheConfirmedCriteriaAndPlainlyOnEsc)
{
    TF_Hygl list;
    // Activating the list loads all three members before any criteria are applied.
    list.activate();
    ASSERT_EQ(list.grid()->rowCount(), 3);
    // The handler is set up before the click that opens the dialog, so it runs on that dialog.
    onNextModal([](QDialog *dialog) {
        child<QCheckBox>(dialog, "chkSex")->setChecked(true);
        child<QComboBox>(dialog, "comSex")->setCurrentIndex(1);
        child<QCheckBox>(dialog, "chkGmsj")->setChecked(true);
        child<QPushButton>(dialog, "btnOK")->click();
    });
    child<QPushButton>(&list, "btnGjcx")->click();
    // Sex index 1 with the other box ticked leaves two of the three members.
    EXPECT_EQ(list.grid()->rowCount(), 2);

    // The next opening starts from no criteria; Esc leaves the plain query.
    onNextModal([](QDialog *dialog) {
        // The dialog reopens unticked, and the sex combo stays disabled until its checkbox is
        // ticked.
        EXPECT_FALSE(child<QCheckBox>(dialog, "chkSex")->isChecked());
        EXPECT_FALSE(child<QComboBox>(dialog, "comSex")->isEnabled());
        child<QCheckBox>(dialog, "chkSex")->setChecked(true);
        EXPECT_TRUE(child<QComboBox>(dialog, "comSex")->isEnabled());
        // Rejecting the dialog drops the previous criteria too, so the list shows all three rows
        // again.
        dialog->reject();
    });
    child<QPushButton>(&list, "btnGjcx")->click();
    EXPECT_EQ(list.grid()->rowCount(), 3);
}

namespace {

// digits is the largest number of digits allowed. An empty box reads as 0, and surrounding spaces
// are trimmed. "123456" is refused at 5 digits, and "1e400" and the 23-digit text are refused even
// at 7. Signs, decimals and full-width digits are refused too.
TEST(TypedWholeNumber, OnlyDigitsTheBoxHoldsAreANumber)
{
    const struct {
        const char *typed;
        int digits;
        std::optional<qint64> number;
    } cases[] = {
        {"", 5, 0},         {" 42 ", 5, 42},          {"99999", 5, 99999},     {"123456", 5, std::nullopt},
        {"abc", 5, std::nullopt}, {"1e400", 7, std::nullopt}, {"12345678901234567890123", 7, std::nullopt},
        {"-3", 5, std::nullopt},  {"1.5", 5, std::nullopt},   {"１２", 5, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typedWholeNumber(QString::fromUtf8(c.typed), c.digits), c.number) << c.typed;
}

// When a number box is ticked, the dialog refuses to close while that box holds no valid whole
// number.
TEST_F(AdvancedQueryTest, ATickedNumberBoxHoldingNoNumberIsRefused)
{
    ui::MessageRecorder messages;
    TF_Hygl_Cx dialog;
    // The dialog is reset before it is shown, so every box starts unticked.
    dialog.reset();
    dialog.show();
    child<QCheckBox>(&dialog, "chkXfcs")->setChecked(true);
    // Put in as a paste that passed no key check would put it.
    for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("1e400"), QStringLiteral("12345678901234567890123")}) {
        // setText bypasses any per-key input filter, so the check on OK is all that remains.
        child<QLineEdit>(&dialog, "hy_xfcs")->setText(typed);
        child<QPushButton>(&dialog, "btnOK")->click();
        EXPECT_EQ(messages.last(), QStringLiteral("刷卡次数只能填写不超过5位的整数！")) << typed.toStdString();
        // After each refusal the result stays 0 and the dialog stays open.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isVisible());
    }
    // An unticked box is not read.
    child<QCheckBox>(&dialog, "chkXfcs")->setChecked(false);
    // Once the box is unticked its invalid text is ignored, and OK accepts.
    child<QPushButton>(&dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
