/*
 * Builds the balance sheet from six blocks, registered in the order of TBalance::BlockIndex. The
 * base TResultTable::Calculate runs the blocks, and then Calculate writes the year headers and a
 * grand total row taken from the engine's total liabilities. Every block reads the engine's
 * figures rather than another block's cells. Block 0 fills itself row by row through Prepare,
 * LoadRow and Complete over a sorted list of investments, while the other blocks fill themselves
 * whole in Execute. Each block that calls Complete relabels its totals line afterwards.
 */
#include "tbalance.h"

#include "glossary.h"
#include "tengine.h"
#include "ttablesmgr.h"

#include <QSet>

#include <algorithm>

namespace veltaro {

namespace {

// Puts a caption into the first cell of a block's totals line and drops that cell's number format,
// because FormatCellText shows a text under a number format as "ERROR". colTotals must hold at
// least one cell.
void setTotalsLabel(std::vector<TCellType> &colTotals, const QString &text)
{
    TCellType &t = colTotals[0];
    t.Value = text;
    t.Format.clear();
    t.Align = AlignLeft;
}

} // namespace

TBalance::TBalance(TTablesMgr &manager) : TResultTable(manager, 8)
{
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
}

QString TBalance::GetTitle(bool) const
{
    return catalogueCaption();
}

void TBalance::Calculate()
{
    // ClearBlocks comes first so that the list holds exactly these six blocks, and the order of
    // the AddBlock calls is what makes the BlockIndex values match them.
    ClearBlocks();
    AddBlock(std::make_unique<TSubBInmo>(*this));
    AddBlock(std::make_unique<TSubBActivo>(*this));
    AddBlock(std::make_unique<TSubBTotActivo>(*this));
    AddBlock(std::make_unique<TSubBFondos>(*this));
    AddBlock(std::make_unique<TSubBAcreLargo>(*this));
    AddBlock(std::make_unique<TSubBAcreCorto>(*this));
    TResultTable::Calculate();

    // This runs after the base Calculate. For y from 1 to the plan's years, each cell of the grand
    // total row takes the engine's total liabilities, at index y because index 0 holds the
    // caption.
    const PlanFigures &f = m_manager.engine().Figures();
    for (int y = 1; y <= formats().years(); ++y) {
        TCellType &g = m_grandTotalRow[size_t(y)];
        g.Value = f.year(PlanFigures::Year::TotalLiabilities, y);
        g.Format = formats().amount;
        g.Align = AlignRight;
        g.LineKind = TotalLine;
    }
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
    m_grandTotalRow[0].Value = formats().word(Term::TotalLiabilities);
    m_grandTotalRow[0].Align = AlignLeft;
}

// Both totals come straight from the engine's figures, not from the block cells, so they match the
// "TOTAL ACTIVO" block and the "TOTAL PASIVO" row.
Money TBalance::TotalAssets(int year) const
{
    return m_manager.engine().Figures().year(PlanFigures::Year::TotalAssets, year);
}

Money TBalance::TotalLiabilities(int year) const
{
    return m_manager.engine().Figures().year(PlanFigures::Year::TotalLiabilities, year);
}

// Non-current assets: one heading per investment kind, then its investments, from the
// engine's list (an investment without a kind is listed under the default kind).
void TSubBInmo::Prepare()
{
    // m_rows points into the engine's investment list and stays valid only while that list is
    // unchanged. The stable sort by kind, then id, keeps each kind's investments together, which
    // LoadRow needs in order to write one heading per kind.
    const TCalcInv &calc = engine().Inv();
    m_rows.clear();
    for (const TCalcInv::Investment &inv : calc.Investments())
        m_rows.push_back(&inv);
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const TCalcInv::Investment *a, const TCalcInv::Investment *b) {
        return a->kind != b->kind ? a->kind < b->kind : a->id < b->id;
    });
    // The block needs one row per investment plus one heading row per distinct kind: investments
    // of kinds 1, 1 and 2 give 3 + 2 = 5 rows.
    QSet<int> kinds;
    for (const TCalcInv::Investment *inv : m_rows)
        kinds.insert(inv->kind);
    SetSize(formats().years(), int(m_rows.size()) + int(kinds.size()));
    // The list source counts investments, not block rows, because LoadRow indexes m_rows by
    // m_curRow.
    setListSource(int(m_rows.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    // Also when there is nothing to show: the block still reads as the non-current assets, and
    // its totals are amounts like every other total of the balance sheet.
    setAmountTotals(formats().word(Term::NonCurrentAssets));
    // Both restart so that a fill begins at block row 0, with -1 standing for no kind seen yet.
    m_lastKind = -1;
    m_row = 0;
}

void TSubBInmo::LoadRow()
{
    // m_row runs ahead of m_curRow by the number of headings written so far. For kinds 1, 1 and 2
    // the rows are: heading 1, the two kind-1 investments, heading 2, then the kind-2 investment
    // at row 4.
    const TCalcInv::Investment &inv = *m_rows[size_t(m_curRow)];
    if (inv.kind != m_lastKind) {
        setLabel(m_row++, engine().Inv().KindName(inv.kind));
        m_lastKind = inv.kind;
    }
    setLabel(m_row, QStringLiteral("  ") + inv.concepto);
    for (int y = 1; y <= m_colCount; ++y)
        setAmount(y - 1, m_row, inv.netBookValue(y));
    ++m_row;
}

void TSubBInmo::Complete()
{
    TMyTable::Complete();
    setTotalsLabel(m_colTotals, formats().word(Term::NonCurrentAssets));
}

namespace {

using F = PlanFigures::Year;

// A row of amounts, one figure per plan year, labelled by a term of the glossary.
struct FigureRow
{
    Term label;
    F figure;
};

// The rows indented under their block's total, in the variant's words.
QString rowLabel(const TableFormats &f, const FigureRow &row)
{
    return QStringLiteral("  ") + f.word(row.label);
}

} // namespace

// The VAT credit row is kept only when the short-term investments figure is non-zero in at least
// one year, so the block has 3 or 4 rows. SetSize must use the same count as the FigureRow list
// built below.
void TSubBActivo::Execute()
{
    const PlanFigures &f = engine().Figures();
    const int years = formats().years();
    bool vatCredit = false;
    for (int y = 1; y <= years; ++y)
        vatCredit = vatCredit || !f.year(F::ShortTermInvestments, y).isZero();
    SetSize(years, vatCredit ? 4 : 3);
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());

    std::vector<FigureRow> rows = {{Term::Inventories, F::Inventories}, {Term::Customers, F::Customers}};
    if (vatCredit)
        rows.push_back({Term::ShortTermInvestments, F::ShortTermInvestments});
    rows.push_back({Term::Cash, F::Cash});
    for (int r = 0; r < int(rows.size()); ++r) {
        setLabel(r, rowLabel(formats(), rows[size_t(r)]));
        for (int y = 1; y <= years; ++y)
            setAmount(y - 1, r, f.year(rows[size_t(r)].figure, y));
    }
    Complete();
    setTotalsLabel(m_colTotals, formats().word(Term::CurrentAssets));
}

void TSubBTotActivo::Execute()
{
    const int years = formats().years();
    SetSize(years, 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    // The block has a single row whose amounts are the engine's total assets for each year,
    // written directly rather than added up from blocks 0 and 1.
    setLabel(0, QStringLiteral("TOTAL ACTIVO"), TotalLine);
    const PlanFigures &f = engine().Figures();
    for (int y = 1; y <= years; ++y) {
        TCellType &x = cell(y - 1, 0);
        x.Value = f.year(F::TotalAssets, y);
        x.Format = formats().amount;
        x.Align = AlignRight;
        x.LineKind = TotalLine;
    }
    Complete();
    m_rowTotals[0].LineKind = TotalLine;
    setTotalsLabel(m_colTotals, QStringLiteral("TOTAL ACTIVO"));
}

// Capital and grants only when the plan has them.
void TSubBFondos::Execute()
{
    const PlanFigures &f = engine().Figures();
    const int years = formats().years();
    const TCalcFinan &finan = engine().Finan();
    std::vector<FigureRow> rows;
    // Reserves and the year's profit are always listed, and capital and grants add one row each,
    // so the block has 2 to 4 rows.
    if (finan.HasCapital())
        rows.push_back({Term::ShareCapital, F::Capital});
    rows.push_back({Term::Reserves, F::Reserves});
    rows.push_back({Term::ProfitOfTheYear, F::ProfitOfTheYear});
    if (finan.HasGrants())
        rows.push_back({Term::GrantsReceived, F::PendingGrants});

    SetSize(years, int(rows.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    for (int r = 0; r < int(rows.size()); ++r) {
        setLabel(r, rowLabel(formats(), rows[size_t(r)]));
        for (int y = 1; y <= years; ++y)
            setAmount(y - 1, r, f.year(rows[size_t(r)].figure, y));
    }
    Complete();
    setTotalsLabel(m_colTotals, formats().word(Term::Equity));
}

// The loans the engine keeps, by Concepto, each at what is still owed at the year end.
void TSubBAcreLargo::Execute()
{
    // There is one row per loan, in the engine's order. The totals are labelled before the early
    // return, so a plan without loans still shows the non-current liabilities line with amount
    // totals, without Complete being run on the empty block.
    const std::vector<TCalcPrestamos::Loan> &loans = engine().Prestamos().Loans();
    SetSize(formats().years(), int(loans.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setAmountTotals(formats().word(Term::NonCurrentLiabilities));
    if (loans.empty())
        return;
    for (int r = 0; r < int(loans.size()); ++r) {
        const TCalcPrestamos::Loan &loan = loans[size_t(r)];
        setLabel(r, QStringLiteral("  ") + loan.concepto);
        for (int y = 1; y <= m_colCount; ++y)
            setAmount(y - 1, r, loan.outstanding.value(y));
    }
    Complete();
    setTotalsLabel(m_colTotals, formats().word(Term::NonCurrentLiabilities));
}

void TSubBAcreCorto::Execute()
{
    const PlanFigures &f = engine().Figures();
    const int years = formats().years();
    // The fixed-asset suppliers row is added only when that figure is non-zero in at least one
    // year, giving 3 or 4 rows, and SetSize follows the list's size.
    bool unpaidInvestments = false;
    for (int y = 1; y <= years; ++y)
        unpaidInvestments = unpaidInvestments || !f.year(F::FixedAssetSuppliers, y).isZero();
    std::vector<FigureRow> rows = {{Term::Suppliers, F::Suppliers},
                                   {Term::PublicDebt, F::PublicDebt},
                                   {Term::OtherDebts, F::OtherDebts}};
    if (unpaidInvestments)
        rows.push_back({Term::FixedAssetSuppliers, F::FixedAssetSuppliers});
    SetSize(years, int(rows.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    for (int r = 0; r < int(rows.size()); ++r) {
        setLabel(r, rowLabel(formats(), rows[size_t(r)]));
        for (int y = 1; y <= years; ++y)
            setAmount(y - 1, r, f.year(rows[size_t(r)].figure, y));
    }
    Complete();
    setTotalsLabel(m_colTotals, formats().word(Term::CurrentLiabilities));
}

} // namespace veltaro
