// The report window: the preview's toolbar and status, printing with a range, the printer set-up
// that lays the pages out again, the PDF and RTF files and the presentation dialog.

#include "documentreaders.h"
#include "planfixture.h"
#include "tfrmpowerpoint.h"
#include "tfrmreport.h"
#include "ttablesmgr.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip/quazip.h>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The status bar of the main window, recorded.
struct RecordingStatus : IStatusDisplay
{
    // Each status text in the order it arrives, including "Listo" from SetReady, so a test can
    // check the first message of a run and the last.
    QStringList texts;
    // Percentages from SetProgress and SetStatus in call order; SetReady and SetStatusText add
    // nothing here, so this list and texts do not line up index by index.
    QList<int> progress;
    void SetReady() override { texts << QStringLiteral("Listo"); }
    void SetProgress(int percent) override { progress << percent; }
    // One call feeds both lists, which is how the progress of 70 and 100 seen while building the
    // report gets recorded.
    void SetStatus(int percent, const QString &text) override
    {
        texts << text;
        progress << percent;
    }
    void SetStatusText(const QString &text) override { texts << text; }
};

// A plan of the template (its chapters give a report of several pages) with a product, its
// tables and the workspace around a report window.
struct Fixture
{
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    RecordingStatus status;
    WorkspaceContext ctx;
    // Paths handed to openDocument; the callback returns true, so the window sees each opening
    // succeed without launching any program.
    QStringList opened;
    // Temporary folder for the PDF, RTF and presentation files; it is removed with the fixture.
    QTemporaryDir dir;

    Fixture()
    {
        // 500 units a month of one product bought at 1 and sold at 3, plus the title and author
        // that the PDF metadata and the suggested file name are checked against.
        const qint64 p = plan.addProduct(QStringLiteral("Café"));
        plan.addPrice({.product = p, .compra = Money::fromUnits(1), .venta = Money::fromUnits(3)});
        plan.addSales({.product = p, .months = PlanFixture::each(500)});
        plan.setCompany({{QStringLiteral("Título"), QStringLiteral("Plan de la cafetería")}, {QStringLiteral("Autor"), QStringLiteral("Ana")}});
        plan.reread();
        mgr.CreateTables();
        ctx.dtm = &plan.dtm();
        ctx.messages = &plan.plan().messages;
        ctx.tables = &mgr;
        ctx.status = &status;
        ctx.openDocument = [this](const QString &path) {
            opened << path;
            return true;
        };
    }
    // The tables are freed here; mgr is declared after plan, so it is destroyed before the data
    // module it was built on.
    ~Fixture() { mgr.FreeTables(); }
    RecordingMessages &rec() { return plan.plan().rec; }
    // A fresh window per call, with A4 portrait set on its printer so page counts do not depend on
    // the machine's default, and a printerInstalled hook that answers true so printing does not
    // depend on an installed printer.
    std::unique_ptr<TfrmReport> report()
    {
        auto r = std::make_unique<TfrmReport>(ctx, nullptr);
        r->printer().setPageSize(QPageSize(QPageSize::A4));
        r->printer().setPageOrientation(QPageLayout::Portrait);
        r->printerInstalled = [] { return true; };
        return r;
    }
};

// Counts the entries of the .pptx archive named ppt/slides/slide….xml, e.g. slide1.xml and
// slide2.xml give 2, while ppt/slides/_rels/slide1.xml.rels does not start with that prefix and is
// not counted; -1 when the file cannot be opened as a zip.
int slideCount(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return -1;
    int slides = 0;
    for (const QString &name : zip.getFileNameList())
        if (name.startsWith(QLatin1String("ppt/slides/slide")) && name.endsWith(QLatin1String(".xml")))
            ++slides;
    return slides;
}

} // namespace

class TestFrmReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewToolbarAndStatus();
    void zoomLimits_data();
    void zoomLimits();
    void pageSetupLaysPagesOutAgain();
    void printRange();
    void printDialogOrientationLaysOutAgain();
    void cancelledPrintPrintsNothing();
    void noPrinterSaysSo();
    void pdfAndRtfFiles();
    void unwritableFolder();
    void warningsShownOnce();
    void powerPointDialog();
    void powerPointCaptionsWhole_data();
    void powerPointCaptionsWhole();
};

// Builds the report, then walks the preview with its toolbar actions and checks the window title,
// page and zoom texts and which actions are enabled on the first and last page.
void TestFrmReport::previewToolbarAndStatus()
{
    Fixture f;
    auto r = f.report();
    r->BuildReport();
    // The main window showed the assembly and its progress, then went back to ready.
    QCOMPARE(f.status.texts.first(), QStringLiteral("Generando informe..."));
    QCOMPARE(f.status.texts.last(), QStringLiteral("Listo"));
    QVERIFY(f.status.progress.contains(70));
    QVERIFY(f.status.progress.contains(100));
    r->show();
    r->preview()->updatePreview();
    // A fixed zoom of 100 gives a known zoom text before the navigation starts.
    r->setZoom(100);
    const int pages = r->report().pageCount();
    // The template's chapters must give more than five pages, so the next and last actions have
    // pages to move to.
    QVERIFY(pages > 5);
    QCOMPARE(r->preview()->pageCount(), pages);
    QCOMPARE(r->windowTitle(), QStringLiteral("Qvo Veltaro - Vista preliminar"));
    QCOMPARE(r->pageStatus(), QStringLiteral("Página 1 de %1").arg(pages));
    QCOMPARE(r->zoomStatus(), QStringLiteral("Zoom 100%"));
    auto enabled = [&](const char *name) { return r->action(QString::fromLatin1(name))->isEnabled(); };
    // On page 1 only moving forward makes sense, so first and prior are disabled.
    QVERIFY(!enabled("actFirst"));
    QVERIFY(!enabled("actPrior"));
    QVERIFY(enabled("actNext"));
    QVERIFY(enabled("actLast"));
    r->action(QStringLiteral("actNext"))->trigger();
    QCOMPARE(r->currentPage(), 2);
    QVERIFY(enabled("actFirst"));
    r->action(QStringLiteral("actLast"))->trigger();
    QCOMPARE(r->pageStatus(), QStringLiteral("Página %1 de %1").arg(pages));
    QVERIFY(!enabled("actNext"));
    QVERIFY(!enabled("actLast"));
    r->action(QStringLiteral("actFirst"))->trigger();
    QCOMPARE(r->currentPage(), 1);
    r->action(QStringLiteral("actPageWidth"))->trigger();
    QCOMPARE(r->preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    QCOMPARE(r->zoomStatus(), QStringLiteral("Zoom %1%").arg(r->zoom()));
    r->action(QStringLiteral("actFullPage"))->trigger();
    QCOMPARE(r->preview()->zoomMode(), QPrintPreviewWidget::FitInView);
    // Every toolbar action must exist under its object name; QVERIFY2 names the missing one in the
    // failure.
    for (const char *name : {"actFirst", "actPrior", "actNext", "actLast", "actZoomOut", "actZoomIn", "actPageWidth",
                             "actFullPage", "actPageSetup", "actPrint", "actClose"})
        QVERIFY2(r->action(QString::fromLatin1(name)), name);
    r->action(QStringLiteral("actClose"))->trigger();
    QVERIFY(!r->isVisible());
}

// Zoom moves in steps of 10 between 10 and 500: from 20 out gives 10, from 10 out stays 10, and
// from 19 out stays 19 because 9 would fall below the floor; from 490 in gives 500, from 500 stays
// 500, from 100 gives 110.
void TestFrmReport::zoomLimits_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("expected");
    QTest::newRow("out from 20") << 20 << false << 10;
    QTest::newRow("out stops at 10") << 10 << false << 10;
    QTest::newRow("out from 19 stays") << 19 << false << 19;
    QTest::newRow("in from 490") << 490 << true << 500;
    QTest::newRow("in stops at 500") << 500 << true << 500;
    QTest::newRow("in from 100") << 100 << true << 110;
}

void TestFrmReport::zoomLimits()
{
    QFETCH(int, start);
    QFETCH(bool, in);
    QFETCH(int, expected);
    Fixture f;
    auto r = f.report();
    r->BuildReport();
    r->setZoom(start);
    QCOMPARE(r->zoom(), start);
    r->action(in ? QStringLiteral("actZoomIn") : QStringLiteral("actZoomOut"))->trigger();
    QCOMPARE(r->zoom(), expected);
    QCOMPARE(r->zoomStatus(), QStringLiteral("Zoom %1%").arg(expected));
    // The preview's factor is the percentage over 100, e.g. 110 gives 1.1.
    QCOMPARE(r->preview()->zoomFactor(), expected / 100.0);
}

void TestFrmReport::pageSetupLaysPagesOutAgain()
{
    Fixture f;
    auto r = f.report();
    r->BuildReport();
    r->show();
    r->preview()->updatePreview();
    // The portrait size is taken after the preview is laid out, to compare with the landscape size
    // below.
    const QSizeF portrait = r->report().pageSizeUnits();
    // The hook stands in for the page set-up dialog: it turns the printer to landscape and reports
    // acceptance.
    r->askPageSetup = [](QPrinter &printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    r->action(QStringLiteral("actPageSetup"))->trigger();
    QCOMPARE(r->report().orientation(), QPageLayout::Landscape);
    // The landscape page is the portrait one with width and height swapped, and the preview and
    // status must follow the new page count.
    QCOMPARE(r->report().pageSizeUnits(), portrait.transposed());
    QCOMPARE(r->preview()->pageCount(), r->report().pageCount());
    QCOMPARE(r->pageStatus(), QStringLiteral("Página %1 de %2").arg(r->currentPage()).arg(r->report().pageCount()));
    // A cancelled set-up changes nothing.
    r->askPageSetup = [](QPrinter &printer) {
        printer.setPageOrientation(QPageLayout::Portrait);
        return false;
    };
    r->pageSetup();
    QCOMPARE(r->report().orientation(), QPageLayout::Landscape);
}

void TestFrmReport::printRange()
{
    Fixture f;
    auto r = f.report();
    r->BuildReport();
    const QString pdf = f.dir.filePath(QStringLiteral("impreso.pdf"));
    int offered = 0;
    // The print dialog hook records the page count it is offered and sends the output to a PDF,
    // pages 2 to 3, two copies.
    r->askPrint = [&](QPrinter &printer, int pages) {
        offered = pages;
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        return true;
    };
    f.status.texts.clear();
    QVERIFY(r->PrintReport());
    QCOMPARE(offered, r->report().pageCount());
    const QMap<QString, QString> info = pdfInfo(pdf);
    // The file holds only the two pages of the range, and its title comes from the plan's
    // "Título".
    QCOMPARE(info.value(QStringLiteral("Pages")).toInt(), 2);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Plan de la cafetería"));
    // Each printed page gets its own status text; page 4 lies outside the range and must not show.
    QVERIFY(f.status.texts.contains(QStringLiteral("Imprimiendo página 2...")));
    QVERIFY(f.status.texts.contains(QStringLiteral("Imprimiendo página 3...")));
    QVERIFY(!f.status.texts.contains(QStringLiteral("Imprimiendo página 4...")));
    QCOMPARE(f.status.texts.last(), QStringLiteral("Informe enviado a la impresora"));
    QCOMPARE(r->printer().docName(), QStringLiteral("Plan de la cafetería"));
    QCOMPARE(r->printer().copyCount(), 2);
    // Page 2 of the file is page 3 of the report.
    QCOMPARE(pdfText(pdf, 2).contains(QStringLiteral("3")), true);
}

void TestFrmReport::printDialogOrientationLaysOutAgain()
{
    Fixture f;
    auto r = f.report();
    r->BuildReport();
    const int portraitPages = r->report().pageCount();
    const QString pdf = f.dir.filePath(QStringLiteral("apaisado.pdf"));
    // Choosing landscape in the print dialog must lay the report out again, so the page count
    // changes and the PDF pages are landscape.
    r->askPrint = [&](QPrinter &printer, int) {
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    QVERIFY(r->PrintReport());
    QCOMPARE(r->report().orientation(), QPageLayout::Landscape);
    QVERIFY(r->report().pageCount() != portraitPages);
    const QMap<QString, QString> info = pdfInfo(pdf);
    QCOMPARE(info.value(QStringLiteral("Pages")).toInt(), r->report().pageCount());
    QVERIFY2(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("842")), qPrintable(info.value(QStringLiteral("Page size"))));
}

void TestFrmReport::cancelledPrintPrintsNothing()
{
    Fixture f;
    auto r = f.report();
    r->BuildReport();
    // A cancelled print dialog must leave no status text and no message box.
    r->askPrint = [](QPrinter &, int) { return false; };
    f.status.texts.clear();
    QVERIFY(!r->PrintReport());
    QVERIFY(f.status.texts.isEmpty());
    QVERIFY(f.rec().boxes.isEmpty());
}

void TestFrmReport::noPrinterSaysSo()
{
    Fixture f;
    auto r = f.report();
    // With no printer the print dialog is never asked for; one box explains why.
    r->printerInstalled = [] { return false; };
    bool asked = false;
    // The assignment records that the dialog was asked and returns true.
    r->askPrint = [&](QPrinter &, int) { return asked = true; };
    QVERIFY(!r->PrintReport());
    QVERIFY(!asked);
    QCOMPARE(f.rec().boxes.size(), 1);
    QCOMPARE(f.rec().boxes.first().main, QStringLiteral("No se puede imprimir el informe"));
    QVERIFY(f.rec().boxes.first().detail.contains(QStringLiteral("No hay ninguna impresora instalada")));
}

void TestFrmReport::pdfAndRtfFiles()
{
    Fixture f;
    auto r = f.report();
    QString suggested;
    // The hook records the suggested name and returns a path without an extension; the window adds
    // ".pdf" or ".rtf" itself.
    r->askSaveFile = [&](const QString &s, const QString &) {
        suggested = s;
        return f.dir.filePath(QStringLiteral("plan"));
    };
    r->ExportPDF();
    QVERIFY2(suggested.endsWith(QStringLiteral("Plan de la cafetería.pdf")), qPrintable(suggested));
    const QString pdf = f.dir.filePath(QStringLiteral("plan.pdf"));
    const QMap<QString, QString> info = pdfInfo(pdf);
    QCOMPARE(info.value(QStringLiteral("Pages")).toInt(), r->report().pageCount());
    QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Ana"));
    // The status shows the path with the platform's separators.
    QCOMPARE(f.status.texts.last(), QStringLiteral("Informe exportado a %1").arg(QDir::toNativeSeparators(pdf)));
    QVERIFY(f.rec().boxes.isEmpty());

    r->ExportRTF();
    const QString rtf = f.dir.filePath(QStringLiteral("plan.rtf"));
    QVERIFY(QFile::exists(rtf));
    // Only the RTF file goes to openDocument; the PDF export before it opened nothing.
    QCOMPARE(f.opened, QStringList{rtf});
    // A cancelled dialog writes nothing.
    r->askSaveFile = [](const QString &, const QString &) { return QString(); };
    f.status.texts.clear();
    r->ExportPDF();
    QVERIFY(f.status.texts.isEmpty());
}

void TestFrmReport::unwritableFolder()
{
    Fixture f;
    auto r = f.report();
    // A path inside folders that do not exist: each export must show its own box, and the RTF is
    // not opened.
    r->askSaveFile = [&](const QString &, const QString &) { return f.dir.filePath(QStringLiteral("no/existe/plan.pdf")); };
    r->ExportPDF();
    QCOMPARE(f.rec().boxes.size(), 1);
    QCOMPARE(f.rec().boxes.first().main, QStringLiteral("No se ha podido generar el PDF"));
    QVERIFY(f.rec().boxes.first().detail.contains(QStringLiteral("No existe la carpeta")));
    r->ExportRTF();
    QCOMPARE(f.rec().boxes.last().main, QStringLiteral("No se ha podido generar el documento RTF"));
    QVERIFY(f.opened.isEmpty());
}

void TestFrmReport::warningsShownOnce()
{
    Fixture f;
    // Chapter 2's stored text is overwritten with raw bytes, then the plan is read again.
    f.plan.exec(QStringLiteral("UPDATE \"Capítulo\" SET \"TextoRVF\" = ? WHERE \"IdCapítulo\" = 2"), {QByteArray("\x7f dañado")});
    f.plan.reread();
    auto r = f.report();
    r->BuildReport();
    // Building twice must still show only one warning box, naming the chapter.
    r->BuildReport();
    QCOMPARE(f.rec().boxes.size(), 1);
    QCOMPARE(f.rec().boxes.first().caption, QStringLiteral("Advertencia"));
    QVERIFY(f.rec().boxes.first().detail.contains(QStringLiteral("Presentación del proyecto")));
}

void TestFrmReport::powerPointDialog()
{
    Fixture f;
    TfrmPowerPoint d(f.ctx);
    int tables = 0;
    int charts = 0;
    // The dialog's lists must hold exactly the tables that have a table and those that have a
    // chart.
    for (int i = 0; i < f.mgr.TableCount(); ++i) {
        tables += f.mgr.GetTableAt(i)->HasTable() ? 1 : 0;
        charts += f.mgr.GetTableAt(i)->HasChart() ? 1 : 0;
    }
    QCOMPARE(d.tablesList()->count(), tables);
    QCOMPARE(d.chartsList()->count(), charts);
    QCOMPARE(d.chaptersList()->count(), 41);
    QVERIFY(!d.picturesBox()->isChecked());
    // Nothing is ticked when the dialog opens.
    const PresentationChoice none = d.choice();
    QVERIFY(none.tables.isEmpty() && none.charts.isEmpty() && none.chapters.isEmpty());
    TfrmPowerPoint::setAllChecked(d.chaptersList(), true);
    QCOMPARE(d.choice().chapters.size(), 41);
    TfrmPowerPoint::setAllChecked(d.chaptersList(), false);
    QVERIFY(d.choice().chapters.isEmpty());

    const QString path = f.dir.filePath(QStringLiteral("presentación"));
    d.askSaveFile = [&](const QString &, const QString &) { return path; };
    // With nothing ticked the presentation still has 2 slides.
    QVERIFY(d.ExportPresentation());
    QCOMPARE(slideCount(path + QStringLiteral(".pptx")), 2);
    QCOMPARE(f.opened, QStringList{path + QStringLiteral(".pptx")});

    // Ticking one table, one chart and one chapter and asking for pictures adds 3 slides, 5 in
    // all.
    d.tablesList()->item(0)->setCheckState(Qt::Checked);
    d.chartsList()->item(0)->setCheckState(Qt::Checked);
    d.chaptersList()->item(0)->setCheckState(Qt::Checked);
    d.picturesBox()->setChecked(true);
    QVERIFY(d.ExportPresentation());
    QCOMPARE(slideCount(path + QStringLiteral(".pptx")), 5);
    QVERIFY(f.status.texts.contains(QStringLiteral("Exportando a PowerPoint...")));
    // Progress reaches 100 during the export and is left at 0 afterwards.
    QCOMPARE(f.status.progress.last(), 0);
    QVERIFY(f.status.progress.contains(100));
}

void TestFrmReport::powerPointCaptionsWhole_data()
{
    QTest::addColumn<int>("width");
    // A width of 0 keeps the dialog at the size it opens with.
    QTest::newRow("as it opens") << 0;
    QTest::newRow("narrowed") << 500;
}

// Captions that differ only at their end ("… (en unidades)", "… (en moneda)") were cut off: every
// caption of the tables and charts fits its list, or goes on on the next line, and its tooltip
// shows it whole.
void TestFrmReport::powerPointCaptionsWhole()
{
    QFETCH(int, width);
    Fixture f;
    TfrmPowerPoint d(f.ctx);
    if (width > 0)
        d.resize(width, d.height());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    for (QListWidget *list : {d.tablesList(), d.chartsList()}) {
        QVERIFY(list->count() > 0);
        const QFontMetrics metrics = list->fontMetrics();
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            QCOMPARE(item->toolTip(), item->text());
            const QRect rect = list->visualItemRect(item);
            // An item fits if its text plus 24 pixels to spare is within its rectangle; otherwise
            // it must be at least two lines tall, i.e. wrapped.
            const bool fits = metrics.horizontalAdvance(item->text()) + 24 <= rect.width();
            const bool wraps = rect.height() >= 2 * metrics.lineSpacing();
            QVERIFY2(fits || wraps, qPrintable(QStringLiteral("%1: %2 × %3").arg(item->text()).arg(rect.width()).arg(rect.height())));
        }
    }
}

QTEST_MAIN(TestFrmReport)
#include "tst_frmreport.moc"
