#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

namespace db {

// A period of whole days, as the date pairs of the screens give it: from
// the first second of its first day to the last second of its last day.
// Moments are stored as "yyyy-MM-dd hh:mm:ss" and days as "yyyy-MM-dd",
// compared as text; this is the one place that turns the days into the two
// values a query compares them with (`column>=? and column<=?`), so a
// record of the last day's evening is never left out.
struct DayRange {
    QDate first;
    QDate last;

    // "yyyy-MM-dd" of the first day: no earlier moment or day is at or after it.
    QString fromText() const;
    // "yyyy-MM-dd 23:59:59" of the last day: every moment and the day itself
    // of the last day are at or before it.
    QString toText() const;
    // Both, in that order, for "between ? and ?" or ">=? and <=?".
    QVariantList binds() const { return {fromText(), toText()}; }
};

}  // namespace db
