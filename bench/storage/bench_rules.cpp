// The data rules on a large plan: posting prices (with their sales and evolution rows) and
// changing the number of plan years from 5 to 3 and back.
// Run from the build folder: build/bin/bench_rules (it finds the template beside itself).

#include "planfiles.h"
#include "sqlitedb.h"
#include "tdatachange.h"
#include "testplan.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

using namespace veltaro;

namespace {

// Products 1 to 2 000 get a price with its sales and evolution rows. The next 10 000 get none, and
// BM_PriceInsert draws its new prices from them, one per iteration.
constexpr int kPricedProducts = 2000;
constexpr int kSpareProducts = 10000;

// 2 000 products with a price, 5 sales rows each (10 000) and every evolution row (8 000 for
// prices, 40 000 for sales); 10 000 more products without a price; 500 monthly expenses with
// their evolution rows; 50 departments of 4 positions with staff for every year (1 000 rows).
QString largePlan(const QString &dir)
{
    return test::writePlanFile(QDir(dir).filePath(QStringLiteral("grande.vtx")), [](Database &db) {
        db.exec(QStringLiteral("BEGIN"));
        Statement product = db.prepare(QStringLiteral("INSERT INTO Producto (Nombre, Orden, EnImportes) VALUES (?, ?, 0)"));
        Statement price = db.prepare(QStringLiteral(
            "INSERT INTO Precio (IdProducto, Compra, Venta, IVA, StockInicial, PeriodoPago, PeriodoCobro, PerMedAlmacen) "
            "VALUES (?, 100000, 250000, 21, 0, 30, 30, 0)"));
        Statement sale = db.prepare(QStringLiteral(
            "INSERT INTO Venta (IdProducto, Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, Mes9, Mes10, Mes11, Mes12, \"Año\") "
            "VALUES (?, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, ?)"));
        Statement priceEvolution = db.prepare(QStringLiteral(
            "INSERT INTO \"EvoluciónPrecio\" (IdPrecio, \"Año\", Procentaje, PorcentajeMargenBruto) VALUES (?, ?, 2, 0)"));
        Statement saleEvolution = db.prepare(QStringLiteral(
            "INSERT INTO \"EvoluciónVenta\" (IdVenta, \"Año\", Porcentaje) VALUES (?, ?, 0)"));
        for (int i = 1; i <= kPricedProducts + kSpareProducts; ++i) {
            product.bindAll({QStringLiteral("Producto %1").arg(i), i});
            product.run();
            // Products past kPricedProducts stop after their own row, with no price, sales or
            // evolution rows.
            if (i > kPricedProducts)
                continue;
            price.bind(1, i);
            price.run();
            // lastInsertId is read right after each insert, before the next insert replaces it, so
            // the evolution rows hang on the price just written. The same holds for saleId, id,
            // dep and pos below.
            const qint64 priceId = db.lastInsertId();
            for (int y = 2; y <= 5; ++y) {
                priceEvolution.bindAll({priceId, y});
                priceEvolution.run();
            }
            // Each price gets five sales rows with four evolution rows each: 2 000 × 5 = 10 000
            // sales rows and 10 000 × 4 = 40 000 evolution rows.
            for (int y = 1; y <= 5; ++y) {
                sale.bindAll({i, y});
                sale.run();
                const qint64 saleId = db.lastInsertId();
                for (int e = 2; e <= 5; ++e) {
                    saleEvolution.bindAll({saleId, e});
                    saleEvolution.run();
                }
            }
        }
        Statement expense = db.prepare(QStringLiteral(
            "INSERT INTO Gasto (IdGrupoGasto, IdPeriodicidad, Nombre, Importe, IVA, Mes, PlazoPago) VALUES (2, 2, ?, 5000000, 21, 1, 0)"));
        Statement expenseEvolution = db.prepare(QStringLiteral(
            "INSERT INTO \"EvoluciónGasto\" (IdGasto, \"Año\", Porcentaje) VALUES (?, ?, 2)"));
        // There are 500 expenses, each with four evolution rows for years 2 to 5, so 2 000 rows in
        // all.
        for (int i = 1; i <= 500; ++i) {
            expense.bind(1, QStringLiteral("Gasto %1").arg(i));
            expense.run();
            const qint64 id = db.lastInsertId();
            for (int y = 2; y <= 5; ++y) {
                expenseEvolution.bindAll({id, y});
                expenseEvolution.run();
            }
        }
        Statement department = db.prepare(QStringLiteral("INSERT INTO Departamento (Nombre) VALUES (?)"));
        Statement position = db.prepare(QStringLiteral(
            "INSERT INTO \"Posición\" (IdDepartamento, Nombre, SueldoBruto) VALUES (?, ?, 15000000)"));
        Statement staff = db.prepare(QStringLiteral(
            "INSERT INTO Personal (IdDepartamento, \"IdPosición\", \"Año\", Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, "
            "Mes9, Mes10, Mes11, Mes12) VALUES (?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
        Statement staffEvolution = db.prepare(QStringLiteral(
            "INSERT INTO \"EvoluciónPersonal\" (IdDepartamento, \"Año\", Porcentaje) VALUES (?, ?, 1)"));
        // Each department gets four staff evolution rows and four positions, and each position
        // gets staff for years 1 to 5: 50 × 4 × 5 = 1 000 staff rows.
        for (int i = 1; i <= 50; ++i) {
            department.bind(1, QStringLiteral("Departamento %1").arg(i));
            department.run();
            const qint64 dep = db.lastInsertId();
            for (int y = 2; y <= 5; ++y) {
                staffEvolution.bindAll({dep, y});
                staffEvolution.run();
            }
            for (int j = 1; j <= 4; ++j) {
                position.bindAll({dep, QStringLiteral("Puesto %1").arg(j)});
                position.run();
                const qint64 pos = db.lastInsertId();
                for (int y = 1; y <= 5; ++y) {
                    staff.bindAll({dep, pos, y});
                    staff.run();
                }
            }
        }
        // Five plan years match the years 1 to 5 written above. The COMMIT in the same call closes
        // the transaction opened by BEGIN.
        db.exec(QStringLiteral("UPDATE Empresa SET \"AñosPlan\" = 5, VentasPor = '5', PersonalAnual = 1; COMMIT"));
    });
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString &largePlanPath()
{
    // As a function-local static, the large plan is written once, on the first call, and every
    // benchmark then opens that same file.
    static const QString path = largePlan(folder().path());
    return path;
}

// Opens the large plan in the test plan; the benchmark is skipped when it does not open.
bool openLargePlan(test::TestPlan &plan, benchmark::State &state)
{
    if (plan.file->OpenFile(largePlanPath()))
        return true;
    state.SkipWithError("the plan does not open");
    return false;
}

// One post of an existing price: the sale price alternates, the sales rows stay.
void BM_PricePost(benchmark::State &state)
{
    test::TestPlan plan;
    if (!openLargePlan(plan, state))
        return;
    PlanTable &precio = *plan.dtm->tblPrecio;
    int i = 0;
    for (auto _ : state) {
        // The modulo cycles over the table's rows: after recordCount() posts, the edits start
        // again from row 0.
        precio.moveTo(i % precio.recordCount());
        precio.edit();
        // The sale price is set from text: 26 on odd iterations and 25 on even ones.
        precio.field(QStringLiteral("Venta")).setValue(i % 2 ? QStringLiteral("26") : QStringLiteral("25"));
        precio.post();
        ++i;
    }
    // Counting one item per iteration makes the report show posts per second.
    state.SetItemsProcessed(state.iterations());
    // Read after the loop, the counter shows how many sales rows the plan holds once all the posts
    // are done.
    state.counters["rows"] = double(plan.dtm->tblVenta->totalRowCount());
}

// One new price: its evolution rows, five sales rows and their evolution rows.
void BM_PriceInsert(benchmark::State &state)
{
    test::TestPlan plan;
    if (!openLargePlan(plan, state))
        return;
    PlanTable &precio = *plan.dtm->tblPrecio;
    // Counting starts at the last priced product, so the first iteration prices product 2 001.
    // With the 2 000 iterations registered below, the run ends at product 4 000, well inside the
    // spare range.
    int product = kPricedProducts;
    for (auto _ : state) {
        ++product;
        if (product > kPricedProducts + kSpareProducts) {
            state.SkipWithError("no product left without a price");
            break;
        }
        precio.append();
        precio.field(QStringLiteral("IdProducto")).setValue(product);
        precio.field(QStringLiteral("Venta")).setValue(QStringLiteral("30"));
        precio.post();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["sales"] = double(plan.dtm->tblVenta->totalRowCount());
}

// A price set to 0 and back: its five sales rows go and come back with their evolution rows.
void BM_PriceZeroAndBack(benchmark::State &state)
{
    test::TestPlan plan;
    if (!openLargePlan(plan, state))
        return;
    PlanTable &precio = *plan.dtm->tblPrecio;
    int i = 0;
    for (auto _ : state) {
        // The row is chosen once per round, so both posts of the inner loop change the same price.
        precio.moveTo(i++ % precio.recordCount());
        // Zero comes first and 25 last, so each round leaves the price nonzero before the cycle
        // returns to it.
        for (const char *venta : {"0", "25"}) {
            precio.edit();
            precio.field(QStringLiteral("Venta")).setValue(QString::fromLatin1(venta));
            precio.post();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// AñosPlan 5 → 3 → 5: the rows of years 4 and 5 go, then every evolution and staff row comes
// back. Between rounds (not timed) the sales rows of years 4 and 5 are made again.
void BM_YearsFiveThreeFive(benchmark::State &state)
{
    test::TestPlan plan;
    if (!openLargePlan(plan, state))
        return;
    Tdtm &d = *plan.dtm;
    PlanTable &empresa = *d.tblEmpresa;
    for (auto _ : state) {
        for (int years : {3, 5}) {
            empresa.edit();
            empresa.field(QStringLiteral("AñosPlan")).setValue(years);
            empresa.post();
        }
        // The repair between rounds is not timed. Evolution rows left without their sale are
        // deleted straight in the database, and the table object is refreshed so it drops the rows
        // it still held. Only then are the missing sales rows made again.
        state.PauseTiming();
        d.execSql(QStringLiteral("DELETE FROM \"EvoluciónVenta\" WHERE \"IdVenta\" NOT IN (SELECT \"IdVenta\" FROM \"Venta\")"));
        d.tblEvolucionVenta->refresh();
        d.DataChange()->CreateMissingSales();
        state.ResumeTiming();
    }
    // The counters are taken once, after the last round, from the row counts of the tables.
    state.counters["sales"] = double(d.tblVenta->totalRowCount());
    state.counters["rows"] = double(d.tblEvolucionPrecio->totalRowCount() + d.tblEvolucionVenta->totalRowCount()
                                    + d.tblEvolucionGasto->totalRowCount() + d.tblPersonal->totalRowCount());
}

// Iteration counts are fixed because each iteration changes the plan the next one starts from.
// BM_PriceInsert's 2 000 stays within its 10 000 spare products.
BENCHMARK(BM_PricePost)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceInsert)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceZeroAndBack)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YearsFiveThreeFive)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A value set from outside is kept. Otherwise the test plan looks for its files in the
    // program's own folder.
    if (qEnvironmentVariableIsEmpty("VELTARO_TEST_BIN"))
        qputenv("VELTARO_TEST_BIN", QFile::encodeName(QCoreApplication::applicationDirPath()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
