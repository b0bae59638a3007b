/*
 * Maps the build's country code to the Spain or Mexico variant and formats numbers and amounts in
 * that variant's Spanish locale. formatNumber prints the absolute value through the C locale,
 * regroups the whole digits with groupThousands and puts in the variant's decimal point. It adds
 * the sign only when a nonzero digit shows. formatCurrency then places the symbol the way the
 * variant writes it.
 */
#include "country.h"

#include "buildinfo.h"

#include <algorithm>
#include <cmath>

namespace veltaro {

QString GetCountry()
{
    const QString code = QStringLiteral(VELTARO_COUNTRY_CODE);
    // An empty build code falls back to Spain.
    return code.isEmpty() ? QStringLiteral("ES") : code;
}

Country buildCountry()
{
    return countryFromCode(GetCountry());
}

QString countryCode(Country c)
{
    return c == Country::MX ? QStringLiteral("MX") : QStringLiteral("ES");
}

Country countryFromCode(const QString &code)
{
    // Anything but MX, in any letter case and empty included, reads as Spain.
    return code.compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0 ? Country::MX : Country::ES;
}

const QLocale &variantLocale(Country c)
{
    // Built once: grids ask for it for every cell they show.
    static const QLocale spain(QLocale::Spanish, QLocale::Spain);
    static const QLocale mexico(QLocale::Spanish, QLocale::Mexico);
    return c == Country::MX ? mexico : spain;
}

QString groupThousands(const QString &digits, const QString &separator)
{
    QString out;
    const qsizetype n = digits.size();
    // Example: "1850000" has 7 digits, so a separator goes before each index i where 7 − i is a
    // multiple of 3, that is before 1 and 4, giving "1.850.000".
    out.reserve(n + n / 3 * separator.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString formatNumber(double value, Country c, int decimals)
{
    const QLocale &locale = variantLocale(c);
    // The C locale gives plain digits and a dot with no grouping, so the whole part can be split
    // at the dot and regrouped; the sign is handled apart from the absolute value.
    QString plain = QLocale::c().toString(std::fabs(value), 'f', decimals);
    const int dot = plain.indexOf(QLatin1Char('.'));
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    QString out = groupThousands(dot < 0 ? plain : plain.left(dot), locale.groupSeparator());
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    // No "-0,00": a value that rounds to zero has no sign.
    const bool negative = value < 0 && std::any_of(plain.cbegin(), plain.cend(), [](QChar ch) {
        return ch >= QLatin1Char('1') && ch <= QLatin1Char('9');
    });
    // Example: −1234.5 with 2 decimals gives "1.234,50" for Spain, with the locale's minus sign in
    // front.
    return negative ? locale.negativeSign() + out : out;
}

QString formatCurrency(double value, Country c, int decimals)
{
    const QString number = formatNumber(value, c, decimals);
    if (c == Country::MX) {
        // Mexico puts the symbol after the minus sign: −5 becomes "-$5.00".
        if (number.startsWith(QLatin1Char('-')))
            return QStringLiteral("-$") + number.mid(1);
        return QStringLiteral("$") + number;
    }
    // A non-breaking space keeps the symbol on the amount's line.
    return number + QChar(0x00A0) + QChar(0x20AC);
}

} // namespace veltaro
