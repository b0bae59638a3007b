#pragma once

#include "tbasiccalc.h"

namespace veltaro {

// Loan instalments. Main has one row, "Préstamos": the instalments (Financiación.Cuota) paid
// by month, the first one in the month the loan is received (French system). Funding without
// instalments (Plazo 0: every type but loans) adds nothing.
class TCalcPrestamos : public TBasicCalc
{
public:
    explicit TCalcPrestamos(CalcContext &context);
    void Calculate() override;

    // One row: the interest part of the instalments, by month. The principal repaid is the
    // instalment minus the interest (or the loan schedule's principal column).
    TMultiArray &LoanInterest() const { return *m_interest; }

private:
    TMultiArray *m_interest;
};

} // namespace veltaro
