// What a lender reads, on a plan worked out by hand: the statements in the official abbreviated
// models (tables 36 and 37) and the financing ratios (table 38). The plan has a loss in the
// first year and a profit in the second, investments of every kind and a loan whose last
// instalments fall beyond the plan's horizon.

#include "glossary.h"
#include "statementstest.h"
#include "tmodelosabreviados.h"
#include "tratiosfinanciacion.h"

using namespace veltaro;
using namespace veltaro::test;

class TestLenderTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headings_data();
    void headings();
    void totalsEqualThePlansStatements_data();
    void totalsEqualThePlansStatements();
    void mexicanStatements();
    void emptyPlan();
    void ratios_data();
    void ratios();
    void ratiosWithoutADivisorShowADashAndANote();
};

namespace {

// Three plan years, corporate tax 25 %, nothing paid out:
// - capital 10.000 and a loan of 24.000 in month 1, repaid in 48 instalments of 500 without
//   interest from month 1: 18.000 owed at the end of year 1, 12.000 of year 2, 6.000 of year
//   3, and 6.000 repaid in each next twelve months (those of year 3 fall beyond the plan);
// - an intangible asset of 1.000, machinery of 6.000 depreciated at 20 % (100 a month),
//   premises of 2.000 and a long-term deposit of 3.000, all without depreciation but the
//   machinery;
// - an expense of 30.000 in month 1, and 1.000 units a month bought at 6 and sold at 10 in
//   year 2 only (sales entered year by year).
// Year 1: −30.000 − 1.200 of depreciation = a loss of 31.200. Year 2: a margin of 48.000 less
// 1.200 of depreciation = 46.800 before tax, 11.700 of tax, 35.100 after it.
void fillPlan(PlanFixture &f)
{
    f.setCompany({{QStringLiteral("AñosPlan"), 3}, {QStringLiteral("ImpuestoSociedad"), 25.0},
                  {QStringLiteral("GastosFinancieros"), 0.0}, {QStringLiteral("BeneficioRepartir"), 0.0},
                  {QStringLiteral("VentasPor"), QStringLiteral("5")}});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Capital"), .importe = M("10000"), .mes = 1});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("24000"), .mes = 1, .plazo = 48});
    f.addInvestment({.tipo = 1, .concepto = QStringLiteral("Marca"), .importe = M("1000")});
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Maquinaria"), .importe = M("6000"), .amortizacion = 20});
    f.addInvestment({.tipo = 3, .concepto = QStringLiteral("Local"), .importe = M("2000")});
    f.addInvestment({.tipo = 4, .concepto = QStringLiteral("Fianza"), .importe = M("3000")});
    f.addExpense({.importe = M("30000")});
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("6"), .venta = M("10")});
    // Later years' sales continue the lines of the first year.
    f.addSales({.product = p, .year = 1, .months = PlanFixture::each(0)});
    f.addSales({.product = p, .year = 2, .months = PlanFixture::each(1000)});
}

} // namespace

void TestLenderTables::headings_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("year");
    QTest::addColumn<Money>("expected");
    QTest::newRow("intangible") << 36 << "I. Inmovilizado intangible" << 1 << M("1000");
    QTest::newRow("tangible, net of depreciation") << 36 << "II. Inmovilizado material" << 2 << M("3600");
    QTest::newRow("real estate") << 36 << "III. Inversiones inmobiliarias" << 1 << M("2000");
    QTest::newRow("long-term investments") << 36 << "V. Inversiones financieras a largo plazo" << 3 << M("3000");
    QTest::newRow("capital") << 36 << "I. Capital" << 3 << M("10000");
    QTest::newRow("loss of the first year, in the year") << 36 << "VII. Resultado del ejercicio" << 1 << M("-31200");
    QTest::newRow("the loss is an earlier year's in year 2") << 36 << "V. Resultados de ejercicios anteriores" << 2
                                                             << M("-31200");
    QTest::newRow("no reserves while only losses are kept") << 36 << "III. Reservas" << 2 << M("0");
    QTest::newRow("profit kept becomes reserves") << 36 << "III. Reservas" << 3 << M("35100");
    QTest::newRow("result after tax") << 36 << "VII. Resultado del ejercicio" << 2 << M("35100");
    QTest::newRow("bank debt beyond twelve months") << 36 << "II. Deudas a largo plazo" << 1 << M("12000");
    QTest::newRow("no long-term debt in the last year") << 36 << "II. Deudas a largo plazo" << 3 << M("0");
    // The instalments of the twelve months after the plan's last year still count.
    QTest::newRow("short-term part beyond the horizon") << 36 << "III. Deudas a corto plazo" << 3 << M("6000");
    QTest::newRow("revenue") << 37 << "1. Importe neto de la cifra de negocios" << 2 << M("120000");
    QTest::newRow("supplies negative") << 37 << "4. Aprovisionamientos" << 2 << M("-72000");
    QTest::newRow("other operating costs") << 37 << "7. Otros gastos de explotación" << 1 << M("-30000");
    QTest::newRow("depreciation") << 37 << "8. Amortización del inmovilizado" << 1 << M("-1200");
    QTest::newRow("no tax on a loss") << 37 << "17. Impuestos sobre beneficios" << 1 << M("0");
    QTest::newRow("tax of a profit") << 37 << "17. Impuestos sobre beneficios" << 2 << M("-11700");
    QTest::newRow("result of the year") << 37 << "D) Resultado del ejercicio (C + 17)" << 2 << M("35100");
}

void TestLenderTables::headings()
{
    QFETCH(int, table);
    QFETCH(QString, label);
    QFETCH(int, year);
    QFETCH(Money, expected);
    PlanFixture f;
    fillPlan(f);
    Tables t(f);
    QCOMPARE(amountAt(t(table), label, year), expected);
}

void TestLenderTables::totalsEqualThePlansStatements_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("assets");
    QTest::addColumn<QString>("liabilities");
    QTest::addColumn<QString>("result");
    QTest::newRow("ES") << Country::ES << "TOTAL ACTIVO (A + B)" << "TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)"
                        << "D) Resultado del ejercicio (C + 17)";
    QTest::newRow("MX") << Country::MX << "Total activo" << "Total pasivo y capital contable"
                        << "Utilidad neta del ejercicio";
}

// The year's tax moves from the plan's equity (which holds the profit before tax) to the
// current liabilities, and the loans' next twelve months to the short term: the totals stay.
void TestLenderTables::totalsEqualThePlansStatements()
{
    QFETCH(Country, country);
    QFETCH(QString, assets);
    QFETCH(QString, liabilities);
    QFETCH(QString, result);
    PlanFixture f;
    fillPlan(f);
    f.reread();
    TTablesMgr mgr(f.dtm());
    mgr.engine().context().setCountry(country);
    mgr.CreateTables();
    mgr.Refresh();
    TResultTable &balance = *mgr.GetTable(36, true);
    TResultTable &income = *mgr.GetTable(37, true);
    TResultTable &planBalance = *mgr.GetTable(8, true);
    const PlanFigures &figures = mgr.engine().Figures();
    for (int y = 1; y <= 3; ++y) {
        QCOMPARE(amountAt(balance, assets, y), amountAt(planBalance, QStringLiteral("TOTAL ACTIVO"), y));
        QCOMPARE(amountAt(balance, liabilities, y), amountAt(planBalance, term(Term::TotalLiabilities, country), y));
        QCOMPARE(amountAt(income, result, y), figures.year(PlanFigures::Year::NetProfit, y));
    }
}

void TestLenderTables::mexicanStatements()
{
    PlanFixture f;
    fillPlan(f);
    f.reread();
    TTablesMgr mgr(f.dtm());
    mgr.engine().context().setCountry(Country::MX);
    mgr.CreateTables();
    mgr.Refresh();
    TResultTable &balance = *mgr.GetTable(36, true);
    TResultTable &income = *mgr.GetTable(37, true);
    QCOMPARE(balance.GetTitle(), QStringLiteral("Estado de situación financiera"));
    QCOMPARE(income.GetTitle(), QStringLiteral("Estado de resultado integral"));
    QCOMPARE(amountAt(balance, QStringLiteral("Porción circulante de préstamos bancarios"), 1), M("6000"));
    QCOMPARE(amountAt(balance, QStringLiteral("Préstamos bancarios a largo plazo"), 1), M("12000"));
    QCOMPARE(amountAt(income, QStringLiteral("Utilidad bruta"), 2), M("48000"));
    QCOMPARE(amountAt(income, QStringLiteral("Impuestos a la utilidad"), 2), M("-11700"));
    QCOMPARE(rowOf(balance, QStringLiteral("A) Activo no corriente")), -1);
}

// A plan without data: every heading reads 0, nothing is missing or undefined.
void TestLenderTables::emptyPlan()
{
    PlanFixture f;
    Tables t(f);
    for (int id : {36, 37}) {
        TResultTable &table = t(id);
        QVERIFY(table.RowCount() > 10);
        for (int r = 1; r < table.RowCount(); ++r)
            for (int c = 1; c < table.ColCount(); ++c)
                if (table.GetCell(c, r).Value.isNumber())
                    QCOMPARE(table.GetCell(c, r).Value.toMoney(), Money());
    }
}

void TestLenderTables::ratios_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");
    // Year 1: an operating loss of 31.200 with 1.200 of depreciation; year 2: 46.800 + 1.200.
    QTest::newRow("EBITDA of a loss") << "EBITDA" << 1 << "-30.000";
    QTest::newRow("EBITDA") << "EBITDA" << 2 << "48.000";
    QTest::newRow("margin") << "Margen EBITDA" << 2 << "40,00 %";
    // 12 instalments of 500 a year; no tax paid in year 2 (year 1 had a loss).
    QTest::newRow("debt service") << "Servicio de la deuda (principal e intereses)" << 2 << "6.000";
    QTest::newRow("no tax paid after a loss") << "Impuesto sobre beneficios pagado" << 2 << "0";
    QTest::newRow("coverage") << "Cobertura del servicio de la deuda" << 2 << "8,00";
    QTest::newRow("coverage of a loss is negative") << "Cobertura del servicio de la deuda" << 1 << "-5,00";
    QTest::newRow("no net debt ratio on a negative EBITDA") << "Deuda financiera neta / EBITDA" << 1 << "—";
    QTest::newRow("bank debt, short and long term") << "Deuda bancaria" << 2 << "12.000";
    // 10.000 of capital against 12.000 of investments.
    QTest::newRow("owners' contribution") << "Capital / inversiones" << 1 << "83,33 %";
}

void TestLenderTables::ratios()
{
    QFETCH(QString, label);
    QFETCH(int, year);
    QFETCH(QString, text);
    PlanFixture f;
    fillPlan(f);
    Tables t(f);
    TResultTable &table = t(38);
    const int row = rowOf(table, label);
    QVERIFY2(row >= 0, qPrintable(label));
    QCOMPARE(textAt(table, year, row), text);
}

// A plan without data: no debt, no sales, no investments. Every ratio without a divisor shows
// "—" and a note says why; nothing reads as an error, NaN or infinity.
void TestLenderTables::ratiosWithoutADivisorShowADashAndANote()
{
    PlanFixture f;
    Tables t(f);
    TResultTable &table = t(38);
    QCOMPARE(textAt(table, 1, rowOf(table, QStringLiteral("Cobertura del servicio de la deuda"))), QStringLiteral("—"));
    QVERIFY(rowOf(table, QStringLiteral("Año %1, Cobertura del servicio de la deuda: Sin deuda")
                             .arg(t.mgr.formats().yearLabel(1))) > 0);
    QVERIFY(rowOf(table, QStringLiteral("Aportación de los socios: Sin inversiones en el primer año")) > 0);
    for (int r = 1; r < table.RowCount(); ++r) {
        for (int c = 1; c < table.ColCount(); ++c) {
            const QString text = textAt(table, c, r);
            QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive) && !text.contains(QStringLiteral("inf"))
                         && text != QStringLiteral("ERROR"),
                     qPrintable(QStringLiteral("%1, %2: %3").arg(r).arg(c).arg(text)));
        }
    }
}

QTEST_GUILESS_MAIN(TestLenderTables)
#include "tst_lendertables.moc"
