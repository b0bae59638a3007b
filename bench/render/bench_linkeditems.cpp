// A chapter with ten linked tables and charts between paragraphs of text, on a generated plan
// after one recalculation: drawing them all again (what showing the chapter does after the
// figures changed), opening the chapter from its stored value, and saving it.
#include "benchplan.h"
#include "chartobject.h"
#include "documentformat.h"
#include "linkeditems.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;
using namespace veltaro::bench;

namespace {

// The statements a business plan usually shows: five tables and five charts.
const int LinkedTables[] = {7, 8, 9, 13, 15};
const int LinkedCharts[] = {10, 11, 12, 13, 14};

struct Chapter
{
    explicit Chapter(int lines) : plan(buildPlan(sizeForLines(lines))), mgr(std::make_unique<TTablesMgr>(plan->dtm()))
    {
        mgr->CreateTables();
        mgr->Refresh();
        prepareDocument(doc);
        QTextCursor c(&doc);
        const QString paragraph = QStringLiteral(
            "La empresa prevé unas ventas crecientes durante los años del plan, con un margen bruto estable y "
            "unos gastos de estructura contenidos; la tabla siguiente resume las cifras principales. ");
        for (int i = 0; i < 5; ++i) {
            c.insertText(paragraph.repeated(3));
            c.insertBlock();
            insertLinkedTable(c, *mgr->GetTable(LinkedTables[i], true));
            c.insertText(paragraph);
            c.insertBlock();
            insertLinkedChart(c, *mgr->GetTable(LinkedCharts[i], true));
            c.insertBlock();
        }
        stored = writeDocument(doc);
    }
    std::unique_ptr<test::PlanFixture> plan;
    std::unique_ptr<TTablesMgr> mgr;
    QTextDocument doc;
    QByteArray stored;
};

void BM_RefreshLinkedItems(benchmark::State &state)
{
    Chapter ch(int(state.range(0)));
    ch.doc.setUndoRedoEnabled(false);
    RefreshSummary s;
    for (auto _ : state) {
        QList<LinkedCaption> tables, charts;
        s = refreshLinkedItems(ch.doc, *ch.mgr, &tables, &charts);
        benchmark::DoNotOptimize(tables.size() + charts.size());
    }
    state.counters["tables"] = s.tables;
    state.counters["charts"] = s.charts;
}
BENCHMARK(BM_RefreshLinkedItems)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Opening: the stored value read, then the items drawn with the current figures.
void BM_OpenChapter(benchmark::State &state)
{
    Chapter ch(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        readDocument(ch.stored, doc);
        doc.setUndoRedoEnabled(false);
        refreshLinkedItems(doc, *ch.mgr);
        doc.setTextWidth(800);
        benchmark::DoNotOptimize(doc.size());
    }
    state.counters["bytes"] = double(ch.stored.size());
}
BENCHMARK(BM_OpenChapter)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReadStoredChapter(benchmark::State &state)
{
    Chapter ch(10);
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(readDocument(ch.stored, doc).ok());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * ch.stored.size());
}
BENCHMARK(BM_ReadStoredChapter)->Unit(benchmark::kMillisecond);

void BM_WriteStoredChapter(benchmark::State &state)
{
    Chapter ch(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeDocument(ch.doc).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * ch.stored.size());
}
BENCHMARK(BM_WriteStoredChapter)->Unit(benchmark::kMillisecond);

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
