/*
 * Checks the income statement table (id 7, TCtaResult): its rows for a small worked plan, its
 * layout and styling, and the headings of its year columns. buildExample fills a fixture with one
 * product, one employee, a rent, a depreciated asset, a loan and an optional grant. The rows test
 * compares each result line with amounts worked out by hand. It then compares them with the
 * engine's PlanFigures and BAI, so the statement and the figures read elsewhere agree.
 */
#include "statementstest.h"
#include "tctaresult.h"

using namespace veltaro;
using namespace veltaro::test;

class TestTCtaResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void layout();
    void yearHeadings_data();
    void yearHeadings();
};

namespace {

// Sales of 1 000 (10 units at 100, bought at 40) in the first month, 1 % of sales as financial
// cost, a salary of 200, a rent of 100, an asset of 600 depreciated entirely in a year and
// bought in the last month (50 charged in year 1), a loan of 2 400 at 10 % received in the last
// month (20 of interest in year 1), corporate tax 25 %.
void buildExample(PlanFixture &f, int unitsSold, Money grant)
{
    f.setCompany({{QStringLiteral("GastosFinancieros"), 1.0}, {QStringLiteral("ImpuestoSociedad"), 25.0}});
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("40"), .venta = M("100")});
    std::array<qint64, 12> months{};
    months[0] = unitsSold;
    f.addSales({.product = p, .year = 1, .months = months});
    const qint64 dep = f.addDepartment(QStringLiteral("Tienda"));
    const qint64 pos = f.addPosition({.department = dep, .sueldo = M("200")});
    f.addStaff({.position = pos, .year = 1, .months = {1}});
    f.addExpense({.group = 2, .name = QStringLiteral("Alquiler"), .importe = M("100")});
    // 600 at 100 % a year bought in month 12 is charged for one month: 50.
    f.addInvestment({.concepto = QStringLiteral("Mobiliario"), .importe = M("600"), .mes = 12, .amortizacion = 100});
    // 2 400 at 10 % a year received in month 12 bears one month of interest: 20.
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("2400"), .mes = 12, .plazo = 12,
                  .interes = 10});
    // A zero grant adds no funding, so the grant row is left out.
    if (!grant.isZero())
        f.addFunding({.tipo = 3, .concepto = QStringLiteral("Subvención"), .importe = grant, .mes = 1});
}

} // namespace

void TestTCtaResult::rows_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<Money>("grant");
    QTest::addColumn<Money>("sales");
    QTest::addColumn<Money>("margin");
    QTest::addColumn<Money>("operating");
    QTest::addColumn<Money>("financial");
    QTest::addColumn<Money>("beforeTax");
    QTest::addColumn<Money>("tax");
    QTest::addColumn<Money>("afterTax");
    // Margin 1 000 − 400 = 600 and operating 600 − 200 − 100 − 50 = 250. Financial is −(10 + 20) =
    // −30, before tax 220, tax 25 % = 55 and after tax 165.
    QTest::newRow("sales 1 000: profit after tax 165")
        << 10 << Money() << M("1000") << M("600") << M("250") << M("-30") << M("220") << M("55") << M("165");
    // One unit gives sales 100, margin 60 and operating 60 − 350 = −290. Financial is −(1 + 20) =
    // −21, so before tax is −311, and a loss is not taxed.
    QTest::newRow("a loss pays no tax")
        << 1 << Money() << M("100") << M("60") << M("-290") << M("-21") << M("-311") << M("0") << M("-311");
    // The 300 grant, taken to income in full in year 1, lifts operating profit to 550. Before tax
    // is 520, tax 130 and after tax 390.
    QTest::newRow("a grant taken to income adds to the operating profit")
        << 10 << M("300") << M("1000") << M("600") << M("550") << M("-30") << M("520") << M("130") << M("390");
}

void TestTCtaResult::rows()
{
    QFETCH(int, units);
    QFETCH(Money, grant);
    QFETCH(Money, sales);
    QFETCH(Money, margin);
    QFETCH(Money, operating);
    QFETCH(Money, financial);
    QFETCH(Money, beforeTax);
    QFETCH(Money, tax);
    QFETCH(Money, afterTax);
    PlanFixture f;
    buildExample(f, units, grant);
    Tables tables(f);
    auto &t = static_cast<TCtaResult &>(tables(7));

    QCOMPARE(amountAt(t, QStringLiteral("Ventas"), 1), sales);
    QCOMPARE(amountAt(t, QStringLiteral("Margen bruto"), 1), margin);
    QCOMPARE(amountAt(t, QStringLiteral("Personal"), 1), M("200"));
    QCOMPARE(amountAt(t, QStringLiteral("Arrendamientos"), 1), M("100"));
    QCOMPARE(amountAt(t, QStringLiteral("Amortizaciones"), 1), M("50"));
    // The grant row exists exactly when a grant was funded.
    QCOMPARE(rowOf(t, QStringLiteral("Imputación de subvenciones")) >= 0, !grant.isZero());
    if (!grant.isZero()) {
        QCOMPARE(amountAt(t, QStringLiteral("Imputación de subvenciones"), 1), grant);
        // The grant row sits immediately above the operating profit.
        QCOMPARE(rowOf(t, QStringLiteral("Imputación de subvenciones")) + 1, rowOf(t, QStringLiteral("Beneficio de explotación")));
    }
    QCOMPARE(amountAt(t, QStringLiteral("Beneficio de explotación"), 1), operating);
    QCOMPARE(amountAt(t, QStringLiteral("Resultados financieros"), 1), financial);
    QCOMPARE(amountAt(t, QStringLiteral("Beneficio antes de impuestos"), 1), beforeTax);
    QCOMPARE(amountAt(t, QStringLiteral("Impuestos"), 1), tax);
    QCOMPARE(amountAt(t, QStringLiteral("Beneficio después de impuestos"), 1), afterTax);
    // The figures the ratios read are the cells.
    const PlanFigures &figures = t.Manager().engine().Figures();
    QCOMPARE(figures.year(PlanFigures::Year::OperatingProfit, 1), amountAt(t, QStringLiteral("Beneficio de explotación"), 1));
    QCOMPARE(figures.year(PlanFigures::Year::NetProfit, 1), amountAt(t, QStringLiteral("Beneficio después de impuestos"), 1));
    QCOMPARE(figures.year(PlanFigures::Year::Sales, 1), amountAt(t, QStringLiteral("Ventas"), 1));
    // The statement's profit before tax is the engine's.
    QCOMPARE(amountAt(t, QStringLiteral("Beneficio antes de impuestos"), 1), tables.mgr.engine().BAI().Profit(1));
}

void TestTCtaResult::layout()
{
    PlanFixture f;
    buildExample(f, 10, Money());
    Tables tables(f);
    TResultTable &t = tables(7);
    // Label 0 is the heading row, and subgroup items are indented by two spaces.
    QCOMPARE(labels(t), QStringList({QStringLiteral("Año"), QStringLiteral("Ventas"), QStringLiteral("Coste de ventas"),
                                     QStringLiteral("Margen bruto"), QStringLiteral("Costes fijos"),
                                     QStringLiteral("  Personal"), QStringLiteral("  Arrendamientos"),
                                     QStringLiteral("Amortizaciones"), QStringLiteral("Beneficio de explotación"),
                                     QStringLiteral("  Resultados financieros"),
                                     QStringLiteral("Beneficio antes de impuestos"), QStringLiteral("  Impuestos"),
                                     QStringLiteral("Beneficio después de impuestos")}));
    // Column 0 holds labels and columns 1 to 3 the plan's three years.
    QCOMPARE(t.ColCount(), 4);
    QVERIFY(t.HasTable());
    QVERIFY(!t.HasChart());
    // Results are subtotal lines, the profit after tax a total line; the heading has no figures.
    const int margin = rowOf(t, QStringLiteral("Margen bruto"));
    QCOMPARE(t.GetCell(0, margin).LineKind, int(SubtotalLine));
    QCOMPARE(t.GetCell(1, margin).LineKind, int(SubtotalLine));
    // The last row, profit after tax, is styled as a total line.
    QCOMPARE(t.GetCell(2, t.RowCount() - 1).LineKind, int(TotalLine));
    QCOMPARE(textAt(t, 1, rowOf(t, QStringLiteral("Costes fijos"))), QString());
    QCOMPARE(t.GetCell(1, 1).Align, quint8(AlignRight));
    // Column widths are fixed: 157 for labels and 60 for each year.
    QCOMPARE(t.GetColWidth(0), 157);
    QCOMPARE(t.GetColWidth(1), 60);
}

void TestTCtaResult::yearHeadings_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("headings");
    // A plan starting in January is headed with calendar years counted from the company's "Año".
    QTest::newRow("January 2011") << 1 << QStringList({QStringLiteral("2011"), QStringLiteral("2012"), QStringLiteral("2013")});
    // A plan starting in March is headed with ordinals instead.
    QTest::newRow("March") << 3 << QStringList({QStringLiteral("1º"), QStringLiteral("2º"), QStringLiteral("3º")});
}

void TestTCtaResult::yearHeadings()
{
    QFETCH(int, month);
    PlanFixture f;
    f.setCompany({{QStringLiteral("Mes"), month}, {QStringLiteral("Año"), 2011}});
    Tables tables(f);
    TResultTable &t = tables(7);
    QStringList headings;
    // Only the year columns are read; column 0 of row 0 holds "Año".
    for (int c = 1; c < t.ColCount(); ++c)
        headings << textAt(t, c, 0);
    QTEST(headings, "headings");
    QCOMPARE(textAt(t, 0, 0), QStringLiteral("Año"));
}

QTEST_GUILESS_MAIN(TestTCtaResult)
#include "tst_tctaresult.moc"
