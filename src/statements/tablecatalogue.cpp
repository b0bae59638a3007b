/*
 * Builds, once, the fixed list of result tables by id, with each entry's kind, class name, plan
 * year, whether it is offered as table and chart, and its default chart. Lookups walk that one
 * shared list. Ids go by kind and year, and captions by kind in the variant's words. The range
 * text tells a reader which ids exist, with gaps.
 */
#include "tablecatalogue.h"

#include "glossary.h"

#include <algorithm>

namespace veltaro {

namespace {

// Ids of the monthly tables, indexed by plan year minus one: year 3 of units is 18, of money 19,
// of cash flow 25.
constexpr int SalesUnitsIds[] = {0, 16, 18, 20, 22};
constexpr int SalesMoneyIds[] = {1, 17, 19, 21, 23};
constexpr int CashFlowIds[] = {5, 24, 25, 26, 27};

// Each entry's fields: id, kind, class name, plan year (0 unless monthly), has table, has chart,
// default chart kind, bar arrangement.
QList<TableCatalogueEntry> buildCatalogue()
{
    using K = TableKind;
    using C = ChartKind;
    using B = BarArrangement;
    // Charts with a bar per product or source stand them side by side: overlaid bars of the
    // same depth hide one another.
    QList<TableCatalogueEntry> list;
    // Five years of three monthly tables give 15 entries whose ids interleave with the annual
    // ones: year 1 alone appends 0, 1 and 5.
    for (int y = 1; y <= 5; ++y) {
        list.append({SalesUnitsIds[y - 1], K::MonthlySalesUnits, QStringLiteral("TInfVentas"), y, true, true, C::Bars, B::SideBySide});
        list.append({SalesMoneyIds[y - 1], K::MonthlySalesMoney, QStringLiteral("TInfVentas"), y, true, true, C::Bars, B::SideBySide});
        list.append({CashFlowIds[y - 1], K::MonthlyCashFlow, QStringLiteral("TCashFlow"), y, true, true, C::Lines, B::Normal});
    }
    list.append({2, K::AnnualSalesUnits, QStringLiteral("TVentasAnual"), 0, true, true, C::Bars, B::SideBySide});
    list.append({3, K::AnnualSalesMoney, QStringLiteral("TVentasAnual"), 0, true, true, C::Bars, B::SideBySide});
    list.append({4, K::TotalSales, QStringLiteral("TTotalVentas"), 0, false, true, C::Lines, B::Normal});
    list.append({6, K::AnnualCashFlow, QStringLiteral("TCashFlowAnual"), 0, true, true, C::Lines, B::Normal});
    list.append({7, K::IncomeStatement, QStringLiteral("TCtaResult"), 0, true, false, C::Bars, B::Normal});
    list.append({8, K::BalanceSheet, QStringLiteral("TBalance"), 0, true, false, C::Bars, B::Normal});
    list.append({9, K::Investments, QStringLiteral("TInversiones"), 0, true, false, C::Bars, B::Normal});
    list.append({10, K::AssetMasses, QStringLiteral("TMasasPatAct"), 0, false, true, C::Bars, B::Stacked});
    list.append({11, K::LiabilityMasses, QStringLiteral("TMasasPatPas"), 0, false, true, C::Bars, B::Stacked});
    list.append({12, K::ProfitEvolution, QStringLiteral("TEvolMB"), 0, false, true, C::Lines, B::Normal});
    list.append({13, K::Financing, QStringLiteral("TFinanciacion"), 0, true, true, C::Bars, B::SideBySide});
    list.append({14, K::Valuation, QStringLiteral("TValoracion"), 0, true, true, C::Bars, B::SideBySide});
    list.append({15, K::Ratios, QStringLiteral("TRatios"), 0, true, false, C::Bars, B::Normal});
    list.append({28, K::LoanSchedule, QStringLiteral("TAmortizacion"), 0, true, false, C::Bars, B::Normal});
    list.append({30, K::DepreciationSchedule, QStringLiteral("TAmortInv"), 0, true, false, C::Bars, B::Normal});
    // The viability analysis.
    list.append({31, K::BreakEven, QStringLiteral("TUmbralRentabilidad"), 0, true, false, C::Bars, B::Normal});
    list.append({32, K::BreakEvenChart, QStringLiteral("TPuntoEquilibrio"), 0, false, true, C::Lines, B::Normal});
    list.append({33, K::ProjectReturn, QStringLiteral("TRentabilidadProyecto"), 0, true, false, C::Bars, B::Normal});
    list.append({34, K::Scenarios, QStringLiteral("TEscenarios"), 0, true, false, C::Bars, B::Normal});
    list.append({35, K::ScenarioCash, QStringLiteral("TEscenariosTesoreria"), 0, false, true, C::Lines, B::Normal});
    // The statements in the official abbreviated models.
    list.append({36, K::AbridgedBalance, QStringLiteral("TBalanceAbreviado"), 0, true, false, C::Bars, B::Normal});
    list.append({37, K::AbridgedIncome, QStringLiteral("TCtaResultAbreviado"), 0, true, false, C::Bars, B::Normal});
    list.append({38, K::LenderRatios, QStringLiteral("TRatiosFinanciacion"), 0, true, false, C::Bars, B::Normal});
    // What a lender would object to, checked before the plan goes out.
    list.append({39, K::PlanDiagnosis, QStringLiteral("TDiagnostico"), 0, true, false, C::Bars, B::Normal});
    // The loop above appends ids out of order. Sorting gives the id order that tableCatalogue
    // promises and that catalogueIdRanges needs to merge neighbours into runs.
    std::sort(list.begin(), list.end(),
              [](const TableCatalogueEntry &a, const TableCatalogueEntry &b) { return a.id < b.id; });
    return list;
}

// Bounds the index before reading the array: year 2 reads ids[1], while year 0 or 6 gives -1
// without touching it.
int idOfYear(const int (&ids)[5], int year)
{
    return year >= 1 && year <= 5 ? ids[year - 1] : -1;
}

// Year heading of the monthly captions: "Año " followed by the plan calendar's label for that
// year.
QString yearPart(int year, const PlanCalendar &cal)
{
    return QStringLiteral("Año ") + YearLabel(year, cal);
}

} // namespace

// The list is built on the first call and kept for the rest of the program. The returned
// reference, and the pointers that catalogueEntry hands out, stay valid throughout.
const QList<TableCatalogueEntry> &tableCatalogue()
{
    static const QList<TableCatalogueEntry> catalogue = buildCatalogue();
    return catalogue;
}

// Merges ids into runs of consecutive numbers and words them. With the ids built above (0–28 and
// 30–39) it gives "de 0 a 28 y de 30 a 39".
QString catalogueIdRanges()
{
    QList<std::pair<int, int>> runs;
    for (const TableCatalogueEntry &e : tableCatalogue()) {
        // Relies on the id order: an id one past the run's last extends it, and any other id
        // starts a new run.
        if (!runs.isEmpty() && runs.last().second + 1 == e.id)
            runs.last().second = e.id;
        else
            runs.append({e.id, e.id});
    }
    QStringList parts;
    // A run of one id reads "el N". A longer run reads "de first a last".
    for (const auto &[first, last] : runs)
        parts << (first == last ? QStringLiteral("el %1").arg(first) : QStringLiteral("de %1 a %2").arg(first).arg(last));
    // With no runs, joining gives an empty text. With one run it gives that run alone, with no " y
    // ".
    if (parts.size() < 2)
        return parts.join(QString());
    // The last run is joined with " y " and the others with ", ". Three runs a, b, c give "a, b y
    // c".
    const QString lastPart = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" y ") + lastPart;
}

// Linear search of the catalogue, which is enough for about forty entries. The pointer points into
// the static list.
const TableCatalogueEntry *catalogueEntry(int id)
{
    for (const TableCatalogueEntry &e : tableCatalogue())
        if (e.id == id)
            return &e;
    return nullptr;
}

// Each maps a plan year to its monthly table id through the arrays above, and gives -1 outside
// years 1–5.
int monthlySalesUnitsId(int year) { return idOfYear(SalesUnitsIds, year); }
int monthlySalesMoneyId(int year) { return idOfYear(SalesMoneyIds, year); }
int monthlyCashFlowId(int year) { return idOfYear(CashFlowIds, year); }

// Finds the entry of the id, then chooses the caption by its kind. Fixed Spanish texts are used
// where the kind has one, and the variant's glossary terms elsewhere. Id 16 (year 2, units),
// short, gives "Año " plus the year-2 label plus " (en unidades)". The full caption prefixes
// "Previsiones de Ventas Mensuales - ".
QString tableCaption(int id, const PlanCalendar &cal, Country country, bool shortCaption, const QString &rowConcept)
{
    // Captures the country, so that every glossary term below is taken in the variant's words.
    const auto word = [country](Term t) { return term(t, country); };
    const TableCatalogueEntry *e = catalogueEntry(id);
    if (!e)
        return {};
    switch (e->kind) {
    case TableKind::MonthlySalesUnits:
    case TableKind::MonthlySalesMoney: {
        const QString tail = yearPart(e->year, cal)
            + (e->kind == TableKind::MonthlySalesUnits ? QStringLiteral(" (en unidades)")
                                                       : QStringLiteral(" (en moneda)"));
        return shortCaption ? tail : QStringLiteral("Previsiones de Ventas Mensuales - ") + tail;
    }
    case TableKind::AnnualSalesUnits:
        return shortCaption ? QStringLiteral("Unidades")
                            : QStringLiteral("Previsiones de Ventas Anuales (en unidades)");
    case TableKind::AnnualSalesMoney:
        return shortCaption ? QStringLiteral("Moneda")
                            : QStringLiteral("Previsiones de Ventas Anuales (en moneda)");
    case TableKind::TotalSales:
        return QStringLiteral("Ventas totales");
    case TableKind::MonthlyCashFlow:
        return word(Term::CashForecast) + QStringLiteral(" - ") + yearPart(e->year, cal);
    case TableKind::AnnualCashFlow:
        return word(Term::AnnualCashForecast);
    case TableKind::IncomeStatement:
        return word(Term::IncomeStatement);
    case TableKind::BalanceSheet:
        return word(Term::BalanceSheet);
    case TableKind::Investments:
        return word(Term::FixedAssetInvestments);
    case TableKind::AssetMasses:
        return QStringLiteral("Activo");
    case TableKind::LiabilityMasses:
        return QStringLiteral("Pasivo");
    case TableKind::ProfitEvolution:
        return word(Term::ProfitEvolution);
    case TableKind::Financing:
        return QStringLiteral("Necesidades y Fuentes de Financiación");
    case TableKind::Valuation:
        return QStringLiteral("Valoración del Mercado");
    case TableKind::Ratios:
        return word(Term::RatioAnalysis);
    case TableKind::LoanSchedule:
        // A schedule exists once per loan or investment, so the caller's row concept names it. The
        // generic title is used only when that concept is empty.
        return rowConcept.isEmpty() ? word(Term::LoanScheduleTitle) : rowConcept;
    case TableKind::DepreciationSchedule:
        return rowConcept.isEmpty() ? word(Term::DepreciationScheduleTitle) : rowConcept;
    case TableKind::BreakEven:
        return QStringLiteral("Umbral de rentabilidad");
    case TableKind::BreakEvenChart:
        return QStringLiteral("Punto de equilibrio");
    case TableKind::ProjectReturn:
        return QStringLiteral("Rentabilidad del proyecto");
    case TableKind::Scenarios:
        return QStringLiteral("Escenarios");
    case TableKind::ScenarioCash:
        return word(Term::CashByScenario);
    case TableKind::AbridgedBalance:
        return word(Term::AbridgedBalance);
    case TableKind::AbridgedIncome:
        return word(Term::AbridgedIncome);
    case TableKind::LenderRatios:
        return word(Term::LenderRatios);
    case TableKind::PlanDiagnosis:
        return QStringLiteral("Diagnóstico del plan");
    }
    // Reached only for a kind value outside the enumerators. It keeps every path returning a text.
    return {};
}

} // namespace veltaro
