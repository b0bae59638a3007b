/*
 * Checks the sales statement tables built from small plans: products with and without a price
 * dimension, unit decimals, a shifted start month, the chart-only totals table and an empty plan.
 * Each test fills a PlanFixture with products, prices and monthly sales, then Tables(f) hands back
 * the calculated table for an id. Cells are read as GetCell(column, row): column 0 holds the row
 * labels, columns 1 to 12 the months and 13 the year, and row 0 the month headings.
 */
#include "statementstest.h"

using namespace veltaro;
using namespace veltaro::test;

class TestTInfVentas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productByChannels();
    void oneRowPerProduct();
    void unitsFormat();
    void monthHeadings();
    void salesTotalsChart();
    void withoutProducts();
};

void TestTInfVentas::productByChannels()
{
    PlanFixture f;
    // Setting PreciosPor to Canal makes prices depend on the Canal members, so each product gets
    // one row per channel under it, shown indented by two spaces in the labels below.
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("Canal")}});
    const qint64 shop = f.addMember(QStringLiteral("Canal"), QStringLiteral("Tienda"));
    const qint64 web = f.addMember(QStringLiteral("Canal"), QStringLiteral("Web"));
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    const qint64 q = f.addProduct(QStringLiteral("Pantalón"));
    f.addPrice({.product = p, .member = shop, .compra = M("10"), .venta = M("30")});
    f.addPrice({.product = p, .member = web, .compra = M("10"), .venta = M("25")});
    f.addPrice({.product = q, .member = shop, .compra = M("20"), .venta = M("50")});
    // each(n) gives n units in every month: Camisa sells 2 a month in Tienda at 30 and 4 a month
    // on Web at 25, and Pantalón sells 1 a month in Tienda at 50.
    f.addSales({.product = p, .months = PlanFixture::each(2), .member = shop});
    f.addSales({.product = p, .months = PlanFixture::each(4), .member = web});
    f.addSales({.product = q, .months = PlanFixture::each(1), .member = shop});
    Tables tables(f);
    TResultTable &money = tables(1);
    QCOMPARE(labels(money), QStringList({QStringLiteral("Mes"), QStringLiteral("Camisa"), QStringLiteral("  Tienda"),
                                         QStringLiteral("  Web"), QStringLiteral("Pantalón"), QStringLiteral("  Tienda"),
                                         QStringLiteral("Totales")}));
    // The product's total heads its channels; the grand total adds the products.
    QCOMPARE(money.GetCell(1, 1).Value.toMoney(), M("160"));
    // Camisa's month is 2 × 30 + 4 × 25 = 160, so its year column 13 holds 160 × 12 = 1920.
    QCOMPARE(money.GetCell(13, 1).Value.toMoney(), M("1920"));
    QCOMPARE(money.GetCell(1, 2).Value.toMoney(), M("60"));
    // The Totales row, row 6, adds only the product rows: 160 + 50 = 210 a month and 2520 a year.
    // Adding the channel rows as well would count each sale twice.
    QCOMPARE(money.GetCell(1, 6).Value.toMoney(), M("210"));
    QCOMPARE(money.GetCell(13, 6).Value.toMoney(), M("2520"));
    // The product row carries the subtotal line kind, since it sums the channel rows beneath it.
    QCOMPARE(money.GetCell(1, 1).LineKind, int(SubtotalLine));
    const TChartData chart = money.ChartData();
    // The chart has one series per product rather than per channel, which gives two series here
    // over the twelve months.
    QCOMPARE(chart.series.size(), 2);
    QCOMPARE(chart.series[0].title, QStringLiteral("Camisa"));
    QCOMPARE(chart.categories.size(), 12);

    TResultTable &units = tables(2);
    // 48 matches the 4 web units of each month times 12.
    QCOMPARE(units.GetCell(1, rowOf(units, QStringLiteral("Web"))).Value.toDouble(), 48.0);
    QCOMPARE(units.GetColWidth(1), 52);
}

void TestTInfVentas::oneRowPerProduct()
{
    PlanFixture f;
    for (const char *name : {"Camisa", "Falda"}) {
        const qint64 p = f.addProduct(QString::fromUtf8(name));
        // No price dimension is set, so no member is given and each product stays a single row.
        f.addPrice({.product = p, .compra = M("10"), .venta = M("20")});
        f.addSales({.product = p, .months = PlanFixture::each(3)});
    }
    Tables tables(f);
    TResultTable &t = tables(17);
    QCOMPARE(labels(t), QStringList({QStringLiteral("Mes"), QStringLiteral("Camisa"), QStringLiteral("Falda"),
                                     QStringLiteral("Totales")}));
    // Row 3 is Totales: two products selling 3 units at 20 make 120 a month and 1440 a year.
    QCOMPARE(t.GetCell(13, 3).Value.toMoney(), M("1440"));
    QCOMPARE(t.GetTitle(), QStringLiteral("Previsiones de Ventas Mensuales - Año 2028 (en moneda)"));
    // GetTitle(true) returns only the year part of the title.
    QCOMPARE(t.GetTitle(true), QStringLiteral("Año 2028 (en moneda)"));
}

void TestTInfVentas::unitsFormat()
{
    PlanFixture f;
    // With two unit decimals the cells take a two-decimal format and are shown with dot thousands
    // and comma decimals, so 1250 appears as 1.250,00.
    f.setCompany({{QStringLiteral("DecimalesUnidades"), 2}});
    const qint64 p = f.addProduct(QStringLiteral("Tela"));
    f.addPrice({.product = p, .compra = M("1"), .venta = M("2")});
    f.addSales({.product = p, .months = PlanFixture::each(1250)});
    Tables tables(f);
    TResultTable &t = tables(0);
    QCOMPARE(t.GetCell(1, 1).Format, QStringLiteral("##,##0.00"));
    QCOMPARE(textAt(t, 1, 1), QStringLiteral("1.250,00"));
    QCOMPARE(t.GetColWidth(1), 35);
}

void TestTInfVentas::monthHeadings()
{
    PlanFixture f;
    // Mes = 7 starts the plan year in July, so the headings run from JUL in column 1 round to JUN
    // in column 12.
    f.setCompany({{QStringLiteral("Mes"), 7}});
    const qint64 p = f.addProduct(QStringLiteral("Bañador"));
    f.addPrice({.product = p, .compra = M("10"), .venta = M("20")});
    f.addSales({.product = p, .months = PlanFixture::each(1)});
    Tables tables(f);
    TResultTable &t = tables(1);
    QCOMPARE(textAt(t, 1, 0), QStringLiteral("JUL"));
    QCOMPARE(textAt(t, 12, 0), QStringLiteral("JUN"));
    QCOMPARE(textAt(t, 0, 0), QStringLiteral("Mes"));
    // With a July start the short title names the year by its order, not by a calendar year.
    QCOMPARE(t.GetTitle(true), QStringLiteral("Año 1º (en moneda)"));
}

void TestTInfVentas::salesTotalsChart()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("10"), .venta = M("20")});
    // Units rise from 1 in the first month to 12 in the last.
    std::array<qint64, 12> months{};
    for (int k = 0; k < 12; ++k)
        months[size_t(k)] = k + 1;
    f.addSales({.product = p, .months = months});
    Tables tables(f);
    // Table 4 has no grid to show (HasTable is false), yet it still yields chart data and rows.
    TResultTable &t = tables(4);
    QVERIFY(!t.HasTable());
    const TChartData chart = t.ChartData();
    QCOMPARE(chart.series.size(), 1);
    QCOMPARE(chart.series[0].values.size(), 12);
    // Month 12 sells 12 units × 20 = 240.
    QCOMPARE(chart.series[0].values[11].toMoney(), M("240"));
    // No Mes is set, so the categories start at ENE.
    QCOMPARE(chart.categories.first(), QStringLiteral("ENE"));
    QCOMPARE(textAt(t, 0, t.RowCount() - 1), QStringLiteral("Ventas mes"));
}

void TestTInfVentas::withoutProducts()
{
    PlanFixture f;
    Tables tables(f);
    // Without products, sales tables 0 to 3 have no blocks, no columns and no rows.
    for (int id : {0, 1, 2, 3}) {
        QCOMPARE(tables(id).BlockCount(), 0);
        QCOMPARE(tables(id).ColCount(), 0);
        QCOMPARE(tables(id).RowCount(), 0);
    }
}

QTEST_GUILESS_MAIN(TestTInfVentas)
#include "tst_tinfventas.moc"
