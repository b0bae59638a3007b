#include "enginetest.h"
#include "statementfigures.h"
#include "tcalcratios.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Statements with the same figures in every year.
struct Figures : IIncomeStatementFigures, IBalanceSheetFigures, IStatementsProvider
{
    Money s, op, np, tl, eq, ca, inv, cash, ncl, cl, ta;
    int requests = 0;

    Money Sales(int) override { return s; }
    Money OperatingProfit(int) override { return op; }
    Money NetProfit(int) override { return np; }
    Money TotalLiabilities(int) override { return tl; }
    Money EquityTotal(int) override { return eq; }
    Money CurrentAssets(int) override { return ca; }
    Money Inventories(int) override { return inv; }
    Money Cash(int) override { return cash; }
    Money NonCurrentLiabilities(int) override { return ncl; }
    Money CurrentLiabilities(int) override { return cl; }
    Money TotalAssets(int) override { return ta; }
    IIncomeStatementFigures *IncomeStatement() override { ++requests; return this; }
    IBalanceSheetFigures *BalanceSheet() override { ++requests; return this; }
};

QList<Money> ratiosOfYear(TCalcRatios &calc, int year)
{
    QList<Money> values;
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
    void withoutStatementsOnlyCaptions();
};

void TestCalcRatios::ratios_data()
{
    QTest::addColumn<QList<Money>>("figures"); // S OP NP TL EQ CA INV CASH NCL CL TA
    QTest::addColumn<QList<Money>>("expected");
    const Money z;
    QTest::newRow("a plan with debt")
        << QList<Money>{M("1000"), M("100"), M("75"), M("2000"), M("1200"), M("900"), M("300"), M("200"),
                        M("500"), M("300"), M("2000")}
        << QList<Money>{M("10"), M("0.5"), M("5"), M("6.25"), z, M("1.125"), M("0.75"), M("0.25"), z, M("0.4"),
                        M("2.5")};
    QTest::newRow("no sales: no margin on sales")
        << QList<Money>{z, M("-100"), M("-100"), M("2000"), M("1200"), M("900"), M("300"), M("200"), M("500"),
                        M("300"), M("2000")}
        << QList<Money>{z, z, M("-5"), M("-8.3333"), z, M("1.125"), M("0.75"), M("0.25"), z, M("0.4"), M("2.5")};
    QTest::newRow("no debt: neither liquidity nor guarantee ratios")
        << QList<Money>{M("1000"), M("100"), M("75"), M("2000"), M("2000"), M("900"), M("300"), M("200"), z, z,
                        M("2000")}
        << QList<Money>{M("10"), M("0.5"), M("5"), M("3.75"), z, z, z, z, z, z, z};
    QTest::newRow("an empty balance sheet") << QList<Money>(11) << QList<Money>(11);
}

void TestCalcRatios::ratios()
{
    QFETCH(QList<Money>, figures);
    QFETCH(QList<Money>, expected);
    PlanFixture f;
    CalcContext ctx(f.dtm());
    Figures st;
    st.s = figures[0];
    st.op = figures[1];
    st.np = figures[2];
    st.tl = figures[3];
    st.eq = figures[4];
    st.ca = figures[5];
    st.inv = figures[6];
    st.cash = figures[7];
    st.ncl = figures[8];
    st.cl = figures[9];
    st.ta = figures[10];
    TCalcRatios calc(ctx);
    calc.setStatements(&st);
    calc.Execute();
    QCOMPARE(calc.RowCount(), 11);
    for (int y = 1; y <= 3; ++y)
        QCOMPARE(ratiosOfYear(calc, y), expected);
}

void TestCalcRatios::storedInTheFirstMonthOfTheYear()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    Figures st;
    st.s = M("3");
    st.op = M("1");
    TCalcRatios calc(ctx);
    calc.setStatements(&st);
    calc.Execute();
    QCOMPARE(calc.Main().GetValue(0, 13), M("33.3333"));
    QCOMPARE(calc.Main().RowTotal(0), M("99.9999"));
    QCOMPARE(calc.Main().GetValue(0, 14), Money());
}

void TestCalcRatios::withoutStatementsOnlyCaptions()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    TCalcRatios calc(ctx);
    calc.Execute();
    QCOMPARE(calc.Main().RowNames(), TCalcRatios::captions());
    QCOMPARE(calc.Main().GetRowName(4), QStringLiteral("Ratios de liquidez"));
    QCOMPARE(calc.Main().GetRowName(8), QStringLiteral("Ratios de estructura financiera"));
    QCOMPARE(calc.Main().YearTotal(1), Money());
}

QTEST_GUILESS_MAIN(TestCalcRatios)
#include "tst_tcalcratios.moc"
