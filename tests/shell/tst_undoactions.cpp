// "Deshacer" and "Rehacer" in the main window: named after the change, enabled when there is
// something to undo or redo, by Ctrl+Z, Ctrl+Y and Ctrl+Mayús+Z outside a text being typed, and
// every view as a fresh opening would show it afterwards (the tree, the grids).

#include "mainfixture.h"
#include "datagrid.h"
#include "plantablemodel.h"
#include "planundo.h"
#include "tbasicdatapanel.h"
#include "tfrmproperties.h"
#include "tleftpanel.h"
#include "trichedit.h"
#include "tricheditpanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace veltaro;
using namespace veltaro::test;

class TestUndoActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's standard-paths test mode keeps the settings these cases write out of the user's real
    // locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void actionsFollowTheHistory();
    void deletedProductIsBackInTreeAndGrid();
    void pendingEditIsPostedThenUndone();
    void propertiesAreOneStep();
    void chapterEditorKeepsItsOwnUndo();
    void stepThatNoLongerAppliesIsExplained();
};

namespace {

QString samplePlan()
{
    // The sample plan is found relative to VELTARO_TEST_BIN, one folder up and then under
    // share/veltaro.
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

// The main window shown and active (shortcuts go to the active window), on a copy of the
// sample plan.
void openSample(MainFixture &f)
{
    const QString plan = f.dir.filePath(QStringLiteral("Moda.vtx"));
    QVERIFY(QFile::copy(samplePlan(), plan));
    // Owner read and write are set on the copy, so it can be saved whatever permissions the
    // installed sample carries.
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    f.main->show();
    // Keyboard shortcuts only reach the active window. The Ctrl+Z and Ctrl+Y clicks below would
    // otherwise go nowhere, so the code waits until the window is really active.
    QApplication::setActiveWindow(f.main.get());
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    f.main->OpenRecent(plan);
    QVERIFY(f.file->IsOpen());
}

// The rows a grid shows are its table's, in its order.
bool gridShowsTable(const TDataGrid &grid)
{
    const PlanTableModel &m = *grid.model();
    const PlanTable &t = m.table();
    // A trailing new-item row is not a table row and is left out. For example, 5 model rows with a
    // new-item row give 4, which must equal viewCount(). Then each row r must map to table
    // position r, so the grid order equals the table order.
    const int rows = m.rowCount() - (m.newItemRow() ? 1 : 0);
    if (rows != t.viewCount())
        return false;
    for (int r = 0; r < rows; ++r)
        if (m.positionOfRow(r) != r)
            return false;
    return true;
}

QVariant productField(Tdtm &d, qint64 key, const char *field)
{
    const PlanRow *row = d.tblProducto->rowByKey(key);
    // Returns an invalid QVariant when no row has that key, which lets callers read values before
    // a deletion and test for absence after it. The column is found by name through the table
    // definition.
    return row ? row->values.at(d.tblProducto->def().fieldIndex(QString::fromUtf8(field))) : QVariant();
}

} // namespace

void TestUndoActions::actionsFollowTheHistory()
{
    MainFixture f;
    QAction *undo = f.main->action(QStringLiteral("actUndo"));
    QAction *redo = f.main->action(QStringLiteral("actRedo"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // A freshly created plan has no history, so undo stays disabled and its text is the bare
    // "&Deshacer". Once f.modify() records a step, the text names that step.
    f.main->actNewExecute();
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Deshacer"));
    f.modify();
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Deshacer cambio de «Título» en los datos del plan"));
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Rehacer cambio de «Título» en los datos del plan"));
    // Back where the plan was created: nothing to save.
    QVERIFY(!f.main->action(QStringLiteral("actSave"))->isEnabled());
    redo->trigger();
    QVERIFY(f.main->action(QStringLiteral("actSave"))->isEnabled());
    // Closing ends the history.
    f.rec.answer = Answer::No;
    f.main->actCloseExecute();
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

// The product goes with its chapter; Ctrl+Z brings both back, in the grid and in the tree.
void TestUndoActions::deletedProductIsBackInTreeAndGrid()
{
    MainFixture f;
    openSample(f);
    Tdtm &d = *f.dtm;
    auto *panel = qobject_cast<TBasicDataPanel *>(f.main->CurrentPanel());
    QVERIFY(panel);
    TDataGrid &grid = *panel->productsGrid();
    QVERIFY(d.tblProducto->recordCount() > 1);
    // The key, name and chapter are read before deleting, because productField returns an invalid
    // value once the row is gone.
    const qint64 product = d.tblProducto->rowAt(0)->rowid;
    const QString name = productField(d, product, "Nombre").toString();
    const int chapter = productField(d, product, "IdCapítulo").toInt();
    QVERIFY(f.main->treeController()->ChapterRecord(chapter));
    const int rows = grid.model()->rowCount();
    // storedRows gives a text snapshot of the stored rows. Undo must restore exactly this state,
    // and redo must restore the snapshot taken after the delete.
    const QString before = storedRows(d);

    grid.view()->setFocus();
    grid.view()->setCurrentIndex(grid.model()->index(0, 0));
    // Yes confirms the deletion question that Ctrl+Delete raises.
    f.rec.answer = Answer::Yes;
    QTest::keyClick(grid.view(), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!d.tblProducto->rowByKey(product));
    QCOMPARE(grid.model()->rowCount(), rows - 1);
    // Deleting the product also removes its chapter node from the tree.
    QVERIFY(!f.main->treeController()->ChapterRecord(chapter));
    const QString deleted = storedRows(d);
    QCOMPARE(f.main->action(QStringLiteral("actUndo"))->text(), QStringLiteral("&Deshacer eliminar producto ") + name);

    QTest::keyClick(grid.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(storedRows(d), before);
    // After undo, both the stored rows and the in-memory rows equal the snapshot. The grid is
    // checked for row count, order and its first cell, and the tree gets its chapter back.
    QCOMPARE(rowsInMemory(d), before);
    QCOMPARE(grid.model()->rowCount(), rows);
    QVERIFY(gridShowsTable(grid));
    QCOMPARE(grid.model()->data(grid.model()->index(0, 0)).toString(), name);
    QVERIFY(f.main->treeController()->ChapterRecord(chapter));

    // Ctrl+Shift+Z redoes the deletion, with the same effect as the first delete on rows, grid and
    // tree.
    QTest::keyClick(grid.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(storedRows(d), deleted);
    QCOMPARE(grid.model()->rowCount(), rows - 1);
    QVERIFY(gridShowsTable(grid));
    QVERIFY(!f.main->treeController()->ChapterRecord(chapter));
    // Ctrl+Y with nothing left to redo leaves the stored rows as they were.
    QTest::keyClick(grid.view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(storedRows(d), deleted);
}

// A value typed into a row but not posted is posted first: the undo takes that edit back.
void TestUndoActions::pendingEditIsPostedThenUndone()
{
    MainFixture f;
    openSample(f);
    Tdtm &d = *f.dtm;
    auto *panel = qobject_cast<TBasicDataPanel *>(f.main->CurrentPanel());
    QVERIFY(panel);
    PlanTableModel &model = *panel->productsGrid()->model();
    const qint64 product = d.tblProducto->rowAt(0)->rowid;
    const QString name = productField(d, product, "Nombre").toString();
    // setData only opens an edit on the table. The table is left in Edit state and nothing enters
    // the history yet.
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("Gorras")));
    QCOMPARE(d.tblProducto->state(), DataSetState::Edit);
    QVERIFY(!d.undoRedo().canUndo());

    // Undo first posts the pending edit, which becomes the one history step, and then undoes it.
    // The table ends in Browse with the old name, and a redo is available, named after the posted
    // change.
    f.main->actUndoExecute();
    QCOMPARE(d.tblProducto->state(), DataSetState::Browse);
    QCOMPARE(productField(d, product, "Nombre").toString(), name);
    QCOMPARE(model.data(model.index(0, 0)).toString(), name);
    QVERIFY(d.undoRedo().canRedo());
    QCOMPARE(d.undoRedo().redoName(), QStringLiteral("cambio de «Productos y servicios» en Gorras"));
}

// "Aceptar" of the plan properties is one step, years and all; undoing it rebuilds the year
// nodes of the tree.
void TestUndoActions::propertiesAreOneStep()
{
    MainFixture f;
    f.main->show();
    f.main->actNewExecute();
    QCOMPARE(f.main->treeController()->salesNode()->childCount(), 3);
    const QString before = storedRows(*f.dtm);
    // The properties dialog is modal, so trigger() blocks. A 20 ms poll finds the dialog as the
    // active modal widget, then fills it in and accepts it from inside the dialog's loop.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (auto *dlg = qobject_cast<TfrmProperties *>(QApplication::activeModalWidget())) {
            poll.stop();
            dlg->titleEdit()->setText(QStringLiteral("Plan de Talleres Gómez"));
            // QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand
            // for the dialog to take the new title.
            Q_EMIT dlg->titleEdit()->editingFinished();
            dlg->yearsList()->setCurrentIndex(2);
            dlg->okButton()->click();
        }
    });
    poll.start(20);
    f.main->action(QStringLiteral("actProperties"))->trigger();
    QCOMPARE(f.main->treeController()->salesNode()->childCount(), 5);
    // The title and year changes together make a single history step, and the tree grows from 3 to
    // 5 year nodes.
    QCOMPARE(f.dtm->context().history().undoCount(), 1);
    QCOMPARE(f.main->action(QStringLiteral("actUndo"))->text(), QStringLiteral("&Deshacer propiedades del plan"));

    f.main->actUndoExecute();
    QCOMPARE(storedRows(*f.dtm), before);
    QCOMPARE(f.dtm->AnosPlan(), 3);
    QCOMPARE(f.main->treeController()->salesNode()->childCount(), 3);
    // Undo returns the plan to its created state, so Save is disabled again.
    QVERIFY(!f.main->action(QStringLiteral("actSave"))->isEnabled());
}

// While a chapter's text has the focus, Ctrl+Z undoes the typing; elsewhere it undoes the plan.
void TestUndoActions::chapterEditorKeepsItsOwnUndo()
{
    MainFixture f;
    openSample(f);
    Tdtm &d = *f.dtm;
    // f.modify() records exactly one plan step, which the editor's own undo must leave in place.
    f.modify();
    QCOMPARE(d.context().history().undoCount(), 1);
    TLeftPanel &tree = *f.main->treeController();
    QVERIFY(!tree.ChapterIds().isEmpty());
    TNodeInfo *chapter = tree.ChapterRecord(tree.ChapterIds().first());
    f.main->ShowNode(chapter);
    auto *panel = qobject_cast<TRichEditPanel *>(f.main->CurrentPanel());
    QVERIFY(panel);
    auto *editor = panel->findChild<TRichEdit *>();
    QVERIFY(editor);
    const QString text = editor->toPlainText();
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    // Typing goes to the rich edit's own undo stack, not the plan history.
    QTest::keyClicks(editor, QStringLiteral("hola"));
    QVERIFY(editor->toPlainText() != text);

    // With the editor focused, Ctrl+Z only reverts the typing. The plan history still holds its
    // step, and the title keeps its modified value.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(d.context().history().undoCount(), 1);
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("Título")).asString(), QStringLiteral("Plan de prueba"));

    // With focus on the tree, the same shortcut undoes the plan step. The count drops to 0 and the
    // title changes back.
    f.main->treeView()->setFocus();
    QTest::keyClick(f.main->treeView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.context().history().undoCount(), 0);
    QVERIFY(d.tblEmpresa->field(QStringLiteral("Título")).asString() != QStringLiteral("Plan de prueba"));
}

// The plan changed underneath in a way the history does not know: the box says why, and there
// is nothing left to undo.
void TestUndoActions::stepThatNoLongerAppliesIsExplained()
{
    MainFixture f;
    f.main->actNewExecute();
    f.modify();
    // The update writes straight to the database, outside the history. refresh() reloads the table
    // so memory matches the stored row, and the recorded step no longer applies.
    f.dtm->database().exec(QStringLiteral("UPDATE \"Empresa\" SET \"Título\" = 'Otro'"));
    f.dtm->tblEmpresa->refresh();
    const QString before = storedRows(*f.dtm);
    // The recorded boxes are cleared so only the box raised by this undo is counted.
    f.rec.reset();
    f.main->actUndoExecute();
    QCOMPARE(f.rec.boxes.size(), 1);
    QCOMPARE(f.rec.boxes.first().main, QStringLiteral("No se puede deshacer"));
    QVERIFY(f.rec.boxes.first().detail.startsWith(QStringLiteral("No se puede deshacer «cambio de «Título» en los datos del plan»")));
    QCOMPARE(storedRows(*f.dtm), before);
    // After the failed step both actions are disabled, so neither undo nor redo is left.
    QVERIFY(!f.main->action(QStringLiteral("actUndo"))->isEnabled());
    QVERIFY(!f.main->action(QStringLiteral("actRedo"))->isEnabled());
}

QTEST_MAIN(TestUndoActions)
#include "tst_undoactions.moc"
