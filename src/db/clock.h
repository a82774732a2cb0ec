#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {

// The one clock of the programs. Tests fix it to any moment; the programs
// read the system time.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    static QString nowText();    // "yyyy-MM-dd hh:mm:ss"
    static QString todayText();  // "yyyy-MM-dd"
    static QString timeText();   // "HH:mm"

    // Fixes the clock at a moment (tests); setSystem returns to system time.
    static void setFixed(const QDateTime &moment);
    static void setSystem();
};

}  // namespace db
