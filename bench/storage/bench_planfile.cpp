// Opening and saving plan files: the template, and a plan with 10 000 rows in its tables.
// Run from the build folder: build/bin/bench_planfile (it finds the template beside itself).

#include "planfiles.h"
#include "sqlitedb.h"
#include "testplan.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

using namespace veltaro;

namespace {

QString largePlan(const QString &dir)
{
    return test::writePlanFile(QDir(dir).filePath(QStringLiteral("grande.vtx")), [](Database &db) {
        // All the inserts run in one transaction, which the COMMIT at the end of the last
        // statement closes. Each prepared statement is reused for every product, with only its
        // bound values changing.
        db.exec(QStringLiteral("BEGIN"));
        Statement product = db.prepare(QStringLiteral("INSERT INTO Producto (Nombre, Orden) VALUES (?, ?)"));
        // Only the product is bound on this statement. Every other column takes the constants
        // written in its VALUES.
        Statement price = db.prepare(QStringLiteral(
            "INSERT INTO Precio (IdProducto, Compra, Venta, IVA, StockInicial, PeriodoPago, PeriodoCobro, PerMedAlmacen) "
            "VALUES (?, 100000, 250000, 21, 0, 30, 30, 0)"));
        Statement sale = db.prepare(QStringLiteral(
            "INSERT INTO Venta (IdProducto, Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, Mes9, Mes10, Mes11, Mes12, \"Año\") "
            "VALUES (?, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, ?)"));
        Statement evolution = db.prepare(QStringLiteral(
            "INSERT INTO \"EvoluciónPrecio\" (IdPrecio, \"Año\", Procentaje, PorcentajeMargenBruto) VALUES (?, ?, 2, 0)"));
        // 1 000 products × (1 price + 5 sales rows + 4 price evolutions) = 10 000 rows.
        for (int i = 1; i <= 1000; ++i) {
            product.bindAll({QStringLiteral("Producto %1").arg(i), i});
            product.run();
            price.bind(1, i);
            price.run();
            // Each product gets sales rows for years 1 to 5 and price evolutions for years 2 to 5,
            // so 5 + 4 rows per product.
            for (int y = 1; y <= 5; ++y) {
                sale.bindAll({i, y});
                sale.run();
            }
            for (int y = 2; y <= 5; ++y) {
                evolution.bindAll({i, y});
                evolution.run();
            }
        }
        // Five plan years match the years 1 to 5 of the rows written above.
        db.exec(QStringLiteral("UPDATE Empresa SET \"AñosPlan\" = 5, VentasPor = '5'; COMMIT"));
    });
}

// Each timed iteration opens the plan and then closes it, so every open starts from a closed plan.
void openAndClose(benchmark::State &state, const QString &path)
{
    test::TestPlan plan;
    for (auto _ : state) {
        if (!plan.file->OpenFile(path))
            state.SkipWithError("the plan does not open");
        plan.file->ClosePlan();
    }
}

void save(benchmark::State &state, const QString &path)
{
    test::TestPlan plan;
    // The plan is opened once, before the loop, so only the saves are timed. Each save writes over
    // the same file.
    if (!plan.file->OpenFile(path)) {
        state.SkipWithError("the plan does not open");
        return;
    }
    for (auto _ : state)
        plan.file->SavePlan();
}

QTemporaryDir &folder()
{
    // One folder is shared by every benchmark of the program. It is created on first use and
    // removed with its files when the program ends.
    static QTemporaryDir dir;
    return dir;
}

QString copyOf(const QString &source, const QString &name)
{
    const QString target = folder().filePath(name);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first. The
    // benchmark then saves to the copy and leaves the source as it was.
    QFile::remove(target);
    QFile::copy(source, target);
    return target;
}

void BM_OpenTemplate(benchmark::State &state)
{
    openAndClose(state, test::TestPlan::templatePath());
}

void BM_SaveTemplate(benchmark::State &state)
{
    save(state, copyOf(test::TestPlan::templatePath(), QStringLiteral("plantilla.vtx")));
}

void BM_OpenLarge(benchmark::State &state)
{
    // The large plan is built on the first run of this benchmark only, outside the timed loop.
    static const QString path = largePlan(folder().path());
    openAndClose(state, path);
}

void BM_SaveLarge(benchmark::State &state)
{
    static const QString path = largePlan(folder().path());
    save(state, copyOf(path, QStringLiteral("grande-copia.vtx")));
}

BENCHMARK(BM_OpenTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A value set from outside is kept. Otherwise the folder of the program is used, which needs
    // the application object made just above.
    if (qEnvironmentVariableIsEmpty("VELTARO_TEST_BIN"))
        qputenv("VELTARO_TEST_BIN", QFile::encodeName(QCoreApplication::applicationDirPath()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
