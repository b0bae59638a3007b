/*
 * Qt tests for the two amortization tables. TCalcAmort gives one row per instalment of a funding
 * line, and TCalcAmortInv gives one row per year of an investment's depreciation. Each test fills
 * a PlanFixture, builds the calculation over a CalcContext with the record id and calls Execute.
 * It then walks the rows with First, Next and Eof, reading numbered columns with GetMonth and
 * captions with GetName. An unknown id gives no rows; only the loan table also leaves a message
 * box in the plan.
 */
#include "enginetest.h"
#include "loanpayment.h"
#include "tcalcamort.h"

using namespace veltaro;
using namespace veltaro::test;

class TestCalcAmort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loanWithoutInterest();
    void loanWithInterestMatchesItsInstalment();
    void missingLoan();
    void depreciationSchedule_data();
    void depreciationSchedule();
    void missingInvestment();
};

void TestCalcAmort::loanWithoutInterest()
{
    PlanFixture f;
    // With the company's Mes set to 10, the first row is captioned OCT 2027, and the fourth row
    // crosses into the next year.
    f.setCompany({{QStringLiteral("Mes"), 10}});
    const qint64 id = f.addFunding({.tipo = 1, .importe = M("12000"), .mes = 1, .plazo = 12});
    CalcContext ctx(f.dtm());
    TCalcAmort calc(ctx, id);
    calc.Execute();
    QCOMPARE(calc.RowCount(), 12);
    calc.First();
    QCOMPARE(calc.GetName(), QStringLiteral("OCT 2027"));
    // With no interest, each of the 12 rows repays 12000 / 12 = 1000. Column 1 is the instalment,
    // column 2 the interest (zero) and column 3 the principal. Column 4 is the principal repaid so
    // far and column 5 what is left, so row 3 shows 3000 and 9000.
    for (int k = 1; k <= 12; ++k, calc.Next()) {
        QCOMPARE(calc.GetMonth(1), M("1000"));
        QCOMPARE(calc.GetMonth(2), Money());
        QCOMPARE(calc.GetMonth(3), M("1000"));
        QCOMPARE(calc.GetMonth(4), Money::fromUnits(1000 * k));
        QCOMPARE(calc.GetMonth(5), Money::fromUnits(12000 - 1000 * k));
        if (k == 4)
            QCOMPARE(calc.GetName(), QStringLiteral("ENE 2028")); // the month's real year
    }
    QVERIFY(calc.Eof());
}

void TestCalcAmort::loanWithInterestMatchesItsInstalment()
{
    PlanFixture f;
    const qint64 id = f.addFunding({.tipo = 1, .importe = M("10000"), .mes = 7, .plazo = 60, .interes = 5.5});
    CalcContext ctx(f.dtm());
    TCalcAmort calc(ctx, id);
    calc.Execute();
    QCOMPARE(calc.RowCount(), 60);
    // Every row must pay the instalment from the shared loan formula, split across columns 2 and
    // 3. Column 2 summed over the 60 rows must equal the loan's total interest.
    const Money cuota = LoanInstalmentAmount(60, Percent(5.5), M("10000"));
    Money interest;
    for (calc.First(); !calc.Eof(); calc.Next()) {
        QCOMPARE(calc.GetMonth(1), cuota);
        QCOMPARE(calc.GetMonth(1), calc.GetMonth(2) + calc.GetMonth(3));
        interest += calc.GetMonth(2);
    }
    QCOMPARE(interest, LoanTotalInterest(60, Percent(5.5), M("10000")));
    calc.First();
    QCOMPARE(calc.GetName(), QStringLiteral("JUL 2027"));
}

void TestCalcAmort::missingLoan()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    // No funding has id 77, so Execute yields no rows and adds exactly one message box to the
    // plan.
    TCalcAmort calc(ctx, 77);
    calc.Execute();
    QCOMPARE(calc.RowCount(), 0);
    QCOMPARE(f.plan().rec.boxes.size(), 1);
    QCOMPARE(f.plan().rec.boxes.first().main, QStringLiteral("El préstamo no existe"));
    QCOMPARE(f.plan().rec.boxes.first().detail,
             QStringLiteral("Ha debido borrar la línea de financiación relacionada con esta tabla de amortización."));
}

void TestCalcAmort::depreciationSchedule_data()
{
    QTest::addColumn<Money>("cost");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QList<Money>>("charges");
    QTest::addColumn<QStringList>("captions");
    // Each row gives the purchase month, then the months charged, the charge and the caption for
    // each depreciation row. Column 2 repeats the rate, and column 4 accumulates the charges,
    // which must end equal to the cost.
    QTest::newRow("25 % bought in the first month of a year")
        << M("1200") << 25.0 << 13 << QList<int>{12, 12, 12, 12}
        << QList<Money>{M("300"), M("300"), M("300"), M("300")}
        << QStringList{QStringLiteral("2028"), QStringLiteral("2029"), QStringLiteral("2030"), QStringLiteral("2031")};
    // 1200 × 25 % is 300 a year, or 25 a month. Buying in month 4 leaves 9 months in the first
    // year, so 225. Three whole years follow, and the 75 left takes 3 months of a fifth row.
    QTest::newRow("25 % bought in the fourth month")
        << M("1200") << 25.0 << 4 << QList<int>{9, 12, 12, 12, 3}
        << QList<Money>{M("225"), M("300"), M("300"), M("300"), M("75")}
        << QStringList{QStringLiteral("2027"), QStringLiteral("2028"), QStringLiteral("2029"), QStringLiteral("2030"),
                       QStringLiteral("2031")};
    // A third of 2000 is 666.6667; three of them would pass the cost, so the last is cut.
    QTest::newRow("33 %: whole years, the last reduced to the cost")
        << M("2000") << 33.0 << 1 << QList<int>{12, 12, 0}
        << QList<Money>{M("666.6667"), M("666.6667"), M("666.6666")}
        << QStringList{QStringLiteral("2027"), QStringLiteral("2028"), QStringLiteral("2029")};
}

void TestCalcAmort::depreciationSchedule()
{
    QFETCH(Money, cost);
    QFETCH(double, rate);
    QFETCH(int, month);
    QFETCH(QList<int>, months);
    QFETCH(QList<Money>, charges);
    QFETCH(QStringList, captions);
    PlanFixture f;
    const qint64 id = f.addInvestment({.importe = cost, .mes = month, .amortizacion = rate});
    CalcContext ctx(f.dtm());
    TCalcAmortInv calc(ctx, id);
    calc.Execute();
    QCOMPARE(calc.RowCount(), int(months.size()));
    Money accumulated;
    int i = 0;
    for (calc.First(); !calc.Eof(); calc.Next(), ++i) {
        accumulated += charges.at(i);
        QCOMPARE(calc.GetName(), captions.at(i));
        QCOMPARE(calc.GetMonth(1), Money::fromUnits(months.at(i)));
        QCOMPARE(calc.GetMonth(2), Money::fromDouble(rate));
        QCOMPARE(calc.GetMonth(3), charges.at(i));
        QCOMPARE(calc.GetMonth(4), accumulated);
    }
    QCOMPARE(accumulated, cost);
}

void TestCalcAmort::missingInvestment()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    // Unlike a missing loan, a missing investment adds no message box.
    TCalcAmortInv calc(ctx, 5);
    calc.Execute();
    QCOMPARE(calc.RowCount(), 0);
    QVERIFY(f.plan().rec.boxes.isEmpty());
}

QTEST_GUILESS_MAIN(TestCalcAmort)
#include "tst_tcalcamort.moc"
