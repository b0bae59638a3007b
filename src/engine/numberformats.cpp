/*
 * Builds the display masks for quantities and amounts. withDecimals adds the decimal part to a
 * fixed integer mask. CurrencyFormat works out where a locale puts its currency symbol by
 * formatting 1.0 and searching for the symbol, and AmountFormat uses that code to place the symbol
 * around the number mask.
 */
#include "numberformats.h"

#include "plansettings.h"

namespace veltaro {

namespace {

QString withDecimals(QString mask, int decimals)
{
    // With decimals 2, "##,##0" becomes "##,##0.00"; with 0 or a negative count the mask stays as
    // it is.
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return mask;
}

} // namespace

QString QuantityFormat(int decimals)
{
    return withDecimals(QStringLiteral("##,##0"), decimals);
}

QString QuantityFormat(const PlanSettings &settings)
{
    return QuantityFormat(settings.decimalesUnidades);
}

int CurrencyFormat(const QLocale &locale)
{
    const QString symbol = locale.currencySymbol();
    const QString sample = locale.toCurrencyString(1.0);
    // An empty symbol, or one not found in the sample, falls through to code 3: after the number,
    // with a blank.
    const qsizetype at = symbol.isEmpty() ? -1 : sample.indexOf(symbol);
    if (at < 0)
        return 3;
    if (at == 0) {
        const qsizetype next = symbol.size();
        // For a sample such as "$ 1.00" the character after the symbol is a space, which gives 2;
        // "$1.00" gives 0.
        return next < sample.size() && sample.at(next).isSpace() ? 2 : 0;
    }
    // The symbol comes after the number, so the character before it decides the code: a sample
    // like "1,00 €" gives 3 and "1,00€" gives 1.
    return sample.at(at - 1).isSpace() ? 3 : 1;
}

QString AmountFormat(int decimals, bool showSymbol, const QLocale &locale)
{
    const QString number = withDecimals(QStringLiteral("###,##0"), decimals);
    if (!showSymbol)
        return number;
    const QString symbol = locale.currencySymbol();
    switch (CurrencyFormat(locale)) {
    case 0: return symbol + number;
    case 1: return number + symbol;
    case 2: return symbol + QLatin1Char(' ') + number;
    default: return number + QLatin1Char(' ') + symbol;
    }
}

QString AmountFormat(const PlanSettings &settings, Country country)
{
    return AmountFormat(settings.decimalesMoneda, settings.simboloMoneda, variantLocale(country));
}

} // namespace veltaro
