#pragma once

#include "money.h"
#include "tproducto.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace veltaro {

class CalcContext;

// The sales and purchases engine: for every sales line (a product, or a product and one member
// of the price dimension) the units sold and bought month by month, the price and unit cost of
// every planning year and the stock, and from them the plan's sales, purchases, cost of sales,
// VAT, closing stock and the financial cost charged on sales. Rebuilt from the plan at the
// start of every full recalculation. Amounts are net of VAT unless the name says otherwise.
class TComprasVentas
{
public:
    explicit TComprasVentas(CalcContext &context);
    ~TComprasVentas();

    // Discards every line and builds them again from the plan.
    void Rebuild();

    // A product that has sales rows of some year, in the products' order (Orden, then key).
    struct SoldProduct
    {
        qint64 id = 0;
        QString name;
    };

    // One line per first-year sales row, in the products' order and, within a product, in the
    // order of its sales rows. With a price dimension, a sales row whose member no longer exists
    // (left behind by older versions that deleted a member without its sales) makes no line.
    const std::vector<std::unique_ptr<TProducto>> &Lines() const { return m_lines; }
    int LineCount() const { return int(m_lines.size()); }
    const std::vector<SoldProduct> &SoldProducts() const { return m_soldProducts; }
    // Distinct products that have sales rows (of any year).
    int SoldProductCount() const { return int(m_soldProducts.size()); }
    // The line of a first-year sales row (Venta.IdVenta), or none.
    const TProducto *LineOfSales(qint64 salesId) const;
    // The first line of that product name and dimension member name (empty without dimension),
    // or none. Names may repeat: the statements find lines by id; this is for checks by hand.
    const TProducto *FindLine(const QString &productName, const QString &memberName) const;

    Money YearSales(int y) const { return year(m_yearSales, y); }
    // Year's units at the year's unit cost, less from year 2 on the revaluation of the opening
    // stock, so that stock bought at last year's cost is charged at that cost.
    Money YearCostOfSales(int y) const { return year(m_yearCostOfSales, y); }
    Money MonthSales(int m) const { return month(m_monthSales, m); }
    Money MonthSalesVAT(int m) const { return month(m_monthSalesVAT, m); }
    // Purchases of the month (initial stock included in month 1).
    Money MonthPurchases(int m) const { return month(m_monthPurchases, m); }
    Money MonthPurchasesVAT(int m) const { return month(m_monthPurchasesVAT, m); }
    // Empresa.GastosFinancieros percent of the month's sales, charged in the month of the sale.
    Money MonthFinancialCost(int m) const { return month(m_monthFinancialCost, m); }
    Money YearFinancialCost(int y) const { return year(m_yearFinancialCost, y); }
    // Closing stock of year y: units held at that year's unit cost.
    Money YearEndStock(int y) const { return year(m_yearEndStock, y); }
    // Closing stock as booked: purchases of months 1…12·y minus the cost of sales of years
    // 1…y. Equal to YearEndStock up to the rounding of the separate amounts; the balance sheet
    // uses this one so that it agrees with the income statement and the cash flow.
    Money YearEndStockBooked(int y) const { return year(m_yearEndStockBooked, y); }
    // Sales with VAT collected in month m (each line's delay), and purchases with VAT paid in m.
    Money MonthCollections(int m) const { return month(m_monthCollections, m); }
    Money MonthPurchasePayments(int m) const { return month(m_monthPurchasePayments, m); }
    // With VAT: sold up to the end of year y and collected after it, whatever the delay (also
    // when the collection falls beyond the horizon).
    Money CustomersAtYearEnd(int y) const { return year(m_customersAtYearEnd, y); }
    // With VAT: bought up to the end of year y and paid after it, whatever the delay.
    Money SuppliersAtYearEnd(int y) const { return year(m_suppliersAtYearEnd, y); }

private:
    using MonthAmounts = std::array<Money, TProducto::MaxMonths + 1>;
    using YearTotals = std::array<Money, TProducto::MaxYears + 1>;
    static Money month(const MonthAmounts &a, int m)
    {
        return m >= 1 && m <= TProducto::MaxMonths ? a[size_t(m)] : Money();
    }
    static Money year(const YearTotals &a, int y)
    {
        return y >= 1 && y <= TProducto::MaxYears ? a[size_t(y)] : Money();
    }
    void clear();
    void computeTotals();

    CalcContext &m_context;
    std::vector<std::unique_ptr<TProducto>> m_lines;
    std::vector<SoldProduct> m_soldProducts;
    QHash<qint64, int> m_bySales;

    MonthAmounts m_monthSales{}, m_monthSalesVAT{}, m_monthPurchases{}, m_monthPurchasesVAT{},
        m_monthFinancialCost{}, m_monthCollections{}, m_monthPurchasePayments{};
    YearTotals m_yearSales{}, m_yearCostOfSales{}, m_yearFinancialCost{}, m_yearEndStock{},
        m_yearEndStockBooked{}, m_customersAtYearEnd{}, m_suppliersAtYearEnd{};
};

} // namespace veltaro
