// The viability analysis on the generated plans of the statements benchmark: a plain refresh of
// the plan, against the refresh followed by the three scenarios (two of them full
// recalculations of their own) and the viability tables. The counter "refreshes" of the second
// is its time in plain refreshes, measured in the same run.
#include "benchplan.h"
#include "planviability.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace veltaro;
using namespace veltaro::bench;
using veltaro::test::PlanFixture;

namespace {

struct Plan
{
    explicit Plan(int lines) : fixture(buildPlan(sizeForLines(lines))), mgr(std::make_unique<TTablesMgr>(fixture->dtm()))
    {
        mgr->CreateTables();
        mgr->Refresh();
    }
    void refresh()
    {
        mgr->Invalidate();
        mgr->Refresh();
    }
    void viability()
    {
        refresh();
        for (int id = 31; id <= 35; ++id)
            benchmark::DoNotOptimize(mgr->GetTable(id, true));
    }
    std::unique_ptr<PlanFixture> fixture;
    std::unique_ptr<TTablesMgr> mgr;
};

double secondsOf(const std::function<void()> &work, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_PlainRefresh(benchmark::State &state)
{
    Plan plan(int(state.range(0)));
    for (auto _ : state)
        plan.refresh();
}
BENCHMARK(BM_PlainRefresh)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RefreshAndViability(benchmark::State &state)
{
    Plan plan(int(state.range(0)));
    plan.viability();
    for (auto _ : state)
        plan.viability();
    // The same work in plain refreshes, timed beside it (so that a loaded machine weighs on both).
    const double viability = secondsOf([&] { plan.viability(); }, 5);
    const double refresh = secondsOf([&] { plan.refresh(); }, 5);
    state.counters["refreshes"] = viability / refresh;
}
BENCHMARK(BM_RefreshAndViability)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every internal rate of a project's flows, changing sign every year: the scan covers the whole
// range of rates whatever the flows, so its time depends on the plan's years alone.
void BM_InternalRates(benchmark::State &state)
{
    std::vector<Money> flows{Money()};
    for (int y = 1; y <= state.range(0); ++y)
        flows.push_back(Money::fromUnits(y % 2 == 1 ? 100000 : -230000));
    for (auto _ : state)
        benchmark::DoNotOptimize(internalRates(flows));
}
BENCHMARK(BM_InternalRates)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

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
