#pragma once

#include "country.h"

#include <QString>

#include <limits>

namespace veltaro {

// What a range is counted in, for the words that say it: "entre 0 % y 100 %", "entre 1 y 12
// meses", "entre 0 y 32.767 días"; an amount of money is said as a plain number.
// A year is written without grouping: "entre 1900 y 2100".
enum class RangeUnit { None, Percent, Days, Months, Amount, Year };

// The closed range of values a user may enter in a numeric field. A field definition gives it
// where its meaning limits it (a rate of 0 % to 100 %); otherwise it is what the field's type
// holds (see acceptedRange in schema.h).
struct ValueRange
{
    double minimum = std::numeric_limits<double>::quiet_NaN();
    double maximum = std::numeric_limits<double>::quiet_NaN();
    RangeUnit unit = RangeUnit::None;

    bool isSet() const { return minimum == minimum && maximum == maximum; }
    bool contains(double value) const { return !isSet() || (value >= minimum && value <= maximum); }

    static ValueRange of(double minimum, double maximum, RangeUnit unit = RangeUnit::None)
    {
        return {minimum, maximum, unit};
    }
};

// A number as the user reads it in the variant, with as many decimals as it has (up to four):
// "1.000.000", "-5", "2,5".
QString plainNumber(double value, Country country);
// "0 y 365 días", "0 % y 100 %", "-1.000.000.000.000 y 1.000.000.000.000".
QString rangeBounds(const ValueRange &range, Country country);
// The value refused, with the unit of its range: "-5 %", "400".
QString rangeValue(double value, const ValueRange &range, Country country);

// The sentences that refuse a value, naming the box or column as the user sees it:
// "El valor de Interés debe estar entre 0 % y 100 %; se ha escrito -5 %."
QString outOfRangeMessage(const QString &caption, double value, const ValueRange &range, Country country);
// The same, with the value as the user typed it where a number would not show it exactly.
QString outOfRangeMessage(const QString &caption, const QString &typed, const ValueRange &range, Country country);
// "«abc» no es un valor válido para Periodo de cobro: debe ser un número entero entre 0 y
// 32.767 días." `expected` is what the field takes ("un número entero entre 0 y 32.767 días").
QString notValidMessage(const QString &caption, const QString &typed, const QString &expected);

} // namespace veltaro
