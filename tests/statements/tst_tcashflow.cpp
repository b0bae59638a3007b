/*
 * Checks the cash-flow tables: the monthly tables read as years 1 and 2 (ids 5 and 24), the annual
 * table (id 6, TCashFlowAnual) and table 25. The cases trace a sale whose collection crosses a
 * year end, and accumulated cash carried into the next year whichever table is built first. They
 * also check the order of the payment rows and a product sold through two channels sharing one
 * collection row. Cells are found by row label, with months in columns 1 to 12 and the year's
 * total in column 13.
 */
#include "statementstest.h"
#include "tcashflow.h"

using namespace veltaro;
using namespace veltaro::test;

class TestTCashFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void collectionAcrossYearEnd();
    void accumulatedCashCarriesOver_data();
    void accumulatedCashCarriesOver();
    void paymentRows_data();
    void paymentRows();
    void channelsShareOneCollectionRow();
};

namespace {

// One unit sold at 1 000 plus 16 % VAT in the last month of every plan year, collected 30 days
// later.
qint64 buildLateSale(PlanFixture &f)
{
    const qint64 p = f.addProduct(QStringLiteral("Abrigo"));
    f.addPrice({.product = p, .compra = M("400"), .venta = M("1000"), .iva = 16, .periodoCobro = 30});
    // Only months[11], December, has a sale. The purchase costs 400 + 16 % = 464, and 1 000 + 16 %
    // = 1 160 is collected.
    std::array<qint64, 12> months{};
    months[11] = 1;
    return f.addSales({.product = p, .year = 1, .months = months});
}

} // namespace

void TestTCashFlow::collectionAcrossYearEnd()
{
    PlanFixture f;
    buildLateSale(f);
    Tables tables(f);
    TResultTable &year1 = tables(5);
    TResultTable &year2 = tables(24);
    auto &annual = static_cast<TCashFlowAnual &>(tables(6));
    const int row = rowOf(year2, QStringLiteral("Abrigo"));
    // Row 0 holds the month headings, so a product row is above 0.
    QVERIFY(row > 0);
    // Sold in December, collected in January of the next year.
    QCOMPARE(year2.GetCell(1, row).Value.toMoney(), M("1160"));
    // December of year 1 collects nothing, because the 30-day term moves the money into January.
    QCOMPARE(year1.GetCell(12, rowOf(year1, QStringLiteral("Abrigo"))).Value.toMoney(), M("0"));
    QCOMPARE(amountAt(annual, QStringLiteral("Abrigo"), 1), M("0"));
    QCOMPARE(amountAt(annual, QStringLiteral("Abrigo"), 2), M("1160"));
    // Owed by the customer at the year end: the balance sheet's "Clientes".
    const PlanFigures &figures = tables.mgr.engine().Figures();
    // The uncollected 1 160 is what the balance sheet reports as owed by customers at the end of
    // year 1.
    QCOMPARE(figures.year(PlanFigures::Year::Customers, 1), M("1160"));
    // The sale of the plan's last month would be collected after the horizon: never collected
    // in the tables, owed by the customer at the end.
    QCOMPARE(amountAt(annual, QStringLiteral("Abrigo"), 3), M("1160"));
    QCOMPARE(figures.year(PlanFigures::Year::Customers, 3), M("1160"));
    QCOMPARE(amountAt(tables(25), QStringLiteral("Abrigo"), 13), M("1160"));
}

void TestTCashFlow::accumulatedCashCarriesOver_data()
{
    QTest::addColumn<bool>("secondYearFirst");
    // The two data rows build the tables in both orders, so year 2's opening cash must not depend
    // on year 1 having been built first.
    QTest::newRow("year 1 asked first") << false;
    QTest::newRow("year 2 asked first") << true;
}

void TestTCashFlow::accumulatedCashCarriesOver()
{
    QFETCH(bool, secondYearFirst);
    PlanFixture f;
    buildLateSale(f);
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Capital"), .importe = M("5000"), .mes = 1});
    f.addExpense({.group = 2, .name = QStringLiteral("Alquiler"), .importe = M("300"), .iva = 0, .periodicidad = 2});
    // The manager is built by hand instead of through Tables, so the order of GetTable calls can
    // be chosen after CreateTables and Refresh.
    f.reread();
    TTablesMgr mgr(f.dtm());
    mgr.CreateTables();
    mgr.Refresh();
    TResultTable *year2 = nullptr;
    TResultTable *year1 = nullptr;
    if (secondYearFirst) {
        year2 = mgr.GetTable(24, true);
        year1 = mgr.GetTable(5, true);
    } else {
        year1 = mgr.GetTable(5, true);
        year2 = mgr.GetTable(24, true);
    }
    const int acc = rowOf(*year1, QStringLiteral("Cash flow acumulado"));
    const int net = rowOf(*year1, QStringLiteral("Cash flow mes"));
    // Both years share the row layout, so the accumulated row has one index in each.
    QCOMPARE(acc, rowOf(*year2, QStringLiteral("Cash flow acumulado")));
    // 5 000 of capital, 12 rents of 300 and the coat bought for 464 in December: 936 at the end
    // of year 1.
    QCOMPARE(year1->GetCell(12, acc).Value.toMoney(), M("936"));
    // YearEndCash()[1] holds year 1's closing cash, the amount year 2 starts from.
    QCOMPARE(mgr.engine().YearEndCash()[1], M("936"));
    // January: 1 160 collected; the rent and December's VAT (160 − 64) paid.
    const Money january = year2->GetCell(1, net).Value.toMoney();
    QCOMPARE(january, M("764"));
    // January's accumulated cash is year 1's 936 plus January's 764, which is 1 700.
    QCOMPARE(year2->GetCell(1, acc).Value.toMoney(), M("936") + january);
    // The accumulated row has no total; the net row's total is the year's net cash flow.
    QCOMPARE(textAt(*year1, 13, acc), QString());
    Money sum;
    for (int m = 1; m <= 12; ++m)
        sum += year1->GetCell(m, net).Value.toMoney();
    QCOMPARE(year1->GetCell(13, net).Value.toMoney(), sum);
    QCOMPARE(textAt(*year1, 13, 0), QStringLiteral("Total"));
    // Row 0 carries month abbreviations from column 1 and "Total" in column 13.
    QCOMPARE(textAt(*year1, 1, 0), QStringLiteral("ENE"));
}

void TestTCashFlow::paymentRows_data()
{
    QTest::addColumn<bool>("withSales");
    QTest::newRow("with sales") << true;
    // Without sales the purchases row is still present and holds zero, so the payment rows keep
    // their order.
    QTest::newRow("without any sales line") << false;
}

void TestTCashFlow::paymentRows()
{
    QFETCH(bool, withSales);
    PlanFixture f;
    if (withSales)
        buildLateSale(f);
    const qint64 dep = f.addDepartment(QStringLiteral("Tienda"));
    const qint64 pos = f.addPosition({.department = dep, .sueldo = M("1200"), .ss = 30.0, .irpf = 10.0});
    f.addStaff({.position = pos});
    f.addExpense({.group = 2, .name = QStringLiteral("Alquiler"), .importe = M("300"), .periodicidad = 2});
    Tables tables(f);
    for (int id : {5, 6}) {
        TResultTable &t = tables(id);
        const int pagos = rowOf(t, QStringLiteral("Pagos"));
        const int net = rowOf(t, id == 6 ? QStringLiteral("Cash-Flow año") : QStringLiteral("Cash flow mes"));
        // The guard keeps the mid() slices inside the rows strictly between "Pagos" and the net
        // row.
        QVERIFY(pagos > 0 && net > pagos + 8);
        const QStringList rows = labels(t).mid(pagos + 1, net - pagos - 1);
        QCOMPARE(rows.first(), QStringLiteral("Compras"));
        QCOMPARE(rows.mid(1, 3), QStringList({QStringLiteral("Personal"), QStringLiteral("Seguridad Social"),
                                                 QStringLiteral("Hacienda Pública")}));
        QCOMPARE(rows.mid(rows.size() - 5),
                 QStringList({QStringLiteral("Préstamos"), QStringLiteral("Inversiones"), QStringLiteral("Gastos Financieros"),
                              QStringLiteral("Dividendo accionistas"), QStringLiteral("Impuestos")}));
        if (!withSales)
            QCOMPARE(t.GetCell(1, pagos + 1).Value.toMoney(), Money());
    }
}

void TestTCashFlow::channelsShareOneCollectionRow()
{
    PlanFixture f;
    // "PreciosPor" set to "C" lets each channel member have its own price.
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    const qint64 shop = f.addMember(QStringLiteral("Canal"), QStringLiteral("Tienda"));
    const qint64 web = f.addMember(QStringLiteral("Canal"), QStringLiteral("Web"));
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .member = shop, .compra = M("10"), .venta = M("30"), .iva = 0});
    f.addPrice({.product = p, .member = web, .compra = M("10"), .venta = M("25"), .iva = 0});
    f.addSales({.product = p, .months = PlanFixture::each(2), .member = shop});
    f.addSales({.product = p, .months = PlanFixture::each(4), .member = web});
    Tables tables(f);
    TResultTable &t = tables(5);
    const int row = rowOf(t, QStringLiteral("Camisa"));
    QVERIFY(row > 0);
    // Both channels are collected in one row: 2 × 30 + 4 × 25 = 160 in January, with no VAT.
    QCOMPARE(t.GetCell(1, row).Value.toMoney(), M("160"));
    // Searching again from the next row finds no second "Camisa" row.
    QCOMPARE(rowOf(t, QStringLiteral("Camisa"), row + 1), -1);
}

QTEST_GUILESS_MAIN(TestTCashFlow)
#include "tst_tcashflow.moc"
