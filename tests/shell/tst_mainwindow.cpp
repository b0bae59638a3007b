/*
 * Qt Test cases that drive the main window through a MainFixture, which gives each case a fresh
 * window, its plan file and data module (`f.file`, `f.dtm`), a temporary directory and a recorder
 * (`f.rec`) that logs every message box and returns a preset answer. Hooks on the window and
 * application (`saveDialogHook`, `openDialogHook`, `openDocumentHook`) stand in for file dialogs
 * and the browser, so no case waits on a person. Switching panels from the tree may finish only
 * after events run, so cases that change the tree's current item check the result with QTRY_
 * macros or a short `qWait`. Cases whose results differ by input pair with a `_data` slot that
 * fills the rows `QFETCH` reads.
 */
#include "tbasicdatapanel.h"
#include "mainfixture.h"
#include "testplan.h"
#include "tfrmmain.h"
#include "tfrmconfigchart.h"
#include "tfrmoptions.h"
#include "qtmessageboxes.h"
#include "spanishtexts.h"
#include "thelpviewer.h"
#include "documentformat.h"
#include "tfrmbuscar.h"
#include "tfrmchapters.h"
#include "trichedit.h"
#include "tricheditpanel.h"
#include "treportpanel.h"
#include "tqvoapp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QHelpEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QToolTip>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The text stored for a chapter, as plain text.
QString chapterText(MainFixture &f, int id)
{
    // `tblCapitulo` is dereferenced as given; `rowByKey` may return null for an id with no row,
    // and then the document stays empty and the function returns an empty string.
    PlanTable &cap = *f.dtm->tblCapitulo;
    const PlanRow *r = cap.rowByKey(id);
    QTextDocument doc;
    if (r)
        readDocument(r->values.value(cap.def().fieldIndex(QStringLiteral("TextoRVF"))).toByteArray(), doc);
    return doc.toPlainText();
}

// Returns the tree record for chapter `id`, which the tests pass to `ShowNode` to open that
// chapter's panel directly.
TNodeInfo *chapterNode(MainFixture &f, int id)
{
    return f.main->treeController()->ChapterRecord(id);
}

} // namespace

// QTest runs every private slot as one case; `initTestCase` runs once before the first of them.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode makes QStandardPaths return test locations, so settings and recent-file lists
    // written here stay apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void newPlanBuildsTheTreeAndShowsBasicData();
    void selectingNodesShowsAndHidesPanels();
    void groupNodesCannotBeSelected();
    void keyboardStepsOverHeadings();
    void panelGoneWithItsNodeLeavesNoDanglingPanel();
    void panelThatRefusesToBeLeftKeepsTheSelection_data();
    void panelThatRefusesToBeLeftKeepsTheSelection();
    void recentFilesKeepFiveNewestFirst();
    void canClosePlanAsks_data();
    void canClosePlanAsks();
    void noActionCrashesWithoutAPlan();
    void caption_data();
    void caption();
    void splitterKeepsTheWorkspaceWide_data();
    void splitterKeepsTheWorkspaceWide();
    void treeLabelsAreWhole();
    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void quickHelp();
    void progressBarEmptiesAfterSaveAndClose();
    void savedUnderANameIsRecent_data();
    void savedUnderANameIsRecent();
    void statusSaysSavedOnlyUntilTheNextChange();
    void saveAnswersCtrlGAndCtrlS_data();
    void saveAnswersCtrlGAndCtrlS();
    void refusalsGoToTheHelpBar();
    void messageBoxesAreWideEnoughToRead();
    void qtWindowsSpeakSpanish();
    void contextHelpOpensTheTopicPage();
    void helpWithoutABrowserShowsThePageInTheProgram();
    void everyHelpTopicHasAPage();
    void optionsDialogStoresOnlyOnAccept();
    void chapterDialogFromTheChapterPanel();
    void chapterEditsNotOnShowAreSaved();
    void closingThePlanClosesTheFindDialog();
    void lookingAtEveryTableAndChartChangesNothing();
};

// Before a plan exists the workspace is hidden and the tree disabled; "Nuevo" opens the template,
// selects "Datos básicos", and leaves Save off until something changes.
void TestMainWindow::newPlanBuildsTheTreeAndShowsBasicData()
{
    MainFixture f;
    QVERIFY(!f.main->workspace()->isVisibleTo(f.main.get()));
    QVERIFY(!f.main->treeView()->isEnabled());
    f.main->actNewExecute();
    QVERIFY(f.file->IsOpen());
    QVERIFY(f.main->workspace()->isVisibleTo(f.main.get()));
    QVERIFY(f.main->treeView()->isEnabled());
    QVERIFY(qobject_cast<TBasicDataPanel *>(f.main->CurrentPanel()));
    QCOMPARE(f.main->treeView()->currentItem()->text(0), QStringLiteral("Datos básicos"));
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Sin título - Qvo Veltaro"));
    QVERIFY(!f.main->action(QStringLiteral("actSave"))->isEnabled());
    QVERIFY(f.main->action(QStringLiteral("actSaveAs"))->isEnabled());
    f.modify();
    QVERIFY(f.main->action(QStringLiteral("actSave"))->isEnabled());

    // Cancel on the close question must keep the plan open after exactly one box; No then closes
    // it without saving.
    f.rec.answer = Answer::Cancel;
    f.main->actCloseExecute();
    QCOMPARE(f.rec.boxes.size(), 1);
    QVERIFY(f.file->IsOpen());
    f.rec.answer = Answer::No;
    f.main->actCloseExecute();
    QVERIFY(!f.file->IsOpen());
    QVERIFY(!f.main->CurrentPanel());
    QCOMPARE(f.main->statusText(), QStringLiteral("Plan cerrado"));
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Qvo Veltaro"));
}

// Each node has its own panel: leaving one hides it and detaches it from the workspace, yet coming
// back shows the very same object again.
void TestMainWindow::selectingNodesShowsAndHidesPanels()
{
    MainFixture f;
    f.main->actNewExecute();
    TEmptyPanel *basic = f.main->CurrentPanel();
    f.main->treeView()->setCurrentItem(f.node(QStringLiteral("Cuenta de Resultados")));
    QTRY_VERIFY(f.main->CurrentPanel() != basic);
    QVERIFY(f.main->CurrentPanel());
    QCOMPARE(f.main->CurrentPanel()->GetCaption(), QStringLiteral("Cuenta de Resultados"));
    QVERIFY(!basic->isVisible());
    // A null parent proves the old panel was taken out of the workspace, not merely hidden behind
    // the new one.
    QVERIFY(!basic->parentWidget());

    f.main->treeView()->setCurrentItem(f.node(QStringLiteral("Planning anual")));
    QTRY_COMPARE(f.main->CurrentPanel()->GetCaption(), QStringLiteral("Planning anual"));
    f.main->treeView()->setCurrentItem(f.node(QStringLiteral("Datos básicos")));
    QTRY_COMPARE(f.main->CurrentPanel(), basic);
}

// A heading has no panel; choosing it is undone, and the 20 ms wait gives any deferred switch time
// to happen before the checks.
void TestMainWindow::groupNodesCannotBeSelected()
{
    MainFixture f;
    f.main->actNewExecute();
    TEmptyPanel *basic = f.main->CurrentPanel();
    // Above the first data panel there is only its heading: the selection stays.
    f.main->treeView()->setCurrentItem(f.node(QStringLiteral("Datos")));
    QTest::qWait(20);
    QCOMPARE(f.main->CurrentPanel(), basic);
    QCOMPARE(f.main->treeView()->currentItem()->text(0), QStringLiteral("Datos básicos"));
}

// Down from "Financiación" skips the non-selectable rows and stops on "Ventas", a Report node; Up
// goes straight back.
void TestMainWindow::keyboardStepsOverHeadings()
{
    MainFixture f;
    f.main->actNewExecute();
    // From the last data panel, Down passes the blank line and the "Informes" heading.
    f.main->treeView()->setCurrentItem(f.node(QStringLiteral("Financiación")));
    QTRY_COMPARE(f.main->CurrentPanel()->GetCaption(), QStringLiteral("Financiación"));
    f.main->treeView()->setFocus();
    QTest::keyClick(f.main->treeView(), Qt::Key_Down);
    QTRY_COMPARE(f.main->treeView()->currentItem()->text(0), QStringLiteral("Ventas"));
    QVERIFY(TLeftPanel::recordOf(f.main->treeView()->currentItem())->Kind == NodeKind::Report);
    QTest::keyClick(f.main->treeView(), Qt::Key_Up);
    QTRY_COMPARE(f.main->treeView()->currentItem()->text(0), QStringLiteral("Financiación"));
}

// Raising the plan to 5 years makes `child(4)`, the fifth child of the sales node, available;
// lowering it to 3 takes that node and its panel away while it is on show.
void TestMainWindow::panelGoneWithItsNodeLeavesNoDanglingPanel()
{
    MainFixture f;
    f.main->actNewExecute();
    PlanTable &e = *f.dtm->tblEmpresa;
    e.edit();
    e.field(QStringLiteral("AñosPlan")).setValue(5);
    e.post();
    f.main->treeView()->setCurrentItem(f.main->treeController()->salesNode()->child(4));
    QTRY_VERIFY(f.main->CurrentPanel() && f.main->CurrentPanel()->GetCaption().startsWith(QStringLiteral("Año")));
    e.edit();
    e.field(QStringLiteral("AñosPlan")).setValue(3);
    e.post();
    // The node went with its panel; the workspace shows the node the tree moved to.
    QTRY_VERIFY(f.main->CurrentPanel());
    // The tree's new current item and the workspace must agree, so the window cannot keep showing
    // the destroyed panel.
    QCOMPARE(TLeftPanel::recordOf(f.main->treeView()->currentItem())->Panel(), f.main->CurrentPanel());
    QVERIFY(f.main->CurrentPanel()->isVisibleTo(f.main.get()));
}

void TestMainWindow::panelThatRefusesToBeLeftKeepsTheSelection_data()
{
    // Both rows end the same way; they differ only in whether the tree was changed by code or by a
    // real mouse click.
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("selected by the program") << false;
    // The mouse press moved the current item back but left the clicked row highlighted.
    QTest::newRow("clicked") << true;
}

// An appended product with a value but no name cannot be posted, so the basic data panel refuses
// to be left and the table stays in edit.
void TestMainWindow::panelThatRefusesToBeLeftKeepsTheSelection()
{
    QFETCH(bool, byMouse);
    MainFixture f;
    f.main->show();
    // The window must be on screen for the mouse click to hit the item's visual rectangle.
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->actNewExecute();
    TEmptyPanel *basic = f.main->CurrentPanel();
    // A new product without its required name cannot be posted.
    PlanTable &p = *f.dtm->tblProducto;
    p.append();
    p.field(QStringLiteral("Valor")).setValue(100);
    QTreeWidgetItem *target = f.node(QStringLiteral("Balance de Situación"));
    if (byMouse) {
        QTreeWidget *tree = f.main->treeView();
        tree->scrollToItem(target);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(target).center());
    } else {
        f.main->treeView()->setCurrentItem(target);
    }
    QTest::qWait(20);
    QCOMPARE(f.main->CurrentPanel(), basic);
    QCOMPARE(f.main->treeView()->currentItem()->text(0), QStringLiteral("Datos básicos"));
    // Exactly one selected row: a click must not leave the refused target highlighted beside the
    // kept item.
    const QList<QTreeWidgetItem *> selected = f.main->treeView()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(0), QStringLiteral("Datos básicos"));
    QVERIFY(p.isEditing());
    // The plan cannot be closed either, and nothing is asked.
    f.rec.reset();
    QVERIFY(!f.main->CanClosePlan());
    QVERIFY(f.rec.boxes.isEmpty());
    // Drops the pending product so the table leaves edit state before the fixture is destroyed.
    p.cancel();
}

// Six plans opened in turn: the first one, `paths[0]`, drops off, and the list holds the other
// five from newest to oldest.
void TestMainWindow::recentFilesKeepFiveNewestFirst()
{
    MainFixture f;
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
        paths << f.planCopy(QStringLiteral("plan%1.vtx").arg(i));
        f.main->OpenRecent(paths.last());
        QVERIFY(f.file->IsOpen());
    }
    QCOMPARE(f.main->RecentFiles(), (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));
    const QList<QAction *> items = f.main->recentMenu()->actions();
    QCOMPARE(items.size(), 5);
    // Menu entries carry an accelerator number and the file's base name without extension; the
    // full path goes in the status tip.
    QCOMPARE(items.first()->text(), QStringLiteral("&1 plan6"));
    QCOMPARE(items.first()->statusTip(), paths[5]);
    // Opening one that is listed moves it to the top.
    f.main->OpenRecent(paths[2]);
    QCOMPARE(f.main->RecentFiles().first(), paths[2]);
    QCOMPARE(f.main->RecentFiles().size(), 5);
    // The template never enters the list.
    f.main->actNewExecute();
    QCOMPARE(f.main->RecentFiles().first(), paths[2]);
}

// An empty `saveAs` makes the save dialog hook return nothing, as a cancelled dialog; a path under
// a folder that does not exist makes the save itself fail.
void TestMainWindow::canClosePlanAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel keeps the plan") << int(Answer::Cancel) << QString() << false;
    QTest::newRow("no closes without saving") << int(Answer::No) << QString() << true;
    QTest::newRow("yes, save dialog cancelled") << int(Answer::Yes) << QString() << false;
    QTest::newRow("yes, saved") << int(Answer::Yes) << QStringLiteral("guardado.vtx") << true;
    QTest::newRow("yes, save fails") << int(Answer::Yes) << QStringLiteral("no/existe/guardado.vtx") << false;
}

void TestMainWindow::canClosePlanAsks()
{
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    MainFixture f;
    f.main->actNewExecute();
    f.modify();
    int dialogs = 0;
    // Counts how often the save dialog is asked for and returns the row's file inside the
    // fixture's directory, or an empty string for "cancelled".
    f.main->saveDialogHook = [&](const QString &) {
        ++dialogs;
        return saveAs.isEmpty() ? QString() : f.dir.filePath(saveAs);
    };
    f.rec.reset();
    f.rec.answer = Answer(answer);
    QCOMPARE(f.main->CanClosePlan(), closes);
    // At least one box rather than exactly one: a failed save adds its own error box after the
    // question.
    QVERIFY(f.rec.boxes.size() >= 1);
    QCOMPARE(f.rec.boxes.first().caption, QStringLiteral("Cerrar"));
    QCOMPARE(f.rec.boxes.first().main, QStringLiteral("El Veltaro ha sido modificado"));
    QCOMPARE(f.rec.boxes.first().detail, QStringLiteral("¿Desea guardar los cambios?"));
    QCOMPARE(f.rec.boxes.first().buttons, BoxButtons::YesNoCancel);
    // The save dialog is reached only after a Yes.
    QCOMPARE(dialogs, answer == int(Answer::Yes) ? 1 : 0);
    if (!closes) {
        // The plan is still there, with its changes.
        QVERIFY(f.file->IsOpen());
        QVERIFY(f.dtm->Modified());
    }
    if (answer == int(Answer::Yes) && closes)
        QVERIFY(QFile::exists(f.dir.filePath(saveAs)));
    // Only the failing row's path contains a slash; its last box must be an error.
    if (saveAs.contains(QLatin1Char('/')))
        QCOMPARE(f.rec.boxes.last().icon, BoxIcon::Error);
    // Any close question still to come before the fixture is destroyed is answered No instead of
    // with the row's answer.
    f.rec.answer = Answer::No;
}

// With no plan open, every listed action, `ShowNode(nullptr)` and `editChapters` must run without
// a crash.
void TestMainWindow::noActionCrashesWithoutAPlan()
{
    MainFixture f;
    // Open and save dialogs return empty paths, which the window takes as cancelled.
    f.main->openDialogHook = [] { return QString(); };
    f.main->saveDialogHook = [](const QString &) { return QString(); };
    // The welcome screen and the update dialog are windows of their own: closed as they appear.
    QTimer closer;
    // Every 10 ms the active modal window is closed, since a triggered action that opens one would
    // otherwise block the loop.
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    closer.start();
    for (const char *name : {"actOpen", "actSave", "actSaveAs", "actClose", "actProperties", "actPreview", "actPrint",
                             "ExportPDF", "ExportWord", "actPowerPoint", "actHelp", "actCut", "actCopy", "actPaste",
                             "actWelcome", "actCheckUpdate", "actHelpIndex", "actVisitQvo", "actSupport"})
        f.main->action(QString::fromLatin1(name))->trigger();
    f.main->ShowNode(nullptr);
    f.main->editChapters();
    // With nothing open there is nothing to ask, so closing is allowed and the file stays closed.
    QVERIFY(f.main->CanClosePlan());
    QVERIFY(!f.file->IsOpen());
    // The links have no address without the web service.
    QCOMPARE(f.rec.boxes.last().main, QStringLiteral("No disponible"));
}

// No name gives the bare program title, the template name "Defecto" gives "Sin título", and any
// other name is put before the program title.
void TestMainWindow::caption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no plan") << QString() << "Qvo Veltaro";
    QTest::newRow("template") << "Defecto" << "Sin título - Qvo Veltaro";
    QTest::newRow("named") << "Qvo Moda" << "Qvo Moda - Qvo Veltaro";
}

void TestMainWindow::caption()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    MainFixture f;
    f.main->UpdateCaption(name);
    QCOMPARE(f.main->windowTitle(), expected);
}

// The window is 1200 wide: a tree of 100 is rejected and 101 accepted, and the row names count
// what is left, 1200 − 402 = 798 accepted and 1200 − 403 = 797 rejected.
void TestMainWindow::splitterKeepsTheWorkspaceWide_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("100 is too narrow") << 100 << false;
    QTest::newRow("101") << 101 << true;
    QTest::newRow("leaves 798") << 402 << true;
    QTest::newRow("leaves 797") << 403 << false;
}

void TestMainWindow::splitterKeepsTheWorkspaceWide()
{
    QFETCH(int, width);
    QFETCH(bool, accepted);
    MainFixture f;
    f.main->resize(1200, 800);
    QCOMPARE(f.main->acceptTreeWidth(width), accepted);
}

// "Organización y recursos hu..." was all the tree showed of a chapter.
void TestMainWindow::treeLabelsAreWhole()
{
    // The tree needs real geometry for scroll ranges and item rectangles, so the window is shown
    // and waited for.
    MainFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->actNewExecute();
    QTreeWidget *tree = f.main->treeView();
    QTreeWidgetItem *chapter = f.node(QStringLiteral("Organización y recursos humanos"));
    QVERIFY(chapter);
    // The tree starts as wide as its labels need.
    QTRY_COMPARE(tree->horizontalScrollBar()->maximum(), 0);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        QVERIFY2(tree->visualItemRect(*it).right() < tree->viewport()->width(), qPrintable((*it)->text(0)));
    // Narrowed by the user, it scrolls sideways and the cut labels are in their tooltips.
    auto *splitter = f.main->findChild<QSplitter *>();
    // A 150-pixel tree is too narrow for the long chapter title, so the horizontal scroll bar must
    // appear.
    splitter->setSizes({150, 1050});
    QTRY_VERIFY(tree->horizontalScrollBar()->maximum() > 0);
    // Sends the same ToolTip help event a mouse hover would, at the item's centre in viewport and
    // global coordinates.
    auto askTooltip = [&](QTreeWidgetItem *item) {
        const QRect where = tree->visualItemRect(item);
        QHelpEvent help(QEvent::ToolTip, where.center(), tree->viewport()->mapToGlobal(where.center()));
        QApplication::sendEvent(tree->viewport(), &help);
    };
    // A label that fits gets no tooltip; the 50 ms wait gives a wrong tooltip time to show before
    // the check.
    askTooltip(f.node(QStringLiteral("Datos básicos")));
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
    askTooltip(chapter);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Organización y recursos humanos"));
}

// The keypad's decimal key types the separator of the plan's country: a comma for ES, a point for
// MX.
void TestMainWindow::keypadDecimalKey_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("typed");
    QTest::newRow("ES types a comma") << Country::ES << ",";
    QTest::newRow("MX types a point") << Country::MX << ".";
}

void TestMainWindow::keypadDecimalKey()
{
    QFETCH(Country, country);
    QFETCH(QString, typed);
    // The line edit has no link to the main window, so the key mapping must be in effect for the
    // whole application once the fixture is built for that country.
    MainFixture f(country);
    QLineEdit edit;
    QTest::keyClick(&edit, Qt::Key_Period, Qt::KeypadModifier);
    QCOMPARE(edit.text(), typed);
}

// A missing file leaves a single text naming AyudaRapida.dat; with "cero/uno/dos", index 2 shows
// "dos", index 7 is past the end and leaves the bar as it was, and index 0 empties the bar rather
// than showing "cero".
void TestMainWindow::quickHelp()
{
    MainFixture f;
    f.main->LoadQuickHelp(f.dir.filePath(QStringLiteral("no existe.dat")));
    QCOMPARE(f.main->QuickHelpTexts(), QStringList{QStringLiteral("La ayuda rápida no está disponible (AyudaRapida.dat).")});
    QFile file(f.dir.filePath(QStringLiteral("AyudaRapida.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("cero\nuno\ndos\n");
    file.close();
    f.main->LoadQuickHelp(file.fileName());
    f.main->ShowQuickHelp(2);
    QCOMPARE(f.main->helpBarText(), QStringLiteral("dos"));
    f.main->ShowQuickHelp(7);
    QCOMPARE(f.main->helpBarText(), QStringLiteral("dos"));
    f.main->ShowQuickHelp(0);
    QCOMPARE(f.main->helpBarText(), QString());
}

// After "Guardar como" the status says the plan was saved, the progress bar must fall back to 0
// (checked with retries), and resetting the bar must not overwrite that status.
void TestMainWindow::progressBarEmptiesAfterSaveAndClose()
{
    MainFixture f;
    f.main->actNewExecute();
    f.modify();
    // The bar used to stay full after the save's last step.
    f.main->saveDialogHook = [&](const QString &) { return f.dir.filePath(QStringLiteral("guardado.vtx")); };
    f.main->action(QStringLiteral("actSaveAs"))->trigger();
    QCOMPARE(f.main->statusText(), QStringLiteral("Plan guardado"));
    QTRY_COMPARE(f.main->progress(), 0);
    QCOMPARE(f.main->statusText(), QStringLiteral("Plan guardado"));
    f.main->actCloseExecute();
    QTRY_COMPARE(f.main->progress(), 0);
}

// Both actions must ask for a name on a plan that has none; the hook answers with the same path.
void TestMainWindow::savedUnderANameIsRecent_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Guardar como") << "actSaveAs";
    // A plan without a name asks for one on "Guardar" too.
    QTest::newRow("Guardar a new plan") << "actSave";
}

// A plan made with "Nuevo" and saved under a name used to stay out of "Abrir reciente".
void TestMainWindow::savedUnderANameIsRecent()
{
    QFETCH(QString, action);
    MainFixture f;
    f.main->actNewExecute();
    f.modify();
    const QString path = f.dir.filePath(QStringLiteral("Panadería.vtx"));
    // The hook answers every save dialog with a file name holding a non-ASCII letter.
    f.main->saveDialogHook = [&](const QString &) { return path; };
    f.main->action(action)->trigger();
    QVERIFY(QFile::exists(path));
    // The list holds only the new file; the menu shows its base name with the "ñ" kept, and the
    // user setting "LastFilename" holds the full path.
    QCOMPARE(f.main->RecentFiles(), QStringList{path});
    QCOMPARE(f.main->recentMenu()->actions().first()->text(), QStringLiteral("&1 Panadería"));
    QCOMPARE(f.main->config().ReadUser(QStringLiteral("LastFilename")).toString(), path);
}

// After a save the status bar says so, until the plan changes again.
void TestMainWindow::statusSaysSavedOnlyUntilTheNextChange()
{
    MainFixture f;
    // The plan is opened from a copy that already has a name, so Save writes without asking for
    // one.
    f.main->OpenRecent(f.planCopy(QStringLiteral("plan.vtx")));
    f.modify();
    QVERIFY(f.main->actSaveExecute());
    QCOMPARE(f.main->statusText(), QStringLiteral("Plan guardado"));
    PlanTable &e = *f.dtm->tblEmpresa;
    // A posted edit after saving must turn the status back to "Plan modificado"; a second save
    // sets "Plan guardado" again.
    e.edit();
    e.field(QStringLiteral("Título")).setValue(QStringLiteral("Otro título"));
    e.post();
    QVERIFY(f.dtm->Modified());
    QCOMPARE(f.main->statusText(), QStringLiteral("Plan modificado"));
    QVERIFY(f.main->actSaveExecute());
    QCOMPARE(f.main->statusText(), QStringLiteral("Plan guardado"));
}

void TestMainWindow::saveAnswersCtrlGAndCtrlS_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+G") << int(Qt::Key_G);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S);
}

// Both Ctrl+G and Ctrl+S reach Save through the window's shortcuts, so the window is shown,
// activated and the tree focused before the key press.
void TestMainWindow::saveAnswersCtrlGAndCtrlS()
{
    QFETCH(int, key);
    MainFixture f;
    const QString plan = f.planCopy(QStringLiteral("plan.vtx"));
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->OpenRecent(plan);
    f.modify();
    f.main->activateWindow();
    f.main->treeView()->setFocus();
    QTest::keyClick(f.main->treeView(), Qt::Key(key), Qt::ControlModifier);
    // A clean data module shows the save ran; the ".bak" copy beside the file shows it was written
    // over an existing plan.
    QVERIFY(!f.dtm->Modified());
    QVERIFY(QFile::exists(plan + QStringLiteral(".bak")));
    // No other command of the window takes the same keys.
    QAction *save = f.main->action(QStringLiteral("actSave"));
    // Any other action holding one of Save's shortcuts would make Qt treat the key as ambiguous
    // and trigger neither, so every action's shortcuts are compared with Save's.
    for (QAction *a : f.main->findChildren<QAction *>())
        if (a != save)
            for (const QKeySequence &k : a->shortcuts())
                QVERIFY2(!save->shortcuts().contains(k), qPrintable(a->objectName() + QLatin1Char(' ') + k.toString()));
}

// A warning goes to the help bar instead of a box and covers the help text set before; clearing it
// brings that help text back.
void TestMainWindow::refusalsGoToTheHelpBar()
{
    MainFixture f;
    f.main->SetHelpText(QStringLiteral("Ayuda del apartado"));
    f.app->GetMessages().Warn(QStringLiteral("El máximo mes que puede introducir es 36"));
    QVERIFY(f.main->messageShown());
    QCOMPARE(f.main->helpBarText(), QStringLiteral("El máximo mes que puede introducir es 36"));
    QVERIFY(f.rec.boxes.isEmpty());
    f.app->GetMessages().ClearMessage();
    QVERIFY(!f.main->messageShown());
    QCOMPARE(f.main->helpBarText(), QStringLiteral("Ayuda del apartado"));
}

// The box is shown so its layout settles to a real width, which must reach
// `QtMessageBoxes::MinimumWidth`; the width is printed on failure.
void TestMainWindow::messageBoxesAreWideEnoughToRead()
{
    // Boxes were 156-191 pixels wide, their sentences wrapped into many lines.
    QMessageBox box;
    QtMessageBoxes::Prepare(box, QStringLiteral("Abrir"), QStringLiteral("No se puede abrir el plan"), BoxButtons::Ok,
                            BoxIcon::Error,
                            QStringLiteral("El archivo no es un plan de Veltaro o está dañado. Compruebe que es el archivo "
                                           "que quería abrir y pruebe con la copia de seguridad (.bak)."));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY2(box.width() >= QtMessageBoxes::MinimumWidth, qPrintable(QString::number(box.width())));
    box.close();
}

// After installation the "Folder" text with its disambiguation reads "Carpeta" and Cancel reads
// "Cancelar"; a source text with no entry comes back unchanged.
void TestMainWindow::qtWindowsSpeakSpanish()
{
    InstallSpanishQtTexts(*QCoreApplication::instance());
    // The file dialog's "Tipo" column said "Folder": Qt's Spanish texts lack that context.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), QStringLiteral("Carpeta"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // Texts it does not know are left to the other translations.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Algo"), QStringLiteral("Algo"));
}

// `f.opened` collects what is handed to the browser: the index page without a plan, then the page
// of the selected node, 5101, once "Datos básicos" is current.
void TestMainWindow::contextHelpOpensTheTopicPage()
{
    MainFixture f;
    f.main->actHelpExecute();
    QCOMPARE(f.opened.size(), 1);
    QVERIFY2(f.opened.last().endsWith(QStringLiteral("help/index.html")), qPrintable(f.opened.last()));
    f.main->actNewExecute();
    f.main->actHelpExecute();
    QVERIFY2(f.opened.last().endsWith(QStringLiteral("help/5101.html")), qPrintable(f.opened.last()));
}

// A hook that fails to open the document makes the window show the same page in its own viewer,
// with no box and a status message mentioning the browser.
void TestMainWindow::helpWithoutABrowserShowsThePageInTheProgram()
{
    MainFixture f;
    // No browser could be started: the pages are there, so they are shown by the program.
    f.app->openDocumentHook = [](const QString &) { return false; };
    f.main->actNewExecute();
    f.main->actHelpExecute();
    QVERIFY(f.rec.boxes.isEmpty());
    QVERIFY(f.main->helpViewer());
    QVERIFY(f.main->helpViewer()->isVisible());
    QVERIFY2(f.main->helpViewer()->currentPage().endsWith(QStringLiteral("help/5101.html")),
             qPrintable(f.main->helpViewer()->currentPage()));
    QVERIFY(f.main->helpViewer()->browser()->toPlainText().contains(QStringLiteral("Datos básicos")));
    QVERIFY(f.main->statusText().contains(QStringLiteral("navegador")));
}

// Opens the sample plan from the share folder next to `VELTARO_TEST_BIN` and collects every help
// context without a page, as "context (caption)", so one failure lists them all.
void TestMainWindow::everyHelpTopicHasAPage()
{
    MainFixture f;
    f.main->OpenRecent(QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx")));
    QVERIFY(f.main->treeController()->isBuilt());
    QStringList missing;
    for (TNodeInfo *record : f.main->treeController()->NodeRecords())
        if (record->HelpContext > 0 && TfrmMain::HelpPageOf(record->HelpContext, false).isEmpty())
            missing << QStringLiteral("%1 (%2)").arg(record->HelpContext).arg(record->Caption);
    // The chart configuration dialog's topic belongs to no node, so it is checked on its own.
    for (int topic : {TfrmConfigChart::HelpTopic})
        if (TfrmMain::HelpPageOf(topic, false).isEmpty())
            missing << QString::number(topic);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("help topics without a page: ") + missing.join(QStringLiteral(", "))));
}

// Reject must store nothing: "ShowStartupForm", read with a default of true, stays true. Accept
// stores both boxes: "ShowWizard" turns false, and "ShowStartupForm", now read with a default of
// false, returns true, so it was written.
void TestMainWindow::optionsDialogStoresOnlyOnAccept()
{
    MainFixture f;
    f.main->config().WriteUser(QStringLiteral("ShowWizard"), true);
    {
        TfrmOptions dlg(f.main->config());
        QVERIFY(dlg.startupCheck()->isChecked());
        QVERIFY(dlg.wizardCheck()->isChecked());
        dlg.startupCheck()->setChecked(false);
        dlg.reject();
    }
    QCOMPARE(f.main->config().ReadUser(QStringLiteral("ShowStartupForm"), true).toBool(), true);
    {
        TfrmOptions dlg(f.main->config());
        dlg.wizardCheck()->setChecked(false);
        dlg.accept();
    }
    QCOMPARE(f.main->config().ReadUser(QStringLiteral("ShowWizard"), true).toBool(), false);
    QCOMPARE(f.main->config().ReadUser(QStringLiteral("ShowStartupForm"), false).toBool(), true);
}

// The chapter dialog opens from a chapter panel; inserting a chapter rebuilds the chapter nodes,
// which destroys that panel: the window drops it first, the text typed is saved, and the same
// chapter is shown again in its new panel.
void TestMainWindow::chapterDialogFromTheChapterPanel()
{
    // The window is shown so the chapter panel and the modal chapters dialog behave as on screen.
    MainFixture f;
    f.main->show();
    f.main->actNewExecute();
    f.main->ShowNode(chapterNode(f, 1));
    // A QPointer turns null when the panel is destroyed, which is how the wait below sees the
    // rebuild.
    QPointer<TRichEditPanel> panel = qobject_cast<TRichEditPanel *>(f.main->CurrentPanel());
    QVERIFY(panel);
    panel->editor()->moveCursor(QTextCursor::Start);
    panel->editor()->insertPlainText(QStringLiteral("Escrito antes de abrir los capítulos. "));
    const int chapters = f.main->treeController()->ChapterIds().size();
    bool inserted = false;
    QTimer poll;
    // The dialog runs modally inside the action's trigger, so a timer polls for it, inserts a
    // chapter, records whether the structure changed, and accepts.
    connect(&poll, &QTimer::timeout, [&] {
        if (auto *dlg = qobject_cast<TfrmChapters *>(QApplication::activeModalWidget())) {
            poll.stop();
            dlg->InsertExecute();
            inserted = dlg->structureChanged();
            dlg->accept();
        }
    });
    poll.start(20);
    panel->action(QStringLiteral("actChapters"))->trigger();
    // Waits up to 10 s until the insert happened and the old panel was destroyed; the 50 ms wait
    // afterwards lets the window show the chapter again.
    QVERIFY(QTest::qWaitFor([&] { return inserted && !panel; }, 10000));
    QTest::qWait(50);
    QCOMPARE(f.main->treeController()->ChapterIds().size(), chapters + 1);
    auto *again = qobject_cast<TRichEditPanel *>(f.main->CurrentPanel());
    QVERIFY(again);
    // The new panel must show chapter 1 again, with the typed text both in its editor and stored
    // in the chapter table.
    QCOMPARE(again->chapterId(), 1);
    QVERIFY(again->editor()->toPlainText().startsWith(QStringLiteral("Escrito antes de abrir los capítulos.")));
    QVERIFY(chapterText(f, 1).startsWith(QStringLiteral("Escrito antes de abrir los capítulos.")));
}

// A chapter the find dialog changed but the user never left keeps its text in its editor; saving
// the plan takes it along.
void TestMainWindow::chapterEditsNotOnShowAreSaved()
{
    MainFixture f;
    f.main->actNewExecute();
    f.main->ShowNode(chapterNode(f, 1));
    // Chapter 4's panel is taken from the workspace without showing it and initialised so its
    // editor holds the chapter text.
    auto *other = qobject_cast<TRichEditPanel *>(f.main->workspaceContext().chapterPanel(4));
    QVERIFY(other);
    other->Initialize();
    QTextCursor c(other->editor()->document());
    // Typing into that editor's document must already mark the plan modified.
    c.insertText(QStringLiteral("Cambiado sin mostrarlo. "));
    QVERIFY(f.dtm->Modified());
    const QString path = f.dir.filePath(QStringLiteral("capitulos.vtx"));
    f.main->saveDialogHook = [&](const QString &) { return path; };
    QVERIFY(f.main->actSaveExecute());
    // Saving must take the text from the hidden editor, clear its modified flag, store the text in
    // the chapter table and leave the plan unmodified.
    QVERIFY(!other->isModified());
    QVERIFY(chapterText(f, 4).startsWith(QStringLiteral("Cambiado sin mostrarlo.")));
    QVERIFY(!f.dtm->Modified());
}

void TestMainWindow::closingThePlanClosesTheFindDialog()
{
    MainFixture f;
    f.main->actNewExecute();
    f.main->ShowNode(chapterNode(f, 1));
    auto *panel = qobject_cast<TRichEditPanel *>(f.main->CurrentPanel());
    QVERIFY(panel);
    // The find dialog is tracked by `TfrmBuscar::current()`; after closing the plan with No and a
    // short wait it must be gone.
    panel->openFind();
    QVERIFY(TfrmBuscar::current());
    f.rec.answer = Answer::No;
    f.main->actCloseExecute();
    QTest::qWait(20);
    QVERIFY(!TfrmBuscar::current());
}


void TestMainWindow::lookingAtEveryTableAndChartChangesNothing()
{
    MainFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->actNewExecute();
    // A plan written before some tables existed has no formatting rows for them.
    f.dtm->DeleteWhere(*f.dtm->tblTableType, QStringLiteral("1 = 1"));
    f.dtm->DeleteWhere(*f.dtm->tblChartType, QStringLiteral("1 = 1"));
    f.dtm->ClearHistory();
    f.dtm->SetModified(false);
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(f.main->treeView()); *it; ++it)
        items << *it;
    int tabs = 0;
    for (QTreeWidgetItem *item : std::as_const(items)) {
        TNodeInfo *record = TLeftPanel::recordOf(item);
        // Only selectable report nodes are visited; headings, links and data panels are skipped.
        if (!record || !record->isSelectable() || record->Kind != NodeKind::Report)
            continue;
        f.main->treeView()->setCurrentItem(item);
        // Retries until the workspace shows the node's own panel, naming the node on failure.
        QTRY_VERIFY2(f.main->CurrentPanel() && f.main->CurrentPanel() == record->Panel(), qPrintable(item->text(0)));
        if (auto *report = qobject_cast<TReportPanel *>(f.main->CurrentPanel())) {
            // Every tab of a report panel is selected in turn and counted.
            for (int i = 0; i < report->tabs().size(); ++i, ++tabs)
                report->selectTab(i);
        }
        // Viewing alone must not change the plan, checked after each node so a failure names it.
        QVERIFY2(!f.dtm->Modified(), qPrintable(item->text(0)));
    }
    // More than 30 tabs shows the walk really reached the report tabs; undo and save staying off
    // show nothing was recorded.
    QVERIFY(tabs > 30);
    QVERIFY(!f.main->action(QStringLiteral("actUndo"))->isEnabled());
    QVERIFY(!f.main->action(QStringLiteral("actSave"))->isEnabled());
}

// QTEST_MAIN supplies `main`, creating the application object and running the cases; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
