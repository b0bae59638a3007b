// Full recalculation of generated plans of growing size: time per sales-line-month, and how the
// time grows when the whole plan doubles.
#include "benchplan.h"
#include "tengine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;
using veltaro::test::PlanFixture;

namespace {

void setCounters(benchmark::State &state, const PlanSize &size)
{
    state.counters["lines"] = size.lines;
    state.counters["line_months"] = size.lines * 60;
    // Seconds per sales-line-month of the whole recalculation.
    state.counters["per_line_month"] = benchmark::Counter(
        double(size.lines) * 60, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Recalculate(benchmark::State &state)
{
    const PlanSize size = sizeForLines(int(state.range(0)));
    auto plan = buildPlan(size);
    TEngine engine(plan->dtm());
    engine.Refresh();
    for (auto _ : state) {
        engine.Refresh();
        benchmark::DoNotOptimize(engine.BAI().Profit(5));
    }
    setCounters(state, size);
}
BENCHMARK(BM_Recalculate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every part of the plan doubles from one run to the next.
void BM_RecalculateDoubling(benchmark::State &state)
{
    const int k = int(state.range(0));
    const PlanSize size = doubledSize(k);
    auto plan = buildPlan(size);
    TEngine engine(plan->dtm());
    engine.Refresh();
    for (auto _ : state) {
        engine.Refresh();
        benchmark::DoNotOptimize(engine.BAI().Profit(5));
    }
    setCounters(state, size);
}
BENCHMARK(BM_RecalculateDoubling)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The sales engine alone.
void BM_SalesRebuild(benchmark::State &state)
{
    const PlanSize size = sizeForLines(int(state.range(0)));
    auto plan = buildPlan(size);
    TEngine engine(plan->dtm());
    engine.Refresh();
    for (auto _ : state) {
        engine.Sales().Rebuild();
        benchmark::DoNotOptimize(engine.Sales().YearSales(5));
    }
    setCounters(state, size);
}
BENCHMARK(BM_SalesRebuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The plans start from the template beside the program.
    useTemplateBesideProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
