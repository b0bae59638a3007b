#pragma once

#include "tbasiccalc.h"

namespace veltaro {

class IStatementsProvider;

// Financial ratios of every planning year, from the income statement and the balance sheet.
// Main has 11 rows; the ratio of year y sits in the first month of y (so GetYearTotal (y) gives
// it), rounded to four decimals, percentages already multiplied by 100. Rows 4 and 8 are
// headings without values; a ratio whose divisor is 0 stays 0.
//   0 "Margen sobre ventas"            OP / S × 100
//   1 "Rotación sobre las ventas"      S / TL
//   2 "Rentabilidad económica"         OP / TL × 100
//   3 "Rentabilidad financiera"        NP / EQ × 100
//   5 "Solvencia a corto plazo"        CA / (TL − EQ)
//   6 "Test de la prueba ácida"        (CA − INV) / (TL − EQ)
//   7 "Tesorería y otros activos líquidos"  CASH / (TL − EQ)
//   9 "Grado de endeudamiento"         (NCL + CL) / TL
//  10 "Coeficiente de garantía"        TA / (NCL + CL)
class TCalcRatios : public TBasicCalc
{
public:
    explicit TCalcRatios(CalcContext &context);
    void Calculate() override;

    // Where the statements come from; without one only the captions are written.
    void setStatements(IStatementsProvider *provider) { m_provider = provider; }

    static QStringList captions();

private:
    IStatementsProvider *m_provider = nullptr;
};

} // namespace veltaro
