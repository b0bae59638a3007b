#include "money.h"

#include "errors.h"

#include <QRegularExpression>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace veltaro {

void throwAmountOverflow()
{
    throw AmountOverflow();
}

int64_t roundHalfEven(long double value)
{
    // 2⁶³ − 1 is exact in long double. Below it in magnitude, rounding cannot pass it (the
    // result is at most the next whole number, which is 2⁶³ − 1 at most), so one check before
    // rounding covers the result too; NaN fails it as well.
    constexpr long double limit = 9223372036854775807.0L;
    if (!(std::fabs(value) < limit))
        throwAmountOverflow();
    // The default rounding mode rounds to nearest with ties to even; rint honours it. nearbyint
    // would too, but it saves and restores the floating-point environment on every call, some
    // thirty times slower, and a recalculation rounds tens of thousands of amounts.
    long double r = std::rintl(value);
    if (std::fegetround() != FE_TONEAREST) {
        long double f = std::floor(value);
        long double diff = value - f;
        if (diff > 0.5L)
            r = f + 1;
        else if (diff < 0.5L)
            r = f;
        else
            r = std::fmod(f, 2.0L) == 0 ? f : f + 1;
    }
    return static_cast<int64_t>(r);
}

int64_t roundedDivision(int64_t a, int64_t b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    int64_t q = a / b;
    int64_t r = a % b;
    if (r == 0)
        return q;
    // Work with the magnitude of the remainder: q is truncated toward zero.
    int64_t twice = 2 * std::llabs(r);
    int sign = (a < 0) ? -1 : 1;
    if (twice > b || (twice == b && (q % 2 != 0)))
        q += sign;
    return q;
}

Money Money::fromDouble(double units)
{
    return fromLongDouble(static_cast<long double>(units));
}

Money Money::fromLongDouble(long double units)
{
    return Money(roundHalfEven(units * Scale));
}

Money Money::times(long double factor) const
{
    return Money(roundHalfEven(static_cast<long double>(m_raw) * factor));
}

Money Money::percentOf(Percent p) const
{
    return Money(roundHalfEven(static_cast<long double>(m_raw) * p.value() / 100.0L));
}

Money Money::dividedBy(int64_t n) const
{
    return Money(roundedDivision(m_raw, n));
}

QString Money::toString() const
{
    const int64_t a = std::llabs(m_raw);
    return QStringLiteral("%1%2.%3")
        .arg(m_raw < 0 ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QLatin1Char('0'));
}

bool Money::parse(const QString &text, Money *out)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return false;
    const int dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    for (QChar c : whole + frac)
        if (!c.isDigit())
            return false;
    if (whole.size() > 14)
        return false;
    // Beyond four decimals the value is rounded, ties to even, like any stored amount.
    int64_t raw = whole.toLongLong() * Scale;
    QString four = frac.left(4).leftJustified(4, QLatin1Char('0'));
    raw += four.toLongLong();
    if (frac.size() > 4) {
        const QString rest = frac.mid(4);
        const int first = rest.at(0).digitValue();
        const bool beyondHalf = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > 5 || (first == 5 && (beyondHalf || raw % 2 != 0)))
            raw += 1;
    }
    *out = Money(negative ? -raw : raw);
    return true;
}

QString Percent::toString() const
{
    return QString::number(m_value, 'g', 15) + QStringLiteral(" %");
}

} // namespace veltaro
