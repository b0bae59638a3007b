#include "tmasaspat.h"

#include "tbalance.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

std::vector<CellValue> totalsOf(const TMyTable &block, int years)
{
    std::vector<CellValue> values;
    for (int y = 1; y <= years; ++y)
        values.push_back(block.ColTotal(y).Value);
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

void TMasasPatAct::Calculate()
{
    ClearBlocks();
    const int years = formats().years();
    if (TBalance *balance = m_manager.Balance()) {
        AddBlock(std::make_unique<TSubMasasPat>(*this, QStringLiteral("Activo no corriente    "),
                                                totalsOf(balance->Block(TBalance::BlockNonCurrentAssets), years)));
        const TMyTable &current = balance->Block(TBalance::BlockCurrentAssets);
        for (int r = 0; r < current.RowCount(); ++r) {
            std::vector<CellValue> values;
            for (int y = 1; y <= years; ++y)
                values.push_back(current.Cell(y - 1, r).Value);
            AddBlock(std::make_unique<TSubMasasPat>(*this, current.RowLabel(r).Value.text().trimmed(), values));
        }
    }
    TResultTable::Calculate();
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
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
    if (TBalance *balance = m_manager.Balance()) {
        AddBlock(std::make_unique<TSubMasasPat>(*this, QStringLiteral("Fondos propios"),
                                                totalsOf(balance->Block(TBalance::BlockEquity), years)));
        AddBlock(std::make_unique<TSubMasasPat>(*this, QStringLiteral("Acreedores L/P"),
                                                totalsOf(balance->Block(TBalance::BlockNonCurrentLiabilities), years)));
        AddBlock(std::make_unique<TSubMasasPat>(*this, QStringLiteral("Acreedores C/P"),
                                                totalsOf(balance->Block(TBalance::BlockCurrentLiabilities), years)));
    }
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
    Complete();
    m_colTotals[0].Value = m_title;
    m_colTotals[0].Format.clear();
    m_colTotals[0].Align = AlignLeft;
}

} // namespace veltaro
