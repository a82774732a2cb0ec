/*
 * Turns the ticked AdvancedCriteria into SQL conditions on the member table "a". Each condition is
 * appended to one db::Statement, and its values are bound in the same order as their placeholders.
 * Each add helper returns at once when its criterion is off, so unticked criteria leave the
 * statement untouched. birthdayBounds and typedWholeNumber are also used on their own: one for the
 * birthday condition, the other for refusing bad text in the number boxes.
 */
#include "members/core/advancedquery.h"

#include "db/money.h"
#include "db/routines.h"

namespace members {
namespace {

// Pads to two digits: 3 gives "03", and 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

void addContains(db::Statement &s, const AdvancedCriteria::Text &t, const char *column, bool typed = true)
{
    if (!t.on) return;
    // Only typed texts are trimmed and cleaned; the fitness need comes from a list and is searched
    // as given.
    const QString text = typed ? db::cleanInput(t.text.trimmed()) : t.text;
    // likeEscape() supplies the text that follows the placeholder, and containsPattern() builds
    // the bound pattern for a search anywhere in the column.
    s.sql += QStringLiteral(" and a.%1 like ?%2 ").arg(QLatin1String(column), db::likeEscape());
    s.binds << db::containsPattern(text);
}

void addEquals(db::Statement &s, const AdvancedCriteria::Text &t, const char *column)
{
    if (!t.on) return;
    s.sql += QStringLiteral(" and a.%1=? ").arg(QLatin1String(column));
    s.binds << t.text;
}

// Dates are text; an empty or missing date lies outside every range.
void addRange(db::Statement &s, const DateRange &r, const char *column)
{
    if (!r.on) return;
    // Both ends are inclusive; yyyy-MM-dd text sorts in the same order as the dates it holds.
    s.sql += QStringLiteral(" and a.%1>=? and a.%1<=? ").arg(QLatin1String(column));
    s.binds << r.from.toString(QStringLiteral("yyyy-MM-dd")) << r.to.toString(QStringLiteral("yyyy-MM-dd"));
}

QString comparison(const QString &op)
{
    // Any operator other than "<" or "=" falls back to ">", so only these three can reach the SQL
    // text.
    if (op == QLatin1String("<") || op == QLatin1String("=")) return op;
    return QStringLiteral(">");
}

void addNumber(db::Statement &s, const NumberCriterion &n, const char *column, bool money)
{
    if (!n.on) return;
    s.sql += QStringLiteral(" and a.%1%2? ").arg(QLatin1String(column), comparison(n.op));
    // Spent and points are whole units converted through Money to their stored form; visits are
    // bound as the plain count.
    s.binds << (money ? db::Money::fromInt(n.value).toDb() : n.value);
}

}  // namespace

BirthdayBounds birthdayBounds(int month1, int day1, int month2, int day2)
{
    // birthdayBounds(3, 5, 0, 20) gives "03-05" to "03-20", because the second bound borrows month
    // 03. With both months 0, both bounds stay empty.
    QString month = month1 > 0 ? twoDigits(month1) : QString();
    QString day = day1 > 0 ? twoDigits(day1) : QString();
    BirthdayBounds b;
    if (!month.isEmpty() && !day.isEmpty()) b.from = month + QLatin1Char('-') + day;
    if (month2 > 0) month = twoDigits(month2);
    if (day2 > 0) day = twoDigits(day2);
    if (!month.isEmpty() && !day.isEmpty()) b.to = month + QLatin1Char('-') + day;
    return b;
}

std::optional<qint64> typedWholeNumber(const QString &typed, int maxDigits)
{
    const QString text = typed.trimmed();
    // A blank box counts as 0, so it always passes.
    if (text.isEmpty()) return 0;
    // With maxDigits 5, "123456" is refused before any character is checked.
    if (text.size() > maxDigits) return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return text.toLongLong();
}

QString wholeNumberRefusal(const QString &caption, const QString &typed, int maxDigits)
{
    // An optional holding 0 still counts as a number; only nullopt leads to the refusal.
    if (typedWholeNumber(typed, maxDigits)) return QString();
    return QStringLiteral("%1只能填写不超过%2位的整数！").arg(caption).arg(maxDigits);
}

db::Statement advancedConditions(const AdvancedCriteria &c)
{
    db::Statement s;
    addContains(s, c.cardNo, "hy_bh");
    addContains(s, c.name, "hy_name");
    addContains(s, c.shortCode, "hy_jm");
    addContains(s, c.mobile, "hy_mobile");
    addContains(s, c.tele, "hy_tele");
    addContains(s, c.locker, "yg_sn");
    addContains(s, c.note, "hy_note");
    addContains(s, c.need, "js_name", false);
    addEquals(s, c.cardType, "hk_sn");
    addEquals(s, c.sex, "hy_sex");
    if (c.statusOn && c.statusIndex > 0) {
        s.sql += QStringLiteral(" and a.hy_status=? ");
        // The list index is shifted down by one: 1 "正常" is stored as status 0, 2 as 1 and 3 as 2.
        // Index 0 adds no condition.
        s.binds << qint64(c.statusIndex - 1);
    }
    addEquals(s, c.coach, "hy_jl");
    addEquals(s, c.consultant, "hy_hjgw");
    addRange(s, c.joined, "hy_jrrq");
    addRange(s, c.opened, "hy_kkrq");
    addRange(s, c.expires, "hy_dqrq");
    if (c.birthdayOn) {
        const BirthdayBounds b = birthdayBounds(c.month1, c.day1, c.month2, c.day2);
        // Two empty bounds find the members whose birthday is stored empty.
        s.sql += QStringLiteral(" and a.hy_sr>=? and a.hy_sr<=? ");
        // An empty bound is bound as the empty text, never as NULL.
        s.binds << (b.from.isEmpty() ? QStringLiteral("") : b.from) << (b.to.isEmpty() ? QStringLiteral("") : b.to);
    }
    addNumber(s, c.visits, "hy_xfcs", false);
    addNumber(s, c.spent, "hy_zje", true);
    addNumber(s, c.points, "hy_jf", true);
    // Finds the members whose coach is null or only blanks.
    if (c.withoutCoach) s.sql += QStringLiteral(" and (a.hy_jl is null or trim(a.hy_jl)='') ");
    return s;
}

}  // namespace members
