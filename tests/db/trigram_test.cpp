/*
 * Checks that the trigram index over member card numbers finds exactly the members a plain escaped
 * LIKE scan finds. `scanned` and `indexed` build the same contains patterns from the same keys, so
 * their id lists can be compared directly. `SetUp` adds seventeen members whose card numbers mix
 * case, LIKE wildcards, a backslash, quotes, non-ASCII and full-width characters. The tests
 * compare both searches, follow the index through updates, inserts, deletes and a table rebuild,
 * and check that a file without the index table falls back to the scan.
 */
#include "db/database.h"
#include "db/schema.h"
#include "db/sql.h"
#include "db/trigram.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The pattern of a plain LIKE that finds the text anywhere, taken literally.
QString containsPattern(const QString &text)
{
    // Backslashes are doubled first; otherwise the backslashes added before % and _ would be
    // doubled again. Example: x\_ becomes x\\\_ and then %x\\\_%.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Runs the statement and collects the first column of each row, in result order.
QList<qlonglong> ids(const QString &sql, const QVariantList &binds)
{
    QList<qlonglong> result;
    QSqlQuery q = db::exec(sql, binds);
    while (q.next()) result << q.value(0).toLongLong();
    return result;
}

// The members a plain scan of every card number finds.
QList<qlonglong> scanned(const QStringList &keys)
{
    // Each key gets its own placeholder and the clauses are ORed, so the result is every member
    // matching any key, in id order.
    QStringList likes;
    QVariantList binds;
    for (const QString &key : keys) {
        likes << QStringLiteral("a.hy_bh like ? escape '\\'");
        binds << containsPattern(key);
    }
    return ids(QStringLiteral("select a.id from cy_hyxx a where ") + likes.join(QStringLiteral(" or "))
                   + QStringLiteral(" order by a.id"),
               binds);
}

// The members found through the index; nothing when it cannot serve.
std::optional<QList<qlonglong>> indexed(const QStringList &keys)
{
    // `containsCondition` is given both the raw keys and their escaped patterns. When it returns
    // no condition, the index cannot serve and nullopt is returned.
    QStringList patterns;
    for (const QString &key : keys) patterns << containsPattern(key);
    // The alias "a" must match the alias in the from clause built below.
    const auto condition = db::trigram::containsCondition(QStringLiteral("a"), keys, patterns);
    if (!condition) return std::nullopt;
    return ids(QStringLiteral("select a.id from cy_hyxx a where ") + condition->sql + QStringLiteral(" order by a.id"),
               condition->binds);
}

class Trigram : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const char *const cards[] = {"AB1234",  "ab1234x", "xAb12",    "X_1%2",   "X%1_2",   "x\\_1",
                                     "卡号ÄBC", "äbc",     "ÄBC",      "12345678", "0012345", "HY100001",
                                     "hy10000", "A\"B\"C", "Straße",   "STRASSE", "ｃａｒｄ"};
        for (const char *card : cards) addMember(TestMember().cardNo(QString::fromUtf8(card)));
    }
};

TEST_F(Trigram, IndexFindsExactlyWhatThePlainScanFinds)
{
    const char *const keys[] = {
        "1",      "A",       "ab",      "AB",      "ab1",      "AB1",     "b12",       "1234",
        "12345",  "123456",  "2345678", "12345678", "00123456", "_1%",     "%1_",       "_1",
        "%",      "_",       "x\\_",    "\\_1",    "äbc",      "ÄBC",     "Äbc",       "号ÄB",
        "卡号",    "\"B\"",   "a\"b",    "ße",      "SSE",      "ｃａｒ",   "ＣＡＲ",     "y10000",
        "HY1000", "hy10000", "100001",  "zzz",     "AB1234x",  "xab12",   "  ",        "a%b",
    };
    for (const char *k : keys) {
        const QString key = QString::fromUtf8(k);
        const auto found = indexed({key});
        const QList<qlonglong> plain = scanned({key});
        // Length is counted in code points through toUcs4. Keys under three, such as "ab", "卡号" or
        // two blanks, must fall back to the scan; keys of three or more must be served by the
        // index.
        if (key.toUcs4().size() >= 3) {
            ASSERT_TRUE(found.has_value()) << k;
        } else {
            EXPECT_FALSE(found.has_value()) << k;  // the plain scan serves short keys
            continue;
        }
        EXPECT_EQ(*found, plain) << k;
    }
    // Shows that the comparisons above are not all of empty lists.
    EXPECT_FALSE(scanned({QStringLiteral("ab1")}).isEmpty());
    // Two forms of one typed key: the members of either.
    EXPECT_EQ(*indexed({QStringLiteral("ab1"), QStringLiteral("äbc")}),
              scanned({QStringLiteral("ab1"), QStringLiteral("äbc")}));
}

TEST_F(Trigram, IndexFollowsChangedAddedAndDeletedCardNumbers)
{
    const QStringList key{QStringLiteral("777")};
    // No seeded card number contains 777.
    EXPECT_TRUE(indexed(key)->isEmpty());
    // After this renumbering and the M777 member added below, two cards contain 777. The name
    // change in between must leave the index entry alone.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_bh='N7770' where hy_bh='AB1234'"));
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_name='改名' where hy_bh='N7770'"));
    const QString added = addMember(TestMember().cardNo(QStringLiteral("M777")));
    EXPECT_EQ(indexed(key)->size(), 2);
    EXPECT_EQ(*indexed(key), scanned(key));
    fixtureWrite(QStringLiteral("delete from cy_hyxx where hy_sn=?"), {added});
    // With M777 deleted and AB1234 restored, 777 matches nothing again.
    fixtureWrite(QStringLiteral("update cy_hyxx set hy_bh='AB1234' where hy_bh='N7770'"));
    EXPECT_TRUE(indexed(key)->isEmpty());
    EXPECT_EQ(*indexed({QStringLiteral("B12")}), scanned({QStringLiteral("B12")}));

    // Rebuilding the member table rebuilds its index with it.
    db::recreateTable(QStringLiteral("cy_hyxx"));
    // After the rebuild, the index still serves, so the result is dereferenced. It finds no B12
    // until a new card with B12 is added.
    EXPECT_TRUE(indexed({QStringLiteral("B12")})->isEmpty());
    addMember(TestMember().cardNo(QStringLiteral("QB12")));
    EXPECT_EQ(indexed({QStringLiteral("B12")})->size(), 1);
}

// A file made before the index existed is searched by the plain scan and
// is not changed by opening it.
TEST_F(Trigram, AFileWithoutTheIndexIsScanned)
{
    // Runs only on the file engine, since it uses sqlite_master and vacuum into.
    SKIP_ON_SERVER();
    // Dropping the index table and its three triggers makes the database look like a file made
    // before the index existed.
    fixtureWrite(QStringLiteral("drop table ") + db::trigram::tableName());
    for (const char *trigger : {"_ai", "_ad", "_au"})
        fixtureWrite(QStringLiteral("drop trigger ") + db::trigram::tableName() + QLatin1String(trigger));
    const QString copy = dbPath() + QStringLiteral(".old");
    // vacuum into writes a copy of the current database to the given path.
    db::execSql(QStringLiteral("vacuum into ?"), {copy});

    const db::OpenResult opened = db::openConnection(copy, QStringLiteral("oldFile"));
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    db::useConnection(QStringLiteral("oldFile"));
    EXPECT_FALSE(db::trigram::available());
    EXPECT_FALSE(indexed({QStringLiteral("ab1")}).has_value());
    // Opening the copy created neither the index table nor its triggers: no sqlite_master name
    // starts with the table name.
    EXPECT_EQ(db::scalar(QStringLiteral("select count(*) from sqlite_master where name like ?"),
                         {db::trigram::tableName() + QLatin1Char('%')})
                  .toInt(),
              0);
    // Switches back to the default connection before closing this one.
    db::useConnection(QString());
    db::closeConnection(QStringLiteral("oldFile"));
}

}  // namespace
