// A table tab of a report panel on screen: the result table set into the item view and the view
// painted at a window's size, for the largest tables of the 100-line generated plan (monthly
// sales, annual cash flow, income statement, balance sheet). The rich-text rendering of the same
// tables, which the view replaced on screen, is measured by bench_rendering (BM_DrawOneTab).
#include "benchplan.h"
#include "tresulttable.h"
#include "ttablesmgr.h"
#include "ttableview.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;

namespace {

struct Plan100
{
    Plan100() : plan(buildPlan(sizeForLines(100))), mgr(std::make_unique<TTablesMgr>(plan->dtm()))
    {
        mgr->CreateTables();
        mgr->Refresh();
    }
    std::unique_ptr<test::PlanFixture> plan;
    std::unique_ptr<TTablesMgr> mgr;
};

Plan100 &plan100()
{
    static Plan100 p;
    return p;
}

void BM_ShowTableTab(benchmark::State &state)
{
    Plan100 &p = plan100();
    TResultTable *t = p.mgr->GetTable(int(state.range(0)), true);
    if (!t || !t->HasTable()) {
        state.SkipWithError("the table has no table view");
        return;
    }
    if (!t->Valid())
        t->Calculate();
    TTableView view;
    view.resize(1200, 800);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.showTable(*t);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(t->GetTitle().toStdString() + " (" + std::to_string(t->RowCount()) + " filas)");
}
BENCHMARK(BM_ShowTableTab)->Arg(1)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// Every table tab of the plan, one after another: the slowest one is what a user waits for.
void BM_EveryTableTab(benchmark::State &state)
{
    Plan100 &p = plan100();
    TTableView view;
    view.resize(1200, 800);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    int tabs = 0;
    for (auto _ : state) {
        tabs = 0;
        for (int i = 0; i < p.mgr->TableCount(); ++i) {
            TResultTable *t = p.mgr->GetTableAt(i);
            if (!t->HasTable())
                continue;
            if (!t->Valid())
                t->Calculate();
            view.showTable(*t);
            view.render(&image);
            ++tabs;
        }
    }
    state.counters["tabs"] = tabs;
}
BENCHMARK(BM_EveryTableTab)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useTemplateBesideProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
