#pragma once

#include "country.h"
#include "datarules.h"
#include "planfigures.h"
#include "planperiod.h"

#include <QString>

#include <vector>

namespace veltaro {

class Database;

// What a plan is checked against before it goes to a lender: the lowest debt-service coverage
// and the lowest contribution of the owners that a bank usually accepts. The plan stores them
// (Empresa.CoberturaMínima, Empresa.AportaciónMínima); a plan without them, or with them empty,
// reads the defaults: a coverage of 1,2 and 25 % of the first year's investments.
struct DiagnosisSettings
{
    static constexpr double DefaultCoverage = 1.2;
    static constexpr double DefaultContribution = 25;

    double minCoverage = DefaultCoverage;
    double minContribution = DefaultContribution; // percent

    static DiagnosisSettings read(Database &db);
    // The Spanish sentence that refuses the first value out of its range (the data rules'
    // ranges); empty when both are within.
    QString problem() const;
};

// How a finding weighs: a plan a lender would turn down as it stands, a point a lender will ask
// about, or a check that the plan passes.
enum class Severity { Blocks, Warns, Passes };
// "bloquea", "aviso", "correcto".
QString severityName(Severity severity);

// The checks, in the order they are made.
enum class DiagnosisCheck {
    NegativeCash,            // months whose cash ends below zero (blocks)
    DebtCoverage,            // debt-service coverage below the minimum in a year with instalments
    OwnersContribution,      // the owners' capital against the first year's investments
    WorkingCapital,          // negative working capital at a year end
    BreakEven,               // the last plan year's sales below its break-even point
    NetPresentValue,         // the project's net present value below 0
    EquityAgainstCapital,    // equity below the legal share of the share capital (blocks)
    InstalmentsBeforeSales,  // loan instalments paid before the first sale
};
// A short name for files and scripts: "tesoreria", "cobertura", …
QString checkKey(DiagnosisCheck check);

// The data panels where what a finding points at is changed (the tags of the data group).
enum class DataPanel { None = 0, Products = 2, Sales = 3, Expenses = 4, Staff = 5, Investments = 6, Funding = 7 };
// "Precios", "Ventas", "Gastos", "Personal", "Inversiones", "Financiación".
QString dataPanelName(DataPanel panel);

// One finding: the check, its weight, a plain sentence with the plan's figures in the variant's
// formats, and what to change where. A check that passes has nothing to change.
struct Finding
{
    DiagnosisCheck check = DiagnosisCheck::NegativeCash;
    Severity severity = Severity::Passes;
    QString title;
    QString text;
    QString change;
    DataPanel panel = DataPanel::None;
};

struct PlanDiagnosis
{
    // Most serious first; checks of the same weight in the order they are made.
    std::vector<Finding> findings;

    bool blocks() const { return count(Severity::Blocks) > 0; }
    int count(Severity severity) const;
    // "1 comprobación bloquea, 2 avisos y 5 correctas".
    QString summary() const;
};

// Checks the plan's figures. The rules, with their figures:
// - cash: every month whose cash balance ends below 0 blocks; the finding gives how many, the
//   lowest balance and its month;
// - coverage: each plan year with loan instalments whose debt-service coverage (planlender.h)
//   is below the minimum warns; a plan without instalments passes;
// - owners' contribution: the capital received in the first year below the minimum percentage
//   of the first year's investments (VAT excluded) warns; without investments it passes;
// - working capital: a year end with current assets below current liabilities (the loans'
//   next twelve months among them) warns;
// - break-even: the last plan year's sales below its break-even sales, or a last year without
//   sales or without a contribution margin, warns;
// - net present value: the project's flows (planviability.h) discounted at the rate given
//   adding up below 0 warn;
// - equity: a year end with share capital whose equity (the abbreviated model's, after tax) is
//   below half of it blocks: a cause of dissolution of a Spanish company. In Mexico the cause
//   is the loss of two thirds of the share capital, so equity below a third of it blocks;
//   a plan without share capital passes;
// - instalments before sales: loan instalments paid in months before the first month with
//   sales (or in a plan without sales) warn.
// Nothing divides by 0: a check without the figures it needs passes and says why.
PlanDiagnosis diagnosePlan(const PlanFigures &figures, const PlanCalendar &calendar, Country country,
                           double discountRatePercent, const DiagnosisSettings &settings);

} // namespace veltaro
