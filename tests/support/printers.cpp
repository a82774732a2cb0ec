/*
 * Gives GoogleTest readable text for Qt values and Money. Each PrintTo writes one value to the
 * stream, and the QVariant printer names the held type, then hands the value to the matching
 * printer below or to its string form, so a failed comparison shows text instead of raw bytes.
 */
#include "support/printers.h"

#include "db/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <ostream>

void PrintTo(const QString &value, std::ostream *out)
{
    // A null string prints as null QString and an empty non-null one as "", so a failure shows
    // which of the two was compared.
    if (value.isNull()) {
        *out << "null QString";
        return;
    }
    *out << '"' << value.toStdString() << '"';
}

void PrintTo(const QDate &value, std::ostream *out)
{
    if (!value.isValid()) *out << (value.isNull() ? "null QDate" : "invalid QDate");
    else *out << value.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

void PrintTo(const QDateTime &value, std::ostream *out)
{
    if (!value.isValid()) *out << (value.isNull() ? "null QDateTime" : "invalid QDateTime");
    else *out << value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
}

void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << "QVariant(" << (value.isValid() ? value.metaType().name() : "invalid");
    if (value.isNull()) {
        *out << ", null)";
        return;
    }
    *out << ", ";
    // Money, QDate and QDateTime are checked before the general string conversion so they keep
    // their own formats; a type with no string form prints as a question mark.
    if (value.metaType() == QMetaType::fromType<db::Money>()) db::PrintTo(value.value<db::Money>(), out);
    else if (value.metaType() == QMetaType::fromType<QDate>()) PrintTo(value.toDate(), out);
    else if (value.metaType() == QMetaType::fromType<QDateTime>()) PrintTo(value.toDateTime(), out);
    else if (value.canConvert<QString>()) PrintTo(value.toString(), out);
    else *out << "?";
    *out << ')';
}

namespace db {
// Declared in namespace db next to Money, so argument-dependent lookup finds it when a Money is
// printed.
void PrintTo(const Money &value, std::ostream *out) { *out << "Money(" << value.toPlain().toStdString() << ')'; }
}  // namespace db
