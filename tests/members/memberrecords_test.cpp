/*
 * Exercises the member record functions directly, without widgets: creating, listing with filters,
 * cancelling and restoring, deleting, numbering, changing cards and modifying. SetUp saves one
 * card type, Y1 with 50 visits, 365 days and price 1200, and member() builds a MemberData that
 * matches it, so each test changes only the fields it checks. Refusals come back as a message text
 * that is empty on success. For creation the text is carried in a CreateResult next to the new
 * member number. Outcomes are checked by reading cy_hyxx, cy_hyjfjl, cy_hybk, cy_log and cy_jsxq.
 */
#include "members/core/memberrecords.h"

#include "members/core/cardtypes.h"

#include "db/sql.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace members;

namespace {

class MemberTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CardType t;
        t.sn = QStringLiteral("Y1");
        t.name = QStringLiteral("年卡");
        t.visits = 50;
        t.days = 365;
        t.price = db::Money::fromInt(1200);
        t.discount = db::Money::fromInt(1);
        ASSERT_EQ(saveCardType(t, 0).message, QString());
    }

    // Builds a valid member on type Y1 with the card opened, no birthday and no password. The
    // operator, payment method, join day and consultant are all set so payment and log rows can be
    // checked.
    static MemberData member(const QString &cardNo, const QString &name)
    {
        MemberData m;
        m.operatorName = QStringLiteral("admin");
        m.cardNo = cardNo;
        m.name = name;
        m.typeKey = QStringLiteral("Y1");
        m.typeName = QStringLiteral("年卡");
        m.visits = 50;
        m.days = 365;
        m.price = db::Money::fromInt(1200);
        m.payMethod = QStringLiteral("现金");
        m.joinDate = QDate(2026, 3, 15);
        m.sex = QStringLiteral("男");
        m.consultant = QStringLiteral("小李");
        return m;
    }

    // Creates a member expecting no refusal and returns the new member number (hySn).
    static QString create(const MemberData &m)
    {
        const CreateResult r = createMember(m);
        EXPECT_EQ(r.message, QString());
        return r.hySn;
    }

    static QString value(const QString &column, const QString &hySn)
    {
        return db::getScalar(QStringLiteral("select ") + column + QStringLiteral(" from cy_hyxx where hy_sn=?"), {hySn});
    }

    // Runs the statement built for the filter and returns card numbers in the order the query
    // yields them.
    static QStringList listCards(const MemberFilter &filter)
    {
        const db::Statement s = memberListStatement(filter);
        QSqlQuery q = db::exec(s.sql, s.binds);
        QStringList cards;
        while (q.next()) cards << q.value(QStringLiteral("hy_bh")).toString();
        return cards;
    }
};

}  // namespace

TEST_F(MemberTest, NewOpenedMemberGetsNumberCodeDatesPaymentAndLogLine)
{
    // Surrounding spaces are trimmed before the card number is stored.
    MemberData m = member(QStringLiteral(" K-001 "), QStringLiteral("张三"));
    m.birthMonth = 2;
    m.birthDay = 5;
    m.need = QStringLiteral("减脂");
    const QString sn = create(m);
    // The first member number is 100001.
    EXPECT_EQ(sn, QStringLiteral("100001"));
    EXPECT_EQ(value(QStringLiteral("hy_bh"), sn), QStringLiteral("K-001"));
    // The initials come from the name, as ZS for 张三.
    EXPECT_EQ(value(QStringLiteral("hy_jm"), sn), QStringLiteral("ZS"));
    EXPECT_EQ(value(QStringLiteral("hy_kkrq"), sn), QStringLiteral("2026-03-15"));
    // The expiry is the opening day plus the type's 365 days.
    EXPECT_EQ(value(QStringLiteral("hy_dqrq"), sn), QStringLiteral("2027-03-15"));
    EXPECT_EQ(value(QStringLiteral("hy_yxts"), sn), QStringLiteral("365"));
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), sn), QStringLiteral("50"));
    EXPECT_EQ(value(QStringLiteral("hy_status"), sn), QStringLiteral("0"));
    // The birthday is stored as zero-padded month-day, and the need goes into cy_jsxq.
    EXPECT_EQ(value(QStringLiteral("hy_sr"), sn), QStringLiteral("02-05"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select js_name from cy_jsxq")), QStringLiteral("减脂"));

    QSqlQuery pay = db::exec(QStringLiteral("select xf_rq,xf_je,xf_yhje,xf_zt,xf_ztsm,xf_note,xf_jzfs,a_name,xf_hjgw,"
                                            "xf_czbz from cy_hyjfjl where hy_sn=?"),
                             {sn});
    ASSERT_TRUE(pay.next());
    EXPECT_EQ(pay.value(0).toString(), QStringLiteral("2026-03-15 10:00:00"));
    // The price 1200 is stored as 12000000, scaled by 10000, with no discount amount.
    EXPECT_EQ(pay.value(1).toLongLong(), 12000000);
    EXPECT_EQ(pay.value(2).toLongLong(), 0);
    EXPECT_EQ(pay.value(3).toInt(), 0);
    EXPECT_EQ(pay.value(4).toString(), QStringLiteral("续费等级：年卡"));
    // The note embeds the visits and days granted at creation.
    EXPECT_EQ(pay.value(5).toString(), QStringLiteral("添加会员时续费;有效次数:50有效天数:365"));
    EXPECT_EQ(pay.value(6).toString(), QStringLiteral("现金"));
    EXPECT_EQ(pay.value(7).toString(), QStringLiteral("admin"));
    EXPECT_EQ(pay.value(8).toString(), QStringLiteral("小李"));
    // The operator is a_name, the consultant xf_hjgw, and xf_czbz is set to "K"; there is exactly
    // one payment row.
    EXPECT_EQ(pay.value(9).toString(), QStringLiteral("K"));
    EXPECT_FALSE(pay.next());

    EXPECT_EQ(db::getScalar(QStringLiteral("select log_note from cy_log where a_name='admin' order by id desc")),
              QStringLiteral("新添加会员：K-001"));
    // The next member gets the following number, 100002.
    EXPECT_EQ(create(member(QStringLiteral("K-002"), QStringLiteral("李四"))), QStringLiteral("100002"));
}

TEST_F(MemberTest, CardOpeningDecidesTheDates)
{
    // An unopened card gets no dates even with days. An opened card with zero days gets an opening
    // day but no expiry, and 30 days puts the expiry 30 days after opening. The day count is
    // stored as given in every case.
    struct Case {
        bool open;
        int days;
        const char *opened, *expiry;
    } cases[] = {
        {false, 365, "", ""},
        {true, 0, "2026-03-15", ""},
        {true, 30, "2026-03-15", "2026-04-14"},
    };
    int n = 0;
    for (const Case &c : cases) {
        MemberData m = member(QStringLiteral("D%1").arg(++n), QStringLiteral("王五"));
        m.openCard = c.open;
        m.days = c.days;
        const QString sn = create(m);
        EXPECT_EQ(value(QStringLiteral("hy_kkrq"), sn), QLatin1String(c.opened));
        EXPECT_EQ(value(QStringLiteral("hy_dqrq"), sn), QLatin1String(c.expiry));
        EXPECT_EQ(value(QStringLiteral("hy_yxts"), sn).toInt(), c.days);
    }
}

TEST_F(MemberTest, BirthdayChecks)
{
    struct Case {
        int month, day;
        // Month 0 means no birthday whatever the day. A month over 12 or a day of 0 or over 31 is
        // refused, and a valid date is stored zero-padded.
        const char *message, *stored;
    } cases[] = {
        {0, 15, "", ""},
        {0, 0, "", ""},
        {13, 1, "生日日期不正确！", ""},
        {5, 0, "生日日期不正确！", ""},
        {5, 32, "生日日期不正确！", ""},
        {12, 31, "", "12-31"},
        {1, 9, "", "01-09"},
    };
    int n = 0;
    for (const Case &c : cases) {
        MemberData m = member(QStringLiteral("B%1").arg(++n), QStringLiteral("赵六"));
        m.birthMonth = c.month;
        m.birthDay = c.day;
        const CreateResult r = createMember(m);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.month << "-" << c.day;
        // The stored value is checked only when creation succeeded.
        if (r.message.isEmpty()) {
            EXPECT_EQ(value(QStringLiteral("hy_sr"), r.hySn), QLatin1String(c.stored));
        }
    }
}

TEST_F(MemberTest, RefusalsComeInOrderAndWriteNothing)
{
    // Each case fixes the earlier fields so exactly one check fails, which shows the order: card
    // number, then password match, then name, then birthday. " 1" and "1 " pass the password
    // check, so both passwords are trimmed before comparing.
    struct Case {
        const char *cardNo, *password, *confirm, *name;
        int month;
        const char *message;
    } cases[] = {
        {" ", "1", "2", "", 13, "会员卡号必须填写！"},
        {"K1", "1", "2", "", 13, "两次密码输入不一致！"},
        {"K1", " 1", "1 ", "", 13, "会员名称必须填写！"},
        {"K1", "", "", "钱七", 13, "生日日期不正确！"},
    };
    for (const Case &c : cases) {
        MemberData m = member(QString::fromUtf8(c.cardNo), QString::fromUtf8(c.name));
        m.password = QString::fromUtf8(c.password);
        m.confirm = QString::fromUtf8(c.confirm);
        m.birthMonth = c.month;
        m.birthDay = 1;
        EXPECT_EQ(createMember(m).message, QString::fromUtf8(c.message));
    }
    MemberData noType = member(QStringLiteral("K1"), QStringLiteral("钱七"));
    noType.typeKey.clear();
    // A missing type key is refused with its own message.
    EXPECT_EQ(createMember(noType).message, QStringLiteral("会员类型必须选择！"));
    // No refusal writes a member, a payment or a log line.
    for (const char *table : {"cy_hyxx", "cy_hyjfjl", "cy_log"})
        EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from ") + QLatin1String(table)), QStringLiteral("0"))
            << table;
}

TEST_F(MemberTest, CardNumberIsUniqueCleanedAndWithoutCase)
{
    create(member(QStringLiteral("ab'1"), QStringLiteral("张三")));
    // The stored "ab'1" clashes with a different case, with surrounding spaces, and with a
    // typographic quote in place of the straight one.
    for (const QString &cardNo : {QStringLiteral("AB'1"), QStringLiteral(" ab‘1 "), QStringLiteral("Ab'1")})
        EXPECT_EQ(createMember(member(cardNo, QStringLiteral("李四"))).message, QStringLiteral("会员卡号不能重复！"))
            << cardNo.toStdString();
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyxx")), QStringLiteral("1"));
}

TEST_F(MemberTest, CreationIsAllOrNothing)
{
    // Dropping the payment table makes the payment write fail inside createMember.
    fixtureWrite(QStringLiteral("drop table cy_hyjfjl"));
    MemberData m = member(QStringLiteral("T1"), QStringLiteral("张三"));
    m.need = QStringLiteral("增肌");
    EXPECT_THROW(createMember(m), db::DbError);
    // The exception leaves no member, no need and no log row behind, so all creation writes are
    // undone together.
    for (const char *table : {"cy_hyxx", "cy_jsxq", "cy_log"})
        EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from ") + QLatin1String(table)), QStringLiteral("0"))
            << table;
}

TEST_F(MemberTest, ListFilters)
{
    create(member(QStringLiteral("A100"), QStringLiteral("张三")));
    const QString lisi = create(member(QStringLiteral("A200"), QStringLiteral("李四")));
    const QString wang = create(member(QStringLiteral("B300"), QStringLiteral("王五")));
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_status=1 where hy_sn=?"), {lisi});
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_status=2 where hy_sn=?"), {wang});

    // An empty filter lists every member, newest first.
    EXPECT_EQ(listCards({}), (QStringList{"B300", "A200", "A100"}));  // newest first
    // The key matches initials, trimmed case-insensitive card numbers, member numbers and parts of
    // names.
    EXPECT_EQ(listCards({QStringLiteral("zs")}), QStringList{"A100"});
    EXPECT_EQ(listCards({QStringLiteral(" a2 ")}), QStringList{"A200"});
    EXPECT_EQ(listCards({QStringLiteral("100003")}), QStringList{"B300"});
    EXPECT_EQ(listCards({QStringLiteral("王")}), QStringList{"B300"});
    // statusIndex picks hy_status: index 2 lists status 1, index 3 lists status 2, and index 1
    // lists status 0.
    MemberFilter status;
    status.statusIndex = 2;  // "禁用"
    EXPECT_EQ(listCards(status), QStringList{"A200"});
    status.statusIndex = 3;  // "注销"
    EXPECT_EQ(listCards(status), QStringList{"B300"});
    status.statusIndex = 1;  // "正常"
    EXPECT_EQ(listCards(status), QStringList{"A100"});
    MemberFilter type;
    // An unknown type key lists nothing.
    type.typeKey = QStringLiteral("Z9");
    EXPECT_EQ(listCards(type), QStringList());

    const db::Statement s = memberListStatement(MemberFilter{});
    QSqlQuery q = db::exec(s.sql, s.binds);
    QStringList texts;
    while (q.next()) texts << q.value(QStringLiteral("status")).toString();
    // The computed status column reads 到期 for hy_status 1, and the other two statuses match the
    // filter names.
    EXPECT_EQ(texts, (QStringList{"注销", "到期", "正常"}));
}

TEST_F(MemberTest, KeyCannotWidenTheSearch)
{
    create(member(QStringLiteral("A100"), QStringLiteral("张三")));
    // A lone "%" and quote-laden text match nothing, so the key is neither a wildcard nor spliced
    // into the SQL.
    EXPECT_EQ(listCards({QStringLiteral("%")}), QStringList());
    EXPECT_EQ(listCards({QStringLiteral("' or 1=1 or '")}), QStringList());
}

TEST_F(MemberTest, TypedWildcardsFindOnlyMembersContainingThem)
{
    create(member(QStringLiteral("A_1"), QStringLiteral("张三")));
    create(member(QStringLiteral("AX1"), QStringLiteral("李四")));
    const QString percent = create(member(QStringLiteral("50%"), QStringLiteral("王五")));
    // The card number is read back because it may be stored cleaned rather than as typed.
    const QString storedPercent = value(QStringLiteral("hy_bh"), percent);  // as the desk cleaned it
    // Typed "_" and "%" match only cards containing them literally, and a backslash matches
    // nothing.
    EXPECT_EQ(listCards({QStringLiteral("_")}), QStringList{"A_1"});
    EXPECT_EQ(listCards({QStringLiteral("a_")}), QStringList{"A_1"});
    EXPECT_EQ(listCards({QStringLiteral("%")}), QStringList{storedPercent});
    EXPECT_EQ(listCards({QStringLiteral("\\")}), QStringList());
}

TEST_F(MemberTest, CancelAndRestore)
{
    const QString sn = create(member(QStringLiteral("C1"), QStringLiteral("张三")));
    const int id = value(QStringLiteral("id"), sn).toInt();
    // Cancelling sets status 2, and restoring a card still in date sets status 0.
    cancelMember(id);
    EXPECT_EQ(value(QStringLiteral("hy_status"), sn), QStringLiteral("2"));
    restoreMember(id);
    EXPECT_EQ(value(QStringLiteral("hy_status"), sn), QStringLiteral("0"));

    // A card whose expiry has come while it was cancelled comes back expired.
    cancelMember(id);
    // setNow moves the fixture's clock past the one-year expiry, so the restored card gets status
    // 1.
    setNow(QStringLiteral("2027-03-15 08:00:00"));
    restoreMember(id);
    EXPECT_EQ(value(QStringLiteral("hy_status"), sn), QStringLiteral("1"));
}

TEST_F(MemberTest, DeleteRemovesMemberAndPaymentsOnly)
{
    const QString keep = create(member(QStringLiteral("K1"), QStringLiteral("张三")));
    const QString gone = create(member(QStringLiteral("K2"), QStringLiteral("李四")));
    // A cy_hysk row for the member to be deleted is added directly.
    fixtureWrite(QStringLiteral("insert into cy_hysk (hy_sn,hs_rq) values (?,'2026-03-15 10:00:00')"), {gone});
    deleteMember(gone);
    EXPECT_EQ(value(QStringLiteral("hy_sn"), gone), QString());
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyjfjl where hy_sn=?"), {gone}), QStringLiteral("0"));
    // Deleting removes the member and its payments but leaves its cy_hysk rows. The other member's
    // payment is untouched.
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hysk where hy_sn=?"), {gone}), QStringLiteral("1"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hyjfjl where hy_sn=?"), {keep}), QStringLiteral("1"));
}

TEST_F(MemberTest, DeletedMembersNumberIsNotGivenAgain)
{
    create(member(QStringLiteral("K1"), QStringLiteral("张三")));
    const QString gone = create(member(QStringLiteral("K2"), QStringLiteral("李四")));
    fixtureWrite(QStringLiteral("insert into cy_hysk (hy_sn,hs_rq) values (?,'2026-03-15 10:00:00')"), {gone});
    deleteMember(gone);
    const QString next = create(member(QStringLiteral("K3"), QStringLiteral("王五")));
    // 100002 still has a cy_hysk row, so the next member skips it and gets 100003, which has no
    // such rows.
    EXPECT_EQ(next, QStringLiteral("100003"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hysk where hy_sn=?"), {next}), QStringLiteral("0"));

    // A photo left behind counts as well.
    QTemporaryDir pictures;
    // A photo named after member number 100007 in the picture folder pushes the next number to
    // 100008; the non-numeric admin.jpg is ignored.
    QFile photo(pictures.path() + QStringLiteral("/100007.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();
    QFile temporary(pictures.path() + QStringLiteral("/admin.jpg"));
    ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
    temporary.close();
    // nextMemberSn is called with a transaction held open for the duration of the call.
    db::Transaction reserving;
    EXPECT_EQ(nextMemberSn(pictures.path()), QStringLiteral("100008"));
}

TEST_F(MemberTest, ChangeCard)
{
    MemberData m = member(QStringLiteral("OLD1"), QStringLiteral("张三"));
    // The password contains a quote and is stored as typed.
    m.password = m.confirm = QStringLiteral("p'w");
    const QString sn = create(m);
    create(member(QStringLiteral("TAKEN"), QStringLiteral("李四")));

    struct Case {
        const char *cardNo, *oldPw, *newPw, *confirm, *message;
    } refusals[] = {
        {"  ", "p'w", "", "", "会员编号必须填写！"},
        {"NEW1", "p'w", "a", "b", "两次密码输入不一致！"},
        {"NEW1", "pw", "", "", "旧卡密码不正确！"},
        {"NEW1", "", "", "", "旧卡密码不正确！"},
        {"taken", "p'w", "", "", "会员卡号不能重复！"},
    };
    for (const Case &c : refusals)
        EXPECT_EQ(changeCard(sn, {QString::fromUtf8(c.cardNo), QString::fromUtf8(c.oldPw), QString::fromUtf8(c.newPw),
                                  QString::fromUtf8(c.confirm), QStringLiteral("admin")}),
                  QString::fromUtf8(c.message));
    // No refusal logs a card change.
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_hybk")), QStringLiteral("0"));

    // The typed old password is compared cleaned, as it was stored.
    EXPECT_EQ(changeCard(sn, {QStringLiteral(" NEW-1 "), QStringLiteral(" p'w "), QStringLiteral("n1"),
                              QStringLiteral("n1"), QStringLiteral("admin")}),
              QString());
    EXPECT_EQ(value(QStringLiteral("hy_bh"), sn), QStringLiteral("NEW-1"));
    EXPECT_EQ(value(QStringLiteral("hy_mm"), sn), QStringLiteral("n1"));
    QSqlQuery q = db::exec(QStringLiteral("select hy_sn,hy_oldbh,hy_bh,hy_name,hb_rq,hb_bz,a_name from cy_hybk"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), sn);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("OLD1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("NEW-1"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("张三"));
    // The change row is dated with the fixture's current day, noted 补卡, and names the operator.
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2026-03-15"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("补卡"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("admin"));
    // Finishing the query releases it before the next change writes.
    q.finish();

    // The member's own number in another case is no clash.
    EXPECT_EQ(changeCard(sn, {QStringLiteral("new-1"), QStringLiteral("n1"), QString(), QString()}), QString());
}

TEST_F(MemberTest, EmptyStoredPasswordMatchesEmptyEntry)
{
    // A stored NULL and a stored empty text both match an old password of only spaces, which trims
    // to empty.
    for (const char *stored : {"null", "''"}) {
        const QString sn = create(member(QStringLiteral("P") + QLatin1String(stored), QStringLiteral("张三")));
        fixtureWrite(QStringLiteral("update cy_hyxx set hy_mm=") + QLatin1String(stored) + QStringLiteral(" where hy_sn=?"),
                     {sn});
        EXPECT_EQ(changeCard(sn, {QStringLiteral("N") + sn, QStringLiteral("  "), QString(), QString()}), QString())
            << stored;
    }
}

TEST_F(MemberTest, ModifyKeepsCardDataAndCheckInsMadeMeanwhile)
{
    MemberData m = member(QStringLiteral("M1"), QStringLiteral("张三"));
    m.openCard = false;
    const QString sn = create(m);

    // The card number passed in the edit is ignored, while name, initials and birthday are
    // applied.
    MemberEdit edit;
    edit.data = member(QStringLiteral("IGNORED"), QStringLiteral("李四"));
    edit.data.birthMonth = 7;
    edit.data.birthDay = 1;
    edit.countsEditable = true;
    // The shown counts are what the dialog displayed. The counts are changed only when these still
    // equal the stored ones, the card is unopened and countsEditable is set.
    edit.visitsShown = edit.data.visits = 50;
    edit.daysShown = edit.data.days = 365;
    // A check-in on this visits card while the dialog is open.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_yxcs=hy_yxcs-1 where hy_sn=?"), {sn});
    EXPECT_EQ(modifyMember(sn, edit), QString());
    EXPECT_EQ(value(QStringLiteral("hy_name"), sn), QStringLiteral("李四"));
    EXPECT_EQ(value(QStringLiteral("hy_jm"), sn), QStringLiteral("LS"));
    EXPECT_EQ(value(QStringLiteral("hy_sr"), sn), QStringLiteral("07-01"));
    EXPECT_EQ(value(QStringLiteral("hy_bh"), sn), QStringLiteral("M1"));
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), sn), QStringLiteral("49"));

    // A change typed by the operator over stale values is not applied either.
    edit.data.visits = 80;
    EXPECT_EQ(modifyMember(sn, edit), QString());
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), sn), QStringLiteral("49"));

    // Over current values it is.
    edit.visitsShown = 49;
    EXPECT_EQ(modifyMember(sn, edit), QString());
    // With the shown count matching the stored 49, the typed 80 is applied.
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), sn), QStringLiteral("80"));

    // Once the card is opened the counts belong to check-in and renewals.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_kkrq='2026-03-15' where hy_sn=?"), {sn});
    edit.visitsShown = 80;
    edit.data.visits = 5;
    // The card now has an opening day, so even a matching shown count leaves the visits at 80, and
    // turning off countsEditable changes nothing either.
    EXPECT_EQ(modifyMember(sn, edit), QString());
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), sn), QStringLiteral("80"));
    edit.countsEditable = false;
    EXPECT_EQ(modifyMember(sn, edit), QString());
    EXPECT_EQ(value(QStringLiteral("hy_yxcs"), sn), QStringLiteral("80"));
}

TEST_F(MemberTest, ModifyRefusals)
{
    const QString sn = create(member(QStringLiteral("M1"), QStringLiteral("张三")));
    MemberEdit edit;
    // A name of only spaces is refused; setting a password with an empty confirm is refused next.
    edit.data = member(QStringLiteral("M1"), QStringLiteral(" "));
    EXPECT_EQ(modifyMember(sn, edit), QStringLiteral("会员名称必须填写！"));
    edit.data.password = QStringLiteral("x");
    EXPECT_EQ(modifyMember(sn, edit), QStringLiteral("两次密码输入不一致！"));
    edit.data = member(QStringLiteral("M1"), QStringLiteral("王五"));
    edit.data.birthMonth = 13;
    // A birthday month of 13 is refused, and after all three refusals the stored name is
    // unchanged.
    EXPECT_EQ(modifyMember(sn, edit), QStringLiteral("生日日期不正确！"));
    EXPECT_EQ(value(QStringLiteral("hy_name"), sn), QStringLiteral("张三"));
}
