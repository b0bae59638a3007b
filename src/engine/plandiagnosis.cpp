/*
 * Runs eight checks on a plan's figures and turns each one into a Finding with a severity, a
 * sentence and, when it fails, a suggested change. diagnosePlan builds the abbreviated accounts
 * and the lender ratios once, bundles them with the wording, the discount rate and the thresholds
 * into a Context, and calls every check in a fixed order. Each check starts from finding() and
 * then takes exactly one pass or fail path. The sentences are Spanish, and the terms, amounts and
 * dates in them come from the country variant through Wording. DiagnosisSettings reads the two
 * thresholds from the plan file, and PlanDiagnosis counts and summarises the findings by severity.
 */
#include "plandiagnosis.h"

#include "abridgedaccounts.h"
#include "glossary.h"
#include "planlender.h"
#include "planviability.h"
#include "sqlitedb.h"
#include "utils.h"

#include <algorithm>
#include <cmath>

namespace veltaro {

namespace {

using L = AbridgedLine;
using Mo = PlanFigures::Month;

// The words and formats of the variant, for the sentences of the findings.
class Wording
{
public:
    // Keeps its own copy of the calendar; the country picks both the terms and the number formats.
    Wording(Country country, const PlanCalendar &calendar) : m_country(country), m_calendar(calendar) {}

    bool mexico() const { return m_country == Country::MX; }
    QString word(Term t) const { return term(t, m_country); }
    // Amounts in the findings are always shown with no decimals.
    QString amount(Money m) const { return formatCurrency(m.toDouble(), m_country, 0); }
    QString ratio(double v) const { return formatNumber(v, m_country, 2); }
    // Up to one decimal: "25 %", "37,5 %".
    QString percent(double v) const
    {
        // Rounds to tenths first, so whole values print without decimals: 25.04 becomes 25, shown
        // as "25 %", and 37.46 becomes 37.5, shown with one decimal in the country's separator.
        const double rounded = std::round(v * 10) / 10;
        return formatNumber(rounded, m_country, rounded == std::round(rounded) ? 0 : 1) + QStringLiteral(" %");
    }
    // "marzo de 2027".
    QString month(int planMonth) const
    {
        // The plan month is mapped to a calendar month and year, so the text follows the plan's
        // start month.
        return MonthNameEs(m_calendar.calendarMonth(planMonth)).toLower() + QStringLiteral(" de ")
               + QString::number(m_calendar.calendarYear(planMonth));
    }
    // "el año 2027" (or "el año 2º" when the plan does not start in January).
    QString year(int y) const { return QStringLiteral("el año ") + YearLabel(y, m_calendar); }
    // "1 mes", "3 meses".
    static QString count(int n, const QString &one, const QString &many)
    {
        // Only n == 1 takes the singular; 0 takes the plural, as in "0 meses".
        return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
    }
    // "La tesorería", "El efectivo": the subject of a sentence.
    QString theCash() const { return mexico() ? QStringLiteral("El efectivo") : QStringLiteral("La tesorería"); }
    QString equity() const { return word(Term::Equity).toLower(); }
    QString workingCapital() const { return word(Term::WorkingCapitalFund).toLower(); }

private:
    Country m_country;
    PlanCalendar m_calendar;
};

// What a check looks at besides the figures.
struct Context
{
    // Holds only references, all to locals of diagnosePlan that outlive every check.
    const PlanFigures &figures;
    const AbridgedAccounts &accounts;
    const LenderRatios &ratios;
    const Wording &w;
    double discountRate;
    const DiagnosisSettings &settings;
};

// Fills in the fixed parts only; severity, text and change are left to pass or fail.
Finding finding(DiagnosisCheck check, const QString &title, DataPanel panel)
{
    Finding f;
    f.check = check;
    f.title = title;
    f.panel = panel;
    return f;
}

void fail(Finding &f, Severity severity, const QString &text, const QString &change)
{
    f.severity = severity;
    f.text = text;
    f.change = change;
}

void pass(Finding &f, const QString &text)
{
    f.severity = Severity::Passes;
    f.text = text;
    // Clears change, so a passing finding never carries a suggestion.
    f.change.clear();
}

Finding negativeCash(const Context &c)
{
    const Wording &w = c.w;
    Finding f = finding(DiagnosisCheck::NegativeCash,
                        w.mexico() ? QStringLiteral("Efectivo a fin de mes") : QStringLiteral("Tesorería a fin de mes"),
                        DataPanel::Funding);
    const int months = c.figures.months();
    // A plan without months passes, because there is no balance to be negative.
    if (months < 1) {
        pass(f, QStringLiteral("El plan no tiene meses que comprobar."));
        return f;
    }
    int negative = 0;
    // lowestMonth starts at 1 and moves only on a strictly lower balance, so on a tie the earliest
    // month stays. With balances -50, 20 and -50, negative is 2 and the lowest is month 1.
    int lowestMonth = 1;
    for (int m = 1; m <= months; ++m) {
        const Money balance = c.figures.month(Mo::CashBalance, m);
        if (balance < Money())
            ++negative;
        if (balance < c.figures.month(Mo::CashBalance, lowestMonth))
            lowestMonth = m;
    }
    const Money lowest = c.figures.month(Mo::CashBalance, lowestMonth);
    if (negative == 0) {
        pass(f, QStringLiteral("%1 no termina en negativo ningún mes; el saldo más bajo, %2, es el de %3.")
                    .arg(w.theCash(), w.amount(lowest), w.month(lowestMonth)));
        return f;
    }
    fail(f, Severity::Blocks,
         QStringLiteral("%1 termina en negativo en %2; el saldo más bajo, %3, es el de %4.")
             .arg(w.theCash(), Wording::count(negative, QStringLiteral("mes"), QStringLiteral("meses")),
                  w.amount(lowest), w.month(lowestMonth)),
         QStringLiteral("Aumente el capital o los préstamos del arranque, retrase inversiones o pagos, o acorte los "
                        "plazos de cobro, hasta cubrir los %1 que faltan en %2.")
             .arg(w.amount(-lowest), w.month(lowestMonth)));
    return f;
}

Finding debtCoverage(const Context &c)
{
    const Wording &w = c.w;
    Finding f = finding(DiagnosisCheck::DebtCoverage, QStringLiteral("Cobertura del servicio de la deuda"), DataPanel::Funding);
    const double minimum = c.settings.minCoverage;
    QStringList below;
    int years = 0;
    int lowestYear = 0;
    for (int y = 1; y <= c.figures.years(); ++y) {
        // ratios.years is indexed directly by plan year, as the accounts are.
        const LenderYear &year = c.ratios.years[size_t(y)];
        // Only a year with instalments has a service to cover.
        if (year.debtService <= Money() || !year.coverage.value)
            continue;
        ++years;
        const double coverage = *year.coverage.value;
        // lowestYear 0 means no year with instalments has been seen yet, so the first such year is
        // taken without comparing.
        if (lowestYear == 0 || coverage < *c.ratios.years[size_t(lowestYear)].coverage.value)
            lowestYear = y;
        // Only a coverage strictly under the minimum fails; one equal to it passes.
        if (coverage < minimum)
            below << QStringLiteral("%1 en %2").arg(w.ratio(coverage), w.year(y));
    }
    // When no year had both a debt service and a coverage value, there is nothing to judge, so the
    // check passes.
    if (years == 0) {
        pass(f, QStringLiteral("El plan no paga cuotas de préstamos: no hay servicio de la deuda que cubrir."));
        return f;
    }
    if (below.isEmpty()) {
        pass(f, QStringLiteral("La cobertura del servicio de la deuda llega al mínimo de %1 todos los años con cuotas; "
                               "la más baja es %2, en %3.")
                    .arg(w.ratio(minimum), w.ratio(*c.ratios.years[size_t(lowestYear)].coverage.value), w.year(lowestYear)));
        return f;
    }
    fail(f, Severity::Warns,
         QStringLiteral("La cobertura del servicio de la deuda (EBITDA menos impuestos pagados, entre las cuotas del año) "
                        "queda por debajo del mínimo de %1: %2.")
             .arg(w.ratio(minimum), spokenList(below)),
         QStringLiteral("Alargue el plazo de los préstamos o pacte una carencia para bajar las cuotas, o sustituya "
                        "parte de la deuda por capital de los socios."));
    return f;
}

Finding ownersContribution(const Context &c)
{
    const Wording &w = c.w;
    Finding f = finding(DiagnosisCheck::OwnersContribution, QStringLiteral("Aportación de los socios"), DataPanel::Funding);
    const OwnersContribution &o = c.ratios.contribution;
    // An empty percent is read as no first-year investments, so the check passes.
    if (!o.percent.value) {
        pass(f, QStringLiteral("El plan no tiene inversiones en el primer año: no hay aportación que medir."));
        return f;
    }
    const double minimum = c.settings.minContribution;
    const QString figures = QStringLiteral("El capital que aportan los socios el primer año, %1, es el %2 de las "
                                           "inversiones de ese año (%3, sin IVA)")
                                .arg(w.amount(o.capital), w.percent(*o.percent.value), w.amount(o.investments));
    // A share equal to the minimum passes.
    if (*o.percent.value >= minimum) {
        pass(f, figures + QStringLiteral("; el mínimo es el %1.").arg(w.percent(minimum)));
        return f;
    }
    fail(f, Severity::Warns, figures + QStringLiteral(", por debajo del mínimo del %1.").arg(w.percent(minimum)),
         QStringLiteral("Aumente el capital que aportan los socios el primer año hasta al menos %1, o reduzca las "
                        "inversiones del arranque.")
             .arg(w.amount(o.investments.times(static_cast<long double>(minimum) / 100))));
    return f;
}

Finding workingCapital(const Context &c)
{
    const Wording &w = c.w;
    const QString name = w.word(Term::WorkingCapitalFund);
    Finding f = finding(DiagnosisCheck::WorkingCapital, name, DataPanel::Funding);
    // Guards the loop below, which starts lowestYear at year 1.
    if (c.figures.years() < 1) {
        pass(f, QStringLiteral("El plan no tiene años que comprobar."));
        return f;
    }
    QStringList negative;
    int lowestYear = 1;
    for (int y = 1; y <= c.figures.years(); ++y) {
        const Money wc = c.ratios.years[size_t(y)].workingCapital;
        // Only a strictly negative working capital is listed; zero passes, as the pass text says.
        if (wc < Money())
            negative << QStringLiteral("%1 en %2").arg(w.amount(wc), w.year(y));
        // A strict comparison, so the earliest of equal lows is the one reported.
        if (wc < c.ratios.years[size_t(lowestYear)].workingCapital)
            lowestYear = y;
    }
    if (negative.isEmpty()) {
        pass(f, QStringLiteral("El %1 es positivo o nulo al cierre de todos los años; el más bajo, %2, en %3.")
                    .arg(w.workingCapital(), w.amount(c.ratios.years[size_t(lowestYear)].workingCapital), w.year(lowestYear)));
        return f;
    }
    fail(f, Severity::Warns,
         QStringLiteral("El %1 (%2 menos %3) es negativo al cierre: %4.")
             .arg(w.workingCapital(), w.word(Term::CurrentAssets).toLower(), w.word(Term::CurrentLiabilities).toLower(),
                  spokenList(negative)),
         QStringLiteral("Financie las inversiones con capital o con préstamos a largo plazo en lugar de deudas a corto "
                        "plazo, o alargue los plazos de pago a los proveedores."));
    return f;
}

Finding breakEven(const Context &c)
{
    const Wording &w = c.w;
    Finding f = finding(DiagnosisCheck::BreakEven, QStringLiteral("Umbral de rentabilidad"), DataPanel::Sales);
    const int last = c.figures.years();
    if (last < 1) {
        pass(f, QStringLiteral("El plan no tiene años que comprobar."));
        return f;
    }
    // Only the last plan year is judged.
    const BreakEven b = breakEvenOfYear(c.figures, last);
    const QString lastYear = w.year(last);
    switch (b.gap) {
    case BreakEven::Gap::NoSales:
        fail(f, Severity::Warns,
             QStringLiteral("El plan no tiene ventas en %1, su último año: no alcanza el umbral de rentabilidad.").arg(lastYear),
             QStringLiteral("Introduzca las ventas previstas de cada producto."));
        return f;
    case BreakEven::Gap::NoMargin:
        // With no margin the finding points to the prices panel instead of sales, since prices and
        // costs are what have to change.
        f.panel = DataPanel::Products;
        fail(f, Severity::Warns,
             QStringLiteral("En %1, el último del plan, el %2 iguala o supera las ventas: ningún volumen de ventas cubre "
                            "los %3.")
                 .arg(lastYear, w.word(Term::CostOfSales).toLower(), w.word(Term::FixedCosts).toLower()),
             QStringLiteral("Revise los precios de venta y los %1 de compra de los productos.")
                 .arg(w.mexico() ? QStringLiteral("costos") : QStringLiteral("costes")));
        return f;
    case BreakEven::Gap::None:
        break;
    }
    // An absent break-even point counts as zero.
    const Money point = b.breakEvenSales.value_or(Money());
    // Sales equal to the break-even point pass.
    if (b.sales >= point) {
        pass(f, QStringLiteral("En %1, el último del plan, las ventas (%2) superan el umbral de rentabilidad (%3).")
                    .arg(lastYear, w.amount(b.sales), w.amount(point)));
        return f;
    }
    fail(f, Severity::Warns,
         QStringLiteral("En %1, el último del plan, las ventas (%2) no alcanzan el umbral de rentabilidad (%3): faltan %4.")
             .arg(lastYear, w.amount(b.sales), w.amount(point), w.amount(point - b.sales)),
         QStringLiteral("Aumente las ventas o los precios, o reduzca los %1.").arg(w.word(Term::FixedCosts).toLower()));
    return f;
}

Finding netPresentValue(const Context &c)
{
    const Wording &w = c.w;
    Finding f = finding(DiagnosisCheck::NetPresentValue, QStringLiteral("Valor actual neto (VAN)"), DataPanel::Sales);
    if (c.figures.years() < 1) {
        pass(f, QStringLiteral("El plan no tiene años que comprobar."));
        return f;
    }
    // The rate is a percentage, given to diagnosePlan as discountRatePercent and shown with
    // percent.
    const ProjectReturn p = projectReturn(c.figures, c.discountRate);
    const QString text = QStringLiteral("El VAN de los flujos del proyecto, descontados al %1, es de %2")
                             .arg(w.percent(c.discountRate), w.amount(p.npv));
    // An NPV of exactly zero passes.
    if (p.npv >= Money()) {
        pass(f, text + QLatin1Char('.'));
        return f;
    }
    fail(f, Severity::Warns,
         text + QStringLiteral(": a esa tasa, el proyecto no recupera lo que se invierte en él."),
         QStringLiteral("Revise las ventas, los márgenes y las inversiones del plan; la tasa de descuento se cambia en "
                        "«Propiedades del plan»."));
    return f;
}

Finding equityAgainstCapital(const Context &c)
{
    const Wording &w = c.w;
    const bool mexico = w.mexico();
    const QString equity = w.word(Term::Equity);
    Finding f = finding(DiagnosisCheck::EquityAgainstCapital,
                        QStringLiteral("%1 y capital social").arg(equity), DataPanel::Funding);
    // Spain: equity below half the share capital; Mexico: the loss of two thirds of it.
    const int parts = mexico ? 3 : 2;
    QStringList below;
    bool anyCapital = false;
    for (int y = 1; y <= c.figures.years(); ++y) {
        const Money capital = c.accounts.value(L::Capital, y);
        // Years with no positive capital are skipped, so they are neither listed nor counted as
        // having capital.
        if (capital <= Money())
            continue;
        anyCapital = true;
        const Money e = c.accounts.value(L::Equity, y);
        if (e * parts < capital)
            below << QStringLiteral("%1 frente a %2 de capital en %3").arg(w.amount(e), w.amount(capital), w.year(y));
    }
    const QString share = mexico ? QStringLiteral("la tercera parte") : QStringLiteral("la mitad");
    // Decided after the loop: only when every year was skipped does the rule not apply.
    if (!anyCapital) {
        pass(f, QStringLiteral("El plan no tiene capital social: esta causa de disolución no se aplica."));
        return f;
    }
    if (below.isEmpty()) {
        pass(f, QStringLiteral("El %1 no baja de %2 del capital social al cierre de ningún año.").arg(w.equity(), share));
        return f;
    }
    const QString why = mexico
        ? QStringLiteral("la pérdida de las dos terceras partes del capital social es causa de disolución de la sociedad "
                         "según la Ley General de Sociedades Mercantiles")
        : QStringLiteral("es causa de disolución de la sociedad según la Ley de Sociedades de Capital, salvo que se "
                         "aumente o se reduzca el capital");
    fail(f, Severity::Blocks,
         QStringLiteral("El %1 queda por debajo de %2 del capital social: %3; %4.").arg(w.equity(), share, spokenList(below), why),
         QStringLiteral("Aumente el capital de los socios o reduzca las pérdidas de los primeros años (más ventas, "
                        "menos gastos)."));
    return f;
}

Finding instalmentsBeforeSales(const Context &c)
{
    const Wording &w = c.w;
    Finding f = finding(DiagnosisCheck::InstalmentsBeforeSales, QStringLiteral("Cuotas de préstamos antes de la primera venta"),
                        DataPanel::Funding);
    const int months = c.figures.months();
    int firstSale = 0;
    int firstInstalment = 0;
    for (int m = 1; m <= months; ++m) {
        // Takes the first month with a positive amount of each kind; a zero or negative month does
        // not count as a sale or an instalment.
        if (firstSale == 0 && c.figures.month(Mo::Sales, m) > Money())
            firstSale = m;
        if (firstInstalment == 0 && c.figures.month(Mo::LoanInstalments, m) > Money())
            firstInstalment = m;
    }
    if (firstInstalment == 0) {
        pass(f, QStringLiteral("El plan no paga cuotas de préstamos."));
        return f;
    }
    // With no sale at all, the window runs to the end of the plan; months + 1 is exclusive.
    const int before = firstSale == 0 ? months + 1 : firstSale;
    int count = 0;
    Money paid;
    // Counts instalments from the first one up to the month before the first sale; an instalment
    // paid in the sale month is not counted. With a first instalment in month 3 and a first sale
    // in month 5, months 3 and 4 are counted.
    for (int m = firstInstalment; m < before; ++m) {
        const Money instalment = c.figures.month(Mo::LoanInstalments, m);
        if (instalment > Money()) {
            ++count;
            paid += instalment;
        }
    }
    const QString change = QStringLiteral("Pacte una carencia de los préstamos hasta que empiecen las ventas, o adelante "
                                          "las primeras ventas.");
    if (firstSale == 0) {
        fail(f, Severity::Warns,
             QStringLiteral("El plan paga %1 de préstamos (%2 en total) y no tiene ninguna venta.")
                 .arg(Wording::count(count, QStringLiteral("cuota"), QStringLiteral("cuotas")), w.amount(paid)),
             change);
        return f;
    }
    // A count of zero means the first instalment falls in or after the month of the first sale.
    if (count == 0) {
        pass(f, firstInstalment == firstSale
                    ? QStringLiteral("La primera cuota de los préstamos se paga en %1, el mes de la primera venta.")
                          .arg(w.month(firstInstalment))
                    : QStringLiteral("La primera cuota de los préstamos se paga en %1, después de la primera venta (%2).")
                          .arg(w.month(firstInstalment), w.month(firstSale)));
        return f;
    }
    fail(f, Severity::Warns,
         QStringLiteral("Se pagan %1 de préstamos (%2 en total) antes de la primera venta, en %3; la primera cuota, en %4.")
             .arg(Wording::count(count, QStringLiteral("cuota"), QStringLiteral("cuotas")), w.amount(paid),
                  w.month(firstSale), w.month(firstInstalment)),
         change);
    return f;
}

} // namespace

// Returns the defaults of DiagnosisSettings when a column is missing or Empresa has no row. A NULL
// in one column keeps only that threshold's default, and only the row with the lowest IdEmpresa is
// read.
DiagnosisSettings DiagnosisSettings::read(Database &db)
{
    DiagnosisSettings s;
    const QStringList columns = db.columnNames(QStringLiteral("Empresa"));
    const QString coverage = QStringLiteral("CoberturaMínima");
    const QString contribution = QStringLiteral("AportaciónMínima");
    // A plan made before the thresholds existed has neither: the defaults hold.
    if (!columns.contains(coverage) || !columns.contains(contribution))
        return s;
    // The column names go into the SQL text through Database::quoted instead of as bound values.
    Statement q = db.prepare(QStringLiteral("SELECT %1, %2 FROM Empresa ORDER BY IdEmpresa LIMIT 1")
                                 .arg(Database::quoted(coverage), Database::quoted(contribution)));
    if (!q.step())
        return s;
    if (!q.isNull(0))
        s.minCoverage = q.real(0);
    if (!q.isNull(1))
        s.minContribution = q.real(1);
    return s;
}

// The coverage problem takes precedence; otherwise the result is whatever the contribution rule
// returns.
QString DiagnosisSettings::problem() const
{
    // The sentences are the data rules'; a damaged file is told in Spain's format.
    if (QString p = DataRules::coverageThresholdProblem(minCoverage, Country::ES); !p.isEmpty())
        return p;
    return DataRules::contributionThresholdProblem(minContribution, Country::ES);
}

// The Spanish name of each severity; a value not listed returns an empty string.
QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Blocks: return QStringLiteral("bloquea");
    case Severity::Warns: return QStringLiteral("aviso");
    case Severity::Passes: return QStringLiteral("correcto");
    }
    return {};
}

// A fixed key for each check; a value not listed returns an empty string.
QString checkKey(DiagnosisCheck check)
{
    switch (check) {
    case DiagnosisCheck::NegativeCash: return QStringLiteral("tesoreria");
    case DiagnosisCheck::DebtCoverage: return QStringLiteral("cobertura");
    case DiagnosisCheck::OwnersContribution: return QStringLiteral("aportacion");
    case DiagnosisCheck::WorkingCapital: return QStringLiteral("fondo_maniobra");
    case DiagnosisCheck::BreakEven: return QStringLiteral("umbral_rentabilidad");
    case DiagnosisCheck::NetPresentValue: return QStringLiteral("van");
    case DiagnosisCheck::EquityAgainstCapital: return QStringLiteral("patrimonio_capital");
    case DiagnosisCheck::InstalmentsBeforeSales: return QStringLiteral("cuotas_antes_de_ventas");
    }
    return {};
}

// None and any value not listed give an empty name.
QString dataPanelName(DataPanel panel)
{
    switch (panel) {
    case DataPanel::Products: return QStringLiteral("Precios");
    case DataPanel::Sales: return QStringLiteral("Ventas");
    case DataPanel::Expenses: return QStringLiteral("Gastos");
    case DataPanel::Staff: return QStringLiteral("Personal");
    case DataPanel::Investments: return QStringLiteral("Inversiones");
    case DataPanel::Funding: return QStringLiteral("Financiación");
    case DataPanel::None: break;
    }
    return {};
}

int PlanDiagnosis::count(Severity severity) const
{
    return int(std::count_if(findings.begin(), findings.end(), [severity](const Finding &f) { return f.severity == severity; }));
}

QString PlanDiagnosis::summary() const
{
    const int blocking = count(Severity::Blocks);
    const int warnings = count(Severity::Warns);
    const int passed = count(Severity::Passes);
    // Each part has its own form for zero, one and many: 1 blocking, 2 warnings and 5 passes give
    // "1 comprobación bloquea el plan, 2 dan aviso y 5 son correctas."
    const QString first = blocking == 0 ? QStringLiteral("Ninguna comprobación bloquea el plan")
                          : blocking == 1 ? QStringLiteral("1 comprobación bloquea el plan")
                                          : QStringLiteral("%1 comprobaciones bloquean el plan").arg(blocking);
    const QString second = warnings == 0 ? QStringLiteral("ninguna da aviso")
                           : warnings == 1 ? QStringLiteral("1 da aviso")
                                           : QStringLiteral("%1 dan aviso").arg(warnings);
    const QString third = passed == 0 ? QStringLiteral("ninguna es correcta")
                          : passed == 1 ? QStringLiteral("1 es correcta")
                                        : QStringLiteral("%1 son correctas").arg(passed);
    return QStringLiteral("%1, %2 y %3.").arg(first, second, third);
}

PlanDiagnosis diagnosePlan(const PlanFigures &figures, const PlanCalendar &calendar, Country country,
                           double discountRatePercent, const DiagnosisSettings &settings)
{
    // Built once here and shared by reference with lenderRatios and with every check through the
    // Context.
    const AbridgedAccounts accounts(figures);
    const LenderRatios ratios = lenderRatios(figures, accounts, country);
    const Wording wording(country, calendar);
    const Context c{figures, accounts, ratios, wording, discountRatePercent, settings};
    PlanDiagnosis d;
    d.findings = {negativeCash(c),  debtCoverage(c),    ownersContribution(c),   workingCapital(c),
                  breakEven(c),     netPresentValue(c), equityAgainstCapital(c), instalmentsBeforeSales(c)};
    // Sorts by the enum's underlying value; stable_sort keeps checks of equal severity in the
    // order they were called.
    std::stable_sort(d.findings.begin(), d.findings.end(),
                     [](const Finding &a, const Finding &b) { return int(a.severity) < int(b.severity); });
    return d;
}

} // namespace veltaro
