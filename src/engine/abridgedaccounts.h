#pragma once

#include "planfigures.h"

#include <array>
#include <vector>

namespace veltaro {

// The headings of the abbreviated balance sheet and income statement that a plan can fill, by
// meaning. The plan's own statements lay some things out differently; here they stand where
// the official models put them, and the totals still equal the plan's:
// - the principal of the loans repaid in the twelve months after the year end is a current
//   debt, the rest a non-current one;
// - the result of the year is the profit after tax, and the year's corporate tax, paid in the
//   next year, is owed to the tax office ("Otros acreedores");
// - the VAT credit is a receivable ("Otros deudores"); the VAT and contributions owed and the
//   expenses unpaid are "Otros acreedores"; the investments unpaid "Otras deudas a corto plazo";
// - the losses of earlier years are "Resultados de ejercicios anteriores", the rest of the
//   plan's reserves (profits kept, less the incorporation expenses) "Reservas".
// Balance sheet amounts are as they stand; the income statement's costs are negative, as the
// models show them.
enum class AbridgedLine {
    NonCurrentAssets,          // A) Activo no corriente
    IntangibleAssets,          //    I. Inmovilizado intangible
    TangibleAssets,            //    II. Inmovilizado material
    RealEstateInvestments,     //    III. Inversiones inmobiliarias
    LongTermInvestments,       //    V. Inversiones financieras a largo plazo
    CurrentAssets,             // B) Activo corriente
    Inventories,               //    II. Existencias
    TradeReceivables,          //    III. Deudores comerciales y otras cuentas a cobrar
    Customers,                 //       1. Clientes por ventas y prestaciones de servicios
    OtherReceivables,          //       3. Otros deudores (the VAT credit)
    Cash,                      //    VII. Efectivo y otros activos líquidos equivalentes
    TotalAssets,
    Equity,                    // A) Patrimonio neto
    OwnFunds,                  //    A-1) Fondos propios
    Capital,                   //       I. Capital
    Reserves,                  //       III. Reservas
    PriorResults,              //       V. Resultados de ejercicios anteriores
    ResultOfTheYear,           //       VII. Resultado del ejercicio
    Grants,                    //    A-3) Subvenciones, donaciones y legados recibidos
    NonCurrentLiabilities,     // B) Pasivo no corriente
    LongTermBankDebts,         //    II. 1. Deudas con entidades de crédito
    CurrentLiabilities,        // C) Pasivo corriente
    ShortTermDebts,            //    III. Deudas a corto plazo
    ShortTermBankDebts,        //       1. Deudas con entidades de crédito
    FixedAssetSuppliers,       //       3. Otras deudas a corto plazo
    TradePayables,             //    V. Acreedores comerciales y otras cuentas a pagar
    Suppliers,                 //       1. Proveedores
    OtherCreditors,            //       2. Otros acreedores: the next three
    TaxesOwed,                 //          VAT and contributions owed, and the year's corporate tax
    ExpenseCreditors,          //          expenses unpaid
    TotalEquityAndLiabilities,
    Revenue,                   // 1. Importe neto de la cifra de negocios
    Supplies,                  // 4. Aprovisionamientos
    GrossProfit,               // Revenue + Supplies (a heading of the Mexican statement)
    StaffCosts,                // 6. Gastos de personal
    OtherOperatingCosts,       // 7. Otros gastos de explotación
    Depreciation,              // 8. Amortización del inmovilizado
    OperatingExpenses,         // StaffCosts + OtherOperatingCosts + Depreciation (Mexican)
    GrantIncome,               // 9. Imputación de subvenciones de inmovilizado no financiero y otras
    OperatingResult,           // A) Resultado de explotación
    FinancialCosts,            // 13. Gastos financieros
    FinancialResult,           // B) Resultado financiero
    ResultBeforeTax,           // C) Resultado antes de impuestos
    IncomeTax,                 // 17. Impuestos sobre beneficios
    ResultOfTheFinancialYear,  // D) Resultado del ejercicio
    Count
};

// Both abbreviated statements of every plan year, worked out from the plan's figures. Every
// heading is its lines' sum, so the statements add up as shown; their totals equal the plan's
// balance sheet total and net profit.
class AbridgedAccounts
{
public:
    explicit AbridgedAccounts(const PlanFigures &figures);

    int years() const { return m_years; }
    // The amount of a heading at the end of (or over) plan year y; 0 outside the plan.
    Money value(AbridgedLine line, int y) const;

private:
    void computeYear(const PlanFigures &f, int y);

    int m_years = 0;
    std::array<std::vector<Money>, size_t(AbridgedLine::Count)> m_values;
};

} // namespace veltaro
