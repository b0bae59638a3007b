#pragma once

#include "country.h"
#include "datarules.h"
#include "planfigures.h"
#include "plansettings.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace veltaro {

class Database;

// The viability analysis of a plan: the break-even point of every plan year, the return of the
// project as a whole (its own cash flows, their net present value, internal rate of return and
// payback month), and the plan recalculated under a pessimistic and an optimistic scenario.
// Everything here is worked out from typed figures (PlanFigures); nothing reads a table.

// The three scenarios, in the order they are shown.
enum class Scenario { Pessimistic, Realistic, Optimistic };
constexpr std::array<Scenario, 3> AllScenarios = {Scenario::Pessimistic, Scenario::Realistic, Scenario::Optimistic};
// "Pesimista", "Realista", "Optimista".
QString scenarioName(Scenario scenario);

// What the plan stores for its viability analysis (Empresa.TasaDescuento and the Esc… fields):
// the yearly discount rate of the project's flows and the adjustments of the two scenarios
// besides the plan itself. A plan that has none of them (made before they existed) reads the
// defaults: 10 %, the pessimistic scenario selling 20 % fewer units and the optimistic one
// 20 % more.
struct ViabilitySettings
{
    static constexpr double DefaultDiscountRate = 10;
    static constexpr double MinRate = DataRules::MinDiscountRate;
    static constexpr double MaxRate = DataRules::MaxDiscountRate;
    static constexpr double MinAdjustment = -100;
    static constexpr double MaxAdjustment = 1000;

    double discountRate = DefaultDiscountRate; // percent a year
    ScenarioAdjustments pessimistic{-20, 0, 0, 0};
    ScenarioAdjustments optimistic{20, 0, 0, 0};

    // The adjustments of a scenario (none for the realistic one).
    ScenarioAdjustments adjustments(Scenario scenario) const;

    // The settings of the plan's first Empresa row; an empty field, or a plan without the
    // fields, gives the default of that field.
    static ViabilitySettings read(Database &db);

    // The Spanish sentence that refuses the first value out of range (discount rate 0 … 100 %,
    // adjustments −100 … 1 000 %); empty when every value is within.
    QString problem() const;
    // The data rules' sentence: the rate is judged alike wherever it is written.
    static QString rateProblem(double rate);
    // `what` names the adjustment as the dialog does ("Unidades vendidas").
    static QString adjustmentProblem(Scenario scenario, const QString &what, double value);
};

// The break-even point of one plan year. Fixed costs are every cost of the income statement
// but the cost of sales and the corporate tax: staff, expenses, depreciation and financial
// costs. The contribution margin ratio is 1 − cost of sales / sales; the break-even sales are
// the fixed costs divided by it, and the margin of safety is what the sales exceed them by.
// Without sales, or with a ratio that is not positive, there is no break-even point (no
// division by zero, never a negative point): `gap` says why. Fixed costs of 0 or less break
// even at 0.
struct BreakEven
{
    Money sales;
    Money costOfSales;
    Money fixedCosts;
    std::optional<double> contributionRatio; // a fraction; none without sales
    std::optional<Money> breakEvenSales;      // the break-even sales
    std::optional<Money> safetyMargin;        // sales − break-even sales
    std::optional<double> safetyMarginPercent; // of the sales
    enum class Gap { None, NoSales, NoMargin };
    Gap gap = Gap::None;

    // The total costs at a sales volume: fixed costs plus the cost of sales in proportion.
    Money totalCostsAt(Money volume) const;
};
BreakEven breakEvenOfYear(const PlanFigures &figures, int year);
// Why a year has no break-even point, in the variant's words; empty when it has one.
QString breakEvenNote(const BreakEven &b, Country country);

// The project's own return. Its flow is the plan's cash flow without the capital and loans
// received and without the loan instalments (principal and interest) and dividends paid
// (PlanFigures::Month::FreeCashFlow). The flow of plan year y is discounted by (1 + r)^y, as
// if it came at the end of the year; an internal rate of return is a rate at which those
// discounted flows add up to 0, found numerically, and exists only when the flows change sign.
// Flows that change sign more than once may have several such rates, and then none of them
// alone says what the project returns; the modified rate is always one: the negative flows
// financed and the positive ones reinvested at the discount rate.
// The payback month is the first month from which the flows added up since the start are no
// longer negative.
struct ProjectReturn
{
    enum class Payback { InMonth, NotRecovered, NothingToRecover };

    double discountRate = 0;           // percent
    std::vector<Money> flows;          // by plan year, [0] unused
    std::vector<Money> cumulative;     // by plan year, [0] unused
    std::vector<Money> discounted;     // by plan year, [0] unused
    Money npv;
    std::vector<double> irrs;          // percent, ascending; none, one, or several
    std::optional<double> mirr;        // percent; none unless the flows change sign
    Payback payback = Payback::NothingToRecover;
    int paybackMonth = 0;              // plan month, for Payback::InMonth
};
ProjectReturn projectReturn(const PlanFigures &figures, double discountRatePercent);

// The net present value of flows of plan years 1 … n ([0] unused) at a rate in percent.
long double presentValue(const std::vector<Money> &flows, long double ratePercent);
// Every internal rate of return of those flows, in percent, ascending: each rate between
// −99,99 % and 1 000 % at which the present value changes sign (scanned in steps of 0,01 %,
// then narrowed by bisection far below a hundredth of a percent), and above 1 000 % the first
// such rate up to 1 000 000 %. None when the flows never change sign. A rate at which the
// present value only touches 0 without changing sign is not found.
std::vector<double> internalRates(const std::vector<Money> &flows);
// The modified internal rate of return of those flows, in percent, with negative flows
// financed and positive flows reinvested at the rate given: the rate at which the present
// value of the negative flows at the start of year 1 grows, over the n years of the plan, into
// the value of the positive flows at the end of year n, (FV⁺ / −PV⁻)^(1/n) − 1. It is above
// the rate given exactly when the net present value at that rate is positive. None unless the
// flows have both signs.
std::optional<double> modifiedInternalRate(const std::vector<Money> &flows, double ratePercent);

// What the comparison of scenarios shows of one scenario.
struct ScenarioOutcome
{
    struct Year
    {
        Money sales;
        Money profitBeforeTax;
        Money lowestCash;     // the lowest cash at the end of a month of the year
        int lowestCashMonth = 0; // that month (plan month)
        BreakEven breakEven;
    };
    Scenario scenario = Scenario::Realistic;
    ScenarioAdjustments adjustments;
    std::vector<Year> years;      // by plan year, [0] unused
    std::vector<Money> cashByMonth; // the cash at the end of every plan month, [0] unused
    ProjectReturn project;
};
ScenarioOutcome scenarioOutcome(Scenario scenario, const ScenarioAdjustments &adjustments, const PlanFigures &figures,
                                double discountRatePercent);

} // namespace veltaro
