/*
 * Checks TComprasVentas, which builds sales and purchase lines from the products, prices, sales
 * rows and evolution rows written to a PlanFixture. Each test fills the fixture first. Built then
 * creates a CalcContext on it, reloads settings and calls Rebuild, after which the TProducto lines
 * and the engine's monthly and yearly totals are read. Lines are found by product and member name
 * or by sales id. They hold arrays by plan month for units, purchases and money flows, and arrays
 * by year for prices and unit costs.
 */
#include "enginetest.h"
#include "tcomprasventas.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Months = std::array<qint64, 12>;

// Puts the given quantities in months 1, 2 and so on, and leaves the rest of the year at zero.
Months firstMonths(std::initializer_list<qint64> values)
{
    Months m{};
    size_t i = 0;
    for (qint64 v : values)
        m[i++] = v;
    return m;
}

// The sales engine of a fixture plan, rebuilt.
struct Built
{
    // context is declared before sales, so it is constructed first and sales receives a built
    // context. Settings are reloaded before Rebuild, after the tests have set company values such
    // as VentasPor or PreciosPor on the fixture.
    explicit Built(PlanFixture &f) : context(f.dtm()), sales(context)
    {
        context.reloadSettings();
        sales.Rebuild();
    }
    CalcContext context;
    TComprasVentas sales;
};

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry the Months array.
Q_DECLARE_METATYPE(Months)

class TestComprasVentas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productsWithoutSalesMakeNoLine();
    void growthMode_data();
    void growthMode();
    void yearlyDetailInAmounts_data();
    void yearlyDetailInAmounts();
    void pricesAndMargins_data();
    void pricesAndMargins();
    void stockAndPurchases_data();
    void stockAndPurchases();
    void costOfSalesRevaluesOpeningStock();
    void delays_data();
    void delays();
    void vatAndFinancialCost();
    void linesByChannel();
    void yearlyDetailByChannel();
    void receivablesAndPayablesWhateverTheDelay();
};

void TestComprasVentas::productsWithoutSalesMakeNoLine()
{
    PlanFixture f;
    const qint64 unsold = f.addProduct(QStringLiteral("Sin ventas"));
    f.addPrice({.product = unsold, .compra = M("1"), .venta = M("2")});
    const qint64 sold = f.addProduct(QStringLiteral("Con ventas"));
    f.addPrice({.product = sold, .compra = M("1"), .venta = M("2")});
    f.addSales({.product = sold, .months = PlanFixture::each(1)});
    Built b(f);
    // The unsold product has a price but no sales row, so it neither counts nor gets a line; with
    // no channel, a line is found under an empty member name.
    QCOMPARE(b.sales.SoldProductCount(), 1);
    QCOMPARE(b.sales.LineCount(), 1);
    QVERIFY(!b.sales.FindLine(QStringLiteral("Sin ventas"), QString()));
    QVERIFY(b.sales.FindLine(QStringLiteral("Con ventas"), QString()));
}

void TestComprasVentas::growthMode_data()
{
    QTest::addColumn<qint64>("firstYear");
    QTest::addColumn<double>("growth2"); // < 0: no evolution row
    QTest::addColumn<double>("growth3");
    QTest::addColumn<Quantity>("year2");
    QTest::addColumn<Quantity>("year3");
    QTest::newRow("no evolution row repeats the year") << qint64(7) << -1.0 << -1.0 << Q("7") << Q("7");
    // Monthly units of year 2 are year 1's times 1 + growth / 100, and year 3 builds on year 2:
    // 10, 11, 12.1.
    QTest::newRow("growth compounds") << qint64(10) << 10.0 << 10.0 << Q("11") << Q("12.1");
    // Without a row for year 2 its units repeat year 1's, and year 3 grows from there: 10, then
    // 15.
    QTest::newRow("a missing year in between") << qint64(10) << -1.0 << 50.0 << Q("10") << Q("15");
    // 1 + 33.33333 % is 1.3333333, held as 1.3333; half of that again is 1.99995, a tie.
    QTest::newRow("units rounded to four decimals, ties to even") << qint64(1) << 33.33333 << 50.0
                                                                  << Q("1.3333") << Q("2");
    // -25 % of 10 gives 7.5, and -100 % of that leaves zero.
    QTest::newRow("a fall") << qint64(10) << -25.0 << -100.0 << Q("7.5") << Q("0");
}

void TestComprasVentas::growthMode()
{
    QFETCH(qint64, firstYear);
    QFETCH(double, growth2);
    QFETCH(double, growth3);
    QFETCH(Quantity, year2);
    QFETCH(Quantity, year3);
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("5"), .venta = M("10")});
    const qint64 v = f.addSales({.product = p, .months = PlanFixture::each(firstYear)});
    // A growth of -1 % is a valid row; the table uses exactly -1 for "no row".
    if (growth2 != -1.0)
        f.addSalesEvolution(v, 2, growth2);
    if (growth3 != -1.0)
        f.addSalesEvolution(v, 3, growth3);
    Built b(f);
    const TProducto *line = b.sales.FindLine(QStringLiteral("Camisa"), QString());
    QVERIFY(line);
    for (int k = 1; k <= 12; ++k) {
        // Units is indexed by plan month from 1 to 36, so 12 + k is month k of year 2.
        QCOMPARE(line->Units[size_t(k)], Quantity::fromUnits(firstYear));
        QCOMPARE(line->Units[size_t(12 + k)], year2);
        QCOMPARE(line->Units[size_t(24 + k)], year3);
    }
    // The year total is twelve times the raw monthly value of year 3.
    QCOMPARE(line->YearUnits(3), Quantity::fromRaw(year3.raw() * 12));
}

void TestComprasVentas::yearlyDetailInAmounts_data()
{
    QTest::addColumn<Money>("price");
    QTest::addColumn<double>("priceRise");
    QTest::addColumn<qint64>("entered");
    QTest::addColumn<Quantity>("units");
    QTest::addColumn<Money>("salesYear1");
    QTest::addColumn<Money>("salesYear2");
    // The amount entered in month 1 is turned into units at the year-1 price: 1000 / 10 = 100.
    QTest::newRow("converted at the year-1 price") << M("10") << 0.0 << qint64(1000) << Q("100") << M("1000") << M("1000");
    // The units stay at 100 in year 2, but that year's sales use its own price, 10 raised 4 %, so
    // 1040.
    QTest::newRow("valued at each year's price") << M("10") << 4.0 << qint64(1000) << Q("100") << M("1000") << M("1040");
    // 1005 / 10 = 100.5 rounds to the even 100, while 1015 / 10 = 101.5 rounds to 102.
    QTest::newRow("whole units, ties to even down") << M("10") << 0.0 << qint64(1005) << Q("100") << M("1000") << M("1000");
    QTest::newRow("whole units, ties to even up") << M("10") << 0.0 << qint64(1015) << Q("102") << M("1020") << M("1020");
    // A zero price converts to zero units instead of dividing by it.
    QTest::newRow("no price, no units") << M("0") << 0.0 << qint64(1000) << Q("0") << M("0") << M("0");
}

void TestComprasVentas::yearlyDetailInAmounts()
{
    QFETCH(Money, price);
    QFETCH(double, priceRise);
    QFETCH(qint64, entered);
    QFETCH(Quantity, units);
    QFETCH(Money, salesYear1);
    QFETCH(Money, salesYear2);
    PlanFixture f;
    // With VentasPor set to 5, the test writes one sales row per year, each holding its amount in
    // month 1 only.
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("5")}});
    PlanFixture::Product product;
    product.name = QStringLiteral("Servicio");
    product.enImportes = true;
    const qint64 p = f.addProduct(product);
    const qint64 pr = f.addPrice({.product = p, .venta = price});
    f.addPriceEvolution(pr, 2, priceRise);
    for (int y = 1; y <= 3; ++y)
        f.addSales({.product = p, .year = y, .months = firstMonths({entered})});
    Built b(f);
    const TProducto *line = b.sales.FindLine(QStringLiteral("Servicio"), QString());
    QVERIFY(line);
    QVERIFY(line->InAmounts);
    QCOMPARE(line->Units[1], units);
    QCOMPARE(line->Units[13], units);
    QCOMPARE(line->Units[25], units);
    // Only the first month of each year holds units; the other months stay zero.
    QCOMPARE(line->Units[2], Quantity());
    QCOMPARE(b.sales.YearSales(1), salesYear1);
    QCOMPARE(b.sales.YearSales(2), salesYear2);
}

void TestComprasVentas::pricesAndMargins_data()
{
    QTest::addColumn<Money>("venta");
    QTest::addColumn<Money>("compra");
    QTest::addColumn<Money>("extraCost");
    QTest::addColumn<bool>("evolution");
    QTest::addColumn<double>("priceChange");
    QTest::addColumn<double>("marginChange");
    QTest::addColumn<Money>("unitCost1");
    QTest::addColumn<Money>("price2");
    QTest::addColumn<Money>("unitCost2");
    QTest::newRow("no evolution keeps price and cost")
        << M("10") << M("6") << M("0") << false << 0.0 << 0.0 << M("6") << M("10") << M("6");
    // The margin of year 1 is kept as 57.1429 %, so the cost moves by the rounding only.
    QTest::newRow("no evolution, cost up to the margin's rounding")
        << M("7000") << M("3000") << M("0") << false << 0.0 << 0.0 << M("3000") << M("7000") << M("2999.997");
    // The year-2 price is 10 raised 10 %, which is 11; the margin of 40 % rises to 45 %, so the
    // unit cost is 11 × 0.55 = 6.05.
    QTest::newRow("price up 10 %, margin up 5 points")
        << M("10") << M("6") << M("0") << true << 10.0 << 5.0 << M("6") << M("11") << M("6.05");
    // The margin of 50 % falls to 40 %, so the cost of the unchanged price 20 is 20 × 0.6 = 12.
    QTest::newRow("price unchanged, margin down 10 points")
        << M("20") << M("10") << M("0") << true << 0.0 << -10.0 << M("10") << M("20") << M("12");
    // Two cost rows of 0.75 and 0.25 add to the purchase price 5, giving 6 in both years.
    QTest::newRow("unit costs add to the purchase price")
        << M("10") << M("5") << M("1") << false << 0.0 << 0.0 << M("6") << M("10") << M("6");
    // Year 1 keeps the purchase price as its cost; with a zero price there is no margin to carry,
    // so year 2's cost is zero.
    QTest::newRow("a zero price keeps no margin")
        << M("0") << M("5") << M("0") << true << 10.0 << 0.0 << M("5") << M("0") << M("0");
}

void TestComprasVentas::pricesAndMargins()
{
    QFETCH(Money, venta);
    QFETCH(Money, compra);
    QFETCH(Money, extraCost);
    QFETCH(bool, evolution);
    QFETCH(double, priceChange);
    QFETCH(double, marginChange);
    QFETCH(Money, unitCost1);
    QFETCH(Money, price2);
    QFETCH(Money, unitCost2);
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    const qint64 pr = f.addPrice({.product = p, .compra = compra, .venta = venta});
    // The extra cost is split into two cost rows, so the test also checks that several rows are
    // summed.
    if (!extraCost.isZero()) {
        f.addCost(pr, extraCost - M("0.25"));
        f.addCost(pr, M("0.25"));
    }
    if (evolution)
        f.addPriceEvolution(pr, 2, priceChange, marginChange);
    f.addSales({.product = p, .months = PlanFixture::each(1)});
    Built b(f);
    const TProducto *line = b.sales.FindLine(QStringLiteral("Camisa"), QString());
    QVERIFY(line);
    // Price and UnitCost are indexed by year, not by month.
    QCOMPARE(line->Price[1], venta);
    QCOMPARE(line->UnitCost[1], unitCost1);
    QCOMPARE(line->Price[2], price2);
    QCOMPARE(line->UnitCost[2], unitCost2);
    // Year 3 has no evolution row: its price stays and its margin is year 2's.
    QCOMPARE(line->Price[3], price2);
}

void TestComprasVentas::stockAndPurchases_data()
{
    QTest::addColumn<int>("initialStock");
    QTest::addColumn<int>("storageDays");
    QTest::addColumn<Months>("sold");
    QTest::addColumn<QList<Quantity>>("bought"); // months 1 to 4
    QTest::newRow("no storage, no initial stock: purchases equal sales")
        << 0 << 0 << firstMonths({10, 20, 30, 40}) << QList<Quantity>{Q("10"), Q("20"), Q("30"), Q("40")};
    // The 50 units bought in month 1 leave 40 after month 1 and 20 after month 2, so month 3 buys
    // only the 10 it lacks for its 30.
    QTest::newRow("an initial stock is bought in month 1 and covers the first months")
        << 50 << 0 << firstMonths({10, 20, 30, 40}) << QList<Quantity>{Q("50"), Q("0"), Q("10"), Q("40")};
    QTest::newRow("the initial stock is bought in month 1 without sales in it")
        << 5 << 0 << firstMonths({0, 10, 0, 0}) << QList<Quantity>{Q("5"), Q("5"), Q("0"), Q("0")};
    // Storage days over 30 give the stock to hold as a share of the month's own sales. Month 1
    // buys 10 + 5, and month 2 buys 20 + 10 − 5 = 25.
    QTest::newRow("half a month of storage")
        << 0 << 15 << firstMonths({10, 20, 30, 40}) << QList<Quantity>{Q("15"), Q("25"), Q("35"), Q("45")};
    // Month 1 buys 1 + 0.3333. Month 4 has no sales and would release the third it held, but
    // purchases stop at zero.
    QTest::newRow("a third of a month of storage, rounded")
        << 0 << 10 << firstMonths({1, 1, 1, 0}) << QList<Quantity>{Q("1.3333"), Q("1"), Q("1"), Q("0")};
}

void TestComprasVentas::stockAndPurchases()
{
    QFETCH(int, initialStock);
    QFETCH(int, storageDays);
    QFETCH(Months, sold);
    QFETCH(QList<Quantity>, bought);
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("2"), .venta = M("3"), .stockInicial = initialStock,
                .perMedAlmacen = storageDays});
    f.addSales({.product = p, .months = sold});
    Built b(f);
    const TProducto *line = b.sales.FindLine(QStringLiteral("Camisa"), QString());
    QVERIFY(line);
    for (int m = 1; m <= 4; ++m)
        QCOMPARE(line->Purchases[size_t(m)], bought.at(m - 1));
    // The stock never falls below zero and purchases are never negative.
    for (int m = 1; m <= 36; ++m)
        QVERIFY(line->Purchases[size_t(m)] >= Quantity());
    // The month's purchase amount is the year-1 unit cost times the units bought.
    QCOMPARE(b.sales.MonthPurchases(1), line->UnitCost[1] * bought.at(0));
}

void TestComprasVentas::costOfSalesRevaluesOpeningStock()
{
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    // 150 units, with 10 sold each month, leave 30 at the end of year 1.
    const qint64 pr = f.addPrice({.product = p, .compra = M("6"), .venta = M("10"), .stockInicial = 150});
    f.addPriceEvolution(pr, 2, 10.0); // price 11, margin 40 %: cost 6.6
    f.addSales({.product = p, .months = PlanFixture::each(10)});
    Built b(f);
    const TProducto *line = b.sales.FindLine(QStringLiteral("Camisa"), QString());
    QVERIFY(line);
    QCOMPARE(line->UnitCost[2], M("6.6"));
    QCOMPARE(line->YearEndUnits(1), Q("30"));
    // The 30 units held at the start of year 2 were bought at 6, not 6.6.
    QCOMPARE(line->StockRevaluation[2], M("18"));
    QCOMPARE(b.sales.YearCostOfSales(1), M("720"));       // never revalued
    QCOMPARE(b.sales.YearCostOfSales(2), M("774"));       // 120 × 6.6 − 18
    // The year-1 closing stock is 30 × 6 = 180; with no storage days, year 2 ends with no stock
    // left.
    QCOMPARE(b.sales.YearEndStock(1), M("180"));
    QCOMPARE(b.sales.YearEndStock(2), M("0"));
    for (int y = 1; y <= 3; ++y)
        QCOMPARE(b.sales.YearEndStockBooked(y), b.sales.YearEndStock(y));
}

void TestComprasVentas::delays_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("months");
    // Days become whole months by dropping the remainder over 30: 29 gives 0 and 45 gives 1.
    QTest::newRow("29 days: none") << 29 << 0;
    QTest::newRow("30 days: one month") << 30 << 1;
    QTest::newRow("45 days: one month") << 45 << 1;
    QTest::newRow("90 days: three months") << 90 << 3;
}

void TestComprasVentas::delays()
{
    QFETCH(int, days);
    QFETCH(int, months);
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("2"), .venta = M("3"), .periodoPago = days, .periodoCobro = days});
    f.addSales({.product = p, .months = PlanFixture::each(1)});
    Built b(f);
    const TProducto *line = b.sales.FindLine(QStringLiteral("Camisa"), QString());
    QCOMPARE(line->CollectionDelay, months);
    QCOMPARE(line->PaymentDelay, months);
    // Month 1's sales, VAT included, are collected the delay's number of months later; with no
    // delay they are collected in month 1 itself.
    QCOMPARE(line->CollectedIn(1 + months), line->SalesWithVAT(1));
    QCOMPARE(b.sales.MonthCollections(1), months > 0 ? Money() : line->SalesWithVAT(1));
}

void TestComprasVentas::vatAndFinancialCost()
{
    PlanFixture f;
    // A financial cost of 2 % is applied to each month's sales.
    f.setCompany({{QStringLiteral("GastosFinancieros"), 2.0}});
    const qint64 a = f.addProduct(QStringLiteral("A"));
    f.addPrice({.product = a, .compra = M("5"), .venta = M("10"), .iva = 21});
    f.addSales({.product = a, .months = firstMonths({10, 0, 3})});
    const qint64 b = f.addProduct(QStringLiteral("B"));
    f.addPrice({.product = b, .compra = M("0.2"), .venta = M("0.3333"), .iva = 10});
    f.addSales({.product = b, .months = firstMonths({10, 1})});
    Built built(f);
    const TProducto *lineB = built.sales.FindLine(QStringLiteral("B"), QString());
    // In month 2, B sells one unit at 0.3333.
    QCOMPARE(lineB->SalesAmount(2), M("0.3333"));
    QCOMPARE(lineB->SalesWithVAT(2), M("0.3666")); // 0.03333 of VAT, rounded
    // In month 1, A sells 10 × 10 = 100 and B sells 10 × 0.3333 = 3.333.
    QCOMPARE(built.sales.MonthSales(1), M("103.333"));
    QCOMPARE(built.sales.MonthSalesVAT(1), M("21.3333"));   // 21 + 0.3333
    QCOMPARE(built.sales.MonthPurchasesVAT(1), M("10.7"));  // 10.5 + 0.2
    QCOMPARE(built.sales.MonthFinancialCost(1), M("2.0667")); // 2 % of 103.333
    QCOMPARE(built.sales.MonthFinancialCost(3), M("0.6"));
    // Month 3 has only A's 3 × 10 = 30, so 0.6; month 2 adds 2 % of B's 0.3333, rounded to 0.0067.
    QCOMPARE(built.sales.YearFinancialCost(1), M("2.0667") + M("0.0067") + M("0.6"));
    QCOMPARE(built.sales.YearSales(1), M("103.333") + M("0.3333") + M("30"));
}

void TestComprasVentas::linesByChannel()
{
    PlanFixture f;
    // With PreciosPor set to C, prices and sales are given per channel member, and each product
    // and member with sales becomes a line.
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    const qint64 shop = f.addMember(QStringLiteral("Canal"), QStringLiteral("Tienda"));
    const qint64 web = f.addMember(QStringLiteral("Canal"), QStringLiteral("Web"));
    const qint64 fair = f.addMember(QStringLiteral("Canal"), QStringLiteral("Feria"));
    const qint64 second = f.addProduct(QStringLiteral("Pantalón"));
    const qint64 first = f.addProduct({.name = QStringLiteral("Camisa"), .orden = 1});
    // The product added second is given order 2 through SQL, so the lines follow Orden and not the
    // order of insertion.
    f.exec(QStringLiteral("UPDATE Producto SET Orden = 2 WHERE IdProducto = ?"), {second});
    f.addPrice({.product = first, .member = shop, .compra = M("5"), .venta = M("10")});
    f.addPrice({.product = first, .member = web, .compra = M("5"), .venta = M("9")});
    f.addPrice({.product = second, .member = shop, .compra = M("10"), .venta = M("20")});
    f.addSales({.product = second, .months = PlanFixture::each(1), .member = shop});
    f.addSales({.product = first, .months = PlanFixture::each(2), .member = shop});
    f.addSales({.product = first, .months = PlanFixture::each(3), .member = web});
    f.addSales({.product = first, .months = PlanFixture::each(4), .member = fair}); // no price there
    Built b(f);
    QCOMPARE(b.sales.SoldProductCount(), 2);
    QCOMPARE(b.sales.LineCount(), 4);
    // Products in their order, then the product's sales rows.
    const auto &lines = b.sales.Lines();
    QCOMPARE(lines[0]->MemberName, QStringLiteral("Tienda"));
    QCOMPARE(lines[0]->ProductName, QStringLiteral("Camisa"));
    QCOMPARE(lines[1]->MemberName, QStringLiteral("Web"));
    // The channel without price is a line of its own, all zero, named like the others.
    QCOMPARE(lines[2]->ProductName, QStringLiteral("Camisa"));
    QCOMPARE(lines[2]->MemberName, QStringLiteral("Feria"));
    QCOMPARE(lines[2]->MemberId, fair);
    QCOMPARE(lines[2]->YearSalesAmount(1), Money());
    QCOMPARE(lines[3]->ProductName, QStringLiteral("Pantalón"));
    QCOMPARE(lines[3]->ProductId, second);
    const TProducto *web1 = b.sales.FindLine(QStringLiteral("Camisa"), QStringLiteral("Web"));
    QCOMPARE(web1, lines[1].get());
    QCOMPARE(b.sales.LineOfSales(web1->SalesId), web1);
    QCOMPARE(web1->ProductId, first);
    QCOMPARE(web1->MemberId, web);
    // The web sales of month 1 are 3 units at 9.
    QCOMPARE(web1->SalesAmount(1), M("27"));
    // When lines are per channel, no line matches an empty member name, and sales id 0 matches
    // none.
    QVERIFY(!b.sales.FindLine(QStringLiteral("Camisa"), QString()));
    QVERIFY(!b.sales.LineOfSales(0));
    // Year-1 sales are Pantalón at 12 × 20, Camisa in the shop at 12 × 2 × 10 and on the web at 12
    // × 3 × 9; the fair line adds nothing.
    QCOMPARE(b.sales.YearSales(1), M("240") + M("324") + M("240"));
}

void TestComprasVentas::yearlyDetailByChannel()
{
    PlanFixture f;
    // With PreciosPor set to Z and VentasPor set to 5, prices are given per zone and there is one
    // sales row per zone and year.
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("Z")}, {QStringLiteral("VentasPor"), QStringLiteral("5")}});
    const qint64 north = f.addMember(QStringLiteral("Zona"), QStringLiteral("Norte"));
    const qint64 south = f.addMember(QStringLiteral("Zona"), QStringLiteral("Sur"));
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .member = north, .compra = M("5"), .venta = M("10")});
    f.addPrice({.product = p, .member = south, .compra = M("5"), .venta = M("10")});
    f.addSales({.product = p, .year = 1, .months = PlanFixture::each(1), .member = north});
    f.addSales({.product = p, .year = 1, .months = PlanFixture::each(2), .member = south});
    f.addSales({.product = p, .year = 2, .months = PlanFixture::each(5), .member = south});
    f.addSales({.product = p, .year = 3, .months = PlanFixture::each(7), .member = north});
    Built b(f);
    const TProducto *n = b.sales.FindLine(QStringLiteral("Camisa"), QStringLiteral("Norte"));
    const TProducto *s = b.sales.FindLine(QStringLiteral("Camisa"), QStringLiteral("Sur"));
    QVERIFY(n && s);
    QCOMPARE(n->YearUnits(2), Q("0")); // no row of that zone for year 2
    // 7 units a month over twelve months.
    QCOMPARE(n->YearUnits(3), Q("84"));
    QCOMPARE(s->YearUnits(2), Q("60"));
    QCOMPARE(s->YearUnits(3), Q("0"));
}

void TestComprasVentas::receivablesAndPayablesWhateverTheDelay()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("5")}});
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    // Collected 14 months after the sale, paid 2 months after the purchase.
    f.addPrice({.product = p, .compra = M("5"), .venta = M("10"), .iva = 21, .periodoPago = 60,
                .periodoCobro = 420});
    Months year1{}, year3{};
    year1[10] = 10; // month 11
    year3[10] = 5;  // month 35
    f.addSales({.product = p, .year = 1, .months = year1});
    // Year 2 has a sales row with no units in it.
    f.addSales({.product = p, .year = 2});
    f.addSales({.product = p, .year = 3, .months = year3});
    Built b(f);
    // Month 11's sale of 10 × 10 = 100 plus 21 % VAT is 121. It is collected 14 months later, in
    // month 25, so it is still owed at the ends of years 1 and 2.
    QCOMPARE(b.sales.MonthCollections(25), M("121"));
    QCOMPARE(b.sales.CustomersAtYearEnd(1), M("121"));
    QCOMPARE(b.sales.CustomersAtYearEnd(2), M("121"));
    // The sale of month 35 would be collected beyond the horizon: it is still owed.
    QCOMPARE(b.sales.CustomersAtYearEnd(3), M("60.5"));
    // Bought in month 11 and paid in month 13: owed at the end of year 1 only.
    QCOMPARE(b.sales.MonthPurchasePayments(13), M("60.5"));
    QCOMPARE(b.sales.SuppliersAtYearEnd(1), M("60.5"));
    QCOMPARE(b.sales.SuppliersAtYearEnd(2), Money());
    // Month 35's purchase of 5 × 5 plus VAT, 30.25, would be paid in month 37, past the horizon,
    // so it stays owed.
    QCOMPARE(b.sales.SuppliersAtYearEnd(3), M("30.25"));
}

QTEST_GUILESS_MAIN(TestComprasVentas)
#include "tst_tcomprasventas.moc"
