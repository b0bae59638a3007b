#pragma once

#include "money.h"
#include "quantity.h"

#include <QString>

#include <array>

namespace veltaro {

// One sales line of the sales engine: a product, or a product and one member of the price
// dimension (channel, segment or zone). Months run 1…60 and years 1…5; only months 1…12·N and
// years 1…N carry figures. All amounts are net of VAT unless the name says otherwise.
class TProducto
{
public:
    static constexpr int MaxMonths = 60;
    static constexpr int MaxYears = 5;

    qint64 SalesId = 0;                         // Venta.IdVenta of its first-year sales row
    qint64 ProductId = 0;                       // Producto.IdProducto
    qint64 MemberId = 0;                        // the member of the price dimension; 0 without one
    QString ProductName;                        // Producto.Nombre (names may repeat: find lines by id)
    QString MemberName;                         // channel, segment or zone; empty without dimension
    std::array<Quantity, MaxMonths + 1> Units{};     // units sold in plan month m
    std::array<Quantity, MaxMonths + 1> Purchases{}; // units bought in m; month 1 holds the initial stock too
    std::array<Money, MaxYears + 1> Price{};         // unit sale price of planning year y
    std::array<Money, MaxYears + 1> UnitCost{};      // unit cost of planning year y
    std::array<Money, MaxYears + 1> StockRevaluation{}; // y ≥ 2: (UnitCost[y] − UnitCost[y−1]) × stock held at the start of y
    double VATRate = 0;                         // percent
    int PaymentDelay = 0;                       // whole months between buying and paying
    int CollectionDelay = 0;                    // whole months between selling and collecting
    bool InAmounts = false;                     // sales entered as money amounts

    // Price[YearOfMonth (m)] × Units[m].
    Money SalesAmount(int m) const { return at(m_sales, m); }
    // VAT charged on the month's sales: SalesAmount (m) × VATRate / 100.
    Money SalesVAT(int m) const { return at(m_salesVAT, m); }
    Money SalesWithVAT(int m) const { return SalesAmount(m) + SalesVAT(m); }
    // UnitCost[YearOfMonth (m)] × Purchases[m].
    Money PurchasesAmount(int m) const { return at(m_purchases, m); }
    Money PurchasesVAT(int m) const { return at(m_purchasesVAT, m); }
    Money PurchasesWithVAT(int m) const { return PurchasesAmount(m) + PurchasesVAT(m); }
    // Sales with VAT collected in month m: those of month m − CollectionDelay (0 before month 1).
    Money CollectedIn(int m) const { return SalesWithVAT(m - CollectionDelay); }
    // Purchases with VAT paid in month m: those of month m − PaymentDelay.
    Money PaidIn(int m) const { return PurchasesWithVAT(m - PaymentDelay); }

    // Sum of the year's monthly sales amounts.
    Money YearSalesAmount(int y) const;
    Quantity YearUnits(int y) const;
    Quantity YearPurchasedUnits(int y) const;
    // The year's units at the year's unit cost.
    Money YearCostOfSalesGross(int y) const;
    // Units in stock at the end of year y (bought minus sold over months 1…12·y).
    Quantity YearEndUnits(int y) const;
    // Those units at the year's unit cost.
    Money YearEndStockValue(int y) const;

    // Works out the monthly amounts once quantities, prices, costs and the VAT rate are set.
    void Complete();

private:
    static Money at(const std::array<Money, MaxMonths + 1> &a, int m)
    {
        return m >= 1 && m <= MaxMonths ? a[size_t(m)] : Money();
    }
    static bool validYear(int y) { return y >= 1 && y <= MaxYears; }

    std::array<Money, MaxMonths + 1> m_sales{};
    std::array<Money, MaxMonths + 1> m_salesVAT{};
    std::array<Money, MaxMonths + 1> m_purchases{};
    std::array<Money, MaxMonths + 1> m_purchasesVAT{};
};

} // namespace veltaro
