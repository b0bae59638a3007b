// The statements of generated plans: a full recalculation followed by every result table, how
// that grows when the whole plan doubles, each kind of table on its own, and reading a table
// cell by cell as a renderer does. The plans are those of the recalculation benchmark.
#include "benchplan.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;
using veltaro::test::PlanFixture;

namespace {

// A generated plan with its tables created.
struct Statements
{
    explicit Statements(const PlanSize &size) : plan(buildPlan(size)), mgr(std::make_unique<TTablesMgr>(plan->dtm()))
    {
        mgr->CreateTables();
    }
    // The recalculation and every table, as the report does for a whole plan.
    void everything()
    {
        mgr->Invalidate();
        mgr->Refresh();
        for (int i = 0; i < mgr->TableCount(); ++i)
            mgr->GetTable(mgr->GetTableAt(i)->Id(), true);
        for (int i = 0; i < mgr->TableCount(); ++i) {
            TResultTable *t = mgr->GetTableAt(i);
            if (!t->Valid())
                t->Calculate();
        }
    }
    std::unique_ptr<PlanFixture> plan;
    std::unique_ptr<TTablesMgr> mgr;
};

void setCounters(benchmark::State &state, const PlanSize &size, TTablesMgr &mgr)
{
    state.counters["lines"] = size.lines;
    state.counters["tables"] = mgr.TableCount();
}

void BM_RefreshAndEveryTable(benchmark::State &state)
{
    const PlanSize size = sizeForLines(int(state.range(0)));
    Statements s(size);
    s.everything();
    for (auto _ : state)
        s.everything();
    setCounters(state, size, *s.mgr);
}
BENCHMARK(BM_RefreshAndEveryTable)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every part of the plan doubles from one run to the next.
void BM_RefreshAndEveryTableDoubling(benchmark::State &state)
{
    const int k = int(state.range(0));
    const PlanSize size = doubledSize(k);
    Statements s(size);
    s.everything();
    for (auto _ : state)
        s.everything();
    setCounters(state, size, *s.mgr);
}
BENCHMARK(BM_RefreshAndEveryTableDoubling)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The tables alone, after one recalculation.
void BM_EveryTable(benchmark::State &state)
{
    const PlanSize size = sizeForLines(int(state.range(0)));
    Statements s(size);
    s.everything();
    for (auto _ : state) {
        for (int i = 0; i < s.mgr->TableCount(); ++i)
            s.mgr->GetTableAt(i)->Calculate();
    }
    setCounters(state, size, *s.mgr);
}
BENCHMARK(BM_EveryTable)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One kind of table, the tables it reads being calculated already: monthly sales (1), annual
// sales (3), sales totals (4), monthly cash flow (5), annual cash flow (6), income statement (7),
// balance sheet (8), investments (9), asset masses (10), margin evolution (12), financing (13),
// valuation (14), ratios (15), a loan schedule (28), a depreciation schedule (30).
void BM_TableKind(benchmark::State &state)
{
    const int id = int(state.range(0));
    const PlanSize size = sizeForLines(int(state.range(1)));
    Statements s(size);
    s.everything();
    TResultTable *t = s.mgr->GetTable(id, true);
    for (auto _ : state)
        t->Calculate();
    state.SetLabel(t->GetTitle().toStdString());
    state.counters["rows"] = t->RowCount();
}
BENCHMARK(BM_TableKind)
    ->ArgsProduct({{1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 28, 30}, {100, 1000}})
    ->Unit(benchmark::kMicrosecond);

// Reading every cell of the largest table, as a renderer does.
void BM_ReadCells(benchmark::State &state)
{
    const PlanSize size = sizeForLines(int(state.range(0)));
    Statements s(size);
    s.everything();
    TResultTable *t = s.mgr->GetTable(1, true);
    for (auto _ : state) {
        for (int r = 0; r < t->RowCount(); ++r)
            for (int c = 0; c < t->ColCount(); ++c)
                benchmark::DoNotOptimize(t->GetCell(c, r));
    }
    state.counters["cells"] = double(t->RowCount()) * t->ColCount();
}
BENCHMARK(BM_ReadCells)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
