#pragma once

#include "planfixture.h"

#include <QString>

namespace veltaro::test {

// What a generated plan holds, for reports.
struct RandomPlanSummary
{
    int years = 0;
    int salesLines = 0;
    int expenses = 0;
    int staffRows = 0;
    int loans = 0;
    int investments = 0;
    int grants = 0;
    QString dimension;
    bool large = false;          // amounts near the limits of the fields
    int deletedMembers = 0;      // members of the price dimension deleted through the rules
    QString describe() const;
};

// Options of a generated plan. Each seed gives another plan; scale multiplies its size
// (products, expenses, staff, funding, investments) for the benchmarks.
struct RandomPlanOptions
{
    quint32 seed = 1;
    int scale = 1;
    // Plan years; 0 draws 1 to 5.
    int years = 0;
};

// Fills a fixture plan with rows drawn at random but consistent as the data rules keep them:
// every price has its sales rows (one per plan year when sales are entered per year) and
// evolution rows, every expense, department and sales row its evolution rows, staff rows per
// year when staff is entered per year, loans with their instalment. It covers every sales mode
// and price dimension, sales in amounts, both staff modes, every periodicity, investments paid
// over months across year ends and beyond the horizon, loans, capital, grants tied to
// investments or not, and long payment and collection periods. It also makes the shapes users
// can make that the statements once got wrong: repeated product names, prices of 0,
// investments without a kind, members of the dimension deleted through the data rules, and
// (one plan in ten) amounts near the limits of their fields.
RandomPlanSummary FillRandomPlan(PlanFixture &f, const RandomPlanOptions &options);

} // namespace veltaro::test
