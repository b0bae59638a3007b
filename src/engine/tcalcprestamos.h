#pragma once

#include "loanpayment.h"
#include "tbasiccalc.h"
#include "yearamounts.h"

#include <map>
#include <tuple>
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
        // The principal of the instalments due in the twelve months after the end of y (part of
        // `outstanding`), also when they fall beyond the horizon: the loan's short-term part.
        YearAmounts dueWithinYear;
    };
    // Every loan, by Concepto (Spanish order), then key.
    const std::vector<Loan> &Loans() const { return m_loans; }

private:
    void readLoans();
    // The instalments of a loan of that term, rate and amount. A schedule depends on nothing
    // else, so schedules are kept from one recalculation to the next (most recalculations
    // follow a change elsewhere in the plan) and those no loan used in the last one are dropped.
    const std::vector<LoanInstalment> &schedule(int term, Percent rate, Money amount);

    using ScheduleKey = std::tuple<int, double, int64_t>;
    TMultiArray *m_interest;
    std::vector<Loan> m_loans;
    std::map<ScheduleKey, std::vector<LoanInstalment>> m_schedules;
    std::map<ScheduleKey, std::vector<LoanInstalment>> m_usedSchedules;
};

} // namespace veltaro
