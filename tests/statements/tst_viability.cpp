// The viability analysis: break-even point, project return and scenarios, as result tables laid
// out from the engine's figures; the settings stored in the plan.

#include "errors.h"
#include "planfiles.h"
#include "randomplan.h"
#include "sqlitedb.h"
#include "statementstest.h"
#include "tcashflow.h"
#include "tviabilidad.h"
#include "viabilityscenarios.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Every cell of a table as the user reads it.
QStringList allTexts(TResultTable &t)
{
    QStringList out;
    for (int r = 0; r < t.RowCount(); ++r)
        for (int c = 0; c < t.ColCount(); ++c)
            out << textAt(t, c, r);
    return out;
}

// The display row of a label inside the block that starts at the row labelled `after`.
int rowAfter(const TResultTable &t, const QString &after, const QString &label)
{
    // The inner rowOf finds the row of the block's heading and the outer one looks for the label
    // from there, so a label that repeats in every year's block, such as "Ventas" under "Año
    // 2027", resolves to the copy in the block named by `after`.
    return rowOf(t, label, rowOf(t, after));
}

// A shop selling 1 250 units a month at 10 bought at 4 (a cost of sales of 40 %), with 60 000
// of fixed costs in its first year.
void shop(PlanFixture &f)
{
    // Worked numbers: 1 250 units in each of 12 months is 15 000 units, which makes 150 000 of
    // sales at 10 and 60 000 of cost at 4. The expense entry gives the 60 000 of fixed costs. VAT
    // is 0 throughout, so no tax shows up in any of these amounts.
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("4"), .venta = M("10"), .iva = 0});
    f.addSales({.product = p, .months = PlanFixture::each(1250)});
    f.addExpense({.importe = M("5000"), .iva = 0, .periodicidad = 2});
}

} // namespace

// Each slot builds its own PlanFixture, so no plan or table state passes from one test to the
// next.
class TestViability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tablesFollowTheRatios();
    void breakEvenWorkedByHand();
    void breakEvenChartCrossesAtThePoint();
    void withoutSalesNothingIsDividedByZero_data();
    void withoutSalesNothingIsDividedByZero();
    void projectReturn();
    void flowsChangingSignTwiceListEveryRate();
    void realisticScenarioIsThePlan_data();
    void realisticScenarioIsThePlan();
    void pessimisticSellsFewerUnitsAtTheSamePrices();
    void scenariosLeaveThePlanAlone();
    void settingsAreStoredAndRecalculate();
    void settingsOutOfRangeAreRefused();
    void settingsSurviveSaveAndReopen();
    void planWithoutTheSettingsOpensWithDefaults();
};

void TestViability::tablesFollowTheRatios()
{
    PlanFixture f;
    Tables tables(f);
    QList<int> ids;
    for (int i = 0; i < tables.mgr.TableCount(); ++i)
        ids << tables.mgr.GetTableAt(i)->Id();
    // The five viability tables must come straight after table 15 in the manager's order.
    // Comparing six ids taken from 15's position checks both where they are and their order in a
    // single comparison.
    const int ratios = int(ids.indexOf(15));
    QCOMPARE(ids.mid(ratios, 6), QList<int>({15, 31, 32, 33, 34, 35}));
    QCOMPARE(tables(31).GetTitle(), QStringLiteral("Umbral de rentabilidad"));
    QCOMPARE(tables(32).GetTitle(), QStringLiteral("Punto de equilibrio"));
    QCOMPARE(tables(33).GetTitle(), QStringLiteral("Rentabilidad del proyecto"));
    QCOMPARE(tables(34).GetTitle(), QStringLiteral("Escenarios"));
    QCOMPARE(tables(35).GetTitle(), QStringLiteral("Tesorería por escenario"));
    // Table 31 is a grid only, 32 and 35 are charts only, and 34 is a grid; these checks tie each
    // id to the way it is shown.
    QVERIFY(tables(31).HasTable() && !tables(31).HasChart());
    QVERIFY(!tables(32).HasTable() && tables(32).HasChart());
    QVERIFY(tables(34).HasTable() && !tables(35).HasTable() && tables(35).HasChart());
    // Each title must match the caption list for Spain in the manager's calendar, so the tables'
    // titles and the captions cannot drift apart.
    for (int id = 31; id <= 35; ++id)
        QCOMPARE(tableCaption(id, tables.mgr.formats().calendar, Country::ES), tables(id).GetTitle());
}

void TestViability::breakEvenWorkedByHand()
{
    PlanFixture f;
    shop(f);
    Tables tables(f);
    TResultTable &t = tables(31);
    // Traced: the contribution margin is (150 000 − 60 000) / 150 000 = 60 %. The threshold is 60
    // 000 / 0.60 = 100 000. The safety margin is 150 000 − 100 000 = 50 000, and 50 000 / 150 000
    // = 33,33 %. Column 1 is the first year.
    QCOMPARE(amountAt(t, QStringLiteral("Ventas"), 1), M("150000"));
    QCOMPARE(amountAt(t, QStringLiteral("Coste de ventas"), 1), M("60000"));
    QCOMPARE(amountAt(t, QStringLiteral("Costes fijos"), 1), M("60000"));
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("Margen de contribución (%)"))), QStringLiteral("60,00 %"));
    QCOMPARE(amountAt(t, QStringLiteral("Umbral de rentabilidad"), 1), M("100000"));
    QCOMPARE(amountAt(t, QStringLiteral("Margen de seguridad"), 1), M("50000"));
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("Margen de seguridad (%)"))), QStringLiteral("33,33 %"));
    // The same sales and cost of sales as the income statement.
    QCOMPARE(amountAt(tables(7), QStringLiteral("Ventas"), 1), M("150000"));
    QCOMPARE(amountAt(tables(7), QStringLiteral("Coste de ventas"), 1), M("60000"));
}

void TestViability::breakEvenChartCrossesAtThePoint()
{
    PlanFixture f;
    shop(f);
    Tables tables(f);
    const TChartData data = tables(32).ChartData();
    // Only the first two series are named here; the test requires a third but does not read it.
    QCOMPARE(data.series.size(), 3);
    QCOMPARE(data.series[0].title, QStringLiteral("Ventas"));
    QCOMPARE(data.series[1].title, QStringLiteral("Costes totales"));
    QCOMPARE(data.categories.size(), 11);
    // Point 5 of 0 … 10 is the break-even sales, where sales and total costs meet.
    QCOMPARE(data.series[0].values[5].toMoney(), M("100000"));
    QCOMPARE(data.series[1].values[5].toMoney(), M("100000"));
    // Costs start above sales and end below them, so the two lines cross. With 60 000 fixed plus
    // 40 % of sales they meet where S = 60 000 + 0.4 S, which is S = 100 000, point 5.
    QVERIFY(data.series[1].values[0].toMoney() > data.series[0].values[0].toMoney());
    QVERIFY(data.series[1].values[10].toMoney() < data.series[0].values[10].toMoney());
}

void TestViability::withoutSalesNothingIsDividedByZero_data()
{
    // Kinds: 0 is an empty plan, 1 has expenses and no product, 2 sells below the purchase price,
    // 3 is the shop with no investment or funding.
    QTest::addColumn<int>("kind");
    QTest::newRow("empty plan") << 0;
    QTest::newRow("costs without sales, cash never positive") << 1;
    QTest::newRow("sales below their cost") << 2;
    QTest::newRow("sales without investments or funding") << 3;
}

void TestViability::withoutSalesNothingIsDividedByZero()
{
    QFETCH(int, kind);
    PlanFixture f;
    if (kind == 1) {
        f.addExpense({.importe = M("1000"), .iva = 0, .periodicidad = 2});
    } else if (kind == 2) {
        const qint64 p = f.addProduct(QStringLiteral("Ruina"));
        // Buying at 12 and selling at 10 gives a negative contribution margin, so a break-even
        // point cannot be reached even though there are sales.
        f.addPrice({.product = p, .compra = M("12"), .venta = M("10"), .iva = 0});
        f.addSales({.product = p, .months = PlanFixture::each(10)});
    } else if (kind == 3) {
        shop(f);
    }
    Tables tables(f);
    // Every text of tables 31–35 is lowercased before the check, so "NaN", "Inf" or "-inf" from a
    // division by zero are caught whatever their case.
    for (int id = 31; id <= 35; ++id) {
        for (const QString &text : allTexts(tables(id))) {
            const QString lower = text.toLower();
            QVERIFY2(!lower.contains(QLatin1String("nan")) && !lower.contains(QLatin1String("inf"))
                         && !text.contains(QLatin1String("ERROR")),
                     qPrintable(QStringLiteral("tabla %1: %2").arg(id).arg(text)));
        }
    }
    TResultTable &umbral = tables(31);
    TResultTable &project = tables(33);
    const int point = rowOf(umbral, QStringLiteral("Umbral de rentabilidad"));
    // With no usable margin the threshold cell shows a dash and the break-even chart has no
    // blocks. Kind 2 is excused from the "Sin ventas" note because it does have sales in its first
    // year.
    if (kind == 0 || kind == 1 || kind == 2) {
        QCOMPARE(textAt(umbral, 1, point), QStringLiteral("—"));
        QVERIFY(rowOf(umbral, QStringLiteral("Año 2027: Sin ventas en el año no hay umbral de rentabilidad.")) >= 0
                || kind == 2);
        QCOMPARE(tables(32).BlockCount(), 0);
    }
    if (kind == 0 || kind == 2)
        QCOMPARE(textAt(project, 1, rowOf(project, QStringLiteral("TIR"))), QStringLiteral("No existe"));
    // Costs with no income never turn the cumulative flow positive, so the payback row says the
    // outlay is not recovered within the plan.
    if (kind == 1)
        QCOMPARE(textAt(project, 1, rowOf(project, QStringLiteral("Plazo de recuperación"))),
                 QStringLiteral("No se recupera dentro del plan"));
    if (kind == 3) {
        // Flows that never go negative: a present value, no rate of return, nothing to recover.
        QVERIFY(amountAt(project, QStringLiteral("VAN"), 1) > Money());
        QCOMPARE(textAt(project, 1, rowOf(project, QStringLiteral("TIR"))), QStringLiteral("No existe"));
        QCOMPARE(textAt(project, 1, rowOf(project, QStringLiteral("Plazo de recuperación"))),
                 QStringLiteral("Sin desembolso que recuperar"));
    }
}

void TestViability::projectReturn()
{
    // An investment of 100 000 paid in the first month, sales from then on, a loan and capital
    // that the project's flow leaves out.
    PlanFixture f;
    shop(f);
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Local"), .importe = M("100000"), .iva = 0, .mes = 1});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("50000"), .mes = 1, .plazo = 24,
                  .interes = 5});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Capital"), .importe = M("30000"), .mes = 1});
    Tables tables(f);
    TResultTable &t = tables(33);
    // Table 6 is the yearly cash flow that the project's flow is derived from.
    TResultTable &cash = tables(6);
    const PlanFigures &figures = tables.mgr.engine().Figures();
    Money cumulative;
    // Year 1 removes the 80 000 received (50 000 of loan plus 30 000 of capital). Every year adds
    // back the loan instalments paid, so only operations and the investment remain. The running
    // sum must match the cumulative row year by year.
    for (int y = 1; y <= 3; ++y) {
        // The cash flow of the year without the capital and loan received and the instalments paid.
        const Money instalments = figures.monthsOfYear(PlanFigures::Month::LoanInstalments, y);
        const Money received = y == 1 ? M("80000") : Money();
        const Money flow = amountAt(cash, QStringLiteral("Cash-Flow año"), y) - received + instalments;
        QCOMPARE(amountAt(t, QStringLiteral("Cash flow del proyecto"), y), flow);
        cumulative += flow;
        QCOMPARE(amountAt(t, QStringLiteral("Cash flow del proyecto acumulado"), y), cumulative);
    }
    // The 100 000 paid in month 1 outweighs the shop's first-year 30 000 of margin over fixed
    // costs (150 000 − 60 000 − 60 000).
    QVERIFY(amountAt(t, QStringLiteral("Cash flow del proyecto"), 1) < Money());
    // With no stored settings the discount rate is 10 %.
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("Tasa de descuento"))), QStringLiteral("10,00 %"));
    // The year-1 flow is negative and the later ones positive: a rate of return exists.
    QVERIFY(textAt(t, 1, rowOf(t, QStringLiteral("TIR"))).endsWith(QStringLiteral(" %")));
}

// Flows of +, − and + (a shop that earns in year 1, buys premises in year 2 and earns again in
// year 3): two rates give a VAN of 0. The table showed only the lowest, beside a positive VAN.
void TestViability::flowsChangingSignTwiceListEveryRate()
{
    PlanFixture f;
    shop(f);
    // Month 13 is the first month of year 2, which puts the outlay in the middle flow.
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Local"), .importe = M("100000"), .iva = 0, .mes = 13});
    Tables tables(f);
    TResultTable &t = tables(33);
    // Index 0 is a zero flow at time zero, so flows[y] is year y. The same vector feeds
    // internalRates, presentValue and modifiedInternalRate.
    std::vector<Money> flows{Money()};
    for (int y = 1; y <= 3; ++y)
        flows.push_back(amountAt(t, QStringLiteral("Cash flow del proyecto"), y));
    QVERIFY2(flows[1] > Money() && flows[2] < Money() && flows[3] > Money(), "the flows are +, −, +");

    // With more than one rate the main TIR row shows a label rather than a number, and the rates
    // move to the rows "TIR 1", "TIR 2".
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("TIR"))), QStringLiteral("Varias TIR"));
    const std::vector<double> rates = internalRates(flows);
    QCOMPARE(int(rates.size()), 2);
    for (int k = 0; k < 2; ++k) {
        const TCellType x = t.GetCell(1, rowOf(t, QStringLiteral("TIR %1").arg(k + 1)));
        // QCOMPARE on doubles compares fuzzily, so the cell only has to agree with internalRates
        // to within floating-point rounding.
        QCOMPARE(x.Value.toDouble(), rates[size_t(k)]);
        // Each rate brings the flows' present value to 0 (to a ten-thousandth of the flows).
        QVERIFY(std::abs(static_cast<double>(presentValue(flows, rates[size_t(k)]))) < 1e-4);
    }
    // Rates are in percent, so one lies below and one above the 10 % discount rate.
    QVERIFY(rates[0] < 10 && rates[1] > 10);
    // Exactly two rate rows: there is no "TIR 3".
    QVERIFY(rowOf(t, QStringLiteral("TIR 3")) < 0);
    QVERIFY(rowOf(t, QStringLiteral("Varias TIR: los flujos cambian de signo más de una vez.")) > 0);
    // The modified rate: one rate, below the discount rate as the VAN at 10 % is negative.
    const TCellType mirr = t.GetCell(1, rowOf(t, QStringLiteral("TIRM")));
    // The modified rate is computed at the 10 % discount rate.
    QCOMPARE(mirr.Value.toDouble(), *modifiedInternalRate(flows, 10));
    // The modified rate lies above the discount rate exactly when the VAN is positive; the test
    // checks that the two agree.
    QCOMPARE(mirr.Value.toDouble() > 10, amountAt(t, QStringLiteral("VAN"), 1) > Money());

    // The scenarios say the same of the realistic column and list the rates in a note.
    TResultTable &scenarios = tables(34);
    // Column 2 of the scenarios table is the realistic one, so it must give the same verdict as
    // table 33.
    QCOMPARE(textAt(scenarios, 2, rowOf(scenarios, QStringLiteral("TIR"))), QStringLiteral("Varias TIR"));
    QCOMPARE(scenarios.GetCell(2, rowOf(scenarios, QStringLiteral("TIRM"))).Value.toDouble(),
             *modifiedInternalRate(flows, 10));
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    // The note must match character for character, using the Spanish locale's decimal comma and
    // the same percent mask as the table.
    const QString listed = QStringLiteral("Realista: varias TIR, %1 y %2.")
                               .arg(FormatNumberMask(QStringLiteral("##0.00 %"), rates[0], es),
                                    FormatNumberMask(QStringLiteral("##0.00 %"), rates[1], es));
    QVERIFY2(rowOf(scenarios, listed) > 0, qPrintable(listed));
}

void TestViability::realisticScenarioIsThePlan_data()
{
    // Eight seeded plans, each run as its own data row so a failure names its seed.
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("plan %1").arg(seed))) << seed;
}

void TestViability::realisticScenarioIsThePlan()
{
    QFETCH(quint32, seed);
    PlanFixture f;
    // The manager is built by hand, not through Tables, so that Refresh and the two scenario
    // tables run inside the try block below.
    const RandomPlanSummary plan = FillRandomPlan(f, {.seed = seed});
    f.reread();
    TTablesMgr mgr(f.dtm());
    mgr.CreateTables();
    TResultTable *scenarios = nullptr;
    try {
        mgr.Refresh();
        scenarios = mgr.GetTable(34, true);
        mgr.GetTable(35, true);
    } catch (const AmountOverflow &) {
        // Plans near the limits of the fields may be refused, never wrapped.
        QVERIFY2(plan.large, qPrintable(plan.describe()));
        return;
    }
    TResultTable &income = *mgr.GetTable(7, true);
    const int realistic = 2; // columns: label, pesimista, realista, optimista
    QCOMPARE(textAt(*scenarios, realistic, 0), QStringLiteral("Realista"));
    TResultTable &chart = *mgr.GetTable(35, true);
    // For every year, the realistic column's sales and profit before tax must equal the income
    // statement's, found inside that year's block.
    for (int y = 1; y <= plan.years; ++y) {
        const QString year = QStringLiteral("Año %1").arg(mgr.formats().yearLabel(y));
        QCOMPARE(scenarios->GetCell(realistic, rowAfter(*scenarios, year, QStringLiteral("Ventas"))).Value.toMoney(),
                 amountAt(income, QStringLiteral("Ventas"), y));
        QCOMPARE(scenarios->GetCell(realistic, rowAfter(*scenarios, year, QStringLiteral("Beneficio antes de impuestos")))
                     .Value.toMoney(),
                 amountAt(income, QStringLiteral("Beneficio antes de impuestos"), y));
        // The lowest month-end cash of the year is the lowest of the monthly cash flow's balance.
        TCashFlow &monthly = *mgr.CashFlowOfYear(y);
        // The minimum starts from month 1 and is taken over all 12 month-end balances.
        Money lowest = amountAt(monthly, QStringLiteral("Cash flow acumulado"), 1);
        for (int c = 1; c <= 12; ++c) {
            const Money balance = amountAt(monthly, QStringLiteral("Cash flow acumulado"), c);
            lowest = std::min(lowest, balance);
            // The second series of chart 35 has one point per month across the whole plan: year 2,
            // month 3 is index 12 × 1 + 3 − 1 = 14.
            QCOMPARE(chart.ChartData().series[1].values[12 * (y - 1) + c - 1].toMoney(), balance);
        }
        QCOMPARE(scenarios->GetCell(realistic, rowAfter(*scenarios, year, QStringLiteral("Tesorería mínima a fin de mes")))
                     .Value.toMoney(),
                 lowest);
    }
}

void TestViability::pessimisticSellsFewerUnitsAtTheSamePrices()
{
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("6"), .venta = M("25")});
    f.addSales({.product = p, .months = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 125}});
    const qint64 q = f.addProduct(QStringLiteral("Pantalón"));
    f.addPrice({.product = q, .compra = M("10"), .venta = M("40")});
    f.addSales({.product = q, .months = PlanFixture::each(15)});
    Tables tables(f);
    TResultTable &t = tables(34);
    const int ventas = rowAfter(t, QStringLiteral("Año 2027"), QStringLiteral("Ventas"));
    const Money realistic = t.GetCell(2, ventas).Value.toMoney();
    // 80 % of 785 shirts at 25 and of 180 trousers at 40.
    QCOMPARE(realistic, M("26825"));
    // 785 shirts (10 + 20 + … + 110 + 125) at 25 is 19 625, and 180 trousers at 40 is 7 200,
    // giving 26 825. The default −20 % gives 21 460.
    QCOMPARE(t.GetCell(1, ventas).Value.toMoney(), M("21460"));
    // The default optimistic +20 % gives 26 825 × 1.2 = 32 190.
    QCOMPARE(t.GetCell(3, ventas).Value.toMoney(), M("32190"));
    // The pessimistic column states its own adjustments: units down 20 %, prices unchanged.
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("Unidades vendidas"))), QStringLiteral("-20,00 %"));
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("Precios de venta"))), QStringLiteral("0,00 %"));
}

void TestViability::scenariosLeaveThePlanAlone()
{
    PlanFixture f;
    FillRandomPlan(f, {.seed = 3, .years = 3});
    Tables tables(f);
    QStringList before;
    // Snapshot of tables 3, 6, 7 and 8, the modified counter and the sum of all prices, to compare
    // after the scenarios are computed.
    for (int id : {3, 6, 7, 8})
        before << allTexts(tables(id));
    const int modified = f.dtm().Modified();
    Statement sum = f.db().prepare(QStringLiteral("SELECT total(Venta), total(Compra) FROM Precio"));
    QVERIFY(sum.step());
    const double prices = sum.real(0) + sum.real(1);
    // reset lets the same prepared query run again after the scenarios, reading the prices as they
    // are then.
    sum.reset();

    tables(34);
    tables(35);
    QStringList after;
    for (int id : {3, 6, 7, 8})
        after << allTexts(tables(id));
    // Scenarios vary units and prices internally; the plan's own tables, its modified state and
    // its stored prices must come out the same.
    QCOMPARE(after, before);
    QCOMPARE(int(f.dtm().Modified()), modified);
    QVERIFY(sum.step());
    QCOMPARE(sum.real(0) + sum.real(1), prices);
    // Building the scenario tables must not leave the manager needing a recalculation.
    QVERIFY(tables.mgr.Calculated());
}

void TestViability::settingsAreStoredAndRecalculate()
{
    PlanFixture f;
    shop(f);
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Local"), .importe = M("100000"), .mes = 1});
    Tables tables(f);
    const Money npv = amountAt(tables(33), QStringLiteral("VAN"), 1);
    ViabilitySettings s;
    // At a 0 % rate the VAN is the plain sum of the flows. The first value of each scenario is
    // units, as the "Unidades vendidas" rows checked below show.
    s.discountRate = 0;
    s.pessimistic = {-50, -10, 5, 10};
    s.optimistic = {30, 0, 0, 0};
    storeViabilitySettings(f.dtm(), s);
    // Storing settings marks the manager as not calculated, so the next table request recomputes
    // with the new rate.
    QVERIFY(!tables.mgr.Calculated());
    TResultTable &t = tables(33);
    // At 0 % the present value is the plain sum of the flows.
    QCOMPARE(amountAt(t, QStringLiteral("VAN"), 1), amountAt(t, QStringLiteral("Cash flow del proyecto acumulado"), 3));
    QVERIFY(amountAt(t, QStringLiteral("VAN"), 1) != npv);
    TResultTable &scenarios = tables(34);
    QCOMPARE(textAt(scenarios, 1, rowOf(scenarios, QStringLiteral("Unidades vendidas"))), QStringLiteral("-50,00 %"));
    QCOMPARE(textAt(scenarios, 3, rowOf(scenarios, QStringLiteral("Unidades vendidas"))), QStringLiteral("30,00 %"));
    QCOMPARE(ViabilitySettings::read(f.db()).pessimistic, s.pessimistic);
}

void TestViability::settingsOutOfRangeAreRefused()
{
    PlanFixture f;
    f.reread();
    ViabilitySettings s;
    // 1 500 % is above the 1 000 % limit on price adjustments.
    s.optimistic.prices = 1500;
    try {
        storeViabilitySettings(f.dtm(), s);
        QFAIL("accepted");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("El ajuste «Precios de venta» del escenario optimista debe estar entre "
                                             "-100 % y 1.000 %; se ha indicado 1500 %."));
    }
    // A refused store leaves the settings in the database unchanged.
    QCOMPARE(ViabilitySettings::read(f.db()).optimistic, ViabilitySettings().optimistic);
    // A damaged file with a value out of range: the tables say so instead of showing figures.
    f.setCompany({{QStringLiteral("TasaDescuento"), 250.0}});
    Tables tables(f);
    try {
        tables(33);
        QFAIL("calculated");
    } catch (const Error &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("La tasa de descuento debe estar entre 0 % y 100 %")));
    }
}

void TestViability::settingsSurviveSaveAndReopen()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    ViabilitySettings s;
    s.discountRate = 6.5;
    // Fractional values such as 6.5 and 2.5 must come back exactly after the file is saved and
    // reopened.
    s.pessimistic = {-35, -5, 10, 2.5};
    s.optimistic = {15, 3, -4, 0};
    storeViabilitySettings(*p.dtm, s);
    p.ui.saveName = p.path(QStringLiteral("viabilidad.vtx"));
    QVERIFY(p.file->SavePlanAs());
    p.file->ClosePlan();
    QVERIFY(p.file->OpenFile(p.ui.saveName));
    const ViabilitySettings reopened = ViabilitySettings::read(p.dtm->database());
    QCOMPARE(reopened.discountRate, 6.5);
    QCOMPARE(reopened.pessimistic, s.pessimistic);
    QCOMPARE(reopened.optimistic, s.optimistic);
}

void TestViability::planWithoutTheSettingsOpensWithDefaults()
{
    // A plan written before the settings existed: its Empresa row has none of their fields.
    TestPlan p;
    // The file is written and then loses each settings column, so reading it has to fall back to
    // the defaults: a 10 % rate and −20 % / +20 % units.
    const QString path = writePlanFile(p.path(QStringLiteral("anterior.vtx")), [](Database &db) {
        for (const char *field : {"TasaDescuento", "EscPesUnidades", "EscPesPrecios", "EscPesCostes", "EscPesPersonal",
                                  "EscOptUnidades", "EscOptPrecios", "EscOptCostes", "EscOptPersonal"})
            db.exec(QStringLiteral("ALTER TABLE Empresa DROP COLUMN %1").arg(QString::fromUtf8(field)));
    });
    QVERIFY(p.file->OpenFile(path));
    const ViabilitySettings s = ViabilitySettings::read(p.dtm->database());
    QCOMPARE(s.discountRate, 10.0);
    QCOMPARE(s.pessimistic.units, -20.0);
    QCOMPARE(s.optimistic.units, 20.0);
    TTablesMgr mgr(*p.dtm);
    mgr.CreateTables();
    // The scenarios table builds from the defaults.
    QVERIFY(mgr.GetTable(34, true));
    // And they can be stored in it.
    storeViabilitySettings(*p.dtm, s);
}

// Runs the tests under a QCoreApplication, with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestViability)
#include "tst_viability.moc"
