#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace db {

// An amount of money, a quantity of goods, a discount rate or points: a
// fixed-point value with four decimals, stored in INTEGER columns as
// ten-thousandths. Products are rounded half-up (away from zero) to four
// decimals; display rounds half-up to two.
class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.raw_ = tenThousandths; return m; }
    static constexpr Money fromInt(int64_t whole) { return fromRaw(whole * Scale); }
    // Nearest four-decimal value of a double (half away from zero).
    static Money fromDouble(double value);
    // What an operator types: optional sign, digits, optional point and
    // decimals, optional "￥" or thousands commas. Blank or anything else
    // gives nothing. More than four decimals are rounded half-up.
    static std::optional<Money> parse(const QString &text);
    // A database value: NULL or empty is zero.
    static Money fromDb(const QVariant &value);

    constexpr int64_t raw() const { return raw_; }
    QVariant toDb() const { return QVariant::fromValue<qlonglong>(raw_); }
    double toDouble() const { return double(raw_) / Scale; }
    bool isZero() const { return raw_ == 0; }

    // Whole part, truncated toward zero (points earned from an amount).
    int64_t truncated() const { return raw_ / Scale; }
    Money roundedTo2() const;

    // "1234.5" style plain text with up to four decimals, trailing zeros dropped
    // after the second ("1234.50", "0.00", "-3.1250").
    QString toPlain() const;
    // Two decimals, half-up, no grouping: "1234.50".
    QString toFixed2() const;
    // "￥1,234.50"
    QString display() const;

    Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    Money operator-() const { return fromRaw(-raw_); }
    Money &operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money &operator-=(Money o) { raw_ -= o.raw_; return *this; }
    // Product of two fixed-point values (price x quantity, price x rate).
    Money operator*(Money o) const;
    Money operator*(int64_t n) const { return fromRaw(raw_ * n); }
    // Quotient, rounded half-up to four decimals; a zero divisor gives zero.
    Money operator/(Money o) const;

    bool operator==(Money o) const { return raw_ == o.raw_; }
    bool operator!=(Money o) const { return raw_ != o.raw_; }
    bool operator<(Money o) const { return raw_ < o.raw_; }
    bool operator<=(Money o) const { return raw_ <= o.raw_; }
    bool operator>(Money o) const { return raw_ > o.raw_; }
    bool operator>=(Money o) const { return raw_ >= o.raw_; }

private:
    int64_t raw_ = 0;
};

}  // namespace db

Q_DECLARE_METATYPE(db::Money)
