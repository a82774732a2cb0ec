// Text compares without regard to the case of ASCII letters, on either
// engine alike: equality, LIKE, order and unique keys. Letters beyond ASCII
// keep their case, as the file's NOCASE keeps them.
#include "support/testdb.h"

#include "db/sql.h"

namespace {

// Each test starts from a cy_dw holding only the ten names inserted below, so every expected list
// follows their insertion order.
class TextCase : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Clearing first leaves only these rows to match, so the ids follow the loop order that
        // `order by id` in `matching` reports.
        fixtureWrite(QStringLiteral("delete from cy_dw"));
        // Pre-incremented, so dw_sn runs from 1001 to 1010.
        int code = 1000;
        for (const char *name : {"b", "A", "Äpfel", "a", "äpfel", "B", "_x", "Zz", "会员", "yz"})
            fixtureWrite(QStringLiteral("insert into cy_dw (dw_sn, dw_name) values (?, ?)"),
                         {QString::number(++code), QString::fromUtf8(name)});
    }
    // Binds one value into a condition with a single placeholder and returns the matched names
    // joined by commas in id order, or an empty string when none match.
    static QString matching(const QString &condition, const QString &value)
    {
        QStringList names;
        QSqlQuery q = db::exec(QStringLiteral("select dw_name from cy_dw where %1 order by id").arg(condition),
                               {value});
        while (q.next()) names << q.value(0).toString();
        return names.join(QLatin1Char(','));
    }
};

TEST_F(TextCase, EqualityAndLikeFoldOnlyAsciiLetters)
{
    struct Case {
        const char *condition;
        const char *value;
        const char *found;
    };
    // The `_` pattern matches only one-letter names, giving b,A,a,B; `%Z` finds Zz and yz because
    // the z folds.
    const Case cases[] = {
        {"dw_name = ?", "a", "A,a"},
        {"dw_name = ?", "ZZ", "Zz"},
        {"dw_name = ?", "ÄPFEL", "Äpfel"},
        {"dw_name = ?", "会员", "会员"},
        {"dw_name <> ?", "B", "A,Äpfel,a,äpfel,_x,Zz,会员,yz"},
        {"dw_name like ?", "z%", "Zz"},
        {"dw_name like ?", "%Z", "Zz,yz"},
        {"dw_name like ?", "äp%", "äpfel"},
        {"dw_name like ?", "_", "b,A,a,B"},
        {"dw_name like ? escape '\\'", "\\_%", "_x"},
        {"dw_name in (?, 'b')", "Y", "b,B"},
        {"upper(dw_name) = upper(?)", "yZ", "yz"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matching(QString::fromUtf8(c.condition), QString::fromUtf8(c.value)), QString::fromUtf8(c.found))
            << c.condition << " " << c.value;
}

TEST_F(TextCase, OrderPutsLettersOfEitherCaseTogether)
{
    // Case-folded ties fall back to id, so A comes before a and b before B as they were inserted.
    EXPECT_EQ(queryRows(QStringLiteral("select dw_name from cy_dw order by dw_name, id")),
              "_x\nA\na\nb\nB\nyz\nZz\nÄpfel\näpfel\n会员");
    EXPECT_EQ(queryRows(QStringLiteral("select min(dw_name) from cy_dw")), "_x");
    // A/a and b/B each count once, while Äpfel and äpfel stay apart: ten names minus two gives 8.
    EXPECT_EQ(queryRows(QStringLiteral("select count(distinct dw_name) from cy_dw")), "8");
}

TEST_F(TextCase, AUniqueKeyRefusesTheSameCodeInAnotherCase)
{
    fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn, hk_name) values ('Ab', 'one')"));
    EXPECT_THROW(fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn, hk_name) values ('aB', 'two')")),
                 db::DbError);
    // Äb and äb are both accepted: they differ from Ab, and from each other, because non-ASCII
    // letters are not folded.
    EXPECT_NO_THROW(fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn, hk_name) values ('Äb', 'three')")));
    EXPECT_NO_THROW(fixtureWrite(QStringLiteral("insert into cy_hyklx (hk_sn, hk_name) values ('äb', 'four')")));
}

}  // namespace
