#pragma once
#include <iosfwd>

// How a failing assertion shows Qt's values and Money: as text a reader
// knows ("会员", 2026-03-15, ￥12.50), not as the object's bytes. Every test
// program is built with this header included first, so the printers are
// found wherever a value is compared.
class QString;
class QDate;
class QDateTime;
class QVariant;

void PrintTo(const QString &value, std::ostream *out);
void PrintTo(const QDate &value, std::ostream *out);
void PrintTo(const QDateTime &value, std::ostream *out);
void PrintTo(const QVariant &value, std::ostream *out);

namespace db {
class Money;
void PrintTo(const Money &value, std::ostream *out);
}  // namespace db
