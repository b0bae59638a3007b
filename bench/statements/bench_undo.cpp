// Undo and redo of one price edit on the plan of 100 lines: the step applied, the rows brought
// into the table objects and the notices told (the tables manager marks its tables stale, a
// view listening to the prices hears of the row), and for comparison the post of the edit itself,
// which now also records its changeset.
#include "benchplan.h"
#include "planundo.h"
#include "tdtm.h"
#include "ttablesmgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;
using veltaro::test::PlanFixture;

namespace {

// What a price grid does with a notice: it looks the rows up.
struct PriceView
{
    int rows = 0;
    void told(const TNotifySender &s) { rows += int(s.inserted.size() + s.updated.size() + s.deleted.size()); }
};

struct UndoPlan
{
    UndoPlan() : plan(buildPlan(sizeForLines(100))), mgr(std::make_unique<TTablesMgr>(plan->dtm()))
    {
        Tdtm &d = plan->dtm();
        mgr->CreateTables();
        mgr->Refresh();
        d.AddTableListener(*d.tblPrecio, TListener::of<&PriceView::told>(&view));
        d.tblPrecio->first();
        price = d.tblPrecio->currentKey();
    }
    ~UndoPlan() { plan->dtm().RemoveListenersOf(&view); }

    void editPrice()
    {
        PlanTable &p = *plan->dtm().tblPrecio;
        p.locateKey(price);
        p.edit();
        p.field(QStringLiteral("Venta")).setMoney(Money::fromUnits(100 + (++edits % 50)));
        p.post();
    }

    std::unique_ptr<PlanFixture> plan;
    std::unique_ptr<TTablesMgr> mgr;
    PriceView view;
    qint64 price = 0;
    int edits = 0;
};

void BM_UndoPriceEdit(benchmark::State &state)
{
    UndoPlan u;
    PlanUndo &undo = u.plan->dtm().undoRedo();
    for (auto _ : state) {
        state.PauseTiming();
        u.editPrice();
        state.ResumeTiming();
        undo.undo();
    }
    state.counters["rows told"] = benchmark::Counter(u.view.rows, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UndoPriceEdit)->Unit(benchmark::kMicrosecond);

void BM_RedoPriceEdit(benchmark::State &state)
{
    UndoPlan u;
    PlanUndo &undo = u.plan->dtm().undoRedo();
    u.editPrice();
    for (auto _ : state) {
        state.PauseTiming();
        undo.undo();
        state.ResumeTiming();
        undo.redo();
    }
}
BENCHMARK(BM_RedoPriceEdit)->Unit(benchmark::kMicrosecond);

// The post a user makes, its cascade (the sales rows of the price) and its recording.
void BM_PostPriceEdit(benchmark::State &state)
{
    UndoPlan u;
    for (auto _ : state)
        u.editPrice();
}
BENCHMARK(BM_PostPriceEdit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    useTemplateBesideProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
