/*
 * Number formats and layout values shared by the result tables. A plan's settings and country are
 * read into one TableFormats.
 */
#include "tableformats.h"

#include "glossary.h"
#include "numberformats.h"
#include "plansettings.h"

namespace veltaro {

QString DefaultFormat()
{
    return QStringLiteral("###,###,##0");
}

// Leaves a format that already has a point unchanged, and one without any "0". "###,##0 €" becomes
// "###,##0.00 €".
QString ScheduleAmountFormat(const QString &amountFormat)
{
    if (amountFormat.contains(QLatin1Char('.')))
        return amountFormat;
    QString f = amountFormat;
    const qsizetype zero = f.indexOf(QLatin1Char('0'));
    if (zero >= 0)
        f.insert(zero + 1, QStringLiteral(".00"));
    return f;
}

QString TableFormats::word(Term t) const
{
    return term(t, country);
}

// The amounts format depends on both the settings and the country, while the units format depends
// on the settings alone.
TableFormats TableFormats::fromSettings(const PlanSettings &settings, Country country)
{
    TableFormats f;
    f.amount = AmountFormat(settings, country);
    f.units = QuantityFormat(settings);
    f.symbol = settings.simboloMoneda;
    f.calendar = settings.calendar();
    f.locale = variantLocale(country);
    f.country = country;
    return f;
}

} // namespace veltaro
