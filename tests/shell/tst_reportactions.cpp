// The main window's report commands: "Vista preliminar", "Imprimir", "PDF", "Word" and
// "PowerPoint", enabled by their rules, each on the plan as it stands (pending edits posted).

#include "documentreaders.h"
#include "mainfixture.h"
#include "tfrmpowerpoint.h"
#include "tfrmreport.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

// Each slot builds its own MainFixture and opens its own copy of plan.vtx. Where printing matters,
// the printer check is replaced by a lambda, so the expected enablement does not depend on the
// machine that runs the tests.
class TestReportActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enabledByTheirRules_data();
    void enabledByTheirRules();
    void previewWithoutAPrinter();
    void pdfOfThePlanAsEdited();
    void presentationFromTheMainWindow();
};

// Three rows cover the rules. With no plan, every report command is off whatever the printer. With
// a plan, only printing follows the printer.
void TestReportActions::enabledByTheirRules_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("printer");
    QTest::newRow("no plan") << false << true;
    QTest::newRow("plan and printer") << true << true;
    QTest::newRow("plan without printer") << true << false;
}

void TestReportActions::enabledByTheirRules()
{
    QFETCH(bool, open);
    QFETCH(bool, printer);
    MainFixture f;
    // The printer probe is replaced before refreshActions runs, and after the plan is opened, so
    // the recomputed states see both inputs of the row.
    f.main->printerInstalled = [printer] { return printer; };
    if (open)
        f.main->OpenRecent(f.planCopy(QStringLiteral("plan.vtx")));
    f.main->refreshActions();
    auto enabled = [&](const char *name) { return f.main->action(QString::fromLatin1(name))->isEnabled(); };
    // The preview needs no printer, printing does and says why it is disabled.
    QCOMPARE(enabled("actPreview"), open);
    QCOMPARE(enabled("actPrint"), open && printer);
    QAction *print = f.main->action(QStringLiteral("actPrint"));
    // Only the row with a plan but no printer switches both tips to the explanation. With no plan,
    // printing is disabled but keeps the ordinary hint.
    const QString hint = open && !printer ? QStringLiteral("No hay ninguna impresora instalada") : QStringLiteral("Imprimir informe");
    QCOMPARE(print->toolTip(), hint);
    QCOMPARE(print->statusTip(), hint);
    QCOMPARE(enabled("ExportPDF"), open);
    QCOMPARE(enabled("ExportWord"), open);
    QCOMPARE(enabled("actPowerPoint"), open);
}

// Without a printer the preview shows the pages the PDF has.
void TestReportActions::previewWithoutAPrinter()
{
    MainFixture f;
    f.main->printerInstalled = [] { return false; };
    f.main->OpenRecent(f.planCopy(QStringLiteral("plan.vtx")));
    int pages = 0;
    // The hook gets the report window before it runs. The page count and the close are queued with
    // a zero-delay timer, so they run from the event loop after the hook returns. Closing the
    // report lets trigger() come back.
    f.main->reportHook = [&](TfrmReport &r) {
        QTimer::singleShot(0, &r, [&] {
            pages = r.preview()->pageCount();
            r.action(QStringLiteral("actClose"))->trigger();
        });
    };
    f.main->action(QStringLiteral("actPreview"))->trigger();
    // Requiring more than one page keeps the PDF comparison below from passing on a trivial single
    // page.
    QVERIFY(pages > 1);
    const QString pdf = f.dir.filePath(QStringLiteral("informe.pdf"));
    // Replacing askSaveFile makes the export write to a known path without a file dialog.
    f.main->reportHook = [&](TfrmReport &r) { r.askSaveFile = [&](const QString &, const QString &) { return pdf; }; };
    f.main->action(QStringLiteral("ExportPDF"))->trigger();
    QCOMPARE(pdfInfo(pdf).value(QStringLiteral("Pages")).toInt(), pages);
    // On failure, the message shows the text of the first recorded box, so an export error appears
    // in the output.
    QVERIFY2(f.rec.boxes.isEmpty(), qPrintable(f.rec.boxes.isEmpty() ? QString() : f.rec.boxes.first().main));
}

void TestReportActions::pdfOfThePlanAsEdited()
{
    MainFixture f;
    f.main->printerInstalled = [] { return true; };
    f.main->OpenRecent(f.planCopy(QStringLiteral("plan.vtx")));
    QVERIFY(f.file->IsOpen());
    // An edit still pending goes into the report.
    PlanTable &e = *f.dtm->tblEmpresa;
    // edit() plus setValue leaves an unposted change. The export must post it, as isEditing()
    // turning false and the PDF Title metadata both show.
    e.edit();
    e.field(QStringLiteral("Título")).setValue(QStringLiteral("Plan recién titulado"));
    const QString pdf = f.dir.filePath(QStringLiteral("informe.pdf"));
    f.main->reportHook = [&](TfrmReport &r) { r.askSaveFile = [&](const QString &, const QString &) { return pdf; }; };
    f.main->action(QStringLiteral("ExportPDF"))->trigger();
    QVERIFY(!e.isEditing());
    QCOMPARE(pdfInfo(pdf).value(QStringLiteral("Title")), QStringLiteral("Plan recién titulado"));
    QVERIFY(f.main->action(QStringLiteral("ExportPDF"))->isEnabled());
    QVERIFY(f.main->statusText().contains(QStringLiteral("informe.pdf")));
}

void TestReportActions::presentationFromTheMainWindow()
{
    MainFixture f;
    f.main->OpenRecent(f.planCopy(QStringLiteral("plan.vtx")));
    const QString pptx = f.dir.filePath(QStringLiteral("plan.pptx"));
    bool shown = false;
    // The hook runs with the dialog already built. It calls ExportPresentation itself instead of
    // waiting for a click. The written file must then be the only entry in f.opened.
    f.main->powerPointHook = [&](TfrmPowerPoint &d) {
        shown = true;
        d.askSaveFile = [&](const QString &, const QString &) { return pptx; };
        QVERIFY(d.ExportPresentation());
    };
    f.main->action(QStringLiteral("actPowerPoint"))->trigger();
    QVERIFY(shown);
    QVERIFY(QFile::exists(pptx));
    QCOMPARE(f.opened, QStringList{pptx});
}

QTEST_MAIN(TestReportActions)
#include "tst_reportactions.moc"
