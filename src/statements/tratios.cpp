#include "tratios.h"

#include "ttablesmgr.h"

namespace veltaro {

TRatios::TRatios(TTablesMgr &manager) : TResultTable(manager, 15) {}

QString TRatios::GetTitle(bool) const
{
    return QStringLiteral("Análisis de Ratios");
}

void TRatios::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubRatios>(*this));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    // The first column's heading is that of the first section.
    setYearHeaders(QStringLiteral("Ratios económicos"));
    m_headerRow[0].Align = AlignLeft;
}

TSubRatios::TSubRatios(TResultTable &owner) : TMyTable(owner)
{
    m_calc = &engine().Ratios();
}

void TSubRatios::Prepare()
{
    SetSize(formats().years(), m_calc->RowCount());
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().symbol ? 50 : 45, 0);
}

void TSubRatios::LoadRow()
{
    const int r = m_curRow;
    const bool heading = r == 4 || r == 8;
    setLabel(r, m_calc->GetName(), heading ? SubtotalLine : NormalLine);
    const bool percent = r == 0 || r == 2 || r == 3;
    for (int y = 1; y <= m_colCount; ++y) {
        TCellType &x = cell(y - 1, r);
        x.Align = AlignRight;
        if (heading) {
            x.LineKind = SubtotalLine;
            continue;
        }
        x.Value = m_calc->GetYearTotal(y);
        // The ratios are stored as percentages already: the "%" is only shown.
        x.Format = percent ? QStringLiteral("##0.00%") : QStringLiteral("##0.00");
    }
}

} // namespace veltaro
