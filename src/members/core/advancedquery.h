#pragma once
#include "db/sql.h"

#include <QDate>
#include <QString>

#include <optional>

// The advanced member query: criteria on member columns, each used only
// when ticked, all of them together (and).
namespace members {

// A comparison of a number criterion: ">", "<" or "=".
struct NumberCriterion {
    bool on = false;
    QString op = QStringLiteral(">");
    qint64 value = 0;
};

struct DateRange {
    bool on = false;
    QDate from, to;
};

struct AdvancedCriteria {
    // Texts as typed; searched anywhere in the column.
    struct Text {
        bool on = false;
        QString text;
    };
    Text cardNo, name, shortCode, mobile, tele, locker, note;
    Text need;               // fitness need (js_name), the list's text
    Text cardType;           // hk_sn of the chosen card type
    Text sex;                // "男" / "女"
    bool statusOn = false;
    int statusIndex = 0;     // 0 "全部", 1 "正常", 2 "禁用", 3 "注销"
    Text coach, consultant;  // names as listed
    DateRange joined, opened, expires;
    bool birthdayOn = false;
    int month1 = 0, day1 = 0, month2 = 0, day2 = 0;
    NumberCriterion visits;  // hy_xfcs
    NumberCriterion spent;   // hy_zje, whole yuan
    NumberCriterion points;  // hy_jf, whole points
    bool withoutCoach = false;
};

// The birthday bounds "MM-dd" of the criterion: a month or day above 0
// with two digits; the second bound keeps the first's month or day where
// its own is 0; a bound without both month and day is empty.
struct BirthdayBounds {
    QString from, to;
};
BirthdayBounds birthdayBounds(int month1, int day1, int month2, int day2);

// A number as typed in one of the dialog's number boxes: empty is 0, else
// one to maxDigits digits (blanks around them aside). Anything else ("abc",
// "1e400", more digits than the box holds) is no number.
std::optional<qint64> typedWholeNumber(const QString &typed, int maxDigits);
// The refusal for a number box whose caption is given ("刷卡次数") and
// whose text is no number of at most maxDigits digits; empty when it is.
QString wholeNumberRefusal(const QString &caption, const QString &typed, int maxDigits);

// The conditions of the ticked criteria, each starting with " and ", on
// the member table "a", every value bound. Typed texts are trimmed and
// cleaned (cleanInput) first.
db::Statement advancedConditions(const AdvancedCriteria &criteria);

}  // namespace members
