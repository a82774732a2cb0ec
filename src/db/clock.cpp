/*
 * When fixedMoment holds a valid moment it replaces the system time for every reader, and all the
 * text forms derive from now(), so fixing it fixes dates and times together.
 */
#include "db/clock.h"

namespace db {
namespace {
QDateTime fixedMoment;
}

QDateTime Clock::now() { return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime(); }
QDate Clock::today() { return now().date(); }
QString Clock::nowText() { return now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
QString Clock::todayText() { return today().toString(QStringLiteral("yyyy-MM-dd")); }
QString Clock::timeText() { return now().toString(QStringLiteral("HH:mm")); }
void Clock::setFixed(const QDateTime &moment) { fixedMoment = moment; }
void Clock::setSystem() { fixedMoment = QDateTime(); }

}  // namespace db
