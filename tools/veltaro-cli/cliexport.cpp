// The exports: a table to a spreadsheet, a chart to SVG, PNG or a presentation slide, and the
// whole plan as the written report (PDF, RTF) or as a presentation. Drawing needs the windows
// library, so these commands run on an off-screen application (see main.cpp).

#include "cliexport.h"

#include "chartbuilder.h"
#include "exportfile.h"
#include "pptxexport.h"
#include "presentationexport.h"
#include "reportdocument.h"
#include "reportexport.h"
#include "xlsxexport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace veltaro::cli {

namespace {

// Same UTF-8 stderr writer as the one in the other command file, with a newline after each
// message.
void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Every option value is kept as typed, and an empty string means the option was not given; picture
// and all are plain flags.
struct ExportArgs
{
    QString plan;
    QString xlsx;
    QString svg;
    QString png;
    QString pptx;
    QString tableId;
    QString chartId;
    QString key;
    QString pdf;
    QString rtf;
    bool picture = false;
    bool all = false;
};

// The bytes into a file, safely.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    // writeFileSafely hands over a temporary path. A failed open or a short write throws
    // ExportError, whose message names only the target's file name.
    writeFileSafely(path, [&](const QString &temporary) {
        QFile f(temporary);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw ExportError(QStringLiteral("No se ha podido escribir «%1».").arg(QFileInfo(path).fileName()));
    });
}

// The whole plan: the written report as PDF and RTF, the presentation of everything.
int exportPlan(const ExportArgs &a)
{
    Session s(true);
    if (!s.open(a.plan))
        return Failed;
    try {
        // The report is built once and serves both PDF and RTF; its warnings are printed but do
        // not stop the export.
        if (!a.pdf.isEmpty() || !a.rtf.isEmpty()) {
            TReportDocument report(*s.dtm, *s.tables);
            report.build();
            for (const QString &w : report.warnings())
                err(w);
            if (!a.pdf.isEmpty()) {
                const ReportSettings &r = report.settings();
                // The PDF metadata title, author and description come from the report's own
                // settings.
                exportReportPdf(report, a.pdf, PdfInfo{r.title, r.author, r.description, QStringLiteral("Qvo Veltaro")});
            }
            if (!a.rtf.isEmpty())
                exportReportRtf(report, a.rtf);
        }
        // cmdExport accepts --all only together with --pptx, so a.pptx is set here.
        if (a.all) {
            PresentationBuild callbacks;
            callbacks.warn = [](const QString &main, const QString &detail) { err(main + QStringLiteral(": ") + detail); };
            // Presentation warnings are printed as "main: detail" and do not interrupt the build.
            buildPresentation(*s.dtm, *s.tables, PresentationChoice::everything(*s.dtm, *s.tables), callbacks).save(a.pptx);
        }
    } catch (const Error &e) {
        err(e.message());
        return Failed;
    }
    return Ok;
}

} // namespace

bool exportNeedsWindows(const QStringList &args)
{
    // Matches any argument equal to one of these options. --xlsx alone needs no drawing, and
    // --pptx only ever comes with --chart or --all, which are listed.
    for (const char *drawing : {"--chart", "--pdf", "--rtf", "--all"})
        if (args.contains(QLatin1String(drawing)))
            return true;
    return false;
}

int cmdExport(const QStringList &args, QTextStream &)
{
    ExportArgs a;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the following argument as the value whatever it looks like, so "--table --json"
        // stores "--json" as the id; it fails only at the end of the list.
        auto value = [&](QString &target) {
            if (i + 1 >= args.size())
                return false;
            target = args.at(++i);
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--xlsx"))
            ok = value(a.xlsx);
        else if (arg == QLatin1String("--svg"))
            ok = value(a.svg);
        else if (arg == QLatin1String("--png"))
            ok = value(a.png);
        else if (arg == QLatin1String("--pptx"))
            ok = value(a.pptx);
        else if (arg == QLatin1String("--table"))
            ok = value(a.tableId);
        else if (arg == QLatin1String("--chart"))
            ok = value(a.chartId);
        else if (arg == QLatin1String("--key"))
            ok = value(a.key);
        else if (arg == QLatin1String("--pdf"))
            ok = value(a.pdf);
        else if (arg == QLatin1String("--rtf"))
            ok = value(a.rtf);
        else if (arg == QLatin1String("--all"))
            a.all = true;
        else if (arg == QLatin1String("--picture"))
            a.picture = true;
        else if (arg.startsWith(QLatin1String("--")))
            return usage(QStringLiteral("Opción desconocida: %1").arg(arg));
        else if (a.plan.isEmpty())
            a.plan = arg;
        else
            return usage(QStringLiteral("Argumento de más: %1").arg(arg));
        if (!ok)
            return usage(QStringLiteral("%1 necesita un valor.").arg(arg));
    }
    if (a.plan.isEmpty())
        return usage(QStringLiteral("export necesita un plan."));
    const bool planExport = !a.pdf.isEmpty() || !a.rtf.isEmpty() || a.all;
    if (planExport) {
        // The test a.all == a.pptx.isEmpty() makes --all and --pptx come together. With --pdf and
        // --pptx but no --all, all is false and pptx is not empty, so false == false and the
        // command is refused.
        if (!a.tableId.isEmpty() || !a.chartId.isEmpty() || !a.xlsx.isEmpty() || !a.svg.isEmpty() || !a.png.isEmpty()
            || a.picture || a.all == a.pptx.isEmpty())
            return usage(QStringLiteral("Use export PLAN --pdf SALIDA.pdf, --rtf SALIDA.rtf o --pptx SALIDA.pptx --all para el plan completo."));
        return exportPlan(a);
    }
    const bool tableExport = !a.xlsx.isEmpty();
    const bool chartExport = !a.svg.isEmpty() || !a.png.isEmpty() || !a.pptx.isEmpty();
    // Exactly one kind of export is allowed. --xlsx needs --table and no --chart; --svg, --png and
    // --pptx need --chart and no --table. So --xlsx a.xlsx --svg a.svg sets both flags and is
    // refused.
    if (tableExport == chartExport || (tableExport && a.tableId.isEmpty()) || (chartExport && a.chartId.isEmpty())
        || (tableExport && !a.chartId.isEmpty()) || (chartExport && !a.tableId.isEmpty()))
        return usage(QStringLiteral("Use export PLAN --xlsx SALIDA --table ID, o export PLAN --chart ID con --svg, --png o --pptx SALIDA."));
    const QString idText = tableExport ? a.tableId : a.chartId;
    bool okId = false;
    const int id = idText.toInt(&okId);
    if (!okId || !catalogueEntry(id))
        return usage(unknownTableText(idText));
    bool okKey = true;
    const int key = a.key.isEmpty() ? 0 : a.key.toInt(&okKey);
    if (!okKey)
        return usage(QStringLiteral("La clave %1 no es un número.").arg(a.key));

    Session s(true);
    if (!s.open(a.plan))
        return Failed;
    TResultTable *table = a.key.isEmpty() ? s.tables->GetTable(id, true) : s.tables->GetTableByKey(id, key);
    if (!table) {
        err(a.key.isEmpty() ? QStringLiteral("El plan no tiene la tabla %1.").arg(id)
                            : QStringLiteral("El plan no tiene la tabla %1 con la clave %2.").arg(id).arg(key));
        return Failed;
    }
    try {
        if (tableExport) {
            TXlsxWorkbook book;
            book.addTable(*table);
            book.save(a.xlsx);
            return Ok;
        }
        // Checked only after the spreadsheet branch has returned, so a table without a chart can
        // still go to --xlsx.
        if (!table->HasChart()) {
            err(QStringLiteral("La tabla %1 no tiene gráfico.").arg(id));
            return Failed;
        }
        if (!a.svg.isEmpty() || !a.png.isEmpty()) {
            // One off-screen chart is built once and serves both SVG and PNG.
            TOffscreenChart chart(DocumentChartSize);
            chart.build(*table);
            if (!a.svg.isEmpty())
                writeBytes(a.svg, chart.toSvg(table->GetTitle(false)));
            if (!a.png.isEmpty()) {
                // The PNG is encoded into memory first, so the file write goes through writeBytes
                // just as the SVG does.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                chart.toImage(2).save(&buffer, "PNG");
                writeBytes(a.png, png);
            }
        }
        if (!a.pptx.isEmpty()) {
            TPptxPresentation presentation;
            // --picture chooses the picture slide; without it the chart slide is added. Either way
            // the slide goes into a new presentation.
            if (a.picture)
                AddChartPictureSlide(presentation, 1, *table);
            else
                AddChartSlide(presentation, 1, *table);
            presentation.save(a.pptx);
        }
    } catch (const Error &e) {
        err(e.message());
        return Failed;
    }
    return Ok;
}

} // namespace veltaro::cli
