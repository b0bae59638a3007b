#pragma once

#include "calccontext.h"
#include "planfigures.h"
#include "tcalcbai.h"
#include "tcalcfinan.h"
#include "tcalcgastos.h"
#include "tcalcimpuestos.h"
#include "tcalcinv.h"
#include "tcalcpersonal.h"
#include "tcalcprestamos.h"
#include "tcalcratios.h"
#include "tcomprasventas.h"

#include <memory>

namespace veltaro {

class Tdtm;

// The projection of the open plan: the sales engine, the global calculations, the two year-end
// lists they share and the typed figures they add up to. The tables manager owns one: it
// creates the calculations with the tables of an opened plan (CreateCalculations),
// recalculates everything when a view needs results after a change (Refresh) and frees them
// with the tables (FreeCalculations). The viability analysis runs engines of its own, one per
// scenario, with the scenario's adjustments.
class TEngine
{
public:
    explicit TEngine(Tdtm &dtm);
    ~TEngine();

    // Creates the global calculations (again, when they exist), with the settings read now.
    void CreateCalculations();
    void FreeCalculations();
    bool hasCalculations() const { return m_finan != nullptr; }

    // The full recalculation, in the order later steps need: read the plan's settings, size
    // YearEndCash and YearEndPublicDebt to the horizon at 0, rebuild the sales engine, then
    // execute TCalcFinan, TCalcGastos, TCalcInv, TCalcPersonal, TCalcPrestamos, TCalcBAI and
    // TCalcImpuestos, work out the figures (which also give YearEndCash) and execute
    // TCalcRatios on them. Creates the calculations first when there are none. An error ends
    // it where it happened.
    void Refresh();

    // The figures of the last Refresh.
    const PlanFigures &Figures() const { return m_figures; }
    // A scenario's changes, applied from the next Refresh on (none: the plan as entered).
    void setAdjustments(const ScenarioAdjustments &adjustments) { m_context.setAdjustments(adjustments); }

    CalcContext &context() { return m_context; }
    const CalcContext &context() const { return m_context; }
    // Format masks of the plan's amounts and quantities, in the variant's locale.
    QString amountFormat() const;
    QString quantityFormat() const;
    const PlanSettings &settings() const { return m_context.settings(); }
    YearAmounts &YearEndCash() { return m_context.YearEndCash; }
    YearAmounts &YearEndPublicDebt() { return m_context.YearEndPublicDebt; }

    // The calculations exist after CreateCalculations or the first Refresh.
    TComprasVentas &Sales() { return m_sales; }
    const TComprasVentas &Sales() const { return m_sales; }
    TCalcFinan &Finan() const { return *m_finan; }
    TCalcGastos &Gastos() const { return *m_gastos; }
    TCalcInv &Inv() const { return *m_inv; }
    TCalcPersonal &Personal() const { return *m_personal; }
    TCalcPrestamos &Prestamos() const { return *m_prestamos; }
    TCalcImpuestos &Impuestos() const { return *m_impuestos; }
    TCalcBAI &BAI() const { return *m_bai; }
    TCalcRatios &Ratios() const { return *m_ratios; }

private:
    CalcContext m_context;
    TComprasVentas m_sales;
    PlanFigures m_figures;
    std::unique_ptr<TCalcFinan> m_finan;
    std::unique_ptr<TCalcGastos> m_gastos;
    std::unique_ptr<TCalcInv> m_inv;
    std::unique_ptr<TCalcPersonal> m_personal;
    std::unique_ptr<TCalcPrestamos> m_prestamos;
    std::unique_ptr<TCalcImpuestos> m_impuestos;
    std::unique_ptr<TCalcBAI> m_bai;
    std::unique_ptr<TCalcRatios> m_ratios;
};

} // namespace veltaro
