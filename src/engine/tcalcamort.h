#pragma once

#include "tbasiccalc.h"

namespace veltaro {

// The repayment schedule of one loan, the one the engine charges: Main has one row per
// instalment, captioned with its month ("ENE 2028"), and columns 1 instalment, 2 interest,
// 3 principal repaid, 4 principal repaid so far, 5 principal outstanding after the instalment.
class TCalcAmort : public TBasicCalc
{
public:
    explicit TCalcAmort(CalcContext &context, qint64 loanId = 0);
    void Calculate() override;

    qint64 LoanId = 0; // IdFinanciación
};

// The yearly depreciation schedule of one investment: Main has one row per plan year of
// depreciation, captioned with the year label, and columns 1 months depreciated in the year,
// 2 yearly rate (percent), 3 depreciation of the year, 4 accumulated depreciation. The cost is
// divided by the whole number of years 100 / rate; the first row takes the months left in the
// plan year of purchase and the last the remainder.
class TCalcAmortInv : public TBasicCalc
{
public:
    explicit TCalcAmortInv(CalcContext &context, qint64 investmentId = 0);
    void Calculate() override;

    qint64 InvestmentId = 0; // IdInversión
};

} // namespace veltaro
