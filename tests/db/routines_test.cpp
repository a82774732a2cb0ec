/*
 * Exercises the database routines: input cleaning, the issuers of serial, card, bill and class
 * numbers, role rights, the log, temporary sales lines, import field lookup, table dropping,
 * parameter loading and the status refresh. Routines and its subclasses seed rows with
 * fixtureWrite and read results back with getScalar, so each assertion sees what a routine left in
 * the tables. Expectations rest on the seed rows of an initialised database, such as units 1001 to
 * 1006 and classes 1 to 3, and on the day of the test clock, which setNow moves.
 */
#include "db/clock.h"
#include "db/money.h"
#include "db/engine.h"
#include "db/routines.h"
#include "db/sql.h"
#include "support/testdb.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 source literal into QString, so Chinese text and full-width marks compare as
// characters rather than bytes.
QString u8(const char *text) { return QString::fromUtf8(text); }

// The numbering routines hand out a number only inside a write transaction.
QString nextSn(const QString &table, const QString &column)
{
    // The helper returns without calling commit; getNextCardNo and getNextBillNo are wrapped the
    // same way below.
    db::Transaction transaction;
    return db::getNextSn(table, column);
}
QString nextCardNo(const QString &table, const QString &column)
{
    db::Transaction transaction;
    return db::getNextCardNo(table, column);
}
QString nextBillNo(const QString &table, const QString &column, const QString &prefix)
{
    db::Transaction transaction;
    return db::getNextBillNo(table, column, prefix);
}

// ---------------------------------------------------------------- cleaning

TEST(CleanInput, ReplacesEveryCharacterOfTheTable)
{
    // The typed text holds each mark of the replacement table once, then characters that stay as
    // typed: '#', backslash, ASCII letters and a Chinese character.
    const QString typed = u8("'?.*%!$&,()+-/@^~`\"#\\ab中");
    // Most marks become their full-width forms, '$' becomes '￥' and '.' becomes '。'; '*' and '/'
    // have no counterpart in the result, so they are removed.
    EXPECT_EQ(db::cleanInput(typed), u8("‘？。％！￥＆，（）＋－＠～“#\\ab中"));
    // The lite form treats the marks as cleanInput does except '(', ')', '+', '-' and '/', which
    // it leaves as typed.
    EXPECT_EQ(db::cleanInputLite(typed), u8("‘？。％！￥＆，()+-/＠～“#\\ab中"));
}

TEST(CleanInput, ReplacesEveryOccurrence)
{
    EXPECT_EQ(db::cleanInput(u8("a.b.c'd'")), u8("a。b。c‘d‘"));
    EXPECT_EQ(db::cleanInput(u8("'(-/")), u8("‘（－"));
    EXPECT_EQ(db::cleanInputLite(u8("010-8888/(9)")), u8("010-8888/(9)"));
}

// ---------------------------------------------------------------- numbering

class Routines : public DbTest {
protected:
    // Adds one row per value with only the named column set; table and column go into the
    // statement text, the value is bound.
    static void insertValues(const QString &table, const QString &column, const QStringList &values)
    {
        for (const QString &value : values)
            fixtureWrite(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {value});
    }
    static void addMember(const QString &sn, const QString &cardNo)
    {
        fixtureWrite(QStringLiteral("insert into cy_hyxx (hy_sn, hy_bh) values (?, ?)"), {sn, cardNo});
    }
};

// One numbering case: the values put in the column before the call, and the number the call must
// return.
struct SnCase {
    const char *name;
    const char *table;
    const char *column;
    QStringList stored;
    const char *next;
};

TEST_F(Routines, GetNextSnFollowsTheNumericMaximum)
{
    // With cy_jsxq empty the count starts at 100001. As text, "999999" sorts after "1000001", so a
    // text maximum would give 1000000; the expected 1000002 shows the maximum is taken as a
    // number. Values that are not all digits, including "" and "-5", are passed over.
    const SnCase cases[] = {
        {"empty table", "cy_jsxq", "js_sn", {}, "100001"},
        {"four-digit seed codes", "cy_dw", "dw_sn", {}, "1007"},
        {"next of a six-digit run", "cy_jsxq", "js_sn", {"100001", "100002"}, "100003"},
        {"past 999999", "cy_jsxq", "js_sn", {"999998", "999999", "1000000"}, "1000001"},
        {"longer numbers sort first as text", "cy_jsxq", "js_sn", {"1000001", "999999"}, "1000002"},
        {"stray values ignored", "cy_jsxq", "js_sn", {"100004", "abc", "", "12a", "1 2", "-5"}, "100005"},
        {"only stray values", "cy_jsxq", "js_sn", {"abc", ""}, "100001"},
    };
    for (const SnCase &c : cases) {
        // Only cy_jsxq is emptied each round; cy_dw keeps its seed codes 1001 to 1006, which is
        // why its case expects 1007 with nothing stored.
        fixtureWrite(QStringLiteral("delete from cy_jsxq"));
        insertValues(QString::fromLatin1(c.table), QString::fromLatin1(c.column), c.stored);
        EXPECT_EQ(nextSn(QString::fromLatin1(c.table), QString::fromLatin1(c.column)).toStdString(), c.next)
            << c.name;
    }
}

TEST_F(Routines, GetNextSnNeverHandsOutANumberTwice)
{
    fixtureWrite(QStringLiteral("delete from cy_jsxq"));
    insertValues(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn"), {QStringLiteral("999998")});
    QStringList issued;
    for (int i = 0; i < 4; ++i) {
        const QString sn = nextSn(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn"));
        ASSERT_FALSE(issued.contains(sn)) << sn.toStdString();
        issued << sn;
        // Each issued number is stored before the next call, as a caller would, so the next
        // maximum includes it.
        insertValues(QStringLiteral("cy_jsxq"), QStringLiteral("js_sn"), {sn});
    }
    EXPECT_EQ(issued, (QStringList{"999999", "1000000", "1000001", "1000002"}));
}

// Names carrying more than a name, such as a where clause, a parenthesis with a comment mark or a
// second statement, raise DbError instead of being run.
TEST_F(Routines, NamesThatAreNotPlainAreRefused)
{
    EXPECT_THROW(nextSn(QStringLiteral("cy_dw where 1=0 --"), QStringLiteral("dw_sn")), db::DbError);
    EXPECT_THROW(nextSn(QStringLiteral("cy_dw"), QStringLiteral("dw_sn)--")), db::DbError);
    EXPECT_THROW(db::dropTableIfExists(QStringLiteral("cy_dw; delete from cy_role")), db::DbError);
}

TEST_F(Routines, GetNextCardNoFollowsTheNumericMaximumOfHyNumbers)
{
    EXPECT_EQ(nextCardNo(QStringLiteral("cy_hyxx"), QStringLiteral("hy_bh")), u8("HY100001"));

    addMember(QStringLiteral("100001"), QStringLiteral("HY100009"));
    addMember(QStringLiteral("100002"), QStringLiteral("HY99"));
    addMember(QStringLiteral("100003"), QStringLiteral("HYABC"));
    addMember(QStringLiteral("100004"), QStringLiteral("8800123456"));
    addMember(QStringLiteral("100005"), QStringLiteral("HY"));
    // Only HY followed by digits counts: HYABC and bare HY are passed over, 8800123456 lacks the
    // prefix though it is larger, and HY99 is smaller than HY100009 as a number though larger as
    // text, so the maximum is 100009.
    EXPECT_EQ(nextCardNo(QStringLiteral("cy_hyxx"), QStringLiteral("hy_bh")), u8("HY100010"));

    // A typed card in lower case still counts, so the next number is free.
    addMember(QStringLiteral("100006"), QStringLiteral("hy100020"));
    // hy100020 raises the maximum to 100020, so the next is HY100021, still issued in upper case.
    EXPECT_EQ(nextCardNo(QStringLiteral("cy_hyxx"), QStringLiteral("hy_bh")), u8("HY100021"));

    addMember(QStringLiteral("100007"), QStringLiteral("HY999999"));
    addMember(QStringLiteral("100008"), QStringLiteral("HY1000000"));
    // HY1000000 beats HY999999 as a number, so the count goes on to seven digits.
    EXPECT_EQ(nextCardNo(QStringLiteral("cy_hyxx"), QStringLiteral("hy_bh")), u8("HY1000001"));
}

TEST_F(Routines, GetNextBillNoCountsPerPrefixAndDay)
{
    const QString table = QStringLiteral("cy_jhd"), column = QStringLiteral("gl_djh");
    const auto next = [&](const char *prefix) { return nextBillNo(table, column, u8(prefix)); };

    // A bill number is the prefix, then the day's six digits as the test clock gives them, then
    // 010001 for the first of that prefix and day.
    EXPECT_EQ(next("CJ"), u8("CJ260315010001"));
    // Asking reserves nothing: this call returns CJ260315010001 again, and only storing it moves
    // the count.
    insertValues(table, column, {next("CJ")});
    EXPECT_EQ(next("CJ"), u8("CJ260315010002"));
    EXPECT_EQ(next("CT"), u8("CT260315010001"));
    // Letter case does not matter to the stored numbers of the day.
    insertValues(table, column, {u8("ct260315010005")});
    // The stored ct260315010005 counts for CT, so the next is 010006, with the prefix in upper
    // case.
    EXPECT_EQ(next("CT"), u8("CT260315010006"));

    // A stray value of the day is passed over.
    insertValues(table, column, {u8("CJ260315ABC"), u8("CJ260315")});
    // CJ260315ABC and CJ260315 lack the digit count after the day, so CJ goes on from its stored
    // 010001.
    EXPECT_EQ(next("CJ"), u8("CJ260315010002"));

    setNow(QStringLiteral("2026-03-16 08:00:00"));
    EXPECT_EQ(next("CJ"), u8("CJ260316010001"));
    setNow(QStringLiteral("2027-01-02 08:00:00"));
    EXPECT_EQ(next("CJ"), u8("CJ270102010001"));
}

TEST_F(Routines, GetNextBillNoGoesOnAfterTheLastFiveDigitCount)
{
    const QString table = QStringLiteral("cy_jhd"), column = QStringLiteral("gl_djh");
    insertValues(table, column, {u8("CJ260315099998")});
    QStringList issued;
    for (int i = 0; i < 3; ++i) {
        const QString number = nextBillNo(table, column, u8("CJ"));
        insertValues(table, column, {number});
        issued << number;
    }
    // After 099999 the part after the day becomes 1100000, one character longer; its leading 1
    // sorts after 0, so max(gl_djh) below still picks the newest.
    EXPECT_EQ(issued, (QStringList{"CJ260315099999", "CJ2603151100000", "CJ2603151100001"}));
    // Text order is still the order of issue.
    EXPECT_EQ(db::getScalar(QStringLiteral("select max(gl_djh) from cy_jhd")), u8("CJ2603151100001"));
    // The next day starts again.
    setNow(QStringLiteral("2026-03-16 08:00:00"));
    EXPECT_EQ(nextBillNo(table, column, u8("CJ")), u8("CJ260316010001"));
}

// ---------------------------------------------------------------- class codes

class ClassCodes : public Routines {
protected:
    // A null code is stored as SQL null, so a new class has no gc_sn until setClassCodes gives it
    // one; gc_pid names the parent by its gc_cid.
    static void addClass(int cid, int pid, const QString &name, const QString &code = QString())
    {
        fixtureWrite(QStringLiteral("insert into cy_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values (?, ?, ?, ?)"),
                     {code.isNull() ? QVariant() : QVariant(code), name, pid, cid});
    }
    static QString field(int cid, const char *column)
    {
        return db::getScalar(QStringLiteral("select %1 from cy_goodsclass where gc_cid=?").arg(QLatin1String(column)),
                             {cid});
    }
};

TEST_F(ClassCodes, CodesUnderTheRootAndUnderAClass)
{
    // The seed holds the root (gc_cid 1, no code) and its children 1011 and 1012, so a new child
    // of the root is 1013; gc_jm gets three letters for the three characters of the name.
    addClass(4, 1, u8("新类别"));
    EXPECT_EQ(db::getNextClassSn(4), u8("1013"));
    db::setClassCodes(4);
    EXPECT_EQ(field(4, "gc_sn"), u8("1013"));
    EXPECT_EQ(field(4, "gc_jm"), u8("XLB"));

    // A first child of class 2 appends 100 to its parent's 1011, giving 1011100, and the next
    // sibling gets 1011101.
    addClass(5, 2, u8("瑜伽课"));
    db::setClassCodes(5);
    EXPECT_EQ(field(5, "gc_sn"), u8("1011100"));
    EXPECT_EQ(field(5, "gc_jm"), u8("YJK"));
    addClass(6, 2, u8("私教课"));
    db::setClassCodes(6);
    EXPECT_EQ(field(6, "gc_sn"), u8("1011101"));

    // A grandchild, and a child of another class, do not disturb the count.
    addClass(7, 5, u8("初级"));
    db::setClassCodes(7);
    EXPECT_EQ(field(7, "gc_sn"), u8("1011100100"));
    addClass(8, 3, u8("饮料"));
    db::setClassCodes(8);
    EXPECT_EQ(field(8, "gc_sn"), u8("1012100"));
    addClass(9, 2, u8("团课"));
    // Class 9 is the third child of class 2, after 1011100 and 1011101; the grandchild 1011100100
    // and class 3's child are not counted.
    EXPECT_EQ(db::getNextClassSn(9), u8("1011102"));
    addClass(10, 1, u8("器械类"));
    EXPECT_EQ(db::getNextClassSn(10), u8("1014"));
}

TEST_F(ClassCodes, AFullLevelIsRefusedAndTheRowKeepsNoCode)
{
    // A root child already holds 9999, the highest four-digit code, so no code is left for
    // another.
    addClass(4, 1, u8("末类"), u8("9999"));
    addClass(5, 1, u8("新类别"));
    EXPECT_THROW(db::setClassCodes(5), db::DbError);
    EXPECT_EQ(field(5, "gc_sn"), QString());

    // Under class 2, 1011999 is the last three-digit step, so a further child is refused.
    addClass(6, 2, u8("末子类"), u8("1011999"));
    addClass(7, 2, u8("新子类"));
    EXPECT_THROW(db::getNextClassSn(7), db::DbError);
    // Another class still has room.
    addClass(8, 3, u8("新子类"));
    EXPECT_EQ(db::getNextClassSn(8), u8("1012100"));
}

TEST_F(ClassCodes, UnknownClassIsRefused)
{
    EXPECT_THROW(db::getNextClassSn(99), db::DbError);
    addClass(4, 42, u8("孤儿"));
    EXPECT_THROW(db::getNextClassSn(4), db::DbError);
}

TEST_F(ClassCodes, RenameSetsNameAndShortCode)
{
    // Renaming sets gc_jm from the new name, with no letter for the space in FWXM, and leaves
    // gc_sn 1011 and the other classes as they were.
    db::renameClass(2, u8("服务 项目"));
    EXPECT_EQ(field(2, "gc_name"), u8("服务 项目"));
    EXPECT_EQ(field(2, "gc_jm"), u8("FWXM"));
    EXPECT_EQ(field(2, "gc_sn"), u8("1011"));
    EXPECT_EQ(field(3, "gc_name"), u8("商品类"));
}

// ---------------------------------------------------------------- rights, log, helpers

TEST_F(Routines, HasRightReadsOneCharacterOfTheRole)
{
    // Role 100002 holds short and odd rights texts, '10', '01x', an empty text and a null, beside
    // the seeded role 100001 whose five columns are 32 ones.
    fixtureWrite(QStringLiteral("insert into cy_role (r_sn, r_name, hyxf, hygl, tjbb, spsz, xtsz) "
                                "values ('100002', '前台', '10', '01x', '', null, '1')"));
    struct Case {
        const char *role, *column;
        int position;
        bool granted;
    } cases[] = {
        {"100001", "hyxf", 1, true},   {"100001", "xtsz", 32, true},  {"100001", "hyxf", 33, false},
        {"100001", "hyxf", 0, false},  {"100001", "hyxf", -1, false}, {"100002", "hyxf", 1, true},
        {"100002", "hyxf", 2, false},  {"100002", "hyxf", 3, false},  {"100002", "hygl", 2, true},
        {"100002", "hygl", 3, false},  {"100002", "tjbb", 1, false},  {"100002", "spsz", 1, false},
        {"999999", "hyxf", 1, false},  {"", "hyxf", 1, false},
        // Only the five rights columns are read.
        {"100002", "r_sn", 1, false},
    };
    // Positions count from 1: hyxf '10' grants 1 but not 2, and 3 lies past the text. Only the
    // character '1' grants, so 'x' at hygl 3 does not. For role 100001, 32 is the last granted,
    // and 0 and -1 are refused. r_sn is refused though its first character is '1'.
    for (const Case &c : cases)
        EXPECT_EQ(db::hasRight(u8(c.role), u8(c.column), c.position), c.granted)
            << c.role << " " << c.column << " " << c.position;
}

TEST_F(Routines, WriteLogAppendsTheMomentOperatorAndNote)
{
    setNow(QStringLiteral("2026-03-15 09:05:07"));
    db::writeLog(u8("前台甲"), u8("新添加会员：HY100001"));
    QSqlQuery q = db::exec(QStringLiteral("select log_time, a_name, log_note from cy_log"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u8("2026-03-15 09:05:07"));
    EXPECT_EQ(q.value(1).toString(), u8("前台甲"));
    EXPECT_EQ(q.value(2).toString(), u8("新添加会员：HY100001"));
    EXPECT_FALSE(q.next());
}

TEST_F(Routines, ClearTempSalesRemovesOnlyTheOperatorsLines)
{
    for (const char *op : {"admin", "admin", "前台甲"})
        fixtureWrite(QStringLiteral("insert into cy_tempspxf (g_sn, a_name) values ('000000', ?)"), {u8(op)});
    db::clearTempSales(u8("admin"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_tempspxf where a_name='admin'")), u8("0"));
    EXPECT_EQ(db::getScalar(QStringLiteral("select count(*) from cy_tempspxf")), u8("1"));
}

TEST_F(Routines, GetImportFieldMatchesCaptionAndTable)
{
    EXPECT_EQ(db::getImportField(u8("会员卡号"), u8("cy_hyxx")), u8("hy_bh"));
    EXPECT_EQ(db::getImportField(u8("备注说明"), u8("cy_hyxx")), u8("hy_note"));
    EXPECT_EQ(db::getImportField(u8("会员卡号"), u8("cy_user")), QString());
    EXPECT_EQ(db::getImportField(u8("会员卡号'"), u8("cy_hyxx")), QString());
}

TEST_F(Routines, DropTableIfExistsPassesOverAMissingTable)
{
    EXPECT_NO_THROW(db::dropTableIfExists(QStringLiteral("cy_nosuchtable")));
    fixtureWrite(QStringLiteral("create table cy_scratch (x INTEGER)"));
    db::dropTableIfExists(QStringLiteral("cy_scratch"));
    EXPECT_FALSE(db::tableExists(QStringLiteral("cy_scratch")));
}

// ---------------------------------------------------------------- parameters

TEST_F(Routines, LoadParametersReadsTheSeedSettings)
{
    const db::Parameters p = db::loadParameters();
    EXPECT_EQ(p.companyName, u8("澄川信息技术有限公司"));
    EXPECT_EQ(p.companyShort, u8("澄川公司"));
    EXPECT_EQ(p.companyAddress, QString());
    EXPECT_EQ(p.cs_mfje, u8("10"));
    EXPECT_EQ(p.cs_jsrjf, u8("10"));
    EXPECT_EQ(p.cs_dhjf, u8("50"));
    EXPECT_EQ(p.cs_dhts, u8("1"));
    EXPECT_EQ(p.cs_srtx, u8("5"));
    EXPECT_EQ(p.cs_hytx, u8("30"));
    EXPECT_EQ(p.cs_ygtx, u8("5"));
    // Bits stored as 0 and -1 in cy_xtcs come back as the texts False and True.
    EXPECT_EQ(p.cs_lkcxs, u8("False"));
    EXPECT_EQ(p.cs_mhcx, u8("True"));
    EXPECT_EQ(p.cs_qcxx, u8("False"));
    EXPECT_EQ(p.cs_ygky, u8("True"));
    EXPECT_EQ(p.cs_txck, u8("True"));
    EXPECT_EQ(p.cs_tcsk, u8("False"));
    ASSERT_TRUE(db::Money::parse(p.cs_ygje).has_value()) << p.cs_ygje.toStdString();
    EXPECT_TRUE(db::Money::parse(p.cs_ygje)->isZero());
    EXPECT_EQ(p.pp_zjdy, u8("False"));
    // No backup settings after an initialisation.
    EXPECT_EQ(p.back_sj, 0);
    EXPECT_EQ(p.back_auto, QString());
    EXPECT_EQ(p.back_exit, QString());
    EXPECT_TRUE(p.homeUrl.isEmpty());  // no maker's web page unless one is set
}

TEST_F(Routines, LoadParametersTurnsBackupSwitchesIntoOne)
{
    fixtureWrite(QStringLiteral("insert into cy_backup (back_auto, back_sj, back_path, back_exit) values (-1, 2, '/tmp', 0)"));
    fixtureWrite(QStringLiteral("update cy_xtcs set cs_ygje=?, cs_mfje=20"), {db::Money::fromInt(5).toDb()});
    const db::Parameters p = db::loadParameters();
    // back_auto -1 reads as the text 1, while back_exit 0 reads as False, so the two switches are
    // turned into text in different ways.
    EXPECT_EQ(p.back_auto, u8("1"));
    EXPECT_EQ(p.back_exit, u8("False"));
    EXPECT_EQ(p.back_sj, 2);
    EXPECT_EQ(db::Money::parse(p.cs_ygje), db::Money::fromInt(5));
    EXPECT_EQ(p.cs_mfje, u8("20"));
}

TEST_F(Routines, LoadParametersLeavesValuesOfEmptyTablesEmpty)
{
    for (const char *table : {"cy_company", "cy_xtcs", "cy_printset"})
        fixtureWrite(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    const db::Parameters p = db::loadParameters();
    for (const QString &value : {p.companyName, p.companyTele, p.companyAddress, p.companyShort, p.cs_lkcxs,
                                 p.cs_mhcx, p.cs_qcxx, p.cs_mfje, p.cs_jsrjf, p.cs_dhjf, p.cs_dhts, p.cs_srtx,
                                 p.cs_hytx, p.cs_ygtx, p.cs_ygje, p.cs_ygky, p.cs_txck, p.cs_tcsk, p.back_auto,
                                 p.back_exit, p.pp_zjdy})
        EXPECT_EQ(value, QString());
    EXPECT_EQ(p.back_sj, 0);
    EXPECT_FALSE(db::switchOn(p.cs_ygky));
}

// ---------------------------------------------------------------- status maintenance

class RefreshStatuses : public Routines {
protected:
    void SetUp() override
    {
        Routines::SetUp();
        // Member rows: sn, status, expiry (null for none), locker, rental end.
        const struct {
            const char *sn;
            int status;
            const char *expiry;
            const char *locker;
            const char *rentalEnd;
        } members[] = {
            {"100001", 0, "2026-03-15", "", ""},     // expires today
            {"100002", 0, "2026-03-14", "", ""},     // expired yesterday
            {"100003", 0, "2026-03-16", "", ""},     // expires tomorrow
            {"100004", 0, "", "", ""},               // no expiry date
            {"100005", 0, nullptr, "", ""},          // no expiry date (null)
            {"100006", 2, "2026-01-01", "", ""},     // cancelled
            {"100007", 0, "2027-01-01", "A1", "2026-03-15"},  // rental ends today
            {"100008", 0, "2027-01-01", "A2", "2026-03-16"},  // rental ends tomorrow
            {"100009", 0, "2027-01-01", "A3", "2026-03-01"},  // rental ended earlier
        };
        // An absent expiry is bound as a null QVariant, so 100005 stores SQL null while 100004
        // stores an empty text.
        for (const auto &m : members)
            fixtureWrite(QStringLiteral("insert into cy_hyxx (hy_sn, hy_status, hy_dqrq, yg_sn, yc_end) "
                                        "values (?, ?, ?, ?, ?)"),
                         {u8(m.sn), m.status, m.expiry ? QVariant(u8(m.expiry)) : QVariant(), u8(m.locker),
                          u8(m.rentalEnd)});
        // Lockers A1 to A3 are in state 1, matching the rentals above; A4 is in state 2 and held
        // by no member.
        for (const char *locker : {"A1", "A2", "A3"})
            fixtureWrite(QStringLiteral("insert into cy_ygxx (yg_sn, yg_name, yg_zt) values (?, ?, 1)"),
                         {u8(locker), u8(locker)});
        fixtureWrite(QStringLiteral("insert into cy_ygxx (yg_sn, yg_name, yg_zt) values ('A4', 'A4', 2)"));
    }
    static QString status(const char *sn)
    {
        return db::getScalar(QStringLiteral("select hy_status from cy_hyxx where hy_sn=?"), {u8(sn)});
    }
    static QString lockerState(const char *locker)
    {
        return db::getScalar(QStringLiteral("select yg_zt from cy_ygxx where yg_sn=?"), {u8(locker)});
    }
    static QString heldLocker(const char *sn)
    {
        return db::getScalar(QStringLiteral("select yg_sn || '/' || yc_end from cy_hyxx where hy_sn=?"), {u8(sn)});
    }
    static db::Parameters withLockerRelease(const char *value)
    {
        db::Parameters p;
        p.cs_ygky = u8(value);
        return p;
    }
};

TEST_F(RefreshStatuses, ExpiresMembersWhoseExpiryHasCome)
{
    // An expiry on or before the day, as for 100001 and 100002, sets status 1; a later, empty or
    // null expiry keeps 0, and the cancelled status 2 stays.
    db::refreshStatuses(withLockerRelease("False"));
    const struct {
        const char *sn, *status;
    } expected[] = {{"100001", "1"}, {"100002", "1"}, {"100003", "0"}, {"100004", "0"},
                    {"100005", "0"}, {"100006", "2"}, {"100007", "0"}};
    for (const auto &e : expected) EXPECT_EQ(status(e.sn), u8(e.status)) << e.sn;
}

TEST_F(RefreshStatuses, ReleasesEndedLockerRentalsOnlyWhenSwitchedOn)
{
    // False, 0 and the empty text all count as off: no locker state or member's rental changes.
    for (const char *off : {"False", "0", ""}) {
        db::refreshStatuses(withLockerRelease(off));
        for (const char *locker : {"A1", "A2", "A3"}) EXPECT_EQ(lockerState(locker), u8("1")) << off << locker;
        EXPECT_EQ(heldLocker("100007"), u8("A1/2026-03-15")) << off;
    }

    db::refreshStatuses(withLockerRelease("True"));
    // With the switch on, rentals that ended on the day or earlier, A1 and A3, free their locker
    // to state 0 and clear yg_sn and yc_end on the member.
    EXPECT_EQ(lockerState("A1"), u8("0"));
    EXPECT_EQ(lockerState("A2"), u8("1"));
    EXPECT_EQ(lockerState("A3"), u8("0"));
    EXPECT_EQ(lockerState("A4"), u8("2"));
    EXPECT_EQ(heldLocker("100007"), u8("/"));
    EXPECT_EQ(heldLocker("100008"), u8("A2/2026-03-16"));
    EXPECT_EQ(heldLocker("100009"), u8("/"));
}

}  // namespace
