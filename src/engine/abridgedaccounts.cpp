/*
 * Builds both abbreviated statements for every plan year out of the plan's figures. The
 * constructor gives each heading one vector of years + 1 amounts, so a plan year indexes it
 * directly, and then fills the years one by one through computeYear. Each year is worked out from
 * that year's figures alone, so no year reads another. value reads the stored amounts and returns
 * zero for any year outside the plan, so callers need no range check.
 */
#include "abridgedaccounts.h"

namespace veltaro {

AbridgedAccounts::AbridgedAccounts(const PlanFigures &figures) : m_years(figures.years())
{
    // Every slot starts at zero. Slot 0 is never written, since years count from 1.
    for (auto &values : m_values)
        values.assign(size_t(m_years + 1), Money());
    // Years are independent, so their order does not matter; with years() of 0 or less the loop
    // does not run and every value is zero.
    for (int y = 1; y <= m_years; ++y)
        computeYear(figures, y);
}

Money AbridgedAccounts::value(AbridgedLine line, int y) const
{
    // Out-of-range years such as 0 or years() + 1 get Money() instead of an index past the vector;
    // a heading at Count would still index past the array.
    return y >= 1 && y <= m_years ? m_values[size_t(line)][size_t(y)] : Money();
}

// The order of the set calls matters. Each total reads its parts through get from what this same
// call already stored, so a total moved above its parts would sum zeros. Costs are stored negated:
// with Sales 1,000 and CostOfSales 600, Supplies is -600 and GrossProfit 400. Reserves has
// PriorLosses taken off, and PriorResults adds them back, so OwnFunds is still Capital + the
// plan's Reserves + the result.
void AbridgedAccounts::computeYear(const PlanFigures &f, int y)
{
    using L = AbridgedLine;
    using Y = PlanFigures::Year;
    // The three lambdas capture y, so inside one call every lookup and store is for that year
    // only.
    auto fig = [&](Y figure) { return f.year(figure, y); };
    auto get = [&](L line) { return m_values[size_t(line)][size_t(y)]; };
    auto set = [&](L line, Money v) { m_values[size_t(line)][size_t(y)] = v; };

    set(L::Revenue, fig(Y::Sales));
    set(L::Supplies, -fig(Y::CostOfSales));
    set(L::GrossProfit, get(L::Revenue) + get(L::Supplies));
    set(L::StaffCosts, -fig(Y::Staff));
    set(L::OtherOperatingCosts, -fig(Y::Expenses));
    set(L::Depreciation, -fig(Y::Depreciation));
    set(L::OperatingExpenses, get(L::StaffCosts) + get(L::OtherOperatingCosts) + get(L::Depreciation));
    set(L::GrantIncome, fig(Y::GrantIncome));
    set(L::OperatingResult, get(L::GrossProfit) + get(L::OperatingExpenses) + get(L::GrantIncome));
    // Loan interest and the financial cost charged on sales alike.
    set(L::FinancialCosts, -fig(Y::FinancialCosts));
    set(L::FinancialResult, get(L::FinancialCosts));
    set(L::ResultBeforeTax, get(L::OperatingResult) + get(L::FinancialResult));
    set(L::IncomeTax, -fig(Y::Tax));
    set(L::ResultOfTheFinancialYear, get(L::ResultBeforeTax) + get(L::IncomeTax));

    set(L::IntangibleAssets, fig(Y::IntangibleAssets));
    set(L::TangibleAssets, fig(Y::TangibleAssets));
    set(L::RealEstateInvestments, fig(Y::RealEstateAssets));
    set(L::LongTermInvestments, fig(Y::FinancialAssets));
    set(L::NonCurrentAssets, get(L::IntangibleAssets) + get(L::TangibleAssets) + get(L::RealEstateInvestments)
                                 + get(L::LongTermInvestments));
    set(L::Inventories, fig(Y::Inventories));
    set(L::Customers, fig(Y::Customers));
    set(L::OtherReceivables, fig(Y::ShortTermInvestments));
    set(L::TradeReceivables, get(L::Customers) + get(L::OtherReceivables));
    set(L::Cash, fig(Y::Cash));
    set(L::CurrentAssets, get(L::Inventories) + get(L::TradeReceivables) + get(L::Cash));
    set(L::TotalAssets, get(L::NonCurrentAssets) + get(L::CurrentAssets));

    set(L::Capital, fig(Y::Capital));
    set(L::Reserves, fig(Y::Reserves) - fig(Y::PriorLosses));
    set(L::PriorResults, fig(Y::PriorLosses));
    set(L::ResultOfTheYear, get(L::ResultOfTheFinancialYear));
    set(L::OwnFunds, get(L::Capital) + get(L::Reserves) + get(L::PriorResults) + get(L::ResultOfTheYear));
    set(L::Grants, fig(Y::PendingGrants));
    set(L::Equity, get(L::OwnFunds) + get(L::Grants));

    // Splits the loans without changing their total: 10,000 of non-current liabilities with 2,000
    // due within the year give 8,000 long-term and 2,000 short-term bank debt. TaxesOwed below
    // adds the year's Tax, the same amount charged as IncomeTax, so the tax is both a cost and an
    // amount owed.
    const Money dueWithinYear = fig(Y::LoansDueWithinYear);
    set(L::LongTermBankDebts, fig(Y::NonCurrentLiabilities) - dueWithinYear);
    set(L::NonCurrentLiabilities, get(L::LongTermBankDebts));

    set(L::ShortTermBankDebts, dueWithinYear);
    set(L::FixedAssetSuppliers, fig(Y::FixedAssetSuppliers));
    set(L::ShortTermDebts, get(L::ShortTermBankDebts) + get(L::FixedAssetSuppliers));
    set(L::Suppliers, fig(Y::Suppliers));
    set(L::TaxesOwed, fig(Y::PublicDebt) + fig(Y::Tax));
    set(L::ExpenseCreditors, fig(Y::OtherDebts));
    set(L::OtherCreditors, get(L::TaxesOwed) + get(L::ExpenseCreditors));
    set(L::TradePayables, get(L::Suppliers) + get(L::OtherCreditors));
    set(L::CurrentLiabilities, get(L::ShortTermDebts) + get(L::TradePayables));
    set(L::TotalEquityAndLiabilities, get(L::Equity) + get(L::NonCurrentLiabilities) + get(L::CurrentLiabilities));
}

} // namespace veltaro
