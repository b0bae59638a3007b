#pragma once

#include "money.h"

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace veltaro {

// A number of units (sold, bought, in stock): a signed 64-bit count of ten-thousandths of a
// unit. The sales engine rounds every quantity it produces to four decimals, ties to even, so
// purchases, cost of sales and closing stock are computed from the very same quantities and
// their sums are exact.
class Quantity
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Quantity() = default;
    static constexpr Quantity fromRaw(int64_t tenThousandths) { return Quantity(tenThousandths); }
    static constexpr Quantity fromUnits(int64_t units) { return Quantity(checked::mul(units, Scale)); }
    // Rounds a floating number of units to the ten-thousandth, ties to even.
    static Quantity fromDouble(long double units);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    constexpr Quantity operator+(Quantity o) const { return Quantity(checked::add(m_raw, o.m_raw)); }
    constexpr Quantity operator-(Quantity o) const { return Quantity(checked::sub(m_raw, o.m_raw)); }
    constexpr Quantity operator-() const { return Quantity(checked::sub(0, m_raw)); }
    constexpr Quantity &operator+=(Quantity o) { m_raw = checked::add(m_raw, o.m_raw); return *this; }
    constexpr Quantity &operator-=(Quantity o) { m_raw = checked::sub(m_raw, o.m_raw); return *this; }
    // The quantity grown by a percentage (q + q × p / 100), rounded.
    Quantity grownBy(double percent) const;
    // q × numerator / denominator, exact and rounded (days of stock over a 30-day month).
    Quantity scaledBy(int64_t numerator, int64_t denominator) const;

    constexpr auto operator<=>(const Quantity &) const = default;

    // Plain text with a point and four decimals ("12.5000").
    QString toString() const;

private:
    constexpr explicit Quantity(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

// An amount times a quantity (price × units), computed exactly and rounded to the
// ten-thousandth, ties to even.
Money operator*(Money amount, Quantity units);
inline Money operator*(Quantity units, Money amount) { return amount * units; }

// a × b / 10000 for two counts of ten-thousandths when a × b does not fit 64 bits: the factors
// are split at the scale; a result beyond the count throws AmountOverflow.
int64_t multiplyScaledWide(int64_t a, int64_t b);

// a × b / 10000 for two counts of ten-thousandths, exact and rounded half to even. Every price
// × units product of a plan goes through here: when the product fits 64 bits (any plan within
// the entered ranges) it is one checked multiplication and a division by a constant, and only
// a product beyond takes the wide path; nothing ever wraps.
inline int64_t multiplyScaled(int64_t a, int64_t b)
{
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) [[unlikely]]
        return multiplyScaledWide(a, b);
    constexpr int64_t S = 10000;
    int64_t q = product / S; // truncated toward zero
    const int64_t r = product % S;
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > S || (twice == S && (q & 1) != 0))
        q += product < 0 ? -1 : 1;
    return q;
}
// amount × numerator / denominator in extended precision, rounded half to even; the
// product is formed before the division so that whole results come out whole.
Money scaledAmount(Money amount, long double numerator, long double denominator);

inline char *toString(const Quantity &q) { return qstrdup(q.toString().toUtf8().constData()); }

} // namespace veltaro

Q_DECLARE_METATYPE(veltaro::Quantity)
