/*
 * Builds the lender ratios table. Calculate takes the plan's figures, derives abridged accounts
 * and the lender ratios per year, then turns a fixed list of row descriptions into cells, one per
 * plan year. Each description pairs a label and line kind with a function that makes a year's
 * cell; ratio rows also carry a function that reaches the year's LenderRatio, so that a missing
 * value adds a note. Up to three TRatioRows blocks follow: the yearly rows, the owners'
 * contribution, and the notes when there are any. Then the base Calculate sizes the header row,
 * which gets the year headings.
 */
#include "tratiosfinanciacion.h"

#include "abridgedaccounts.h"
#include "glossary.h"
#include "planlender.h"
#include "tableformats.h"
#include "tengine.h"
#include "ttablesmgr.h"

#include <functional>

namespace veltaro {

namespace {

// Cell formats for the three kinds of figure: percentages, multiples and whole days.
const QString PercentFormat = QStringLiteral("##0.00 %");
const QString TimesFormat = QStringLiteral("##0.00");
const QString DaysFormat = QStringLiteral("#,##0");

// One row of the table: its label and what it shows of a year.
struct RatioRow
{
    QString label;
    // Makes the cell that a year shows on this row, with its value, format and alignment.
    std::function<TCellType(const LenderYear &)> cell;
    // Applied to the label and to every cell of the row.
    int lineKind = NormalLine;
    // The ratio whose note explains a "—" (none for amounts).
    std::function<const LenderRatio *(const LenderYear &)> ratio = {};
};

// An amount, right-aligned, in the table's amount format.
TCellType amountCell(const TableFormats &f, Money amount)
{
    TCellType x;
    x.Value = amount;
    x.Format = f.amount;
    x.Align = AlignRight;
    return x;
}

// A ratio without a value gets the undefined value and no format; only a ratio with a value gets
// the format given.
TCellType ratioCell(const LenderRatio &r, const QString &format)
{
    TCellType x;
    x.Align = AlignRight;
    if (r.value) {
        x.Value = CellValue::number(*r.value);
        x.Format = format;
    } else {
        x.Value = CellValue::undefined();
    }
    return x;
}

// A block of labelled rows, one data column per plan year.
class TRatioRows : public TMyTable
{
public:
    // labels, kinds and cells are parallel, one entry per row, so kinds and cells need at least as
    // many entries as labels.
    TRatioRows(TResultTable &owner, std::vector<QString> labels, std::vector<int> kinds,
               std::vector<std::vector<TCellType>> cells, int labelWidth)
        : TMyTable(owner), m_labels(std::move(labels)), m_kinds(std::move(kinds)), m_cells(std::move(cells)),
          m_labelWidth(labelWidth)
    {
    }

    // Fills the block from the vectors: one data column per plan year, one row per label.
    void Execute() override
    {
        const int columns = formats().years();
        SetSize(columns, int(m_labels.size()));
        m_labelColPos = 3;
        setColWidths(m_labelWidth, formats().yearWidth(), 0);
        for (int r = 0; r < int(m_labels.size()); ++r) {
            setLabel(r, m_labels[size_t(r)], m_kinds[size_t(r)]);
            for (int c = 0; c < columns; ++c) {
                TCellType &x = cell(c, r);
                // A row with fewer cells than columns leaves the rest default: the contribution
                // rows have at most one cell, and the note rows have none.
                if (c < int(m_cells[size_t(r)].size()))
                    x = m_cells[size_t(r)][size_t(c)];
                // The row's line kind is set on every column, including those left empty.
                x.LineKind = m_kinds[size_t(r)];
            }
        }
    }

private:
    std::vector<QString> m_labels;
    std::vector<int> m_kinds;
    std::vector<std::vector<TCellType>> m_cells;
    int m_labelWidth;
};

} // namespace

TRatiosFinanciacion::TRatiosFinanciacion(TTablesMgr &manager) : TResultTable(manager, 38) {}

QString TRatiosFinanciacion::GetTitle(bool) const
{
    return catalogueCaption();
}

void TRatiosFinanciacion::Calculate()
{
    const TableFormats &f = formats();
    const PlanFigures &figures = m_manager.engine().Figures();
    const AbridgedAccounts accounts(figures);
    const LenderRatios ratios = lenderRatios(figures, accounts, f.country);
    // Turns a pointer to a Money member of LenderYear into a cell maker; it captures f by
    // reference, which is safe only while Calculate runs.
    auto amount = [&f](Money LenderYear::*field) {
        return [&f, field](const LenderYear &y) { return amountCell(f, y.*field); };
    };
    // Same for a LenderRatio member; the format is copied into the closure.
    auto ratioOf = [](LenderRatio LenderYear::*field, const QString &format) {
        return [field, format](const LenderYear &y) { return ratioCell(y.*field, format); };
    };
    // Gives the address of the year's LenderRatio, which lives in the local ratios.
    auto noteOf = [](LenderRatio LenderYear::*field) {
        return [field](const LenderYear &y) { return &(y.*field); };
    };
    // The order here is the display order; rows without a note function never add notes.
    const std::vector<RatioRow> rows = {
        {QStringLiteral("EBITDA"), amount(&LenderYear::ebitda), SubtotalLine},
        {QStringLiteral("Margen EBITDA"), ratioOf(&LenderYear::ebitdaMargin, PercentFormat), NormalLine,
         noteOf(&LenderYear::ebitdaMargin)},
        {f.word(Term::IncomeTaxPaid), amount(&LenderYear::taxPaid)},
        {QStringLiteral("Servicio de la deuda (principal e intereses)"), amount(&LenderYear::debtService)},
        {QStringLiteral("Cobertura del servicio de la deuda"), ratioOf(&LenderYear::coverage, TimesFormat), SubtotalLine,
         noteOf(&LenderYear::coverage)},
        {f.word(Term::WorkingCapitalFund), amount(&LenderYear::workingCapital), SubtotalLine},
        {f.word(Term::OperatingNeed), amount(&LenderYear::operatingNeed)},
        {f.word(Term::CollectionPeriod), ratioOf(&LenderYear::collectionDays, DaysFormat), NormalLine,
         noteOf(&LenderYear::collectionDays)},
        {f.word(Term::PaymentPeriod), ratioOf(&LenderYear::paymentDays, DaysFormat), NormalLine,
         noteOf(&LenderYear::paymentDays)},
        {f.word(Term::StockPeriod), ratioOf(&LenderYear::stockDays, DaysFormat), NormalLine,
         noteOf(&LenderYear::stockDays)},
        {f.word(Term::CashCycle), ratioOf(&LenderYear::cashCycle, DaysFormat), NormalLine,
         noteOf(&LenderYear::cashCycle)},
        {QStringLiteral("Autonomía financiera"), ratioOf(&LenderYear::autonomy, PercentFormat), SubtotalLine,
         noteOf(&LenderYear::autonomy)},
        {QStringLiteral("Deuda bancaria"), amount(&LenderYear::bankDebt)},
        {QStringLiteral("Deuda financiera neta"), amount(&LenderYear::netDebt)},
        {QStringLiteral("Deuda financiera neta / EBITDA"), ratioOf(&LenderYear::netDebtToEbitda, TimesFormat),
         NormalLine, noteOf(&LenderYear::netDebtToEbitda)},
    };
    // notes gathers messages in row order, then year order, and ends up as the labels of the last
    // block.
    std::vector<QString> labels, notes;
    std::vector<int> kinds;
    std::vector<std::vector<TCellType>> cells;
    for (const RatioRow &row : rows) {
        labels.push_back(row.label);
        kinds.push_back(row.lineKind);
        cells.emplace_back();
        for (int y = 1; y <= f.years(); ++y) {
            // Years are read at indices 1 to years(): with 3 plan years, years[1], years[2] and
            // years[3].
            const LenderYear &year = ratios.years[size_t(y)];
            cells.back().push_back(row.cell(year));
            // For example, a coverage with no value in year 2 adds "Año <label of year 2>,
            // Cobertura del servicio de la deuda: <its note>".
            if (row.ratio && !row.ratio(year)->value)
                notes.push_back(QStringLiteral("Año %1, %2: %3").arg(f.yearLabel(y), row.label, row.ratio(year)->note));
        }
    }
    // Clearing first keeps a repeated Calculate from stacking old blocks under new ones.
    ClearBlocks();
    AddBlock(std::make_unique<TRatioRows>(*this, std::move(labels), std::move(kinds), std::move(cells), 210));

    // The owners' contribution concerns the start only: its figures stand in the first column.
    const OwnersContribution &c = ratios.contribution;
    const std::vector<QString> contributionLabels = {QStringLiteral("Aportación de los socios"),
                                                     QStringLiteral("Capital aportado en el primer año"),
                                                     QStringLiteral("Inversiones del primer año (sin IVA)"),
                                                     QStringLiteral("Capital / inversiones")};
    // The heading row has no cells; each of the other three rows has one cell, which lands in the
    // first year column.
    std::vector<std::vector<TCellType>> contributionCells = {
        {}, {amountCell(f, c.capital)}, {amountCell(f, c.investments)}, {ratioCell(c.percent, PercentFormat)}};
    // This note comes after every yearly note.
    if (!c.percent.value)
        notes.push_back(QStringLiteral("Aportación de los socios: %1").arg(c.percent.note));
    AddBlock(std::make_unique<TRatioRows>(*this, contributionLabels,
                                          std::vector<int>{SubtotalLine, NormalLine, NormalLine, NormalLine},
                                          std::move(contributionCells), 210));
    if (!notes.empty()) {
        std::vector<int> noteKinds(notes.size(), NormalLine);
        std::vector<std::vector<TCellType>> noteCells(notes.size());
        AddBlock(std::make_unique<TRatioRows>(*this, std::move(notes), std::move(noteKinds), std::move(noteCells), 210));
    }
    TResultTable::Calculate();
    // The header row goes on top. Its headings must be set after the base Calculate, because
    // setHeader ignores columns outside the header row that Calculate sizes.
    m_headerRowPos = 1;
    setYearHeaders(QString());
}

} // namespace veltaro
