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

// The last instalment repays what the rounded principals before it left owed, so a loan is
// paid off exactly; its interest is what remains of the instalment (never below zero).
LoanInstalment lastInstalment(Money amount, Money repaidBefore, Money payment, bool withInterest)
{
    const Money principal = amount - repaidBefore;
    if (!withInterest)
        return {principal, Money()};
    const Money interest = payment - principal;
    return {principal, interest < Money() ? Money() : interest};
}

} // namespace

LoanInstalment LoanPayment(int n, int k, Percent rate, Money amount)
{
    if (n < 1)
        return {};
    if (rate.value() <= 0) {
        const Money part = amount.dividedBy(n);
        if (k == n && n > 1)
            return lastInstalment(amount, part * (n - 1), part, false);
        return {part, Money()};
    }
    const FirstInstalment f = first(n, rate, amount);
    if (k == n && n > 1) {
        Money repaid;
        for (int j = 1; j < n; ++j)
            repaid += instalment(f, j).principal;
        return lastInstalment(amount, repaid, f.payment, true);
    }
    return instalment(f, k);
}

std::vector<LoanInstalment> LoanPayments(int n, Percent rate, Money amount)
{
    std::vector<LoanInstalment> list;
    if (n < 1)
        return list;
    list.reserve(size_t(n));
    const bool withInterest = rate.value() > 0;
    const FirstInstalment f = withInterest ? first(n, rate, amount) : FirstInstalment{};
    const Money part = amount.dividedBy(n);
    Money repaid;
    for (int k = 1; k < n; ++k) {
        list.push_back(withInterest ? instalment(f, k) : LoanInstalment{part, Money()});
        repaid += list.back().principal;
    }
    list.push_back(n == 1 ? (withInterest ? instalment(f, 1) : LoanInstalment{part, Money()})
                          : lastInstalment(amount, repaid, f.payment, withInterest));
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
    for (const LoanInstalment &p : LoanPayments(n, rate, amount))
        total += p.interest;
    return total;
}

} // namespace veltaro
