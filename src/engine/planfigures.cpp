/*
 * Turns a recalculated engine's calculations into the plan's typed figures. computeIncome fills
 * the yearly income statement and the expense groups, computeCash fills the monthly cash, and
 * computeBalance fills the year-end balance sheet. Every figure is one vector indexed directly by
 * plan year or plan month, with slot 0 unused; reads outside the horizon give 0 and writes outside
 * it are dropped. The balance sheet reads figures the other two steps wrote, so compute runs all
 * three after reset in a fixed order.
 */
#include "planfigures.h"

#include "planperiod.h"
#include "tengine.h"

namespace veltaro {

namespace {

using Y = PlanFigures::Year;
using M = PlanFigures::Month;

// Year total of a row of an array that may have no rows at all.
Money rowYear(const TMultiArray &array, int row, int y)
{
    // An array without that row reads 0 for the year instead of being indexed past its rows.
    return row < array.RowCount() ? array.RowYearTotal(row, y) : Money();
}

Money rowMonth(const TMultiArray &array, int row, int m)
{
    // A month past the array's last column also reads 0.
    return row < array.RowCount() && m <= array.ColCount() ? array.GetValue(row, m) : Money();
}

// The figure of the net book value of an investment of that kind (TipoInversión).
PlanFigures::Year kindFigure(int kind)
{
    // Kinds 1 and 4 and the real-estate kind have their own figure. Every other kind, including
    // any kind not listed here, counts as tangible.
    switch (kind) {
    case 1: return Y::IntangibleAssets;
    case TCalcInv::RealEstateKind: return Y::RealEstateAssets;
    case 4: return Y::FinancialAssets;
    default: return Y::TangibleAssets;
    }
}

// Every row of a calculation's Main in month m.
Money allRows(const TBasicCalc &calc, int m)
{
    const TMultiArray &main = calc.Main();
    Money total;
    // A month past Main's last column adds nothing.
    if (m > main.ColCount())
        return total;
    for (int r = 0; r < main.RowCount(); ++r)
        total += main.GetValue(r, m);
    return total;
}

} // namespace

void PlanFigures::reset(int years)
{
    // A negative horizon becomes 0. Each vector gets one slot more than the plan has years or
    // months, so year y and month m index it directly: 3 years give 4 yearly slots and 37 monthly
    // ones, and slot 0 is never used.
    m_years = std::max(years, 0);
    for (auto &values : m_year)
        values.assign(size_t(m_years + 1), Money());
    for (auto &values : m_month)
        values.assign(size_t(12 * m_years + 1), Money());
    // The groups are cleared too, because computeIncome appends to them.
    m_groups.clear();
}

Money PlanFigures::year(Year figure, int y) const
{
    // Year 0 reads 0, so year 1's TaxPaid, taken from the year before, is 0. Each later year reads
    // a Tax that computeIncome's loop has already set.
    return y >= 1 && y <= m_years ? m_year[size_t(figure)][size_t(y)] : Money();
}

Money PlanFigures::month(Month figure, int m) const
{
    return m >= 1 && m <= months() ? m_month[size_t(figure)][size_t(m)] : Money();
}

Money PlanFigures::monthsOfYear(Month figure, int y) const
{
    Money total;
    if (y < 1 || y > m_years)
        return total;
    // The months run up to 12·y, the last month of plan year y (month 24 for year 2).
    for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
        total += m_month[size_t(figure)][size_t(m)];
    return total;
}

void PlanFigures::setYear(Year figure, int y, Money value)
{
    // A write outside the horizon is dropped without notice.
    if (y >= 1 && y <= m_years)
        m_year[size_t(figure)][size_t(y)] = value;
}

void PlanFigures::setMonth(Month figure, int m, Money value)
{
    if (m >= 1 && m <= months())
        m_month[size_t(figure)][size_t(m)] = value;
}

void PlanFigures::compute(const TEngine &engine)
{
    // The order is required: reset zeroes the figures that computeBalance adds to, and
    // computeBalance reads ProfitBeforeTax from computeIncome and the year-end cash balance from
    // computeCash.
    reset(engine.context().years());
    computeIncome(engine);
    computeCash(engine);
    computeBalance(engine);
}

void PlanFigures::computeIncome(const TEngine &e)
{
    const TComprasVentas &sales = e.Sales();
    const TMultiArray &byGroup = e.Gastos().ExpensesByGroup();
    const std::vector<qint64> &ids = e.Gastos().GroupIds();
    for (int r = 0; r < byGroup.RowCount(); ++r) {
        // Rows and ids are matched by position; a row without a matching id gets id 0.
        ExpenseGroup group{r < int(ids.size()) ? ids[size_t(r)] : 0, byGroup.GetRowName(r), YearAmounts(m_years)};
        for (int y = 1; y <= m_years; ++y)
            group.amounts[y] = byGroup.RowYearTotal(r, y);
        m_groups.push_back(std::move(group));
    }
    const Percent taxRate(e.settings().impuestoSociedad);
    for (int y = 1; y <= m_years; ++y) {
        auto set = [&](Year f, Money v) { m_year[size_t(f)][size_t(y)] = v; };
        const Money margin = sales.YearSales(y) - sales.YearCostOfSales(y);
        set(Y::Sales, sales.YearSales(y));
        set(Y::CostOfSales, sales.YearCostOfSales(y));
        set(Y::GrossMargin, margin);
        const Money staff = rowYear(e.Personal().PersonnelCost(), 0, y);
        // Expenses is the sum of the groups just built, so the groups the statement lists add up
        // to it.
        Money expenses;
        for (const ExpenseGroup &g : m_groups)
            expenses += g.amounts[y];
        const Money depreciation = rowYear(e.Inv().Depreciation(), 0, y);
        const Money grants = rowYear(e.Finan().GrantIncome(), 0, y);
        // Example: a margin of 100 000, staff of 40 000, expenses of 20 000, depreciation of 10
        // 000 and grants of 5 000 give an operating profit of 35 000.
        const Money operating = margin - (staff + expenses) - depreciation + grants;
        set(Y::Staff, staff);
        set(Y::Expenses, expenses);
        set(Y::Depreciation, depreciation);
        set(Y::GrantIncome, grants);
        set(Y::OperatingProfit, operating);
        const Money interest = rowYear(e.Prestamos().LoanInterest(), 0, y);
        const Money financialCost = sales.YearFinancialCost(y);
        // Each year is taxed on its own result alone. A profit before tax of 10 000 at a 25 % rate
        // gives a tax of 2 500 and a net profit of 7 500.
        const Money beforeTax = operating - (interest + financialCost);
        // A loss pays no tax.
        const Money tax = beforeTax > Money() ? beforeTax.percentOf(taxRate) : Money();
        set(Y::LoanInterest, interest);
        set(Y::SalesFinancialCost, financialCost);
        set(Y::FinancialCosts, interest + financialCost);
        set(Y::ProfitBeforeTax, beforeTax);
        set(Y::Tax, tax);
        set(Y::NetProfit, beforeTax - tax);
        // The tax of a year with a profit is paid in the first month of the next.
        set(Y::TaxPaid, year(Year::Tax, y - 1));
        Money salesVAT, purchasesWithVAT;
        // Each month's VAT is added to the net sales and purchases. planlender.cpp divides the
        // collection and payment days by these totals.
        for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m) {
            salesVAT += sales.MonthSalesVAT(m);
            purchasesWithVAT += sales.MonthPurchases(m) + sales.MonthPurchasesVAT(m);
        }
        set(Y::SalesWithVAT, sales.YearSales(y) + salesVAT);
        set(Y::PurchasesWithVAT, purchasesWithVAT);
    }
}

// The cash of every month as the cash-flow tables list it: sales collected and every kind of
// funding received in, purchases, staff, expenses, loan instalments, investments, the
// financial cost on sales, dividends and taxes paid out.
void PlanFigures::computeCash(const TEngine &e)
{
    const TComprasVentas &sales = e.Sales();
    const TCalcFinan &finan = e.Finan();
    // The balance starts at 0 before month 1 and carries every month's net cash forward, so the
    // CashBalance of month 12·y is the cash at the end of year y.
    Money balance;
    for (int m = 1; m <= months(); ++m) {
        auto set = [&](Month f, Money v) { m_month[size_t(f)][size_t(m)] = v; };
        // Collections take every row of the funding calculation's Main as well as the sales
        // collected.
        const Money in = sales.MonthCollections(m) + allRows(finan, m);
        const Money out = sales.MonthPurchasePayments(m) + allRows(e.Personal(), m) + allRows(e.Gastos(), m)
                          + allRows(e.Prestamos(), m) + allRows(e.Inv(), m) + sales.MonthFinancialCost(m)
                          + allRows(e.Impuestos(), m);
        // Free cash flow then takes out the capital and loans received and adds back the
        // instalments and dividends paid. A net of 5 000 in a month with 10 000 of capital
        // received and 2 000 of instalments gives −3 000.
        const Money net = in - out;
        balance += net;
        const Money capital = rowMonth(finan.CapitalReceived(), 0, m);
        const Money loans = rowMonth(finan.LoansReceived(), 0, m);
        // These are every row of the loans calculation's Main, the same amount already counted in
        // out.
        const Money instalments = allRows(e.Prestamos(), m);
        const Money dividends = rowMonth(e.Impuestos().Main(), 0, m);
        set(M::Collections, in);
        set(M::Payments, out);
        set(M::NetCash, net);
        set(M::CashBalance, balance);
        set(M::CapitalReceived, capital);
        set(M::LoansReceived, loans);
        set(M::GrantsReceived, rowMonth(finan.GrantsReceived(), 0, m));
        set(M::LoanInstalments, instalments);
        set(M::DividendsPaid, dividends);
        set(M::FreeCashFlow, net - capital - loans + instalments + dividends);
        set(M::Sales, sales.MonthSales(m));
    }
}

void PlanFigures::computeBalance(const TEngine &e)
{
    const TComprasVentas &sales = e.Sales();
    const TCalcFinan &finan = e.Finan();
    // ShortTermInvestments takes this VAT receivable amount negated.
    const YearAmounts &vatCredit = e.Impuestos().VATReceivable();
    const Percent taxRate(e.settings().impuestoSociedad);
    const Percent payout(e.settings().beneficioRepartir);
    // These four accumulate across years rather than restarting each year: year 2's capital
    // includes what was received in year 1.
    Money capital, reserves, losses, pendingGrants;
    for (int y = 1; y <= m_years; ++y) {
        auto set = [&](Year f, Money v) { m_year[size_t(f)][size_t(y)] = v; };
        auto get = [&](Year f) { return m_year[size_t(f)][size_t(y)]; };

        Money investments;
        // Each investment adds its net book value to NonCurrentAssets and to its kind's breakdown
        // figure, which starts from the 0 that reset left. Its cost counts as bought only in the
        // year its month falls in.
        for (const TCalcInv::Investment &inv : e.Inv().Investments()) {
            investments += inv.netBookValue(y);
            set(kindFigure(inv.kind), get(kindFigure(inv.kind)) + inv.netBookValue(y));
            if (YearOfMonth(inv.mes) == y)
                set(Y::InvestmentsBought, get(Y::InvestmentsBought) + inv.importe);
        }
        set(Y::NonCurrentAssets, investments);
        set(Y::Inventories, sales.YearEndStockBooked(y));
        set(Y::Customers, sales.CustomersAtYearEnd(y));
        set(Y::ShortTermInvestments, -vatCredit.value(y));
        set(Y::Cash, month(Month::CashBalance, 12 * y));
        set(Y::CurrentAssets, get(Y::Inventories) + get(Y::Customers) + get(Y::ShortTermInvestments) + get(Y::Cash));
        set(Y::TotalAssets, get(Y::NonCurrentAssets) + get(Y::CurrentAssets));

        // Contributions and grants count from the month the funding calculation receives them.
        for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m) {
            capital += rowMonth(finan.CapitalReceived(), 0, m);
            // Pending grants grow by the grants received and shrink as they are taken to income. A
            // 12 000 grant with 3 000 taken to income in year 1 stands at 9 000 at that year end.
            pendingGrants += rowMonth(finan.GrantsReceived(), 0, m) - rowMonth(finan.GrantIncome(), 0, m);
        }
        // Reserves: the retained result of the year before (after tax and dividends when there
        // was a profit, the whole loss otherwise), less the incorporation expenses of the year,
        // which never pass through the profit.
        if (y >= 2) {
            // Example: a profit before tax of 10 000, with a 25 % tax and a 40 % payout, keeps 7
            // 500 less 3 000, so 4 500 goes to reserves. A loss of 8 000 adds −8 000 to both
            // reserves and PriorLosses.
            const Money before = year(Year::ProfitBeforeTax, y - 1);
            Money retained = before;
            if (before > Money()) {
                const Money afterTax = before - before.percentOf(taxRate);
                retained = afterTax - afterTax.percentOf(payout);
            } else {
                losses += before;
            }
            reserves += retained;
        }
        // Equity, set below, adds the year's profit before tax, not its net profit, to capital,
        // reserves and pending grants.
        reserves -= rowYear(e.Gastos().IncorporationExpenses(), 0, y);
        set(Y::Capital, capital);
        set(Y::Reserves, reserves);
        set(Y::PriorLosses, losses);
        set(Y::ProfitOfTheYear, get(Y::ProfitBeforeTax));
        set(Y::PendingGrants, pendingGrants);
        set(Y::Equity, capital + reserves + get(Y::ProfitBeforeTax) + pendingGrants);

        Money loans, dueWithinYear;
        // Each loan's outstanding amount goes whole to NonCurrentLiabilities. Its part due within
        // the year is kept apart in LoansDueWithinYear and is not added to CurrentLiabilities.
        for (const TCalcPrestamos::Loan &loan : e.Prestamos().Loans()) {
            loans += loan.outstanding.value(y);
            dueWithinYear += loan.dueWithinYear.value(y);
        }
        set(Y::NonCurrentLiabilities, loans);
        set(Y::LoansDueWithinYear, dueWithinYear);
        set(Y::Suppliers, sales.SuppliersAtYearEnd(y));
        set(Y::PublicDebt, e.context().YearEndPublicDebt.value(y));
        set(Y::OtherDebts, e.Gastos().ExpensePayables().value(y));
        set(Y::FixedAssetSuppliers, e.Inv().InvestmentPayables().value(y));
        set(Y::CurrentLiabilities,
            get(Y::Suppliers) + get(Y::PublicDebt) + get(Y::OtherDebts) + get(Y::FixedAssetSuppliers));
        set(Y::TotalLiabilities, get(Y::Equity) + get(Y::NonCurrentLiabilities) + get(Y::CurrentLiabilities));
    }
}

} // namespace veltaro
