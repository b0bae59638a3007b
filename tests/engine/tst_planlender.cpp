// The ratios a lender works out of a plan, on figures built by hand.

#include "enginetest.h"
#include "planlender.h"
#include "planperiod.h"

#include <cmath>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using F = PlanFigures::Year;
using Mo = PlanFigures::Month;

// One year worked on paper:
// - income: sales 100.000, cost of sales 40.000, staff 20.000, expenses 10.000, depreciation
//   5.000, financial costs 1.000, tax 3.000: operating result 25.000, EBITDA 30.000 (30 %);
// - 14.000 of loan instalments and 2.000 of tax paid: coverage (30.000 − 2.000) / 14.000 = 2;
// - stock 10.000, customers 12.100, cash 5.000 (current assets 27.100); loans 30.000, 12.000
//   of them due within a year, suppliers 4.840, public debt 1.000, expenses owed 2.000 and the
//   year's tax 3.000 (current liabilities 22.840): working capital 4.260, operating need
//   10.000 + 12.100 − 4.840 − 2.000 = 15.260;
// - sales with VAT 121.000 and purchases with VAT 48.400: 36,5 days to collect and to pay,
//   91,25 of stock, a cycle of 91,25 days;
// - equity 20.000 of capital + 21.000 of result = 41.000 of 81.840 (the machinery of 36.740
//   makes up the assets);
// - net debt 30.000 − 5.000 = 25.000, 0,8333 times the EBITDA;
// - 20.000 of capital against 80.000 of investments in the first year: 25 %.
PlanFigures workedYear()
{
    PlanFigures f;
    f.reset(1);
    const std::pair<F, const char *> values[] = {
        {F::Sales, "100000"}, {F::CostOfSales, "40000"}, {F::Staff, "20000"}, {F::Expenses, "10000"},
        {F::Depreciation, "5000"}, {F::FinancialCosts, "1000"}, {F::Tax, "3000"}, {F::TaxPaid, "2000"},
        {F::Inventories, "10000"}, {F::Customers, "12100"}, {F::Cash, "5000"}, {F::TangibleAssets, "36740"},
        {F::NonCurrentLiabilities, "30000"}, {F::LoansDueWithinYear, "12000"}, {F::Suppliers, "4840"},
        {F::PublicDebt, "1000"}, {F::OtherDebts, "2000"}, {F::Capital, "20000"}, {F::SalesWithVAT, "121000"},
        {F::PurchasesWithVAT, "48400"}, {F::InvestmentsBought, "80000"}};
    for (const auto &[figure, amount] : values)
        f.setYear(figure, 1, M(amount));
    f.setMonth(Mo::LoanInstalments, 3, M("14000"));
    f.setMonth(Mo::CapitalReceived, 1, M("20000"));
    return f;
}

LenderRatios ratiosOf(const PlanFigures &f)
{
    return lenderRatios(f, AbridgedAccounts(f));
}

// Every ratio of a year, by name, for the cases below.
const LenderRatio &ratioNamed(const LenderYear &y, const QString &name)
{
    if (name == "margin") return y.ebitdaMargin;
    if (name == "coverage") return y.coverage;
    if (name == "collection") return y.collectionDays;
    if (name == "payment") return y.paymentDays;
    if (name == "stock") return y.stockDays;
    if (name == "cycle") return y.cashCycle;
    if (name == "autonomy") return y.autonomy;
    return y.netDebtToEbitda;
}

} // namespace

Q_DECLARE_METATYPE(PlanFigures)

class TestPlanLender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedByHand();
    void ratioWithoutADivisor_data();
    void ratioWithoutADivisor();
    void ownersContribution_data();
    void ownersContribution();
};

void TestPlanLender::workedByHand()
{
    const LenderRatios r = ratiosOf(workedYear());
    const LenderYear &y = r.years.at(1);
    QCOMPARE(y.ebitda, M("30000"));
    QCOMPARE(*y.ebitdaMargin.value, 30.0);
    QCOMPARE(y.debtService, M("14000"));
    QCOMPARE(*y.coverage.value, 2.0);
    QCOMPARE(y.workingCapital, M("4260"));
    QCOMPARE(y.operatingNeed, M("15260"));
    QCOMPARE(*y.collectionDays.value, 36.5);
    QCOMPARE(*y.paymentDays.value, 36.5);
    QCOMPARE(*y.stockDays.value, 91.25);
    QCOMPARE(*y.cashCycle.value, 91.25);
    QCOMPARE(*y.autonomy.value, 41000.0 / 81840 * 100);
    QCOMPARE(y.netDebt, M("25000"));
    QCOMPARE(*y.netDebtToEbitda.value, 25000.0 / 30000);
    QCOMPARE(*r.contribution.percent.value, 25.0);
}

void TestPlanLender::ratioWithoutADivisor_data()
{
    QTest::addColumn<PlanFigures>("figures");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("note"); // empty: the ratio has a value

    PlanFigures noDebt = workedYear();
    noDebt.setYear(F::NonCurrentLiabilities, 1, Money());
    noDebt.setYear(F::LoansDueWithinYear, 1, Money());
    noDebt.setMonth(Mo::LoanInstalments, 3, Money());
    QTest::newRow("no debt: coverage") << noDebt << "coverage" << "Sin deuda";
    QTest::newRow("no debt: net debt / EBITDA") << noDebt << "netDebt" << "Sin deuda";

    // A loan received late in the year, its instalments not yet due.
    PlanFigures notYetDue = workedYear();
    notYetDue.setMonth(Mo::LoanInstalments, 3, Money());
    QTest::newRow("debt without instalments") << notYetDue << "coverage" << "Sin cuotas de préstamos en el año";

    PlanFigures noSales = workedYear();
    for (F figure : {F::Sales, F::SalesWithVAT, F::Customers})
        noSales.setYear(figure, 1, Money());
    QTest::newRow("no sales: margin") << noSales << "margin" << "Sin ventas en el año";
    // Nothing to collect and nothing sold: no days to wait.
    QTest::newRow("no sales, no customers: 0 days") << noSales << "collection" << "";

    PlanFigures owedWithoutSales = noSales;
    owedWithoutSales.setYear(F::Customers, 1, M("500"));
    QTest::newRow("customers owe without sales") << owedWithoutSales << "collection" << "Sin ventas en el año";
    QTest::newRow("a missing period leaves no cycle") << owedWithoutSales << "cycle" << "Falta uno de los plazos";

    PlanFigures loss = workedYear();
    loss.setYear(F::Staff, 1, M("60000"));
    QTest::newRow("negative EBITDA") << loss << "netDebt" << "EBITDA nulo o negativo";
    QTest::newRow("negative coverage is a value") << loss << "coverage" << "";

    PlanFigures empty;
    empty.reset(1);
    QTest::newRow("empty balance") << empty << "autonomy" << "Balance sin importes";
}

void TestPlanLender::ratioWithoutADivisor()
{
    QFETCH(PlanFigures, figures);
    QFETCH(QString, ratio);
    QFETCH(QString, note);
    const LenderRatios ratios = ratiosOf(figures);
    const LenderRatio &r = ratioNamed(ratios.years.at(1), ratio);
    QCOMPARE(r.note, note);
    QCOMPARE(r.value.has_value(), note.isEmpty());
    if (r.value)
        QVERIFY(std::isfinite(*r.value));
}

void TestPlanLender::ownersContribution_data()
{
    QTest::addColumn<PlanFigures>("figures");
    QTest::addColumn<double>("percent"); // NaN: none
    QTest::newRow("a quarter") << workedYear() << 25.0;
    PlanFigures none = workedYear();
    none.setYear(F::InvestmentsBought, 1, Money());
    QTest::newRow("no investments") << none << qQNaN();
    // Capital received after the first year does not count.
    PlanFigures late;
    late.reset(2);
    late.setYear(F::InvestmentsBought, 1, M("1000"));
    late.setMonth(Mo::CapitalReceived, 13, M("1000"));
    QTest::newRow("capital of the second year") << late << 0.0;
}

void TestPlanLender::ownersContribution()
{
    QFETCH(PlanFigures, figures);
    QFETCH(double, percent);
    const OwnersContribution c = ratiosOf(figures).contribution;
    if (std::isnan(percent)) {
        QVERIFY(!c.percent.value);
        QCOMPARE(c.percent.note, QStringLiteral("Sin inversiones en el primer año"));
    } else {
        QCOMPARE(*c.percent.value, percent);
    }
}

QTEST_GUILESS_MAIN(TestPlanLender)
#include "tst_planlender.moc"
