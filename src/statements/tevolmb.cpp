#include "tevolmb.h"

#include "tctaresult.h"
#include "ttablesmgr.h"

namespace veltaro {

TEvolMB::TEvolMB(TTablesMgr &manager) : TResultTable(manager, 12)
{
    m_sumBlocks = true;
}

QString TEvolMB::GetTitle(bool) const
{
    return QStringLiteral("Beneficio");
}

void TEvolMB::Calculate()
{
    ClearBlocks();
    if (TCtaResult *income = m_manager.CtaResult(); income && income->BlockCount() > 0) {
        // Gross margin, operating profit and profit before tax: the last two are counted from
        // the end, as the expense groups and the grants row come and go.
        const int rows = income->Block(0).RowCount();
        for (int source : {2, rows - 5, rows - 3})
            AddBlock(std::make_unique<TSubEvolMB>(*this, source));
    }
    TResultTable::Calculate();
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    if (!m_grandTotalRow.empty())
        m_grandTotalRow[0].Value = QStringLiteral("Año");
    for (int y = 1; y <= formats().years(); ++y)
        setHeader(y, formats().yearLabel(y));
}

TSubEvolMB::TSubEvolMB(TResultTable &owner, int sourceRow) : TMyTable(owner), m_sourceRow(sourceRow) {}

void TSubEvolMB::Execute()
{
    const TMyTable &income = manager().CtaResult()->Block(0);
    const int years = formats().years();
    SetSize(years, 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    const QString title = m_sourceRow >= 0 && m_sourceRow < income.RowCount()
        ? income.RowLabel(m_sourceRow).Value.text().trimmed()
        : QString();
    setLabel(0, title);
    for (int y = 1; y <= years; ++y) {
        const Money sales = income.Cell(y - 1, 0).Value.toMoney();
        const CellValue &v = income.Cell(y - 1, m_sourceRow).Value;
        TCellType &x = cell(y - 1, 0);
        x.Value = CellValue::number(!sales.isZero() && v.isNumber() ? v.toDouble() / sales.toDouble() * 100.0 : 0.0);
        x.Format = QStringLiteral("##0 %");
        x.Align = AlignRight;
    }
    Complete();
    m_colTotals[0].Value = title;
    m_colTotals[0].Format.clear();
    m_colTotals[0].Align = AlignLeft;
}

} // namespace veltaro
