/*
 * Checks plan-month arithmetic, month and year labels, the rounding of an amount times a quantity,
 * and the loan instalment schedule, each against values worked out by hand. Each data-driven slot
 * pairs with a _data function that fills rows, and QTest runs the slot once per row.
 */
#include "enginetest.h"
#include "errors.h"
#include "loanpayment.h"
#include "planperiod.h"

using namespace veltaro;
using namespace veltaro::test;

// The period, percentage, rounding and loan helpers the calculations are built on.
class TestPeriodHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void months_data();
    void months();
    void monthNamesFollowTheStartMonth();
    void labels_data();
    void labels();
    void multiplyScaled_data();
    void multiplyScaled();
    void productBeyondTheCountIsReported();
    void loanPrincipalsGrow();
};

void TestPeriodHelpers::months_data()
{
    // Months count from 1 across the whole plan, twelve to a year, so month 49 is the first month
    // of year 5, since (49 − 1) / 12 + 1 = 5. Month 1 is not counted as a year start; only the
    // first month of a later year is.
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("monthOfYear");
    QTest::addColumn<bool>("yearStart");
    QTest::newRow("1") << 1 << 1 << 1 << false;
    QTest::newRow("12") << 12 << 1 << 12 << false;
    QTest::newRow("13") << 13 << 2 << 1 << true;
    QTest::newRow("24") << 24 << 2 << 12 << false;
    QTest::newRow("49") << 49 << 5 << 1 << true;
    QTest::newRow("60") << 60 << 5 << 12 << false;
}

void TestPeriodHelpers::months()
{
    QFETCH(int, m);
    QFETCH(int, year);
    QFETCH(int, monthOfYear);
    QFETCH(bool, yearStart);
    QCOMPARE(YearOfMonth(m), year);
    QCOMPARE(MonthOfYear(m), monthOfYear);
    QCOMPARE(IsYearStart(m), yearStart);
    // FirstMonthOfYear is the inverse: for year 5 it must give 49, and 49 + 12 − 1 = 60.
    QCOMPARE(FirstMonthOfYear(year) + monthOfYear - 1, m);
}

void TestPeriodHelpers::monthNamesFollowTheStartMonth()
{
    // Start month 10 makes October the first plan month, and the names wrap from DIC to ENE.
    const PlanCalendar october{10, 2027, 3};
    QStringList names;
    for (int k = 1; k <= 12; ++k)
        names << MonthName(k, october);
    QCOMPARE(names, (QStringList{"OCT", "NOV", "DIC", "ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP"}));
}

void TestPeriodHelpers::labels_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("monthLabel");
    QTest::addColumn<QString>("yearLabel"); // of the plan year of m
    // With a January start the year label is the calendar year; month 36 is December of the third
    // year, 2029.
    QTest::newRow("January start") << 1 << 1 << "ENE 2027" << "2027";
    QTest::newRow("January start, year 3") << 1 << 36 << "DIC 2029" << "2029";
    // With an October start a plan year spans two calendar years, so the expected year label is an
    // ordinal; month 3 is 10 + 3 − 1 = 12, December 2027.
    QTest::newRow("October start, month 3") << 10 << 3 << "DIC 2027" << "1º";
    // The real calendar year of the month, not the year the plan year began in.
    QTest::newRow("October start, month 4") << 10 << 4 << "ENE 2028" << "1º";
    // Month 13 opens plan year 2 in October 2028.
    QTest::newRow("October start, month 13") << 10 << 13 << "OCT 2028" << "2º";
}

void TestPeriodHelpers::labels()
{
    QFETCH(int, mes);
    QFETCH(int, m);
    QFETCH(QString, monthLabel);
    QFETCH(QString, yearLabel);
    const PlanCalendar cal{mes, 2027, 3};
    QCOMPARE(MonthLabel(m, cal), monthLabel);
    QCOMPARE(YearLabel(YearOfMonth(m), cal), yearLabel);
}

void TestPeriodHelpers::multiplyScaled_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<Quantity>("units");
    QTest::addColumn<Money>("product");
    // Amounts carry four decimals, and the product is rounded to four with ties to the even last
    // digit.
    QTest::newRow("whole") << M("19.99") << Q("3") << M("59.97");
    // 0.3333 × 0.3333 = 0.11108889, which rounds to 0.1111.
    QTest::newRow("rounded down") << M("0.3333") << Q("0.3333") << M("0.1111");
    // 0.0001 × 0.5 = 0.00005, exactly halfway, and the even neighbour is 0.
    QTest::newRow("a tie to the even digit below") << M("0.0001") << Q("0.5") << M("0");
    // 0.00015 lies halfway between 0.0001 and 0.0002, and 0.0002 ends in the even digit.
    QTest::newRow("a tie to the even digit above") << M("0.0003") << Q("0.5") << M("0.0002");
    // −2.5 × 1.2345 = −3.08625; the tie goes to the even digit, giving −3.0862, the same by
    // magnitude as for a positive product.
    QTest::newRow("negative, a tie") << M("-2.5") << Q("1.2345") << M("-3.0862");
    QTest::newRow("both negative") << M("-0.0003") << Q("-0.5") << M("0.0002");
    QTest::newRow("large amounts stay exact") << M("123456789.1234") << Q("98765.4321") << M("12193263123451.1812");
    // The plain product of the two counts just passes 64 bits; the result still fits.
    QTest::newRow("just beyond the plain product") << M("303700.05") << Q("303700.05") << M("92233720370.0025");
    // The raw counts are 3037000500 each, and their square is 9223372037000250000, above 2^63 − 1
    // = 9223372036854775807; divided by 10000 it is 922337203700025, that is 92233720370.0025.
    QTest::newRow("just beyond, negative") << M("-303700.05") << Q("303700.05") << M("-92233720370.0025");
}

void TestPeriodHelpers::productBeyondTheCountIsReported()
{
    // Signed overflow is undefined behaviour: a product that does not fit is reported, never wrapped.
    try {
        (void)(M("90000000000000") * Q("90000000000000"));
        // Reached only if the multiplication returned; the expected AmountOverflow skips this
        // line, and the empty catch lets the test pass.
        QFAIL("the overflow was not reported");
    } catch (const AmountOverflow &) {
    }
}

void TestPeriodHelpers::multiplyScaled()
{
    QFETCH(Money, amount);
    QFETCH(Quantity, units);
    QFETCH(Money, product);
    QCOMPARE(amount * units, product);
}

void TestPeriodHelpers::loanPrincipalsGrow()
{
    // 24 instalments at 7 % on 20000: the total stays the same every month while its principal
    // part grows.
    const std::vector<LoanInstalment> all = LoanPayments(24, Percent(7), M("20000"));
    QCOMPARE(all.size(), size_t(24));
    for (size_t k = 1; k < all.size(); ++k) {
        QVERIFY(all[k].principal > all[k - 1].principal);
        QCOMPARE(all[k].total(), all[0].total());
        // LoanPayment numbers instalments from 1, so element k of the list is instalment k + 1.
        QCOMPARE(all[k].principal, LoanPayment(24, int(k) + 1, Percent(7), M("20000")).principal);
    }
    // With 0 % interest each third of 10000 rounds to 3333.3333, and three such parts would sum to
    // only 9999.9999.
    const std::vector<LoanInstalment> free = LoanPayments(3, Percent(0), M("10000"));
    // The last part pays off the ten-thousandth the rounded thirds left owed.
    QCOMPARE(free[1].principal, M("3333.3333"));
    QCOMPARE(free[2].principal, M("3333.3334"));
    QCOMPARE(free[2].interest, Money());
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestPeriodHelpers)
#include "tst_periodhelpers.moc"
