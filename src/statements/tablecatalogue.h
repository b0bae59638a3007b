#pragma once

#include "country.h"
#include "planperiod.h"

#include <QList>
#include <QString>

namespace veltaro {

// The kinds of result table. Several ids share a kind: the monthly tables exist once per plan
// year, the loan and depreciation schedules once per loan or investment.
enum class TableKind {
    MonthlySalesUnits,  // TInfVentas (units)
    MonthlySalesMoney,  // TInfVentas (money)
    AnnualSalesUnits,   // TVentasAnual (units)
    AnnualSalesMoney,   // TVentasAnual (money)
    TotalSales,         // TTotalVentas
    MonthlyCashFlow,    // TCashFlow
    AnnualCashFlow,     // TCashFlowAnual
    IncomeStatement,    // TCtaResult
    BalanceSheet,       // TBalance
    Investments,        // TInversiones
    AssetMasses,        // TMasasPatAct
    LiabilityMasses,    // TMasasPatPas
    ProfitEvolution,    // TEvolMB
    Financing,          // TFinanciacion
    Valuation,          // TValoracion
    Ratios,             // TRatios
    LoanSchedule,       // TAmortizacion (one per loan)
    DepreciationSchedule, // TAmortInv (one per depreciable investment)
    BreakEven,          // TUmbralRentabilidad
    BreakEvenChart,     // TPuntoEquilibrio
    ProjectReturn,      // TRentabilidadProyecto
    Scenarios,          // TEscenarios
    ScenarioCash,       // TEscenariosTesoreria
    AbridgedBalance,    // TBalanceAbreviado
    AbridgedIncome,     // TCtaResultAbreviado
    LenderRatios,       // TRatiosFinanciacion
    PlanDiagnosis       // TDiagnostico
};

// Chart kinds as the chart settings store them.
enum class ChartKind { Bars = 0, Lines = 1, Areas = 2, Pie = 3, HorizontalBars = 4 };
// Arrangement of bar series.
enum class BarArrangement { Normal = 0, SideBySide = 1, Stacked = 2 };

// One id of the catalogue of result tables.
struct TableCatalogueEntry
{
    int id;
    TableKind kind;
    QString className;
    // The plan year of a monthly table (1–5); 0 for the others.
    int year;
    bool hasTable;
    bool hasChart;
    ChartKind defaultChart;
    BarArrangement defaultBars;
};

// Every id of the catalogue (29 is not used), in id order.
const QList<TableCatalogueEntry> &tableCatalogue();
// The ids of the catalogue as a reader is told them, run by run: "de 0 a 28 y de 30 a 35".
QString catalogueIdRanges();
// The entry of an id; nullptr for an id that is not in the catalogue.
const TableCatalogueEntry *catalogueEntry(int id);

// Ids of the monthly tables of plan year y (1–5); -1 outside that range.
int monthlySalesUnitsId(int year);
int monthlySalesMoneyId(int year);
int monthlyCashFlowId(int year);

// The caption of a table in the variant's words: full for titles, short for tabs (only the
// sales tables differ). Loan and depreciation schedules are captioned by their row's concept,
// given as `rowConcept`; without one they get the generic name of their kind. An id outside the
// catalogue gives an empty text.
QString tableCaption(int id, const PlanCalendar &cal, Country country, bool shortCaption = false,
                     const QString &rowConcept = {});

} // namespace veltaro
