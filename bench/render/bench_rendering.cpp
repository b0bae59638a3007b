// Drawing the statements of a generated plan as a report does: every result table inserted
// into a rich-text document, and every chart built on an off-screen chart, after one
// recalculation. Also one table and one chart alone, the cost of switching to a tab.
#include "benchplan.h"
#include "chartbuilder.h"
#include "tablerenderer.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QApplication>
#include <QChart>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;

namespace {

// A generated plan with every table calculated.
struct Report
{
    explicit Report(int lines) : plan(buildPlan(sizeForLines(lines))), mgr(std::make_unique<TTablesMgr>(plan->dtm()))
    {
        mgr->CreateTables();
        mgr->Refresh();
        for (int i = 0; i < mgr->TableCount(); ++i) {
            TResultTable *t = mgr->GetTableAt(i);
            if (!t->Valid())
                t->Calculate();
        }
    }
    std::unique_ptr<test::PlanFixture> plan;
    std::unique_ptr<TTablesMgr> mgr;
};

void BM_InsertEveryTable(benchmark::State &state)
{
    Report r(int(state.range(0)));
    int tables = 0;
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        tables = 0;
        for (int i = 0; i < r.mgr->TableCount(); ++i) {
            TResultTable *t = r.mgr->GetTableAt(i);
            if (!t->HasTable())
                continue;
            InsertTable(*t, cursor);
            ++tables;
        }
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.counters["tables"] = tables;
}
BENCHMARK(BM_InsertEveryTable)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BuildEveryChart(benchmark::State &state)
{
    Report r(int(state.range(0)));
    TOffscreenChart chart;
    int charts = 0;
    for (auto _ : state) {
        charts = 0;
        for (int i = 0; i < r.mgr->TableCount(); ++i) {
            TResultTable *t = r.mgr->GetTableAt(i);
            if (!t->HasChart())
                continue;
            chart.build(*t);
            ++charts;
        }
        benchmark::DoNotOptimize(chartHasSeries(chart.chart()));
    }
    state.counters["charts"] = charts;
}
BENCHMARK(BM_BuildEveryChart)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// One view, as a report panel draws it when its tab is chosen: the tables of monthly sales (1,
// the largest), annual cash flow (6), income statement (7) and balance sheet (8); the charts of
// monthly sales, annual cash flow, assets (10) and margins (12).
void BM_DrawOneTab(benchmark::State &state)
{
    Report r(100);
    TResultTable *t = r.mgr->GetTable(int(state.range(0)), true);
    const bool asChart = state.range(1) != 0;
    if (asChart ? !t->HasChart() : !t->HasTable()) {
        state.SkipWithError("the table has no such view");
        return;
    }
    TOffscreenChart chart;
    for (auto _ : state) {
        if (asChart) {
            chart.build(*t);
            benchmark::DoNotOptimize(chart.toImage().sizeInBytes());
        } else {
            QTextDocument doc;
            QTextCursor cursor(&doc);
            InsertTable(*t, cursor);
            doc.setPageSize(QSizeF(1200, 800));
            benchmark::DoNotOptimize(doc.pageCount());
        }
    }
    state.SetLabel(t->GetTitle().toStdString() + (asChart ? " (gráfico)" : " (tabla)"));
}
BENCHMARK(BM_DrawOneTab)
    ->Args({1, 0})->Args({6, 0})->Args({7, 0})->Args({8, 0})
    ->Args({1, 1})->Args({6, 1})->Args({10, 1})->Args({12, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Charts and documents need a GUI application; no display is needed to measure them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useTemplateBesideProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
