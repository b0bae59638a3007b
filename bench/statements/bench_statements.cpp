// The statements of generated plans: a full recalculation followed by every result table, how
// that grows when the whole plan doubles, each kind of table on its own, and reading a table
// cell by cell as a renderer does. The plans are those of the recalculation benchmark.
#include "planfixture.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace veltaro;
using veltaro::test::PlanFixture;

namespace {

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
// departments, loans and investments (the recalculation benchmark's plans).
std::unique_ptr<PlanFixture> buildPlan(const PlanSize &size)
{
    auto f = std::make_unique<PlanFixture>();
    f->exec(QStringLiteral("BEGIN"));
    f->setCompany({{QStringLiteral("AñosPlan"), 5},
                   {QStringLiteral("PreciosPor"), QStringLiteral("C")},
                   {QStringLiteral("VentasPor"), QStringLiteral("5")},
                   {QStringLiteral("PagasExtra"), 2},
                   {QStringLiteral("SSEmpresa"), 30.0},
                   {QStringLiteral("IRPF"), 15.0},
                   {QStringLiteral("ImpuestoSociedad"), 25.0},
                   {QStringLiteral("GastosFinancieros"), 1.0},
                   {QStringLiteral("BeneficioRepartir"), 30.0},
                   {QStringLiteral("EvoluciónSueldos"), 2.0}});
    const qint64 channels[2] = {f->addMember(QStringLiteral("Canal"), QStringLiteral("Tienda")),
                                f->addMember(QStringLiteral("Canal"), QStringLiteral("Web"))};
    qint64 productId = 0;
    for (int line = 0; line < size.lines; ++line) {
        if (line % 2 == 0)
            productId = f->addProduct(QStringLiteral("Producto %1").arg(line / 2));
        const qint64 member = channels[line % 2];
        const qint64 price = f->addPrice({.product = productId, .member = member,
                                          .compra = Money::fromRaw(50000 + 37 * line), .venta = Money::fromRaw(129900 + 53 * line),
                                          .stockInicial = line % 7 * 10, .periodoPago = 30 * (line % 3),
                                          .periodoCobro = 15 * (line % 5), .perMedAlmacen = 10 * (line % 4)});
        f->addCost(price, Money::fromRaw(2500));
        for (int y = 2; y <= 5; ++y)
            f->addPriceEvolution(price, y, 2.5 + line % 3, -0.5);
        for (int y = 1; y <= 5; ++y) {
            std::array<qint64, 12> months;
            for (int k = 0; k < 12; ++k)
                months[size_t(k)] = 10 + (line * 7 + k * 3 + y) % 40;
            f->addSales({.product = productId, .year = y, .months = months, .member = member});
        }
    }
    for (int e = 0; e < size.expenses; ++e) {
        const qint64 g = f->addExpense({.group = 2 + e % 5, .importe = Money::fromRaw(1000000 + 1111 * e),
                                        .mes = 1 + e % 24, .plazoPago = 30 * (e % 3), .periodicidad = 2 + e % 7});
        for (int y = 2; y <= 5; ++y)
            f->addExpenseEvolution(g, y, 3);
    }
    qint64 departments[4];
    for (int d = 0; d < 4; ++d) {
        departments[d] = f->addDepartment(QStringLiteral("Departamento %1").arg(d));
        for (int y = 2; y <= 5; ++y)
            f->addStaffEvolution(departments[d], y, 10);
    }
    for (int p = 0; p < size.positions; ++p) {
        const qint64 pos = f->addPosition({.department = departments[p % 4], .sueldo = Money::fromRaw(15000000 + 7000 * p)});
        f->addStaff({.position = pos, .months = PlanFixture::each(1 + p % 3)});
    }
    for (int l = 0; l < size.loans; ++l)
        f->addFunding({.tipo = 1, .importe = Money::fromRaw(200000000 + 10000 * l), .mes = 1 + l % 30,
                       .plazo = 24 + l % 48, .interes = 4.5 + l % 3});
    for (int i = 0; i < size.investments; ++i)
        f->addInvestment({.importe = Money::fromRaw(50000000 + 90000 * i), .mes = 1 + i % 40,
                          .formaPago = 1 + i % 6, .amortizacion = 10.0 + i % 4 * 5});
    f->exec(QStringLiteral("COMMIT"));
    f->reread();
    return f;
}

// 10 lines with 50 expenses, 20 positions and 10 loans and investments; the others grow with
// the square root of the lines.
PlanSize sizeForLines(int lines)
{
    const double k = std::sqrt(lines / 10.0);
    return {lines, int(50 * k), int(20 * k), int(10 * k), int(10 * k)};
}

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
    const PlanSize size{100 * k, 50 * k, 20 * k, 10 * k, 10 * k};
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
    if (qEnvironmentVariableIsEmpty("VELTARO_TEST_BIN"))
        qputenv("VELTARO_TEST_BIN", QCoreApplication::applicationDirPath().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
