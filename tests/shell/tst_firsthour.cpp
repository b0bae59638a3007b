// A new user's first hour, scripted: the program starts on a copy of the sample plan, every node
// of the tree is shown, a price is changed and the income statement follows, the written plan is
// previewed and exported as a PDF file, the plan is saved, closed and opened again with the
// change in it. Nothing may fail on the way: no error box, no node that cannot be shown.
//
// With VELTARO_SCREENSHOT_DIR set, a picture of the window is written for every node and of the
// preview at its first pages (run it under Xvfb for pictures with a real window system:
// scripts/first-hour.sh).

#include "documentreaders.h"
#include "mainfixture.h"
#include "tfrmreport.h"
#include "ttablesmgr.h"
#include "tresulttable.h"

#include <QAction>
#include <QTest>
#include <QTimer>

using namespace veltaro;
using namespace veltaro::test;

namespace {

QString samplePlan()
{
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

// Sales of the first plan year in the income statement: the first amount of its first line.
Money firstYearSales(TTablesMgr &mgr)
{
    TResultTable *t = mgr.GetTable(7);
    if (!t)
        return {};
    for (int r = 1; r < t->RowCount(); ++r) {
        const TCellType label = t->GetCell(0, r);
        if (label.Value.text().trimmed() == QStringLiteral("Ventas"))
            return t->GetCell(1, r).Value.toMoney();
    }
    return {};
}

QString fileNameOf(int index, const QString &caption)
{
    QString name = caption;
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return QStringLiteral("%1_%2.png").arg(index, 2, 10, QLatin1Char('0')).arg(name);
}

} // namespace

class TestFirstHour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void walkEditSaveReopen();
};

void TestFirstHour::walkEditSaveReopen()
{
    MainFixture f;
    // Links to the web would open a browser: recorded instead.
    const QString plan = f.dir.filePath(QStringLiteral("Mi tienda.vtx"));
    QVERIFY(QFile::copy(samplePlan(), plan));
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->OpenRecent(plan);
    QVERIFY(f.file->IsOpen());
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Mi tienda - Qvo Veltaro"));

    // Every node the user can select shows its panel.
    const QString shots = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR");
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(f.main->treeView()); *it; ++it)
        items << *it;
    int shown = 0;
    for (QTreeWidgetItem *item : items) {
        TNodeInfo *record = TLeftPanel::recordOf(item);
        if (!record || !record->isSelectable() || record->Kind == NodeKind::Link)
            continue;
        f.main->treeView()->setCurrentItem(item);
        QTRY_VERIFY2(f.main->CurrentPanel() && f.main->CurrentPanel() == record->Panel(), qPrintable(item->text(0)));
        QVERIFY2(record->Kind != NodeKind::Failed, qPrintable(item->text(0)));
        QVERIFY2(f.rec.boxes.isEmpty(), qPrintable(item->text(0) + QStringLiteral(": ") +
                                                   (f.rec.boxes.isEmpty() ? QString() : f.rec.boxes.first().main + QStringLiteral(" ") +
                                                                                          f.rec.boxes.first().detail)));
        ++shown;
        if (!shots.isEmpty()) {
            QTest::qWait(50);
            f.main->grab().save(QDir(shots).filePath(fileNameOf(shown, item->text(0))));
        }
    }
    QVERIFY(shown > 30);

    // A higher price: the income statement follows.
    TTablesMgr &mgr = *f.main->tablesManager();
    const Money before = firstYearSales(mgr);
    QVERIFY(before > Money());
    PlanTable &precio = *f.dtm->tblPrecio;
    precio.first();
    const Money price = precio.field(QStringLiteral("Venta")).asMoney();
    precio.edit();
    precio.field(QStringLiteral("Venta")).setMoney(price + Money::fromUnits(5));
    precio.post();
    const Money after = firstYearSales(mgr);
    QVERIFY2(after > before, qPrintable(after.toString() + QStringLiteral(" <= ") + before.toString()));

    // The written plan: the preview, page by page, then the PDF file from the main window.
    f.main->printerInstalled = [] { return true; };
    f.main->refreshActions();
    int previewPages = 0;
    f.main->reportHook = [&](TfrmReport &r) {
        QTimer::singleShot(0, &r, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&r));
            previewPages = r.report().pageCount();
            r.fitPage();
            for (int page : {1, 2, previewPages - 1}) {
                r.goToPage(page);
                QTest::qWait(100);
                if (!shots.isEmpty())
                    r.grab().save(QDir(shots).filePath(QStringLiteral("preview_%1.png").arg(page, 2, 10, QLatin1Char('0'))));
            }
            r.action(QStringLiteral("actClose"))->trigger();
        });
    };
    f.main->action(QStringLiteral("actPreview"))->trigger();
    QVERIFY(previewPages > 20);
    QVERIFY(f.main->action(QStringLiteral("actPreview"))->isEnabled());
    const QString pdf = f.dir.filePath(QStringLiteral("Mi tienda.pdf"));
    f.main->reportHook = [&](TfrmReport &r) { r.askSaveFile = [&](const QString &, const QString &) { return pdf; }; };
    f.main->action(QStringLiteral("ExportPDF"))->trigger();
    QCOMPARE(pdfInfo(pdf).value(QStringLiteral("Pages")).toInt(), previewPages);
    QVERIFY(pdfText(pdf, 1).contains(QStringLiteral("Qvo Moda")));
    QVERIFY2(f.rec.boxes.isEmpty(), qPrintable(f.rec.boxes.isEmpty() ? QString() : f.rec.boxes.first().main));

    // Saved, closed and opened again: the change is there.
    QVERIFY(f.main->actSaveExecute());
    QVERIFY(QFile::exists(plan + QStringLiteral(".bak")));
    f.main->actCloseExecute();
    QVERIFY(!f.file->IsOpen());
    f.main->OpenRecent(plan);
    QVERIFY(f.file->IsOpen());
    f.dtm->tblPrecio->first();
    QCOMPARE(f.dtm->tblPrecio->field(QStringLiteral("Venta")).asMoney(), price + Money::fromUnits(5));
    QCOMPARE(firstYearSales(*f.main->tablesManager()), after);
    QVERIFY(f.rec.boxes.isEmpty());
}

QTEST_MAIN(TestFirstHour)
#include "tst_firsthour.moc"
