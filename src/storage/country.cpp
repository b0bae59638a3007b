#include "country.h"

#include "buildinfo.h"

#include <QRegularExpression>

#include <cmath>

namespace veltaro {

QString GetCountry()
{
    const QString code = QStringLiteral(VELTARO_COUNTRY_CODE);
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
    return code.compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0 ? Country::MX : Country::ES;
}

QLocale variantLocale(Country c)
{
    return c == Country::MX ? QLocale(QLocale::Spanish, QLocale::Mexico)
                            : QLocale(QLocale::Spanish, QLocale::Spain);
}

QString formatNumber(double value, Country c, int decimals)
{
    const QLocale locale = variantLocale(c);
    QString plain = QLocale::c().toString(std::fabs(value), 'f', decimals);
    const int dot = plain.indexOf(QLatin1Char('.'));
    QString integer = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    const QString group = locale.groupSeparator();
    for (int i = integer.size() - 3; i > 0; i -= 3)
        integer.insert(i, group);
    QString out = integer;
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    // No "-0,00": a value that rounds to zero has no sign.
    const bool negative = value < 0 && plain.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? locale.negativeSign() + out : out;
}

QString formatCurrency(double value, Country c, int decimals)
{
    const QString number = formatNumber(value, c, decimals);
    if (c == Country::MX) {
        if (number.startsWith(QLatin1Char('-')))
            return QStringLiteral("-$") + number.mid(1);
        return QStringLiteral("$") + number;
    }
    // A non-breaking space keeps the symbol on the amount's line.
    return number + QChar(0x00A0) + QChar(0x20AC);
}

} // namespace veltaro
