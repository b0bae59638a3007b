/*
 * Tests of TCalcInv, the investment calculation. From each investment line it builds payments
 * split into parts with their VAT, and a depreciation row charged month by month. It also builds
 * year-end payables and a record per investment with its unpaid amounts and net book value. Run
 * constructs the context first, reloads its settings and executes once. depreciation(m) reads the
 * first row of Depreciation for month m.
 */
#include "enginetest.h"
#include "tcalcinv.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

struct Run
{
    // Fields are initialised in declaration order, so context exists before inv is built on it.
    explicit Run(PlanFixture &f) : context(f.dtm()), inv(context)
    {
        context.reloadSettings();
        inv.Execute();
    }
    Money depreciation(int m) const { return inv.Depreciation().GetFirstRowValue(m); }
    CalcContext context;
    TCalcInv inv;
};

} // namespace

class TestCalcInv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void depreciation_data();
    void depreciation();
    void paymentPartsAddUpToTheCost();
    void partsBeyondTheHorizonAreOwed();
    void netBookValueByYear();
};

void TestCalcInv::depreciation_data()
{
    QTest::addColumn<Money>("cost");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("month");
    QTest::addColumn<Money>("monthly");
    QTest::addColumn<int>("lastMonth");   // month of the last charge
    QTest::addColumn<Money>("lastCharge");
    QTest::addColumn<Money>("total");     // over a five-year plan
    // 12000 at 10 % is 1200 a year, or 100 a month, and would need 120 months. The five-year plan
    // stops at month 60, with 6000 charged.
    QTest::newRow("10 %: 100 a month for 120 months") << M("12000") << 10.0 << 1 << M("100") << 60 << M("100") << M("6000");
    QTest::newRow("30 %: 25 a month for 40 months") << M("1000") << 30.0 << 1 << M("25") << 40 << M("25") << M("1000");
    // 350 a year is 29.1667 a month, and 34 such charges make 991.6678. Month 35 takes the last
    // 8.3322, so the total is exactly 1000.
    QTest::newRow("35 %: a last partial month") << M("1000") << 35.0 << 1 << M("29.1667") << 35 << M("8.3322") << M("1000");
    // Charging starts in the month of purchase, so it runs over months 6 … 17.
    QTest::newRow("from the month of purchase") << M("1200") << 100.0 << 6 << M("100") << 17 << M("100") << M("1200");
    QTest::newRow("no rate, no depreciation") << M("1200") << 0.0 << 1 << M("0") << 0 << M("0") << M("0");
}

void TestCalcInv::depreciation()
{
    QFETCH(Money, cost);
    QFETCH(double, rate);
    QFETCH(int, month);
    QFETCH(Money, monthly);
    QFETCH(int, lastMonth);
    QFETCH(Money, lastCharge);
    QFETCH(Money, total);
    PlanFixture f;
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    f.addInvestment({.importe = cost, .mes = month, .amortizacion = rate});
    Run r(f);
    // Nothing is charged before the purchase month.
    if (month > 1)
        QCOMPARE(r.depreciation(month - 1), Money());
    QCOMPARE(r.depreciation(month), monthly);
    if (lastMonth > 0) {
        QCOMPARE(r.depreciation(lastMonth), lastCharge);
        // The month after the last charge must be empty, unless it would lie past the horizon.
        if (lastMonth < 60)
            QCOMPARE(r.depreciation(lastMonth + 1), Money());
    }
    QCOMPARE(r.inv.Depreciation().RowTotal(0), total);
}

void TestCalcInv::paymentPartsAddUpToTheCost()
{
    PlanFixture f;
    // 1000 with 21 % VAT, paid in 3 parts from month 2, gives parts of 333.3333 with 70 of VAT
    // each.
    f.addInvestment({.importe = M("1000"), .iva = 21, .mes = 2, .formaPago = 3, .amortizacion = 30});
    Run r(f);
    QCOMPARE(r.inv.Main().GetRowName(0), QStringLiteral("Inversiones"));
    QCOMPARE(r.inv.Main().GetValue(0, 1), Money());
    QCOMPARE(r.inv.Main().GetValue(0, 2), M("333.3333") + M("70"));
    QCOMPARE(r.inv.Main().GetValue(0, 3), M("333.3333") + M("70"));
    // The last part takes the remainder of the rounding; its VAT is computed on it.
    QCOMPARE(r.inv.Main().GetValue(0, 4), M("333.3334") + M("70"));
    QCOMPARE(r.inv.InvestmentVAT().GetFirstRowValue(4), M("70"));
    QCOMPARE(r.inv.Main().GetValue(0, 5), Money());
    // Taking the VAT out leaves exactly the cost.
    QCOMPARE(r.inv.Main().RowTotal(0) - r.inv.InvestmentVAT().RowTotal(0), M("1000"));
    // All parts fall in year 1, so nothing is owed at any year end.
    for (int y = 1; y <= 3; ++y)
        QCOMPARE(r.inv.InvestmentPayables()[y], Money());
}

void TestCalcInv::partsBeyondTheHorizonAreOwed()
{
    PlanFixture f;
    // 400 is paid in four parts of 100 from month 11, and 300 in three parts from month 35.
    f.addInvestment({.importe = M("400"), .iva = 0, .mes = 11, .formaPago = 4});
    f.addInvestment({.importe = M("300"), .iva = 0, .mes = 35, .formaPago = 3});
    Run r(f);
    // Months 11 and 12 paid in year 1; 13 and 14 owed at its end.
    QCOMPARE(r.inv.InvestmentPayables()[1], M("200"));
    QCOMPARE(r.inv.InvestmentPayables()[2], Money());
    // Months 35 and 36 paid; the part of month 37 never is.
    QCOMPARE(r.inv.Main().GetValue(0, 36), M("100"));
    QCOMPARE(r.inv.InvestmentPayables()[3], M("100"));
    // The last investment in the list is the one bought in month 35.
    const TCalcInv::Investment *late = &r.inv.Investments().back();
    QCOMPARE(late->unpaidAtYearEnd[3], M("100"));
    QCOMPARE(late->unpaidAtYearEnd[2], Money()); // not bought yet
}

void TestCalcInv::netBookValueByYear()
{
    PlanFixture f;
    const qint64 early = f.addInvestment({.importe = M("12000"), .mes = 1, .amortizacion = 10});
    const qint64 late = f.addInvestment({.importe = M("5000"), .mes = 14, .amortizacion = 0});
    const qint64 fast = f.addInvestment({.importe = M("2400"), .mes = 1, .amortizacion = 50});
    Run r(f);
    const TCalcInv::Investment *a = r.inv.FindInvestment(early);
    const TCalcInv::Investment *b = r.inv.FindInvestment(late);
    const TCalcInv::Investment *c = r.inv.FindInvestment(fast);
    QVERIFY(a && b && c);
    // 12000 less 1200 a year of depreciation.
    QCOMPARE(a->netBookValue(1), M("10800"));
    QCOMPARE(a->netBookValue(2), M("9600"));
    QCOMPARE(b->netBookValue(1), Money()); // before its year of purchase
    QCOMPARE(b->netBookValue(2), M("5000"));
    // 2400 at 50 % is fully written off after two years.
    QCOMPARE(c->netBookValue(2), Money());
    QCOMPARE(c->netBookValue(3), Money());
    // An unknown id gives a null pointer.
    QVERIFY(!r.inv.FindInvestment(999));
    // Read in month order.
    QCOMPARE(r.inv.Investments().back().id, late);
}

QTEST_GUILESS_MAIN(TestCalcInv)
#include "tst_tcalcinv.moc"
