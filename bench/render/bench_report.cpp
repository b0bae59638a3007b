// The written plan of the sample plan "Qvo Moda": assembled as one paginated document, written
// as a PDF file and as an RTF file; and, for comparison, LibreOffice converting that RTF file to
// PDF (the time an office suite takes for the same document).
#include "benchplan.h"
#include "documentreaders.h"
#include "reportdocument.h"
#include "reportexport.h"
#include "testplan.h"
#include "ttablesmgr.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace veltaro;

namespace {

QString samplePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

// The sample plan open, with its tables calculated.
struct Sample
{
    Sample()
    {
        if (!plan.file->OpenFile(samplePath()))
            qFatal("cannot open %s", qPrintable(samplePath()));
        mgr = std::make_unique<TTablesMgr>(*plan.dtm);
        mgr->CreateTables();
        mgr->Refresh();
    }
    ~Sample() { mgr->FreeTables(); }
    test::TestPlan plan;
    std::unique_ptr<TTablesMgr> mgr;
};

Sample &sample()
{
    static Sample s;
    return s;
}

void BM_AssembleReport(benchmark::State &state)
{
    Sample &s = sample();
    int pages = 0;
    for (auto _ : state) {
        TReportDocument report(*s.plan.dtm, *s.mgr);
        report.build();
        pages = report.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_AssembleReport)->Unit(benchmark::kMillisecond);

// What "P&DF" and "export --pdf" do: assemble, then write the file.
void BM_ExportPdf(benchmark::State &state)
{
    Sample &s = sample();
    QTemporaryDir dir;
    for (auto _ : state) {
        TReportDocument report(*s.plan.dtm, *s.mgr);
        report.build();
        exportReportPdf(report, dir.filePath(QStringLiteral("plan.pdf")), PdfInfo{});
    }
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_ExportRtf(benchmark::State &state)
{
    Sample &s = sample();
    QTemporaryDir dir;
    for (auto _ : state) {
        TReportDocument report(*s.plan.dtm, *s.mgr);
        report.build();
        exportReportRtf(report, dir.filePath(QStringLiteral("plan.rtf")));
    }
}
BENCHMARK(BM_ExportRtf)->Unit(benchmark::kMillisecond);

// LibreOffice (headless, a fresh profile each time as a script would run it) turning our RTF file
// into a PDF file.
void BM_LibreOfficeRtfToPdf(benchmark::State &state)
{
    if (test::officeProgram().isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    Sample &s = sample();
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("plan.rtf"));
    {
        TReportDocument report(*s.plan.dtm, *s.mgr);
        report.build();
        exportReportRtf(report, rtf);
    }
    for (auto _ : state) {
        if (test::convertToPdf(rtf, dir.path()).isEmpty()) {
            state.SkipWithError("LibreOffice could not convert the file");
            return;
        }
    }
}
BENCHMARK(BM_LibreOfficeRtfToPdf)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::useTemplateBesideProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
