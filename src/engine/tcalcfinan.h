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
    static constexpr int CapitalType = 2;
    static constexpr int GrantType = 3;

    explicit TCalcFinan(CalcContext &context);
    void Calculate() override;

    // One row, by month: capital grants transferred to income (positive). A grant tied to a
    // depreciating investment is transferred at the investment's yearly rate, a whole year's
    // portion in the first month of each year from the year of receipt; any other grant is
    // income in the month it is received.
    TMultiArray &GrantIncome() const { return *m_grantIncome; }
    // One row each, by month: the capital contributions and the grants received in the month
    // (a record dated month 0 is received in month 1; one beyond the horizon is not received).
    TMultiArray &CapitalReceived() const { return *m_capital; }
    TMultiArray &GrantsReceived() const { return *m_grants; }
    TMultiArray &LoansReceived() const { return *m_loans; }
    // The plan has capital contributions, or grants (dated in the horizon or not).
    bool HasCapital() const { return m_hasCapital; }
    bool HasGrants() const { return m_hasGrants; }

private:
    void transferGrant(int month, Money amount, double rate);

    TMultiArray *m_grantIncome;
    TMultiArray *m_capital;
    TMultiArray *m_grants;
    TMultiArray *m_loans;
    bool m_hasCapital = false;
    bool m_hasGrants = false;
};

} // namespace veltaro
