#include "tengine.h"

#include "numberformats.h"
#include "sqlitedb.h"

namespace veltaro {

TEngine::TEngine(Tdtm &dtm) : m_context(dtm), m_sales(m_context) {}

TEngine::~TEngine()
{
    FreeCalculations();
}

void TEngine::CreateCalculations()
{
    FreeCalculations();
    m_context.reloadSettings();
    m_finan = std::make_unique<TCalcFinan>(m_context);
    m_gastos = std::make_unique<TCalcGastos>(m_context);
    m_inv = std::make_unique<TCalcInv>(m_context);
    m_personal = std::make_unique<TCalcPersonal>(m_context);
    m_prestamos = std::make_unique<TCalcPrestamos>(m_context);
    m_bai = std::make_unique<TCalcBAI>(m_context, m_sales, *m_personal, *m_gastos, *m_inv, *m_finan,
                                       *m_prestamos);
    m_impuestos = std::make_unique<TCalcImpuestos>(m_context, m_sales, *m_gastos, *m_inv, *m_bai);
    m_ratios = std::make_unique<TCalcRatios>(m_context, m_figures);
}

void TEngine::FreeCalculations()
{
    // Those that read others go first.
    m_ratios.reset();
    m_impuestos.reset();
    m_bai.reset();
    m_prestamos.reset();
    m_personal.reset();
    m_inv.reset();
    m_gastos.reset();
    m_finan.reset();
}

QString TEngine::amountFormat() const
{
    return AmountFormat(m_context.settings(), m_context.country());
}

QString TEngine::quantityFormat() const
{
    return QuantityFormat(m_context.settings());
}

void TEngine::Refresh()
{
    if (!hasCalculations())
        CreateCalculations();
    // One read transaction for the whole run: every statement sees the same plan, and the file
    // is locked once instead of once per statement. A savepoint also nests inside a change
    // that recalculates while it is being written.
    Savepoint snapshot(m_context.database());
    m_context.reloadSettings();
    m_context.resetYearEndLists();
    m_sales.Rebuild();
    m_finan->Execute();
    m_gastos->Execute();
    m_inv->Execute();
    m_personal->Execute();
    m_prestamos->Execute();
    m_bai->Execute();
    m_impuestos->Execute();
    snapshot.commit();
    m_figures.compute(*this);
    for (int y = 1; y <= m_context.YearEndCash.size(); ++y)
        m_context.YearEndCash[y] = m_figures.year(PlanFigures::Year::Cash, y);
    m_ratios->Execute();
}

} // namespace veltaro
