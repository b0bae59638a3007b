/*
 * Tests the viability engine on hand-built figures: break-even of a year, net present value,
 * internal and modified internal rates, payback month, the lowest cash of each year, the viability
 * settings read from the database and their allowed ranges, and that scenario adjustments change
 * an engine's figures while the stored plan stays as it was. The helpers build PlanFigures
 * directly. oneYear fills one year's income lines. flowsOf builds a flow vector whose slot 0 is
 * empty, so that index y is year y. yearlyFlows turns that vector into a plan by putting each
 * year's flow in that year's first month. Each _data function feeds the test of the same name
 * through QFETCH.
 */
#include "enginetest.h"
#include "planperiod.h"
#include "planviability.h"
#include "sqlitedb.h"

#include <QTemporaryDir>

#include <cmath>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using F = PlanFigures::Year;
using Mo = PlanFigures::Month;

// Figures of one year: sales, cost of sales and fixed costs split as staff, expenses,
// depreciation and financial costs.
PlanFigures oneYear(Money sales, Money costOfSales, Money staff, Money expenses = {}, Money depreciation = {},
                    Money financial = {})
{
    PlanFigures f;
    // reset(1) makes a one-year plan, so every setter writes year 1. The arguments left out arrive
    // as default Money, which the rows below use for a line with no amount.
    f.reset(1);
    f.setYear(F::Sales, 1, sales);
    f.setYear(F::CostOfSales, 1, costOfSales);
    f.setYear(F::Staff, 1, staff);
    f.setYear(F::Expenses, 1, expenses);
    f.setYear(F::Depreciation, 1, depreciation);
    f.setYear(F::FinancialCosts, 1, financial);
    return f;
}

// A plan of `years` years whose project flow of year y falls in its first month.
PlanFigures yearlyFlows(const std::vector<Money> &flows)
{
    PlanFigures f;
    // Slot 0 of the vector is a placeholder, so n entries hold n − 1 years. For example, flowsOf
    // with four amounts gives size 5 and a four-year plan.
    f.reset(int(flows.size()) - 1);
    // Starts at 1 to skip the placeholder. One flow per year, in its first month, lets the rate
    // rows be checked against yearly discounting.
    for (int y = 1; y < int(flows.size()); ++y)
        f.setMonth(Mo::FreeCashFlow, FirstMonthOfYear(y), flows[size_t(y)]);
    return f;
}

std::vector<Money> flowsOf(std::initializer_list<const char *> amounts)
{
    // The empty slot 0 keeps flows[y] as the flow of year y. The same vector is also passed
    // straight to presentValue and modifiedInternalRate.
    std::vector<Money> flows{Money()};
    for (const char *a : amounts)
        flows.push_back(M(a));
    return flows;
}

} // namespace

using OptionalMoney = std::optional<Money>;
// In the break-even rows, an empty OptionalMoney means the engine must give no value. In the
// present-value rows, it means the value is not compared.
Q_DECLARE_METATYPE(OptionalMoney)
Q_DECLARE_METATYPE(PlanFigures)

class TestPlanViability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void breakEven_data();
    void breakEven();
    void totalCostsCrossSalesAtTheBreakEvenPoint();
    void presentValueAndInternalRate_data();
    void presentValueAndInternalRate();
    void modifiedRateFollowsThePresentValue_data();
    void modifiedRateFollowsThePresentValue();
    void payback_data();
    void payback();
    void lowestCashOfTheYear();
    void settingsRanges_data();
    void settingsRanges();
    void settingsOfAPlanWithoutThem();
    void settingsStoredInThePlan();
    void scenarioAdjustsTheFiguresNotThePlan_data();
    void scenarioAdjustsTheFiguresNotThePlan();
};

void TestPlanViability::breakEven_data()
{
    QTest::addColumn<PlanFigures>("figures");
    QTest::addColumn<OptionalMoney>("point");
    QTest::addColumn<OptionalMoney>("safety");
    QTest::addColumn<bool>("hasNote");
    // Fixed costs of 60 000 (every kind of fixed cost counts) and a cost of sales of 40 %.
    QTest::newRow("worked by hand") << oneYear(M("150000"), M("60000"), M("30000"), M("20000"), M("6000"), M("4000"))
                                    << OptionalMoney(M("100000")) << OptionalMoney(M("50000")) << false;
    // Fixed costs of 60 000 and a contribution ratio of (50 000 − 20 000) / 50 000 = 0,6 give the
    // same point of 100 000. Sales short of it leave a safety margin of 50 000 − 100 000 = −50
    // 000, with no note.
    QTest::newRow("below the point") << oneYear(M("50000"), M("20000"), M("60000"))
                                     << OptionalMoney(M("100000")) << OptionalMoney(M("-50000")) << false;
    // With no sales, or with cost of sales equal to or above sales (next rows), the contribution
    // ratio is not positive. That gives no point, no safety margin and a note.
    QTest::newRow("no sales") << oneYear(Money(), Money(), M("60000")) << OptionalMoney() << OptionalMoney() << true;
    QTest::newRow("cost of sales equals sales") << oneYear(M("1000"), M("1000"), M("60000")) << OptionalMoney()
                                                << OptionalMoney() << true;
    QTest::newRow("cost of sales above sales") << oneYear(M("1000"), M("1500"), M("60000")) << OptionalMoney()
                                               << OptionalMoney() << true;
    // Never a negative point: fixed costs below 0 (a correction entered as a negative expense).
    QTest::newRow("negative fixed costs") << oneYear(M("1000"), M("400"), Money(), M("-300"))
                                          << OptionalMoney(Money()) << OptionalMoney(M("1000")) << false;
}

// Worked row: fixed costs 30 000 + 20 000 + 6 000 + 4 000 = 60 000, ratio (150 000 − 60 000) / 150
// 000 = 0,6, point 60 000 / 0,6 = 100 000, margin 150 000 − 100 000 = 50 000. With fixed costs of
// −300, 300 / 0,6 would be negative; the expected point is 0 and the margin is the full 1 000.
void TestPlanViability::breakEven()
{
    QFETCH(PlanFigures, figures);
    QFETCH(OptionalMoney, point);
    QFETCH(OptionalMoney, safety);
    QFETCH(bool, hasNote);
    const BreakEven b = breakEvenOfYear(figures, 1);
    QCOMPARE(b.breakEvenSales, point);
    QCOMPARE(b.safetyMargin, safety);
    // The note is read for Country::ES, and it must exist exactly in the rows without a point.
    QCOMPARE(!breakEvenNote(b, Country::ES).isEmpty(), hasNote);
    // A point must come with a finite ratio and a finite safety percentage. Without a point, there
    // must be no percentage either, rather than one made from a missing divisor.
    if (point) {
        QVERIFY(b.contributionRatio && std::isfinite(*b.contributionRatio));
        QVERIFY(b.safetyMarginPercent && std::isfinite(*b.safetyMarginPercent));
    } else {
        QVERIFY(!b.safetyMarginPercent);
    }
}

void TestPlanViability::totalCostsCrossSalesAtTheBreakEvenPoint()
{
    // Ratio (150 000 − 60 000) / 150 000 = 0,6, so the point is 60 000 / 0,6 = 100 000. Total
    // costs are fixed costs plus 0,4 × sales: 60 000 at zero sales, and 60 000 + 80 000 = 140 000
    // at 200 000.
    const BreakEven b = breakEvenOfYear(oneYear(M("150000"), M("60000"), M("60000")), 1);
    QCOMPARE(b.totalCostsAt(*b.breakEvenSales), *b.breakEvenSales);
    QCOMPARE(b.totalCostsAt(Money()), M("60000"));
    QCOMPARE(b.totalCostsAt(M("200000")), M("140000"));
}

void TestPlanViability::presentValueAndInternalRate_data()
{
    QTest::addColumn<std::vector<Money>>("flows");
    QTest::addColumn<OptionalMoney>("npv");     // at 10 %
    QTest::addColumn<QList<double>>("irrs");    // percent, ascending
    QTest::addColumn<double>("mirr");           // percent at 10 %; NaN when there is none
    // Each flow discounted by (1 + r)^y, the first one by one whole year. The modified rate of
    // the first row: (30 000 × 1,1² + 40 000 × 1,1 + 50 000) / (100 000 / 1,1) = 1,4333, to the
    // power 1/4.
    QTest::newRow("worked by hand") << flowsOf({"-100000", "30000", "40000", "50000"})
                                    << OptionalMoney(M("-1912.4377")) << QList<double>{8.8963} << 9.416867;
    // No sign change, so no internal or modified rate. The present value is 1 000 / 1,1 + 2 000 /
    // 1,21 + 3 000 / 1,331 = 909,09 + 1 652,89 + 2 253,94 = 4 815,93.
    QTest::newRow("never negative") << flowsOf({"1000", "2000", "3000"}) << OptionalMoney(M("4815.9279"))
                                    << QList<double>{} << qQNaN();
    // The present value is left unchecked here; the row only requires no rates at all.
    QTest::newRow("never positive") << flowsOf({"-1000", "0", "-5"}) << OptionalMoney() << QList<double>{} << qQNaN();
    QTest::newRow("all zero") << flowsOf({"0", "0", "0"}) << OptionalMoney(Money()) << QList<double>{} << qQNaN();
    // −1 000 in year 1 and 1 100 in year 2 return exactly 10 %: their present value at 10 % is 0,
    // and the modified rate is then the discount rate itself.
    QTest::newRow("returns exactly 10 %") << flowsOf({"-1000", "1100"}) << OptionalMoney(Money())
                                          << QList<double>{10.0} << 10.0;
    // −1 000 / (1 + r) + 1 / (1 + r)² = 0 gives 1 + r = 0,001, so r = −99,9 %. The modified rate
    // is (1 / (1 000 / 1,1))^(1/2) − 1 = −96,68 %.
    QTest::newRow("loses almost everything") << flowsOf({"-1000", "1"}) << OptionalMoney() << QList<double>{-99.9}
                                             << -96.683375;
    // 1 + r = 5 000 gives 499 900 %, so the rate search must reach far above 1 000 %. The modified
    // rate is (5 000 × 1,1)^(1/2) − 1 = 7 316,2 %.
    QTest::newRow("above 1 000 %") << flowsOf({"-1", "5000"}) << OptionalMoney() << QList<double>{499900.0}
                                   << 7316.198487;
    // Flows that change sign more than once: the table showed only the lowest rate. 100 000 x −
    // 230 000 x² + 132 000 x³ with x = 1 / (1 + r) is 0 at x = 1 / 1,1 and x = 1 / 1,2.
    QTest::newRow("two rates") << flowsOf({"100000", "-230000", "132000"}) << OptionalMoney(Money())
                               << QList<double>{10.0, 20.0} << 10.0;
    // −4 + 17 x − 23 x² + 10 x³ = (x − 1)(x − 0,8)(x − 0,5) × 10.
    QTest::newRow("three rates") << flowsOf({"-4000", "17000", "-23000", "10000"}) << OptionalMoney()
                                 << QList<double>{0.0, 25.0, 100.0} << 9.951477;
}

void TestPlanViability::presentValueAndInternalRate()
{
    QFETCH(std::vector<Money>, flows);
    QFETCH(OptionalMoney, npv);
    QFETCH(QList<double>, irrs);
    QFETCH(double, mirr);
    const PlanFigures figures = yearlyFlows(flows);
    // The test uses a 10 % rate, matching the npv and mirr columns.
    const ProjectReturn p = projectReturn(figures, 10);
    if (npv)
        QCOMPARE(p.npv, *npv);
    // presentValue takes the vector with its slot 0 directly, not the plan, and must stay finite
    // on every row.
    QVERIFY(std::isfinite(static_cast<double>(presentValue(flows, 10))));
    // The list is built only to show every rate found in a failure message.
    QStringList found;
    for (double r : p.irrs)
        found << QString::number(r, 'f', 6);
    // The count is checked first, so that a missing or extra root fails even when the rates that
    // are present match. Rates are compared in ascending order, within 1e-4 percentage points.
    QCOMPARE(int(p.irrs.size()), int(irrs.size()));
    for (int k = 0; k < irrs.size(); ++k)
        QVERIFY2(std::abs(p.irrs[size_t(k)] - irrs[k]) < 1e-4, qPrintable(found.join(u' ')));
    if (std::isnan(mirr)) {
        // A NaN in the mirr column means the engine must give no modified rate.
        QVERIFY(!p.mirr);
    } else {
        QVERIFY(p.mirr);
        QVERIFY2(std::abs(*p.mirr - mirr) < 1e-5, qPrintable(QString::number(*p.mirr, 'f', 6)));
    }
}

// The modified rate against the net present value at the same rate: above it exactly when
// the present value is positive, whatever the number of internal rates.
void TestPlanViability::modifiedRateFollowsThePresentValue_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("mirr");
    // 100 000, −230 000, 132 000: a present value of 2 000 at 0 %, positive at 5 %, negative at
    // 15 % (between the two internal rates), positive again at 30 %.
    QTest::newRow("0 %") << 0.0 << 0.289019;
    QTest::newRow("5 %") << 5.0 << 5.108583;
    QTest::newRow("15 %") << 15.0 << 14.963757;
    QTest::newRow("30 %") << 30.0 << 30.289211;
}

// The flows are those of the two-rate row. The internal rates are 10 % and 20 %, so the present
// value is negative only between them.
void TestPlanViability::modifiedRateFollowsThePresentValue()
{
    QFETCH(double, rate);
    QFETCH(double, mirr);
    const std::vector<Money> flows = flowsOf({"100000", "-230000", "132000"});
    const std::optional<double> m = modifiedInternalRate(flows, rate);
    QVERIFY(m);
    QVERIFY2(std::abs(*m - mirr) < 1e-5, qPrintable(QString::number(*m, 'f', 6)));
    // Modified rate above the discount rate exactly when the present value is positive. At 0 %,
    // 100 000 − 230 000 + 132 000 = 2 000 > 0, and the expected 0,289 % is indeed above 0.
    QCOMPARE(*m > rate, presentValue(flows, rate) > 0);
}

void TestPlanViability::payback_data()
{
    QTest::addColumn<std::vector<Money>>("monthly"); // flows of months 1 … 36
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("month");
    std::vector<Money> recovered(37, M("100"));
    // Slot 0 is unused, so index m is month m, as in the loop of the test.
    recovered[0] = Money();
    recovered[1] = M("-1000");
    // Month 1 leaves −1 000; months 2 … 10 bring it to −100; month 11 to 0.
    QTest::newRow("recovered in month 11") << recovered << int(ProjectReturn::Payback::InMonth) << 11;
    std::vector<Money> late = recovered;
    late[1] = M("-100000");
    // −100 000 plus 35 months of 100 leaves −96 500 at month 36, so the cost is never recovered.
    QTest::newRow("not within the plan") << late << int(ProjectReturn::Payback::NotRecovered) << 0;
    std::vector<Money> positive(37, M("5"));
    positive[0] = Money();
    // The cumulative flow is never below 0, which differs from recovering it.
    QTest::newRow("nothing to recover") << positive << int(ProjectReturn::Payback::NothingToRecover) << 0;
    std::vector<Money> again = recovered;
    again[30] = M("-5000");
    // Back below 0 in month 30 and never up again.
    QTest::newRow("negative again at the end") << again << int(ProjectReturn::Payback::NotRecovered) << 0;
}

void TestPlanViability::payback()
{
    QFETCH(std::vector<Money>, monthly);
    QFETCH(int, kind);
    QFETCH(int, month);
    PlanFigures f;
    // Three years give months 1 … 36, numbered across the years, which is why the data vectors
    // have 37 slots.
    f.reset(3);
    for (int m = 1; m <= 36; ++m)
        f.setMonth(Mo::FreeCashFlow, m, monthly[size_t(m)]);
    const ProjectReturn p = projectReturn(f, 10);
    QCOMPARE(int(p.payback), kind);
    QCOMPARE(p.paybackMonth, month);
}

void TestPlanViability::lowestCashOfTheYear()
{
    PlanFigures f;
    f.reset(2);
    // Balances fall by 10 a month from 990, so without the override each year's lowest would be
    // its last month.
    for (int m = 1; m <= 24; ++m)
        f.setMonth(Mo::CashBalance, m, Money::fromUnits(1000 - 10 * m));
    f.setMonth(Mo::CashBalance, 5, M("-20"));
    // The Realistic scenario with empty adjustments, so the figures are used as set above.
    const ScenarioOutcome o = scenarioOutcome(Scenario::Realistic, {}, f, 10);
    // Month 5 was overwritten with −20, below every other balance in year 1.
    QCOMPARE(o.years[1].lowestCash, M("-20"));
    QCOMPARE(o.years[1].lowestCashMonth, 5);
    // Month numbers run on across years: year 2's lowest is month 24, at 1 000 − 240 = 760.
    QCOMPARE(o.years[2].lowestCash, M("760"));
    QCOMPARE(o.years[2].lowestCashMonth, 24);
}

void TestPlanViability::settingsRanges_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("units");
    QTest::addColumn<QString>("problem");
    // problem() is empty when both values are in range. The bounds are inclusive: 0 and 100 for
    // the rate, −100 and 1 000 for pessimistic units.
    QTest::newRow("defaults") << 10.0 << -20.0 << QString();
    QTest::newRow("limits") << 0.0 << -100.0 << QString();
    QTest::newRow("upper limits") << 100.0 << 1000.0 << QString();
    QTest::newRow("rate below 0") << -0.5 << 0.0
                                  << QStringLiteral("La tasa de descuento debe estar entre 0 % y 100 %; se ha indicado -0,5 %.");
    QTest::newRow("rate above 100") << 150.0 << 0.0
                                    << QStringLiteral("La tasa de descuento debe estar entre 0 % y 100 %; se ha indicado 150 %.");
    // NaN fails the range check and is named as not numeric in the message, instead of being
    // printed.
    QTest::newRow("rate not a number") << qQNaN() << 0.0
                                       << QStringLiteral("La tasa de descuento debe estar entre 0 % y 100 %; se ha indicado "
                                                         "un valor no numérico.");
    // Messages print the value with a decimal comma and the upper bound as 1.000.
    QTest::newRow("units below -100") << 10.0 << -101.0
                                      << QStringLiteral("El ajuste «Unidades vendidas» del escenario pesimista debe estar "
                                                        "entre -100 % y 1.000 %; se ha indicado -101 %.");
    QTest::newRow("units above 1000") << 10.0 << 1000.5
                                      << QStringLiteral("El ajuste «Unidades vendidas» del escenario pesimista debe estar "
                                                        "entre -100 % y 1.000 %; se ha indicado 1000,5 %.");
}

void TestPlanViability::settingsRanges()
{
    QFETCH(double, rate);
    QFETCH(double, units);
    QFETCH(QString, problem);
    ViabilitySettings s;
    s.discountRate = rate;
    s.pessimistic.units = units;
    QCOMPARE(s.problem(), problem);
}

void TestPlanViability::settingsOfAPlanWithoutThem()
{
    // A database whose Empresa row predates the fields: the defaults.
    QTemporaryDir dir;
    // A database with only IdEmpresa and Nombre in Empresa, so every setting falls back to its
    // default.
    Database db;
    db.open(dir.filePath(QStringLiteral("old.db")), true);
    db.exec(QStringLiteral("CREATE TABLE Empresa (IdEmpresa INTEGER PRIMARY KEY, Nombre TEXT); "
                           "INSERT INTO Empresa VALUES (1, 'Antigua')"));
    const ViabilitySettings s = ViabilitySettings::read(db);
    QCOMPARE(s.discountRate, 10.0);
    // Adjustments are listed in the order units, prices, costs, staff, as the stored fields at 504
    // show. The defaults are −20 % units for pessimistic and +20 % for optimistic.
    QCOMPARE(s.pessimistic, (ScenarioAdjustments{-20, 0, 0, 0}));
    QCOMPARE(s.optimistic, (ScenarioAdjustments{20, 0, 0, 0}));

    // A new plan starts from the same defaults.
    PlanFixture f;
    QCOMPARE(ViabilitySettings::read(f.db()).discountRate, 10.0);
    QCOMPARE(ViabilitySettings::read(f.db()).optimistic, (ScenarioAdjustments{20, 0, 0, 0}));
}

void TestPlanViability::settingsStoredInThePlan()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("TasaDescuento"), 7.5},
                  {QStringLiteral("EscPesUnidades"), -30.0},
                  {QStringLiteral("EscPesPrecios"), -5.0},
                  {QStringLiteral("EscOptCostes"), -2.0},
                  {QStringLiteral("EscOptPersonal"), 4.0}});
    const ViabilitySettings s = ViabilitySettings::read(f.db());
    QCOMPARE(s.discountRate, 7.5);
    // −30 and −5 come from EscPesUnidades and EscPesPrecios. The costs and staff fields were not
    // set and stay at 0.
    QCOMPARE(s.pessimistic, (ScenarioAdjustments{-30, -5, 0, 0}));
    // The fields not set keep their defaults.
    QCOMPARE(s.optimistic, (ScenarioAdjustments{20, 0, -2, 4}));
    // The realistic scenario always gets default adjustments, whatever is stored.
    QCOMPARE(s.adjustments(Scenario::Realistic), ScenarioAdjustments());
}

void TestPlanViability::scenarioAdjustsTheFiguresNotThePlan_data()
{
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("prices");
    QTest::addColumn<double>("costs");
    QTest::addColumn<double>("staff");
    QTest::addColumn<QString>("salesFactor");  // year-1 sales against the plan's
    QTest::addColumn<QString>("costFactor");   // year-1 cost of sales
    QTest::addColumn<QString>("staffFactor");  // year-1 staff and expenses
    // The expected factors follow from the rows: sales by (1 + units)(1 + prices), cost of sales
    // by (1 + units)(1 + costs), and staff plus expenses by (1 + staff). A 10 % price rise leaves
    // cost of sales alone, and −100 % units zero both sales and cost of sales.
    QTest::newRow("pessimistic units") << -20.0 << 0.0 << 0.0 << 0.0 << "0.8" << "0.8" << "1";
    QTest::newRow("optimistic units") << 20.0 << 0.0 << 0.0 << 0.0 << "1.2" << "1.2" << "1";
    QTest::newRow("prices") << 0.0 << 10.0 << 0.0 << 0.0 << "1.1" << "1" << "1";
    QTest::newRow("costs") << 0.0 << 0.0 << -25.0 << 0.0 << "1" << "0.75" << "1";
    QTest::newRow("staff and expenses") << 0.0 << 0.0 << 0.0 << 50.0 << "1" << "1" << "1.5";
    QTest::newRow("nothing sold") << -100.0 << 0.0 << 0.0 << 0.0 << "0" << "0" << "1";
}

void TestPlanViability::scenarioAdjustsTheFiguresNotThePlan()
{
    QFETCH(double, units);
    QFETCH(double, prices);
    QFETCH(double, costs);
    QFETCH(double, staff);
    QFETCH(QString, salesFactor);
    QFETCH(QString, costFactor);
    QFETCH(QString, staffFactor);
    PlanFixture f;
    // One product bought at 6 and sold at 10, 100 units each month, one position paid 1 000 and
    // one expense of 200. This gives non-zero sales, cost of sales, staff and expenses for the
    // factors to act on.
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("6"), .venta = M("10")});
    f.addSales({.product = p, .months = PlanFixture::each(100)});
    const qint64 d = f.addDepartment(QStringLiteral("Tienda"));
    const qint64 pos = f.addPosition({.department = d, .sueldo = M("1000"), .ss = 0.0, .irpf = 0.0});
    f.addStaff({.position = pos});
    f.addExpense({.importe = M("200"), .iva = 0, .periodicidad = 2});

    auto plan = recalculated(f);
    // Held by value as the baseline, so the later Refresh of the plan is compared against the
    // figures from before the scenario ran.
    const PlanFigures before = plan->Figures();
    // A second engine on the same data; only this engine receives the adjustments.
    TEngine scenario(f.dtm());
    scenario.setAdjustments({units, prices, costs, staff});
    scenario.Refresh();
    // The factors are kept as text in the table and converted here, before Money::times applies
    // them.
    const auto times = [](Money m, const QString &factor) { return m.times(factor.toDouble()); };
    QCOMPARE(scenario.Figures().year(F::Sales, 1), times(before.year(F::Sales, 1), salesFactor));
    QCOMPARE(scenario.Figures().year(F::CostOfSales, 1), times(before.year(F::CostOfSales, 1), costFactor));
    QCOMPARE(scenario.Figures().year(F::Staff, 1) + scenario.Figures().year(F::Expenses, 1),
             times(before.year(F::Staff, 1) + before.year(F::Expenses, 1), staffFactor));

    // The plan itself: the same figures when recalculated again, and the same stored rows.
    plan->Refresh();
    for (int y = 1; y <= before.years(); ++y)
        for (F figure : {F::Sales, F::CostOfSales, F::Staff, F::Expenses, F::ProfitBeforeTax, F::Cash})
            QCOMPARE(plan->Figures().year(figure, y), before.year(figure, y));
    // The stored price row must still hold 10 and 6, so the adjustments were not written back.
    // fromRaw reads the stored integer as Money.
    Statement q = f.db().prepare(QStringLiteral("SELECT Venta, Compra FROM Precio"));
    QVERIFY(q.step());
    QCOMPARE(Money::fromRaw(q.int64(0)), M("10"));
    QCOMPARE(Money::fromRaw(q.int64(1)), M("6"));
}

QTEST_GUILESS_MAIN(TestPlanViability)
#include "tst_planviability.moc"
