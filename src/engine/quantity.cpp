/*
 * Arithmetic on quantities held as ten-thousandths and on their products with Money, rounding half
 * to even throughout. Overflow throws instead of wrapping. multiplyScaledWide is the slow path
 * that multiplyScaled takes when the 64-bit product overflows. scaledAmount handles proportions in
 * extended precision.
 */
#include "quantity.h"

#include <cstdlib>

namespace veltaro {

Quantity Quantity::fromDouble(long double units)
{
    return Quantity(roundHalfEven(units * Scale));
}

Quantity Quantity::grownBy(double percent) const
{
    const long double r = static_cast<long double>(m_raw);
    // One unit (raw 10 000) grown by 2,5 % gives raw 10 250.
    return Quantity(roundHalfEven(r + r * percent / 100.0L));
}

Quantity Quantity::scaledBy(int64_t numerator, int64_t denominator) const
{
    return Quantity(roundedDivision(checked::mul(m_raw, numerator), denominator));
}

QString Quantity::toString() const
{
    const int64_t a = std::llabs(m_raw);
    // The fractional part is padded to four digits, so raw 5 gives "0.0005" and raw −125 000 gives
    // "-12.5000".
    return QStringLiteral("%1%2.%3")
        .arg(m_raw < 0 ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QLatin1Char('0'));
}

int64_t multiplyScaledWide(int64_t a, int64_t b)
{
    // Split both factors at the scale so that no partial product overflows for any amount
    // and quantity a plan can hold: (aq·S + ar)(bq·S + br) / S.
    constexpr uint64_t S = 10000;
    const bool negative = (a < 0) != (b < 0);
    const uint64_t ua = a < 0 ? uint64_t(0) - uint64_t(a) : uint64_t(a);
    const uint64_t ub = b < 0 ? uint64_t(0) - uint64_t(b) : uint64_t(b);
    // For example, 12 345 678 splits into aq 1 234 and ar 5 678, so every partial product stays
    // far smaller than the full product.
    const uint64_t aq = ua / S, ar = ua % S;
    const uint64_t bq = ub / S, br = ub % S;
    const uint64_t low = ar * br;
    // aq·bq·S + aq·br + ar·bq + low / S, checked: a product beyond 2⁶³ has no count.
    uint64_t whole = 0;
    uint64_t term = 0;
    if (__builtin_mul_overflow(aq, bq, &term) || __builtin_mul_overflow(term, S, &whole)
        || __builtin_add_overflow(whole, aq * br, &whole) || __builtin_add_overflow(whole, ar * bq, &whole)
        || __builtin_add_overflow(whole, low / S, &whole))
        throwAmountOverflow();
    const uint64_t rest = low % S;
    // Half to even: a remainder above half rounds up, and one of exactly half (5 000) rounds up
    // only when whole is odd.
    if (2 * rest > S || (2 * rest == S && (whole & 1)))
        ++whole;
    // The magnitude must fit a positive int64_t before the sign is applied.
    if (whole > uint64_t(INT64_MAX))
        throwAmountOverflow();
    const int64_t result = int64_t(whole);
    return negative ? -result : result;
}

Money operator*(Money amount, Quantity units)
{
    return Money::fromRaw(multiplyScaled(amount.raw(), units.raw()));
}

Money scaledAmount(Money amount, long double numerator, long double denominator)
{
    // A zero denominator gives a zero amount instead of dividing.
    if (denominator == 0)
        return Money();
    return Money::fromRaw(roundHalfEven(static_cast<long double>(amount.raw()) * numerator / denominator));
}

} // namespace veltaro
