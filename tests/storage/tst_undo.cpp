// Undo and redo of the plan's changes: every change the data rules make comes back as one step,
// the rows in memory follow the database, the notices tell what changed, the modified flag
// follows the saved point, and a step that no longer applies is refused without touching the
// plan.

#include "testplan.h"

#include "changenotices.h"
#include "datarules.h"
#include "planundo.h"
#include "sqlitedb.h"
#include "stepnames.h"
#include "tablecontext.h"
#include "tdtm.h"

#include <QSignalSpy>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Values = QList<QPair<QString, QVariant>>;

qint64 add(PlanTable &t, const Values &values)
{
    t.append();
    for (const auto &[field, value] : values)
        t.field(field).setValue(value);
    t.post();
    return t.currentKey();
}

void change(PlanTable &t, qint64 key, const Values &values)
{
    QVERIFY(t.locateKey(key));
    t.edit();
    for (const auto &[field, value] : values)
        t.field(field).setValue(value);
    t.post();
}

void setEmpresa(Tdtm &d, const Values &values)
{
    change(*d.tblEmpresa, d.tblEmpresa->currentKey(), values);
}

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("∅");
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    return v.toString();
}

QString databaseRows(Tdtm &d)
{
    return storedRows(d);
}

QString memoryRows(Tdtm &d)
{
    return rowsInMemory(d);
}

int countWhere(Tdtm &d, const QString &table, const QString &where = QStringLiteral("1"))
{
    Statement s = d.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Database::quoted(table), where));
    return s.step() ? int(s.int64(0)) : -1;
}

// A product sold at 10 with its price, five years of sales and growth rows, and its chapter.
struct ShirtPlan
{
    TestPlan p;
    qint64 product = 0;
    qint64 price = 0;
    ShirtPlan()
    {
        QVERIFY(p.newPlan());
        Tdtm &d = *p.dtm;
        setEmpresa(d, {{"AñosPlan", 5}, {"VentasPor", "5"}});
        product = add(*d.tblProducto, {{"Nombre", "Camisetas"}});
        price = add(*d.tblPrecio, {{"IdProducto", product}, {"Compra", "4"}, {"Venta", "10"}});
        d.ClearHistory();
        d.SetModified(false);
    }
    Tdtm &d() { return *p.dtm; }
    PlanUndo &undo() { return p.dtm->undoRedo(); }
};

// Records what table listeners are told.
struct RowWatcher
{
    QStringList log;
    void told(const TNotifySender &s)
    {
        auto keys = [](QList<qint64> l) {
            std::sort(l.begin(), l.end());
            QStringList out;
            for (qint64 k : l)
                out << QString::number(k);
            return out.join(QLatin1Char(','));
        };
        log << QStringLiteral("%1 +%2 ~%3 -%4").arg(s.table->name(), keys(s.inserted), keys(s.updated), keys(s.deleted));
    }
};

struct FieldWatcher
{
    QStringList log;
    void told(const TNotifySender &s) { log << QStringLiteral("%1=%2").arg(s.field->name(), cellText(s.value)); }
};

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepNames_data();
    void stepNames();
    void undoAndRedoAPriceEdit();
    void deletedProductComesBackWithItsRows();
    void yearsChangedAndBack();
    void noticesTellInsertsUpdatesAndDeletes();
    void fieldListenersHearUndo();
    void scopeMakesOneStep();
    void sqlOutsideTheTablesIsOneStep();
    void rolledBackChangeIsNoStep();
    void modifiedFollowsTheSavedPoint();
    void unrecordedChangeKeepsThePlanModified();
    void stepThatNoLongerAppliesIsRefused();
    void constraintRefusalLeavesThePlanAsItWas();
    void pendingEditIsDropped();
    void limitOfSteps();
    void historyEndsWithThePlan();
};

void TestUndo::stepNames_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");

    QTest::newRow("price edit") << "price" << "cambio de «Venta» en Camisetas";
    QTest::newRow("caption a grid gave") << "grid caption" << "cambio de «Productos y servicios» en Camisas";
    QTest::newRow("product deleted") << "delete product" << "eliminar producto Camisetas";
    QTest::newRow("expense added") << "add expense" << "añadir gasto Alquiler";
    QTest::newRow("growth row of a price") << "price growth" << "cambio de «PVP» en Camisetas";
    QTest::newRow("plan settings") << "company" << "cambio de «I.V.A.» en los datos del plan";
    QTest::newRow("field without label") << "years" << "cambio de «Años del plan» en los datos del plan";
    QTest::newRow("chapter text") << "chapter text" << "cambio de «Texto» en Camisetas";
    QTest::newRow("rows written by SQL") << "sql" << "cambio en ventas";
    QTest::newRow("named scope") << "scope" << "Propiedades del plan";
}

void TestUndo::stepNames()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);

    ShirtPlan s;
    Tdtm &d = s.d();
    if (action == QLatin1String("price")) {
        change(*d.tblPrecio, s.price, {{"Venta", "12"}});
    } else if (action == QLatin1String("grid caption")) {
        d.tblProducto->field(QStringLiteral("Nombre")).setShownCaption(QStringLiteral("Productos y servicios"));
        change(*d.tblProducto, s.product, {{"Nombre", "Camisas"}});
    } else if (action == QLatin1String("delete product")) {
        QVERIFY(d.tblProducto->locateKey(s.product));
        d.tblProducto->remove();
    } else if (action == QLatin1String("add expense")) {
        add(*d.tblGasto, {{"IdGrupoGasto", 2}, {"Nombre", "Alquiler"}, {"Importe", "500"}});
    } else if (action == QLatin1String("price growth")) {
        d.tblEvolucionPrecio->first();
        d.tblEvolucionPrecio->edit();
        d.tblEvolucionPrecio->field(QStringLiteral("Procentaje")).setValue(3);
        d.tblEvolucionPrecio->post();
    } else if (action == QLatin1String("company")) {
        setEmpresa(d, {{"IVA", 10.0}});
    } else if (action == QLatin1String("years")) {
        setEmpresa(d, {{"AñosPlan", 4}});
    } else if (action == QLatin1String("chapter text")) {
        const qint64 chapter = d.tblProducto->rowByKey(s.product)->values.at(d.tblProducto->def().fieldIndex(QStringLiteral("IdCapítulo"))).toLongLong();
        change(*d.tblCapitulo, chapter, {{"TextoRVF", QByteArray("<p>Hola</p>")}});
    } else if (action == QLatin1String("sql")) {
        d.execSql(QStringLiteral("UPDATE \"Venta\" SET \"Mes1\" = 5"));
    } else if (action == QLatin1String("scope")) {
        HistoryStepScope step(d.context(), QStringLiteral("Propiedades del plan"));
        setEmpresa(d, {{"Ciudad", "Soria"}});
        change(*d.tblPrecio, s.price, {{"Venta", "12"}});
    }
    QVERIFY(s.undo().canUndo());
    QCOMPARE(s.undo().undoName(), expected);
    QCOMPARE(d.context().history().undoCount(), 1);
}

void TestUndo::undoAndRedoAPriceEdit()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    const QString before = databaseRows(d);
    change(*d.tblPrecio, s.price, {{"Venta", "12,5"}});
    const QString after = databaseRows(d);
    QVERIFY(before != after);
    QVERIFY(!s.undo().canRedo());

    s.undo().undo();
    QCOMPARE(databaseRows(d), before);
    QCOMPARE(memoryRows(d), before);
    QCOMPARE(d.tblPrecio->rowByKey(s.price)->values.at(d.tblPrecio->def().fieldIndex(QStringLiteral("Venta"))).value<Money>(),
             Money::fromUnits(10));
    QVERIFY(!s.undo().canUndo());
    QCOMPARE(s.undo().redoName(), QStringLiteral("cambio de «Venta» en Camisetas"));

    s.undo().redo();
    QCOMPARE(databaseRows(d), after);
    QVERIFY(d.tblPrecio->locateKey(s.price));
    QCOMPARE(d.tblPrecio->field(QStringLiteral("Venta")).asMoney(), Money::fromRaw(125000));
    QVERIFY(s.undo().canUndo());
    QVERIFY(!s.undo().canRedo());
}

// The delete cascades through prices, sales, their growth rows and the product's chapter: one
// undo brings every row back, in the database and in the table objects.
void TestUndo::deletedProductComesBackWithItsRows()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    add(*d.tblCoste, {{"IdPrecio", s.price}, {"Nombre", "Transporte"}, {"Importe", "1"}});
    d.ClearHistory();
    const QString before = databaseRows(d);
    QCOMPARE(databaseRows(d), memoryRows(d));
    QCOMPARE(countWhere(d, QStringLiteral("Venta")), 5);
    QCOMPARE(countWhere(d, QStringLiteral("EvoluciónVenta")), 20);

    QVERIFY(d.tblProducto->locateKey(s.product));
    d.tblProducto->remove();
    QCOMPARE(countWhere(d, QStringLiteral("Venta")), 0);
    QCOMPARE(countWhere(d, QStringLiteral("Coste")), 0);
    const QString deleted = databaseRows(d);
    QCOMPARE(d.context().history().undoCount(), 1);

    s.undo().undo();
    QCOMPARE(databaseRows(d), before);
    QCOMPARE(memoryRows(d), before);
    QVERIFY(d.tblProducto->rowByKey(s.product));

    s.undo().redo();
    QCOMPARE(databaseRows(d), deleted);
    QCOMPARE(memoryRows(d), deleted);
}

// A change of plan years rebuilds the yearly rows: undo puts back the rows of the years that
// went, redo takes them away again.
void TestUndo::yearsChangedAndBack()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    const qint64 dep = add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    add(*d.tblPosicion, {{"IdDepartamento", dep}, {"Nombre", "Dependiente"}, {"SueldoBruto", "1200"}});
    add(*d.tblGasto, {{"IdGrupoGasto", 2}, {"Nombre", "Alquiler"}, {"Importe", "500"}, {"IdPeriodicidad", 2}});
    setEmpresa(d, {{"PersonalAnual", true}});
    const QString five = databaseRows(d);

    setEmpresa(d, {{"AñosPlan", 3}});
    QCOMPARE(countWhere(d, QStringLiteral("Venta"), QStringLiteral("\"Año\" > 3")), 0);
    QCOMPARE(countWhere(d, QStringLiteral("Personal"), QStringLiteral("\"Año\" > 3")), 0);
    const QString three = databaseRows(d);
    QCOMPARE(s.undo().undoName(), QStringLiteral("cambio de «Años del plan» en los datos del plan"));

    s.undo().undo();
    QCOMPARE(databaseRows(d), five);
    QCOMPARE(memoryRows(d), five);
    QCOMPARE(d.AnosPlan(), 5);

    s.undo().redo();
    QCOMPARE(databaseRows(d), three);
    QCOMPARE(memoryRows(d), three);
    QCOMPARE(d.AnosPlan(), 3);
}

void TestUndo::noticesTellInsertsUpdatesAndDeletes()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    RowWatcher w;
    d.AddTableListener(*d.tblVenta, TListener::of<&RowWatcher::told>(&w));
    d.AddTableListener(*d.tblPrecio, TListener::of<&RowWatcher::told>(&w));
    QList<qint64> sales;
    for (int i = 0; i < d.tblVenta->totalRowCount(); ++i)
        sales << d.tblVenta->rowAtAbsolute(i)->rowid;
    std::sort(sales.begin(), sales.end());
    auto join = [](const QList<qint64> &l) {
        QStringList out;
        for (qint64 k : l)
            out << QString::number(k);
        return out.join(QLatin1Char(','));
    };

    // A price of 0 takes its sales away: the price is updated, its sales deleted.
    change(*d.tblPrecio, s.price, {{"Venta", "0"}});
    QCOMPARE(w.log, QStringList({QStringLiteral("Precio + ~%1 -").arg(s.price), QStringLiteral("Venta + ~ -%1").arg(join(sales))}));

    w.log.clear();
    s.undo().undo();
    QCOMPARE(w.log.size(), 2);
    QVERIFY(w.log.contains(QStringLiteral("Venta +%1 ~ -").arg(join(sales))));
    QVERIFY(w.log.contains(QStringLiteral("Precio + ~%1 -").arg(s.price)));

    // A deleted row is told as deleted.
    w.log.clear();
    QVERIFY(d.tblVenta->locateKey(sales.first()));
    d.tblVenta->remove();
    QCOMPARE(w.log, QStringList({QStringLiteral("Venta + ~ -%1").arg(sales.first())}));
    d.RemoveListenersOf(&w);
}

void TestUndo::fieldListenersHearUndo()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    FieldWatcher w;
    d.AddFieldListener(d.tblEmpresa->field(QStringLiteral("AñosPlan")), TListener::of<&FieldWatcher::told>(&w));
    setEmpresa(d, {{"AñosPlan", 4}});
    s.undo().undo();
    s.undo().redo();
    QCOMPARE(w.log, QStringList({"AñosPlan=4", "AñosPlan=5", "AñosPlan=4"}));
    d.RemoveListenersOf(&w);
}

// Several commits under one scope (the wizard's finish, the plan properties) are one step.
void TestUndo::scopeMakesOneStep()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    const QString before = databaseRows(d);
    {
        HistoryStepScope step(d.context(), QStringLiteral("Propiedades del plan"));
        setEmpresa(d, {{"Ciudad", "Soria"}});
        {
            // A nested scope adds to the outer one.
            HistoryStepScope inner(d.context(), QStringLiteral("otro nombre"));
            setEmpresa(d, {{"AñosPlan", 3}});
        }
        add(*d.tblProducto, {{"Nombre", "Gorras"}});
        QCOMPARE(d.context().history().undoCount(), 0);
    }
    QCOMPARE(d.context().history().undoCount(), 1);
    QCOMPARE(s.undo().undoName(), QStringLiteral("Propiedades del plan"));
    s.undo().undo();
    QCOMPARE(databaseRows(d), before);
    QCOMPARE(memoryRows(d), before);
}

// Statements run by the data module outside any post are recorded too, one step each.
void TestUndo::sqlOutsideTheTablesIsOneStep()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    const QString before = databaseRows(d);
    d.execSql(QStringLiteral("UPDATE \"Venta\" SET \"Mes1\" = 5"));
    d.tblVenta->refresh();
    d.DeleteWhere(*d.tblEvolucionVenta, QStringLiteral("\"Año\" = ?"), {5});
    QCOMPARE(d.context().history().undoCount(), 2);
    s.undo().undo();
    s.undo().undo();
    QCOMPARE(databaseRows(d), before);
    QCOMPARE(memoryRows(d), before);
    // Versión has no key and is not a change of the user's: writing it adds no step.
    d.execSql(QStringLiteral("UPDATE \"Versión\" SET \"Programa\" = 'x'"));
    QVERIFY(!s.undo().canUndo());
    QCOMPARE(d.context().history().redoCount(), 2);
}

void TestUndo::rolledBackChangeIsNoStep()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    // Refused when posted (an investment without its amount): nothing is committed, nothing recorded.
    d.tblInversion->append();
    d.tblInversion->field(QStringLiteral("Concepto")).setValue(QStringLiteral("Local"));
    QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblInversion->post());
    d.tblInversion->cancel();
    {
        Transaction tx(d.context());
        add(*d.tblZona, {{"Nombre", "Norte"}});
    }
    QVERIFY(!s.undo().canUndo());
    // A post that changes nothing is no step either.
    change(*d.tblPrecio, s.price, {{"Venta", "10"}});
    QVERIFY(!s.undo().canUndo());
}

void TestUndo::modifiedFollowsTheSavedPoint()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    QVERIFY(!d.Modified());
    change(*d.tblPrecio, s.price, {{"Venta", "11"}});
    QVERIFY(d.Modified());
    // Undoing back to how the plan was opened: as saved.
    s.undo().undo();
    QVERIFY(!d.Modified());
    s.undo().redo();
    QVERIFY(d.Modified());

    s.p.ui.saveName = s.p.path(QStringLiteral("camisetas.vtx"));
    QVERIFY(s.p.file->SavePlanAs());
    QVERIFY(!d.Modified());
    change(*d.tblPrecio, s.price, {{"Venta", "12"}});
    QVERIFY(d.Modified());
    s.undo().undo();
    QVERIFY(!d.Modified());
    // Undoing past the save: the plan differs from its file again.
    s.undo().undo();
    QVERIFY(d.Modified());
    s.undo().redo();
    QVERIFY(!d.Modified());
    // A new change after undoing forgets the steps undone; the saved point is still there.
    s.undo().undo();
    change(*d.tblPrecio, s.price, {{"Venta", "13"}});
    QVERIFY(!s.undo().canRedo());
    QVERIFY(d.Modified());
    s.undo().undo();
    QVERIFY(d.Modified());
    QSignalSpy history(&d, &Tdtm::historyChanged);
    s.undo().redo();
    QCOMPARE(history.count(), 1);
}

// A change that undo cannot take back (the formatting of a result table) keeps the plan
// modified even when the history is back at the saved point.
void TestUndo::unrecordedChangeKeepsThePlanModified()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    change(*d.tblPrecio, s.price, {{"Venta", "11"}});
    d.MarkUnrecordedChange();
    s.undo().undo();
    QVERIFY(d.Modified());
}

// The plan changed underneath in a way the history does not know: the undo is refused, the
// plan stays exactly as it was and the history is gone.
void TestUndo::stepThatNoLongerAppliesIsRefused()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    change(*d.tblPrecio, s.price, {{"Venta", "12"}});
    change(*d.tblProducto, s.product, {{"Nombre", "Camisas"}});
    // Not through the data module: not recorded.
    d.database().exec(QStringLiteral("UPDATE \"Producto\" SET \"Nombre\" = 'Polos'"));
    d.tblProducto->refresh();
    const QString before = databaseRows(d);
    QSignalSpy history(&d, &Tdtm::historyChanged);
    try {
        s.undo().undo();
        QFAIL("the undo was applied");
    } catch (const Refusal &e) {
        QCOMPARE(e.message(), QStringLiteral("No se puede deshacer «cambio de «Nombre» en Camisas»: el plan ha cambiado de una "
                                             "forma que el historial de cambios no recoge. El plan sigue como estaba y el "
                                             "historial de cambios se ha vaciado."));
    }
    QCOMPARE(databaseRows(d), before);
    QCOMPARE(memoryRows(d), before);
    QVERIFY(!s.undo().canUndo());
    QVERIFY(!s.undo().canRedo());
    QCOMPARE(history.count(), 1);
}

// Redoing an investment whose kind went away underneath would break the reference: refused,
// nothing of it applied.
void TestUndo::constraintRefusalLeavesThePlanAsItWas()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    add(*d.tblInversion, {{"Concepto", "Local"}, {"Importe", "1000"}, {"IdTipoInversión", 4}});
    s.undo().undo();
    d.database().exec(QStringLiteral("DELETE FROM \"TipoInversión\" WHERE \"IdTipoInversión\" = 4"));
    d.tblTipoInversion->refresh();
    const QString before = databaseRows(d);
    QVERIFY_THROWS_EXCEPTION(Refusal, s.undo().redo());
    QCOMPARE(databaseRows(d), before);
    QCOMPARE(memoryRows(d), before);
    QCOMPARE(countWhere(d, QStringLiteral("Inversión")), 0);
    QVERIFY(!s.undo().canRedo());
}

void TestUndo::pendingEditIsDropped()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    change(*d.tblPrecio, s.price, {{"Venta", "12"}});
    d.tblProducto->edit();
    d.tblProducto->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Gorras"));
    s.undo().undo();
    QCOMPARE(d.tblProducto->state(), DataSetState::Browse);
    QCOMPARE(databaseRows(d), memoryRows(d));
}

void TestUndo::limitOfSteps()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    const int steps = PlanHistory::MaxSteps + 1;
    QVERIFY(steps > 200);
    for (int i = 1; i <= steps; ++i)
        change(*d.tblPrecio, s.price, {{"Venta", QString::number(10 + i)}});
    QCOMPARE(d.context().history().undoCount(), PlanHistory::MaxSteps);
    while (s.undo().canUndo())
        s.undo().undo();
    // The first change is beyond the limit: it stays.
    QVERIFY(d.tblPrecio->locateKey(s.price));
    QCOMPARE(d.tblPrecio->field(QStringLiteral("Venta")).asMoney(), Money::fromUnits(11));
    // The saved point went with the first step: the plan is not as saved.
    QVERIFY(d.Modified());
    QCOMPARE(d.context().history().redoCount(), PlanHistory::MaxSteps);
}

// The history lives through saves and ends with the plan.
void TestUndo::historyEndsWithThePlan()
{
    ShirtPlan s;
    Tdtm &d = s.d();
    s.p.ui.saveName = s.p.path(QStringLiteral("camisetas.vtx"));
    change(*d.tblPrecio, s.price, {{"Venta", "12"}});
    QVERIFY(s.p.file->SavePlanAs());
    QVERIFY(!d.Modified());
    QVERIFY(s.undo().canUndo());
    s.undo().undo();
    QVERIFY(d.Modified());
    s.p.file->ClosePlan();
    QVERIFY(!s.undo().canUndo());
    QVERIFY(!s.undo().canRedo());
    QVERIFY(s.p.file->OpenPlan(s.p.path(QStringLiteral("camisetas.vtx"))));
    QVERIFY(!s.undo().canUndo());
    QVERIFY(!d.Modified());
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
