#pragma once

#include "tbasiccalc.h"

#include <vector>

namespace veltaro {

class PlanFigures;

// Financial ratios of every planning year, from the figures of the income statement and the
// balance sheet.
// Main has 11 rows; the ratio of year y sits in the first month of y (so GetYearTotal (y) gives
// it), rounded to four decimals, percentages already multiplied by 100. Rows 4 and 8 are
// headings without values. A ratio whose divisor is 0 or negative has no value (HasValue):
// over negative equity a loss would read as a return, over negative assets a loss as a gain.
// Main keeps 0 for it.
//   0 "Margen sobre ventas"            OP / S × 100
//   1 "Rotación sobre las ventas"      S / TL
//   2 "Rentabilidad económica"         OP / TL × 100
//   3 "Rentabilidad financiera"        NP / EQ × 100
//   5 "Solvencia a corto plazo"        CA / (TL − EQ)
//   6 "Test de la prueba ácida"        (CA − INV) / (TL − EQ)
//   7 "Tesorería y otros activos líquidos"  CASH / (TL − EQ)
//   9 "Grado de endeudamiento"         (NCL + CL) / TL
//  10 "Coeficiente de garantía"        TA / (NCL + CL)
// S sales, OP operating profit, NP net profit, TL total liabilities, EQ equity, CA current
// assets, INV inventories, CASH cash, NCL and CL non-current and current liabilities, TA total
// assets. Years the figures do not cover keep only the captions.
class TCalcRatios : public TBasicCalc
{
public:
    TCalcRatios(CalcContext &context, const PlanFigures &figures);
    void Calculate() override;

    static QStringList captions(Country country);
    // What the ratio of row r divides by, as a note names it in the variant's words
    // ("patrimonio neto", "capital contable"); empty for the headings.
    static QString divisorName(int row, Country country);

    // Whether the ratio of row r has a value in plan year y: not for the headings, the years
    // the figures do not cover, nor when its divisor is 0 or negative.
    bool HasValue(int row, int year) const;

private:
    void store(int row, int year, Money dividend, Money divisor, long double factor = 1);

    const PlanFigures &m_figures;
    std::vector<std::vector<bool>> m_hasValue; // by row, then plan year
};

} // namespace veltaro
