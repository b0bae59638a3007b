// The chapter editor: loading and saving chapters, the linked tables and charts on show, the
// formatting commands and their shortcuts, pictures, spelling, and find and replace across
// chapters.

#include "documentformat.h"
#include "linkeditems.h"
#include "planfixture.h"
#include "rendereditems.h"
#include "tfrmbuscar.h"
#include "tfrmspelling.h"
#include "trichedit.h"
#include "tricheditactions.h"
#include "tricheditcontrol.h"
#include "tricheditpanel.h"
#include "tspellchecker.h"
#include "tspellhighlighter.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPointer>
#include <QDir>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QFontInfo>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A plan with a product, its tables, a few chapters and a workspace to show chapters in. The
// context walks the chapters in outline order as the navigation tree does.
struct Fixture
{
    // Members are built in the order they are declared, so the plan exists before the tables
    // manager reads its data, and the context is filled in the constructor body once both exist.
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    WorkspaceContext ctx;
    QWidget host;
    // One panel per chapter id, made on first use by panel() and owned here, so a test can reach a
    // chapter's panel again after it has been hidden and shown.
    std::map<int, std::unique_ptr<TRichEditPanel>> panels;
    // Records each chapter id the context's showChapter callback was asked to show, so find tests
    // can check which chapter a search moved to.
    QList<int> shown;

    Fixture()
    {
        // One product bought at 20 and sold at 50, with 30 units in each month, gives the tables
        // real figures to show.
        const qint64 p = plan.addProduct(QStringLiteral("Bolsos"));
        plan.addPrice({.product = p, .compra = Money::fromUnits(20), .venta = Money::fromUnits(50)});
        plan.addSales({.product = p, .months = PlanFixture::each(30)});
        // The plan is read again after the direct additions, and only then are the result tables
        // created over it.
        plan.reread();
        mgr.CreateTables();
        ctx.dtm = &plan.dtm();
        ctx.messages = &plan.plan().messages;
        ctx.tables = &mgr;
        // The callbacks close over this fixture, so the context must not outlive it; showChapter
        // also records the id before showing the panel.
        ctx.chapterIds = [this] { return chapterIds(); };
        ctx.chapterPanel = [this](int id) -> TEmptyPanel * { return &panel(id); };
        ctx.showChapter = [this](int id) {
            shown << id;
            show(id);
        };
        host.setLayout(new QVBoxLayout);
        host.resize(1100, 800);
        // The setup above changes the plan, so the flag is cleared here; the tests that check
        // Modified() then see only what the panel or dialog did.
        plan.dtm().SetModified(false);
    }
    ~Fixture()
    {
        // The destructor body runs before any member is destroyed, so the panels, which reach the
        // manager through ctx.tables, are removed before the tables are freed.
        panels.clear();
        mgr.FreeTables();
    }
    RecordingMessages &rec() { return plan.plan().rec; }
    QList<int> chapterIds()
    {
        // Reads each record of the chapter table in turn and collects its id field, giving the
        // list the find dialog walks.
        QList<int> ids;
        const PlanTable &cap = *plan.dtm().tblCapitulo;
        for (int i = 0; i < cap.recordCount(); ++i)
            ids << cap.valueAt(i, cap.field(QStringLiteral("IdCapítulo")).index()).toInt();
        return ids;
    }
    TRichEditPanel &panel(int id)
    {
        // operator[] inserts an empty pointer for an unknown id, and the panel is built only then,
        // so a second call returns the same panel.
        auto &p = panels[id];
        if (!p)
            p = std::make_unique<TRichEditPanel>(ctx, id);
        return *p;
    }
    TRichEditPanel &show(int id)
    {
        // Any other visible panel is first asked to leave, which saves its text, and then hidden,
        // so only one chapter is on show at a time, as in the workspace.
        for (auto &[other, p] : panels)
            if (other != id && p->isVisible()) {
                p->CanLeave();
                p->HidePanel();
            }
        TRichEditPanel &p = panel(id);
        p.ShowIn(&host);
        return p;
    }
    void hide(int id) { panel(id).HidePanel(); }
    QByteArray stored(int id)
    {
        // Reads the stored text straight from the chapter row by key; a missing row gives an empty
        // array rather than failing.
        PlanTable &cap = *plan.dtm().tblCapitulo;
        const PlanRow *r = cap.rowByKey(id);
        return r ? r->values.value(cap.def().fieldIndex(QStringLiteral("TextoRVF"))).toByteArray() : QByteArray();
    }
    void setStored(int id, const QByteArray &value)
    {
        // Writes through SQL, bypassing the table's cached rows, so the table is refreshed
        // afterwards for the panel to read the new value.
        plan.exec(QStringLiteral("UPDATE \"Capítulo\" SET \"TextoRVF\" = ? WHERE \"IdCapítulo\" = ?"), {value, id});
        plan.dtm().tblCapitulo->refresh();
    }
    TResultTable *table(int id) { return mgr.GetTable(id, true); }
    // Answers the insert dialogs with this table.
    void choose(TRichEditPanel &p, TResultTable *t)
    {
        // The panel asks for a linked table through this hook; answering it directly lets
        // insertData and insertChart run without a dialog.
        p.askLinkedTable = [t](TTablesMgr &, bool) { return t; };
    }
};

void typeText(TRichEdit &editor, const QString &text)
{
    // The keys go to the viewport with the editor focused, so they pass through the editor's own
    // key handling as typed text would.
    editor.setFocus();
    QTest::keyClicks(editor.viewport(), text);
}

QString plainOf(const QByteArray &stored)
{
    // Decodes a stored chapter into a fresh document so a test can compare plain text without a
    // panel.
    QTextDocument doc;
    readDocument(stored, doc);
    return doc.toPlainText();
}

QByteArray encodedImage(QSize size)
{
    // Builds real PNG bytes of the given size, used for both a picture that loads and one that
    // exceeds the pixel limit.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each slot builds its own fixture, so no panel, table or stored text carries over from one test
// to the next.
class TestRichEditPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void templateChapterLoads();
    void fontBoxesOutsideAToolbarGoWithTheirActions();
    void goneChapterIsEmpty();
    void damagedTextShowsAMessageAndIsKept();
    void laterReleaseTextIsReadOnly();
    void typingMarksThePlanModified();
    void showingDoesNotMarkThePlanModified();
    void leavingSavesTheText();
    void newFiguresAfterASaleChanges();
    void refreshInsideASuspendedWindowRepaints();
    void colourChangeRedrawsOnce();
    void deletedLoanLeavesEveryChapter();
    void resizedChartKeepsItsSize();
    void insertedItemsAreLinked();
    void toolbarsInOrder();
    void fontSizeTyped_data();
    void fontSizeTyped();
    void shortcutsBelongToTheEditor();
    void combosShowTheCaretFont();
    void listsAndIndents();
    void userTableCommands();
    void linkedMarkerDeletes();
    void pictures_data();
    void pictures();
    void pastingKeepsLinkedItems();
    void pastedHtmlTablesAreBounded();
    void pastedHtmlTakesTheChaptersFont_data();
    void pastedHtmlTakesTheChaptersFont();
    void spellingRules_data();
    void spellingRules();
    void wordsOfAParagraph_data();
    void wordsOfAParagraph();
    void liveSpellingMarksWords();
    void spellingMenu();
    void spellingDialogWalksTheChapter();
    void findAcrossChapters();
    void findWithoutAChapterOnShowDoesNothing();
    void replaceAllWithoutMatch();
    void replaceAllCountsAndStops();
    void samplePlanChaptersShowTheirTables();
};

void TestRichEditPanel::initTestCase()
{
    // The user dictionary and the spelling options go to a test folder.
    QStandardPaths::setTestModeEnabled(true);
}

// The header and footer editors of the plan's properties use the actions without the font
// boxes: each opening of the dialog left two font boxes (and the font list) behind.
void TestRichEditPanel::fontBoxesOutsideAToolbarGoWithTheirActions()
{
    // The actions are made for a bare editor with no toolbar, as the header and footer editors do.
    TRichEdit editor;
    auto *actions = new TRichEditActions(editor);
    // QPointer becomes null when the object it watches is deleted, which is how the test sees
    // whether the boxes went with the actions.
    QPointer<QFontComboBox> name = actions->fontCombo();
    QPointer<QComboBox> size = actions->sizeCombo();
    QVERIFY(name && size);
    delete actions;
    QVERIFY(name.isNull());
    QVERIFY(size.isNull());

    // In a toolbar they are the toolbar's, and stay as long as it does.
    QToolBar bar;
    actions = new TRichEditActions(editor);
    // Filling a toolbar gives the boxes to it, so deleting the actions must leave the font box
    // alive.
    actions->fillFormatBar(bar);
    name = actions->fontCombo();
    delete actions;
    QVERIFY(!name.isNull());
}

void TestRichEditPanel::templateChapterLoads()
{
    // Chapter 1 holds the template text, which starts with the summary's opening sentence.
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QCOMPARE(p.GetCaption(), QStringLiteral("Resumen ejecutivo"));
    QVERIFY(p.editor()->toPlainText().startsWith(QStringLiteral("El resumen ejecutivo es lo primero")));
    QVERIFY(p.messageBar()->isHidden());
    QVERIFY(!p.editor()->isReadOnly());
}

void TestRichEditPanel::goneChapterIsEmpty()
{
    Fixture f;
    PlanTable &cap = *f.plan.dtm().tblCapitulo;
    QVERIFY(cap.locateKey(2));
    // The chapter row is removed before the panel is built, so the panel opens on an id with no
    // row behind it.
    cap.remove();
    TRichEditPanel &p = f.show(2);
    QCOMPARE(p.GetCaption(), QStringLiteral("Capítulo no encontrado"));
    QVERIFY(p.editor()->toPlainText().isEmpty());
    // Writing into it and leaving stores nothing and clears the editor.
    typeText(*p.editor(), QStringLiteral("texto"));
    // CanLeave still succeeds here, and it also clears the editor, since there is no row to save
    // into.
    QVERIFY(p.CanLeave());
    QVERIFY(p.editor()->toPlainText().isEmpty());
}

// A damaged text shows an empty editor and says why; leaving without writing keeps the stored
// value, so nothing more is lost.
void TestRichEditPanel::damagedTextShowsAMessageAndIsKept()
{
    Fixture f;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Hola"));
    QByteArray damaged = writeDocument(doc);
    // Cutting the last 7 bytes leaves a stored value that no longer reads as a whole document.
    damaged.chop(7);
    f.setStored(4, damaged);
    TRichEditPanel &p = f.show(4);
    QVERIFY(p.editor()->toPlainText().isEmpty());
    QVERIFY(!p.messageBar()->isHidden());
    QVERIFY(p.messageBar()->text().contains(QStringLiteral("dañado")));
    p.CanLeave();
    p.HidePanel();
    // The damaged bytes must come back byte for byte after leaving, so showing the panel did not
    // overwrite them with an empty text.
    QCOMPARE(f.stored(4), damaged);
}

// A text written by a later release is not shown, and nothing can overwrite it: the editor is
// read-only and the commands that change text are off, replacing across chapters included.
void TestRichEditPanel::laterReleaseTextIsReadOnly()
{
    Fixture f;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("zumo"));
    QByteArray later = writeDocument(doc);
    // Changing this one byte of a valid stored document makes the panel treat it as written by a
    // later release, as the message below checks.
    later[9] = 9;
    f.setStored(4, later);
    TRichEditPanel &p = f.show(4);
    QVERIFY(p.editor()->isReadOnly());
    QVERIFY(p.messageBar()->text().contains(QStringLiteral("más reciente")));
    // Each action name is passed as the failure message, so a failing check says which command was
    // left on.
    for (const char *n : {"actBold", "actInsertTable", "actPaste", "actInsertData", "actInsertChart", "actInsertPicture"})
        QVERIFY2(!p.action(QString::fromLatin1(n))->isEnabled(), n);
    // Called directly, past the disabled action, to check that the command itself refuses to
    // change the text.
    p.insertData();
    TfrmBuscar dlg(f.ctx);
    dlg.setPosition(4);
    dlg.searchText(1)->setText(QStringLiteral("zumo"));
    dlg.replaceText()->setText(QStringLiteral("agua"));
    // A replace-all over this chapter must change nothing while the chapter is read-only, even
    // though "zumo" is in it.
    dlg.ReplaceAll();
    QVERIFY(p.CanLeave());
    QCOMPARE(f.stored(4), later);
    QVERIFY(!f.plan.dtm().Modified());
}

void TestRichEditPanel::typingMarksThePlanModified()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    // The flag was cleared by the fixture, so this checks that showing alone left the plan
    // unchanged before typing.
    QVERIFY(!f.plan.dtm().Modified());
    typeText(*p.editor(), QStringLiteral("x"));
    QVERIFY(f.plan.dtm().Modified());
    QVERIFY(p.isModified());
}

void TestRichEditPanel::showingDoesNotMarkThePlanModified()
{
    Fixture f;
    TRichEditPanel &first = f.show(1);
    // A linked table is inserted and saved, then the plan flag is cleared and the tables are
    // marked for recalculation.
    first.control().insertTable(*f.table(7));
    first.CanLeave();
    f.plan.dtm().SetModified(false);
    f.mgr.Invalidate();
    f.hide(1);
    // Showing again refreshes the linked table from recalculated figures; that refresh is not a
    // user change, so neither the plan nor the panel may be marked modified.
    TRichEditPanel &p = f.show(1);
    QVERIFY(!f.plan.dtm().Modified());
    QVERIFY(!p.isModified());
}

void TestRichEditPanel::leavingSavesTheText()
{
    Fixture f;
    TRichEditPanel &p = f.show(4);
    // With the whole text selected, the typed words replace the template text.
    p.editor()->selectAll();
    typeText(*p.editor(), QStringLiteral("Nuestra idea"));
    QVERIFY(p.CanLeave());
    QVERIFY(!p.isModified());
    const QByteArray stored = f.stored(4);
    // The saved value is in the document format rather than HTML, and decoding it gives back only
    // the typed words.
    QVERIFY(isStoredDocument(stored));
    QCOMPARE(plainOf(stored), QStringLiteral("Nuestra idea"));
}

// The income statement inserted, a sale price changed: showing the chapter again shows the new
// figures.
void TestRichEditPanel::newFiguresAfterASaleChanges()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::End);
    // The income statement is Tabla7; the hook answers the insert dialog with it.
    f.choose(p, f.table(7));
    p.insertData();
    const QString before = p.editor()->toPlainText();
    p.CanLeave();
    f.hide(1);
    PlanTable &precio = *f.plan.dtm().tblPrecio;
    precio.first();
    precio.edit();
    // The sale price goes from 50 to 80, which changes the statement's figures; after the post the
    // tables report that they are no longer calculated.
    precio.field(QStringLiteral("Venta")).setMoney(Money::fromUnits(80));
    precio.post();
    QVERIFY(!f.mgr.Calculated());
    f.show(1);
    // The chapter is shown again with recalculated figures, so its text differs while the one
    // linked item is still there.
    QVERIFY(p.editor()->toPlainText() != before);
    QCOMPARE(linkedItemNames(*p.editor()->document()), QStringList{QStringLiteral("Tabla7")});
}

// The main window suspends its updates while it shows a panel: a refresh of the linked items
// then must not leave the editor without updates (it showed black) once the window resumes.
void TestRichEditPanel::refreshInsideASuspendedWindowRepaints()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.control().insertTable(*f.table(7));
    f.hide(1);
    f.mgr.Invalidate();
    // Updates are off on the host while the panel is shown, as the main window does; the checks
    // below read the editor's own flags after updates are back on.
    f.host.setUpdatesEnabled(false);
    f.show(1);
    f.host.setUpdatesEnabled(true);
    QVERIFY(p.editor()->updatesEnabled());
    QVERIFY(p.editor()->viewport()->updatesEnabled());
}

void TestRichEditPanel::colourChangeRedrawsOnce()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::End);
    p.control().insertTable(*f.table(7));
    f.hide(1);
    // The total rows' colour is changed in the table's settings while the chapter is hidden; the
    // test expects this value to show as Qt::red.
    f.table(7)->GetConfig().setColorTotal(0x0000FF);
    f.show(1);
    QTextTable *t = findTableItems(*p.editor()->document(), QStringLiteral("Tabla7")).value(0);
    QVERIFY(t);
    // Row 1 of the statement is checked, so the test expects the total colour on that row.
    QCOMPARE(t->cellAt(1, 0).format().background().color(), QColor(Qt::red));
    QVERIFY(!linkedFormatChanged(*p.editor()->document(), f.mgr));
    // Shown again with nothing changed, the table is not drawn again.
    f.hide(1);
    f.show(1);
    // Comparing the table pointer shows the same table object is kept when nothing changed, rather
    // than being rebuilt.
    QCOMPARE(findTableItems(*p.editor()->document(), QStringLiteral("Tabla7")).value(0), t);
}

// Deleting a loan removes its repayment table (Tabla28 + the loan's id) from every chapter.
void TestRichEditPanel::deletedLoanLeavesEveryChapter()
{
    Fixture f;
    PlanTable &fin = *f.plan.dtm().tblFinanciacion;
    // A loan of 40 000 over 60 months at 5 % starting in month 1 is added, so its repayment table
    // has rows to show.
    fin.append();
    fin.field(QStringLiteral("IdTipoFinanciación")).setValue(1);
    fin.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Préstamo ICO"));
    fin.field(QStringLiteral("Importe")).setMoney(Money::fromUnits(40000));
    fin.field(QStringLiteral("Mes")).setValue(1);
    fin.field(QStringLiteral("Plazo")).setValue(60);
    fin.field(QStringLiteral("Interés")).setValue(5.0);
    fin.post();
    const int loan = int(fin.currentKey());
    // The repayment table is reached by the table number and the loan's key, unlike the fixed
    // statements reached by number alone.
    TResultTable *schedule = f.mgr.GetTableByKey(28, loan);
    QVERIFY(schedule);
    const QString name = QStringLiteral("Tabla28") + QString::number(loan);
    // The same table goes into two chapters, so removing the loan must reach a hidden chapter as
    // well as the one shown.
    for (int id : {1, 4}) {
        TRichEditPanel &p = f.show(id);
        p.editor()->moveCursor(QTextCursor::End);
        p.control().insertTable(*f.mgr.GetTableByKey(28, loan));
        QCOMPARE(linkedItemNames(*p.editor()->document()), QStringList{name});
        f.hide(id);
    }
    QVERIFY(fin.locateKey(loan));
    // The loan is removed while no chapter is on show; each chapter drops the table when it is
    // shown again.
    fin.remove();
    for (int id : {1, 4}) {
        TRichEditPanel &p = f.show(id);
        QVERIFY(linkedItemNames(*p.editor()->document()).isEmpty());
        f.hide(id);
    }
}

void TestRichEditPanel::resizedChartKeepsItsSize()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::End);
    // The chart goes at the end of the chapter, and its position is found by its linked name.
    p.control().insertChart(*f.table(7));
    const int at = findChartItems(*p.editor()->document(), QStringLiteral("Grafico7")).first();
    QTextCursor c(p.editor()->document());
    // The cursor is put just after the chart character, because a cursor's char format is that of
    // the character before its position.
    c.setPosition(at + 1);
    p.editor()->setTextCursor(c);
    p.editActions().askPictureSize = [](const QSizeF &current, const QSizeF &natural) {
        Q_UNUSED(current);
        // The size hook returns 0.6 of the natural size; the expected 300 × 180 below is 0.6 of
        // 500 × 300.
        return std::optional(natural * 0.6);
    };
    QVERIFY(p.editActions().resizePicture());
    f.hide(1);
    // The tables are marked for recalculation before the chapter is shown again, so the chart is
    // redrawn and must still keep the chosen size.
    f.mgr.Invalidate();
    f.show(1);
    c.setPosition(findChartItems(*p.editor()->document(), QStringLiteral("Grafico7")).first() + 1);
    QCOMPARE(c.charFormat().property(ChartSizeProperty).toSizeF(), QSizeF(300, 180));
}

void TestRichEditPanel::insertedItemsAreLinked()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::End);
    // Tabla8 is both the data and the chart source, so the two names differ only by prefix and
    // follow the order of insertion.
    f.choose(p, f.table(8));
    p.insertData();
    p.insertChart();
    QCOMPARE(linkedItemNames(*p.editor()->document()), (QStringList{QStringLiteral("Tabla8"), QStringLiteral("Grafico8")}));
    // Nothing to redraw right after an insertion.
    QVERIFY(!linkedFormatChanged(*p.editor()->document(), f.mgr));
    // The insertions go on the undo stack, so they can be undone like typing.
    QVERIFY(p.editor()->document()->isUndoAvailable());
}

void TestRichEditPanel::toolbarsInOrder()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QStringList bars;
    // Each toolbar is identified by its window title; the order of the list is the order the panel
    // gives them.
    for (QToolBar *tb : p.ToolBars())
        bars << tb->windowTitle();
    QCOMPARE(bars, (QStringList{QStringLiteral("Formato"), QStringLiteral("Párrafo"), QStringLiteral("Edición"),
                               QStringLiteral("Miscelánea"), QStringLiteral("Tabla")}));
    // The editing buttons show icons and hints; the panel's own keep their captions.
    QCOMPARE(p.ToolBars().first()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(p.action(QStringLiteral("actInsertData"))->text(), QStringLiteral("Insertar datos"));
    QCOMPARE(p.action(QStringLiteral("actInsertData"))->toolTip(), QStringLiteral("Insertar informe de datos"));
    QCOMPARE(p.action(QStringLiteral("actInsertChart"))->toolTip(), QStringLiteral("Insertar informe gráfico"));
    QCOMPARE(p.action(QStringLiteral("actChapters"))->toolTip(), QStringLiteral("Modificar los capítulos del informe"));
    QCOMPARE(p.action(QStringLiteral("actSpelling"))->toolTip(), QStringLiteral("Comprobar la ortografía del capítulo"));
    // The size box's entries are read one by one; the list ends at 20 and has no 13, 15, 17 or 19.
    const QStringList sizes = [&] {
        QStringList l;
        for (int i = 0; i < p.editActions().sizeCombo()->count(); ++i)
            l << p.editActions().sizeCombo()->itemText(i);
        return l;
    }();
    QCOMPARE(sizes, (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20"}));
}

void TestRichEditPanel::fontSizeTyped_data()
{
    // Typed sizes that are not a positive number, whether text, empty or zero, are expected to
    // fall back to 10 points.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("size");
    QTest::newRow("number") << "14" << 14.0;
    // A decimal comma, as typed in Spanish, is expected to give 10.5.
    QTest::newRow("decimal comma") << "10,5" << 10.5;
    QTest::newRow("text counts as 10") << "grande" << 10.0;
    QTest::newRow("empty counts as 10") << "" << 10.0;
    QTest::newRow("zero counts as 10") << "0" << 10.0;
}

void TestRichEditPanel::fontSizeTyped()
{
    QFETCH(QString, typed);
    QFETCH(double, size);
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QTextCursor c = p.editor()->textCursor();
    c.movePosition(QTextCursor::Start);
    // The selection covers the first word, so the new size applies only there.
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    p.editor()->setTextCursor(c);
    p.editActions().applyFontSize(typed);
    c = p.editor()->textCursor();
    // Moving one past the start of the selection reads the format of its first character, since
    // charFormat gives the one before the position.
    c.setPosition(c.selectionStart() + 1);
    QCOMPARE(c.charFormat().fontPointSize(), size);
}

// Ctrl+U underlines in the editor; the window's Ctrl+U (a new plan) does not take it.
void TestRichEditPanel::shortcutsBelongToTheEditor()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QAction windowNew(QStringLiteral("Nuevo"), &f.host);
    // A window action bound to the same Ctrl+U stands in the host; the count must stay 0, showing
    // the editor kept the key.
    windowNew.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    f.host.addAction(&windowNew);
    int newPlans = 0;
    connect(&windowNew, &QAction::triggered, [&] { ++newPlans; });
    f.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));
    p.editor()->setFocus();
    p.editor()->moveCursor(QTextCursor::Start);
    p.editor()->moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTest::keyClick(p.editor(), Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(p.editor(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(p.editor(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(newPlans, 0);
    // The first word, "El", carries the formats.
    auto at = [&] {
        QTextCursor c(p.editor()->document());
        // Position 1 reads the format of the first character of the chapter, the "E" of "El".
        c.setPosition(1);
        return c.charFormat();
    };
    QVERIFY(at().fontUnderline());
    QVERIFY(at().fontWeight() >= QFont::Bold);
    QVERIFY(at().fontItalic());
    QVERIFY(p.action(QStringLiteral("actBold"))->isChecked());
    // Ctrl+Z undoes only the last step, italics, leaving bold; Ctrl+Y then redoes it.
    QTest::keyClick(p.editor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!at().fontItalic());
    QVERIFY(at().fontWeight() >= QFont::Bold);
    QTest::keyClick(p.editor(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(at().fontItalic());
}

// Moving the caret shows its font in the combos without applying anything.
void TestRichEditPanel::combosShowTheCaretFont()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QTextCursor c(p.editor()->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat big;
    big.setFontPointSize(18);
    big.setFontFamilies({QStringLiteral("Liberation Serif")});
    // The inserted text has its own size and family, which the combos must show once the caret is
    // inside it.
    c.insertText(QStringLiteral(" Grande"), big);
    // The document flag is cleared after the insertion, so a change caused by the combos updating
    // would show in isModified.
    p.editor()->document()->setModified(false);
    p.editor()->setTextCursor(c);
    QCOMPARE(p.editActions().sizeCombo()->currentText(), QStringLiteral("18"));
    QCOMPARE(p.editActions().fontCombo()->currentFont().family(), QStringLiteral("Liberation Serif"));
    QVERIFY(!p.isModified());
}

void TestRichEditPanel::listsAndIndents()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::Start);
    p.action(QStringLiteral("actBullets"))->trigger();
    QVERIFY(p.editor()->textCursor().currentList());
    QCOMPARE(p.editor()->textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
    QVERIFY(p.action(QStringLiteral("actBullets"))->isChecked());
    // Numbering on a bulleted paragraph changes the list style; triggering it again takes the
    // paragraph out of the list.
    p.action(QStringLiteral("actNumbering"))->trigger();
    QCOMPARE(p.editor()->textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
    p.action(QStringLiteral("actNumbering"))->trigger();
    QVERIFY(!p.editor()->textCursor().currentList());
    // Twelve steps are expected to stop at a 200 margin; one step back gives 176, so a step is 24
    // and 12 × 24 = 288 goes past that limit.
    for (int i = 0; i < 12; ++i)
        p.action(QStringLiteral("actIndentInc"))->trigger();
    QCOMPARE(p.editor()->textCursor().blockFormat().leftMargin(), 200.0);
    p.action(QStringLiteral("actIndentDec"))->trigger();
    QCOMPARE(p.editor()->textCursor().blockFormat().leftMargin(), 176.0);
    p.action(QStringLiteral("actAlignCenter"))->trigger();
    QCOMPARE(p.editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestRichEditPanel::userTableCommands()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::End);
    // The size hook answers 2 × 2, so adding a row below and a column to the right gives 3 × 3.
    p.editActions().askTableSize = [] { return std::optional(std::pair(2, 2)); };
    p.action(QStringLiteral("actInsertTable"))->trigger();
    QTextTable *t = p.editor()->textCursor().currentTable();
    QVERIFY(t);
    p.action(QStringLiteral("actInsertRowBelow"))->trigger();
    p.action(QStringLiteral("actInsertColumnRight"))->trigger();
    QCOMPARE(t->rows(), 3);
    QCOMPARE(t->columns(), 3);
    QTextCursor c = t->cellAt(0, 0).firstCursorPosition();
    // The selection runs from cell (0,0) to cell (0,2), the whole first row, so merging gives one
    // cell spanning 3 columns.
    c.setPosition(t->cellAt(0, 2).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    p.editor()->setTextCursor(c);
    QVERIFY(p.action(QStringLiteral("actMergeCells"))->isEnabled());
    p.action(QStringLiteral("actMergeCells"))->trigger();
    QCOMPARE(t->cellAt(0, 0).columnSpan(), 3);
    p.editor()->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    QVERIFY(p.action(QStringLiteral("actSplitCells"))->isEnabled());
    p.action(QStringLiteral("actSplitCells"))->trigger();
    QCOMPARE(t->cellAt(0, 0).columnSpan(), 1);
    // The cursor is in row 0 after the split, so deleting that row leaves 2 rows.
    p.action(QStringLiteral("actDeleteRows"))->trigger();
    QCOMPARE(t->rows(), 2);
    // The tables of the statements offer only their deletion.
    p.editor()->moveCursor(QTextCursor::End);
    p.control().insertTable(*f.table(7));
    // Inside a statement's table the row and property commands are off and only deleting the table
    // stays on.
    p.editor()->setTextCursor(findTableItems(*p.editor()->document(), QStringLiteral("Tabla7")).first()->cellAt(1, 1).firstCursorPosition());
    QVERIFY(!p.action(QStringLiteral("actInsertRowBelow"))->isEnabled());
    QVERIFY(!p.action(QStringLiteral("actTableProperties"))->isEnabled());
    QVERIFY(p.action(QStringLiteral("actDeleteTable"))->isEnabled());
}

void TestRichEditPanel::linkedMarkerDeletes()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    f.host.show();
    p.editor()->moveCursor(QTextCursor::End);
    p.control().insertTable(*f.table(7));
    p.editor()->moveCursor(QTextCursor::Start);
    // With the caret at the start, outside any linked item, the marker is hidden.
    QVERIFY(p.editor()->linkedMarker()->isHidden());
    QTextTable *t = findTableItems(*p.editor()->document(), QStringLiteral("Tabla7")).first();
    // The caret inside the linked table shows the marker, whose menu's first action deletes the
    // whole item.
    p.editor()->setTextCursor(t->cellAt(2, 1).firstCursorPosition());
    QVERIFY(!p.editor()->linkedMarker()->isHidden());
    QCOMPARE(p.editor()->linkedMarker()->toolTip(), QStringLiteral("Tabla"));
    QCOMPARE(p.editor()->linkedMarker()->menu()->actions().first()->text(), QStringLiteral("&Eliminar"));
    p.editor()->linkedMarker()->menu()->actions().first()->trigger();
    QVERIFY(linkedItemNames(*p.editor()->document()).isEmpty());
    QVERIFY(p.editor()->linkedMarker()->isHidden());
}

void TestRichEditPanel::pictures_data()
{
    // A row with an empty error expects the picture to go in; otherwise the error is the detail of
    // the one message box expected.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("a picture") << encodedImage(QSize(80, 40)) << QString();
    QTest::newRow("a wide picture is shown at page width") << encodedImage(QSize(1200, 300)) << QString();
    QTest::newRow("not a picture") << QByteArray("Esto es texto, no una imagen") << "El archivo no contiene una imagen que Veltaro pueda leer.";
    // 10001 is one past the 10 000 pixels allowed per side, while the other side is only 2.
    QTest::newRow("too many pixels") << encodedImage(QSize(10001, 2))
                                     << QString::fromUtf8("La imagen mide 10001 × 2 píxeles; el máximo es 10.000 píxeles por lado.");
    // One byte over the limit; the message shows the size with one decimal place and the limit
    // without.
    QTest::newRow("too many bytes") << QByteArray(TRichEdit::MaxPictureBytes + 1, 'x') << "La imagen ocupa 20,0 MB; el máximo es 20 MB.";
}

void TestRichEditPanel::pictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("imagen.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The file hook returns the written file, so the insert command runs without a file dialog.
    p.editActions().askPictureFile = [path] { return path; };
    const QString before = p.editor()->toHtml();
    p.action(QStringLiteral("actInsertPicture"))->trigger();
    if (!error.isEmpty()) {
        QCOMPARE(f.rec().boxes.size(), 1);
        QCOMPARE(f.rec().boxes.first().main, QStringLiteral("No se puede insertar la imagen"));
        QCOMPARE(f.rec().boxes.first().detail, error);
        // On any error the document is compared as HTML with its state before, so not even an
        // empty image was left behind.
        QCOMPARE(p.editor()->toHtml(), before);
        return;
    }
    QVERIFY(f.rec().boxes.isEmpty());
    // The picture is the character just before the cursor after insertion; reading the format one
    // past it gives the picture's format.
    const int at = p.editor()->textCursor().position() - 1;
    QTextCursor c(p.editor()->document());
    c.setPosition(at + 1);
    const QTextImageFormat img = c.charFormat().toImageFormat();
    QVERIFY(img.isValid());
    // The 1200-pixel-wide picture must be scaled down to the page's text width, while the 80-pixel
    // one already fits.
    QVERIFY(img.width() <= TRichEdit::PageTextWidth);
    // Saved and read again, the picture is still there.
    p.CanLeave();
    // The written document must contain the picture's own bytes, so it is kept as it was and not
    // as an external file path.
    QVERIFY(writeDocument(*p.editor()->document()).contains(bytes));
}

void TestRichEditPanel::pastingKeepsLinkedItems()
{
    Fixture f;
    TRichEditPanel &from = f.show(1);
    from.editor()->moveCursor(QTextCursor::End);
    from.control().insertTable(*f.table(7));
    from.control().insertChart(*f.table(7));
    from.editor()->selectAll();
    from.editor()->copy();
    // The copy puts the editor's own MIME type on the clipboard, which the paste into another
    // chapter reads to keep its linked items.
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(TRichEdit::mimeType()));
    TRichEditPanel &to = f.show(4);
    to.editor()->moveCursor(QTextCursor::End);
    to.editor()->paste();
    // The pasted items keep their names and order in the second chapter, as linked items rather
    // than plain tables.
    QCOMPARE(linkedItemNames(*to.editor()->document()), (QStringList{QStringLiteral("Tabla7"), QStringLiteral("Grafico7")}));
}

// HTML copied in another program is read as a chapter's HTML: a cell spanning 4 201 columns over
// a hundred short rows would otherwise give a table of 420 000 cells that takes minutes to lay out.
void TestRichEditPanel::pastedHtmlTablesAreBounded()
{
    Fixture f;
    TRichEditPanel &p = f.show(1);
    p.editor()->moveCursor(QTextCursor::End);
    auto *data = new QMimeData;
    // One cell spans 4201 columns and a hundred one-cell rows follow, so the table has 101 rows.
    data->setHtml(QStringLiteral("<html><body><p>Tabla pegada</p><table><tr><td colspan=4201>x</td></tr>")
                  + QStringLiteral("<tr><td>y</td></tr>").repeated(100) + QStringLiteral("</table></body></html>"));
    QApplication::clipboard()->setMimeData(data);
    p.editor()->paste();
    const QTextTable *pasted = nullptr;
    // The frame tree is walked with a stack, since the pasted table may be nested inside other
    // frames, and the table with 101 rows is picked out.
    QList<QTextFrame *> frames{p.editor()->document()->rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        if (auto *table = qobject_cast<QTextTable *>(frame); table && table->rows() == 101)
            pasted = table;
        frames += frame->childFrames();
    }
    QVERIFY(pasted);
    // The columns are expected to be bounded to 10 while every row and its text are kept.
    QCOMPARE(pasted->columns(), 10);
    QCOMPARE(pasted->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("x"));
    QCOMPARE(pasted->cellAt(100, 0).firstCursorPosition().block().text(), QStringLiteral("y"));
    QVERIFY(p.editor()->toPlainText().contains(QStringLiteral("Tabla pegada")));
}

// Text copied as HTML without a font of its own is written in the chapter's font, as typed text is,
// also when its tables were nested too deep and had to be flattened.
void TestRichEditPanel::pastedHtmlTakesTheChaptersFont_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("a paragraph") << QStringLiteral("<p>Texto pegado</p>");
    // Ten tables nested one inside another hold the text; the test's comment says such tables are
    // flattened before the font is applied.
    QTest::newRow("tables nested ten deep")
        << QStringLiteral("<table><tr><td>").repeated(10) + QStringLiteral("Texto pegado")
               + QStringLiteral("</td></tr></table>").repeated(10);
}

void TestRichEditPanel::pastedHtmlTakesTheChaptersFont()
{
    QFETCH(QString, html);
    Fixture f;
    TRichEditPanel &p = f.show(1);
    QTextDocument &doc = *p.editor()->document();
    QFont chapterFont = doc.defaultFont();
    chapterFont.setFamily(QStringLiteral("Liberation Serif"));
    chapterFont.setPointSize(13);
    // The chapter's font is set to a known family and size before pasting, so the paste must
    // resolve to it.
    doc.setDefaultFont(chapterFont);
    p.editor()->moveCursor(QTextCursor::End);
    auto *data = new QMimeData;
    data->setHtml(html);
    QApplication::clipboard()->setMimeData(data);
    p.editor()->paste();
    QTextCursor c = doc.find(QStringLiteral("Texto pegado"));
    QVERIFY(!c.isNull());
    // QFontInfo gives the family actually matched on the system, so the check holds where the
    // named font is replaced by another.
    QCOMPARE(QFontInfo(c.charFormat().font().resolve(doc.defaultFont())).family(), QFontInfo(chapterFont).family());
    QCOMPARE(c.charFormat().font().resolve(doc.defaultFont()).pointSize(), 13);
}

void TestRichEditPanel::spellingRules_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");
    QTest::newRow("a Spanish word") << "empresa" << true;
    QTest::newRow("with accent") << "inversión" << true;
    QTest::newRow("misspelled") << "enpresa" << false;
    QTest::newRow("accent missing") << "inversion" << false;
    // A word with a capital first letter or all capitals is accepted, so names and acronyms are
    // not marked; a single lower letter such as "y" is accepted too.
    QTest::newRow("initial capital") << "Qvo" << true;
    QTest::newRow("all capitals") << "ICOX" << true;
    QTest::newRow("single lower letter") << "y" << true;
}

void TestRichEditPanel::spellingRules()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);
    // The checker is one shared instance per country; without the Spanish dictionary the rows are
    // skipped rather than failed.
    TSpellChecker &checker = TSpellChecker::instance(Country::ES);
    if (!checker.isAvailable())
        QSKIP("the Spanish dictionary (hunspell-es) is not installed");
    QCOMPARE(checker.isCorrect(word), correct);
}

void TestRichEditPanel::wordsOfAParagraph_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "La tienda abre" << QStringList{"La", "tienda", "abre"};
    // Opening and closing Spanish marks and full stops are not part of a word.
    QTest::newRow("punctuation") << "¿Qué vende? «Moda»." << QStringList{"Qué", "vende", "Moda"};
    // "3er" holds a digit, so it is left out whole, along with "2027".
    QTest::newRow("digits are left out") << "En 2027 el 3er año" << QStringList{"En", "el", "año"};
    // A mail address or a web address is dropped whole, leaving only the words around it.
    QTest::newRow("addresses are left out") << "Escriba a info@qvo.es o www.qvo.es hoy" << QStringList{"Escriba", "a", "o", "hoy"};
    QTest::newRow("hyphenated") << "socio-económico" << QStringList{"socio", "económico"};
}

void TestRichEditPanel::wordsOfAParagraph()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList got;
    // words() gives start and length pairs into the text, which are cut out here to compare as
    // strings.
    for (const auto &[start, length] : TSpellChecker::words(text))
        got << text.mid(start, length);
    QCOMPARE(got, words);
}

void TestRichEditPanel::liveSpellingMarksWords()
{
    Fixture f;
    TRichEditPanel &p = f.show(4);
    if (!p.spellChecker().isAvailable())
        QSKIP("the Spanish dictionary (hunspell-es) is not installed");
    p.editor()->clear();
    typeText(*p.editor(), QStringLiteral("La enpresa vende"));
    // In "La enpresa vende", position 1 is in "La", 4 in "enpresa" and 12 in "vende", so only the
    // middle word is marked.
    QVERIFY(!p.highlighter()->isMarked(1));
    QVERIFY(p.highlighter()->isMarked(4));
    QVERIFY(!p.highlighter()->isMarked(12));
    // The linked tables are the program's texts: they are not marked.
    p.editor()->moveCursor(QTextCursor::End);
    p.control().insertTable(*f.table(7));
    QTextTable *t = findTableItems(*p.editor()->document(), QStringLiteral("Tabla7")).first();
    // Each block inside the linked table is checked for having no extra formats, which is where
    // the highlighter's marks would appear.
    for (QTextBlock b = p.editor()->document()->findBlock(t->firstPosition()); b.isValid() && b.position() < t->lastPosition(); b = b.next())
        QVERIFY(b.layout()->formats().isEmpty());
}

void TestRichEditPanel::spellingMenu()
{
    Fixture f;
    TRichEditPanel &p = f.show(4);
    if (!p.spellChecker().isAvailable())
        QSKIP("the Spanish dictionary (hunspell-es) is not installed");
    p.editor()->clear();
    typeText(*p.editor(), QStringLiteral("La enpresa vende"));
    f.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));
    QTextCursor c(p.editor()->document());
    // Position 5 is inside "enpresa", so the menu is the spelling one, with suggestions before the
    // three dictionary commands.
    c.setPosition(5);
    const QPoint at = p.editor()->cursorRect(c).center();
    std::unique_ptr<QMenu> menu(p.contextMenuAt(at));
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    QVERIFY(texts.contains(QStringLiteral("empresa")));
    QVERIFY(texts.indexOf(QStringLiteral("empresa")) < texts.indexOf(QStringLiteral("&Añadir al diccionario")));
    QCOMPARE(texts.mid(texts.size() - 3), (QStringList{QStringLiteral("&Añadir al diccionario"), QStringLiteral("&Ignorar todas"),
                                                        QStringLiteral("&Opciones de ortografía")}));
    QVERIFY(!texts.contains(QStringLiteral("Cortar")));
    // Menu actions and texts share indexes only while separators are skipped in both; triggering
    // the suggestion replaces the word.
    menu->actions().at(texts.indexOf(QStringLiteral("empresa")))->trigger();
    QCOMPARE(p.editor()->toPlainText(), QStringLiteral("La empresa vende"));

    // On a right word, the clipboard commands.
    c.setPosition(1);
    // On a correct word the menu holds only the three clipboard commands.
    std::unique_ptr<QMenu> plain(p.contextMenuAt(p.editor()->cursorRect(c).center()));
    QStringList plainTexts;
    for (QAction *a : plain->actions())
        plainTexts << a->text();
    QCOMPARE(plainTexts, (QStringList{QStringLiteral("Cortar"), QStringLiteral("Copiar"), QStringLiteral("Pegar")}));

    // "Ignorar todas" accepts the word from now on.
    p.editor()->moveCursor(QTextCursor::End);
    typeText(*p.editor(), QStringLiteral(" zzqx"));
    // The text is "La empresa vende zzqx", 21 characters, and characterCount adds one for the
    // paragraph end, giving 22; 22 − 3 = 19 is inside "zzqx".
    c.setPosition(p.editor()->document()->characterCount() - 3);
    std::unique_ptr<QMenu> again(p.contextMenuAt(p.editor()->cursorRect(c).center()));
    QAction *ignore = nullptr;
    for (QAction *a : again->actions())
        if (a->text() == QStringLiteral("&Ignorar todas"))
            ignore = a;
    QVERIFY(ignore);
    ignore->trigger();
    QVERIFY(p.spellChecker().isCorrect(QStringLiteral("zzqx")));
}

void TestRichEditPanel::spellingDialogWalksTheChapter()
{
    Fixture f;
    TRichEditPanel &p = f.show(4);
    if (!p.spellChecker().isAvailable())
        QSKIP("the Spanish dictionary (hunspell-es) is not installed");
    p.editor()->clear();
    // "enpresa" appears twice and "tambein" once; "y" is accepted as a single lower letter.
    typeText(*p.editor(), QStringLiteral("Una enpresa nueva y otra enpresa, tambein"));
    QStringList seen;
    p.runSpellingDialog = [&](TfrmSpelling &dlg) {
        seen << dlg.word();
        dlg.replacement()->setText(QStringLiteral("empresa"));
        // Change all replaces both "enpresa", so the next word offered is "tambein"; skipping it
        // ends the walk with no word left.
        dlg.changeAll();
        seen << dlg.word();
        dlg.skip();
        QVERIFY(dlg.word().isEmpty());
    };
    p.checkSpelling();
    QCOMPARE(seen, (QStringList{QStringLiteral("enpresa"), QStringLiteral("tambein")}));
    QCOMPARE(p.editor()->toPlainText(), QStringLiteral("Una empresa nueva y otra empresa, tambein"));
    // When the walk ends, a message box says the check is finished.
    QCOMPARE(f.rec().boxes.last().main, QStringLiteral("La revisión ortográfica ha finalizado."));
}

void TestRichEditPanel::findAcrossChapters()
{
    Fixture f;
    const QString seventh = QStringLiteral("Otro XILÓFONO aquí y otro xilófono más.");
    // Chapters 4 and 7 hold the word; chapter 1, on show, does not, so the search must move on to
    // other chapters.
    f.setStored(4, "<p>Primera mención del xilófono.</p>");
    f.setStored(7, "<p>" + seventh.toUtf8() + "</p>");
    f.show(1);
    TfrmBuscar dlg(f.ctx);
    dlg.setPosition(1);
    dlg.searchText(0)->setText(QStringLiteral("xilófono"));
    dlg.allChapters(0)->setChecked(true);
    // Before a first search has found something, find next is off.
    QVERIFY(!dlg.findNextButton(0)->isEnabled());
    // The search starts at chapter 1 and finds chapter 4 first, which it shows through the
    // context's callback.
    QVERIFY(dlg.Find());
    QCOMPARE(dlg.position(), 4);
    QCOMPARE(f.shown.last(), 4);
    QVERIFY(dlg.findNextButton(0)->isEnabled());
    QCOMPARE(f.panel(4).editor()->textCursor().selectedText(), QStringLiteral("xilófono"));
    // Without match case the capitalised word in chapter 7 matches first.
    QVERIFY(dlg.FindNext());
    QCOMPARE(dlg.position(), 7);
    QCOMPARE(f.panel(7).editor()->textCursor().selectedText(), QStringLiteral("XILÓFONO"));
    dlg.matchCase(0)->setChecked(true);
    // With match case on, the next match is the lower-case word later in the same chapter.
    QVERIFY(dlg.FindNext());
    QCOMPARE(dlg.position(), 7);
    QCOMPARE(f.panel(7).editor()->textCursor().selectionStart(), int(seventh.indexOf(QStringLiteral("xilófono"))));
    // Replacing a match in a chapter marks it, and the plan, as changed.
    dlg.setPage(1);
    dlg.replaceText()->setText(QStringLiteral("violín"));
    // The replacement goes where the last find left its selection, the lower-case word.
    dlg.Replace();
    QVERIFY(f.panel(7).editor()->toPlainText().contains(QStringLiteral("otro violín más")));
    QVERIFY(f.panel(7).isModified());
    QVERIFY(f.plan.dtm().Modified());
    // Nothing after the last match: the buttons go off.
    QVERIFY(!dlg.FindNext());
    QVERIFY(!dlg.findNextButton(0)->isEnabled());
    QVERIFY(!dlg.replaceButton()->isEnabled());
}

void TestRichEditPanel::findWithoutAChapterOnShowDoesNothing()
{
    Fixture f;
    f.setStored(4, "<p>clave</p>");
    TfrmBuscar dlg(f.ctx);
    dlg.searchText(0)->setText(QStringLiteral("clave"));
    // No panel is on show, so the search has no chapter to start from and does nothing, even
    // though chapter 4 holds the word.
    QVERIFY(!TRichEditPanel::shownPanel());
    QVERIFY(!dlg.Find());
    QVERIFY(f.shown.isEmpty());
    QVERIFY(!dlg.findNextButton(0)->isEnabled());
}

void TestRichEditPanel::replaceAllWithoutMatch()
{
    Fixture f;
    f.show(1);
    TfrmBuscar dlg(f.ctx);
    dlg.setPage(1);
    dlg.setPosition(1);
    dlg.searchText(1)->setText(QStringLiteral("palabra que no está en ningún capítulo"));
    dlg.allChapters(1)->setChecked(true);
    // Replace-all returns the count of replacements, here 0, and still reports it in a message
    // box.
    QCOMPARE(dlg.ReplaceAll(), 0);
    const RecordingMessages::Box box = f.rec().boxes.last();
    QCOMPARE(box.caption, QStringLiteral("Reemplazar todos"));
    QCOMPARE(box.main, QStringLiteral("Finalizado"));
    QCOMPARE(box.detail, QStringLiteral("Se han realizado 0 reemplazos"));
    QVERIFY(!dlg.replaceButton()->isEnabled());
    QVERIFY(!dlg.replaceAllButton()->isEnabled());
}

// A replacement that contains the text searched for is not replaced again: the count is the
// number of matches and the command ends.
void TestRichEditPanel::replaceAllCountsAndStops()
{
    Fixture f;
    f.setStored(4, "<p>Zumo de naranja y zumo de limón.</p>");
    f.setStored(7, "<p>El zumo.</p>");
    f.show(4);
    TfrmBuscar dlg(f.ctx);
    dlg.setPage(1);
    dlg.setPosition(4);
    dlg.searchText(1)->setText(QStringLiteral("zumo"));
    dlg.replaceText()->setText(QStringLiteral("buen zumo"));
    dlg.allChapters(1)->setChecked(true);
    // Chapter 4 has "Zumo" and "zumo", matched without case, and chapter 7 has one more, giving 3;
    // since "buen zumo" holds the word, a loop that searched again after each replacement would
    // not end.
    QCOMPARE(dlg.ReplaceAll(), 3);
    QCOMPARE(f.rec().boxes.last().detail, QStringLiteral("Se han realizado 3 reemplazos"));
    // The capitalised "Zumo" is replaced by the lower-case text as typed.
    QCOMPARE(f.panel(4).editor()->toPlainText(), QStringLiteral("buen zumo de naranja y buen zumo de limón."));
    QCOMPARE(f.panel(7).editor()->toPlainText(), QStringLiteral("El buen zumo."));
    // The chapters' texts reach the plan when they are saved.
    QVERIFY(f.panel(7).isModified());
    // The replaced text is only in the editor until SaveText writes it into the chapter row.
    QVERIFY(f.panel(7).SaveText());
    QCOMPARE(plainOf(f.stored(7)), QStringLiteral("El buen zumo."));
}

// The sample plan carries its chapters as HTML with linked tables and charts: they load, show
// the plan's figures and are saved back in the document format.
void TestRichEditPanel::samplePlanChaptersShowTheirTables()
{
    TestPlan plan;
    // The sample plan is found from the test binary folder given by this environment variable; the
    // path is the failure message if it does not open.
    const QString sample = QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
    QVERIFY2(plan.file->OpenFile(sample), qPrintable(sample));
    TTablesMgr mgr(*plan.dtm);
    mgr.CreateTables();
    WorkspaceContext ctx;
    ctx.dtm = plan.dtm.get();
    ctx.messages = &plan.messages;
    ctx.tables = &mgr;
    QWidget host;
    host.setLayout(new QVBoxLayout);
    // Each chapter id is paired with the linked item names it is expected to hold, in document
    // order.
    const std::pair<int, QStringList> chapters[] = {
        {32, {QStringLiteral("Tabla9")}},
        {33, {QStringLiteral("Tabla13"), QStringLiteral("Grafico13"), QStringLiteral("Tabla282")}},
        {34, {QStringLiteral("Tabla7"), QStringLiteral("Grafico12"), QStringLiteral("Tabla37")}},
        {37, {QStringLiteral("Tabla15"), QStringLiteral("Tabla38")}},
    };
    for (const auto &[id, names] : chapters) {
        // Each panel is built and destroyed within one loop turn, so chapters are shown one at a
        // time.
        TRichEditPanel p(ctx, id);
        p.ShowIn(&host);
        QVERIFY(p.messageBar()->isHidden());
        QCOMPARE(linkedItemNames(*p.editor()->document()), names);
        QVERIFY(!p.isModified());
        // Drawn, not the empty places the HTML gives.
        if (QTextTable *t = findTableItems(*p.editor()->document(), names.first()).value(0))
            QVERIFY(t->rows() > 5);
        p.HidePanel();
    }
    // No message box was raised while all four chapters loaded.
    QVERIFY(plan.rec.boxes.isEmpty());
    mgr.FreeTables();
}

QTEST_MAIN(TestRichEditPanel)
#include "tst_richeditpanel.moc"
