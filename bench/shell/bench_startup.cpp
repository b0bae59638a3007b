// Start-up of the desktop program: the main window with its data module and file commands, a
// plan opened into it (tree built, basic data panel shown), and moving between the tree's nodes.
// Runs headless: build/bin/bench_startup.

#include "planfiles.h"
#include "sqlitedb.h"
#include "testplan.h"
#include "tfrmmain.h"
#include "tqvoapp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

using namespace veltaro;

namespace {

// The program's long-lived objects, in their order of creation.
struct Program
{
    TQvoApp app;
    test::RecordingMessages rec;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<Tdtm> dtm;
    std::unique_ptr<TfrmFile> file;
    Program()
    {
        app.GetMessages().setBoxes(&rec);
        main = std::make_unique<TfrmMain>(app);
        // What is timed is the window, not the welcome screen a start without a plan shows.
        main->config().WriteUser(QStringLiteral("ShowStartupForm"), false);
        dtm = std::make_unique<Tdtm>(Country::ES, app.GetMessages());
        file = std::make_unique<TfrmFile>(*dtm, *main, defaultPlanPassword());
        file->setTemplatePath(test::TestPlan::templatePath());
        main->attach(dtm.get(), file.get());
    }
    ~Program()
    {
        file->ClosePlan();
        main.reset();
        file.reset();
        dtm.reset();
    }
};

// A plan with 40 products, segments, channels and zones, and 20 loans, investments and expenses.
QString samplePlan(const QString &dir)
{
    return test::writePlanFile(QDir(dir).filePath(QStringLiteral("muestra.vtx")), [](Database &db) {
        db.exec(QStringLiteral("BEGIN"));
        for (const char *table : {"Producto", "Segmento", "Canal", "Zona"}) {
            Statement s = db.prepare(QStringLiteral("INSERT INTO %1 (Nombre, Orden) VALUES (?, ?)").arg(QString::fromLatin1(table)));
            for (int i = 1; i <= 40; ++i) {
                s.bindAll({QStringLiteral("%1 %2").arg(QString::fromLatin1(table)).arg(i), i});
                s.run();
            }
        }
        Statement loan = db.prepare(QStringLiteral(
            "INSERT INTO \"Financiación\" (\"IdTipoFinanciación\", Concepto, Importe, Mes, Plazo, \"Interés\", Cuota) "
            "VALUES (1, ?, 100000000, ?, 24, 5, 4400000)"));
        Statement inv = db.prepare(QStringLiteral(
            "INSERT INTO \"Inversión\" (\"IdTipoInversión\", Concepto, Importe, IVA, Mes, FormaPago, \"Amortización\") "
            "VALUES (2, ?, 50000000, 21, ?, 3, 10)"));
        Statement exp = db.prepare(QStringLiteral(
            "INSERT INTO Gasto (IdGrupoGasto, IdPeriodicidad, Nombre, Importe, IVA, Mes, PlazoPago) VALUES (2, 2, ?, 8000000, 21, ?, 0)"));
        for (int i = 1; i <= 20; ++i) {
            loan.bindAll({QStringLiteral("Préstamo %1").arg(i), i});
            loan.run();
            inv.bindAll({QStringLiteral("Inversión %1").arg(i), i});
            inv.run();
            exp.bindAll({QStringLiteral("Gasto %1").arg(i), i});
            exp.run();
        }
        db.exec(QStringLiteral("COMMIT"));
    });
}

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_CreateMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Program p;
        p.main->show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMillisecond);

// From nothing to the usable window on the sample plan: what the user waits for at start-up.
void BM_StartWithPlan(benchmark::State &state)
{
    const QString plan = samplePlan(workDir().path());
    for (auto _ : state) {
        Program p;
        p.main->show();
        p.main->OpenRecent(plan);
        QApplication::processEvents();
        if (!p.main->CurrentPanel())
            state.SkipWithError("the plan did not open");
    }
}
BENCHMARK(BM_StartWithPlan)->Unit(benchmark::kMillisecond);

// Showing every selectable node once (panels are created on the first show).
void BM_ShowEveryNode(benchmark::State &state)
{
    const QString plan = samplePlan(workDir().path());
    Program p;
    p.main->resize(1400, 900);
    p.main->show();
    p.main->OpenRecent(plan);
    for (auto _ : state) {
        for (TNodeInfo *r : QList<TNodeInfo *>(p.main->treeController()->NodeRecords()))
            if (r->isSelectable() && r->Kind != NodeKind::Link)
                p.main->ShowNode(r);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowEveryNode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VELTARO_TEST_BIN"))
        qputenv("VELTARO_TEST_BIN", QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    // Machine settings (the update check's date) of this run only.
    static QTemporaryDir machine;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machine.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
