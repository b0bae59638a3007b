/*
 * Tests TEngine on one plan built to exercise every calculation. They check that Refresh
 * recomputes from scratch, that the ratios and year-end cash match the engine's PlanFigures, that
 * the column count follows the plan's year count, that a database failure leaves Refresh as a
 * DatabaseError, and that the amount and quantity formats follow the plan settings. The central
 * check rebuilds each year's balance sheet from the calculations' monthly columns and from funding
 * rows read straight from the database, then requires assets to equal liabilities and equity. Each
 * test makes its own PlanFixture, constructs the engine on f.dtm() and calls Refresh before
 * reading any figure.
 */
#include "enginetest.h"
#include "loanpayment.h"
#include "numberformats.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A plan that touches every calculation: stock and price changes, delays of collection and
// payment, extra payments, a long payment delay, incorporation expenses, an investment paid
// across a year end and depreciated with a last partial month, a grant tied to it, a loan with
// interest, capital, VAT, corporate tax and dividends.
void buildFullPlan(PlanFixture &f)
{
    // Four plan years give the 48 columns that horizonFollowsThePlan expects before it raises the
    // horizon to five.
    f.setCompany({{QStringLiteral("AñosPlan"), 4},
                  {QStringLiteral("Mes"), 4},
                  {QStringLiteral("PagasExtra"), 2},
                  {QStringLiteral("SSEmpresa"), 30.0},
                  {QStringLiteral("IRPF"), 12.0},
                  {QStringLiteral("ImpuestoSociedad"), 25.0},
                  {QStringLiteral("GastosFinancieros"), 1.5},
                  {QStringLiteral("BeneficioRepartir"), 40.0},
                  {QStringLiteral("EvoluciónSueldos"), 3.0},
                  {QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    const qint64 shop = f.addMember(QStringLiteral("Canal"), QStringLiteral("Tienda"));
    const qint64 web = f.addMember(QStringLiteral("Canal"), QStringLiteral("Web"));
    const qint64 shirt = f.addProduct(QStringLiteral("Camisa"));
    const qint64 p1 = f.addPrice({.product = shirt, .member = shop, .compra = M("7.35"), .venta = M("19.99"),
                                  .iva = 21, .stockInicial = 40, .periodoPago = 60, .periodoCobro = 45,
                                  .perMedAlmacen = 20});
    f.addCost(p1, M("0.4"));
    f.addPriceEvolution(p1, 2, 3.5, -1.25);
    f.addPriceEvolution(p1, 3, 2.0, 0.5);
    const qint64 p2 = f.addPrice({.product = shirt, .member = web, .compra = M("7.35"), .venta = M("17.5"),
                                  .iva = 21, .periodoPago = 30, .periodoCobro = 400, .perMedAlmacen = 7});
    f.addPriceEvolution(p2, 2, 7.0, 2);
    // Each sales line gives twelve values, one per month of the first year, and the evolutions
    // adjust later years.
    const qint64 v1 = f.addSales({.product = shirt, .months = {30, 35, 41, 38, 52, 60, 33, 29, 44, 47, 58, 90}, .member = shop});
    f.addSalesEvolution(v1, 2, 12.5);
    f.addSalesEvolution(v1, 3, 7.3);
    f.addSalesEvolution(v1, 4, -3);
    const qint64 v2 = f.addSales({.product = shirt, .months = {5, 9, 13, 11, 17, 23, 7, 8, 12, 19, 25, 31}, .member = web});
    f.addSalesEvolution(v2, 2, 33.3);

    const qint64 d = f.addDepartment(QStringLiteral("Tienda"));
    const qint64 seller = f.addPosition({.department = d, .sueldo = M("1234.56"), .irpf = 9.5});
    // One headcount per month of the first year, from zero in the first two months to two in the
    // middle of the year.
    f.addStaff({.position = seller, .months = {0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1}});
    f.addStaffEvolution(d, 2, 50);
    f.addStaffEvolution(d, 3, 0);

    f.addExpense({.group = 1, .importe = M("850"), .iva = 21, .mes = 1});
    const qint64 rent = f.addExpense({.group = 2, .importe = M("700"), .iva = 21, .mes = 2, .plazoPago = 45, .periodicidad = 2});
    f.addExpenseEvolution(rent, 2, 4);
    f.addExpense({.group = 3, .importe = M("33.33"), .iva = 21, .mes = 1, .periodicidad = 4});
    f.addExpense({.group = 4, .importe = M("1500"), .iva = 21, .mes = 9, .plazoPago = 400, .periodicidad = 7});
    f.addExpense({.group = 5, .importe = M("250"), .iva = 21, .mes = 5, .plazoPago = 90, .periodicidad = 8});

    // The grant's id becomes the investment's financing below, so readFunding's subquery finds
    // that investment's depreciation rate for it.
    const qint64 grant = f.addFunding({.tipo = 3, .concepto = QStringLiteral("Ayuda"), .importe = M("3000"), .mes = 3});
    f.addInvestment({.importe = M("10000"), .iva = 21, .mes = 11, .formaPago = 3, .amortizacion = 35,
                     .financiacion = grant});
    // This investment is tied to no funding, so it adds fixed assets but no grant.
    f.addInvestment({.tipo = 1, .importe = M("2500"), .iva = 21, .mes = 2, .amortizacion = 0});
    // Starting in month 2 with 36 installments, the last installment falls in month 37, the first
    // month of year 4.
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Banco"), .importe = M("15000"), .mes = 2, .plazo = 36,
                  .interes = 6.25});
    // Received in month 40, this loan lies outside the balance for years 1 to 3, because
    // figuresBalance skips funding whose month is past 12 × y.
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Banco 2"), .importe = M("5000"), .mes = 40, .plazo = 24,
                  .interes = 4});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Socios"), .importe = M("6000"), .mes = 1});
}

// Adds month column m over every row of the calculation's Main array, which gives that
// calculation's total cash movement for the month.
Money columnSum(const TBasicCalc &calc, int m)
{
    Money total;
    for (int r = 0; r < calc.RowCount(); ++r)
        total += calc.Main().GetValue(r, m);
    return total;
}

// What the balance sheet's liabilities read of the plan itself.
struct Funding
{
    int tipo;
    Money importe;
    int mes;
    int plazo;
    double interes;
    double rate; // of the tied investment
};

// Reads every funding row directly from the database, independently of the engine. The last column
// is the depreciation rate of the investment tied to the funding, if there is one; figuresBalance
// uses it only for tipo 3 with a rate above zero.
QList<Funding> readFunding(PlanFixture &f)
{
    QList<Funding> list;
    Statement s = f.db().prepare(QStringLiteral(
        "SELECT F.IdTipoFinanciación, F.Importe, F.Mes, F.Plazo, F.Interés, "
        "(SELECT I.Amortización FROM Inversión I WHERE I.IdFinanciación = F.IdFinanciación) "
        "FROM Financiación F"));
    while (s.step())
        list << Funding{int(s.int64(0)), Money::fromRaw(s.int64(1)), int(s.int64(2)), int(s.int64(3)), s.real(4), s.real(5)};
    return list;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refreshStartsFromZero();
    void ratiosReadTheFigures();
    void horizonFollowsThePlan();
    void databaseErrorEndsTheRecalculation();
    void numberFormats_data();
    void numberFormats();
    void formatsOfThePlan();
    void figuresBalance();
};

// Refresh must rebuild every figure rather than add to what the previous run left behind. The test
// overwrites a year-end value through the reference YearEndCash returns, refreshes, and expects
// the debt, the profit and the engine's own cash to come back unchanged.
void TestEngine::refreshStartsFromZero()
{
    PlanFixture f;
    buildFullPlan(f);
    TEngine engine(f.dtm());
    engine.Refresh();
    const Money debt = engine.YearEndPublicDebt()[1];
    const Money profit = engine.BAI().Profit(2);
    QVERIFY(!debt.isZero());
    engine.YearEndCash()[1] = M("5");
    engine.Refresh();
    QCOMPARE(engine.YearEndPublicDebt()[1], debt);
    // The year-end cash is the engine's own again, not what was left in it.
    QCOMPARE(engine.YearEndCash()[1], engine.Figures().year(PlanFigures::Year::Cash, 1));
    QVERIFY(engine.YearEndCash()[1] != M("5"));
    QCOMPARE(engine.BAI().Profit(2), profit);
}

// The ratios come from the engine's own figures, without any statement.
void TestEngine::ratiosReadTheFigures()
{
    PlanFixture f;
    buildFullPlan(f);
    TEngine engine(f.dtm());
    engine.Refresh();
    using F = PlanFigures::Year;
    const PlanFigures &figures = engine.Figures();
    QCOMPARE(figures.years(), 4);
    for (int y = 1; y <= 4; ++y) {
        QVERIFY(!figures.year(F::Sales, y).isZero());
        QCOMPARE(figures.year(F::ProfitBeforeTax, y), engine.BAI().Profit(y));
        // Ratios is moved back to its first row before its year total is read. That value must
        // equal operating profit over sales × 100, computed on raw amounts so the scale cancels:
        // an operating profit of 1,500 on sales of 10,000 reads as 15.
        engine.Ratios().First();
        const long double margin = static_cast<long double>(figures.year(F::OperatingProfit, y).raw())
                                   / figures.year(F::Sales, y).raw() * 100;
        QCOMPARE(engine.Ratios().GetYearTotal(y), Money::fromLongDouble(margin));
        QCOMPARE(engine.YearEndCash()[y], figures.year(F::Cash, y));
    }
}

void TestEngine::horizonFollowsThePlan()
{
    PlanFixture f;
    buildFullPlan(f);
    TEngine engine(f.dtm());
    engine.Refresh();
    QCOMPARE(engine.Gastos().ColCount(), 48);
    // Only the year count changes in the database. The same engine must pick it up on its next
    // Refresh and resize every calculation to 5 × 12 = 60 columns, along with the per-year lists.
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    engine.Refresh();
    QCOMPARE(engine.settings().years, 5);
    QCOMPARE(engine.YearEndPublicDebt().size(), 5);
    for (const TBasicCalc *calc : std::initializer_list<const TBasicCalc *>{
             &engine.Finan(), &engine.Gastos(), &engine.Inv(), &engine.Personal(), &engine.Prestamos(),
             &engine.BAI(), &engine.Impuestos(), &engine.Ratios()})
        QCOMPARE(calc->ColCount(), 60);
    QCOMPARE(engine.Impuestos().VATReceivable().size(), 5);
    QCOMPARE(engine.Gastos().ExpensePayables().size(), 5);
}

void TestEngine::databaseErrorEndsTheRecalculation()
{
    PlanFixture f;
    buildFullPlan(f);
    TEngine engine(f.dtm());
    engine.Refresh();
    // Removing a table the engine queries must make the next Refresh propagate a DatabaseError
    // rather than return.
    f.db().exec(QStringLiteral("DROP TABLE EvoluciónGasto"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, engine.Refresh());
}

void TestEngine::numberFormats_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("symbol");
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("quantities");
    // The ES rows put the symbol after a blank, and the MX row puts it right before the digits.
    // The quantity format never carries a symbol and has one leading '#' fewer.
    QTest::newRow("no decimals, no symbol") << Country::ES << 0 << false << QStringLiteral("###,##0") << QStringLiteral("##,##0");
    QTest::newRow("two decimals") << Country::ES << 2 << false << QStringLiteral("###,##0.00") << QStringLiteral("##,##0.00");
    QTest::newRow("ES: symbol after, with a blank") << Country::ES << 2 << true << QStringLiteral("###,##0.00 €")
                                                    << QStringLiteral("##,##0.00");
    QTest::newRow("MX: symbol before") << Country::MX << 0 << true << QStringLiteral("$###,##0") << QStringLiteral("##,##0");
}

void TestEngine::numberFormats()
{
    QFETCH(Country, country);
    QFETCH(int, decimals);
    QFETCH(bool, symbol);
    QFETCH(QString, amounts);
    QFETCH(QString, quantities);
    // A default PlanSettings with only the two decimal counts and the symbol flag set, so the
    // formats depend on these inputs and on the country alone.
    PlanSettings s;
    s.decimalesMoneda = decimals;
    s.decimalesUnidades = decimals;
    s.simboloMoneda = symbol;
    QCOMPARE(AmountFormat(s, country), amounts);
    QCOMPARE(QuantityFormat(s), quantities);
}

void TestEngine::formatsOfThePlan()
{
    PlanFixture f;
    // Two money decimals with the symbol and one unit decimal must reach the engine's formats
    // through the plan settings after Refresh.
    f.setCompany({{QStringLiteral("DecimalesMoneda"), 2}, {QStringLiteral("SimboloMoneda"), true},
                  {QStringLiteral("DecimalesUnidades"), 1}});
    TEngine engine(f.dtm());
    engine.Refresh();
    QCOMPARE(engine.amountFormat(), QStringLiteral("###,##0.00 €"));
    QCOMPARE(engine.quantityFormat(), QStringLiteral("##,##0.0"));
}

// The engine's year-end figures are consistent with one another: the assets the balance sheet
// builds from them equal its liabilities and equity, to the ten-thousandth, in every year.
void TestEngine::figuresBalance()
{
    PlanFixture f;
    buildFullPlan(f);
    TEngine engine(f.dtm());
    engine.Refresh();
    const TComprasVentas &sales = engine.Sales();
    const QList<Funding> funding = readFunding(f);
    const int years = engine.settings().years;
    const Percent taxRate(engine.settings().impuestoSociedad);
    const Percent payout(engine.settings().beneficioRepartir);

    // Cash is never reset between years, so each year's value is the closing balance carried over
    // from all earlier months.
    Money cash;
    // Reserves start at minus the year-1 incorporation expenses from row 0 of that array, so those
    // expenses lower equity in every year.
    Money reserves = -engine.Gastos().IncorporationExpenses().RowYearTotal(0, 1);
    for (int y = 1; y <= years; ++y) {
        // Covers the year's months from FirstMonthOfYear(y) through 12 × y. Inflows are
        // collections and financing; outflows are purchases, staff, expenses, loans, investments,
        // financial cost and taxes.
        for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m) {
            cash += sales.MonthCollections(m) + columnSum(engine.Finan(), m);
            cash -= sales.MonthPurchasePayments(m) + columnSum(engine.Personal(), m) + columnSum(engine.Gastos(), m)
                + columnSum(engine.Prestamos(), m) + columnSum(engine.Inv(), m) + sales.MonthFinancialCost(m)
                + columnSum(engine.Impuestos(), m);
        }
        Money fixedAssets;
        for (const TCalcInv::Investment &inv : engine.Inv().Investments())
            fixedAssets += inv.netBookValue(y);
        const Money assets = fixedAssets + sales.YearEndStockBooked(y) + sales.CustomersAtYearEnd(y)
            - engine.Impuestos().VATReceivable()[y] + cash;

        // From year 2 on, the previous year's result moves into reserves. A profit is first taxed
        // and then reduced by the dividend share: a profit of 1,000 at 25% tax leaves 750, of
        // which 40% (300) is paid out and 450 stays. A loss enters in full.
        if (y >= 2) {
            const Money b = engine.BAI().Profit(y - 1);
            if (b > Money()) {
                const Money a = b - b.percentOf(taxRate);
                reserves += a - a.percentOf(payout);
            } else {
                reserves += b;
            }
        }
        Money capital, grants, loans;
        for (const Funding &fu : funding) {
            if (fu.mes > 12 * y)
                continue;
            if (fu.tipo == 2)
                capital += fu.importe;
            // A grant tied to a depreciated investment is released by importe × rate each year,
            // from the year it was received through y, and never drops below zero. This plan's
            // 3,000 at 35% loses 1,050 a year: 1,950 is left after year 1, 900 after year 2, and 0
            // from year 3 on.
            if (fu.tipo == 3 && fu.rate > 0) {
                Money c = fu.importe;
                for (int j = YearOfMonth(fu.mes); j <= y; ++j)
                    c = std::max(Money(), c - fu.importe.percentOf(Percent(fu.rate)));
                grants += c;
            }
            // The outstanding loan is the amount less the principal part of each installment paid
            // by year end. For the month-2 loan at year 1 that means installments 1 to 11, paid in
            // months 2 to 12.
            if (fu.tipo == 1) {
                Money outstanding = fu.importe;
                for (int m = fu.mes; m <= std::min(12 * y, fu.mes + fu.plazo - 1); ++m)
                    outstanding -= LoanPayment(fu.plazo, m - fu.mes + 1, Percent(fu.interes), fu.importe).principal;
                loans += outstanding;
            }
        }
        // Equity (capital, reserves, the year's profit and grants) plus debts to lenders,
        // suppliers, the public sector, expense creditors and investment creditors.
        const Money liabilities = capital + reserves + engine.BAI().Profit(y) + grants + loans
            + sales.SuppliersAtYearEnd(y) + engine.YearEndPublicDebt()[y] + engine.Gastos().ExpensePayables()[y]
            + engine.Inv().InvestmentPayables()[y];
        QCOMPARE(assets, liabilities);
        // The engine's own figures are the same amounts.
        QCOMPARE(engine.Figures().year(PlanFigures::Year::TotalAssets, y), assets);
        QCOMPARE(engine.Figures().year(PlanFigures::Year::TotalLiabilities, y), liabilities);
        QCOMPARE(engine.Figures().year(PlanFigures::Year::Cash, y), cash);
    }
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_tengine.moc"
