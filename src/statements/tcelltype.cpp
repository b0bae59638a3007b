/*
 * Converts, adds and prints the values held in table cells. CellValue holds one of several kinds,
 * converts between integer, currency and float, and promotes mixed sums to the widest kind. A
 * number format mask is split at semicolons outside quotes into positive, negative and zero
 * sections. The chosen section is parsed into digit placeholders, the value is rounded to that
 * section's decimals, and render lays the digits out with the locale's separators. FormatCellText
 * chooses between plain text and a mask for each cell.
 */
#include "tcelltype.h"

#include "country.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace veltaro {

// Empty, Null and empty text count as blank; Undefined and every number, zero included, do not.
bool CellValue::isBlank() const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return true;
    case Kind::Text:
        return std::get<QString>(m_value).isEmpty();
    default:
        return false;
    }
}

QString CellValue::text() const
{
    return isText() ? std::get<QString>(m_value) : QString();
}

// Currency and Float truncate toward zero, so a currency of −1.5 gives −1.
qint64 CellValue::toInteger() const
{
    switch (kind()) {
    case Kind::Integer: return std::get<qint64>(m_value);
    case Kind::Currency: return std::get<Money>(m_value).raw() / Money::Scale;
    case Kind::Float: return qint64(std::get<double>(m_value));
    default: return 0;
    }
}

Money CellValue::toMoney() const
{
    switch (kind()) {
    case Kind::Integer: return Money::fromUnits(std::get<qint64>(m_value));
    case Kind::Currency: return std::get<Money>(m_value);
    case Kind::Float: return Money::fromDouble(std::get<double>(m_value));
    default: return Money();
    }
}

double CellValue::toDouble() const
{
    switch (kind()) {
    case Kind::Integer: return double(std::get<qint64>(m_value));
    case Kind::Currency: return std::get<Money>(m_value).toDouble();
    case Kind::Float: return std::get<double>(m_value);
    default: return 0.0;
    }
}

// Promotion works as follows: any Float makes the result a Float, otherwise any Currency makes it
// a Currency, otherwise it is an Integer. An Integer plus a Currency is therefore a Currency. A
// non-number on either side gives no value.
std::optional<CellValue> CellValue::plus(const CellValue &other) const
{
    if (!isNumber() || !other.isNumber())
        return std::nullopt;
    if (kind() == Kind::Float || other.kind() == Kind::Float)
        return number(toDouble() + other.toDouble());
    if (kind() == Kind::Currency || other.kind() == Kind::Currency)
        return CellValue(toMoney() + other.toMoney());
    return integer(toInteger() + other.toInteger());
}

// The other operand is negated within its own kind and then added, so minus follows plus's
// promotion rules and its check on this operand.
std::optional<CellValue> CellValue::minus(const CellValue &other) const
{
    if (!other.isNumber())
        return std::nullopt;
    CellValue negated = other;
    switch (other.kind()) {
    case Kind::Integer: negated.m_value = -std::get<qint64>(other.m_value); break;
    case Kind::Currency: negated.m_value = -std::get<Money>(other.m_value); break;
    default: negated.m_value = -std::get<double>(other.m_value); break;
    }
    return plus(negated);
}

// Text is quoted and a Float is suffixed 'f' with 17 significant digits, so the kinds stay
// distinguishable: '1' is text, 1 is an integer.
QString CellValue::toString() const
{
    switch (kind()) {
    case Kind::Empty: return QStringLiteral("empty");
    case Kind::Null: return QStringLiteral("null");
    case Kind::Undefined: return QStringLiteral("undefined");
    case Kind::Text: return QLatin1Char('\'') + text() + QLatin1Char('\'');
    case Kind::Integer: return QString::number(toInteger());
    case Kind::Currency: return toMoney().toString();
    case Kind::Float: return QString::number(toDouble(), 'g', 17) + QLatin1Char('f');
    }
    return {};
}

namespace {

// One section of a format mask, taken apart.
struct MaskSection
{
    QString prefix;       // literals before the first digit placeholder
    QString suffix;       // literals after it
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Each '0' before the point raises minIntegerDigits. After the point, every placeholder raises
// maxDecimals and each '0' lifts minDecimals to match it. "#,##0.0#" therefore gives thousands,
// one integer digit and one to two decimals. Only the first '.' is the point; a later one is a
// literal. Quoted text is literal, and an unclosed quote takes the rest of the mask.
MaskSection parseSection(const QString &mask)
{
    MaskSection s;
    bool afterPoint = false;
    bool started = false;
    // Literals before the first placeholder form the prefix; every later literal, even one between
    // placeholders, goes to the suffix.
    auto literal = [&](QChar c) {
        if (started)
            s.suffix += c;
        else
            s.prefix += c;
    };
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            const QString quoted = mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            for (QChar q : quoted)
                literal(q);
            if (end < 0)
                break;
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            started = true;
            s.hasDigits = true;
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == QLatin1Char('0'))
                    s.minDecimals = s.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++s.minIntegerDigits;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        } else {
            literal(c);
        }
    }
    return s;
}

// The digits of a rounded absolute value: integer part and decimals (maxDecimals of them).
struct Digits
{
    QString integer;
    QString decimals;
    // True when the rounded digits are all zero, which tells formatWithMask to drop the sign.
    bool isZero() const
    {
        for (QChar c : integer + decimals)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

// The raw value holds four decimals. At four or more decimals the digits are exact, padded with
// zeros. Below four, the absolute raw value is rounded half up, which is half away from zero. With
// 2 decimals, raw 12345 gives 123 (remainder 45, and 90 < 100) while raw 12350 gives 124, shown as
// 1.23 and 1.24.
Digits digitsOf(Money value, int decimals)
{
    const qint64 raw = std::llabs(value.raw());
    Digits d;
    if (decimals >= 4) {
        d.integer = QString::number(raw / Money::Scale);
        d.decimals = QStringLiteral("%1").arg(raw % Money::Scale, 4, 10, QLatin1Char('0'))
            + QString(decimals - 4, QLatin1Char('0'));
        return d;
    }
    qint64 divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    qint64 q = raw / divisor;
    if (2 * (raw % divisor) >= divisor)
        ++q;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    d.integer = QString::number(q / scale);
    if (decimals > 0)
        d.decimals = QStringLiteral("%1").arg(q % scale, decimals, 10, QLatin1Char('0'));
    return d;
}

Digits digitsOf(double value, int decimals)
{
    const long double a = std::fabs(static_cast<long double>(value));
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Half away from zero on the shown decimals; the tiny nudge keeps values such as 2.675
    // (held as 2.67499…) where a reader expects them.
    const long double scaled = std::floor(a * scale + 0.5L + 1e-9L);
    const QString all = QString::number(double(scaled), 'f', 0);
    Digits d;
    if (decimals == 0) {
        d.integer = all;
        return d;
    }
    // Padding keeps a digit before the point: 0.05 at 2 decimals scales to 5, pads to "005" and
    // splits into "0" and "05".
    const QString padded = all.rightJustified(decimals + 1, QLatin1Char('0'));
    d.integer = padded.left(padded.size() - decimals);
    d.decimals = padded.right(decimals);
    return d;
}

QString render(const MaskSection &s, Digits d, bool negative, const QLocale &locale)
{
    // A section without placeholders prints only its literals and the sign.
    if (!s.hasDigits)
        return (negative ? QStringLiteral("-") : QString()) + s.prefix + s.suffix;
    // Decimals beyond the required ones are shown only when they are not zero.
    while (d.decimals.size() > s.minDecimals && d.decimals.endsWith(QLatin1Char('0')))
        d.decimals.chop(1);
    QString integer = d.integer;
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    // With no '0' before the point, a zero integer part vanishes, so "#.00" prints 0.5 as ".50".
    if (integer == QLatin1String("0") && s.minIntegerDigits == 0)
        integer.clear();
    if (integer.size() < s.minIntegerDigits)
        integer = integer.rightJustified(s.minIntegerDigits, QLatin1Char('0'));
    if (s.thousands)
        integer = groupThousands(integer, locale.groupSeparator());
    QString number = integer;
    if (!d.decimals.isEmpty())
        number += locale.decimalPoint() + d.decimals;
    return (negative ? QStringLiteral("-") : QString()) + s.prefix + number + s.suffix;
}

// A ';' inside quotes stays in its section, and the quotes are kept so parseSection still sees
// them. An empty mask yields one empty section.
QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

template <typename Number>
QString formatWithMask(const QString &mask, Number value, bool negative, bool zero, const QLocale &locale)
{
    const QStringList sections = splitSections(mask);
    QString chosen = sections.at(0);
    bool signInSection = false;
    // A non-empty negative section replaces the sign with its own literals. The zero section is
    // checked only when the negative one was not taken, and missing or empty sections fall back to
    // the first.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        chosen = sections.at(1);
        signInSection = true;
    } else if (zero && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        chosen = sections.at(2);
    }
    const MaskSection s = parseSection(chosen);
    const Digits d = digitsOf(value, s.maxDecimals);
    // A negative amount that rounds to nothing shows no sign.
    const bool showSign = negative && !signInSection && !d.isZero();
    return render(s, d, showSign, locale);
}

} // namespace

QString FormatNumberMask(const QString &mask, Money value, const QLocale &locale)
{
    return formatWithMask(mask, value, value.raw() < 0, value.isZero(), locale);
}

QString FormatNumberMask(const QString &mask, double value, const QLocale &locale)
{
    // For a double, −0.0 counts as zero but not as negative.
    return formatWithMask(mask, value, value < 0, value == 0.0, locale);
}

QString FormatCellText(const TCellType &cell, const QLocale &locale)
{
    const CellValue &v = cell.Value;
    if (v.isBlank())
        return {};
    if (v.isUndefined())
        return CellValue::undefinedText();
    // Without a format, a currency prints its significant decimals through "0.####", so 2.5000
    // shows as 2.5 where the locale uses '.'. A float prints 15 significant digits with the
    // locale's decimal point.
    if (cell.Format.isEmpty()) {
        switch (v.kind()) {
        case CellValue::Kind::Text:
            return v.text();
        case CellValue::Kind::Integer:
            return QString::number(v.toInteger());
        case CellValue::Kind::Currency:
            // Plain amounts show their significant decimals only.
            return FormatNumberMask(QStringLiteral("0.####"), v.toMoney(), locale);
        case CellValue::Kind::Float: {
            QString t = QString::number(v.toDouble(), 'g', 15);
            t.replace(QLatin1Char('.'), locale.decimalPoint());
            return t;
        }
        default:
            return {};
        }
    }
    switch (v.kind()) {
    // Integers go through toMoney, so a mask formats them the same way as currency amounts.
    case CellValue::Kind::Integer:
    case CellValue::Kind::Currency:
        return FormatNumberMask(cell.Format, v.toMoney(), locale);
    case CellValue::Kind::Float:
        return FormatNumberMask(cell.Format, v.toDouble(), locale);
    case CellValue::Kind::Text:
        // A text is never read back as a number: under a number format it is a fault.
        return QStringLiteral("ERROR");
    default:
        return {};
    }
}

} // namespace veltaro
