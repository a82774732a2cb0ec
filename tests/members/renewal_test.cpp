/*
 * Exercises member card payments against a test database: proposals computed from a card type,
 * savePayment's writes to the member row and the payment record, the prompt an expired card
 * raises, custom renewals, top-ups and introducer points. Each test seeds card types in SetUp,
 * inserts member rows with addMember, then reads columns back with value and the newest payment
 * with lastPayment. Payments are built by payment or byType, which carry the operator and the
 * club's introducer rate. An expired card of a type with days needs two savePayment calls: the
 * first only reports the prompt, and the second carries the answer and writes.
 */
#include "members/core/renewal.h"

#include "members/core/cardtypes.h"

#include "db/sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

using namespace members;
using db::Money;

namespace {

// The clock stands at 2026-03-15 10:00:00.
class RenewalTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Four types cover the branches: M90 and M30 run for days, C10 counts visits only, and U0
        // has neither days nor visits. Their prices of 900, 300, 200 and 100 drive the upgrade
        // difference and the refusal of a cheaper type.
        addType(QStringLiteral("M90"), QStringLiteral("季卡"), 90, 0, 900);
        addType(QStringLiteral("M30"), QStringLiteral("月卡"), 30, 0, 300);
        addType(QStringLiteral("C10"), QStringLiteral("十次卡"), 0, 10, 200);
        addType(QStringLiteral("U0"), QStringLiteral("不限卡"), 0, 0, 100);
        // The rate is static and one test clears it, so it is reset to 10 before every test;
        // otherwise a later test would earn no introducer points.
        introducerRate = QStringLiteral("10");
    }

    static void addType(const QString &sn, const QString &name, int days, int visits, int price)
    {
        CardType t;
        t.sn = sn;
        t.name = name;
        t.days = days;
        t.visits = visits;
        t.price = Money::fromInt(price);
        t.discount = Money::fromInt(1);
        // The type counts as saved only when saveCardType returns an empty message.
        ASSERT_EQ(saveCardType(t, 0).message, QString());
    }

    // A member row as a card of type typeKey leaves it after some use.
    static void addMember(const QString &sn, const QString &typeKey, const QString &opened, const QString &expiry,
                          int days = 0, int visits = 0, int status = 0, const QString &introducer = QString())
    {
        // Every member gets number K plus its sn, the consultant 小李 that payments copy into
        // xf_hjgw, a balance of 20 and 3 points; the top-up and introducer tests build on these
        // values. A null introducer is stored as an empty string.
        fixtureWrite(QStringLiteral("insert into cy_hyxx (hy_sn,hy_bh,hy_name,hk_sn,hy_kkrq,hy_dqrq,hy_yxts,hy_yxcs,"
                                    "hy_status,hy_fsn,hy_hjgw,hy_zhje,hy_jf) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {sn, QStringLiteral("K") + sn, QStringLiteral("会员") + sn, typeKey, opened, expiry, days, visits,
                      status, introducer.isNull() ? QStringLiteral("") : introducer, QStringLiteral("小李"),
                      Money::fromInt(20).toDb(), Money::fromInt(3).toDb()});
    }

    static QString value(const QString &column, const QString &sn = QStringLiteral("100001"))
    {
        // The column name is pasted into the SQL text, so only fixed column names are passed here.
        return db::getScalar(QStringLiteral("select ") + column + QStringLiteral(" from cy_hyxx where hy_sn=?"), {sn});
    }

    static QVariantMap lastPayment()
    {
        // Newest row by id; when the table is empty the map stays empty and lookups give invalid
        // variants.
        QSqlQuery q = db::exec(QStringLiteral("select * from cy_hyjfjl order by id desc limit 1"));
        QVariantMap row;
        if (q.next())
            for (const char *c : {"hy_sn", "xf_rq", "xf_je", "xf_yhje", "xf_zt", "xf_ztsm", "xf_note", "xf_jzfs",
                                     "xf_hjgw", "xf_czbz", "a_name"})
                row[QLatin1String(c)] = q.value(QLatin1String(c));
        return row;
    }

    static int payments() { return db::getScalar(QStringLiteral("select count(*) from cy_hyjfjl")).toInt(); }

    // cs_jsrjf of the club: the amount that earns the introducer one point.
    static inline QString introducerRate;

    // A payment taken by admin under the club's introducer rate.
    static Payment payment()
    {
        Payment p;
        p.operatorName = QStringLiteral("admin");
        p.introducerRate = introducerRate;
        return p;
    }

    static Payment byType(const QString &typeKey, int amount)
    {
        Payment p = payment();
        p.kind = PaymentKind::ByType;
        p.typeKey = typeKey;
        p.amount = Money::fromInt(amount);
        p.payMethod = QStringLiteral("现金");
        return p;
    }

    static PaymentMember member(const QString &sn = QStringLiteral("100001"))
    {
        const auto m = loadPaymentMember(sn);
        // A missing member records a failure but still returns a default PaymentMember, so the
        // test goes on.
        EXPECT_TRUE(m.has_value());
        return m.value_or(PaymentMember());
    }

    // Same day as the fixture clock, so proposals and savePayment count from one date.
    const QDate today{2026, 3, 15};
};

}  // namespace

TEST_F(RenewalTest, RunningCardRenewedByNinetyDayTypeExtendsItsExpiry)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30);
    // Running card: 2026-03-31 plus 90 days gives 2026-06-29, and M90 gives no visits.
    const TypeProposal proposal = proposeByType(member(), QStringLiteral("M90"), false, today);
    EXPECT_EQ(proposal.amount, Money::fromInt(900));
    EXPECT_EQ(proposal.expiry, QStringLiteral("2026-06-29"));
    EXPECT_EQ(proposal.visits, 0);

    const PaymentResult r = savePayment(QStringLiteral("100001"), byType(QStringLiteral("M90"), 900));
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(value("hy_dqrq"), QStringLiteral("2026-06-29"));
    // The opening date is kept; only the expiry, the day count and the type change, and the card
    // stays active with status 0.
    EXPECT_EQ(value("hy_kkrq"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(value("hy_yxts"), QStringLiteral("90"));
    EXPECT_EQ(value("hk_sn"), QStringLiteral("M90"));
    EXPECT_EQ(value("hy_status"), QStringLiteral("0"));

    const QVariantMap p = lastPayment();
    EXPECT_EQ(p["hy_sn"].toString(), QStringLiteral("100001"));
    // The payment moment is the fixture clock's.
    EXPECT_EQ(p["xf_rq"].toString(), QStringLiteral("2026-03-15 10:00:00"));
    EXPECT_EQ(Money::fromDb(p["xf_je"]), Money::fromInt(900));
    // A renewal by type records no discount.
    EXPECT_EQ(Money::fromDb(p["xf_yhje"]), Money());
    EXPECT_EQ(p["xf_zt"].toInt(), 0);
    // The description is the fixed label followed by the new type's name.
    EXPECT_EQ(p["xf_ztsm"].toString(), QStringLiteral("交费等级：季卡"));
    EXPECT_EQ(p["xf_note"].toString(), QString());
    EXPECT_EQ(p["xf_jzfs"].toString(), QStringLiteral("现金"));
    // The consultant comes from the member row, not from the Payment.
    EXPECT_EQ(p["xf_hjgw"].toString(), QStringLiteral("小李"));
    // X marks a renewal by type; a top-up leaves this column empty, and the business report counts
    // X rows as renewals.
    EXPECT_EQ(p["xf_czbz"].toString(), QStringLiteral("X"));
    EXPECT_EQ(p["a_name"].toString(), QStringLiteral("admin"));
}

TEST_F(RenewalTest, ExpiredCardAsksAndCountsTheNewExpiryAsAnswered)
{
    struct Case {
        const char *name;
        PromptAnswer answer;
        QString expiry, opened;
    };
    // For a card that expired on 2026-03-01, adding 30 days to the old expiry gives 2026-03-31,
    // and counting from 2026-03-15 gives 2026-04-14.
    const Case cases[] = {
        {"added to the old expiry", {true, false}, QStringLiteral("2026-03-31"), QStringLiteral("2026-02-01")},
        {"counted from today", {false, true}, QStringLiteral("2026-04-14"), QStringLiteral("2026-02-01")},
        // Counted from the next check-in: the card is closed again, so that
        // check-in opens it and sets the expiry.
        {"counted from the next check-in", {false, false}, QStringLiteral(""), QStringLiteral("")},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own member (100001, 100002, 100003), so an earlier case's save cannot
        // affect the next.
        const QString sn = QString::number(100001 + n++);
        addMember(sn, QStringLiteral("M30"), QStringLiteral("2026-02-01"), QStringLiteral("2026-03-01"), 28, 0, 1);

        const int before = payments();
        // Without an answer savePayment only reports the prompt with the type's 30 days; no
        // payment is written and the card stays closed.
        const PaymentResult asked = savePayment(sn, byType(QStringLiteral("M30"), 300));
        EXPECT_TRUE(asked.needsPrompt);
        EXPECT_EQ(asked.promptDays, 30);
        EXPECT_FALSE(asked.saved);
        EXPECT_EQ(payments(), before);
        EXPECT_EQ(value("hy_status", sn), QStringLiteral("1"));

        Payment p = byType(QStringLiteral("M30"), 300);
        p.prompt = c.answer;
        ASSERT_TRUE(savePayment(sn, p).saved);
        EXPECT_EQ(value("hy_dqrq", sn), c.expiry);
        EXPECT_EQ(value("hy_kkrq", sn), c.opened);
        // Every answer reopens the card and stores the new type's 30 days.
        EXPECT_EQ(value("hy_status", sn), QStringLiteral("0"));
        EXPECT_EQ(value("hy_yxts", sn), QStringLiteral("30"));
        EXPECT_EQ(payments(), before + 1);
    }
}

TEST_F(RenewalTest, CardExpiringTodayCountsAsExpired)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-02-13"),
              QStringLiteral("2026-03-15"), 30);
    // An expiry equal to today counts as expired, so the proposal gives the counted-from-opening
    // text instead of a date.
    EXPECT_EQ(proposeByType(member(), QStringLiteral("M30"), false, today).expiry, QStringLiteral("开卡30天后"));
    EXPECT_TRUE(savePayment(QStringLiteral("100001"), byType(QStringLiteral("M30"), 300)).needsPrompt);

    Payment p = byType(QStringLiteral("M30"), 300);
    p.prompt = PromptAnswer{true, false};
    // Adding to the old expiry: 2026-03-15 plus 30 days is 2026-04-14, the same date counting from
    // today would give.
    ASSERT_TRUE(savePayment(QStringLiteral("100001"), p).saved);
    EXPECT_EQ(value("hy_dqrq"), QStringLiteral("2026-04-14"));
}

TEST_F(RenewalTest, ZeroDayTypeClearsTheExpiryWithoutAsking)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30);
    addMember(QStringLiteral("100002"), QStringLiteral("M30"), QStringLiteral("2026-01-01"),
              QStringLiteral("2026-01-31"), 30, 0, 1);
    EXPECT_EQ(proposeByType(member(), QStringLiteral("U0"), false, today).expiry, QStringLiteral("不限天数"));
    // Both a running card and a closed one (status 1) save on the first call, because a type with
    // 0 days has no expiry to ask about; the expiry is cleared and the card is active.
    for (const QString &sn : {QStringLiteral("100001"), QStringLiteral("100002")}) {
        const PaymentResult r = savePayment(sn, byType(QStringLiteral("U0"), 100));
        EXPECT_TRUE(r.saved) << sn.toStdString();
        EXPECT_EQ(value("hy_dqrq", sn), QString());
        EXPECT_EQ(value("hy_status", sn), QStringLiteral("0"));
        EXPECT_EQ(value("hk_sn", sn), QStringLiteral("U0"));
    }
}

TEST_F(RenewalTest, CustomRenewalCarriesWhatACardWithoutExpiryHasLeft)
{
    // 100001 was never opened and has 5 visits left; 100002 has the same visits but runs until
    // 2026-04-01.
    addMember(QStringLiteral("100001"), QStringLiteral("C10"), QString(), QString(), 0, 5);
    addMember(QStringLiteral("100002"), QStringLiteral("C10"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-04-01"), 31, 5);
    const PaymentMember unopened = member();
    EXPECT_EQ(unopened.carriedVisits, 5);
    // With no opening date the custom days are shown as counted from opening; with an expiry they
    // are added to it, so 2026-04-01 plus 7 days is 2026-04-08.
    EXPECT_EQ(customExpiryText(unopened, 7, today), QStringLiteral("开卡7天后"));
    EXPECT_EQ(customExpiryText(member(QStringLiteral("100002")), 7, today), QStringLiteral("2026-04-08"));

    // A check-in at another desk after the dialog read the member.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_yxcs=4 where hy_sn='100001'"));

    Payment p = payment();
    p.kind = PaymentKind::Custom;
    p.typeKey = QStringLiteral("C10");
    p.typedVisits = 10;
    p.amount = *Money::parse(QStringLiteral("300.5"));
    p.payMethod = QStringLiteral("银行卡");
    p.note = QStringLiteral(" 老会员 ");
    ASSERT_TRUE(savePayment(QStringLiteral("100001"), p).saved);
    // The 4 visits in the row at save time plus the 10 typed give 14, so savePayment counts from
    // the current row, not from the 5 the dialog loaded.
    EXPECT_EQ(value("hy_yxcs"), QStringLiteral("14"));
    EXPECT_EQ(value("hy_dqrq"), QString());
    EXPECT_EQ(value("hy_kkrq"), QString());
    QVariantMap row = lastPayment();
    EXPECT_EQ(row["xf_ztsm"].toString(), QStringLiteral("自定义交费"));
    // The note gives the amount, the days, the visit total after carrying, then the operator's
    // note with its spaces trimmed.
    EXPECT_EQ(row["xf_note"].toString(), QStringLiteral("交费300.5元；可用0天；可用14次；老会员"));
    EXPECT_EQ(row["xf_czbz"].toString(), QStringLiteral("X"));

    ASSERT_TRUE(savePayment(QStringLiteral("100002"), p).saved);
    // The card with an expiry carries nothing: its 5 visits are replaced by the 10 typed.
    EXPECT_EQ(value("hy_yxcs", QStringLiteral("100002")), QStringLiteral("10"));
    // A renewal that gives no days leaves the card without expiry date.
    EXPECT_EQ(value("hy_dqrq", QStringLiteral("100002")), QString());
}

TEST_F(RenewalTest, CustomNoteWritesAmountsWithoutTrailingZeros)
{
    // Amounts drop trailing zeros, so 300.00 prints as 300 and 300.50 as 300.5, while 0.05 keeps
    // both digits. With no note the text ends in the separator.
    EXPECT_EQ(customNote(Money::fromInt(300), 30, 0), QStringLiteral("交费300元；可用30天；可用0次；"));
    EXPECT_EQ(customNote(*Money::parse(QStringLiteral("300.50")), 0, 8), QStringLiteral("交费300.5元；可用0天；可用8次；"));
    EXPECT_EQ(customNote(*Money::parse(QStringLiteral("0.05")), 1, 1), QStringLiteral("交费0.05元；可用1天；可用1次；"));
}

TEST_F(RenewalTest, TopUpCreditsTheCardAndRecordsTheDiscount)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-01-01"),
              QStringLiteral("2026-01-31"), 30, 0, 1);
    // A sale at another desk spent part of the balance after the dialog read it.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_zhje=? where hy_sn='100001'"), {Money::fromInt(8).toDb()});

    Payment p = payment();
    p.kind = PaymentKind::TopUp;
    p.typeKey = QStringLiteral("M90");
    // amount is what the card is credited and paid is what the member hands over; their difference
    // is recorded as the discount.
    p.amount = Money::fromInt(500);
    p.paid = Money::fromInt(450);
    p.payMethod = QStringLiteral("银行卡");
    p.note = QStringLiteral("春节活动");
    ASSERT_TRUE(savePayment(QStringLiteral("100001"), p).saved);
    // The balance read at save time, 8, plus the credited 500 gives 508; the 20 the member held
    // when added plays no part.
    EXPECT_EQ(Money::fromDb(db::scalar(QStringLiteral("select hy_zhje from cy_hyxx where hy_sn='100001'"))),
              Money::fromInt(508));
    // Nothing else of the card changes.
    EXPECT_EQ(value("hk_sn"), QStringLiteral("M30"));
    EXPECT_EQ(value("hy_status"), QStringLiteral("1"));
    // A top-up leaves type, status and expiry alone, even with an M90 typeKey and a closed card.
    EXPECT_EQ(value("hy_dqrq"), QStringLiteral("2026-01-31"));

    const QVariantMap row = lastPayment();
    EXPECT_EQ(Money::fromDb(row["xf_je"]), Money::fromInt(500));
    // The discount is 500 credited minus 450 paid.
    EXPECT_EQ(Money::fromDb(row["xf_yhje"]), Money::fromInt(50));
    EXPECT_EQ(row["xf_zt"].toInt(), 1);
    EXPECT_EQ(row["xf_ztsm"].toString(), QStringLiteral("会员交费"));
    EXPECT_EQ(row["xf_czbz"].toString(), QString());
    EXPECT_EQ(row["xf_note"].toString(), QStringLiteral("春节活动"));
}

TEST_F(RenewalTest, IntroducerEarnsWholePointsPerConfiguredAmount)
{
    struct Case {
        const char *perPoint;
        const char *amount;
        qint64 points;
    };
    // Points are whole multiples of the rate: 95/10 gives 9, 9.99/10 gives 0 and 100/3 gives 33. A
    // rate of 0, an empty one or one that is not a number gives no points.
    const Case cases[] = {
        {"10", "95", 9}, {"10", "9.99", 0}, {"10", "99.9999", 9}, {"3", "100", 33},
        {"0", "95", 0},  {"", "95", 0},     {"abc", "95", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(introducerPoints(*Money::parse(QString::fromLatin1(c.amount)), QString::fromLatin1(c.perPoint)),
                  c.points)
            << c.perPoint << " / " << c.amount;

    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30, 0, 0, QStringLiteral("100002"));
    addMember(QStringLiteral("100002"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30);
    // 100002 introduced 100001, so a renewal of 95 adds 9 to its 3 points.
    ASSERT_TRUE(savePayment(QStringLiteral("100001"), byType(QStringLiteral("M30"), 95)).saved);
    EXPECT_EQ(Money::fromDb(db::scalar(QStringLiteral("select hy_jf from cy_hyxx where hy_sn='100002'"))),
              Money::fromInt(3 + 9));

    // A top-up counts the credited amount.
    Payment p = payment();
    p.kind = PaymentKind::TopUp;
    p.amount = Money::fromInt(200);
    p.paid = Money::fromInt(150);
    // The top-up earns on the credited 200, not the 150 paid: 20 points.
    ASSERT_TRUE(savePayment(QStringLiteral("100001"), p).saved);
    EXPECT_EQ(Money::fromDb(db::scalar(QStringLiteral("select hy_jf from cy_hyxx where hy_sn='100002'"))),
              Money::fromInt(3 + 9 + 20));

    introducerRate = QString();
    // With no rate the payment is still saved but earns the introducer nothing.
    ASSERT_TRUE(savePayment(QStringLiteral("100001"), byType(QStringLiteral("M30"), 95)).saved);
    EXPECT_EQ(Money::fromDb(db::scalar(QStringLiteral("select hy_jf from cy_hyxx where hy_sn='100002'"))),
              Money::fromInt(3 + 9 + 20));
}

TEST_F(RenewalTest, UpgradeProposesTheDifferenceAndRefusesACheaperType)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30);
    const TypeProposal up = proposeByType(member(), QStringLiteral("M90"), true, today);
    EXPECT_EQ(up.refusal, QString());
    // An upgrade charges the difference of the prices, 900 minus 300, and extends the running
    // expiry as an ordinary renewal does.
    EXPECT_EQ(up.amount, Money::fromInt(600));
    EXPECT_EQ(up.expiry, QStringLiteral("2026-06-29"));

    const TypeProposal down = proposeByType(member(), QStringLiteral("C10"), true, today);
    // C10 at 200 is cheaper than M30 at 300, so the upgrade is refused with this message and a
    // zero amount.
    EXPECT_EQ(down.refusal, QStringLiteral("要更换的等级售价不能低于以前的等级售价！"));
    EXPECT_EQ(down.amount, Money());

    // Without the upgrade tick a cheaper type is an ordinary renewal.
    const TypeProposal plain = proposeByType(member(), QStringLiteral("C10"), false, today);
    EXPECT_EQ(plain.refusal, QString());
    EXPECT_EQ(plain.amount, Money::fromInt(200));
    EXPECT_EQ(plain.visits, 10);
    EXPECT_EQ(plain.expiry, QStringLiteral("不限天数"));
}

TEST_F(RenewalTest, PromptTextsForBothWaysOfCounting)
{
    // The last expiry is the opening date plus the days, 2026-03-01 plus 30. Counted from
    // 2026-03-15 the new expiry is 2026-04-14; counted from the next check-in it can only be a
    // text.
    EXPECT_EQ(promptLastExpiry(QStringLiteral("2026-03-01"), 30), QStringLiteral("2026-03-31"));
    EXPECT_EQ(promptNewExpiry(30, true, today), QStringLiteral("2026-04-14"));
    EXPECT_EQ(promptNewExpiry(30, false, today), QStringLiteral("开卡后第30天"));
}

TEST_F(RenewalTest, FailedPaymentLeavesTheMemberAsItWas)
{
    addMember(QStringLiteral("100001"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30, 0, 0, QStringLiteral("100002"));
    addMember(QStringLiteral("100002"), QStringLiteral("M30"), QStringLiteral("2026-03-01"),
              QStringLiteral("2026-03-31"), 30);
    // The introducer's points, the last step, cannot be written.
    refuseWrites(QStringLiteral("no_points"), QStringLiteral("before update of hy_jf"), QStringLiteral("cy_hyxx"),
                 QStringLiteral("points closed"));
    // The expiry, the type and the payment row all come before the points, yet all three are back
    // as they were, so savePayment's writes stand or fall together.
    EXPECT_THROW(savePayment(QStringLiteral("100001"), byType(QStringLiteral("M90"), 900)), db::DbError);
    EXPECT_EQ(value("hy_dqrq"), QStringLiteral("2026-03-31"));
    EXPECT_EQ(value("hk_sn"), QStringLiteral("M30"));
    EXPECT_EQ(payments(), 0);
}
