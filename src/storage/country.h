#pragma once

#include <QLocale>
#include <QString>

namespace veltaro {

// The country variant of the program. It is fixed per build, but code that depends on it takes
// it as a value so that both variants can be exercised in one build.
enum class Country { ES, MX };

// The country code of this build: "ES" or "MX".
QString GetCountry();
Country buildCountry();
QString countryCode(Country c);
Country countryFromCode(const QString &code);

// Spanish speaking locale of the variant: months, separators and currency come from it, never
// from the machine's locale.
QLocale variantLocale(Country c);

} // namespace veltaro
