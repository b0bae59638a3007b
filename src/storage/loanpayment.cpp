#include "loanpayment.h"

#include <cmath>

namespace veltaro {

namespace {

struct FirstInstalment
{
    long double i;
    Money payment;
    Money interest;
    Money principal;
};

FirstInstalment first(int n, Percent rate, Money amount)
{
    const long double i = static_cast<long double>(rate.value()) / 100.0L / 12.0L;
    const long double factor = i / (1.0L - std::pow(1.0L + i, -static_cast<long double>(n)));
    const Money payment = amount.times(factor);
    const Money interest = amount.times(i);
    return {i, payment, interest, payment - interest};
}

} // namespace

LoanInstalment LoanPayment(int n, int k, Percent rate, Money amount)
{
    if (n < 1)
        return {};
    if (rate.value() <= 0)
        return {amount.dividedBy(n), Money()};
    const FirstInstalment f = first(n, rate, amount);
    if (k <= 1)
        return {f.principal, f.interest};
    const Money principal = f.principal.times(std::pow(1.0L + f.i, static_cast<long double>(k - 1)));
    return {principal, f.payment - principal};
}

Money LoanInstalmentAmount(int n, Percent rate, Money amount)
{
    if (n < 1)
        return Money();
    if (rate.value() <= 0)
        return amount.dividedBy(n);
    return first(n, rate, amount).payment;
}

Money LoanTotalInterest(int n, Percent rate, Money amount)
{
    Money total;
    for (int k = 1; k <= n; ++k)
        total += LoanPayment(n, k, rate, amount).interest;
    return total;
}

} // namespace veltaro
