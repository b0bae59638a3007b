/*
 * Derives a sales line's monthly money figures from its quantities, yearly prices and costs and
 * VAT rate, and sums figures per planning year. Complete must run after those inputs are set and
 * before SalesAmount, the purchase accessors or YearSalesAmount are read, because they read the
 * arrays it fills. The unit totals read the quantities directly.
 */
#include "tproducto.h"

#include "planperiod.h"

namespace veltaro {

void TProducto::Complete()
{
    const Percent vat(VATRate);
    for (int m = 1; m <= MaxMonths; ++m) {
        const int y = YearOfMonth(m);
        m_sales[size_t(m)] = Price[size_t(y)] * Units[size_t(m)];
        // Each month's VAT is a percentage of that month's net sales.
        m_salesVAT[size_t(m)] = m_sales[size_t(m)].percentOf(vat);
        m_purchases[size_t(m)] = UnitCost[size_t(y)] * Purchases[size_t(m)];
        m_purchasesVAT[size_t(m)] = m_purchases[size_t(m)].percentOf(vat);
    }
}

Money TProducto::YearSalesAmount(int y) const
{
    Money total;
    if (!validYear(y))
        return total;
    for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
        total += m_sales[size_t(m)];
    return total;
}

Quantity TProducto::YearUnits(int y) const
{
    Quantity total;
    if (!validYear(y))
        return total;
    for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
        total += Units[size_t(m)];
    return total;
}

Quantity TProducto::YearPurchasedUnits(int y) const
{
    Quantity total;
    if (!validYear(y))
        return total;
    for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
        total += Purchases[size_t(m)];
    return total;
}

Money TProducto::YearCostOfSalesGross(int y) const
{
    if (!validYear(y))
        return Money();
    return YearUnits(y) * UnitCost[size_t(y)];
}

Quantity TProducto::YearEndUnits(int y) const
{
    Quantity held;
    if (!validYear(y))
        return held;
    // Counts from month 1, not from the year's first month, so stock carries over: buying 10 in
    // month 1 and selling 4 in each of months 1 and 14 leaves 6 at the end of year 1 and 2 at the
    // end of year 2.
    for (int m = 1; m <= 12 * y; ++m)
        held += Purchases[size_t(m)] - Units[size_t(m)];
    return held;
}

Money TProducto::YearEndStockValue(int y) const
{
    if (!validYear(y))
        return Money();
    return YearEndUnits(y) * UnitCost[size_t(y)];
}

} // namespace veltaro
