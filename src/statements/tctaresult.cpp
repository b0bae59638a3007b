/*
 * Builds the income statement as one block whose labels and yearly amounts are written row by row
 * in the same fixed order. TCtaResult::Calculate replaces the block, lets the base class run it,
 * then sets the header. TSubCtaResult::Execute sizes the block and writes the labels, and fillYear
 * writes one column per year from PlanFigures. RowOf finds a row by its label in the calculated
 * block.
 */
#include "tctaresult.h"

#include "glossary.h"
#include "ttablesmgr.h"

namespace veltaro {

TCtaResult::TCtaResult(TTablesMgr &manager) : TResultTable(manager, 7)
{
    m_headerRowPos = 1;
}

QString TCtaResult::GetTitle(bool) const
{
    return catalogueCaption();
}

void TCtaResult::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubCtaResult>(*this));
    TResultTable::Calculate();
    // Set again after the base calculation, so the header sits on display row 1 whatever that
    // calculation leaves there.
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
}

int TCtaResult::RowOf(const QString &label) const
{
    if (m_blocks.empty())
        return -1;
    const TMyTable &b = *m_blocks.front();
    // Labels are trimmed, so indented rows such as "  Personal" match "Personal".
    for (int r = 0; r < b.RowCount(); ++r)
        if (b.RowLabel(r).Value.text().trimmed() == label)
            return r;
    return -1;
}

void TSubCtaResult::Execute()
{
    const PlanFigures &figures = engine().Figures();
    const int years = formats().years();
    const int groups = int(figures.expenseGroups().size());
    const bool grants = engine().Finan().HasGrants();
    // Eleven fixed rows, plus one per expense group and one for grants when there are any: three
    // groups with grants give 3 + 12 = 15 rows.
    SetSize(years, groups + (grants ? 12 : 11));
    m_labelColPos = 3;
    setColWidths(157, formats().yearWidth(), formats().yearWidth());

    const auto word = [this](Term t) { return formats().word(t); };
    const QString indent = QStringLiteral("  ");
    int r = 0;
    setLabel(r++, QStringLiteral("Ventas"));
    setLabel(r++, word(Term::CostOfSales));
    setLabel(r++, word(Term::GrossMargin), SubtotalLine);
    setLabel(r++, word(Term::FixedCosts));
    setLabel(r++, QStringLiteral("  Personal"));
    for (int g = 0; g < groups; ++g)
        setLabel(r++, QStringLiteral("  ") + figures.expenseGroups()[size_t(g)].name);
    setLabel(r++, word(Term::Depreciations));
    if (grants)
        setLabel(r++, word(Term::GrantIncome));
    setLabel(r++, word(Term::OperatingProfit), SubtotalLine);
    setLabel(r++, indent + word(Term::FinancialResult));
    setLabel(r++, word(Term::ProfitBeforeTax), SubtotalLine);
    setLabel(r++, indent + word(Term::IncomeTax));
    setLabel(r++, word(Term::NetProfit), TotalLine);

    for (int y = 1; y <= years; ++y)
        fillYear(y, groups, grants);
}

// The figures of year y, laid out; grants taken to income only when the plan has grants
// (without them it is 0 every year).
void TSubCtaResult::fillYear(int y, int groups, bool grants)
{
    using F = PlanFigures::Year;
    const PlanFigures &figures = engine().Figures();
    const auto f = [&](F figure) { return figures.year(figure, y); };
    const int c = y - 1;
    int r = 0;
    setAmount(c, r++, f(F::Sales));
    setAmount(c, r++, f(F::CostOfSales));
    setAmount(c, r++, f(F::GrossMargin), SubtotalLine);
    // Row positions must follow Execute's labels one for one; an extra or missing step here shifts
    // every later amount onto the wrong label.
    ++r; // the fixed costs' heading
    setAmount(c, r++, f(F::Staff));
    for (int g = 0; g < groups; ++g)
        setAmount(c, r++, figures.expenseGroups()[size_t(g)].amounts.value(y));
    setAmount(c, r++, f(F::Depreciation));
    if (grants)
        setAmount(c, r++, f(F::GrantIncome));
    setAmount(c, r++, f(F::OperatingProfit), SubtotalLine);
    // Financial costs are negated so that the financial result carries its sign.
    setAmount(c, r++, -f(F::FinancialCosts));
    setAmount(c, r++, f(F::ProfitBeforeTax), SubtotalLine);
    setAmount(c, r++, f(F::Tax));
    setAmount(c, r++, f(F::NetProfit), TotalLine);
}

} // namespace veltaro
