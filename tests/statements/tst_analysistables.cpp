// The analysis tables: investments, asset and liability masses, margin evolution, financing
// needs and sources, market valuation and ratios.

#include "statementstest.h"
#include "tableexport.h"
#include "tbalance.h"

using namespace veltaro;
using namespace veltaro::test;

class TestAnalysisTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void investments();
    void investmentsWithoutAny();
    // QtTest runs each `_data` slot first and then calls its matching test once for each row it
    // adds. `QFETCH` and `QTEST` read that row's columns by the names given to `addColumn`.
    void financing_data();
    void financing();
    void valuation_data();
    void valuation();
    void marginEvolution();
    void marginEvolutionFollowsOperatingProfit_data();
    void marginEvolutionFollowsOperatingProfit();
    void masses();
    void ratios();
    void ratiosOverANegativeDivisorHaveNoValue();
};

void TestAnalysisTables::investments()
{
    PlanFixture f;
    // Month 14 falls in the second plan year. The first plan year is labelled 2027 in the chart
    // categories of `masses`, so this investment's year of acquisition is expected as 2028.
    f.addInvestment({.tipo = 2, .concepto = QStringLiteral("Escaparate"), .importe = M("4000"), .mes = 14, .amortizacion = 12});
    f.addInvestment({.tipo = 4, .concepto = QStringLiteral("Fianza"), .importe = M("1500"), .mes = 1});
    // This investment of tipo 3 is absent from the expected labels below. Its 9000 is also left
    // out of the expected total of 5500.
    f.addInvestment({.tipo = 3, .concepto = QStringLiteral("Trastero"), .importe = M("9000"), .mes = 1});
    Tables tables(f);
    TResultTable &t = tables(9);
    // The rows come out as Fianza before Escaparate, not in the order they were added.
    QCOMPARE(labels(t), QStringList({QStringLiteral("Concepto"), QStringLiteral("Fianza"), QStringLiteral("Escaparate"),
                                     QStringLiteral("Total")}));
    const int shopWindow = rowOf(t, QStringLiteral("Escaparate"));
    QCOMPARE(textAt(t, 2, shopWindow), QStringLiteral("8 años")); // 100 div 12
    // An investment added without `amortizacion` shows an empty cell in column 2 instead of a
    // number of years.
    QCOMPARE(textAt(t, 2, rowOf(t, QStringLiteral("Fianza"))), QString());
    QCOMPARE(textAt(t, 3, shopWindow), QStringLiteral("2028"));
    // 5500 is 4000 for Escaparate plus 1500 for Fianza.
    QCOMPARE(amountAt(t, QStringLiteral("Total"), 1), M("5500"));
    // The last row is the Total, and it has no depreciation text.
    QCOMPARE(textAt(t, 2, t.RowCount() - 1), QString());
    QCOMPARE(textAt(t, 3, 0), QStringLiteral("Año adquisición"));
}

void TestAnalysisTables::investmentsWithoutAny()
{
    PlanFixture f;
    Tables tables(f);
    TResultTable &t = tables(9);
    // With no investments the table keeps only two rows, the header and a Total row labelled in
    // column 0. Its amount is a zero `Money`, not an undefined cell.
    QCOMPARE(t.RowCount(), 2);
    QCOMPARE(textAt(t, 0, 1), QStringLiteral("Total"));
    QCOMPARE(t.GetCell(1, 1).Value.toMoney(), Money());
}

void TestAnalysisTables::financing_data()
{
    QTest::addColumn<Money>("capital");
    QTest::addColumn<Money>("own");
    QTest::addColumn<Money>("workingCapital");
    // Needs are the 50000 investment. Here the sources are the 30000 loan plus 10000 of capital,
    // 40000 in all. The 10000 gap is expected under "Recursos propios" and nothing under
    // "Circulante".
    QTest::newRow("funding short of the investment") << M("10000") << M("10000") << M("0");
    // With 30000 of capital the sources reach 60000. The 10000 beyond the investment is expected
    // under "Circulante", and "Recursos propios" is 0.
    QTest::newRow("funding beyond the investment") << M("30000") << M("0") << M("10000");
}

void TestAnalysisTables::financing()
{
    QFETCH(Money, capital);
    PlanFixture f;
    f.addInvestment({.concepto = QStringLiteral("Local"), .importe = M("50000"), .mes = 1});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("30000"), .mes = 1, .plazo = 12});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = capital, .mes = 2});
    Tables tables(f);
    TResultTable &t = tables(13);
    QTEST(amountAt(t, QStringLiteral("Recursos propios"), 1), "own");
    QTEST(amountAt(t, QStringLiteral("Circulante"), 1), "workingCapital");
    QCOMPARE(amountAt(t, QStringLiteral("Inversión"), 1), M("50000"));
    QCOMPARE(amountAt(t, QStringLiteral("Capital social"), 1), capital);
    // Needs and sources agree in every year and in total.
    const TMyTable &needs = t.Block(0);
    const TMyTable &sources = t.Block(1);
    // Columns 1 to 4 are compared through `ColTotal` of block 0 (needs) and block 1 (sources).
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(needs.ColTotal(k).Value.toMoney(), sources.ColTotal(k).Value.toMoney());
    // From the fifth label on, a row with an empty label separates the needs from the sources. The
    // sources then list capital, loan, own resources and their total.
    QCOMPARE(labels(t).mid(4), QStringList({QStringLiteral(""), QStringLiteral("Capital social"),
                                            QStringLiteral("Préstamo"), QStringLiteral("Recursos propios"),
                                            QStringLiteral("Fuentes de financiación")}));
    // The separator row has no text in column 4, while the header row's column 4 reads "Total".
    QCOMPARE(textAt(t, 4, rowOf(t, QStringLiteral("")) ), QString());
    QCOMPARE(textAt(t, 4, 0), QStringLiteral("Total"));
}

void TestAnalysisTables::valuation_data()
{
    QTest::addColumn<bool>("segments");
    QTest::newRow("segments with a value") << true;
    QTest::newRow("products when no segment has one") << false;
}

void TestAnalysisTables::valuation()
{
    QFETCH(bool, segments);
    PlanFixture f;
    const qint64 segment = f.addMember(QStringLiteral("Segmento"), QStringLiteral("Mujer joven"));
    if (segments)
        f.exec(QStringLiteral("UPDATE Segmento SET Valor = ?, VarAnual = ? WHERE IdSegmento = ?"),
               {qint64(M("1000").raw()), 10.0, segment});
    // The product gets the same value and growth as the segment. Both rows therefore expect the
    // same figures, and only the chosen row name differs between the two cases.
    f.addProduct({.name = QStringLiteral("Camisa"), .valor = M("1000"), .varAnual = 10});
    Tables tables(f);
    TResultTable &t = tables(14);
    const QString name = segments ? QStringLiteral("Mujer joven") : QStringLiteral("Camisa");
    const int r = rowOf(t, name);
    QVERIFY(r > 0);
    // 1000 grows by 10 % a year: 1100 in the second column and 1210 in the third. Column 4 holds
    // their sum, 3310, which is also the "Totales" row's amount there.
    QCOMPARE(t.GetCell(1, r).Value.toMoney(), M("1000"));
    QCOMPARE(t.GetCell(2, r).Value.toMoney(), M("1100"));
    QCOMPARE(t.GetCell(3, r).Value.toMoney(), M("1210"));
    QCOMPARE(t.GetCell(4, r).Value.toMoney(), M("3310"));
    QCOMPARE(amountAt(t, QStringLiteral("Totales"), 4), M("3310"));
}

void TestAnalysisTables::marginEvolution()
{
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Falda"));
    // Buying at 40 and selling at 100 leaves a gross margin of (100 − 40) / 100 = 60 % in the
    // first year.
    f.addPrice({.product = p, .compra = M("40"), .venta = M("100")});
    const qint64 v = f.addSales({.product = p, .months = PlanFixture::each(5)});
    // An evolution of −100 cuts year 2's sales to nothing. The 0 for year 3 keeps it at nothing,
    // so the year has no sales to divide by.
    f.addSalesEvolution(v, 2, -100); // nothing sold from year 2 on
    f.addSalesEvolution(v, 3, 0);
    Tables tables(f);
    TResultTable &t = tables(12);
    // The table shows no grid of its own. It has three blocks, read through `ChartData`, one for
    // each series.
    QVERIFY(!t.HasTable());
    QCOMPARE(t.BlockCount(), 3);
    const TChartData chart = t.ChartData();
    QCOMPARE(chart.series.size(), 3);
    QCOMPARE(chart.series[0].title, QStringLiteral("Margen bruto"));
    QCOMPARE(chart.series[2].title, QStringLiteral("Beneficio antes de impuestos"));
    // Chart values are percentages as plain numbers, 60.0 and not 0.6, which matches the "##0 %"
    // format.
    QCOMPARE(chart.series[0].values[0].toDouble(), 60.0);
    QCOMPARE(chart.valueFormat, QStringLiteral("##0 %"));
    // A year without sales has no margin on sales: no point on any line (it was drawn at 0 %),
    // and "—" in the grid the chart is built from.
    for (const TChartData::Series &s : chart.series)
        QCOMPARE(s.values[1], CellValue::undefined());
    // Column 2 is year 2, the year without sales.
    QCOMPARE(textAt(t, 2, 1), QStringLiteral("—"));
}

void TestAnalysisTables::marginEvolutionFollowsOperatingProfit_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("grant");
    QTest::newRow("no expenses") << 0 << false;
    QTest::newRow("one group") << 1 << false;
    QTest::newRow("three groups") << 3 << false;
    QTest::newRow("three groups and a grant") << 3 << true;
}

// The middle line is the operating profit over sales whatever rows the income statement has.
void TestAnalysisTables::marginEvolutionFollowsOperatingProfit()
{
    QFETCH(int, groups);
    QFETCH(bool, grant);
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Falda"));
    f.addPrice({.product = p, .compra = M("40"), .venta = M("100")});
    // 50 units a month at 100 gives 60000 of sales a year. This keeps the operating profit
    // positive against the expenses added below.
    f.addSales({.product = p, .months = PlanFixture::each(50)});
    for (int g = 0; g < groups; ++g)
        f.addExpense({.group = 2 + g, .importe = M("100"), .periodicidad = 2});
    if (grant)
        f.addFunding({.tipo = 3, .concepto = QStringLiteral("Subvención"), .importe = M("3000"), .mes = 1});
    Tables tables(f);
    // The operating-profit row is looked up by label because its index changes with the groups and
    // the grant. If the label appears more than once, the loop keeps the last match.
    const TMyTable &income = tables(7).Block(0);
    int operating = -1;
    for (int r = 0; r < income.RowCount(); ++r)
        if (income.RowLabel(r).Value.text() == QStringLiteral("Beneficio de explotación"))
            operating = r;
    QVERIFY(operating >= 0);
    const TChartData chart = tables(12).ChartData();
    QCOMPARE(chart.series.size(), 3);
    QCOMPARE(chart.series[1].title, QStringLiteral("Beneficio de explotación"));
    // Column 0 and row 0 of the income block give the first year's operating profit and sales.
    // Their ratio times 100 is what the chart's middle series must read.
    const double expected = income.Cell(0, operating).Value.toDouble() / income.Cell(0, 0).Value.toDouble() * 100.0;
    QCOMPARE(chart.series[1].values[0].toDouble(), expected);
}

void TestAnalysisTables::masses()
{
    PlanFixture f;
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = M("20000"), .mes = 1});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("6000"), .mes = 1, .plazo = 24});
    f.addInvestment({.concepto = QStringLiteral("Local"), .importe = M("9000"), .mes = 1, .amortizacion = 10});
    Tables tables(f);
    // The table fetched by id 8 is cast to `TBalance` so that its blocks and totals can be
    // compared with the mass tables.
    auto &balance = static_cast<TBalance &>(tables(8));
    TResultTable &assets = tables(10);
    const TChartData a = assets.ChartData();
    // The assets chart has one series for the non-current assets and one for each current-asset
    // row of the balance sheet.
    QCOMPARE(a.series.size(), 1 + balance.Block(TBalance::BlockCurrentAssets).RowCount());
    // The expected title carries four trailing spaces, and `QCOMPARE` matches them exactly.
    QCOMPARE(a.series[0].title, QStringLiteral("Activo no corriente    "));
    QCOMPARE(a.series.last().title, QStringLiteral("Tesorería y otros activos líquidos"));
    QCOMPARE(a.categories.first(), QStringLiteral("2027"));
    // The stacked bars add up to the total assets.
    QCOMPARE(assets.GrandTotalRow()[1].Value.toMoney(), balance.TotalAssets(1));

    TResultTable &liabilities = tables(11);
    const TChartData l = liabilities.ChartData();
    QCOMPARE(l.series.size(), 3);
    QCOMPARE(l.series[1].title, QStringLiteral("Acreedores L/P"));
    // As the balance sheet shows it: the total of its non-current liabilities.
    QCOMPARE(l.series[1].values[0].toMoney(), balance.Block(TBalance::BlockNonCurrentLiabilities).ColTotal(1).Value.toMoney());
    QCOMPARE(liabilities.GrandTotalRow()[2].Value.toMoney(), balance.TotalLiabilities(2));
}

void TestAnalysisTables::ratios()
{
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Falda"));
    f.addPrice({.product = p, .compra = M("40"), .venta = M("100")});
    f.addSales({.product = p, .months = PlanFixture::each(5)});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = M("10000"), .mes = 1});
    Tables tables(f);
    TResultTable &t = tables(15);
    // Row 0 is the first section heading, not a column header.
    QCOMPARE(textAt(t, 0, 0), QStringLiteral("Ratios económicos"));
    for (const char *heading : {"Ratios de liquidez", "Ratios de estructura financiera"}) {
        const int r = rowOf(t, QString::fromUtf8(heading));
        QVERIFY(r > 0);
        // Section headings are `SubtotalLine` rows with an empty first year, so scripts and
        // printing can tell them from ratios.
        QCOMPARE(t.GetCell(0, r).LineKind, int(SubtotalLine));
        QCOMPARE(textAt(t, 1, r), QString());
    }
    // Operating profit over sales: 3 600 of 6 000.
    const int margin = rowOf(t, QStringLiteral("Margen sobre ventas"));
    // The ratio is stored as the `Money` amount 60, a percentage, and printed with two decimals
    // and a comma in the Spanish locale.
    QCOMPARE(t.GetCell(1, margin).Value.toMoney(), M("60"));
    QCOMPARE(textAt(t, 1, margin), QStringLiteral("60,00%"));
    QCOMPARE(t.GetCell(1, rowOf(t, QStringLiteral("Rotación sobre las ventas"))).Format, QStringLiteral("##0.00"));
    // Debt over total liabilities, as the balance sheet shows them.
    auto &b = static_cast<TBalance &>(tables(8));
    const Money debt = b.Block(TBalance::BlockNonCurrentLiabilities).ColTotal(1).Value.toMoney()
                       + b.Block(TBalance::BlockCurrentLiabilities).ColTotal(1).Value.toMoney();
    QCOMPARE(t.GetCell(1, rowOf(t, QStringLiteral("Grado de endeudamiento"))).Value.toMoney(),
             Money::fromLongDouble(static_cast<long double>(debt.raw()) / b.TotalLiabilities(1).raw()));
}

// A shop whose losses leave its equity and its assets negative: "Rentabilidad económica" and
// "Rentabilidad financiera" read 117,34 % and 174,53 %, a loss shown as a return.
void TestAnalysisTables::ratiosOverANegativeDivisorHaveNoValue()
{
    PlanFixture f;
    const qint64 p = f.addProduct(QStringLiteral("Falda"));
    f.addPrice({.product = p, .compra = M("40"), .venta = M("100"), .iva = 0});
    // Five units a month at 100 bring 6000 a year against 3000 of expenses every period given by
    // `periodicidad`. VAT is set to 0 on both so that it does not move the cash.
    f.addSales({.product = p, .months = PlanFixture::each(5)});
    f.addExpense({.importe = M("3000"), .iva = 0, .periodicidad = 2});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("10000"), .mes = 1, .plazo = 60});
    Tables tables(f);
    const PlanFigures &figures = tables.mgr.engine().Figures();
    // These checks confirm the fixture really makes equity and total assets negative in all three
    // years, so the dashes below come from the divisor's sign.
    for (int y = 1; y <= 3; ++y) {
        QVERIFY(figures.year(PlanFigures::Year::Equity, y) < Money());
        QVERIFY(figures.year(PlanFigures::Year::TotalAssets, y) < Money());
    }
    TResultTable &t = tables(15);
    const int economic = rowOf(t, QStringLiteral("Rentabilidad económica"));
    const int financial = rowOf(t, QStringLiteral("Rentabilidad financiera"));
    const int margin = rowOf(t, QStringLiteral("Margen sobre ventas"));
    for (int y = 1; y <= 3; ++y) {
        for (int r : {economic, financial}) {
            QCOMPARE(t.GetCell(y, r).Value, CellValue::undefined());
            QCOMPARE(textAt(t, y, r), QStringLiteral("—"));
        }
        // Sales are positive: the margin on sales is a figure, a negative one.
        QVERIFY(t.GetCell(y, margin).Value.toMoney() < Money());
    }
    // Each ratio left without a value gets a note row after "Rentabilidad financiera". The note
    // names the years, read as 2027 to 2029 for years 1 to 3, and the divisor that is negative or
    // zero.
    QVERIFY(rowOf(t, QStringLiteral("— Rentabilidad financiera, 2027, 2028 y 2029: el divisor (patrimonio neto) es "
                                    "negativo o cero.")) > financial);
    QVERIFY(rowOf(t, QStringLiteral("— Rentabilidad económica, 2027, 2028 y 2029: el divisor (activo total) es "
                                    "negativo o cero.")) > financial);
    // The margin divides by sales, which are positive, so no note may start with "— Margen".
    for (int r = 0; r < t.RowCount(); ++r)
        QVERIFY(!textAt(t, 0, r).startsWith(QStringLiteral("— Margen")));
    // Scripts read no number for it: the value is null, the text the dash.
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    // `TableToJson` writes an undefined cell as its dash text with a JSON null value.
    // `CellValueToJson` gives "null" for the value alone.
    QVERIFY(TableToJson(t, es).contains(QStringLiteral("{\"text\":\"—\",\"value\":null,")));
    QCOMPARE(CellValueToJson(t.GetCell(1, financial).Value), QStringLiteral("null"));
}

// `QTEST_GUILESS_MAIN` supplies `main` without a GUI application. The `.moc` include is needed
// because the `Q_OBJECT` class is declared in this source file.
QTEST_GUILESS_MAIN(TestAnalysisTables)
#include "tst_analysistables.moc"
