/*
 * Works out the viability figures from PlanFigures that have already been computed. It reads the
 * discount rate and the scenario adjustments from Empresa and checks them against their ranges. It
 * then finds each year's break-even point and the project's own return: present value, every
 * internal rate, the modified rate and the payback month. Internal rates come from a grid of
 * rates, built once, that is scanned for sign changes of the present value; each change is then
 * narrowed by bisection on a Horner-form polynomial. scenarioOutcome gathers these figures for one
 * scenario and only stores the adjustments it is given.
 */
#include "planviability.h"

#include "datarules.h"
#include "glossary.h"
#include "planperiod.h"
#include "quantity.h"
#include "sqlitedb.h"
#include "utils.h"

#include <cmath>

namespace veltaro {

namespace {

// The Empresa fields of the settings, in the order read.
constexpr const char *SettingFields[] = {"TasaDescuento", "EscPesUnidades", "EscPesPrecios", "EscPesCostes",
                                         "EscPesPersonal", "EscOptUnidades", "EscOptPrecios", "EscOptCostes",
                                         "EscOptPersonal"};

} // namespace

QString scenarioName(Scenario scenario)
{
    switch (scenario) {
    case Scenario::Pessimistic:
        return QStringLiteral("Pesimista");
    case Scenario::Realistic:
        return QStringLiteral("Realista");
    case Scenario::Optimistic:
        return QStringLiteral("Optimista");
    }
    return {};
}

// The realistic scenario gets a default ScenarioAdjustments, all zeros, which isNone treats as the
// plan itself.
ScenarioAdjustments ViabilitySettings::adjustments(Scenario scenario) const
{
    switch (scenario) {
    case Scenario::Pessimistic:
        return pessimistic;
    case Scenario::Optimistic:
        return optimistic;
    case Scenario::Realistic:
        break;
    }
    return {};
}

ViabilitySettings ViabilitySettings::read(Database &db)
{
    ViabilitySettings s;
    const QStringList columns = db.columnNames(QStringLiteral("Empresa"));
    QStringList select;
    // The loop stops at the first missing field. A table that has only some of the fields
    // therefore also keeps every default, including those of fields that exist.
    for (const char *field : SettingFields) {
        const QString name = QString::fromUtf8(field);
        // A plan made before the fields existed has none of them: the defaults hold.
        if (!columns.contains(name))
            return s;
        select << name;
    }
    // The columns are selected in SettingFields order, so column k read below is SettingFields[k].
    // The indices in the read calls must follow that array.
    Statement q = db.prepare(QStringLiteral("SELECT %1 FROM Empresa ORDER BY IdEmpresa LIMIT 1").arg(select.join(u',')));
    if (!q.step())
        return s;
    // A null column leaves that field's default. For example, an empty TasaDescuento keeps 10 %
    // while the adjustments are still read.
    auto read = [&q](int column, double &value) {
        if (!q.isNull(column))
            value = q.real(column);
    };
    read(0, s.discountRate);
    read(1, s.pessimistic.units);
    read(2, s.pessimistic.prices);
    read(3, s.pessimistic.costs);
    read(4, s.pessimistic.staffAndExpenses);
    read(5, s.optimistic.units);
    read(6, s.optimistic.prices);
    read(7, s.optimistic.costs);
    read(8, s.optimistic.staffAndExpenses);
    return s;
}

QString ViabilitySettings::rateProblem(double rate)
{
    return DataRules::discountRateProblem(rate);
}

QString ViabilitySettings::adjustmentProblem(Scenario scenario, const QString &what, double value)
{
    // Both ends are allowed: −100 (no units at all) and 1 000 pass. Non-finite values fail the
    // range test and get their own wording in the message.
    if (std::isfinite(value) && value >= MinAdjustment && value <= MaxAdjustment)
        return {};
    return QStringLiteral("El ajuste «%1» del escenario %2 debe estar entre -100 % y 1.000 %; se ha indicado %3.")
        .arg(what, scenarioName(scenario).toLower(),
             std::isfinite(value) ? percentText(value) : QStringLiteral("un valor no numérico"));
}

QString ViabilitySettings::problem() const
{
    // The discount rate is checked first. Then come the pessimistic and the optimistic scenario,
    // each in the order units, prices, costs, staff. Only the first sentence found is returned.
    if (QString p = rateProblem(discountRate); !p.isEmpty())
        return p;
    for (Scenario scenario : {Scenario::Pessimistic, Scenario::Optimistic}) {
        const ScenarioAdjustments a = adjustments(scenario);
        const std::pair<const char *, double> values[] = {{"Unidades vendidas", a.units},
                                                          {"Precios de venta", a.prices},
                                                          {"Costes de compra", a.costs},
                                                          {"Personal y gastos", a.staffAndExpenses}};
        for (const auto &[what, value] : values)
            if (QString p = adjustmentProblem(scenario, QString::fromUtf8(what), value); !p.isEmpty())
                return p;
    }
    return {};
}

Money BreakEven::totalCostsAt(Money volume) const
{
    // With no sales, the cost of sales cannot be prorated, so the total is the fixed costs alone
    // at any volume.
    if (sales.isZero())
        return fixedCosts;
    // Cost of sales scales with volume. With sales 1 000, cost 600 and fixed costs 300, a volume
    // of 500 gives 300 + 600 × 500 / 1 000 = 600.
    return fixedCosts + scaledAmount(costOfSales, static_cast<long double>(volume.raw()), static_cast<long double>(sales.raw()));
}

BreakEven breakEvenOfYear(const PlanFigures &figures, int year)
{
    using F = PlanFigures::Year;
    BreakEven b;
    b.sales = figures.year(F::Sales, year);
    b.costOfSales = figures.year(F::CostOfSales, year);
    b.fixedCosts = figures.year(F::Staff, year) + figures.year(F::Expenses, year) + figures.year(F::Depreciation, year)
                   + figures.year(F::FinancialCosts, year);
    // Negative sales count as NoSales too; contributionRatio and the point stay empty.
    if (b.sales <= Money()) {
        b.gap = BreakEven::Gap::NoSales;
        return b;
    }
    const Money margin = b.sales - b.costOfSales;
    // The ratio is set before the margin test, so a NoMargin year still shows its zero or negative
    // ratio.
    b.contributionRatio = static_cast<double>(static_cast<long double>(margin.raw()) / b.sales.raw());
    if (margin <= Money()) {
        b.gap = BreakEven::Gap::NoMargin;
        return b;
    }
    // fixed / (margin / sales), formed as fixed × sales / margin so that exact cases stay exact.
    const Money point = b.fixedCosts > Money()
        ? scaledAmount(b.fixedCosts, static_cast<long double>(b.sales.raw()), static_cast<long double>(margin.raw()))
        : Money();
    // With sales 1 000, cost of sales 600 and fixed costs 300, the margin is 400 and the point is
    // 300 × 1 000 / 400 = 750, leaving a safety margin of 250, or 25 %. Fixed costs of 0 or less
    // give a point of 0 and a safety margin of 100 %.
    b.breakEvenSales = point;
    b.safetyMargin = b.sales - point;
    b.safetyMarginPercent = static_cast<double>(static_cast<long double>(b.safetyMargin->raw()) / b.sales.raw() * 100);
    return b;
}

long double presentValue(const std::vector<Money> &flows, long double ratePercent)
{
    // The factor compounds year by year, so year y's flow is divided by (1 + r/100)^y. At 10 %, a
    // flow of 110 in year 1 counts as 100.
    const long double base = 1 + ratePercent / 100;
    long double factor = 1;
    long double total = 0;
    for (size_t y = 1; y < flows.size(); ++y) {
        factor *= base;
        total += flows[y].toLongDouble() / factor;
    }
    return total;
}

namespace {

bool hasBothSigns(const std::vector<Money> &flows)
{
    // Zero flows count as neither sign, and [0] is ignored, so flows that are all zero have no
    // rates.
    bool negative = false;
    bool positive = false;
    for (size_t y = 1; y < flows.size(); ++y) {
        negative = negative || flows[y] < Money();
        positive = positive || flows[y] > Money();
    }
    return negative && positive;
}

// The rates scanned for a change of sign of the present value: every hundredth of a percent
// from −99,99 % to 1 000 %, which keeps apart any two rates that differ when shown with two
// decimals, then steps of 1 % of the rate up to 1 000 000 %.
const std::vector<long double> &scanGrid()
{
    // The grid is built once, on the first call. It holds 109 999 hundredth steps from −99,99 up
    // to 1 000, then a geometric part that starts at 1 000 × 1,01 so that 1 000 is not repeated.
    static const std::vector<long double> grid = [] {
        std::vector<long double> g;
        for (int k = -9999; k <= 100000; ++k)
            g.push_back(static_cast<long double>(k) / 100);
        for (long double r = 1000 * 1.01L; r <= 1000000; r *= 1.01L)
            g.push_back(r);
        return g;
    }();
    return grid;
}

// The present value of flows (as numbers, [0] unused) at a rate in percent, as a polynomial
// in 1 / (1 + r) worked out by Horner's rule: one division per rate, for the long scan.
long double polynomialValue(const std::vector<long double> &flows, long double ratePercent)
{
    // Working from the last year down, value = (value + f_y)·x, which gives Σ f_y·x^y. For flows
    // −100 and 110 at 10 %, x = 1/1,1: the first step gives 100, and the second gives (100 −
    // 100)·x = 0.
    const long double x = 1 / (1 + ratePercent / 100);
    long double value = 0;
    for (size_t y = flows.size(); y-- > 1;)
        value = (value + flows[y]) * x;
    return value;
}

// The rate inside [low, high] at which the present value, of sign valueLow at low and of the
// other sign at high, is 0.
long double bisect(const std::vector<long double> &flows, long double low, long double high, long double valueLow)
{
    // The search stops after 200 halvings or once the bracket is narrower than 1e-12 percentage
    // points, and returns the bracket's midpoint.
    for (int i = 0; i < 200 && high - low > 1e-12L; ++i) {
        const long double mid = (low + high) / 2;
        const long double valueMid = polynomialValue(flows, mid);
        if (valueMid == 0)
            return mid;
        // When mid has the same sign as low, the root lies above mid, so low moves up and takes
        // mid's value. Otherwise high moves down.
        if ((valueMid < 0) == (valueLow < 0)) {
            low = mid;
            valueLow = valueMid;
        } else {
            high = mid;
        }
    }
    return (low + high) / 2;
}

} // namespace

std::vector<double> internalRates(const std::vector<Money> &flows)
{
    std::vector<double> rates;
    if (!hasBothSigns(flows))
        return rates;
    std::vector<long double> numbers(flows.size(), 0);
    for (size_t y = 1; y < flows.size(); ++y)
        numbers[y] = flows[y].toLongDouble();
    const std::vector<long double> &grid = scanGrid();
    long double low = grid.front();
    long double valueLow = polynomialValue(numbers, low);
    if (valueLow == 0)
        rates.push_back(double(low));
    for (size_t k = 1; k < grid.size(); ++k) {
        const long double high = grid[k];
        // Far above any ordinary return the first rate is enough: the scan is coarse there.
        if (high > 1000 && !rates.empty() && rates.back() > 1000)
            break;
        const long double valueHigh = polynomialValue(numbers, high);
        // A grid rate where the value is exactly 0 is recorded as it stands. The next interval
        // then starts with valueLow 0, which the else branch skips, so the same root is not
        // recorded twice.
        if (valueHigh == 0)
            rates.push_back(double(high));
        else if (valueLow != 0 && (valueLow < 0) != (valueHigh < 0))
            rates.push_back(double(bisect(numbers, low, high, valueLow)));
        low = high;
        valueLow = valueHigh;
    }
    std::erase_if(rates, [](double r) { return !std::isfinite(r); });
    return rates;
}

std::optional<double> modifiedInternalRate(const std::vector<Money> &flows, double ratePercent)
{
    if (!hasBothSigns(flows))
        return std::nullopt;
    // n is the number of plan years, taken from the vector's size with [0] excluded.
    const size_t n = flows.size() - 1;
    const long double base = 1 + static_cast<long double>(ratePercent) / 100;
    long double financed = 0;   // present value of the negative flows, positive
    long double reinvested = 0; // value of the positive flows at the end of year n
    for (size_t y = 1; y <= n; ++y) {
        const long double flow = flows[y].toLongDouble();
        // A negative flow is discounted back to the start, and a positive one is compounded
        // forward to the end of year n.
        if (flow < 0)
            financed -= flow / std::pow(base, static_cast<long double>(y));
        else
            reinvested += flow * std::pow(base, static_cast<long double>(n - y));
    }
    // For flows −100, 0, 121 at 10 %, financed is 90,909… and reinvested is 121. The ratio is
    // 1,331, whose square root is 1,1537, giving about 15,37 %. A non-finite result gives none.
    const long double rate = (std::pow(reinvested / financed, 1.0L / static_cast<long double>(n)) - 1) * 100;
    return std::isfinite(rate) ? std::optional<double>(double(rate)) : std::nullopt;
}

ProjectReturn projectReturn(const PlanFigures &figures, double discountRatePercent)
{
    using M = PlanFigures::Month;
    ProjectReturn p;
    p.discountRate = discountRatePercent;
    const int years = figures.years();
    // Every per-year vector has years + 1 entries, with [0] left at zero.
    p.flows.assign(size_t(years + 1), Money());
    p.cumulative.assign(size_t(years + 1), Money());
    p.discounted.assign(size_t(years + 1), Money());
    Money cumulative;
    long double factor = 1;
    for (int y = 1; y <= years; ++y) {
        p.flows[size_t(y)] = figures.monthsOfYear(M::FreeCashFlow, y);
        cumulative += p.flows[size_t(y)];
        p.cumulative[size_t(y)] = cumulative;
        // The factor compounds as in presentValue. npv, however, comes from the unrounded sum, so
        // it can differ by rounding from the sum of the rounded discounted column.
        factor *= 1 + static_cast<long double>(discountRatePercent) / 100;
        p.discounted[size_t(y)] = Money::fromLongDouble(p.flows[size_t(y)].toLongDouble() / factor);
    }
    p.npv = Money::fromLongDouble(presentValue(p.flows, discountRatePercent));
    p.irrs = internalRates(p.flows);
    p.mirr = modifiedInternalRate(p.flows, discountRatePercent);

    // Payback: the month after the last one that ends with the project's flows still negative.
    Money running;
    int lastNegative = 0;
    // The running total covers every plan month, not just whole years.
    for (int m = 1; m <= figures.months(); ++m) {
        running += figures.month(M::FreeCashFlow, m);
        if (running < Money())
            lastNegative = m;
    }
    // If the total is never negative, there is nothing to recover. If it is still negative at the
    // last month, the investment is not recovered. Otherwise, if it is negative until month 14,
    // payback is month 15, even when it dipped and recovered earlier.
    if (lastNegative == 0) {
        p.payback = ProjectReturn::Payback::NothingToRecover;
    } else if (lastNegative == figures.months()) {
        p.payback = ProjectReturn::Payback::NotRecovered;
    } else {
        p.payback = ProjectReturn::Payback::InMonth;
        p.paybackMonth = lastNegative + 1;
    }
    return p;
}

QString breakEvenNote(const BreakEven &b, Country country)
{
    switch (b.gap) {
    case BreakEven::Gap::None:
        break;
    case BreakEven::Gap::NoSales:
        return QStringLiteral("Sin ventas en el año no hay umbral de rentabilidad.");
    case BreakEven::Gap::NoMargin:
        // The variant's terms are lowered so that they read inside the sentence.
        return QStringLiteral("El %1 iguala o supera a las ventas: ningún volumen de ventas cubre los %2.")
            .arg(term(Term::CostOfSales, country).toLower(), term(Term::FixedCosts, country).toLower());
    }
    return {};
}

ScenarioOutcome scenarioOutcome(Scenario scenario, const ScenarioAdjustments &adjustments, const PlanFigures &figures,
                                double discountRatePercent)
{
    using F = PlanFigures::Year;
    using M = PlanFigures::Month;
    ScenarioOutcome o;
    o.scenario = scenario;
    o.adjustments = adjustments;
    const int years = figures.years();
    o.years.resize(size_t(years + 1));
    o.cashByMonth.assign(size_t(figures.months() + 1), Money());
    for (int m = 1; m <= figures.months(); ++m)
        o.cashByMonth[size_t(m)] = figures.month(M::CashBalance, m);
    for (int y = 1; y <= years; ++y) {
        ScenarioOutcome::Year &year = o.years[size_t(y)];
        year.sales = figures.year(F::Sales, y);
        year.profitBeforeTax = figures.year(F::ProfitBeforeTax, y);
        year.lowestCashMonth = FirstMonthOfYear(y);
        // The search starts at the year's first month. The strict < in the loop keeps the earliest
        // month when several months tie for the lowest cash.
        year.lowestCash = figures.month(M::CashBalance, year.lowestCashMonth);
        for (int m = FirstMonthOfYear(y) + 1; m <= 12 * y; ++m) {
            if (figures.month(M::CashBalance, m) < year.lowestCash) {
                year.lowestCash = figures.month(M::CashBalance, m);
                year.lowestCashMonth = m;
            }
        }
        // The break-even point is worked out from the same figures, so it reflects whatever
        // figures the caller passes for this scenario.
        year.breakEven = breakEvenOfYear(figures, y);
    }
    o.project = projectReturn(figures, discountRatePercent);
    return o;
}

} // namespace veltaro
