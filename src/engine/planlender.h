#pragma once

#include "abridgedaccounts.h"
#include "country.h"
#include "planfigures.h"

#include <QString>

#include <optional>
#include <vector>

namespace veltaro {

// What a lender works out of a plan besides its statements: the ratios a bank's risk analyst
// reads on the abbreviated statements (AbridgedAccounts). Everything is worked out from typed
// figures; nothing reads or writes the plan's data.

// A ratio, or why it has none: a ratio whose divisor is 0 or negative has no value, and the
// note says why in a few words ("Sin deuda", "Sin ventas en el año").
struct LenderRatio
{
    std::optional<double> value;
    QString note;

    static LenderRatio of(double value) { return {value, {}}; }
    static LenderRatio none(const QString &why) { return {std::nullopt, why}; }
};

// The ratios of one plan year:
// - EBITDA = operating result + depreciation; its margin = EBITDA / sales (%);
// - debt-service coverage = (EBITDA − corporate tax paid in the year) / (principal + interest
//   of the loan instalments paid in the year); "Sin deuda" without instalments in the year;
// - working capital = current assets − current liabilities (the loans' next twelve months
//   among the latter);
// - operating working-capital need = stock + customers − suppliers − expenses owed;
// - collection period = customers / sales with VAT × 365, payment period = suppliers /
//   purchases with VAT × 365, stock period = stock / cost of sales × 365 (days); the
//   cash-conversion cycle = collection + stock − payment period, where a period with nothing
//   held and nothing flowing counts as 0 days;
// - financial autonomy = equity / total equity and liabilities (%);
// - net debt = bank debt − cash; net debt / EBITDA, "Sin deuda" without bank debt.
struct LenderYear
{
    Money ebitda;
    LenderRatio ebitdaMargin; // %
    Money taxPaid;
    Money debtService;
    LenderRatio coverage;
    Money workingCapital;
    Money operatingNeed;
    LenderRatio collectionDays;
    LenderRatio paymentDays;
    LenderRatio stockDays;
    LenderRatio cashCycle; // days
    LenderRatio autonomy;  // %
    Money bankDebt;
    Money netDebt;
    LenderRatio netDebtToEbitda;
};

// How much the owners put in: the share capital received in the first plan year as a
// percentage of the first year's investments of every kind, VAT excluded.
struct OwnersContribution
{
    Money capital;
    Money investments;
    LenderRatio percent;
};

struct LenderRatios
{
    std::vector<LenderYear> years; // by plan year, [0] unused
    OwnersContribution contribution;
};
// The notes name the figures in the variant's words ("Sin coste de ventas", "Sin costo de ventas").
LenderRatios lenderRatios(const PlanFigures &figures, const AbridgedAccounts &accounts, Country country = Country::ES);

} // namespace veltaro
