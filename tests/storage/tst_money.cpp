/*
 * Tests fixed-point Money, which counts ten-thousandths: fromDouble(1234.5).raw() is 12345000. It
 * covers the half-to-even rounding helpers, parsing, percentages and the French-loan functions,
 * and checks that every overflowing operation throws AmountOverflow. The loan tests compare
 * LoanInstalmentAmount against the closed-form level instalment. They also check that LoanPayment
 * for instalment k of n agrees with the k-th element of LoanPayments, and that the principals
 * close the loan exactly.
 */
#include "loanpayment.h"
#include "errors.h"
#include "money.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace veltaro;

class TestMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundHalfEven_data();
    void roundHalfEven();
    void roundedDivision_data();
    void roundedDivision();
    void percentOf_data();
    void percentOf();
    void parse_data();
    void parse();
    void overflowIsReported_data();
    void overflowIsReported();
    void loanPaymentAgainstClosedForm();
    void loanPaymentCases_data();
    void loanPaymentCases();
};

void TestMoney::roundHalfEven_data()
{
    // Ties only exist exactly in binary at the integer step, so the rounding itself is tested
    // there; amounts from doubles are never exact decimal ties.
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("tie down to even") << 0.5 << qint64(0);
    QTest::newRow("tie up to even") << 1.5 << qint64(2);
    QTest::newRow("tie 2.5") << 2.5 << qint64(2);
    QTest::newRow("negative tie") << -2.5 << qint64(-2);
    QTest::newRow("above tie") << 0.5000001 << qint64(1);
    QTest::newRow("negative zero") << -0.0 << qint64(0);
    // 123456789012.5 is exactly representable in a double, so this is a real tie and goes to the
    // even 123456789012.
    QTest::newRow("large") << 123456789012.5 << qint64(123456789012);
}

void TestMoney::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(veltaro::roundHalfEven(value), rounded);
    // This check does not depend on the row. It pins the scale: 1234.5 × 10000 = 12345000.
    QCOMPARE(Money::fromDouble(1234.5).raw(), qint64(12345000));
}

void TestMoney::roundedDivision_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("q");
    QTest::newRow("exact") << qint64(12) << qint64(3) << qint64(4);
    QTest::newRow("below half") << qint64(10) << qint64(3) << qint64(3);
    QTest::newRow("above half") << qint64(11) << qint64(3) << qint64(4);
    QTest::newRow("tie to even down") << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("tie to even up") << qint64(7) << qint64(2) << qint64(4);
    QTest::newRow("negative tie") << qint64(-5) << qint64(2) << qint64(-2);
    QTest::newRow("negative above half") << qint64(-11) << qint64(3) << qint64(-4);
    QTest::newRow("negative divisor") << qint64(11) << qint64(-3) << qint64(-4);
}

void TestMoney::roundedDivision()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, q);
    QCOMPARE(veltaro::roundedDivision(a, b), q);
}

// The result is raw × percent / 100, rounded half to even. One raw unit at 50% is 0.5, which gives
// 0, and three raw units give 1.5, which gives 2.
void TestMoney::percentOf_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<double>("percent");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("21% of 100") << qint64(1000000) << 21.0 << qint64(210000);
    QTest::newRow("21% of 0.0001") << qint64(1) << 21.0 << qint64(0);
    QTest::newRow("50% of 0.0001 tie to even") << qint64(1) << 50.0 << qint64(0);
    QTest::newRow("50% of 0.0003 tie to even") << qint64(3) << 50.0 << qint64(2);
    QTest::newRow("negative") << qint64(-1000000) << 16.0 << qint64(-160000);
}

void TestMoney::percentOf()
{
    QFETCH(qint64, raw);
    QFETCH(double, percent);
    QFETCH(qint64, expected);
    QCOMPARE(Money::fromRaw(raw).percentOf(Percent(percent)).raw(), expected);
}

// A dot or a comma is accepted as the decimal mark. Digits beyond four decimals round half to
// even. For example, 0.00005 is 0.5 raw and gives 0, 0.00015 is 1.5 and gives 2, and 9.99995 is
// 99999.5 and rounds up to the even 100000, carrying into the units.
void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("plain") << "1234.56" << true << qint64(12345600);
    QTest::newRow("comma decimal") << "-0,5" << true << qint64(-5000);
    QTest::newRow("five decimals tie even") << "0.00005" << true << qint64(0);
    QTest::newRow("five decimals tie odd") << "0.00015" << true << qint64(2);
    QTest::newRow("beyond tie") << "0.000051" << true << qint64(1);
    QTest::newRow("carry") << "9.99995" << true << qint64(100000);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    Money m;
    QCOMPARE(Money::parse(text, &m), ok);
    // m is compared only on success, because a failed parse promises nothing about it.
    if (ok)
        QCOMPARE(m.raw(), raw);
}

// The instalments of a French loan, from the closed form: every instalment equals the first
// and the principals add up to the amount, within the rounding of one ten-thousandth per term.
void TestMoney::loanPaymentAgainstClosedForm()
{
    // In units, the amounts are 100, 12 345.6789, 60 000 and 12 000. The terms run from a single
    // instalment to 360.
    const qint64 amounts[] = {1000000, 123456789, 600000000, 12000 * 10000LL};
    const double rates[] = {0.5, 3.0, 4.75, 12.0, 25.0};
    const int terms[] = {1, 2, 12, 36, 60, 120, 360};
    for (qint64 raw : amounts) {
        for (double rate : rates) {
            for (int n : terms) {
                const Money amount = Money::fromRaw(raw);
                // The monthly rate is the annual percent divided by 12 and by 100. A zero rate is
                // left out because the closed form divides by zero there.
                const long double i = rate / 1200.0L;
                const long double instalment = amount.toLongDouble() * i / (1 - std::pow(1 + i, -(long double)n));
                const Money expected = Money::fromLongDouble(instalment);
                // The instalment must equal the rounded closed form exactly, not merely within a
                // tolerance.
                QCOMPARE(LoanInstalmentAmount(n, Percent(rate), amount), expected);
                const std::vector<LoanInstalment> all = LoanPayments(n, Percent(rate), amount);
                QCOMPARE(int(all.size()), n);
                Money principals;
                for (int k = 1; k <= n; ++k) {
                    // Each instalment computed on its own must match the same instalment from the
                    // full schedule.
                    const LoanInstalment p = LoanPayment(n, k, Percent(rate), amount);
                    QCOMPARE(p.principal, all[size_t(k - 1)].principal);
                    QCOMPARE(p.interest, all[size_t(k - 1)].interest);
                    // The last instalment keeps the same total unless its interest would fall
                    // below zero (tiny loans, where the rounded principals overshoot).
                    if (k < n || p.interest > Money())
                        QCOMPARE(p.total(), expected);
                    QVERIFY(p.interest >= Money());
                    principals += p.principal;
                }
                // The last instalment closes the loan: nothing stays owed.
                QCOMPARE(principals, amount);
            }
        }
    }
}

// k counts from 1. Amounts, principals and interest are raw ten-thousandths, so 120000000 is 12
// 000.
void TestMoney::loanPaymentCases_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("principal");
    QTest::addColumn<qint64>("interest");
    // 12 000 at 0 % over 12: 1 000 a month, no interest.
    QTest::newRow("zero rate") << 12 << 5 << 0.0 << qint64(120000000) << qint64(10000000) << qint64(0);
    // 10 000 at 0 % over 3: a third each, rounded.
    QTest::newRow("zero rate thirds") << 3 << 1 << 0.0 << qint64(100000000) << qint64(33333333) << qint64(0);
    // The last third takes the ten-thousandth the rounded parts left owed.
    QTest::newRow("zero rate last third") << 3 << 3 << 0.0 << qint64(100000000) << qint64(33333334) << qint64(0);
    // 12 000 at 12 % over 12: instalment 1 066.1855, first interest 120.
    QTest::newRow("first") << 12 << 1 << 12.0 << qint64(120000000) << qint64(9461855) << qint64(1200000);
    // The last principal is the first grown eleven times by 1 %: 946.18546… × 1.01^11.
    QTest::newRow("last") << 12 << 12 << 12.0 << qint64(120000000) << qint64(10556292) << qint64(105563);
    // With no periods, the result is zero principal and zero interest rather than a failure.
    QTest::newRow("no periods") << 0 << 1 << 5.0 << qint64(120000000) << qint64(0) << qint64(0);
}

void TestMoney::loanPaymentCases()
{
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(double, rate);
    QFETCH(qint64, amount);
    QFETCH(qint64, principal);
    QFETCH(qint64, interest);
    const LoanInstalment p = LoanPayment(n, k, Percent(rate), Money::fromRaw(amount));
    QCOMPARE(p.principal, Money::fromRaw(principal));
    QCOMPARE(p.interest, Money::fromRaw(interest));
}

void TestMoney::overflowIsReported_data()
{
    // The integer picks a case of the switch in overflowIsReported.
    QTest::addColumn<int>("operation");
    QTest::newRow("sum") << 0;
    QTest::newRow("difference") << 1;
    QTest::newRow("product by a whole number") << 2;
    QTest::newRow("negation of the smallest count") << 3;
    QTest::newRow("percentage beyond the count") << 4;
    QTest::newRow("floating amount beyond the count") << 5;
    QTest::newRow("units beyond the count") << 6;
    QTest::newRow("rounding at 2 to the 63") << 7;
    QTest::newRow("rounding below minus 2 to the 63") << 8;
    QTest::newRow("rounding not a number") << 9;
}

// Signed overflow wrapped silently (and is undefined behaviour): every operation reports it.
void TestMoney::overflowIsReported()
{
    QFETCH(int, operation);
    // big is five below the maximum, so adding 5 fits but adding 10 does not. small is the
    // minimum, so subtracting 1 or negating it overflows.
    const Money big = Money::fromRaw(std::numeric_limits<int64_t>::max() - 5);
    const Money small = Money::fromRaw(std::numeric_limits<int64_t>::min());
    try {
        switch (operation) {
        case 0: (void)(big + Money::fromRaw(10)); break;
        case 1: (void)(small - Money::fromRaw(1)); break;
        case 2: (void)(big * 2); break;
        case 3: (void)(-small); break;
        case 4: (void)big.percentOf(Percent(300)); break;
        // 1e18 units times 10000 is 1e22, beyond about 9.22e18.
        case 5: (void)Money::fromDouble(1e18); break;
        // fromUnits takes whole units. The maximum divided by 1000, times 10000, exceeds the
        // maximum.
        case 6: (void)Money::fromUnits(std::numeric_limits<int64_t>::max() / 1000); break;
        // 2^63 is one above the largest qint64.
        case 7: (void)veltaro::roundHalfEven(9223372036854775808.0L); break;
        // -2^63 itself fits, so the test goes 4096 below it, a step that stays representable even
        // with double precision.
        case 8: (void)veltaro::roundHalfEven(-9223372036854775808.0L - 4096.0L); break;
        case 9: (void)veltaro::roundHalfEven(std::numeric_limits<long double>::quiet_NaN()); break;
        }
        // This is reached only if no exception was thrown.
        QFAIL("the overflow was not reported");
    } catch (const AmountOverflow &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("Las cifras del plan son demasiado grandes")));
    }
    // Within the count nothing changes.
    QCOMPARE(big + Money::fromRaw(5), Money::fromRaw(std::numeric_limits<int64_t>::max()));
    // 2^63 − 1024 is the largest double below 2^63, and it equals the maximum minus 1023.
    QCOMPARE(veltaro::roundHalfEven(9223372036854774784.0L), std::numeric_limits<int64_t>::max() - 1023);
    // The .5 is a tie and goes to the even -(2^63 − 1024), which is the minimum plus 1024.
    QCOMPARE(veltaro::roundHalfEven(-9223372036854774784.5L), std::numeric_limits<int64_t>::min() + 1024);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
