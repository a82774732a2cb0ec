// Searches of typed text find it as typed: "%", "_" and "\" stand for
// themselves, never for other characters.
#include "db/sql.h"
#include "support/testdb.h"

namespace {

class PatternTest : public DbTest {};

TEST_F(PatternTest, TypedWildcardsFindOnlyRowsContainingThem)
{
    // Each note with a wildcard sits beside one that differs only by lacking it, such as a_b and
    // ab; if the typed mark acted as a wildcard, the second note would be found as well.
    for (const char *note : {"a_b", "ab", "50%", "500", "c\\d", "cd"})
        fixtureWrite(QStringLiteral("insert into cy_log (log_time,a_name,log_note) values ('','',?)"),
                     {QString::fromLatin1(note)});
    struct Case {
        const char *typed;
        const char *anywhere;  // the notes containing it, in id order
        const char *atStart;   // the notes starting with it
    };
    const Case cases[] = {
        {"_", "a_b", ""},
        {"%", "50%", ""},
        {"\\", "c\\d", ""},
        {"a_", "a_b", "a_b"},
        {"50%", "50%", "50%"},
        {"c\\", "c\\d", "c\\d"},
        {"b", "a_b,ab", ""},
    };
    // Appends the escape clause from db::likeEscape to the bound pattern and returns the matched
    // notes in id order, comma-joined, so an empty text means no row matched.
    const auto notes = [](const QString &pattern) {
        QStringList found;
        for (const db::KeyText &row :
             db::keyTexts(QStringLiteral("select id,log_note from cy_log where log_note like ?") + db::likeEscape()
                              + QStringLiteral(" order by id"),
                          {pattern}))
            found << row.text;
        return found.join(QLatin1Char(','));
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(notes(db::containsPattern(typed)), QString::fromLatin1(c.anywhere)) << c.typed;
        // b occurs in two notes but starts neither of them, so its prefix search finds nothing.
        EXPECT_EQ(notes(db::prefixPattern(typed)), QString::fromLatin1(c.atStart)) << c.typed;
    }
}

}  // namespace
