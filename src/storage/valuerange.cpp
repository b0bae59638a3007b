/*
 * Turns value ranges into the Spanish sentences that refuse a value. acceptedRange picks a field's
 * range: a Mexico-only range first, then the field's own range, then one derived from its type.
 * acceptedValues turns that range into a phrase saying what the field takes. rangeBounds and
 * rangeValue write the bounds and a refused value with the unit of the range. outOfRangeMessage
 * and notValidMessage put these pieces into full sentences.
 */
#include "valuerange.h"

#include "money.h"
#include "schema.h"

#include <cmath>

namespace veltaro {

QString plainNumber(double value, Country country)
{
    int decimals = 0;
    // Adds decimals until the scaled value is whole within 1e-6, up to four. 2.5 becomes 25 after
    // one step, so it gets one decimal; 1/3 stops at four.
    while (decimals < 4 && std::fabs(value * std::pow(10.0, decimals) - std::round(value * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return formatNumber(value, country, decimals);
}

QString rangeValue(double value, const ValueRange &range, Country country)
{
    // Years skip the country's number format, so 2100 is written without a group separator.
    if (range.unit == RangeUnit::Year)
        return QString::number(qint64(value));
    const QString number = plainNumber(value, country);
    return range.unit == RangeUnit::Percent ? number + QStringLiteral(" %") : number;
}

QString rangeBounds(const ValueRange &range, Country country)
{
    const QString low = rangeValue(range.minimum, range, country);
    const QString high = rangeValue(range.maximum, range, country);
    // Only day and month ranges name their unit after the bounds; a percent range already carries
    // " %" on each bound.
    switch (range.unit) {
    case RangeUnit::Days:
        return QStringLiteral("%1 y %2 días").arg(low, high);
    case RangeUnit::Months:
        return QStringLiteral("%1 y %2 meses").arg(low, high);
    case RangeUnit::None:
    case RangeUnit::Percent:
    case RangeUnit::Amount:
    case RangeUnit::Year:
        break;
    }
    return QStringLiteral("%1 y %2").arg(low, high);
}

QString outOfRangeMessage(const QString &caption, double value, const ValueRange &range, Country country)
{
    // Formats the number with the range's unit, then reuses the sentence built for typed text.
    return outOfRangeMessage(caption, rangeValue(value, range, country), range, country);
}

QString outOfRangeMessage(const QString &caption, const QString &typed, const ValueRange &range, Country country)
{
    return QStringLiteral("El valor de %1 debe estar entre %2; se ha escrito %3.").arg(caption, rangeBounds(range, country), typed);
}

QString notValidMessage(const QString &caption, const QString &typed, const QString &expected)
{
    // Without an expected phrase, the sentence ends after the field's caption.
    if (expected.isEmpty())
        return QStringLiteral("«%1» no es un valor válido para %2.").arg(typed, caption);
    return QStringLiteral("«%1» no es un valor válido para %2: debe ser %3.").arg(typed, caption, expected);
}

ValueRange acceptedRange(const FieldDef &field, Country country)
{
    // A Mexico-only range takes precedence over the field's own range, which in turn takes
    // precedence over the type's limits.
    if (country == Country::MX && field.mexicoRange.isSet())
        return field.mexicoRange;
    if (field.range.isSet())
        return field.range;
    // Used as a factor: nonNegative fields start at zero, and the others at minus the maximum.
    const double low = field.nonNegative ? 0 : -1;
    switch (field.type) {
    case FieldType::Money:
        // A signed money field gives -MaxEntered to MaxEntered; a nonNegative one gives 0 to
        // MaxEntered.
        return ValueRange::of(low * double(Money::MaxEntered), double(Money::MaxEntered), RangeUnit::Amount);
    case FieldType::Key:
    case FieldType::Int32:
        return ValueRange::of(field.nonNegative ? 0 : double(std::numeric_limits<qint32>::min()),
                              double(std::numeric_limits<qint32>::max()));
    case FieldType::Int16:
        return ValueRange::of(field.nonNegative ? 0 : -32768, 32767);
    case FieldType::UInt8:
        return ValueRange::of(0, 255);
    case FieldType::Percent:
    case FieldType::Float:
    case FieldType::Bool:
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Blob:
        break;
    }
    // Percent, float, bool, text, memo and blob fields get no limit from their type. The range is
    // unset, with both bounds NaN, and contains every value.
    return {};
}

QString acceptedValues(const FieldDef &field, Country country)
{
    const ValueRange range = acceptedRange(field, country);
    const QString bounds = range.isSet() ? rangeBounds(range, country) : QString();
    switch (field.type) {
    case FieldType::Text:
        // A required text needs at least one character; an optional one may be empty.
        return field.required ? QStringLiteral("un texto de 1 a %1 caracteres").arg(field.size)
                              : QStringLiteral("un texto de hasta %1 caracteres").arg(field.size);
    case FieldType::Money:
        // A Mexican amount may stand where Spain keeps a rate: the range says which.
        return QStringLiteral("un importe entre %1").arg(bounds);
    case FieldType::Key:
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::UInt8:
        return QStringLiteral("un número entero entre %1").arg(bounds);
    case FieldType::Percent:
    case FieldType::Float:
        // Without a range only the unit-free phrase is possible, since there are no bounds to
        // name.
        if (!range.isSet())
            return QStringLiteral("un número");
        if (range.unit == RangeUnit::Percent)
            return QStringLiteral("un porcentaje entre %1").arg(bounds);
        if (range.unit == RangeUnit::Amount)
            return QStringLiteral("un importe entre %1").arg(bounds);
        return QStringLiteral("un número entre %1").arg(bounds);
    case FieldType::Bool:
        return QStringLiteral("sí o no");
    case FieldType::Memo:
    case FieldType::Blob:
        break;
    }
    return {};
}

} // namespace veltaro
