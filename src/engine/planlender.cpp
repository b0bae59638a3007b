/*
 * Works out the ratios a lender reads for every plan year from the plan's figures and the abridged
 * accounts, and the owners' contribution against the first year's investments. Each ratio is
 * either a value or a note saying why there is none. yearRatios fills one year and lenderRatios
 * collects the years, then relabels the coverage of years with no debt at all.
 */
#include "planlender.h"

#include "glossary.h"

namespace veltaro {

namespace {

using L = AbridgedLine;
using Y = PlanFigures::Year;

const QString NoDebt = QStringLiteral("Sin deuda");

// a / b, or the note when the divisor is 0 or negative.
LenderRatio ratio(Money a, Money b, const QString &whyNot, double scale = 1)
{
    // A zero or negative divisor gives the note. For example, 30 000 against 120 000 with a scale
    // of 100 gives 25.
    if (b <= Money())
        return LenderRatio::none(whyNot);
    return LenderRatio::of(a.toDouble() / b.toDouble() * scale);
}

// Days an amount held at the year end lasts at the year's flow: held / flow × 365. Nothing held
// and nothing flowing is 0 days; something held without a flow has no period.
LenderRatio days(Money held, Money flow, const QString &whyNot)
{
    // Customers of 10 000 against sales with VAT of 121 000 last about 30,2 days. Customers held
    // with no sales have no period.
    if (held.isZero() && flow <= Money())
        return LenderRatio::of(0);
    return ratio(held, flow, whyNot, 365);
}

LenderYear yearRatios(const PlanFigures &f, const AbridgedAccounts &a, int y, Country country)
{
    LenderYear r;
    auto line = [&](L l) { return a.value(l, y); };
    const Money sales = f.year(Y::Sales, y);
    r.ebitda = line(L::OperatingResult) - line(L::Depreciation);
    r.ebitdaMargin = ratio(r.ebitda, sales, QStringLiteral("Sin ventas en el año"), 100);

    r.taxPaid = f.year(Y::TaxPaid, y);
    r.debtService = f.monthsOfYear(PlanFigures::Month::LoanInstalments, y);
    // Coverage sets the tax paid against EBITDA: an EBITDA of 60 000, tax paid of 6 000 and
    // instalments of 45 000 give 1,2.
    r.coverage = ratio(r.ebitda - r.taxPaid, r.debtService, QStringLiteral("Sin cuotas de préstamos en el año"));

    r.workingCapital = line(L::CurrentAssets) - line(L::CurrentLiabilities);
    r.operatingNeed = line(L::Inventories) + line(L::Customers) - line(L::Suppliers) - line(L::ExpenseCreditors);

    r.collectionDays = days(line(L::Customers), f.year(Y::SalesWithVAT, y), QStringLiteral("Sin ventas en el año"));
    r.paymentDays = days(line(L::Suppliers), f.year(Y::PurchasesWithVAT, y), QStringLiteral("Sin compras en el año"));
    r.stockDays = days(line(L::Inventories), f.year(Y::CostOfSales, y),
                       QStringLiteral("Sin %1 en el año").arg(term(Term::CostOfSales, country).toLower()));
    // The cycle needs all three periods: 30 days of collection plus 45 of stock less 60 of payment
    // give 15.
    if (r.collectionDays.value && r.paymentDays.value && r.stockDays.value)
        r.cashCycle = LenderRatio::of(*r.collectionDays.value + *r.stockDays.value - *r.paymentDays.value);
    else
        r.cashCycle = LenderRatio::none(QStringLiteral("Falta uno de los plazos"));

    r.autonomy = ratio(line(L::Equity), line(L::TotalEquityAndLiabilities), QStringLiteral("Balance sin importes"), 100);

    r.bankDebt = line(L::LongTermBankDebts) + line(L::ShortTermBankDebts);
    r.netDebt = r.bankDebt - line(L::Cash);
    // Without bank debt the note is NoDebt, whatever the EBITDA. With bank debt, a zero or
    // negative EBITDA gives the note.
    if (r.bankDebt.isZero())
        r.netDebtToEbitda = LenderRatio::none(NoDebt);
    else
        r.netDebtToEbitda = ratio(r.netDebt, r.ebitda, QStringLiteral("EBITDA nulo o negativo"));
    return r;
}

} // namespace

LenderRatios lenderRatios(const PlanFigures &figures, const AbridgedAccounts &accounts, Country country)
{
    LenderRatios r;
    // Slot 0 stays a default year so that plan years index the vector directly.
    r.years.resize(size_t(figures.years() + 1));
    for (int y = 1; y <= figures.years(); ++y)
        r.years[size_t(y)] = yearRatios(figures, accounts, y, country);
    for (int y = 1; y <= figures.years(); ++y) {
        LenderYear &year = r.years[size_t(y)];
        // A year without instalments of a plan that owes nothing has no debt at all.
        if (year.debtService.isZero() && year.bankDebt.isZero())
            year.coverage.note = NoDebt;
    }
    OwnersContribution &c = r.contribution;
    c.capital = figures.monthsOfYear(PlanFigures::Month::CapitalReceived, 1);
    c.investments = figures.year(Y::InvestmentsBought, 1);
    c.percent = ratio(c.capital, c.investments, QStringLiteral("Sin inversiones en el primer año"), 100);
    return r;
}

} // namespace veltaro
