/*
 * Two result tables keyed by a record id: the repayment schedule of one financing (id 28) and the
 * depreciation schedule of one investment (id 30). Each Calculate clears the blocks and adds a
 * single sub-table that runs its schedule calculation. It then lets the base class compute, and
 * afterwards sets the column headers and adjusts the grand total row. Titles are the record's
 * Concepto, looked up by the same key.
 */
#include "tamortizacion.h"

#include "glossary.h"
#include "tdtm.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

// Binds the key to the query's single placeholder. It gives an empty title when no record has that
// key.
QString conceptOf(Tdtm &dtm, const QString &sql, int key)
{
    Statement s = dtm.database().cached(sql);
    s.bind(1, key);
    return s.step() ? s.text(0) : QString();
}

// One width for every schedule column: 70 with the currency symbol, 65 without.
int scheduleWidth(const TableFormats &f)
{
    return f.symbol ? 70 : 65;
}

} // namespace

TAmortizacion::TAmortizacion(TTablesMgr &manager, int loanId) : TResultTable(manager, 28, loanId)
{
    m_sumBlocks = true;
    m_headerRowPos = 1;
}

QString TAmortizacion::GetTitle(bool) const
{
    return conceptOf(m_manager.dtm(), QStringLiteral("SELECT Concepto FROM Financiación WHERE IdFinanciación = ?"), m_key);
}

void TAmortizacion::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubAmortizacion>(*this, m_key));
    TResultTable::Calculate();
    const char *const headers[] = {"Fecha", "Cuota", "Intereses", "Amortización", "Amortizado", "Pendiente"};
    for (int k = 0; k < 6; ++k)
        setHeader(k, QString::fromUtf8(headers[k]));
    // Sums of what was repaid so far and of what is outstanding mean nothing.
    for (size_t k : {size_t(4), size_t(5)}) {
        m_grandTotalRow[k].Value = CellValue::null();
        m_grandTotalRow[k].Format.clear();
    }
    m_grandTotalRowPos = 2;
}

TAmortInv::TAmortInv(TTablesMgr &manager, int investmentId) : TResultTable(manager, 30, investmentId)
{
    m_sumBlocks = true;
    m_headerRowPos = 1;
}

QString TAmortInv::GetTitle(bool) const
{
    return conceptOf(m_manager.dtm(), QStringLiteral("SELECT Concepto FROM Inversión WHERE IdInversión = ?"), m_key);
}

void TAmortInv::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubAmortInv>(*this, m_key));
    TResultTable::Calculate();
    const QString headers[] = {QStringLiteral("Año"), QStringLiteral("Meses"), formats().word(Term::Depreciation),
                               QStringLiteral("Importe"), QStringLiteral("Acumulado")};
    for (int k = 0; k < 5; ++k)
        setHeader(k, headers[k]);
    m_grandTotalRowPos = 0;
}

// m_schedule owns the calculation, and m_calc only points at the same object, so it is valid while
// this sub-table lives.
TSubAmortizacion::TSubAmortizacion(TResultTable &owner, qint64 loanId)
    : TMyTable(owner), m_schedule(std::make_unique<TCalcAmort>(engine().context(), loanId))
{
    m_calc = m_schedule.get();
}

// Execute runs first, so that RowCount gives the computed schedule's length when sizing the grid.
// First then places the calculation on its first row before rows are loaded.
void TSubAmortizacion::Prepare()
{
    m_schedule->Execute();
    SetSize(5, m_schedule->RowCount());
    m_schedule->First();
    m_labelColPos = 3;
    std::fill(m_colWidths.begin(), m_colWidths.end(), scheduleWidth(formats()));
}

// Cells 0–4 take GetMonth(1…5). All of them are amounts in the two-decimal schedule format,
// right-aligned.
void TSubAmortizacion::LoadRow()
{
    setLabel(m_curRow, m_schedule->GetName());
    const QString format = ScheduleAmountFormat(formats().amount);
    for (int c = 1; c <= 5; ++c) {
        TCellType &x = cell(c - 1, m_curRow);
        x.Value = m_schedule->GetMonth(c);
        x.Format = format;
        x.Align = AlignRight;
    }
}

TSubAmortInv::TSubAmortInv(TResultTable &owner, qint64 investmentId)
    : TMyTable(owner), m_schedule(std::make_unique<TCalcAmortInv>(engine().context(), investmentId))
{
    m_calc = m_schedule.get();
}

void TSubAmortInv::Prepare()
{
    m_schedule->Execute();
    SetSize(4, m_schedule->RowCount());
    m_schedule->First();
    m_labelColPos = 3;
    std::fill(m_colWidths.begin(), m_colWidths.end(), scheduleWidth(formats()));
}

void TSubAmortInv::LoadRow()
{
    setLabel(m_curRow, m_schedule->GetName());
    const QString amounts = ScheduleAmountFormat(formats().amount);
    // Column by column: a whole number, a percentage with two decimals, then two amounts with
    // cents.
    const QString formatsByColumn[] = {QStringLiteral("##,##0"), QStringLiteral("##0.00 %"), amounts, amounts};
    for (int c = 1; c <= 4; ++c) {
        TCellType &x = cell(c - 1, m_curRow);
        x.Value = m_schedule->GetMonth(c);
        x.Format = formatsByColumn[c - 1];
        x.Align = AlignRight;
    }
}

} // namespace veltaro
