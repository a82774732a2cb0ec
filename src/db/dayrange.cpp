/*
 * Formats a DayRange's two dates as the text bounds its queries compare stored moments with.
 */
#include "db/dayrange.h"

namespace db {

QString DayRange::fromText() const { return first.toString(QStringLiteral("yyyy-MM-dd")); }

QString DayRange::toText() const { return last.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"); }

}  // namespace db
