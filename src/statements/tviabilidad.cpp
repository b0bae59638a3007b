/*
 * Builds the viability tables as blocks of rows laid out in advance: break-even threshold,
 * break-even curve, project return, scenarios and cash by scenario. Each Calculate fills RowSpecs
 * from the engine's figures or the viability outcomes, wraps them in TSubRows blocks, runs
 * TResultTable::Calculate to lay the blocks out, and then sets the header row. TSubRows copies the
 * cells into its grid. When it has a title, it also copies its first row into its totals row, so
 * the block can serve as a chart series. The cell helpers give amounts, percentages, text and
 * missing values the same format and alignment in every table.
 */
#include "tviabilidad.h"

#include "glossary.h"
#include "tableformats.h"
#include "ttablesmgr.h"
#include "utils.h"
#include "viabilityscenarios.h"

namespace veltaro {

namespace {

// Shared by percentCell and rateList, so table cells and note texts show rates alike.
const QString PercentFormat = QStringLiteral("##0.00 %");

// One row of a block laid out in advance: its label, its line kind and its data cells (fewer
// cells than columns leave the rest empty).
struct RowSpec
{
    QString label;
    // Applied to the label and to every column of the row, including columns with no cell.
    int lineKind = NormalLine;
    std::vector<TCellType> cells = {}; // rows written as {label} or {label, kind} leave it out without a warning
};

// A block whose rows are given whole. With a title it is also a series of a chart: its totals
// row (not shown) holds its first row's values under that title.
class TSubRows : public TMyTable
{
public:
    TSubRows(TResultTable &owner, int columns, int columnWidth, std::vector<RowSpec> rows, QString title = {})
        : TMyTable(owner), m_columns(columns), m_width(columnWidth), m_rows(std::move(rows)), m_title(std::move(title))
    {
    }

    void Execute() override
    {
        SetSize(m_columns, int(m_rows.size()));
        m_labelColPos = 3;
        // Untitled blocks get a fixed 160-wide label column; titled ones use the standard label
        // width.
        setColWidths(m_title.isEmpty() ? 160 : TableFormats::LabelWidth, m_width, m_width);
        for (int r = 0; r < int(m_rows.size()); ++r) {
            const RowSpec &row = m_rows[size_t(r)];
            setLabel(r, row.label, row.lineKind);
            for (int c = 0; c < m_columns; ++c) {
                TCellType &x = cell(c, r);
                // Cells beyond those given keep the grid's default content, but still get the
                // row's line kind so the line colouring spans the whole row.
                if (c < int(row.cells.size()))
                    x = row.cells[size_t(c)];
                x.LineKind = row.lineKind;
            }
        }
        // Only a titled block with at least one row fills its totals row.
        if (m_title.isEmpty() || m_rows.empty())
            return;
        for (int c = 0; c < m_columns; ++c) {
            const TCellType &x = Cell(c, 0);
            // Offset by one because totals index 0 is the label column, which gets the title
            // below.
            m_colTotals[size_t(c + 1)].Value = x.Value;
            m_colTotals[size_t(c + 1)].Format = x.Format;
        }
        m_colTotals[0].Value = m_title;
        m_colTotals[0].Format.clear();
        m_colTotals[0].Align = AlignLeft;
    }

private:
    int m_columns;
    int m_width;
    std::vector<RowSpec> m_rows;
    QString m_title;
};

TCellType amountCell(const TableFormats &formats, Money amount)
{
    TCellType x;
    x.Value = amount;
    x.Format = formats.amount;
    x.Align = AlignRight;
    return x;
}

TCellType percentCell(double percent)
{
    TCellType x;
    // Callers pass percent units; the break-even table multiplies its ratio by 100 before calling
    // this.
    x.Value = CellValue::number(percent);
    x.Format = PercentFormat;
    x.Align = AlignRight;
    return x;
}

TCellType textCell(const QString &text)
{
    TCellType x;
    x.Value = text;
    x.Align = AlignRight;
    return x;
}

// A figure that has no value: "—", and no number for totals, charts or files.
TCellType dashCell()
{
    TCellType x;
    x.Value = CellValue::undefined();
    x.Align = AlignRight;
    return x;
}

TCellType amountOrDash(const TableFormats &formats, const std::optional<Money> &amount)
{
    return amount ? amountCell(formats, *amount) : dashCell();
}

TCellType percentOrDash(const std::optional<double> &percent)
{
    return percent ? percentCell(*percent) : dashCell();
}

TCellType irrCell(const std::vector<double> &irrs)
{
    // No rate gives text. One rate gives its percentage. More than one gives a text cell, and text
    // cells carry no number.
    if (irrs.empty())
        return textCell(QStringLiteral("No existe"));
    // Several rates: none of them alone is the project's return; the rows below list them.
    return irrs.size() == 1 ? percentCell(irrs.front()) : textCell(QStringLiteral("Varias TIR"));
}

TCellType mirrCell(const std::optional<double> &mirr)
{
    return mirr ? percentCell(*mirr) : textCell(QStringLiteral("No existe"));
}

// "-16,89 %, 12,30 % y 250,00 %".
QString rateList(const std::vector<double> &rates, const QLocale &locale)
{
    QStringList texts;
    for (double r : rates)
        texts << FormatNumberMask(PercentFormat, r, locale);
    return spokenList(texts);
}

// Why there are several rates, and what to read instead: short lines, as the label column grows
// to the longest.
std::vector<RowSpec> severalRatesNote()
{
    return {{QStringLiteral("Varias TIR: los flujos cambian de signo más de una vez.")},
            {QStringLiteral("La TIRM es única: financia y reinvierte a la tasa de descuento.")}};
}

TCellType paybackCell(const ProjectReturn &p, const PlanCalendar &cal)
{
    switch (p.payback) {
    // A payback in month 14 shows that month's calendar label followed by "(mes 14)".
    case ProjectReturn::Payback::InMonth:
        return textCell(QStringLiteral("%1 (mes %2)").arg(MonthLabel(p.paybackMonth, cal)).arg(p.paybackMonth));
    case ProjectReturn::Payback::NotRecovered:
        return textCell(QStringLiteral("No se recupera dentro del plan"));
    case ProjectReturn::Payback::NothingToRecover:
        // NothingToRecover, and any value the switch does not list, reach the final return.
        break;
    }
    return textCell(QStringLiteral("Sin desembolso que recuperar"));
}

QString rateLabel(const QString &label, double rate)
{
    // The rate is shown as given, with up to six significant digits and a Spanish decimal comma:
    // 4.5 shows as "(4,5 %)".
    return QStringLiteral("%1 (%2 %)").arg(label, QLocale(QLocale::Spanish, QLocale::Spain).toString(rate, 'g', 6));
}

} // namespace

// --- Umbral de rentabilidad -----------------------------------------------------------------

TUmbralRentabilidad::TUmbralRentabilidad(TTablesMgr &manager) : TResultTable(manager, 31) {}

QString TUmbralRentabilidad::GetTitle(bool) const
{
    return QStringLiteral("Umbral de rentabilidad");
}

void TUmbralRentabilidad::Calculate()
{
    const TableFormats &f = formats();
    const PlanFigures &figures = m_manager.engine().Figures();
    const int years = f.years();
    // One column per plan year. The row order fixes the indices used below: 0 is sales and 6 is
    // the safety margin percentage.
    std::vector<RowSpec> rows = {{QStringLiteral("Ventas")},
                                 {f.word(Term::CostOfSales)},
                                 {f.word(Term::FixedCosts)},
                                 {QStringLiteral("Margen de contribución (%)")},
                                 {QStringLiteral("Umbral de rentabilidad"), SubtotalLine},
                                 {QStringLiteral("Margen de seguridad")},
                                 {QStringLiteral("Margen de seguridad (%)")}};
    std::vector<RowSpec> notes;
    for (int y = 1; y <= years; ++y) {
        const BreakEven b = breakEvenOfYear(figures, y);
        rows[0].cells.push_back(amountCell(f, b.sales));
        rows[1].cells.push_back(amountCell(f, b.costOfSales));
        rows[2].cells.push_back(amountCell(f, b.fixedCosts));
        // A missing ratio shows a dash; otherwise it is multiplied by 100 for percentCell.
        rows[3].cells.push_back(percentOrDash(b.contributionRatio ? std::optional<double>(*b.contributionRatio * 100)
                                                                  : std::nullopt));
        rows[4].cells.push_back(amountOrDash(f, b.breakEvenSales));
        rows[5].cells.push_back(amountOrDash(f, b.safetyMargin));
        rows[6].cells.push_back(percentOrDash(b.safetyMarginPercent));
        // Each year with a note adds one line to a second block, and that block exists only when
        // some year has a note.
        if (const QString note = breakEvenNote(b, f.country); !note.isEmpty())
            notes.push_back({QStringLiteral("Año %1: %2").arg(f.yearLabel(y), note)});
    }
    ClearBlocks();
    AddBlock(std::make_unique<TSubRows>(*this, years, f.yearWidth(), std::move(rows)));
    if (!notes.empty())
        AddBlock(std::make_unique<TSubRows>(*this, years, f.yearWidth(), std::move(notes)));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QString());
}

// --- Punto de equilibrio --------------------------------------------------------------------

TPuntoEquilibrio::TPuntoEquilibrio(TTablesMgr &manager) : TResultTable(manager, 32) {}

QString TPuntoEquilibrio::GetTitle(bool) const
{
    return QStringLiteral("Punto de equilibrio");
}

void TPuntoEquilibrio::Calculate()
{
    constexpr int Points = 11; // 0 %, 20 % … 200 % of the break-even sales
    const TableFormats &f = formats();
    const PlanFigures &figures = m_manager.engine().Figures();
    ClearBlocks();
    m_year = 0;
    BreakEven b;
    // The curve is drawn for the first plan year that has a break-even figure. When no year has
    // one, m_year stays 0 and the table has no blocks and no headers.
    for (int y = 1; y <= f.years() && m_year == 0; ++y) {
        b = breakEvenOfYear(figures, y);
        if (b.breakEvenSales)
            m_year = y;
    }
    std::vector<Money> volumes;
    if (m_year != 0) {
        // A point of 0 (no fixed costs) is shown against the year's own sales.
        const Money scale = b.breakEvenSales->isZero() ? b.sales : *b.breakEvenSales;
        for (int k = 0; k < Points; ++k)
            volumes.push_back(scale.times(static_cast<long double>(k) / 5));
        std::vector<RowSpec> sales(1), costs(1), fixed(1);
        sales[0].label = QStringLiteral("Ventas");
        costs[0].label = f.word(Term::TotalCosts);
        fixed[0].label = f.word(Term::FixedCosts);
        for (const Money volume : volumes) {
            sales[0].cells.push_back(amountCell(f, volume));
            // Total costs are worked out by totalCostsAt at each volume; fixed costs repeat the
            // same amount in every column.
            costs[0].cells.push_back(amountCell(f, b.totalCostsAt(volume)));
            fixed[0].cells.push_back(amountCell(f, b.fixedCosts));
        }
        // Each line is its own titled block, so each becomes a separate chart series.
        AddBlock(std::make_unique<TSubRows>(*this, Points, f.yearWidth(), std::move(sales), QStringLiteral("Ventas")));
        AddBlock(std::make_unique<TSubRows>(*this, Points, f.yearWidth(), std::move(costs), f.word(Term::TotalCosts)));
        AddBlock(std::make_unique<TSubRows>(*this, Points, f.yearWidth(), std::move(fixed), f.word(Term::FixedCosts)));
    }
    TResultTable::Calculate();
    if (m_year == 0)
        return;
    m_headerRowPos = 1;
    setHeader(0, QStringLiteral("Año %1").arg(f.yearLabel(m_year)), AlignRight);
    for (int k = 0; k < Points; ++k) {
        // The headings hold the volumes as amounts with the amount format, so each column is
        // headed by its sales volume.
        setHeader(k + 1, CellValue(volumes[size_t(k)]), AlignRight);
        m_headerRow[size_t(k + 1)].Format = f.amount;
    }
}

// --- Rentabilidad del proyecto --------------------------------------------------------------

TRentabilidadProyecto::TRentabilidadProyecto(TTablesMgr &manager) : TResultTable(manager, 33) {}

QString TRentabilidadProyecto::GetTitle(bool) const
{
    return QStringLiteral("Rentabilidad del proyecto");
}

void TRentabilidadProyecto::Calculate()
{
    const TableFormats &f = formats();
    // Only the realistic scenario is shown in this table.
    const ScenarioOutcome &plan = m_manager.viability().outcome(Scenario::Realistic, m_manager.engine());
    const ProjectReturn &p = plan.project;
    const int years = f.years();
    std::vector<RowSpec> flows = {{f.word(Term::ProjectCashFlow)},
                                  {f.word(Term::ProjectCumulativeCashFlow), SubtotalLine},
                                  {rateLabel(f.word(Term::DiscountedCashFlow), p.discountRate)}};
    for (int y = 1; y <= years; ++y) {
        // The vectors are read by plan year, so year y takes element y and element 0 is not shown.
        // Years past a vector's end show zero.
        const bool inPlan = y < int(p.flows.size());
        flows[0].cells.push_back(amountCell(f, inPlan ? p.flows[size_t(y)] : Money()));
        flows[1].cells.push_back(amountCell(f, inPlan ? p.cumulative[size_t(y)] : Money()));
        flows[2].cells.push_back(amountCell(f, inPlan ? p.discounted[size_t(y)] : Money()));
    }
    // The summary rows fill only the first column; the rest stay empty.
    std::vector<RowSpec> summary = {{QStringLiteral("Tasa de descuento"), NormalLine, {percentCell(p.discountRate)}},
                                    {QStringLiteral("VAN"), SubtotalLine, {amountCell(f, p.npv)}},
                                    {QStringLiteral("TIR"), SubtotalLine, {irrCell(p.irrs)}}};
    const bool severalRates = p.irrs.size() > 1;
    // Each rate gets its own indented row under TIR, and the explanatory note block is added after
    // the summary.
    if (severalRates)
        for (size_t k = 0; k < p.irrs.size(); ++k)
            summary.push_back({QStringLiteral("  TIR %1").arg(k + 1), NormalLine, {percentCell(p.irrs[k])}});
    summary.push_back({QStringLiteral("TIRM"), SubtotalLine, {mirrCell(p.mirr)}});
    summary.push_back({QStringLiteral("Plazo de recuperación"), NormalLine, {paybackCell(p, f.calendar)}});
    ClearBlocks();
    AddBlock(std::make_unique<TSubRows>(*this, years, f.yearWidth(), std::move(flows)));
    AddBlock(std::make_unique<TSubRows>(*this, years, f.yearWidth(), std::move(summary)));
    if (severalRates)
        AddBlock(std::make_unique<TSubRows>(*this, years, f.yearWidth(), severalRatesNote()));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QString());
}

// --- Escenarios -----------------------------------------------------------------------------

TEscenarios::TEscenarios(TTablesMgr &manager) : TResultTable(manager, 34) {}

QString TEscenarios::GetTitle(bool) const
{
    return QStringLiteral("Escenarios");
}

void TEscenarios::Calculate()
{
    const TableFormats &f = formats();
    std::vector<const ScenarioOutcome *> outcomes;
    // One column per scenario, in AllScenarios order; the same order gives the headings at the
    // end.
    for (Scenario s : AllScenarios)
        outcomes.push_back(&m_manager.viability().outcome(s, m_manager.engine()));
    const int columns = int(outcomes.size());
    // Scenario columns are 20 wider than a year column.
    const int width = f.yearWidth() + 20;

    std::vector<RowSpec> adjustments = {{QStringLiteral("Ajustes sobre el plan"), SubtotalLine},
                                        {QStringLiteral("Unidades vendidas")},
                                        {QStringLiteral("Precios de venta")},
                                        {f.word(Term::PurchaseCosts)},
                                        {QStringLiteral("Personal y gastos")}};
    for (const ScenarioOutcome *o : outcomes) {
        adjustments[1].cells.push_back(percentCell(o->adjustments.units));
        adjustments[2].cells.push_back(percentCell(o->adjustments.prices));
        adjustments[3].cells.push_back(percentCell(o->adjustments.costs));
        adjustments[4].cells.push_back(percentCell(o->adjustments.staffAndExpenses));
    }
    ClearBlocks();
    // This block comes first, ahead of one block per plan year and the project block.
    AddBlock(std::make_unique<TSubRows>(*this, columns, width, std::move(adjustments)));

    for (int y = 1; y <= f.years(); ++y) {
        std::vector<RowSpec> rows = {{QStringLiteral("Año %1").arg(f.yearLabel(y)), SubtotalLine},
                                     {QStringLiteral("Ventas")},
                                     {f.word(Term::ProfitBeforeTax)},
                                     {f.word(Term::MinimumCash)},
                                     {f.word(Term::MinimumCashMonth)},
                                     {QStringLiteral("Umbral de rentabilidad")}};
        for (const ScenarioOutcome *o : outcomes) {
            const bool inPlan = y < int(o->years.size());
            // A year missing from o->years shows a default-constructed Year.
            const ScenarioOutcome::Year year = inPlan ? o->years[size_t(y)] : ScenarioOutcome::Year();
            rows[1].cells.push_back(amountCell(f, year.sales));
            rows[2].cells.push_back(amountCell(f, year.profitBeforeTax));
            rows[3].cells.push_back(amountCell(f, year.lowestCash));
            // A lowest-cash month of 0 or less shows a dash instead of a month label.
            rows[4].cells.push_back(year.lowestCashMonth > 0 ? textCell(MonthLabel(year.lowestCashMonth, f.calendar))
                                                             : dashCell());
            rows[5].cells.push_back(amountOrDash(f, year.breakEven.breakEvenSales));
        }
        AddBlock(std::make_unique<TSubRows>(*this, columns, width, std::move(rows)));
    }

    // The rate in the VAN label comes from the first scenario, and that single label heads the
    // NPVs of every column.
    const double rate = outcomes.front()->project.discountRate;
    std::vector<RowSpec> project = {{QStringLiteral("Proyecto"), SubtotalLine},
                                    {rateLabel(QStringLiteral("VAN"), rate)},
                                    {QStringLiteral("TIR")},
                                    {QStringLiteral("TIRM")},
                                    {QStringLiteral("Plazo de recuperación")}};
    std::vector<RowSpec> notes;
    for (const ScenarioOutcome *o : outcomes) {
        project[1].cells.push_back(amountCell(f, o->project.npv));
        project[2].cells.push_back(irrCell(o->project.irrs));
        project[3].cells.push_back(mirrCell(o->project.mirr));
        project[4].cells.push_back(paybackCell(o->project, f.calendar));
        // Only scenarios with more than one rate get a note line listing them.
        if (o->project.irrs.size() > 1)
            notes.push_back({QStringLiteral("%1: varias TIR, %2.")
                                 .arg(scenarioName(o->scenario), rateList(o->project.irrs, f.locale))});
    }
    AddBlock(std::make_unique<TSubRows>(*this, columns, width, std::move(project)));
    if (!notes.empty()) {
        // The general explanation is added once, after the per-scenario lines, however many
        // scenarios have several rates.
        for (RowSpec &line : severalRatesNote())
            notes.push_back(std::move(line));
        AddBlock(std::make_unique<TSubRows>(*this, columns, width, std::move(notes)));
    }
    TResultTable::Calculate();
    m_headerRowPos = 1;
    // Column 0 is the label column, so the scenario headings start at 1.
    setHeader(0, QString(), AlignRight);
    for (int k = 0; k < columns; ++k)
        setHeader(k + 1, scenarioName(outcomes[size_t(k)]->scenario));
}

// --- Tesorería por escenario ----------------------------------------------------------------

TEscenariosTesoreria::TEscenariosTesoreria(TTablesMgr &manager) : TResultTable(manager, 35) {}

QString TEscenariosTesoreria::GetTitle(bool) const
{
    return catalogueCaption();
}

void TEscenariosTesoreria::Calculate()
{
    const TableFormats &f = formats();
    // 12 columns per plan year: 3 years give 36 month columns.
    const int months = 12 * f.years();
    ClearBlocks();
    for (Scenario s : AllScenarios) {
        const ScenarioOutcome &o = m_manager.viability().outcome(s, m_manager.engine());
        std::vector<RowSpec> row(1);
        row[0].label = scenarioName(s);
        for (int m = 1; m <= months; ++m)
            row[0].cells.push_back(amountCell(f, m < int(o.cashByMonth.size()) ? o.cashByMonth[size_t(m)] : Money()));
        // Each scenario is a titled one-row block, so each becomes a chart series of monthly cash.
        AddBlock(std::make_unique<TSubRows>(*this, months, f.monthWidth(), std::move(row), scenarioName(s)));
    }
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setHeader(0, QString(), AlignRight);
    for (int m = 1; m <= months; ++m)
        setHeader(m, MonthLabel(m, f.calendar));
}

} // namespace veltaro
