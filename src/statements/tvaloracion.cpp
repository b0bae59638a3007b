/*
 * Builds the market valuation from one block. Its rows come from Segmento or Producto, and each
 * value grows by its yearly percentage across the plan years. The owner sums its blocks. After
 * TResultTable::Calculate lays out the rows, it labels the header, the total column and the
 * grand-total row.
 */
#include "tvaloracion.h"

#include "tdtm.h"
#include "ttablesmgr.h"

namespace veltaro {

TValoracion::TValoracion(TTablesMgr &manager) : TResultTable(manager, 14)
{
    m_sumBlocks = true;
}

QString TValoracion::GetTitle(bool) const
{
    return QStringLiteral("Valoración del Mercado");
}

void TValoracion::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubValoracion>(*this));
    TResultTable::Calculate();
    // Set after the base Calculate, which builds the rows. Header column years + 1 is the total
    // column.
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    setYearHeaders(QStringLiteral("Año"));
    setHeader(formats().years() + 1, QStringLiteral("Total"), AlignRight);
    m_grandTotalRow[0].Value = QStringLiteral("Totales");
}

TSubValoracion::TSubValoracion(TResultTable &owner) : TMyTable(owner)
{
    // Segments when any of them carries a market value, otherwise the products.
    Statement s = manager().dtm().database().cached(QStringLiteral("SELECT 1 FROM Segmento WHERE Valor > 0 LIMIT 1"));
    // The choice is made once, when the block is constructed, not on each calculation.
    const QString table = s.step() ? QStringLiteral("Segmento") : QStringLiteral("Producto");
    SetSQL(QStringLiteral("SELECT Nombre, Valor, VarAnual FROM %1 ORDER BY Orden, Id%1").arg(table));
}

void TSubValoracion::Prepare()
{
    SetSize(formats().years(), query().RecordCount());
    m_labelColPos = 3;
    m_totalsColPos = 4;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
}

void TSubValoracion::LoadRow()
{
    const TQuery &q = query();
    setLabel(m_curRow, q.asString(0));
    const Percent growth(q.asDouble(2));
    Money value = q.asMoney(1);
    for (int y = 1; y <= m_colCount; ++y) {
        // Each year after the first adds value.percentOf(growth) to the previous year's value, so
        // the growth compounds. If the share is 100 on 1000, the next year adds the share of 1100.
        if (y > 1)
            value += value.percentOf(growth);
        setAmount(y - 1, m_curRow, value);
    }
}

void TSubValoracion::Complete()
{
    TMyTable::Complete();
    // The totals row's column 0 holds the caption instead of a number: left aligned and without a
    // number format.
    m_colTotals[0].Value = QStringLiteral("Totales");
    m_colTotals[0].Format.clear();
    m_colTotals[0].Align = AlignLeft;
}

} // namespace veltaro
