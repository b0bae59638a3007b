// The diagnosis of a plan, on small plans whose every finding is worked out on paper.

#include "datarules.h"
#include "enginetest.h"
#include "plandiagnosis.h"
#include "planperiod.h"

#include <functional>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using F = PlanFigures::Year;
using Mo = PlanFigures::Month;

// A sound plan of two years starting in January 2027, worked on paper:
// - sales 100.000 and 120.000, cost of sales 40.000 and 48.000, staff 20.000, expenses 10.000,
//   depreciation 5.000 a year, financial costs 1.000 and 800, no tax: EBITDA 30.000 and 42.000,
//   results 24.000 and 36.200;
// - sales from January 2027 on; loan instalments of 1.000 a month from February 2027: 11.000 and
//   12.000 a year, coverage 2,73 and 3,5;
// - 20.000 of capital in January 2027 against 50.000 of investments: 40 %;
// - cash at the year ends 10.000 and 20.000, 5.000 of the loan due within a year: working
//   capital 5.000 and 15.000; the lowest month-end cash, 2.000, in March 2027;
// - equity 44.000 and 80.200 against 20.000 of capital;
// - break-even of 2028: 35.800 / (1 − 48.000 / 120.000) = 59.666,67, below the sales;
// - the project's flows −30.000 and +60.000: at 10 %, a VAN of 22.314,05.
PlanFigures soundPlan()
{
    // The yearly figures and the monthly series are set independently: twelve months of 8000 in
    // sales do not add up to the 100000 of year 1.
    PlanFigures f;
    // Two plan years, months 1 to 24.
    f.reset(2);
    const std::pair<F, const char *> year1[] = {
        {F::Sales, "100000"}, {F::CostOfSales, "40000"}, {F::Staff, "20000"}, {F::Expenses, "10000"},
        {F::Depreciation, "5000"}, {F::FinancialCosts, "1000"}, {F::Capital, "20000"}, {F::Cash, "10000"},
        {F::NonCurrentLiabilities, "30000"}, {F::LoansDueWithinYear, "5000"}, {F::InvestmentsBought, "50000"}};
    // The year-2 reserves carry the 24000 result of year 1, so equity is capital plus reserves
    // plus the year's result: 20000 + 24000 + 36200 = 80200.
    const std::pair<F, const char *> year2[] = {
        {F::Sales, "120000"}, {F::CostOfSales, "48000"}, {F::Staff, "20000"}, {F::Expenses, "10000"},
        {F::Depreciation, "5000"}, {F::FinancialCosts, "800"}, {F::Capital, "20000"}, {F::Cash, "20000"},
        {F::NonCurrentLiabilities, "25000"}, {F::LoansDueWithinYear, "5000"}, {F::Reserves, "24000"}};
    for (const auto &[figure, amount] : year1)
        f.setYear(figure, 1, M(amount));
    for (const auto &[figure, amount] : year2)
        f.setYear(figure, 2, M(amount));
    for (int m = 1; m <= 24; ++m) {
        f.setMonth(Mo::Sales, m, M("8000"));
        // March, month 3, is the only month below 5000, so it holds the lowest month-end balance.
        f.setMonth(Mo::CashBalance, m, m == 3 ? M("2000") : M("5000"));
        // Instalments run from month 2, making 11 in year 1 and 12 in year 2, hence 11000 and
        // 12000 of yearly service.
        if (m >= 2)
            f.setMonth(Mo::LoanInstalments, m, M("1000"));
    }
    f.setMonth(Mo::CapitalReceived, 1, M("20000"));
    // Months 1 and 13 open years 1 and 2, so each year's project flow sits in a single month.
    f.setMonth(Mo::FreeCashFlow, 1, M("-30000"));
    f.setMonth(Mo::FreeCashFlow, 13, M("60000"));
    return f;
}

PlanCalendar january2027(int years = 2)
{
    // The arguments are the start month, the start year and the number of years.
    return PlanCalendar{1, 2027, years};
}

const Finding &findingOf(const PlanDiagnosis &d, DiagnosisCheck check)
{
    // Returns the first finding of the check; a missing finding stops the test run through qFatal.
    for (const Finding &f : d.findings)
        if (f.check == check)
            return f;
    qFatal("no finding of the check %s", qPrintable(checkKey(check)));
    // qFatal ends the process by default; the static empty finding only gives the function a value
    // to return after it.
    static const Finding none;
    return none;
}

using Change = std::function<void(PlanFigures &, DiagnosisSettings &)>;

// Expected sentences are written with plain spaces; amounts keep the euro sign on their line.
QString euros(QString text)
{
    // For example "2.000 €" becomes "2.000" followed by a no-break space and the sign, while a
    // percentage such as "10 %" keeps its plain space.
    return text.replace(QStringLiteral(" €"), QStringLiteral("\u00A0€"));
}

} // namespace

// Registering these types lets them serve as QTest columns and QFETCH values.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(DiagnosisCheck)
Q_DECLARE_METATYPE(Severity)
Q_DECLARE_METATYPE(DataPanel)

class TestPlanDiagnosis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soundPlanPassesEverything();
    void findings_data();
    void findings();
    void withoutFiguresNothingBreaks_data();
    void withoutFiguresNothingBreaks();
    void mostSeriousFirst();
    void thresholdRanges_data();
    void thresholdRanges();
};

void TestPlanDiagnosis::soundPlanPassesEverything()
{
    // The 10 is the discount rate used for the net present value, as the expected finding text
    // shows.
    const PlanDiagnosis d = diagnosePlan(soundPlan(), january2027(), Country::ES, 10, DiagnosisSettings());
    // Eight checks, one finding each, and all of them pass on the sound plan.
    QCOMPARE(int(d.findings.size()), 8);
    QVERIFY(!d.blocks());
    QCOMPARE(d.count(Severity::Passes), 8);
    QCOMPARE(d.summary(), QStringLiteral("Ninguna comprobación bloquea el plan, ninguna da aviso y 8 son correctas."));
    // A finding that passes suggests no change.
    for (const Finding &f : d.findings)
        QVERIFY2(f.change.isEmpty(), qPrintable(f.text));
    // Amounts use Spanish formatting, with "." for thousands; the finding names the lowest month,
    // March at 2000.
    QCOMPARE(findingOf(d, DiagnosisCheck::NegativeCash).text,
             euros(QStringLiteral("La tesorería no termina en negativo ningún mes; el saldo más bajo, 2.000 €, es el de marzo de 2027.")));
    // 30000 / 11000 = 2,727…, printed with two decimals; 2028's 3,5 is higher, so 2027 is the year
    // named.
    QCOMPARE(findingOf(d, DiagnosisCheck::DebtCoverage).text,
             QStringLiteral("La cobertura del servicio de la deuda llega al mínimo de 1,20 todos los años con cuotas; la más "
                            "baja es 2,73, en el año 2027."));
    // The 22.314,05 of the paper sum is printed to whole euros.
    QCOMPARE(findingOf(d, DiagnosisCheck::NetPresentValue).text,
             euros(QStringLiteral("El VAN de los flujos del proyecto, descontados al 10 %, es de 22.314 €.")));
    // The first instalment falls in month 2 and the first sale in month 1, so the instalment comes
    // after the sale and the check passes.
    QCOMPARE(findingOf(d, DiagnosisCheck::InstalmentsBeforeSales).text,
             QStringLiteral("La primera cuota de los préstamos se paga en febrero de 2027, después de la primera venta "
                            "(enero de 2027)."));
}

// Each row starts from soundPlan, applies its change to the figures or the settings, and checks
// the text, severity, panel and suggested change of one finding.
void TestPlanDiagnosis::findings_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<Change>("change");
    QTest::addColumn<DiagnosisCheck>("check");
    QTest::addColumn<Severity>("severity");
    QTest::addColumn<DataPanel>("panel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whatToChange"); // a part of it; empty for a check that passes
    const Country ES = Country::ES;
    // Mexican rows expect other accounting terms and amounts written with $ and with "," for
    // thousands.
    const Country MX = Country::MX;
    using C = DiagnosisCheck;

    // −4.520 in May and −1.000 in June 2027.
    QTest::newRow("cash below zero") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Two months end negative, hence "en 2 meses"; the lowest, May, sets the 4.520 that the
        // suggestion asks to cover.
        f.setMonth(Mo::CashBalance, 5, M("-4520"));
        f.setMonth(Mo::CashBalance, 6, M("-1000"));
    }) << C::NegativeCash << Severity::Blocks << DataPanel::Funding
        << QStringLiteral("La tesorería termina en negativo en 2 meses; el saldo más bajo, -4.520 €, es el de mayo de 2027.")
        << QStringLiteral("hasta cubrir los 4.520 € que faltan en mayo de 2027");
    QTest::newRow("one month below zero, Mexico") << MX << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Month 24 is December 2028, and a single month gives the singular "mes".
        f.setMonth(Mo::CashBalance, 24, M("-1"));
    }) << C::NegativeCash << Severity::Blocks << DataPanel::Funding
        << QStringLiteral("El efectivo termina en negativo en 1 mes; el saldo más bajo, -$1, es el de diciembre de 2028.")
        << QStringLiteral("Aumente el capital");
    // A month that ends at exactly 0 has not run out of cash.
    QTest::newRow("cash at exactly zero") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // March becomes the lowest month at 0 and still passes, because only a balance below zero
        // counts.
        f.setMonth(Mo::CashBalance, 3, Money());
    }) << C::NegativeCash << Severity::Passes << DataPanel::Funding
        << QStringLiteral("La tesorería no termina en negativo ningún mes; el saldo más bajo, 0 €, es el de marzo de 2027.")
        << QString();

    // 30.000 in January 2028 instead of 1.000: 41.000 of service against 42.000 of EBITDA, 1,02.
    QTest::newRow("coverage below 1,2") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Year 2027 keeps its 2,73 and passes, so only 2028 is named.
        f.setMonth(Mo::LoanInstalments, 13, M("30000"));
    }) << C::DebtCoverage << Severity::Warns << DataPanel::Funding
        << QStringLiteral("La cobertura del servicio de la deuda (EBITDA menos impuestos pagados, entre las cuotas del año) "
                          "queda por debajo del mínimo de 1,20: 1,02 en el año 2028.")
        << QStringLiteral("pacte una carencia");
    QTest::newRow("a higher minimum of the plan") << ES << Change([](PlanFigures &, DiagnosisSettings &s) {
        // Against a minimum of 3, 2027's 2,73 falls short while 2028's 3,5 does not, so only 2027
        // is named.
        s.minCoverage = 3;
    }) << C::DebtCoverage << Severity::Warns << DataPanel::Funding
        << QStringLiteral("La cobertura del servicio de la deuda (EBITDA menos impuestos pagados, entre las cuotas del año) "
                          "queda por debajo del mínimo de 3,00: 2,73 en el año 2027.")
        << QStringLiteral("capital de los socios");
    // 30.000 / 11.000 = 2,727…: at the minimum itself the plan passes.
    QTest::newRow("coverage at the minimum") << ES << Change([](PlanFigures &, DiagnosisSettings &s) {
        // The minimum also prints rounded as 2,73, and a coverage equal to it passes.
        s.minCoverage = 30000.0 / 11000;
    }) << C::DebtCoverage << Severity::Passes << DataPanel::Funding
        << QStringLiteral("La cobertura del servicio de la deuda llega al mínimo de 2,73 todos los años con cuotas; la más "
                          "baja es 2,73, en el año 2027.")
        << QString();
    QTest::newRow("no loans: no service to cover") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // No instalments in any month: with no service to divide by, the check passes with an
        // explanation instead of a ratio.
        for (int m = 1; m <= 24; ++m)
            f.setMonth(Mo::LoanInstalments, m, Money());
    }) << C::DebtCoverage << Severity::Passes << DataPanel::Funding
        << QStringLiteral("El plan no paga cuotas de préstamos: no hay servicio de la deuda que cubrir.") << QString();

    QTest::newRow("owners put in 20 %") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // 10000 / 50000 = 20 %, below the default 25 %; the suggestion asks for 25 % of 50000,
        // which is 12500.
        f.setMonth(Mo::CapitalReceived, 1, M("10000"));
    }) << C::OwnersContribution << Severity::Warns << DataPanel::Funding
        << QStringLiteral("El capital que aportan los socios el primer año, 10.000 €, es el 20 % de las inversiones de ese "
                          "año (50.000 €, sin IVA), por debajo del mínimo del 25 %.")
        << QStringLiteral("hasta al menos 12.500 €");
    QTest::newRow("owners put in exactly the minimum") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // 12500 / 50000 is exactly 25 %: the minimum itself passes, and the wording changes to "el
        // mínimo es".
        f.setMonth(Mo::CapitalReceived, 1, M("12500"));
    }) << C::OwnersContribution << Severity::Passes << DataPanel::Funding
        << QStringLiteral("El capital que aportan los socios el primer año, 12.500 €, es el 25 % de las inversiones de ese "
                          "año (50.000 €, sin IVA); el mínimo es el 25 %.")
        << QString();
    QTest::newRow("no investments in the first year") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // With no investments in year 1 there is nothing to measure the capital against, so the
        // check passes.
        f.setYear(F::InvestmentsBought, 1, Money());
    }) << C::OwnersContribution << Severity::Passes << DataPanel::Funding
        << QStringLiteral("El plan no tiene inversiones en el primer año: no hay aportación que medir.") << QString();

    // 15.000 of the loan due within 2027: 10.000 − 15.000.
    QTest::newRow("negative working capital") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        f.setYear(F::LoansDueWithinYear, 1, M("15000"));
    }) << C::WorkingCapital << Severity::Warns << DataPanel::Funding
        << QStringLiteral("El fondo de maniobra (activo corriente menos pasivo corriente) es negativo al cierre: -5.000 € "
                          "en el año 2027.")
        << QStringLiteral("préstamos a largo plazo");
    QTest::newRow("negative working capital, Mexico") << MX << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Year 2028: 20000 of cash less 25000 due gives −5000.
        f.setYear(F::LoansDueWithinYear, 2, M("25000"));
    }) << C::WorkingCapital << Severity::Warns << DataPanel::Funding
        << QStringLiteral("El capital de trabajo (activo circulante menos pasivo a corto plazo) es negativo al cierre: -$5,000 "
                          "en el año 2028.")
        << QStringLiteral("préstamos a largo plazo");

    // 2028 sells 50.000 at the same 60 % margin: 35.800 / 0,6 = 59.666,67.
    QTest::newRow("break-even not reached") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Fixed costs stay at 20000 + 10000 + 5000 + 800 = 35800; the shortfall is 59666,67 −
        // 50000 = 9666,67, printed as 9.667.
        f.setYear(F::Sales, 2, M("50000"));
        f.setYear(F::CostOfSales, 2, M("20000"));
    }) << C::BreakEven << Severity::Warns << DataPanel::Sales
        << QStringLiteral("En el año 2028, el último del plan, las ventas (50.000 €) no alcanzan el umbral de rentabilidad "
                          "(59.667 €): faltan 9.667 €.")
        << QStringLiteral("reduzca los costes fijos");
    QTest::newRow("no sales in the last year") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Zero sales leave no margin to divide by, so the check warns in words and points to the
        // Sales panel.
        f.setYear(F::Sales, 2, Money());
        f.setYear(F::CostOfSales, 2, Money());
    }) << C::BreakEven << Severity::Warns << DataPanel::Sales
        << QStringLiteral("El plan no tiene ventas en el año 2028, su último año: no alcanza el umbral de rentabilidad.")
        << QStringLiteral("Introduzca las ventas");
    QTest::newRow("cost of sales above sales") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // 130000 of cost against 120000 of sales makes the margin negative, so no break-even
        // exists; the finding points to the Products panel, and its suggestion mentions selling
        // prices.
        f.setYear(F::CostOfSales, 2, M("130000"));
    }) << C::BreakEven << Severity::Warns << DataPanel::Products
        << QStringLiteral("En el año 2028, el último del plan, el coste de ventas iguala o supera las ventas: ningún volumen "
                          "de ventas cubre los costes fijos.")
        << QStringLiteral("precios de venta");
    // The plan is unchanged, and its 120.000 in sales is above the 59.667 threshold.
    QTest::newRow("break-even passed") << ES << Change([](PlanFigures &, DiagnosisSettings &) {})
        << C::BreakEven << Severity::Passes << DataPanel::Sales
        << QStringLiteral("En el año 2028, el último del plan, las ventas (120.000 €) superan el umbral de rentabilidad "
                          "(59.667 €).")
        << QString();

    // −30.000 / 1,1 + 20.000 / 1,21 = −10.743,80.
    QTest::newRow("VAN below zero") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Only the year-2 flow falls, to 20000, while the year-1 flow stays at −30000.
        f.setMonth(Mo::FreeCashFlow, 13, M("20000"));
    }) << C::NetPresentValue << Severity::Warns << DataPanel::Sales
        << QStringLiteral("El VAN de los flujos del proyecto, descontados al 10 %, es de -10.744 €: a esa tasa, el proyecto "
                          "no recupera lo que se invierte en él.")
        << QStringLiteral("«Propiedades del plan»");

    // 100.000 of capital in 2028 and 90.000 of losses kept: 100.000 − 90.000 + 36.200 = 46.200,
    // below half (50.000) but above a third (33.333,33).
    const Change losses = [](PlanFigures &f, DiagnosisSettings &) {
        f.setYear(F::Capital, 2, M("100000"));
        f.setYear(F::Reserves, 2, M("-90000"));
    };
    // 46.200 against 100.000 is under half, which blocks a Spanish plan.
    QTest::newRow("equity below half the capital") << ES << losses << C::EquityAgainstCapital << Severity::Blocks
        << DataPanel::Funding
        << QStringLiteral("El patrimonio neto queda por debajo de la mitad del capital social: 46.200 € frente a 100.000 € "
                          "de capital en el año 2028; es causa de disolución de la sociedad según la Ley de Sociedades de "
                          "Capital, salvo que se aumente o se reduzca el capital.")
        << QStringLiteral("Aumente el capital");
    // The same losses under Mexico's limit of one third: 46.200 is above 33.333,33, so the check
    // passes.
    QTest::newRow("Mexico: above a third of the capital") << MX << losses << C::EquityAgainstCapital << Severity::Passes
        << DataPanel::Funding
        << QStringLiteral("El capital contable no baja de la tercera parte del capital social al cierre de ningún año.")
        << QString();
    QTest::newRow("Mexico: below a third of the capital") << MX << Change([](PlanFigures &f, DiagnosisSettings &) {
        f.setYear(F::Capital, 2, M("100000"));
        // 100000 − 110000 + 36200 = 26200, below a third of 100000.
        f.setYear(F::Reserves, 2, M("-110000"));
    }) << C::EquityAgainstCapital << Severity::Blocks << DataPanel::Funding
        << QStringLiteral("El capital contable queda por debajo de la tercera parte del capital social: $26,200 frente a "
                          "$100,000 de capital en el año 2028; la pérdida de las dos terceras partes del capital social es "
                          "causa de disolución de la sociedad según la Ley General de Sociedades Mercantiles.")
        << QStringLiteral("Aumente el capital");
    // Exactly half is not below half.
    QTest::newRow("equity at exactly half the capital") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        f.setYear(F::Capital, 2, M("100000"));
        // 100000 − 86200 + 36200 = 50000, exactly half, so the check passes.
        f.setYear(F::Reserves, 2, M("-86200"));
    }) << C::EquityAgainstCapital << Severity::Passes << DataPanel::Funding
        << QStringLiteral("El patrimonio neto no baja de la mitad del capital social al cierre de ningún año.") << QString();
    QTest::newRow("negative equity without share capital") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // There is no share capital in either year, so negative equity has no capital to compare
        // with and the check does not apply.
        f.setYear(F::Capital, 1, Money());
        f.setYear(F::Capital, 2, Money());
        f.setYear(F::Reserves, 2, M("-100000"));
    }) << C::EquityAgainstCapital << Severity::Passes << DataPanel::Funding
        << QStringLiteral("El plan no tiene capital social: esta causa de disolución no se aplica.") << QString();

    // The first sale in April 2027: the instalments of February and March come before it.
    QTest::newRow("instalments before the first sale") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        for (int m = 1; m <= 3; ++m)
            f.setMonth(Mo::Sales, m, Money());
    }) << C::InstalmentsBeforeSales << Severity::Warns << DataPanel::Funding
        << QStringLiteral("Se pagan 2 cuotas de préstamos (2.000 € en total) antes de la primera venta, en abril de 2027; "
                          "la primera cuota, en febrero de 2027.")
        << QStringLiteral("carencia");
    QTest::newRow("instalments and no sales at all") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // Instalments in months 2 to 24 make 23 of them, 23000 in all, and there is no sale to set
        // them against.
        for (int m = 1; m <= 24; ++m)
            f.setMonth(Mo::Sales, m, Money());
    }) << C::InstalmentsBeforeSales << Severity::Warns << DataPanel::Funding
        << QStringLiteral("El plan paga 23 cuotas de préstamos (23.000 € en total) y no tiene ninguna venta.")
        << QStringLiteral("carencia");
    QTest::newRow("first instalment in the month of the first sale") << ES << Change([](PlanFigures &f, DiagnosisSettings &) {
        // The first sale moves to February, month 2, which is also the month of the first
        // instalment, and the same month does not count as before.
        f.setMonth(Mo::Sales, 1, Money());
    }) << C::InstalmentsBeforeSales << Severity::Passes << DataPanel::Funding
        << QStringLiteral("La primera cuota de los préstamos se paga en febrero de 2027, el mes de la primera venta.") << QString();
}

void TestPlanDiagnosis::findings()
{
    QFETCH(Country, country);
    QFETCH(Change, change);
    QFETCH(DiagnosisCheck, check);
    QFETCH(Severity, severity);
    QFETCH(DataPanel, panel);
    QFETCH(QString, text);
    QFETCH(QString, whatToChange);
    PlanFigures figures = soundPlan();
    DiagnosisSettings settings;
    // Each row changes a fresh plan and fresh settings, so rows do not affect one another.
    change(figures, settings);
    const PlanDiagnosis d = diagnosePlan(figures, january2027(), country, 10, settings);
    const Finding &f = findingOf(d, check);
    QCOMPARE(f.text, euros(text));
    // Severities are compared by name, so a failure prints readable values.
    QCOMPARE(severityName(f.severity), severityName(severity));
    QCOMPARE(int(f.panel), int(panel));
    // An empty expectation means the finding must suggest nothing; otherwise the expected words
    // must appear somewhere in the suggestion.
    if (whatToChange.isEmpty())
        QVERIFY2(f.change.isEmpty(), qPrintable(f.change));
    else
        QVERIFY2(f.change.contains(euros(whatToChange)), qPrintable(f.change));
    // A finding that blocks blocks the plan (a change may make other checks fail too).
    if (severity == Severity::Blocks)
        QVERIFY(d.blocks());
}

void TestPlanDiagnosis::withoutFiguresNothingBreaks_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<Country>("country");
    QTest::newRow("an empty plan of three years") << 3 << Country::ES;
    QTest::newRow("an empty plan of one year, Mexico") << 1 << Country::MX;
    // No years at all: the figures have none, while the calendar is still given one.
    QTest::newRow("a plan of no years") << 0 << Country::ES;
}

// Nothing sold, bought, owed or invested: every check says why in words, and no figure is
// NaN or infinite.
void TestPlanDiagnosis::withoutFiguresNothingBreaks()
{
    QFETCH(int, years);
    QFETCH(Country, country);
    PlanFigures empty;
    empty.reset(years);
    // The calendar gets at least one year even when the figures have none.
    const PlanDiagnosis d = diagnosePlan(empty, january2027(std::max(years, 1)), country, 10, DiagnosisSettings());
    // All eight checks report even on an empty plan.
    QCOMPARE(int(d.findings.size()), 8);
    for (const Finding &f : d.findings) {
        QVERIFY2(!f.text.isEmpty(), qPrintable(checkKey(f.check)));
        // The check is case-insensitive, so "NaN" and "Inf" are caught as well.
        for (const char *bad : {"nan", "inf", "—"})
            QVERIFY2(!f.text.contains(QLatin1String(bad), Qt::CaseInsensitive), qPrintable(f.text));
        // An empty plan may warn, but it never blocks.
        QVERIFY2(f.severity != Severity::Blocks, qPrintable(f.text));
    }
    // With at least one year and no sales, the break-even check warns, as in the "no sales in the
    // last year" row; with no years there is no last year to judge.
    if (years > 0)
        QCOMPARE(findingOf(d, DiagnosisCheck::BreakEven).severity, Severity::Warns);
}

void TestPlanDiagnosis::mostSeriousFirst()
{
    PlanFigures f = soundPlan();
    f.setMonth(Mo::FreeCashFlow, 13, M("20000"));   // warns
    f.setMonth(Mo::CashBalance, 7, M("-10"));       // blocks
    const PlanDiagnosis d = diagnosePlan(f, january2027(), Country::ES, 10, DiagnosisSettings());
    QList<int> order;
    for (const Finding &x : d.findings)
        order << int(x.severity);
    // Ascending severity values put the blocking cash finding first and the warning NPV finding
    // second, so Blocks has the lowest value and the six passes come last.
    QVERIFY(std::is_sorted(order.begin(), order.end()));
    QCOMPARE(d.findings.front().check, DiagnosisCheck::NegativeCash);
    QCOMPARE(d.findings.at(1).check, DiagnosisCheck::NetPresentValue);
    // The summary counts one finding that blocks, one that warns and six that pass.
    QCOMPARE(d.summary(), QStringLiteral("1 comprobación bloquea el plan, 1 da aviso y 6 son correctas."));
}

void TestPlanDiagnosis::thresholdRanges_data()
{
    QTest::addColumn<bool>("coverage"); // else the contribution
    QTest::addColumn<double>("value");
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString coverage = QStringLiteral("La cobertura mínima del servicio de la deuda debe estar entre 1 y 5; se ha indicado %1.");
    const QString contribution = QStringLiteral("La aportación mínima de los socios debe estar entre 0 % y 100 %; se ha indicado %1.");
    // Coverage is accepted from 1 to 5, both ends included.
    QTest::newRow("coverage at the lower end") << true << 1.0 << Country::ES << QString();
    QTest::newRow("coverage at the upper end") << true << 5.0 << Country::ES << QString();
    // Rejected values are quoted back in the country's number format: 0,99 for Spain and 5.5 for
    // Mexico.
    QTest::newRow("coverage below 1") << true << 0.99 << Country::ES << coverage.arg(QStringLiteral("0,99"));
    QTest::newRow("coverage above 5, Mexico") << true << 5.5 << Country::MX << coverage.arg(QStringLiteral("5.5"));
    // NaN is rejected and described in words rather than printed.
    QTest::newRow("coverage not a number") << true << std::nan("") << Country::ES
                                           << coverage.arg(QStringLiteral("un valor no numérico"));
    // The contribution is a percentage from 0 to 100, both ends accepted.
    QTest::newRow("contribution of 0 %") << false << 0.0 << Country::ES << QString();
    QTest::newRow("contribution of 100 %") << false << 100.0 << Country::ES << QString();
    QTest::newRow("negative contribution") << false << -5.0 << Country::ES << contribution.arg(QStringLiteral("-5 %"));
    QTest::newRow("contribution above 100 %") << false << 100.5 << Country::ES << contribution.arg(QStringLiteral("100,5 %"));
}

void TestPlanDiagnosis::thresholdRanges()
{
    QFETCH(bool, coverage);
    QFETCH(double, value);
    QFETCH(Country, country);
    QFETCH(QString, message);
    // Checks the message from DataRules, then that DiagnosisSettings::problem agrees on whether
    // the value is acceptable.
    const QString problem = coverage ? DataRules::coverageThresholdProblem(value, country)
                                     : DataRules::contributionThresholdProblem(value, country);
    QCOMPARE(problem, message);
    DiagnosisSettings s;
    (coverage ? s.minCoverage : s.minContribution) = value;
    QCOMPARE(s.problem().isEmpty(), message.isEmpty());
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestPlanDiagnosis)
#include "tst_plandiagnosis.moc"
