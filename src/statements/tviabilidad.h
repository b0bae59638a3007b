#pragma once

#include "tresulttable.h"

namespace veltaro {

// The viability analysis ("Análisis de viabilidad"): five result tables laid out from the
// engine's figures and the scenarios of the tables manager (ViabilityScenarios).
//
// "Umbral de rentabilidad" (id 31), a table with one column per plan year: sales, cost of
// sales, fixed costs, contribution margin ratio, break-even sales and the margin of safety in
// amount and in % of sales. A year without a break-even point shows "—" and a note below says
// why.
class TUmbralRentabilidad : public TResultTable
{
public:
    explicit TUmbralRentabilidad(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// "Punto de equilibrio" (id 32), a chart: the sales and the total costs of the first plan year
// that has a break-even point against the sales volume, from 0 to twice the break-even sales,
// crossing at the break-even point; the fixed costs as a third line. Without such a year the
// chart has no data.
class TPuntoEquilibrio : public TResultTable
{
public:
    explicit TPuntoEquilibrio(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
    // The plan year the chart shows; 0 when none has a break-even point.
    int Year() const { return m_year; }

private:
    int m_year = 0;
};

// "Rentabilidad del proyecto" (id 33), a table: the project's flow of each plan year, its
// cumulative sum and its present value, then the discount rate, the net present value ("VAN"),
// the internal rate of return ("TIR", "No existe" without one; with several, "Varias TIR", a
// row for each and a note below), the modified rate ("TIRM") and the payback month ("No se
// recupera dentro del plan" when the flows stay negative to the end).
class TRentabilidadProyecto : public TResultTable
{
public:
    explicit TRentabilidadProyecto(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// "Escenarios" (id 34), a table with one column per scenario (pesimista, realista, optimista):
// the adjustments of each, then per plan year the sales, the profit before tax, the lowest
// month-end cash with its month and the break-even sales, and for the whole plan the VAN, the
// TIR, the TIRM and the payback month; a note lists the rates of a scenario with several.
class TEscenarios : public TResultTable
{
public:
    explicit TEscenarios(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// "Tesorería por escenario" (id 35), a chart: the cash at the end of every plan month under
// each scenario, one line per scenario.
class TEscenariosTesoreria : public TResultTable
{
public:
    explicit TEscenariosTesoreria(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

} // namespace veltaro
