#pragma once

#include "country.h"

#include <QLocale>
#include <QString>

namespace veltaro {

struct PlanSettings;

// Format masks of the quantities and amounts shown in tables. In a mask "," stands for the
// locale's thousands separator and "." for its decimal separator; the currency symbol and its
// place come from the country variant's locale, never from the machine's.

// "##,##0", with "." and that many "0" when decimals > 0.
QString QuantityFormat(int decimals);
QString QuantityFormat(const PlanSettings &settings);

// Where a locale puts its currency symbol: 0 before the number, 1 after it, 2 before it with a
// blank, 3 after it with a blank.
int CurrencyFormat(const QLocale &locale);

// "###,##0", with "." and that many "0" when decimals > 0, and with the locale's currency
// symbol where its currency format puts it when the symbol is shown.
QString AmountFormat(int decimals, bool showSymbol, const QLocale &locale);
QString AmountFormat(const PlanSettings &settings, Country country);

} // namespace veltaro
