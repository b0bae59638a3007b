#pragma once

#include "tbasiccalc.h"

namespace veltaro {

// Funding received: one row of Main per funding type (captioned with the type's name, types in
// name order) with the amount of each funding record in the month it is received, and the part
// of the capital grants transferred to income.
class TCalcFinan : public TBasicCalc
{
public:
    static constexpr int LoanType = 1;
    static constexpr int GrantType = 3;

    explicit TCalcFinan(CalcContext &context);
    void Calculate() override;

    // One row, by month: capital grants transferred to income (positive). A grant tied to a
    // depreciating investment is transferred at the investment's yearly rate, a whole year's
    // portion in the first month of each year from the year of receipt; any other grant is
    // income in the month it is received.
    TMultiArray &GrantIncome() const { return *m_grantIncome; }

private:
    void transferGrant(int month, Money amount, double rate);

    TMultiArray *m_grantIncome;
};

} // namespace veltaro
