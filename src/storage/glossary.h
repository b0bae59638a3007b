#pragma once

#include "country.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace veltaro {

// The accounting words of each country. Spain and Mexico write the same statements with
// different words ("Amortizaciones" and "Depreciaciones", "Existencias" and "Inventarios",
// "Seguridad Social" and "IMSS"); every text that names one of these things asks for it here,
// so the two builds never mix the vocabularies. Words are kept as a caption writes them.
enum class Term {
    // Titles of result tables, tree nodes and their help pages.
    IncomeStatement,         // "Cuenta de Resultados"
    BalanceSheet,            // "Balance de Situación"
    FixedAssetInvestments,   // "Inversiones en Inmovilizado"
    CashForecast,            // "Previsiones de Tesorería" (monthly, "… - Año 2025")
    AnnualCashForecast,      // "Previsiones de Tesorería anuales"
    ProfitEvolution,         // "Beneficio" (the margins chart)
    RatioAnalysis,           // "Análisis de Ratios"
    LoanScheduleTitle,       // "Cuadro de amortización del préstamo"
    DepreciationScheduleTitle, // "Cuadro de amortización del inmovilizado"
    CashByScenario,          // "Tesorería por escenario"
    CashFlow,                // "Cash flow" (tree node)
    AbridgedAccounts,        // "Cuentas (modelo abreviado)" (tree node)
    AbridgedBalance,         // "Balance (modelo abreviado)"
    AbridgedIncome,          // "Cuenta de pérdidas y ganancias (modelo abreviado)"
    LenderRatios,            // "Ratios para la financiación"

    // Income statement.
    CostOfSales,             // "Coste de ventas"
    GrossMargin,             // "Margen bruto"
    FixedCosts,              // "Costes fijos"
    Depreciations,           // "Amortizaciones"
    GrantIncome,             // "Imputación de subvenciones"
    OperatingProfit,         // "Beneficio de explotación"
    FinancialResult,         // "Resultados financieros"
    ProfitBeforeTax,         // "Beneficio antes de impuestos"
    IncomeTax,               // "Impuestos" (the row of the income statement)
    NetProfit,               // "Beneficio después de impuestos"

    // Balance sheet and its masses.
    NonCurrentAssets,        // "Activo no corriente"
    Inventories,             // "Existencias"
    Customers,               // "Clientes"
    ShortTermInvestments,    // "Inversiones financieras a C/P"
    Cash,                    // "Tesorería y otros activos líquidos"
    CurrentAssets,           // "Activo corriente"
    ShareCapital,            // "Capital social"
    Reserves,                // "Reservas"
    ProfitOfTheYear,         // "Pérdidas y Ganancias"
    GrantsReceived,          // "Subvenciones recibidas"
    Equity,                  // "Patrimonio neto"
    NonCurrentLiabilities,   // "Pasivo no corriente"
    Suppliers,               // "Acreedores comerciales"
    PublicDebt,              // "Administraciones públicas"
    OtherDebts,              // "Otras deudas"
    FixedAssetSuppliers,     // "Proveedores de inmovilizado"
    CurrentLiabilities,      // "Pasivo corriente"
    TotalLiabilities,        // "TOTAL PASIVO" (equity included)
    OwnFunds,                // "Fondos propios"
    LongTermCreditors,       // "Acreedores L/P"
    ShortTermCreditors,      // "Acreedores C/P"

    // Cash flow and financing.
    SocialSecurity,          // "Seguridad Social": the employer's contributions
    TaxOffice,               // "Hacienda Pública": the withholdings paid on
    MonthCashFlow,           // "Cash flow mes"
    YearCashFlow,            // "Cash-Flow año"
    CumulativeCashFlow,      // "Cash flow acumulado"
    WorkingCapital,          // "Circulante"

    // Investments and depreciation.
    Depreciation,            // "Amortización"
    DepreciationShort,       // "Amortiz." (narrow column heading)

    // Ratios.
    EconomicRatios,          // "Ratios económicos"
    LiquidityRatios,         // "Ratios de liquidez"
    StructureRatios,         // "Ratios de estructura financiera"
    ReturnOnAssets,          // "Rentabilidad económica"
    ReturnOnEquity,          // "Rentabilidad financiera"
    CurrentRatio,            // "Solvencia a corto plazo"
    AcidTest,                // "Test de la prueba ácida"
    CashRatio,               // "Tesorería y otros activos líquidos" (the ratio)
    DebtRatio,               // "Grado de endeudamiento"

    // What a lender reads.
    IncomeTaxPaid,           // "Impuesto sobre beneficios pagado"
    WorkingCapitalFund,      // "Fondo de maniobra"
    OperatingNeed,           // "Necesidades operativas de fondos"
    CollectionPeriod,        // "Periodo medio de cobro (días)"
    PaymentPeriod,           // "Periodo medio de pago (días)"
    StockPeriod,             // "Periodo medio de existencias (días)"
    CashCycle,               // "Ciclo de caja (días)"

    // Viability.
    TotalCosts,              // "Costes totales"
    PurchaseCosts,           // "Costes de compra"
    MinimumCash,             // "Tesorería mínima a fin de mes"
    MinimumCashMonth,        // "Mes de la tesorería mínima"
    ProjectCashFlow,         // "Cash flow del proyecto"
    ProjectCumulativeCashFlow, // "Cash flow del proyecto acumulado"
    DiscountedCashFlow,      // "Cash flow descontado"

    // Data panels, the wizard and the plan's properties.
    AdditionalCosts,         // "Costes adicionales"
    TotalCost,               // "Coste total"
    CorporateTax,            // "Impuesto de sociedades"
    ProfitToDistribute,      // "Beneficio a repartir"
    EmployerContribution,    // "Seg. social": a position's contribution for its staff
    Withholding,             // "IRPF": the income tax withheld from wages
    CapitalAndProfit,        // "Capital y beneficio" (wizard page)

    // Words of running text (help pages, quick help, wizard), in lower case unless a name.
    Profit,                  // "beneficio"
    Profits,                 // "beneficios"
    Cost,                    // "coste"
    Costs,                   // "costes"
    FixedAssets,             // "inmovilizado"
    Grant,                   // "subvención"
    Grants,                  // "subvenciones"
    Stock,                   // "existencias"
    TaxAuthority,            // "Hacienda"
    CorporateTaxShort,       // "impuesto de sociedades"
    WithholdingShort,        // "IRPF"
    IncomeStatementText,     // "cuenta de resultados"
    BalanceSheetText,        // "balance"
    CashFlowText,            // "cash flow"
    Depreciate,              // "amortizar"
    Depreciates,             // "amortiza"
    DepreciateThey,          // "amortizan"
    Depreciated,             // "amortizada"
    DepreciationText,        // "amortización"
    DepreciationTable,       // "cuadro de amortización" (of an investment)
    LoanTable,               // "cuadro de amortización" (of a loan)
    Rate,                    // "tipo" (of a tax or of interest)
    Rates,                   // "tipos"
};

// One entry of the glossary: the word in each country, and the key by which generated pages
// (help, quick help) name it. A running text that puts an article before the word takes it from
// here, since the two words may differ in gender ("el beneficio", "la utilidad").
struct GlossaryEntry
{
    Term term;
    const char *key;
    const char *spain;
    const char *mexico;
    const char *spainArticle = nullptr;  // "el", "la", "los" or "las"
    const char *mexicoArticle = nullptr;
};

// The word of a term in a country's accounting Spanish.
QString term(Term t, Country c);

// Every entry, in the order of Term.
std::span<const GlossaryEntry> glossaryEntries();

// A text with the glossary's words, the country's numbers and its own passages filled in:
// - "{{key}}" is the word of that key as stored; "{{Key}}" (first letter in capitals) the same
//   word beginning with a capital;
// - "{{key:min}}" begins with a small letter, unless the word is a name ("Seguridad Social",
//   "IMSS": another capital in it); "{{key:art}}" puts the word's article before it, and a "de"
//   or "a" before the article joins it as Spanish writes ("de {{cuenta_resultados_texto:art}}"
//   is "del estado de resultados" in Mexico); "{{Key:art}}" begins the article with a capital;
// - "{{importe:1234.5}}", "{{numero:1234.5}}" and "{{porcentaje:12.5}}" write a number (written
//   with a point) as the country does: "1.234,5 €" and "$1,234.5", "1.234,5", "12,5 %";
// - "{{#ES}}…{{/ES}}" and "{{#MX}}…{{/MX}}" are kept for their country only (they may span
//   lines, and do not nest).
// - any other "{{kind:argument}}" is asked of `other`, which answers with the text or with
//   nothing when it does not know it; "{{Kind:…}}" begins that text with a capital.
// A key the glossary does not know, a number it cannot read, or a section left open, is named
// in `problems` and left in the text as written.
using PlaceholderText = std::function<QString(const QString &kind, const QString &argument)>;
QString fillGlossaryText(const QString &text, Country c, QStringList *problems = nullptr,
                         const PlaceholderText &other = {});

} // namespace veltaro
