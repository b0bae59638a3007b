/*
 * Tests of the tax step, read from a fully recalculated plan. recalculated runs every calculation
 * of the fixture and returns the engine, which exposes Impuestos, BAI and the year-end public
 * debt. The helpers build plans with a known VAT or profit: VAT owed monthly on sales, VAT paid
 * monthly on an expense, or a fixed yearly profit. The tests check when VAT is settled or refunded
 * and how corporate tax and dividends follow a year's profit. They also check the profit BAI
 * derives from sales, staff, expenses, depreciation, a grant and a loan.
 */
#include "enginetest.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Months = std::array<qint64, 12>;

// A product that charges 10 of VAT per unit every month of every year (price 100 at 10 %, no cost).
void monthlySalesVAT(PlanFixture &f, qint64 unitsPerMonth)
{
    // Ten units a month at 100 with 10 % VAT give 100 of VAT owed each month.
    const qint64 p = f.addProduct(QStringLiteral("Producto"));
    f.addPrice({.product = p, .venta = M("100"), .iva = 10});
    f.addSales({.product = p, .months = PlanFixture::each(unitsPerMonth)});
}

// An expense that pays 100 of VAT every month.
void monthlyExpenseVAT(PlanFixture &f)
{
    // periodicidad 2 is monthly, so 1000 a month at 10 % pays 100 of VAT a month.
    f.addExpense({.importe = M("1000"), .iva = 10, .periodicidad = 2});
}

// A profit of `amount` in month 1 of every year: one unit sold without cost or VAT.
void yearlyProfit(PlanFixture &f, const char *amount)
{
    const qint64 p = f.addProduct(QStringLiteral("Servicio"));
    f.addPrice({.product = p, .venta = M(amount), .iva = 0});
    Months once{};
    // Only the first month of the array has a sale, so the profit lands in month 1 of each year.
    once[0] = 1;
    f.addSales({.product = p, .months = once});
}

} // namespace

class TestCalcImpuestos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vatSettlement_data();
    void vatSettlement();
    void taxAndDividendNextYear();
    void lossPaysNothing();
    void profitBeforeTax();
    void emptyPlan();
};

void TestCalcImpuestos::vatSettlement_data()
{
    QTest::addColumn<bool>("debt");     // +100 a month, or −100 a month
    QTest::addColumn<bool>("monthly");  // DevMensualIVA
    QTest::addColumn<QList<int>>("months");
    QTest::addColumn<QList<Money>>("settled");
    QTest::addColumn<Money>("publicDebt1");
    QTest::addColumn<Money>("receivable1");
    // Quarterly settlement pays each quarter's 300 in the month after it ends, so in months 4, 7
    // and 10. The fourth quarter's 300 is paid in month 13, leaving 300 owed at the end of year 1.
    QTest::newRow("a debt is paid each quarter and at the start of the next year")
        << true << false << QList<int>{1, 2, 4, 7, 10, 12, 13, 16}
        << QList<Money>{M("0"), M("0"), M("300"), M("300"), M("300"), M("0"), M("300"), M("300")}
        << M("300") << M("0");
    // A credit of 100 a month is not refunded quarterly. The year's 1200 comes back in month 13
    // and stands as a receivable of -1200 at the end of year 1.
    QTest::newRow("a credit is carried to the next year and refunded")
        << false << false << QList<int>{4, 7, 12, 13, 16}
        << QList<Money>{M("0"), M("0"), M("0"), M("-1200"), M("0")} << M("0") << M("-1200");
    // Each month's VAT is settled in the next month, so only the twelfth month's 100 is left at
    // the year end.
    QTest::newRow("monthly settlement: only the last month is left at year end")
        << true << true << QList<int>{1, 2, 3, 12, 13, 14}
        << QList<Money>{M("0"), M("100"), M("100"), M("100"), M("100"), M("100")} << M("100") << M("0");
    QTest::newRow("monthly refunds")
        << false << true << QList<int>{1, 2, 13} << QList<Money>{M("0"), M("-100"), M("-100")} << M("0") << M("-100");
}

void TestCalcImpuestos::vatSettlement()
{
    QFETCH(bool, debt);
    QFETCH(bool, monthly);
    QFETCH(QList<int>, months);
    QFETCH(QList<Money>, settled);
    QFETCH(Money, publicDebt1);
    QFETCH(Money, receivable1);
    PlanFixture f;
    f.setCompany({{QStringLiteral("DevMensualIVA"), monthly}});
    if (debt)
        monthlySalesVAT(f, 10);
    else
        monthlyExpenseVAT(f);
    auto engine = recalculated(f);
    const TCalcImpuestos &taxes = engine->Impuestos();
    // Row 0 of Main is the dividend and row 1 the taxes.
    QCOMPARE(taxes.Main().GetRowName(0), QStringLiteral("Dividendo accionistas"));
    QCOMPARE(taxes.Main().GetRowName(1), QStringLiteral("Impuestos"));
    for (int i = 0; i < months.size(); ++i)
        QCOMPARE(taxes.Main().GetValue(1, months.at(i)), settled.at(i));
    QCOMPARE(engine->YearEndPublicDebt()[1], publicDebt1);
    QCOMPARE(taxes.VATReceivable()[1], receivable1);
}

void TestCalcImpuestos::taxAndDividendNextYear()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("ImpuestoSociedad"), 25.0}, {QStringLiteral("BeneficioRepartir"), 60.0}});
    yearlyProfit(f, "1000");
    auto engine = recalculated(f);
    QCOMPARE(engine->BAI().Profit(1), M("1000"));
    engine->BAI().First();
    QCOMPARE(engine->BAI().GetYearTotal(1), M("1000"));
    const TMultiArray &main = engine->Impuestos().Main();
    // Tax and dividend of a year in the first month of the next; the last year's fall beyond
    // the horizon.
    QCOMPARE(main.GetValue(1, 13), M("250"));
    // Tax is 25 % of 1000 = 250. The dividend is 60 % of the remaining 750, which is 450.
    QCOMPARE(main.GetValue(0, 13), M("450"));
    QCOMPARE(main.GetValue(1, 25), M("250"));
    // Years 1 and 2 are paid in months 13 and 25, while year 3's would fall in month 37. That
    // gives totals of 2 × 250 and 2 × 450.
    QCOMPARE(main.RowTotal(1), M("500"));
    QCOMPARE(main.RowTotal(0), M("900"));
}

void TestCalcImpuestos::lossPaysNothing()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("ImpuestoSociedad"), 25.0}, {QStringLiteral("BeneficioRepartir"), 60.0}});
    f.addExpense({.importe = M("1000"), .iva = 0});
    auto engine = recalculated(f);
    QCOMPARE(engine->BAI().Profit(1), M("-1000"));
    // A loss gives no negative tax or dividend; both rows stay zero.
    QCOMPARE(engine->Impuestos().Main().RowTotal(0), Money());
    QCOMPARE(engine->Impuestos().Main().RowTotal(1), Money());
}

void TestCalcImpuestos::profitBeforeTax()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("GastosFinancieros"), 1.0}});
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("4"), .venta = M("10")});
    f.addSales({.product = p, .months = PlanFixture::each(100)});              // sales 12000, cost 4800
    const qint64 d = f.addDepartment(QStringLiteral("Tienda"));
    const qint64 pos = f.addPosition({.department = d, .sueldo = M("500"), .ss = 30.0, .irpf = 10.0});
    f.addStaff({.position = pos});                                              // 12 × 650
    f.addExpense({.importe = M("100"), .periodicidad = 2});                    // 1200
    // Group 1 holds incorporation expenses, which are paid but not charged against the profit.
    f.addExpense({.group = 1, .importe = M("300")});                           // not in the profit
    const qint64 grant = f.addFunding({.tipo = 3, .importe = M("1000"), .mes = 1});
    // 50 % of 2400 is 1200 of depreciation, and half the grant, 500, goes to income.
    f.addInvestment({.importe = M("2400"), .amortizacion = 50, .financiacion = grant}); // 1200; grant 500
    f.addFunding({.tipo = 1, .importe = M("12000"), .mes = 1, .plazo = 12});  // no interest
    auto engine = recalculated(f);
    // 12000 − 4800 − 7800 − 1200 − 1200 + 500 − 120
    QCOMPARE(engine->BAI().Profit(1), M("-2620"));
    // BAI's Main carries year 1's profit in month 1 only, and its row 1 stays empty.
    QCOMPARE(engine->BAI().Main().GetValue(0, 1), M("-2620"));
    QCOMPARE(engine->BAI().Main().GetValue(0, 2), Money());
    QCOMPARE(engine->BAI().Main().RowTotal(1), Money());
}

void TestCalcImpuestos::emptyPlan()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("ImpuestoSociedad"), 25.0}});
    auto engine = recalculated(f);
    for (int y = 1; y <= 3; ++y)
        QCOMPARE(engine->BAI().Profit(y), Money());
    QCOMPARE(engine->Impuestos().Main().RowTotal(1), Money());
    // With no sales or expenses, nothing is receivable even in year 3.
    QCOMPARE(engine->Impuestos().VATReceivable()[3], Money());
}

QTEST_GUILESS_MAIN(TestCalcImpuestos)
#include "tst_tcalcimpuestos.moc"
