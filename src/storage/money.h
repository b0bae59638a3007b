#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace veltaro {

// A percentage as the plan stores it: 21 means 21 %. Keeping the number of percent in a type
// of its own means nobody divides by 100 twice.
class Percent
{
public:
    constexpr Percent() = default;
    constexpr explicit Percent(double value) : m_value(value) {}
    constexpr double value() const { return m_value; }
    constexpr double fraction() const { return m_value / 100.0; }
    auto operator<=>(const Percent &) const = default;
    QString toString() const;

private:
    double m_value = 0.0;
};

// Reports an amount or quantity too large for its 64-bit count (AmountOverflow, a Spanish
// message): arithmetic on plan figures never wraps around.
[[noreturn]] void throwAmountOverflow();

namespace checked {
constexpr int64_t add(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throwAmountOverflow();
    return r;
}
constexpr int64_t sub(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        throwAmountOverflow();
    return r;
}
constexpr int64_t mul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throwAmountOverflow();
    return r;
}
} // namespace checked

// An amount of money: a signed 64-bit count of ten-thousandths, exactly as stored in the plan.
// Whenever a computed amount is stored it is rounded to the nearest ten-thousandth, ties to
// even; there is no implicit conversion from double. Arithmetic is checked: a result that does
// not fit throws AmountOverflow instead of wrapping.
class Money
{
public:
    static constexpr int64_t Scale = 10000;
    // The range of an amount the user enters (±10¹² in currency units): no business plan comes
    // near it, and sums and products of such amounts over a plan still fit the count.
    static constexpr int64_t MaxEntered = 1000000000000LL;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromUnits(int64_t units) { return Money(checked::mul(units, Scale)); }
    // Rounds a floating amount (in currency units) to the ten-thousandth, ties to even.
    static Money fromDouble(double units);
    static Money fromLongDouble(long double units);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    constexpr Money operator+(Money o) const { return Money(checked::add(m_raw, o.m_raw)); }
    constexpr Money operator-(Money o) const { return Money(checked::sub(m_raw, o.m_raw)); }
    constexpr Money operator-() const { return Money(checked::sub(0, m_raw)); }
    constexpr Money &operator+=(Money o) { m_raw = checked::add(m_raw, o.m_raw); return *this; }
    constexpr Money &operator-=(Money o) { m_raw = checked::sub(m_raw, o.m_raw); return *this; }
    constexpr Money operator*(int64_t n) const { return Money(checked::mul(m_raw, n)); }
    // Product with a floating factor, computed in extended precision and rounded.
    Money times(long double factor) const;
    // The share of this amount given by a percentage (amount × p / 100), rounded.
    Money percentOf(Percent p) const;
    // Exact integer division rounded to the nearest ten-thousandth, ties to even.
    Money dividedBy(int64_t n) const;

    constexpr auto operator<=>(const Money &) const = default;

    // Plain text with a point and four decimals ("-1234.5000"), for logs, tests and files.
    QString toString() const;
    // Parses a plain decimal text ("1234.56", "-0,5"); false when it is not a number.
    static bool parse(const QString &text, Money *out);

private:
    constexpr explicit Money(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

constexpr Money operator*(int64_t n, Money m) { return m * n; }

// QTest finds these by argument-dependent lookup and prints values when a comparison fails.
inline char *toString(const Money &m) { return qstrdup(m.toString().toUtf8().constData()); }
inline char *toString(const Percent &p) { return qstrdup(p.toString().toUtf8().constData()); }

// Rounds an exact quotient a / b of integers to the nearest integer, ties to even.
int64_t roundedDivision(int64_t a, int64_t b);
// Rounds a floating value to the nearest integer, ties to even; throws AmountOverflow when the
// result does not fit 64 bits (or is not a number).
int64_t roundHalfEven(long double value);

} // namespace veltaro

Q_DECLARE_METATYPE(veltaro::Money)
Q_DECLARE_METATYPE(veltaro::Percent)
