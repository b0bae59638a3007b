#pragma once

#include "money.h"

#include <vector>

namespace veltaro {

// One instalment of a loan split into principal and interest.
struct LoanInstalment
{
    Money principal;
    Money interest;
    Money total() const { return principal + interest; }
};

// Instalment k (1-based) of a loan of amount repaid in n equal monthly instalments at the
// yearly nominal rate (French system). Without interest the principal is amount / n. With
// interest the first instalment's interest is amount × i (i = rate / 12 / 100); its principal is
// the instalment minus that; later principals grow by (1 + i) each month (from the unrounded
// first principal) and the interest is the instalment minus the principal. Every result is
// rounded to the ten-thousandth. The last instalment's principal is what is still owed, so the
// principals add up to the amount exactly.
LoanInstalment LoanPayment(int n, int k, Percent rate, Money amount);
// Instalments 1 … n, each exactly as LoanPayment gives it, the first worked out only once (for
// the schedules, which walk every instalment of every loan).
std::vector<LoanInstalment> LoanPayments(int n, Percent rate, Money amount);
// The constant instalment (principal₁ + interest₁), as stored in Financiación.Cuota.
Money LoanInstalmentAmount(int n, Percent rate, Money amount);
// Sum of the interest of instalments 1 … n.
Money LoanTotalInterest(int n, Percent rate, Money amount);

} // namespace veltaro
