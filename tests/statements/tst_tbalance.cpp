/*
 * Checks the balance sheet built by the statement tables (table 8, cast to TBalance) against plans
 * assembled in a PlanFixture. The cases cover fixed-asset values after depreciation, kind
 * headings, outstanding loan principal, reserves, capital and grants, and rows that appear only in
 * some plans. Each test fills a fixture, builds Tables from it and reads cells by row label, with
 * year columns starting at 1. Most cases end by checking that assets equal liabilities in each of
 * the three years.
 */
#include "loanpayment.h"
#include "statementstest.h"
#include "tbalance.h"

using namespace veltaro;
using namespace veltaro::test;

// Registers the vector type so it can serve as a QTest data column and a QTEST expectation.
Q_DECLARE_METATYPE(std::vector<veltaro::Money>)

class TestTBalance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void investmentValues_data();
    void investmentValues();
    void kindHeadings();
    void loanOutstanding();
    void reserves_data();
    void reserves();
    void capitalAndGrants();
    void optionalRows_data();
    void optionalRows();
};

namespace {

// Collects one row's amounts from column 1 to the last column, skipping the label column 0. An
// absent label gives an empty vector, so a comparison with a three-year list fails.
std::vector<Money> rowValues(const TResultTable &t, const QString &label)
{
    std::vector<Money> values;
    const int r = rowOf(t, label);
    if (r < 0)
        return values;
    for (int c = 1; c < t.ColCount(); ++c)
        values.push_back(t.GetCell(c, r).Value.toMoney());
    return values;
}

// Every balance sheet of these cases balances too.
void verifyBalances(TBalance &b, int years)
{
    // Years run from 1, matching the balance sheet's year columns.
    for (int y = 1; y <= years; ++y)
        QCOMPARE(b.TotalAssets(y), b.TotalLiabilities(y));
}

} // namespace

void TestTBalance::investmentValues_data()
{
    QTest::addColumn<Money>("importe");
    QTest::addColumn<int>("mes");
    QTest::addColumn<double>("rate");
    QTest::addColumn<std::vector<Money>>("expected");
    // 10 % of 12 000 is 1 200 a year, so the book value is 10 800, 9 600 and 8 400 at the ends of
    // years 1 to 3.
    QTest::newRow("12 000 at 10 % from month 1")
        << M("12000") << 1 << 10.0 << std::vector<Money>{M("10800"), M("9600"), M("8400")};
    // Bought in month 13, the first month of year 2, the asset is worth nothing in year 1. At rate
    // 0 it keeps its full cost afterwards.
    QTest::newRow("not depreciated: its cost from the year of purchase")
        << M("12000") << 13 << 0.0 << std::vector<Money>{M("0"), M("12000"), M("12000")};
    // Writing off 6 000 a year leaves 6 000 after year 1 and nothing after year 2, and the value
    // then stays at 0.
    QTest::newRow("50 %: nothing left from the end of year 2")
        << M("12000") << 1 << 50.0 << std::vector<Money>{M("6000"), M("0"), M("0")};
    // From month 7 only six months of year 1 are charged, half of 1 200, which leaves 600.
    QTest::newRow("bought mid-year: depreciated from its month")
        << M("1200") << 7 << 100.0 << std::vector<Money>{M("600"), M("0"), M("0")};
}

void TestTBalance::investmentValues()
{
    QFETCH(Money, importe);
    QFETCH(int, mes);
    QFETCH(double, rate);
    PlanFixture f;
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Capital"), .importe = M("20000"), .mes = 1});
    f.addInvestment({.concepto = QStringLiteral("Maquinaria"), .importe = importe, .mes = mes, .amortizacion = rate});
    Tables tables(f);
    // The cast gives access to TotalAssets and TotalLiabilities for verifyBalances.
    auto &b = static_cast<TBalance &>(tables(8));
    QTEST(rowValues(b, QStringLiteral("Maquinaria")), "expected");
    verifyBalances(b, 3);
}

void TestTBalance::kindHeadings()
{
    PlanFixture f;
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Mostrador"), .importe = M("3000")});
    f.addInvestment({.tipo = 1, .concepto = QStringLiteral("Programa de caja"), .importe = M("800")});
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Probadores"), .importe = M("1500")});
    Tables tables(f);
    TResultTable &b = tables(8);
    // Label 0 is the heading row. In the next six, the intangible group (tipo 1) comes before the
    // tangible one (tipo 2) even though a tangible asset was added first. Items keep their order
    // of addition within a group and are indented by two spaces.
    QCOMPARE(labels(b).mid(1, 6),
             QStringList({QStringLiteral("Activo no corriente"), QStringLiteral("Inmovilizado intangible"),
                          QStringLiteral("  Programa de caja"), QStringLiteral("Inmovilizado material"),
                          QStringLiteral("  Mostrador"), QStringLiteral("  Probadores")}));
    // The non-current total adds every investment: 3 000 + 800 + 1 500 = 5 300.
    QCOMPARE(amountAt(b, QStringLiteral("Activo no corriente"), 1), M("5300"));
    // Group headings carry no figure, so their year-1 cell renders as empty text.
    QCOMPARE(textAt(b, 1, rowOf(b, QStringLiteral("Inmovilizado material"))), QString());
}

void TestTBalance::loanOutstanding()
{
    PlanFixture f;
    const Money amount = M("10000");
    const Percent rate(5);
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo ICO"), .importe = amount, .mes = 7, .plazo = 24,
                  .interes = 5});
    Tables tables(f);
    auto &b = static_cast<TBalance &>(tables(8));
    // The expected year-1 balance is rebuilt with LoanPayment on the same term, rate and amount.
    // It subtracts the principal of instalments 1 to 6, the six months from 7 to 12.
    Money afterSix = amount;
    for (int k = 1; k <= 6; ++k)
        afterSix -= LoanPayment(24, k, rate, amount).principal;
    const std::vector<Money> values = rowValues(b, QStringLiteral("Préstamo ICO"));
    QCOMPARE(values.size(), size_t(3));
    QCOMPARE(values[0], afterSix);
    // The last instalment falls in month 30: nothing is owed at the end of year 3.
    QVERIFY2(values[2].raw() >= 0 && values[2].raw() < 10, qPrintable(values[2].toString()));
    // With no other long-term debt, the non-current liabilities total equals the loan's balance.
    QCOMPARE(amountAt(b, QStringLiteral("Pasivo no corriente"), 1), afterSix);
    verifyBalances(b, 3);
}

void TestTBalance::reserves_data()
{
    QTest::addColumn<bool>("loss");
    QTest::addColumn<Money>("growth");
    // 1 000 of profit less 250 of tax leaves 750. Paying out 40 % (300) keeps 450 in reserves.
    QTest::newRow("profit 1 000, tax 25 %, 40 % paid out") << false << M("450");
    // A loss pays no tax and nothing is paid out, so reserves fall by the whole 1 000.
    QTest::newRow("loss 1 000") << true << M("-1000");
}

void TestTBalance::reserves()
{
    QFETCH(bool, loss);
    QFETCH(Money, growth);
    PlanFixture f;
    f.setCompany({{QStringLiteral("ImpuestoSociedad"), 25.0}, {QStringLiteral("BeneficioRepartir"), 40.0}});
    if (loss) {
        f.addExpense({.group = 2, .name = QStringLiteral("Reforma"), .importe = M("1000"), .iva = 0});
    } else {
        // Sold in year 1 only, bought for nothing: a profit of 1 000.
        const qint64 p = f.addProduct(QStringLiteral("Bolso"));
        // Bought for 0 and sold at 100, ten units in January give 1 000 of profit.
        f.addPrice({.product = p, .compra = M("0"), .venta = M("100")});
        std::array<qint64, 12> months{};
        months[0] = 10;
        const qint64 v = f.addSales({.product = p, .year = 1, .months = months});
        f.addSalesEvolution(v, 2, -100);
        f.addSalesEvolution(v, 3, 0);
    }
    Tables tables(f);
    auto &b = static_cast<TBalance &>(tables(8));
    const std::vector<Money> reserves = rowValues(b, QStringLiteral("Reservas"));
    // Year 1's result stays in "Pérdidas y Ganancias", and reserves receive it only from year 2.
    QCOMPARE(reserves[0], Money());
    QCOMPARE(reserves[1] - reserves[0], growth);
    QCOMPARE(amountAt(b, QStringLiteral("Pérdidas y Ganancias"), 1), loss ? M("-1000") : M("1000"));
    verifyBalances(b, 3);
}

void TestTBalance::capitalAndGrants()
{
    PlanFixture f;
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = M("8000"), .mes = 1});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Ampliación"), .importe = M("2000"), .mes = 14});
    // The grant's id is kept so the investment can name it as its financing.
    const qint64 grant = f.addFunding({.tipo = 3, .concepto = QStringLiteral("Subvención"), .importe = M("6000"), .mes = 1});
    f.addInvestment({.concepto = QStringLiteral("Local"), .importe = M("10000"), .amortizacion = 20, .financiacion = grant});
    Tables tables(f);
    auto &b = static_cast<TBalance &>(tables(8));
    // The second contribution, in month 14, lands in year 2 and lifts capital from 8 000 to 10
    // 000.
    QCOMPARE(rowValues(b, QStringLiteral("Capital social")), (std::vector<Money>{M("8000"), M("10000"), M("10000")}));
    // The grant is taken to income at the financed asset's 20 % rate, 1 200 a year, leaving 4 800,
    // 3 600 and 2 400 of the 6 000.
    QCOMPARE(rowValues(b, QStringLiteral("Subvenciones recibidas")), (std::vector<Money>{M("4800"), M("3600"), M("2400")}));
    verifyBalances(b, 3);

    PlanFixture without;
    Tables none(without);
    // A plan with no funding has neither row, and rowOf returns -1 for an absent label.
    QCOMPARE(rowOf(none(8), QStringLiteral("Capital social")), -1);
    QCOMPARE(rowOf(none(8), QStringLiteral("Subvenciones recibidas")), -1);
}

void TestTBalance::optionalRows_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("formaPago");
    QTest::addColumn<bool>("vatCredit");
    QTest::addColumn<bool>("fixedAssetSuppliers");
    // Paid at once, nothing is owed to asset suppliers at any year end, while the VAT credit row
    // appears.
    QTest::newRow("paid at once in year 1: a VAT credit") << 1 << 1 << true << false;
    // Three parts of 3 000 from month 12: one falls in year 1, so 6 000 is owed at its end.
    QTest::newRow("paid over three months across the year end") << 12 << 3 << true << true;
    // Six parts of 1 500 from month 35: only months 35 and 36 fall inside the three-year plan, so
    // 6 000 is still owed at the end of year 3.
    QTest::newRow("parts beyond the horizon") << 35 << 6 << true << true;
}

void TestTBalance::optionalRows()
{
    QFETCH(int, mes);
    QFETCH(int, formaPago);
    PlanFixture f;
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = M("30000"), .mes = 1});
    f.addInvestment({.concepto = QStringLiteral("Local"), .importe = M("9000"), .mes = mes, .formaPago = formaPago,
                     .amortizacion = 10});
    Tables tables(f);
    auto &b = static_cast<TBalance &>(tables(8));
    // QTEST compares each row's presence with the expected column of the same name.
    QTEST(rowOf(b, QStringLiteral("Inversiones financieras a C/P")) >= 0, "vatCredit");
    QTEST(rowOf(b, QStringLiteral("Proveedores de inmovilizado")) >= 0, "fixedAssetSuppliers");
    if (mes == 12)
        QCOMPARE(amountAt(b, QStringLiteral("Proveedores de inmovilizado"), 1), M("6000"));
    if (mes == 35)
        QCOMPARE(amountAt(b, QStringLiteral("Proveedores de inmovilizado"), 3), M("6000"));
    // Cash is the last current-asset row and what the ratios read.
    QCOMPARE(tables.mgr.engine().Figures().year(PlanFigures::Year::Cash, 1),
             amountAt(b, QStringLiteral("Tesorería y otros activos líquidos"), 1));
    verifyBalances(b, 3);
}

QTEST_GUILESS_MAIN(TestTBalance)
#include "tst_tbalance.moc"
