#pragma once
// The generated plans the benchmarks measure: the same plan shapes for the recalculation, the
// statements and their rendering, so their figures can be compared.
#include "planfixture.h"

#include <memory>

namespace veltaro::bench {

struct PlanSize
{
    int lines;
    int expenses;
    int positions;
    int loans;
    int investments;
};

// A five-year plan with prices by channel (two channels per product), sales detailed for every
// year, price evolutions, expenses of every periodicity with evolutions, staff in a few
// departments, loans and investments.
std::unique_ptr<test::PlanFixture> buildPlan(const PlanSize &size);

// 10 lines with 50 expenses, 20 positions and 10 loans and investments, up to 1 000 lines with
// 500, 200 and 100; the others grow with the square root of the lines.
PlanSize sizeForLines(int lines);

// Every part of the plan k times the size of 100 lines.
PlanSize doubledSize(int k);

// Points the plan fixture at the template beside the program when nothing else is set.
void useTemplateBesideProgram();

} // namespace veltaro::bench
