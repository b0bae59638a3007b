// Undo and redo over random edits: on generated plans, a random sequence of the edits the panels
// make (posts, inserts, deletes with their cascades, a change of plan years) is undone step by
// step back to the start and redone to the end. After every step every plan table, in the
// database and in the table objects, is as it was at that point going forward, and the
// statements the program shows equal a recalculation from scratch.

#include "randomplan.h"
#include "errors.h"
#include "planundo.h"
#include "statementstest.h"
#include "tdtm.h"
#include "ttablesmgr.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

class TestUndoProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoAllRedoAll();
};

namespace {

// Every cell of every result table, calculated as the manager calculates it when asked.
QString statementsText(TTablesMgr &mgr)
{
    // A stale manager is refreshed once, then each table is brought up to date with
    // EnsureCalculated, so the text shows what the program would display.
    if (!mgr.Calculated())
        mgr.Refresh();
    QString out;
    for (int i = 0; i < mgr.TableCount(); ++i) {
        TResultTable &t = *mgr.GetTableAt(i);
        mgr.EnsureCalculated(t);
        // Each table is headed by its id, key and title so a difference points at the table;
        // numbers go through toMoney so they compare as amounts.
        out += QStringLiteral("# %1/%2 %3\n").arg(t.Id()).arg(t.Key()).arg(t.GetTitle());
        for (int r = 0; r < t.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t.ColCount(); ++c) {
                const TCellType cell = t.GetCell(c, r);
                cells << (cell.Value.isNumber() ? cell.Value.toMoney().toString() : cell.Value.text());
            }
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

QString freshStatements(Tdtm &dtm)
{
    // A new manager over the same dtm, created and refreshed from scratch, is the reference the
    // live one must equal.
    TTablesMgr fresh(dtm);
    fresh.CreateTables();
    fresh.Refresh();
    return statementsText(fresh);
}

class Edits
{
public:
    // Seeding the generator makes each edit sequence repeatable.
    Edits(Tdtm &dtm, quint32 seed) : m_dtm(dtm), m_rng(seed) {}

    // One edit through the table objects, as a panel makes it; false when the rules refused it
    // (nothing changed).
    bool once(QString *what)
    {
        try {
            // between is inclusive, so 0 to 10 reaches all eleven cases, with case 10 being
            // addPrice.
            switch (between(0, 10)) {
            case 0: return editRow(*m_dtm.tblPrecio, QStringLiteral("Venta"), QString::number(between(0, 300)), what);
            case 1: return editRow(*m_dtm.tblVenta, QStringLiteral("Mes%1").arg(between(1, 12)), between(0, 500), what);
            case 2: return editRow(*m_dtm.tblGasto, QStringLiteral("Importe"), QString::number(between(10, 4000)), what);
            case 3: return addProduct(what);
            case 10: return addPrice(what);
            case 4: return removeRow(*m_dtm.tblProducto, what);
            case 5: return removeRow(*m_dtm.tblPrecio, what);
            case 6: return addExpense(what);
            case 7: return removeRow(*m_dtm.tblGasto, what);
            case 8: return changeYears(what);
            case 9: return removeRow(*m_dtm.tblDepartamento, what);
            }
        } catch (const SilentAbort &) {
        } catch (const Refusal &) {
        }
        // The rules may refuse an edit by throwing while a row is still being edited. Cancelling
        // every table left in edit mode lets the next edit start clean.
        for (PlanTable *t : m_dtm.tables())
            if (t->isEditing())
                t->cancel();
        return false;
    }

private:
    // bounded leaves out its upper bound, hence high + 1: between(1, 12) can return 12.
    int between(int low, int high) { return int(m_rng.bounded(low, high + 1)); }

    bool pickRow(PlanTable &t)
    {
        // An empty table is refused here, because between(0, -1) would have no value to give.
        if (t.isEmpty())
            return false;
        t.moveTo(between(0, t.recordCount() - 1));
        return true;
    }

    bool editRow(PlanTable &t, const QString &field, const QVariant &value, QString *what)
    {
        if (!pickRow(t))
            return false;
        *what = QStringLiteral("%1.%2 = %3").arg(t.name(), field, value.toString());
        t.edit();
        // Venta and Importe are set as number text, while the month fields are set as integers.
        t.field(field).setValue(value);
        t.post();
        return true;
    }

    bool removeRow(PlanTable &t, QString *what)
    {
        if (!pickRow(t))
            return false;
        *what = QStringLiteral("eliminar %1 %2").arg(t.name()).arg(t.currentKey());
        // A removal may cascade to dependent rows; the main loop expects all of it to come back in
        // a single undo step.
        t.remove();
        return true;
    }

    bool addProduct(QString *what)
    {
        PlanTable &p = *m_dtm.tblProducto;
        p.append();
        p.field(QStringLiteral("Nombre")).setValue(QStringLiteral("Nuevo %1").arg(between(1, 99)));
        p.post();
        *what = QStringLiteral("añadir producto %1").arg(p.currentKey());
        return true;
    }

    // A price for a product (and member of the price dimension) that has none.
    bool addPrice(QString *what)
    {
        PlanTable &products = *m_dtm.tblProducto;
        if (products.isEmpty())
            return false;
        // The rowid of a randomly chosen product becomes the price's IdProducto.
        const qint64 product = products.rowAt(between(0, products.recordCount() - 1))->rowid;
        PlanTable &price = *m_dtm.tblPrecio;
        price.append();
        price.field(QStringLiteral("IdProducto")).setValue(product);
        const QString dim = m_dtm.PriceDimension();
        // With a price dimension the price also needs a member, whose field is Id followed by the
        // dimension name. If the dimension has no members, the append is cancelled so no
        // half-written row is left.
        if (!dim.isEmpty()) {
            PlanTable &members = *m_dtm.table(dim);
            if (members.isEmpty()) {
                price.cancel();
                return false;
            }
            price.field(QStringLiteral("Id") + dim).setValue(members.rowAt(between(0, members.recordCount() - 1))->rowid);
        }
        price.field(QStringLiteral("Compra")).setValue(QString::number(between(1, 50)));
        price.field(QStringLiteral("Venta")).setValue(QString::number(between(0, 200)));
        price.post();
        *what = QStringLiteral("añadir precio de %1").arg(product);
        return true;
    }

    bool addExpense(QString *what)
    {
        PlanTable &g = *m_dtm.tblGasto;
        g.append();
        g.field(QStringLiteral("IdGrupoGasto")).setValue(between(2, 6));
        g.field(QStringLiteral("Nombre")).setValue(QStringLiteral("Gasto nuevo"));
        g.field(QStringLiteral("Importe")).setValue(QString::number(between(10, 900)));
        g.field(QStringLiteral("IdPeriodicidad")).setValue(between(1, 8));
        g.post();
        *what = QStringLiteral("añadir gasto %1").arg(g.currentKey());
        return true;
    }

    bool changeYears(QString *what)
    {
        PlanTable &e = *m_dtm.tblEmpresa;
        const int years = between(3, 5);
        *what = QStringLiteral("años del plan = %1").arg(years);
        e.edit();
        e.field(QStringLiteral("AñosPlan")).setValue(years);
        e.post();
        return true;
    }

    Tdtm &m_dtm;
    QRandomGenerator m_rng;
};

} // namespace

void TestUndoProperty::undoAllRedoAll()
{
    // VELTARO_UNDO_PLANS sets the number of generated plans when it is positive; otherwise 6 plans
    // are used.
    const int plans = qEnvironmentVariableIntValue("VELTARO_UNDO_PLANS") > 0 ? qEnvironmentVariableIntValue("VELTARO_UNDO_PLANS") : 6;
    const int edits = 14;
    int steps = 0;
    for (int seed = 1; seed <= plans; ++seed) {
        PlanFixture f;
        const RandomPlanSummary summary = FillRandomPlan(f, {quint32(seed), 1, 0});
        // Figures near the limits end the calculation; they are not what this is about.
        if (summary.large)
            continue;
        // Questions the rules ask during an edit are answered Yes, so the edits go ahead without a
        // user.
        f.plan().rec.answer = Answer::Yes;
        Tdtm &d = f.dtm();
        // Clearing the history makes undo stop at the generated plan, so canUndo is false once
        // every edit has been undone.
        d.ClearHistory();
        // live is kept through all edits, undos and redos, and has to follow each change by
        // itself.
        TTablesMgr live(d);
        live.CreateTables();
        live.Refresh();

        // states[k] holds the stored rows after k accepted edits; states[0] is the starting plan.
        QStringList states{storedRows(d)};
        QStringList done;
        Edits e(d, quint32(seed) * 7919u);
        for (int i = 0; i < edits; ++i) {
            QString what;
            const int before = d.context().history().undoCount();
            if (!e.once(&what))
                continue;
            // A refusal after the row was written rolls back: no step, nothing changed.
            if (d.context().history().undoCount() == before) {
                QCOMPARE(storedRows(d), states.last());
                continue;
            }
            // Each accepted edit must add exactly one undo step, cascades included.
            QCOMPARE(d.context().history().undoCount(), before + 1);
            done << what;
            states << storedRows(d);
            QCOMPARE(rowsInMemory(d), states.last());
            // After every edit, the live statements must equal a calculation from scratch.
            QCOMPARE(statementsText(live), freshStatements(d));
        }
        const QString context = QStringLiteral("plan %1 (%2): %3").arg(seed).arg(summary.describe(), done.join(QStringLiteral("; ")));
        // Undo walks from the state before the last edit, states.size() - 2, down to 0. With 3
        // accepted edits, states has 4 entries and undo checks states 2, 1 and 0.
        for (int k = int(states.size()) - 2; k >= 0; --k) {
            d.undoRedo().undo();
            QVERIFY2(storedRows(d) == states.at(k), qPrintable(QStringLiteral("deshacer hasta %1, %2").arg(k).arg(context)));
            QVERIFY2(rowsInMemory(d) == states.at(k), qPrintable(context));
            QVERIFY2(statementsText(live) == freshStatements(d), qPrintable(context));
            ++steps;
        }
        QVERIFY(!d.undoRedo().canUndo());
        // Redo replays from state 1 to the last, checking the stored rows, the rows in memory and
        // the statements at every step.
        for (int k = 1; k < int(states.size()); ++k) {
            d.undoRedo().redo();
            QVERIFY2(storedRows(d) == states.at(k), qPrintable(QStringLiteral("rehacer hasta %1, %2").arg(k).arg(context)));
            QVERIFY2(rowsInMemory(d) == states.at(k), qPrintable(context));
            QVERIFY2(statementsText(live) == freshStatements(d), qPrintable(context));
            ++steps;
        }
        QVERIFY(!d.undoRedo().canRedo());
    }
    // Each accepted edit yields one undo step and one redo step, so more than 4 steps per plan
    // means more than two accepted edits on average. With the default 6 plans, more than 24 steps
    // are needed.
    QVERIFY2(steps > plans * 4, qPrintable(QStringLiteral("%1 pasos").arg(steps)));
}

QTEST_GUILESS_MAIN(TestUndoProperty)
#include "tst_undoproperty.moc"
