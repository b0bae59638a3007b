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
    long double exactPrincipal; // in ten-thousandths, before rounding
};

FirstInstalment first(int n, Percent rate, Money amount)
{
    const long double i = static_cast<long double>(rate.value()) / 100.0L / 12.0L;
    const long double factor = i / (1.0L - std::pow(1.0L + i, -static_cast<long double>(n)));
    const Money payment = amount.times(factor);
    const Money interest = amount.times(i);
    const long double exact = static_cast<long double>(amount.raw()) * (factor - i);
    return {i, payment, interest, payment - interest, exact};
}

LoanInstalment instalment(const FirstInstalment &f, int k)
{
    if (k <= 1)
        return {f.principal, f.interest};
    // Later principals grow from the unrounded first principal: grown from the rounded one, the
    // rounding error compounds and a long loan is left a few cents short after its last
    // instalment. This way the principals add up to the amount within one ten-thousandth per
    // instalment.
    const Money principal = Money::fromRaw(roundHalfEven(f.exactPrincipal * std::pow(1.0L + f.i, static_cast<long double>(k - 1))));
    return {principal, f.payment - principal};
}

} // namespace

LoanInstalment LoanPayment(int n, int k, Percent rate, Money amount)
{
    if (n < 1)
        return {};
    if (rate.value() <= 0)
        return {amount.dividedBy(n), Money()};
    return instalment(first(n, rate, amount), k);
}

std::vector<LoanInstalment> LoanPayments(int n, Percent rate, Money amount)
{
    std::vector<LoanInstalment> list;
    if (n < 1)
        return list;
    list.reserve(size_t(n));
    if (rate.value() <= 0) {
        list.assign(size_t(n), LoanInstalment{amount.dividedBy(n), Money()});
        return list;
    }
    const FirstInstalment f = first(n, rate, amount);
    for (int k = 1; k <= n; ++k)
        list.push_back(instalment(f, k));
    return list;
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
