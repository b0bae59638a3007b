/*
 * Builds the fixed-asset investments table from the engine's list of investments.
 * TInversiones::Calculate adds a single TSubInversiones block, lets TResultTable::Calculate run
 * it, then names the columns and blanks the grand totals that make no sense as sums. The block
 * picks and orders its investments in Prepare and fills one row per investment in LoadRow, reading
 * them as a list source rather than a query.
 */
#include "tinversiones.h"

#include <algorithm>

#include "glossary.h"
#include "planperiod.h"
#include "tengine.h"
#include "ttablesmgr.h"

namespace veltaro {

TInversiones::TInversiones(TTablesMgr &manager) : TResultTable(manager, 9)
{
    m_sumBlocks = true;
}

QString TInversiones::GetTitle(bool) const
{
    return catalogueCaption();
}

void TInversiones::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubInversiones>(*this));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    setHeader(0, QStringLiteral("Concepto"), AlignLeft);
    setHeader(1, QStringLiteral("Importe"));
    setHeader(2, formats().word(Term::DepreciationShort));
    setHeader(3, QStringLiteral("Año adquisición"));
    m_grandTotalRow[0].Value = QStringLiteral("Total");
    // Display columns 2 and 3 hold the useful life and the purchase year, so their grand-total
    // cells are emptied and lose their format; only the cost (column 1) keeps its sum.
    for (size_t k : {size_t(2), size_t(3)}) {
        m_grandTotalRow[k].Value = QString();
        m_grandTotalRow[k].Format.clear();
    }
}

void TSubInversiones::Prepare()
{
    m_rows.clear();
    // Real-estate investments are left out. The rows point into the engine's own list, so that
    // list must stay unchanged until LoadRow has run.
    for (const TCalcInv::Investment &inv : engine().Inv().Investments())
        if (inv.kind != TCalcInv::RealEstateKind)
            m_rows.push_back(&inv);
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const TCalcInv::Investment *a, const TCalcInv::Investment *b) {
        if (a->mes != b->mes)
            return a->mes < b->mes;
        if (a->importe != b->importe)
            return a->importe > b->importe;
        return a->id < b->id;
    });
    // Three data columns: cost, life and year. setListSource makes Execute call LoadRow once per
    // kept investment.
    SetSize(3, int(m_rows.size()));
    setListSource(int(m_rows.size()));
    m_labelColPos = 3;
    const bool symbol = formats().symbol;
    m_colWidths[0] = TableFormats::LabelWidth;
    m_colWidths[1] = symbol ? 65 : 60;
    m_colWidths[2] = symbol ? 65 : 60;
    m_colWidths[3] = symbol ? 80 : 75;
}

void TSubInversiones::LoadRow()
{
    const TCalcInv::Investment &inv = *m_rows[size_t(m_curRow)];
    setLabel(m_curRow, inv.concepto);
    setAmount(0, m_curRow, inv.importe);
    const double rate = inv.amortizacion;
    // A rate of 0 or less leaves the life cell as SetSize created it, an empty text.
    if (rate > 0) {
        // The useful life in whole years.
        TCellType &life = cell(1, m_curRow);
        // The rate is a yearly percentage and the division truncates: 12.5 gives "8 años", 30
        // gives "3 años" (100 / 30 = 3.33).
        life.Value = QStringLiteral("%1 años").arg(qint64(100.0 / rate));
        life.Align = AlignCenter;
    }
    TCellType &year = cell(2, m_curRow);
    year.Value = formats().yearLabel(YearOfMonth(inv.mes));
    year.Align = AlignCenter;
}

} // namespace veltaro
