/*
 * Builds the two chart-only tables of balance-sheet masses from the engine's PlanFigures. Each
 * Calculate collects one figure per plan year with valuesOf and adds a one-row TSubMasasPat block
 * for each mass. With m_sumBlocks set, the base Calculate combines those blocks into a grand total
 * row. Each block writes its values in a single row and puts its title on the label of its totals
 * row.
 */
#include "tmasaspat.h"

#include "glossary.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

using F = PlanFigures::Year;

// Element y − 1 holds plan year y; with 0 years the vector is empty and the block gets no columns.
std::vector<CellValue> valuesOf(const PlanFigures &figures, F figure, int years)
{
    std::vector<CellValue> values;
    for (int y = 1; y <= years; ++y)
        values.push_back(figures.year(figure, y));
    return values;
}

} // namespace

TMasasPatAct::TMasasPatAct(TTablesMgr &manager) : TResultTable(manager, 10)
{
    m_sumBlocks = true;
}

QString TMasasPatAct::GetTitle(bool) const
{
    return QStringLiteral("Activo");
}

// The current assets as the balance sheet lists them: the VAT credit only when there is one in
// some year.
void TMasasPatAct::Calculate()
{
    ClearBlocks();
    const int years = formats().years();
    const PlanFigures &f = m_manager.engine().Figures();
    const auto word = [this](Term t) { return formats().word(t); };
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::NonCurrentAssets) + QStringLiteral("    "),
                                            valuesOf(f, F::NonCurrentAssets, years)));
    // The ShortTermInvestments block is added only when that figure is non-zero in at least one
    // year. If it is zero in all five years, the assets keep four blocks.
    bool vatCredit = false;
    for (int y = 1; y <= years; ++y)
        vatCredit = vatCredit || !f.year(F::ShortTermInvestments, y).isZero();
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::Inventories), valuesOf(f, F::Inventories, years)));
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::Customers), valuesOf(f, F::Customers, years)));
    if (vatCredit)
        AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::ShortTermInvestments),
                                                valuesOf(f, F::ShortTermInvestments, years)));
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::Cash), valuesOf(f, F::Cash, years)));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    // Display column 0 is the label column, so plan year y goes to column y.
    for (int y = 1; y <= years; ++y)
        setHeader(y, formats().yearHeading(y));
}

TMasasPatPas::TMasasPatPas(TTablesMgr &manager) : TResultTable(manager, 11)
{
    m_sumBlocks = true;
}

QString TMasasPatPas::GetTitle(bool) const
{
    return QStringLiteral("Pasivo");
}

void TMasasPatPas::Calculate()
{
    ClearBlocks();
    const int years = formats().years();
    const PlanFigures &f = m_manager.engine().Figures();
    const auto word = [this](Term t) { return formats().word(t); };
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::OwnFunds), valuesOf(f, F::Equity, years)));
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::LongTermCreditors),
                                            valuesOf(f, F::NonCurrentLiabilities, years)));
    AddBlock(std::make_unique<TSubMasasPat>(*this, word(Term::ShortTermCreditors),
                                            valuesOf(f, F::CurrentLiabilities, years)));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    for (int y = 1; y <= years; ++y)
        setHeader(y, formats().yearHeading(y));
}

TSubMasasPat::TSubMasasPat(TResultTable &owner, const QString &title, std::vector<CellValue> values)
    : TMyTable(owner), m_title(title), m_values(std::move(values))
{
}

void TSubMasasPat::Execute()
{
    // The number of columns comes from the values given, one per plan year, with a single data
    // row.
    SetSize(int(m_values.size()), 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setLabel(0, m_title);
    // Only the values: the chart's axis shows plain numbers.
    for (int c = 0; c < m_colCount; ++c) {
        TCellType &x = cell(c, 0);
        x.Value = m_values[size_t(c)];
        x.Align = AlignRight;
    }
    // With a single row, each column total equals its one value. The label of the totals row is
    // then replaced by the title with no format, so the title names the bar.
    Complete();
    m_colTotals[0].Value = m_title;
    m_colTotals[0].Format.clear();
    m_colTotals[0].Align = AlignLeft;
}

} // namespace veltaro
