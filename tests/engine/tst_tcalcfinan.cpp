/*
 * Tests of the funding calculation TCalcFinan and of the loan repayments in TCalcPrestamos. Each
 * test adds funding lines, sometimes with investments tied to them, executes over a CalcContext
 * and reads the result arrays. These are Main, with one row per funding type, and GrantIncome,
 * with the grant moved to income month by month. For loans they are Main's single row of
 * instalments and LoanInterest. Expected values come from LoanInstalmentAmount, LoanPayment and
 * LoanTotalInterest, so the tables must agree with those helpers.
 */
#include "enginetest.h"
#include "tcalcfinan.h"
#include "loanpayment.h"
#include "tcalcprestamos.h"

using namespace veltaro;
using namespace veltaro::test;

class TestCalcFinan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fundingByTypeName();
    void grantTransfers_data();
    void grantTransfers();
    void noFunding();
    void fundingTiedToTwoInvestmentsCountsOnce();
    void loans_data();
    void loans();
};

void TestCalcFinan::fundingByTypeName()
{
    PlanFixture f;
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Banco B"), .importe = M("5000"), .mes = 3, .plazo = 12});
    // Rows are one per funding type, named by the type rather than by each line's concepto. The
    // two type-1 lines of month 3 therefore add up to 5000 + 2000 = 7000 in a single row.
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = M("10000"), .mes = 0});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Banco A"), .importe = M("2000"), .mes = 3, .plazo = 12});
    CalcContext ctx(f.dtm());
    TCalcFinan finan(ctx);
    finan.Execute();
    QCOMPARE(finan.Main().RowNames(), (QStringList{QStringLiteral("Capital social"), QStringLiteral("Préstamo")}));
    QCOMPARE(finan.Main().GetValue(0, 1), M("10000")); // month 0 is received in month 1
    QCOMPARE(finan.Main().GetValue(1, 3), M("7000"));
    QCOMPARE(finan.CurrentRow(), 0);
    // There is no type-3 funding, so grant income stays empty.
    QCOMPARE(finan.GrantIncome().RowTotal(0), Money());
}

void TestCalcFinan::grantTransfers_data()
{
    QTest::addColumn<double>("rate"); // < 0: no investment
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QList<Money>>("amounts");
    // The asset is depreciated at 30 %, so the 1000 grant goes to income at 300 a year. Each
    // transfer falls in the first month of a year, starting with the year of receipt; month 5 is
    // in year 1. The last 100, in month 37, completes the 1000.
    QTest::newRow("at the asset's 30 %, from the year of receipt")
        << 30.0 << 5 << QList<int>{1, 13, 25, 37} << QList<Money>{M("300"), M("300"), M("300"), M("100")};
    // Received in month 20, so the first transfer is in month 13, the first month of year 2, at 25
    // % of 1000 a year.
    QTest::newRow("received in year 2, cut at the horizon")
        << 25.0 << 20 << QList<int>{13, 25, 37, 49} << QList<Money>{M("250"), M("250"), M("250"), M("250")};
    // With no depreciation rate to spread it by, the whole 1000 is income in the month it is
    // received.
    QTest::newRow("no investment: income when received") << -1.0 << 5 << QList<int>{5} << QList<Money>{M("1000")};
    QTest::newRow("an investment without depreciation: likewise") << 0.0 << 5 << QList<int>{5} << QList<Money>{M("1000")};
}

void TestCalcFinan::grantTransfers()
{
    QFETCH(double, rate);
    QFETCH(int, month);
    QFETCH(QList<int>, months);
    QFETCH(QList<Money>, amounts);
    PlanFixture f;
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    const qint64 grant = f.addFunding({.tipo = 3, .concepto = QStringLiteral("Ayuda"), .importe = M("1000"), .mes = month});
    // Only a non-negative rate adds the investment, tied to the grant through its financiacion id.
    if (rate >= 0)
        f.addInvestment({.importe = M("4000"), .mes = 1, .amortizacion = rate, .financiacion = grant});
    CalcContext ctx(f.dtm());
    TCalcFinan finan(ctx);
    finan.Execute();
    QCOMPARE(finan.Main().GetValue(0, month), M("1000"));
    // Every month of the five-year horizon is checked, so a transfer in any month not listed fails
    // the test.
    for (int m = 1; m <= 60; ++m) {
        const qsizetype at = months.indexOf(m);
        QCOMPARE(finan.GrantIncome().GetFirstRowValue(m), at >= 0 ? amounts.at(at) : Money());
    }
}

void TestCalcFinan::noFunding()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    TCalcFinan finan(ctx);
    finan.Execute();
    QCOMPARE(finan.RowCount(), 0);
    QVERIFY(finan.Eof());
}

void TestCalcFinan::fundingTiedToTwoInvestmentsCountsOnce()
{
    PlanFixture f;
    const qint64 loan = f.addFunding({.tipo = 1, .importe = M("9000"), .mes = 1, .plazo = 10});
    // Both investments point at the same loan, yet the funding must appear once, with 9000 and not
    // 18000.
    f.addInvestment({.importe = M("5000"), .amortizacion = 10, .financiacion = loan});
    f.addInvestment({.importe = M("4000"), .amortizacion = 20, .financiacion = loan});
    CalcContext ctx(f.dtm());
    TCalcFinan finan(ctx);
    finan.Execute();
    QCOMPARE(finan.RowCount(), 1);
    QCOMPARE(finan.Main().RowTotal(0), M("9000"));
}

void TestCalcFinan::loans_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("term");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("firstPaid");
    QTest::addColumn<int>("lastPaid");
    QTest::newRow("0 %: 1000 a month") << M("10000") << 1 << 10 << 0.0 << 1 << 10;
    // 6 % on 12000 from month 7 over 12 instalments means payments in months 7 … 18.
    QTest::newRow("6 % from month 7") << M("12000") << 7 << 12 << 6.0 << 7 << 18;
    // A loan starting in month 30 with 12 instalments has only months 30 … 36 inside the 36 months
    // checked.
    QTest::newRow("instalments beyond the horizon are dropped") << M("6000") << 30 << 12 << 5.0 << 30 << 36;
    // A term of 0 gives no instalment, and firstPaid 0 makes every month unpaid in the loop.
    QTest::newRow("no term, no instalments") << M("6000") << 1 << 0 << 0.0 << 0 << 0;
}

void TestCalcFinan::loans()
{
    QFETCH(Money, amount);
    QFETCH(int, month);
    QFETCH(int, term);
    QFETCH(double, rate);
    QFETCH(int, firstPaid);
    QFETCH(int, lastPaid);
    PlanFixture f;
    f.addFunding({.tipo = 1, .importe = amount, .mes = month, .plazo = term, .interes = rate});
    f.addFunding({.tipo = 2, .importe = M("3000"), .mes = 1}); // capital: no instalments
    CalcContext ctx(f.dtm());
    TCalcPrestamos loans(ctx);
    loans.Execute();
    QCOMPARE(loans.Main().GetRowName(0), QStringLiteral("Préstamos"));
    const Money cuota = term > 0 ? LoanInstalmentAmount(term, Percent(rate), amount) : Money();
    Money interest;
    for (int m = 1; m <= 36; ++m) {
        const bool paid = m >= firstPaid && m <= lastPaid && firstPaid > 0;
        QCOMPARE(loans.Main().GetValue(0, m), paid ? cuota : Money());
        // LoanPayment takes the instalment number counted from the loan's month: month 8 of a loan
        // starting in month 7 is instalment 2.
        const Money expected = paid ? LoanPayment(term, m - month + 1, Percent(rate), amount).interest : Money();
        QCOMPARE(loans.LoanInterest().GetFirstRowValue(m), expected);
        interest += loans.LoanInterest().GetFirstRowValue(m);
    }
    if (rate == 0)
        QCOMPARE(interest, Money());
    // The summed monthly interest is compared with the loan's total only when every instalment
    // lies inside the checked months.
    if (lastPaid == month + term - 1 && term > 0)
        QCOMPARE(interest, LoanTotalInterest(term, Percent(rate), amount));
}

QTEST_GUILESS_MAIN(TestCalcFinan)
#include "tst_tcalcfinan.moc"
