#pragma once

#include "money.h"
#include "yearamounts.h"

#include <QString>

#include <array>
#include <vector>

namespace veltaro {

class TEngine;

// The figures of one calculation of the plan, typed and by meaning: the income statement and
// the balance sheet of every plan year, and the cash of every plan month. The engine works
// them out once per recalculation from its calculations; the statements lay them out, the
// ratios and the viability analysis read them. Nothing here is read back from a table.
//
// Costs are positive amounts and results come by subtraction, as the income statement shows
// them. A year or month outside the plan reads 0.
class PlanFigures
{
public:
    enum class Year {
        // Income statement.
        Sales,            // "Ventas"
        CostOfSales,      // "Coste de ventas"
        GrossMargin,      // Sales − CostOfSales
        Staff,            // "Personal": gross pay plus the employer's contributions
        Expenses,         // every expense group but the incorporation expenses, net of VAT
        Depreciation,     // "Amortizaciones"
        GrantIncome,      // "Imputación de subvenciones"
        OperatingProfit,  // GrossMargin − Staff − Expenses − Depreciation + GrantIncome
        LoanInterest,     // the interest part of the loan instalments
        SalesFinancialCost, // the plan's financial cost charged on sales
        FinancialCosts,   // LoanInterest + SalesFinancialCost ("Resultados financieros" is its opposite)
        ProfitBeforeTax,  // OperatingProfit − FinancialCosts
        Tax,              // corporate tax of a year with a profit; 0 after a loss
        NetProfit,        // ProfitBeforeTax − Tax
        // Balance sheet at the year end.
        NonCurrentAssets, // investments at cost less the depreciation charged up to the year end
        Inventories,      // "Existencias": purchases booked less cost of sales booked
        Customers,        // "Clientes"
        ShortTermInvestments, // "Inversiones financieras a C/P": the VAT credit
        Cash,             // "Tesorería y otros activos líquidos": the cash at the year end
        CurrentAssets,
        TotalAssets,
        Capital,          // capital contributed up to the year end
        Reserves,         // results kept from earlier years less the incorporation expenses
        ProfitOfTheYear,  // "Pérdidas y Ganancias": the year's profit before tax
        PendingGrants,    // grants received and not yet taken to income
        Equity,
        NonCurrentLiabilities, // loans still owed
        Suppliers,        // "Acreedores comerciales"
        PublicDebt,       // "Administraciones públicas"
        OtherDebts,       // "Otras deudas": expenses owed
        FixedAssetSuppliers, // "Proveedores de inmovilizado"
        CurrentLiabilities,
        TotalLiabilities,
        // What a lender's reading breaks down further.
        IntangibleAssets,  // NonCurrentAssets of the kind "Inmovilizado intangible"
        TangibleAssets,    // of "Inmovilizado material" and of any kind the plan adds
        RealEstateAssets,  // of "Inversiones inmobiliarias"
        FinancialAssets,   // of "Inversiones financieras a L/P"
        InvestmentsBought, // the cost, net of VAT, of the investments bought in the year
        LoansDueWithinYear, // the part of NonCurrentLiabilities repaid in the next twelve months
        PriorLosses,       // the part of Reserves that is the losses of earlier years (0 or less)
        TaxPaid,           // corporate tax paid in the year: that of the year before
        SalesWithVAT,      // the year's sales with their VAT
        PurchasesWithVAT,  // the year's purchases with their VAT, the initial stock included
        Count
    };

    enum class Month {
        Collections,       // sales collected and funding received
        Payments,          // every payment of the cash flow
        NetCash,           // Collections − Payments ("Cash flow mes")
        CashBalance,       // the cash at the end of the month ("Cash flow acumulado")
        CapitalReceived,
        LoansReceived,
        GrantsReceived,
        LoanInstalments,   // principal and interest paid
        DividendsPaid,
        // The project's own flow: NetCash without the capital and loans received, and without
        // the loan instalments and dividends paid.
        FreeCashFlow,
        Sales,             // net of VAT, in the month of the sale
        Count
    };

    // An expense group as the income statement shows it: its id, name and yearly amounts net
    // of VAT, in the engine's order (group names in Spanish order).
    struct ExpenseGroup
    {
        qint64 id = 0;
        QString name;
        YearAmounts amounts;
    };

    // Works every figure out from a recalculated engine.
    void compute(const TEngine &engine);
    // Sizes the figures to a horizon of that many plan years, every figure 0.
    void reset(int years);

    int years() const { return m_years; }
    int months() const { return 12 * m_years; }
    Money year(Year figure, int y) const;
    Money month(Month figure, int m) const;
    // The sum of a monthly figure over the months of plan year y.
    Money monthsOfYear(Month figure, int y) const;
    void setYear(Year figure, int y, Money value);
    void setMonth(Month figure, int m, Money value);
    const std::vector<ExpenseGroup> &expenseGroups() const { return m_groups; }

private:
    void computeIncome(const TEngine &e);
    void computeCash(const TEngine &e);
    void computeBalance(const TEngine &e);

    int m_years = 0;
    std::array<std::vector<Money>, size_t(Year::Count)> m_year;
    std::array<std::vector<Money>, size_t(Month::Count)> m_month;
    std::vector<ExpenseGroup> m_groups;
};

} // namespace veltaro
