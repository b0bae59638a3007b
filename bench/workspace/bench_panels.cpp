// Typing a value into a data panel on the 100-line plan and seeing the statements follow: the
// post (with its data rules), the recalculation with the income statement, and the redraw of
// the panel's grid. A frame is about 16 ms.
// Run from the build folder: build/bin/bench_panels (it finds the template beside itself).
#include "benchplan.h"
#include "texpensespanel.h"
#include "tproductspanel.h"
#include "tsalespanel.h"
#include "ttablesmgr.h"
#include "tworkerspanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;

namespace {

// A panel of the generated plan on show, with the plan's tables calculated once.
struct PanelOnShow
{
    explicit PanelOnShow(int tag, int lines)
        : plan(buildPlan(sizeForLines(lines))), mgr(std::make_unique<TTablesMgr>(plan->dtm()))
    {
        mgr->CreateTables();
        mgr->Refresh();
        ctx.dtm = &plan->dtm();
        ctx.messages = &plan->plan().messages;
        ctx.tables = mgr.get();
        auto *lay = new QVBoxLayout(&host);
        lay->setContentsMargins(0, 0, 0, 0);
        host.resize(1400, 800);
        switch (tag) {
        case 2: {
            auto *p = new TProductsPanel(ctx);
            grid = p->pricesGrid();
            field = QStringLiteral("Venta");
            panel.reset(p);
            break;
        }
        case 3: {
            auto *p = new TSalesPanel(ctx);
            grid = p->salesGrid();
            field = QStringLiteral("Mes1");
            panel.reset(p);
            break;
        }
        case 4: {
            auto *p = new TExpensesPanel(ctx);
            grid = p->expensesGrid();
            field = QStringLiteral("Importe");
            panel.reset(p);
            break;
        }
        default: {
            auto *p = new TWorkersPanel(ctx);
            grid = p->staffGrid();
            // The headcount tab on show, as when a user types into it.
            p->tabs()->setCurrentWidget(grid);
            field = QStringLiteral("Mes1");
            panel.reset(p);
            break;
        }
        }
        panel->ShowIn(&host);
        host.show();
        QApplication::processEvents();
    }
    ~PanelOnShow() { panel->HidePanel(); }

    // One value typed into the first row of the grid, posted as leaving the cell's row does.
    void enter(int value)
    {
        PlanTableModel *m = grid->model();
        const int col = m->columnOf(field);
        const QModelIndex idx = grid->gridIndex(0, col);
        grid->view()->model()->setData(idx, QString::number(value));
        grid->table().post();
    }
    void follow()
    {
        mgr->Refresh();
        mgr->GetTable(7);
        grid->view()->viewport()->repaint();
    }

    std::unique_ptr<test::PlanFixture> plan;
    std::unique_ptr<TTablesMgr> mgr;
    WorkspaceContext ctx;
    QWidget host;
    std::unique_ptr<TDataPanel> panel;
    TDataGrid *grid = nullptr;
    QString field;
};

const char *panelName(int tag)
{
    switch (tag) {
    case 2: return "precios";
    case 3: return "ventas";
    case 4: return "gastos";
    default: return "personal";
    }
}

void BM_EnterValueAndFollow(benchmark::State &state)
{
    const int tag = int(state.range(0));
    PanelOnShow s(tag, int(state.range(1)));
    state.SetLabel(panelName(tag));
    int value = 11;
    for (auto _ : state) {
        s.enter(value++);
        s.follow();
    }
    state.counters["rows"] = s.grid->model()->rowCount();
}
BENCHMARK(BM_EnterValueAndFollow)
    ->ArgsProduct({{2, 3, 4, 5}, {100}})
    ->Unit(benchmark::kMillisecond);

// The post alone, with its rules, and the redraw alone: where the time goes.
void BM_EnterValue(benchmark::State &state)
{
    const int tag = int(state.range(0));
    PanelOnShow s(tag, 100);
    state.SetLabel(panelName(tag));
    int value = 11;
    for (auto _ : state)
        s.enter(value++);
}
BENCHMARK(BM_EnterValue)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_RedrawGrid(benchmark::State &state)
{
    const int tag = int(state.range(0));
    PanelOnShow s(tag, 100);
    state.SetLabel(panelName(tag));
    for (auto _ : state)
        s.grid->view()->viewport()->repaint();
}
BENCHMARK(BM_RedrawGrid)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VELTARO_TEST_BIN"))
        qputenv("VELTARO_TEST_BIN", QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
