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
const QLocale &variantLocale(Country c);

// Digits of a whole number with the separator between groups of three, from the right
// ("1850000" → "1.850.000").
QString groupThousands(const QString &digits, const QString &separator);
// A number with the variant's separators, grouped in threes however many digits it has
// ("1.850.000,00"; the locale's own formatting leaves 7-digit Spanish numbers ungrouped).
QString formatNumber(double value, Country c, int decimals);
// An amount with the currency symbol placed as the variant writes it: "1.234,56 €", "$1,234.56".
QString formatCurrency(double value, Country c, int decimals = 2);

} // namespace veltaro
