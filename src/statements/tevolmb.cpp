/*
 * Charts three income-statement figures as percentages of each year's sales, with one single-row
 * block per figure. TSubEvolMB computes its row and its totals. TEvolMB::Calculate then marks, in
 * the grand total row, each year that the first block left undefined.
 */
#include "tevolmb.h"

#include "glossary.h"
#include "ttablesmgr.h"

namespace veltaro {

TEvolMB::TEvolMB(TTablesMgr &manager) : TResultTable(manager, 12)
{
    m_sumBlocks = true;
}

QString TEvolMB::GetTitle(bool) const
{
    return catalogueCaption();
}

void TEvolMB::Calculate()
{
    using F = PlanFigures::Year;
    ClearBlocks();
    const auto word = [this](Term t) { return formats().word(t); };
    AddBlock(std::make_unique<TSubEvolMB>(*this, word(Term::GrossMargin), F::GrossMargin));
    AddBlock(std::make_unique<TSubEvolMB>(*this, word(Term::OperatingProfit), F::OperatingProfit));
    AddBlock(std::make_unique<TSubEvolMB>(*this, word(Term::ProfitBeforeTax), F::ProfitBeforeTax));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    if (!m_grandTotalRow.empty())
        m_grandTotalRow[0].Value = QStringLiteral("Año");
    // Undefined years depend on sales alone, so the first block speaks for all three; those years
    // show "—" instead of a summed value.
    for (size_t y = 1; y < m_grandTotalRow.size() && BlockCount() > 0; ++y)
        if (Block(0).ColTotal(int(y)).Value.isUndefined())
            m_grandTotalRow[y].Value = CellValue::undefined();
    for (int y = 1; y <= formats().years(); ++y)
        setHeader(y, formats().yearHeading(y));
}

TSubEvolMB::TSubEvolMB(TResultTable &owner, const QString &title, PlanFigures::Year figure)
    : TMyTable(owner), m_title(title), m_figure(figure)
{
}

void TSubEvolMB::Execute()
{
    const PlanFigures &figures = engine().Figures();
    const int years = formats().years();
    SetSize(years, 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setLabel(0, m_title);
    for (int y = 1; y <= years; ++y) {
        const Money sales = figures.year(PlanFigures::Year::Sales, y);
        const Money figure = figures.year(m_figure, y);
        // Sales of 200000 and a gross margin of 50000 give 25.0, which the "##0 %" format shows as
        // "25 %".
        TCellType &x = cell(y - 1, 0);
        // Without sales (or with negative ones) a margin on sales has no value: no point.
        x.Value = sales > Money() ? CellValue::number(figure.toDouble() / sales.toDouble() * 100.0) : CellValue::undefined();
        x.Format = QStringLiteral("##0 %");
        x.Align = AlignRight;
    }
    Complete();
    // Complete totals the columns first; undefined years are overwritten afterwards, so a year
    // without sales totals as "—" rather than 0.
    for (int y = 1; y <= years; ++y)
        if (Cell(y - 1, 0).Value.isUndefined())
            m_colTotals[size_t(y)].Value = CellValue::undefined();
    // The first cell of the totals row carries the figure's title as plain, left-aligned text.
    m_colTotals[0].Value = m_title;
    m_colTotals[0].Format.clear();
    m_colTotals[0].Align = AlignLeft;
}

} // namespace veltaro
