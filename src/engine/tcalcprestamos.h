#pragma once

#include "tbasiccalc.h"
#include "yearamounts.h"

#include <vector>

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

    // A loan (funding of the loan type) as the balance sheet owes it: from the month it is
    // received, less the principal of each instalment paid, at the end of each plan year.
    struct Loan
    {
        qint64 id = 0;            // IdFinanciación
        QString concepto;
        YearAmounts outstanding;  // by plan year
    };
    // Every loan, by Concepto (Spanish order), then key.
    const std::vector<Loan> &Loans() const { return m_loans; }

private:
    void readLoans();

    TMultiArray *m_interest;
    std::vector<Loan> m_loans;
};

} // namespace veltaro
