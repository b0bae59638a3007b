/*
 * Checks TCalcRatios, which turns a PlanFigures set of yearly figures into eleven rows per year,
 * two of them headings with no value. Each test fills the figures, builds a CalcContext on a
 * PlanFixture and runs Execute. It then reads the rows either through the row cursor (First, Eof,
 * Next with GetYearTotal) or through Main(). A ratio whose divisor is zero or negative holds no
 * value, and HasValue is what tells that apart from a stored zero.
 */
#include "enginetest.h"
#include "planfigures.h"
#include "tcalcratios.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

using F = PlanFigures::Year;

// The same figures in every year of a three-year plan, in the order S OP NP TL EQ CA INV CASH
// NCL CL TA.
PlanFigures sameEveryYear(const QList<Money> &values)
{
    const F order[] = {F::Sales, F::OperatingProfit, F::NetProfit, F::TotalLiabilities, F::Equity,
                       F::CurrentAssets, F::Inventories, F::Cash, F::NonCurrentLiabilities,
                       F::CurrentLiabilities, F::TotalAssets};
    PlanFigures figures;
    // The plan is sized to three years before any year is set; a list shorter than eleven values
    // leaves the remaining figures unset in every year.
    figures.reset(3);
    for (int y = 1; y <= 3; ++y)
        for (int k = 0; k < values.size(); ++k)
            figures.setYear(order[k], y, values[k]);
    return figures;
}

QList<Money> ratiosOfYear(TCalcRatios &calc, int year)
{
    QList<Money> values;
    // Walks every row, headings included, and collects that year's total of each, so the result
    // lines up row by row with the expected lists.
    for (calc.First(); !calc.Eof(); calc.Next())
        values << calc.GetYearTotal(year);
    return values;
}

} // namespace

class TestCalcRatios : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ratios_data();
    void ratios();
    void storedInTheFirstMonthOfTheYear();
    void withoutFiguresOnlyCaptions();
};

void TestCalcRatios::ratios_data()
{
    QTest::addColumn<QList<Money>>("figures"); // S OP NP TL EQ CA INV CASH NCL CL TA
    QTest::addColumn<QList<Money>>("expected");
    QTest::addColumn<QList<int>>("noValue");   // ratio rows without a value (the headings aside)
    // A default Money, used wherever a row reads zero, whether it is a heading, a ratio of zero or
    // a row without value.
    const Money z;
    // Worked numbers for this row: operating profit 100 over sales 1000 reads 10 in row 0, and net
    // profit 75 over equity 1200 reads 6.25 in row 3.
    QTest::newRow("a plan with debt")
        << QList<Money>{M("1000"), M("100"), M("75"), M("2000"), M("1200"), M("900"), M("300"), M("200"),
                        M("500"), M("300"), M("2000")}
        << QList<Money>{M("10"), M("0.5"), M("5"), M("6.25"), z, M("1.125"), M("0.75"), M("0.25"), z, M("0.4"),
                        M("2.5")}
        << QList<int>{};
    QTest::newRow("no sales: no margin on sales")
        << QList<Money>{z, M("-100"), M("-100"), M("2000"), M("1200"), M("900"), M("300"), M("200"), M("500"),
                        M("300"), M("2000")}
        << QList<Money>{z, z, M("-5"), M("-8.3333"), z, M("1.125"), M("0.75"), M("0.25"), z, M("0.4"), M("2.5")}
        << QList<int>{0};
    // Both liabilities are zero, so rows 5, 6, 7 and 10 lose their value while row 9 still reads
    // zero.
    QTest::newRow("no debt: neither liquidity nor guarantee ratios")
        << QList<Money>{M("1000"), M("100"), M("75"), M("2000"), M("2000"), M("900"), M("300"), M("200"), z, z,
                        M("2000")}
        << QList<Money>{M("10"), M("0.5"), M("5"), M("3.75"), z, z, z, z, z, z, z} << QList<int>{5, 6, 7, 10};
    // Losses that leave equity and assets negative: a loss over negative assets or equity read
    // as a return of 60 % and 37,5 %.
    QTest::newRow("negative equity and assets")
        << QList<Money>{M("1000"), M("-300"), M("-300"), M("-500"), M("-800"), M("200"), z, M("100"), M("200"),
                        M("100"), M("-500")}
        << QList<Money>{M("-30"), z, z, z, z, M("0.6667"), M("0.6667"), M("0.3333"), z, z, M("-1.6667")}
        << QList<int>{1, 2, 3, 9};
    // All eleven figures are zero, so every ratio row lacks a value; rows 4 and 8 are absent from
    // the list because they are headings.
    QTest::newRow("an empty balance sheet") << QList<Money>(11) << QList<Money>(11)
                                            << QList<int>{0, 1, 2, 3, 5, 6, 7, 9, 10};
}

void TestCalcRatios::ratios()
{
    QFETCH(QList<Money>, figures);
    QFETCH(QList<Money>, expected);
    QFETCH(QList<int>, noValue);
    PlanFixture f;
    CalcContext ctx(f.dtm());
    const PlanFigures st = sameEveryYear(figures);
    TCalcRatios calc(ctx, st);
    calc.Execute();
    QCOMPARE(calc.RowCount(), 11);
    for (int y = 1; y <= 3; ++y) {
        QCOMPARE(ratiosOfYear(calc, y), expected);
        QList<int> without;
        for (int r = 0; r < calc.RowCount(); ++r)
            if (!calc.HasValue(r, y) && !TCalcRatios::divisorName(r, Country::ES).isEmpty())
                without << r;
        QCOMPARE(without, noValue);
    }
    QVERIFY(!calc.HasValue(4, 1) && !calc.HasValue(8, 1)); // headings
    QVERIFY(!calc.HasValue(0, 4));                        // beyond the figures
}

void TestCalcRatios::storedInTheFirstMonthOfTheYear()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    const PlanFigures st = sameEveryYear({M("3"), M("1")});
    TCalcRatios calc(ctx, st);
    calc.Execute();
    // Sales 3 and operating profit 1 give 33.3333 in the first row. It sits in column 13, month 1
    // of year 2, and not in the next month, so the row total is three years of it, 99.9999.
    QCOMPARE(calc.Main().GetValue(0, 13), M("33.3333"));
    QCOMPARE(calc.Main().RowTotal(0), M("99.9999"));
    QCOMPARE(calc.Main().GetValue(0, 14), Money());
}

void TestCalcRatios::withoutFiguresOnlyCaptions()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    const PlanFigures none;
    TCalcRatios calc(ctx, none);
    calc.Execute();
    // With no years of figures the rows still carry the Spanish captions, headings included, and
    // the year total stays zero.
    QCOMPARE(calc.Main().RowNames(), TCalcRatios::captions(Country::ES));
    QCOMPARE(calc.Main().GetRowName(4), QStringLiteral("Ratios de liquidez"));
    QCOMPARE(calc.Main().GetRowName(8), QStringLiteral("Ratios de estructura financiera"));
    QCOMPARE(calc.Main().YearTotal(1), Money());
}

QTEST_GUILESS_MAIN(TestCalcRatios)
#include "tst_tcalcratios.moc"
