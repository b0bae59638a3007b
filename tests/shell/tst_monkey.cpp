// A monkey at the keyboard: thousands of random actions on the sample plan — nodes of the tree,
// grid cells edited with random input (through the cell editors and straight into the model),
// rows inserted and deleted, questions answered at random, tabs switched, dialogs opened and
// cancelled, changes undone and redone (with Ctrl+Z, Ctrl+Y and the menu). Nothing may crash or
// throw, after every undo and redo the table objects hold what the plan database holds and
// every grid shows its table's rows, and the plan must still save, open and calculate.
//
// VELTARO_MONKEY_SEED and VELTARO_MONKEY_ACTIONS change the run (the seed is printed, so a
// failing run can be repeated).

#include "mainfixture.h"
#include "plantablemodel.h"
#include "planundo.h"
#include "testplan.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace veltaro;
using namespace veltaro::test;

namespace {

QString samplePlan()
{
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

template <typename T>
QList<T *> visibleChildren(QWidget *root)
{
    QList<T *> out;
    if (!root)
        return out;
    for (T *w : root->findChildren<T *>())
        if (w->isVisible() && w->isEnabled())
            out << w;
    return out;
}

// What a user might type into any cell.
QString randomText(QRandomGenerator &random)
{
    static const QStringList pool = {
        QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1500"),
        QStringLiteral("1,5"), QStringLiteral("1.234,56"), QStringLiteral("-0,0001"), QStringLiteral("99999999999999999999"),
        QStringLiteral("2147483648"), QStringLiteral("-2147483649"), QStringLiteral("1e308"), QStringLiteral("nan"),
        QStringLiteral("inf"), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("abc"), QStringLiteral("ñandú Ñ €"),
        QStringLiteral("12/2027"), QStringLiteral("31/02/2027"), QStringLiteral("'; DROP TABLE Empresa; --"),
        QStringLiteral("%1%2%n"), QStringLiteral("<b>negrita</b>"), QString(300, QLatin1Char('x')), QStringLiteral("9999 %"),
    };
    if (random.bounded(4) == 0)
        return QString::number(qint64(random.generate64() >> random.bounded(64)) * (random.bounded(2) ? 1 : -1));
    return pool.at(random.bounded(int(pool.size())));
}

// Every grid over a table object shows that table's rows, in its order.
QString gridsOutOfStep(QWidget *root)
{
    for (QTableView *view : visibleChildren<QTableView>(root)) {
        auto *model = qobject_cast<PlanTableModel *>(view->model());
        if (!model)
            continue;
        const PlanTable &t = model->table();
        const int rows = model->rowCount() - (model->newItemRow() ? 1 : 0);
        if (rows != t.viewCount())
            return QStringLiteral("la rejilla de %1 tiene %2 filas y la tabla %3").arg(t.name()).arg(rows).arg(t.viewCount());
        const int pending = t.pendingInsertPosition();
        for (int r = 0; r < rows; ++r) {
            const int expected = r == pending ? -1 : (pending >= 0 && r > pending ? r - 1 : r);
            if (model->positionOfRow(r) != expected)
                return QStringLiteral("la fila %1 de la rejilla de %2 no es la de la tabla").arg(r).arg(t.name());
        }
    }
    return {};
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void randomActions();

private:
    void saveReopenCalculate(MainFixture &f, const QString &plan);
};

void TestMonkey::randomActions()
{
    const quint32 seed = qEnvironmentVariableIsSet("VELTARO_MONKEY_SEED") ? qEnvironmentVariable("VELTARO_MONKEY_SEED").toUInt()
                                                                          : 20261214u;
    const int actions = qEnvironmentVariableIsSet("VELTARO_MONKEY_ACTIONS") ? qEnvironmentVariableIntValue("VELTARO_MONKEY_ACTIONS")
                                                                            : 2500;
    qInfo("monkey: seed %u, %d actions", seed, actions);
    QRandomGenerator random(seed);

    MainFixture f;
    const QString plan = f.dir.filePath(QStringLiteral("Mono.vtx"));
    QVERIFY(QFile::copy(samplePlan(), plan));
    QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->OpenRecent(plan);
    QVERIFY(f.file->IsOpen());

    // Dialogs and menus the monkey opens are cancelled as soon as they show.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    closer.start();

    // The tree is rebuilt when products, channels or chapters come and go: its nodes are
    // looked up afresh every time.
    auto selectableNodes = [&f] {
        QList<QTreeWidgetItem *> nodes;
        for (QTreeWidgetItemIterator it(f.main->treeView()); *it; ++it) {
            TNodeInfo *record = TLeftPanel::recordOf(*it);
            if (record && record->isSelectable() && record->Kind != NodeKind::Link)
                nodes << *it;
        }
        return nodes;
    };
    QVERIFY(!selectableNodes().isEmpty());
    QList<QAction *> dialogs;
    for (const char *name : {"actOptions", "actAbout", "actWelcome", "actCheckUpdate", "actProperties", "actPreview",
                             "actPDF", "actWord", "actPowerPoint", "actCopy", "actPaste", "actHelp", "actChapters", "actFind"})
        if (auto *a = f.main->findChild<QAction *>(QString::fromLatin1(name)))
            dialogs << a;

    QStringList log;
    int edits = 0, refusals = 0, undos = 0, redos = 0;
    for (int i = 0; i < actions; ++i) {
        f.rec.answer = random.bounded(2) ? Answer::Yes : Answer::No;
        QWidget *panel = f.main->CurrentPanel();
        const int roll = int(random.bounded(100));
        QString what;
        try {
            if (roll < 15 || !panel) {
                const QList<QTreeWidgetItem *> nodes = selectableNodes();
                QTreeWidgetItem *node = nodes.at(random.bounded(int(nodes.size())));
                what = QStringLiteral("nodo «%1»").arg(node->text(0));
                f.main->treeView()->setCurrentItem(node);
            } else if (roll < 70) {
                const QList<QTableView *> grids = visibleChildren<QTableView>(panel);
                if (grids.isEmpty())
                    continue;
                QTableView *grid = grids.at(random.bounded(int(grids.size())));
                QAbstractItemModel *model = grid->model();
                if (!model || model->rowCount() == 0 || model->columnCount() == 0)
                    continue;
                const QModelIndex index = model->index(random.bounded(model->rowCount()), random.bounded(model->columnCount()));
                if (!(model->flags(index) & Qt::ItemIsEditable))
                    continue;
                const QString text = randomText(random);
                what = QStringLiteral("celda %1,%2 de %3 ← «%4»").arg(index.row()).arg(index.column()).arg(grid->objectName(), text.left(40));
                grid->setFocus();
                grid->setCurrentIndex(index);
                // A refusal leaves its message in the main window's help bar.
                f.main->ClearMessage();
                if (random.bounded(2)) {
                    // As typed: the cell's own editor, then Enter (or Escape now and then).
                    grid->edit(index);
                    if (QWidget *editor = QApplication::focusWidget()) {
                        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                        // Typed as one key press with its text: QTest's own key clicks know
                        // only ASCII, and users type "ñ" and "€".
                        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, text, Qt::NoModifier);
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor,
                                        random.bounded(8) ? Qt::Key_Return : Qt::Key_Escape);
                    }
                } else {
                    model->setData(index, text, Qt::EditRole);
                }
                ++edits;
                refusals += f.main->messageShown() ? 1 : 0;
            } else if (roll < 78) {
                const QList<QTableView *> grids = visibleChildren<QTableView>(panel);
                if (grids.isEmpty())
                    continue;
                QTableView *grid = grids.at(random.bounded(int(grids.size())));
                const bool insert = random.bounded(3) != 0;
                what = QStringLiteral("%1 en %2").arg(insert ? QStringLiteral("insertar") : QStringLiteral("borrar"), grid->objectName());
                grid->setFocus();
                if (insert)
                    QTest::keyClick(grid, Qt::Key_Insert);
                else
                    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
            } else if (roll < 88) {
                const QList<QTabBar *> bars = visibleChildren<QTabBar>(panel);
                if (bars.isEmpty() || bars.first()->count() == 0)
                    continue;
                QTabBar *bar = bars.at(random.bounded(int(bars.size())));
                const int tab = random.bounded(bar->count());
                what = QStringLiteral("pestaña %1 «%2»").arg(tab).arg(bar->tabText(tab));
                bar->setCurrentIndex(tab);
            } else if (roll < 96) {
                // One to three steps back or forward, by key or by the menu's action.
                const bool back = roll < 94;
                QAction *a = f.main->findChild<QAction *>(back ? QStringLiteral("actUndo") : QStringLiteral("actRedo"));
                const int steps = 1 + random.bounded(3);
                what = QStringLiteral("%1 ×%2").arg(back ? QStringLiteral("deshacer") : QStringLiteral("rehacer")).arg(steps);
                for (int s = 0; s < steps; ++s) {
                    if (random.bounded(2)) {
                        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : f.main.get();
                        if (back)
                            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
                        else
                            QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
                    } else if (a && a->isEnabled()) {
                        a->trigger();
                    }
                }
                (back ? undos : redos) += steps;
                QCoreApplication::processEvents();
                if (f.dtm->context().inTransaction())
                    throw std::runtime_error("una transacción quedó abierta tras deshacer o rehacer");
                if (storedRows(*f.dtm) != rowsInMemory(*f.dtm))
                    throw std::runtime_error("las tablas en memoria no son las de la base de datos tras deshacer o rehacer");
                if (const QString problem = gridsOutOfStep(f.main->CurrentPanel()); !problem.isEmpty())
                    throw std::runtime_error(problem.toStdString());
            } else if (roll < 98) {
                if (dialogs.isEmpty())
                    continue;
                QAction *a = dialogs.at(random.bounded(int(dialogs.size())));
                what = QStringLiteral("orden %1").arg(a->objectName());
                if (a->isEnabled())
                    a->trigger();
            } else {
                what = QStringLiteral("Escape");
                if (QWidget *w = QApplication::focusWidget())
                    QTest::keyClick(w, Qt::Key_Escape);
            }
            QCoreApplication::processEvents();
            // A table editing a row always has that row.
            for (PlanTable *t : f.dtm->tables())
                if (t->state() == DataSetState::Edit && !t->currentRow())
                    throw std::runtime_error(QStringLiteral("la tabla %1 edita una fila que no existe").arg(t->name()).toStdString());
        } catch (const std::exception &e) {
            log << what;
            QFAIL(qPrintable(QStringLiteral("excepción tras %1 acciones (semilla %2): %3\nÚltimas acciones:\n%4")
                                 .arg(i)
                                 .arg(seed)
                                 .arg(QString::fromLocal8Bit(e.what()), log.mid(std::max(0, int(log.size()) - 20)).join(QLatin1Char('\n')))));
        }
        log << what;
    }
    closer.stop();
    qInfo("monkey: %d cell edits, %d refused with a message in the help bar; %d undone, %d redone", edits, refusals, undos,
          redos);

    try {
        saveReopenCalculate(f, plan);
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("excepción al guardar, abrir o calcular el plan tras las acciones (semilla %1): %2")
                             .arg(seed)
                             .arg(QString::fromLocal8Bit(e.what()))));
    }
}

// Whatever the monkey did, the plan still saves, opens and calculates every table.
void TestMonkey::saveReopenCalculate(MainFixture &f, const QString &plan)
{
    // An edit the monkey left half done (and refused) is abandoned as the user would.
    for (PlanTable *t : f.dtm->tables())
        if (t->isEditing())
            t->cancel();
    f.rec.reset();
    const bool saved = f.main->actSaveExecute();
    QVERIFY2(saved, qPrintable(f.rec.boxes.isEmpty() ? f.main->helpBarText()
                                                     : f.rec.boxes.first().main + QStringLiteral(" — ") + f.rec.boxes.first().detail));
    f.main->actCloseExecute();
    QVERIFY(!f.file->IsOpen());
    f.rec.reset();
    f.main->OpenRecent(plan);
    QVERIFY2(f.file->IsOpen(), qPrintable(f.rec.boxes.isEmpty() ? QString() : f.rec.boxes.first().detail));
    TTablesMgr &mgr = *f.main->tablesManager();
    int overflows = 0;
    for (int k = 0; k < mgr.TableCount(); ++k) {
        TResultTable *t = mgr.GetTableAt(k);
        if (!t)
            continue;
        try {
            mgr.EnsureCalculated(*t);
        } catch (const AmountOverflow &) {
            // Amounts and units each within their limits can still multiply past what the
            // figures hold; the plan then says so in Spanish instead of showing wrong totals.
            ++overflows;
            continue;
        }
        QVERIFY(t->RowCount() >= 0);
    }
    qInfo("monkey: %d of %d tables refused as too large to calculate", overflows, mgr.TableCount());
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
