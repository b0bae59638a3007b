#include "country.h"

#include "buildinfo.h"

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

} // namespace veltaro
