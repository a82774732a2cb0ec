#include "db/money.h"

#include <QLocale>
#include <cmath>

namespace db {
namespace {

// Divides rounding half away from zero.
int64_t divRound(__int128 num, __int128 den)
{
    if (den == 0) return 0;
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= den) q += (num < 0 ? -1 : 1);
    return int64_t(q);
}

QString groupDigits(const QString &digits)
{
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        out.append(digits.at(i));
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out.append(QLatin1Char(','));
    }
    return out;
}

}  // namespace

Money Money::fromDouble(double value)
{
    double scaled = value * Scale;
    return fromRaw(int64_t(scaled < 0 ? std::ceil(scaled - 0.5 - 1e-9) : std::floor(scaled + 0.5 + 1e-9)));
}

std::optional<Money> Money::parse(const QString &input)
{
    QString text = input.trimmed();
    text.remove(QChar(0xFFE5));
    text.remove(QLatin1Char(','));
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    int pos = 0;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        pos = 1;
    }
    __int128 whole = 0;
    int wholeDigits = 0;
    while (pos < text.size() && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        whole = whole * 10 + (text.at(pos).unicode() - '0');
        if (whole > (__int128(1) << 62) / Scale) return std::nullopt;
        ++pos;
        ++wholeDigits;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        ++pos;
        while (pos < text.size() && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
            int d = text.at(pos).unicode() - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
            } else if (fracDigits == 4) {
                roundUp = d >= 5;
            }
            ++fracDigits;
            ++pos;
        }
    }
    if (pos != text.size() || (wholeDigits == 0 && fracDigits == 0)) return std::nullopt;
    for (int i = std::min(fracDigits, 4); i < 4; ++i) frac *= 10;
    __int128 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    return fromRaw(int64_t(negative ? -raw : raw));
}

Money Money::fromDb(const QVariant &value)
{
    if (value.isNull()) return Money();
    bool ok = false;
    qlonglong n = value.toLongLong(&ok);
    if (ok && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::QString) return fromRaw(n);
    if (value.typeId() == QMetaType::QString) {
        if (value.toString().isEmpty()) return Money();
        // INTEGER columns hand back text only for values written as text.
        qlonglong t = value.toString().toLongLong(&ok);
        if (ok) return fromRaw(t);
    }
    return fromRaw(int64_t(std::llround(value.toDouble())));
}

Money Money::roundedTo2() const { return fromRaw(divRound(raw_, 100) * 100); }

Money Money::operator*(Money o) const { return fromRaw(divRound(__int128(raw_) * o.raw_, Scale)); }

Money Money::operator/(Money o) const
{
    if (o.raw_ == 0) return Money();
    return fromRaw(divRound(__int128(raw_) * Scale, o.raw_));
}

QString Money::toFixed2() const
{
    int64_t cents = divRound(raw_, 100);
    bool negative = cents < 0;
    uint64_t a = negative ? uint64_t(-cents) : uint64_t(cents);
    return QStringLiteral("%1%2.%3").arg(negative ? QStringLiteral("-") : QString())
        .arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toPlain() const
{
    bool negative = raw_ < 0;
    uint64_t a = negative ? uint64_t(-raw_) : uint64_t(raw_);
    QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QLatin1Char('0'));
    while (frac.size() > 2 && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    return QStringLiteral("%1%2.%3").arg(negative ? QStringLiteral("-") : QString()).arg(a / Scale).arg(frac);
}

QString Money::display() const
{
    int64_t cents = divRound(raw_, 100);
    bool negative = cents < 0;
    uint64_t a = negative ? uint64_t(-cents) : uint64_t(cents);
    return QStringLiteral("%1￥%2.%3").arg(negative ? QStringLiteral("-") : QString())
        .arg(groupDigits(QString::number(a / 100))).arg(a % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace db
