#include "tinversiones.h"

#include "planperiod.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

constexpr int LeftOutKind = 3;

} // namespace

TInversiones::TInversiones(TTablesMgr &manager) : TResultTable(manager, 9)
{
    m_sumBlocks = true;
}

QString TInversiones::GetTitle(bool) const
{
    return QStringLiteral("Inversiones en Inmovilizado");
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
    setHeader(2, QStringLiteral("Amortiz."));
    setHeader(3, QStringLiteral("Año adquisición"));
    m_grandTotalRow[0].Value = QStringLiteral("Total");
    for (size_t k : {size_t(2), size_t(3)}) {
        m_grandTotalRow[k].Value = QString();
        m_grandTotalRow[k].Format.clear();
    }
}

TSubInversiones::TSubInversiones(TResultTable &owner) : TMyTable(owner)
{
    SetSQL(QStringLiteral("SELECT Concepto, Importe, Mes, Amortización FROM Inversión "
                          "WHERE IdTipoInversión <> ? ORDER BY Mes, Importe DESC, IdInversión"),
           {LeftOutKind});
}

void TSubInversiones::Prepare()
{
    SetSize(3, query().RecordCount());
    m_labelColPos = 3;
    const bool symbol = formats().symbol;
    m_colWidths[0] = TableFormats::LabelWidth;
    m_colWidths[1] = symbol ? 65 : 60;
    m_colWidths[2] = symbol ? 65 : 60;
    m_colWidths[3] = symbol ? 80 : 75;
}

void TSubInversiones::LoadRow()
{
    const TQuery &q = query();
    setLabel(m_curRow, q.asString(0));
    setAmount(0, m_curRow, q.asMoney(1));
    const double rate = q.asDouble(3);
    if (rate > 0) {
        // The useful life in whole years.
        TCellType &life = cell(1, m_curRow);
        life.Value = QStringLiteral("%1 años").arg(qint64(100.0 / rate));
        life.Align = AlignCenter;
    }
    TCellType &year = cell(2, m_curRow);
    year.Value = formats().yearLabel(YearOfMonth(std::max(1, int(q.asInt(2)))));
    year.Align = AlignCenter;
}

} // namespace veltaro
