/*
 * Checks how the plan's data module tells others of changes. It covers the ordering and removal
 * rules of TMultiEvent, field and table listeners as against field rules, delivery only after a
 * transaction commits, and the Modified flag and result-table invalidation. It also covers pending
 * edits, post errors, the tracker that adds and deletes yearly rows when AñosPlan, VentasPor or
 * PersonalAnual change, and the month list that follows Empresa. Each slot starts from a new plan
 * made by TestPlan::newPlan, writes through PlanTable append/edit/post, and reads back through the
 * table objects or by SQL. Listeners keep raw pointers to stack objects, so many slots end with
 * RemoveListenersOf for the owners they registered.
 */
#include "testplan.h"

#include "datarules.h"
#include "multievent.h"
#include "sqlitedb.h"
#include "tcc.h"
#include "tdatachange.h"
#include "tdtm.h"

#include <QSignalSpy>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Records what it is told, as "owner:table" or "owner:field".
struct Recorder
{
    // Prefix of every log entry, so entries of several recorders can be told apart in one log.
    QString name;
    // Shared log the recorder appends to; the caller owns it and it must outlive the recorder's
    // listeners.
    QStringList *log;

    // Logs the field's objectName when the notice names a field, otherwise the table's object
    // name, otherwise "-".
    void told(const TNotifySender &s)
    {
        // "-" marks a notice that names neither a field nor a table, such as the empty
        // TNotifySender fired in multiEventOrderAndDuplicates.
        QString what = QStringLiteral("-");
        if (s.field)
            what = s.field->objectName();
        else if (s.table)
            what = s.table->tableObjectName();
        *log << name + QLatin1Char(':') + what;
    }
    // A second callback of the same owner, so a test can tell two handlers of one owner apart in
    // the log.
    void other() { *log << name + QStringLiteral(":other"); }
};

using Values = QList<QPair<QString, QVariant>>;

// Returns currentKey after the post, which relies on the posted row staying current; it is the new
// row's key.
qint64 add(PlanTable &t, const Values &values)
{
    t.append();
    for (const auto &[field, value] : values)
        t.field(field).setValue(value);
    t.post();
    return t.currentKey();
}

// Edits the current Empresa row in place and posts once, so every value in the list reaches
// listeners and rules as a single change.
void setEmpresa(Tdtm &d, const Values &values)
{
    d.tblEmpresa->edit();
    for (const auto &[field, value] : values)
        d.tblEmpresa->field(field).setValue(value);
    d.tblEmpresa->post();
}

// The plan years present in a yearly table, in the database; empty when the table object
// holds other rows than the database.
QList<int> yearsIn(Tdtm &d, PlanTable &t)
{
    // Years come from the database with DISTINCT, so duplicate rows of one year show up only in
    // the row-count check below.
    QList<int> years;
    Statement s = d.query(QStringLiteral("SELECT DISTINCT \"Año\" FROM %1 ORDER BY \"Año\"").arg(Database::quoted(t.name())));
    while (s.step())
        years << int(s.int64(0));
    Statement c = d.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoted(t.name())));
    c.step();
    // When the database row count differs from the table object's total, the result is the single
    // value -1, which no range() equals, so the comparison fails.
    if (c.int64(0) != t.totalRowCount())
        return {-1};
    return years;
}

// The where text is spliced into the SQL as it stands, so callers quote identifiers themselves;
// the result is -1 when the query yields no row.
int countWhere(Tdtm &d, const QString &table, const QString &where)
{
    Statement s = d.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Database::quoted(table), where));
    return s.step() ? int(s.int64(0)) : -1;
}

// Both ends included and empty when from > to; for example range(2, 5) gives 2, 3, 4, 5.
QList<int> range(int from, int to)
{
    QList<int> l;
    for (int i = from; i <= to; ++i)
        l << i;
    return l;
}

// A plan of five years with sales and staff entered for every year, one product sold, one
// position and one monthly expense.
void fillFiveYearPlan(Tdtm &d)
{
    // The yearly settings go first, so the price posted below already makes sales rows for all
    // five years and the position makes staff rows for every year.
    setEmpresa(d, {{"AñosPlan", 5}, {"VentasPor", "5"}, {"PersonalAnual", true}});
    const qint64 product = add(*d.tblProducto, {{"Nombre", "Camisa"}});
    add(*d.tblPrecio, {{"IdProducto", product}, {"Venta", "10"}});
    // Units are written by SQL to every Venta row, and refresh brings the table object back in
    // line; later checks count rows with Mes1 = 7 to see which of the original sales rows
    // survived.
    d.execSql(QStringLiteral("UPDATE \"Venta\" SET \"Mes1\" = 7"));
    d.tblVenta->refresh();
    const qint64 dep = add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    add(*d.tblPosicion, {{"IdDepartamento", dep}, {"Nombre", "Dependiente"}, {"SueldoBruto", "1200"}});
    // Fills in an expense row as well, so the expense evolution table also has rows for years 2 to
    // 5.
    add(*d.tblGasto, {{"IdGrupoGasto", 2}, {"Nombre", "Alquiler"}, {"Importe", "500"}, {"IdPeriodicidad", 2}});
}

// Looks at the plan while AñosPlan is being posted, after the tracker has done its work.
struct YearsWatcher
{
    // Plan whose database the watcher reads while it is being told.
    Tdtm *d;
    // Number of Venta rows beyond year 3 at the moment of the notice; -1 means it was never told.
    int salesBeyond = -1;
    // AñosPlan as stored in the database at the moment of the notice; -1 means it was never told.
    int storedYears = -1;
    // Registered as a field rule, so it runs inside the post. yearsFiveThreeFive expects it to see
    // the yearly rows already cut while Empresa still holds the old year count.
    void told()
    {
        salesBeyond = countWhere(*d, QStringLiteral("Venta"), QStringLiteral("\"Año\" > 3"));
        Statement s = d->query(QStringLiteral("SELECT \"AñosPlan\" FROM \"Empresa\""));
        s.step();
        storedYears = int(s.int64(0));
    }
};

} // namespace

// QtTest runs the private slots in the order they are declared, and each one builds its own plan.
class TestChangeNotify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void multiEventOrderAndDuplicates();
    void listenersAreKeptPerObject();
    void noticesAfterCommit();
    void noNoticeOfARolledBackChange();
    void oneInvalidationPerCommit();
    void removedListenerIsNotTold();
    void listenerRemovedByAnotherIsNotTold();
    void throwingListenerDoesNotUndoTheChange();
    void removeListenersFromEveryEntry();
    void fieldRuleNeedsBeforePost();
    void fieldListenersOnlyOnRealChange_data();
    void fieldListenersOnlyOnRealChange();
    void tableListenersHearPostsAndDeletes();
    void listenerRefusalKeepsEditState();
    void modifiedAndInvalidation_data();
    void modifiedAndInvalidation();
    void connectClearsModified();
    void pendingEdits();
    void postErrorIsShownAndCancelled();
    void postErrorOfEmpresaReachesCaller();
    void yearsFiveThreeFive();
    void salesModeFiveToOneAndBack();
    void staffModeOffAndOn();
    void trackerLivesWithConnection();
    void monthList_data();
    void monthList();
    void monthListFollowsPlan();
};

// TListener::of binds a member callback to its owner. Count counts each registration, duplicates
// included.
void TestChangeNotify::multiEventOrderAndDuplicates()
{
    QStringList log;
    Recorder a{QStringLiteral("a"), &log};
    Recorder b{QStringLiteral("b"), &log};
    TMultiEvent e;
    e.Add(TListener::of<&Recorder::other>(&a));
    e.Add(TListener::of<&Recorder::other>(&b));
    e.Add(TListener::of<&Recorder::other>(&a));
    e.Add(TListener::of<&Recorder::told>(&a));
    QCOMPARE(e.Count(), 4);

    // Handlers run in the order they were added, and a duplicate runs once per registration: the
    // log shows a:other twice.
    e.Fire(TNotifySender{});
    QCOMPARE(log, QStringList({"a:other", "b:other", "a:other", "a:-"}));

    // The same handler registered twice runs twice and needs two removals; another callback of
    // the same owner is a different handler.
    QVERIFY(e.Remove(TListener::of<&Recorder::other>(&a)));
    QCOMPARE(e.Count(), 3);
    QVERIFY(e.Remove(TListener::of<&Recorder::other>(&a)));
    QVERIFY(!e.Remove(TListener::of<&Recorder::other>(&a)));
    QCOMPARE(e.Count(), 2);
    // RemoveOwner drops every entry whose owner is a and returns how many it removed; only a's
    // told handler is left here.
    QCOMPARE(e.RemoveOwner(&a), 1);
    QCOMPARE(e.Count(), 1);
}

// Listener counts are kept per field and per table, and a listener does not count as a rule.
void TestChangeNotify::listenersAreKeptPerObject()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    Tdtm &d = *p.dtm;
    Field &description = d.tblEmpresa->field(QStringLiteral("Descripción"));
    QCOMPARE(d.listenerCount(description), 0);
    d.AddFieldListener(description, TListener::of<&Recorder::told>(&r));
    QCOMPARE(d.listenerCount(description), 1);
    QCOMPARE(d.ruleCount(description), 0);
    QCOMPARE(d.listenerCount(d.tblEmpresa->field(QStringLiteral("Ciudad"))), 0);
    QCOMPARE(d.listenerCount(*d.tblEmpresa), 0);
    // Adding a plain field listener puts up no message box, unlike AddFieldRule on a table without
    // BeforePost.
    QVERIFY(p.rec.boxes.isEmpty());
    d.RemoveListenersOf(&r);
}

namespace {

// Looks at the plan as a view would when it is told.
struct CommitWatcher
{
    // Plan whose transaction state is read when a notice arrives.
    Tdtm *d;
    // Log of lines such as "tblEmpresaMes=7 key 1", with " +k1,k2" for inserted keys and " inside"
    // while a transaction is still open.
    QStringList *log;
    void told(const TNotifySender &s)
    {
        // Records whether the notice arrived while a transaction was still open; no expected log
        // line here contains " inside".
        const bool inside = d->context().inTransaction();
        QStringList inserted;
        for (qint64 k : s.inserted)
            inserted << QString::number(k);
        *log << QStringLiteral("%1=%2 key %3%4%5")
                    .arg(s.field ? s.field->objectName() : s.table->tableObjectName(), s.value.toString())
                    .arg(s.key)
                    .arg(inserted.isEmpty() ? QString() : QStringLiteral(" +") + inserted.join(QLatin1Char(',')))
                    .arg(inside ? QStringLiteral(" inside") : QString());
    }
};

struct Remover
{
    Tdtm *d;
    int calls = 0;
    // Counts notices, so a test can prove a removed listener was never called.
    void told() { ++calls; }
    // Removes every listener this owner registered, standing for a view that closes.
    void removeOthers() { d->RemoveListenersOf(this); }
};

// Told first, it ends another listener's owner (as the tree deletes a chapter's panel).
struct Closer
{
    // Plan whose listener lists the closer edits.
    Tdtm *d;
    // Owner whose listeners the closer removes; it must outlive the closer's notice.
    Remover *victim;
    // Removes the victim's listeners from every list while the same notice is still being
    // delivered.
    void told() { d->RemoveListenersOf(victim); }
};

struct ViewThrower
{
    // Throws from inside notice delivery, after the change has been committed.
    void told() { throw Error(QStringLiteral("La vista falló")); }
};

} // namespace

// Views are told once the change is committed, with the key and value the change had: one
// notice per table and commit, with the rows it inserted.
void TestChangeNotify::noticesAfterCommit()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    CommitWatcher w{&d, &log};
    d.AddFieldListener(d.tblEmpresa->field(QStringLiteral("Mes")), TListener::of<&CommitWatcher::told>(&w));
    d.AddTableListener(*d.tblZona, TListener::of<&CommitWatcher::told>(&w));
    {
        Transaction tx(d.context());
        setEmpresa(d, {{"Mes", 7}});
        const qint64 north = add(*d.tblZona, {{"Nombre", "Norte"}});
        add(*d.tblZona, {{"Nombre", "Sur"}});
        // Inside the open transaction nothing is told yet and Modified is still false.
        QVERIFY(log.isEmpty());
        QVERIFY(!d.Modified());
        tx.commit();
        // One field notice carrying the new value 7 and the Empresa row's key 1, then one table
        // notice with key 0 listing both inserted keys, which are consecutive.
        QCOMPARE(log, QStringList({"tblEmpresaMes=7 key 1", QStringLiteral("tblZona= key 0 +%1,%2").arg(north).arg(north + 1)}));
    }
    // Modified turns true only once the commit has gone through.
    QVERIFY(d.Modified());
    d.RemoveListenersOf(&w);
}

void TestChangeNotify::noNoticeOfARolledBackChange()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    CommitWatcher w{&d, &log};
    int invalidations = 0;
    d.invalidateTables.add([&] { ++invalidations; });
    d.AddTableListener(*d.tblZona, TListener::of<&CommitWatcher::told>(&w));
    {
        Transaction outer(d.context());
        {
            Transaction inner(d.context());
            add(*d.tblZona, {{"Nombre", "Norte"}});
            // The inner rollback drops Norte and its notice; the outer transaction goes on.
            inner.rollback();
        }
        QVERIFY(log.isEmpty());
        add(*d.tblZona, {{"Nombre", "Este"}});
        outer.commit();
    }
    // Only Este's commit is told, once, with a single invalidation.
    QCOMPARE(log.size(), 1);
    QCOMPARE(invalidations, 1);
    {
        Transaction tx(d.context());
        add(*d.tblZona, {{"Nombre", "Oeste"}});
        // Not committed: rolled back when it goes.
    }
    QCOMPARE(log.size(), 1);
    QCOMPARE(invalidations, 1);
    // Only Este is left in the table object.
    QCOMPARE(d.tblZona->recordCount(), 1);
    d.RemoveListenersOf(&w);
}

// A change of many rows in one transaction asks the result tables once to calculate again.
void TestChangeNotify::oneInvalidationPerCommit()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    int invalidations = 0;
    d.invalidateTables.add([&] { ++invalidations; });
    Transaction tx(d.context());
    for (const char *name : {"Norte", "Sur", "Este"})
        add(*d.tblZona, {{"Nombre", name}});
    // Invalidation waits for the commit, however many rows the transaction changes.
    QCOMPARE(invalidations, 0);
    tx.commit();
    QCOMPARE(invalidations, 1);
}

void TestChangeNotify::removedListenerIsNotTold()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    // Never registered; it only stands beside the removed owner.
    Remover first{&d};
    Remover second{&d};
    d.AddTableListener(*d.tblZona, TListener::of<&Remover::told>(&second));
    Transaction tx(d.context());
    add(*d.tblZona, {{"Nombre", "Norte"}});
    // The view closes before the change is committed.
    second.removeOthers();
    tx.commit();
    QCOMPARE(second.calls, 0);
    Q_UNUSED(first);
}

// A listener removed by one told before it, while the same notice is being delivered, is not
// told: its owner may be gone (this used to call into a deleted chapter panel).
void TestChangeNotify::listenerRemovedByAnotherIsNotTold()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    Remover victim{&d};
    Closer closer{&d, &victim};
    // The closer is added first, so it runs first and removes the victim's table and commit
    // listeners before the victim's turn.
    d.AddTableListener(*d.tblZona, TListener::of<&Closer::told>(&closer));
    d.AddTableListener(*d.tblZona, TListener::of<&Remover::told>(&victim));
    d.AddCommitListener(TListener::of<&Remover::told>(&victim));
    // Posted outside any transaction, so the post commits on its own and delivers the notices at
    // once.
    add(*d.tblZona, {{"Nombre", "Norte"}});
    // The victim hears neither the table notice nor the commit notice.
    QCOMPARE(victim.calls, 0);
    d.RemoveListenersOf(&closer);
}

// A view that fails after the commit does not take the committed change back; the caller hears
// of the failure.
void TestChangeNotify::throwingListenerDoesNotUndoTheChange()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    ViewThrower thrower;
    int invalidations = 0;
    d.invalidateTables.add([&] { ++invalidations; });
    d.AddTableListener(*d.tblZona, TListener::of<&ViewThrower::told>(&thrower));
    d.tblZona->append();
    d.tblZona->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Norte"));
    // The listener's Error reaches the caller of post.
    QVERIFY_THROWS_EXCEPTION(Error, d.tblZona->post());
    // The row is posted anyway: the table is back in Browse, the database holds the row (WHERE 1
    // counts every row) and invalidation ran once.
    QCOMPARE(d.tblZona->state(), DataSetState::Browse);
    QCOMPARE(countWhere(d, QStringLiteral("Zona"), QStringLiteral("1")), 1);
    QCOMPARE(invalidations, 1);
    d.RemoveListenersOf(&thrower);
}

void TestChangeNotify::removeListenersFromEveryEntry()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    Recorder s{QStringLiteral("s"), &log};
    // One handler value registered on two tables, one field and as a rule, so RemoveListeners can
    // be checked against every kind of list.
    const TListener lr = TListener::of<&Recorder::told>(&r);
    d.AddTableListener(*d.tblEmpresa, lr);
    d.AddTableListener(*d.tblProducto, lr);
    d.AddTableListener(*d.tblProducto, TListener::of<&Recorder::told>(&s));
    d.AddFieldListener(d.tblEmpresa->field(QStringLiteral("Mes")), lr);

    d.AddFieldRule(d.tblEmpresa->field(QStringLiteral("Mes")), lr);

    // Removes that exact handler from every list; s has another owner and keeps its Producto
    // entry.
    d.RemoveListeners(lr);
    QCOMPARE(d.listenerCount(*d.tblEmpresa), 0);
    QCOMPARE(d.listenerCount(*d.tblProducto), 1);
    QCOMPARE(d.listenerCount(d.tblEmpresa->field(QStringLiteral("Mes"))), 0);
    QCOMPARE(d.ruleCount(d.tblEmpresa->field(QStringLiteral("Mes"))), 0);

    d.RemoveListenersOf(&s);
    QCOMPARE(d.listenerCount(*d.tblProducto), 0);

    // With every handler gone, a post that really changes Mes tells nobody.
    d.tblEmpresa->edit();
    d.tblEmpresa->field(QStringLiteral("Mes")).setValue(4);
    d.tblEmpresa->post();
    QVERIFY(log.isEmpty());
}

// A rule runs inside the post, so its table needs the before-post step; a listener is told after
// the commit and needs nothing of the table.
void TestChangeNotify::fieldRuleNeedsBeforePost()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    d.AddFieldListener(d.tblZona->field(QStringLiteral("Nombre")), TListener::of<&Recorder::told>(&r));
    QVERIFY(p.rec.boxes.isEmpty());
    // The field listener is told on the insert and again on the edit, with no BeforePost step
    // needed on Zona.
    add(*d.tblZona, {{"Nombre", "Norte"}});
    d.tblZona->edit();
    d.tblZona->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Sur"));
    d.tblZona->post();
    QCOMPARE(log, QStringList({"r:tblZonaNombre", "r:tblZonaNombre"}));

    // A rule runs inside the post, so on Zona, which lacks BeforePost, adding one puts up the
    // error box checked below.
    d.AddFieldRule(d.tblZona->field(QStringLiteral("Nombre")), TListener::of<&Recorder::other>(&r));
    QCOMPARE(p.rec.boxes.size(), 1);
    QCOMPARE(p.rec.boxes.first().caption, QStringLiteral("Error"));
    QCOMPARE(p.rec.boxes.first().main, QStringLiteral("La tabla tblZona no tiene el evento BeforePost."));
    d.RemoveListenersOf(&r);
}

void TestChangeNotify::fieldListenersOnlyOnRealChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("expected");

    // A post that changes nothing is no change: nobody is told.
    QTest::newRow("AñosPlan changed") << "AñosPlan" << QVariant(5) << QStringList({"r:tblEmpresaAnosPlan", "r:tblEmpresa"});
    // A new plan has AñosPlan 3, so writing 3 is no change and nobody is told.
    QTest::newRow("AñosPlan same") << "AñosPlan" << QVariant(3) << QStringList();
    // Only the table listener hears a field that has no field listener.
    QTest::newRow("unwatched field") << "Ciudad" << QVariant("Soria") << QStringList({"r:tblEmpresa"});
    // The field listener is told before the table listener.
    QTest::newRow("Mes changed") << "Mes" << QVariant(10) << QStringList({"r:tblEmpresaMes", "r:tblEmpresa"});
}

void TestChangeNotify::fieldListenersOnlyOnRealChange()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QStringList, expected);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    // The field names contain non-ASCII letters, hence fromUtf8.
    for (const char *f : {"AñosPlan", "Mes"})
        d.AddFieldListener(d.tblEmpresa->field(QString::fromUtf8(f)), TListener::of<&Recorder::told>(&r));
    d.AddTableListener(*d.tblEmpresa, TListener::of<&Recorder::told>(&r));

    d.tblEmpresa->edit();
    d.tblEmpresa->field(field).setValue(value);
    d.tblEmpresa->post();
    QCOMPARE(log, expected);
    d.RemoveListenersOf(&r);
}

void TestChangeNotify::tableListenersHearPostsAndDeletes()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    d.AddTableListener(*d.tblZona, TListener::of<&Recorder::told>(&r));

    d.tblZona->append();
    d.tblZona->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Norte"));
    d.tblZona->post();
    QCOMPARE(log, QStringList({"r:tblZona"}));
    d.tblZona->remove();
    // remove tells table listeners just as a post does.
    QCOMPARE(log, QStringList({"r:tblZona", "r:tblZona"}));
    d.RemoveListenersOf(&r);
}

namespace {

struct Refuser
{
    // Rules object through which the refusal is raised.
    DataRules *rules;
    // Times the rule ran; the test expects one run per refused post.
    int calls = 0;
    // Refuses from inside the post, which turns the post into a SilentAbort with this text in the
    // help bar.
    void told() { ++calls; rules->refuse(QStringLiteral("No se admite ese cambio")); }
};

} // namespace

void TestChangeNotify::listenerRefusalKeepsEditState()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    Refuser r{&d.rules()};
    d.AddFieldRule(d.tblEmpresa->field(QStringLiteral("AñosPlan")), TListener::of<&Refuser::told>(&r));
    // Clears the flag after setup, so the later check sees only what the refused post did.
    d.SetModified(false);

    d.tblEmpresa->edit();
    d.tblEmpresa->field(QStringLiteral("AñosPlan")).setValue(4);
    QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblEmpresa->post());
    QCOMPARE(r.calls, 1);
    QCOMPARE(p.rec.helpBar, QStringList({"No se admite ese cambio"}));
    // After the refusal the row stays in Edit with the typed 4, and Modified is not set.
    QCOMPARE(d.tblEmpresa->state(), DataSetState::Edit);
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("AñosPlan")).asInt(), 4);
    QVERIFY(!d.Modified());
    d.tblEmpresa->cancel();
    // cancel brings back the stored value, the new plan's 3.
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("AñosPlan")).asInt(), 3);
    d.RemoveListenersOf(&r);
}

void TestChangeNotify::modifiedAndInvalidation_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // Whether a post to this table fires invalidateTables.
    QTest::addColumn<bool>("invalidates");

    QTest::newRow("Empresa") << "Empresa" << "Ciudad" << QVariant("Soria") << true;
    QTest::newRow("GrupoGasto") << "GrupoGasto" << "Nombre" << QVariant("Seguros") << true;
    QTest::newRow("Capítulo") << "Capítulo" << "Título" << QVariant("Otro título") << false;
    QTest::newRow("TableType") << "TableType" << "Color" << QVariant(255) << false;
    QTest::newRow("ChartType") << "ChartType" << "Legend" << QVariant(1) << false;
    QTest::newRow("Font") << "Font" << "Size" << QVariant(11) << false;
}

void TestChangeNotify::modifiedAndInvalidation()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, invalidates);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    int invalidations = 0;
    d.invalidateTables.add([&] { ++invalidations; });
    // Counts modifiedChanged emissions, so the flag must change exactly once per marking post.
    QSignalSpy spy(&d, &Tdtm::modifiedChanged);
    QVERIFY(!d.Modified());

    PlanTable &t = *d.table(table);
    // An empty table gets a new row, with key 1 when the key field is writable; otherwise the last
    // row is edited.
    if (t.isEmpty()) {
        t.append();
        if (Field *key = t.keyField(); key && !key->isReadOnly())
            key->setValue(1);
    } else {
        // Group 1 is protected: edit another one.
        t.last();
        t.edit();
    }
    t.field(field).setValue(value);
    t.post();
    // Font rows are formatting kept by the font store, which marks the plan itself.
    const bool marks = table != QLatin1String("Font");
    QCOMPARE(d.Modified(), marks);
    QCOMPARE(spy.count(), marks ? 1 : 0);
    // Only Empresa and GrupoGasto ask the result tables to calculate again.
    QCOMPARE(invalidations > 0, invalidates);
}

void TestChangeNotify::connectClearsModified()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    d.tblZona->append();
    d.tblZona->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Sur"));
    d.tblZona->post();
    QVERIFY(d.Modified());
    const QString work = p.file->WorkFileName();
    // Reconnecting to the same work file clears Modified and keeps the posted row.
    d.Disconnect();
    QVERIFY(d.Connect(work));
    QVERIFY(!d.Modified());
    QCOMPARE(d.tblZona->recordCount(), 1);
}

void TestChangeNotify::pendingEdits()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QVERIFY(d.NoPendingEdits());
    d.tblZona->append();
    d.tblZona->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Este"));
    // A row that cannot be posted (required name missing) stays pending; the others are posted.
    d.tblSegmento->append();
    d.tblEmpresa->edit();
    d.tblEmpresa->field(QStringLiteral("Ciudad")).setValue(QStringLiteral("Teruel"));
    // NoPendingEdits is false while any table is in Insert or Edit.
    QVERIFY(!d.NoPendingEdits());

    // Posts what can be posted; Segmento's row lacks its name and stays in Insert without stopping
    // the others.
    d.PostPendingEdits();
    QCOMPARE(d.tblZona->state(), DataSetState::Browse);
    QCOMPARE(d.tblZona->recordCount(), 1);
    QCOMPARE(d.tblEmpresa->state(), DataSetState::Browse);
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("Ciudad")).asString(), QStringLiteral("Teruel"));
    QCOMPARE(d.tblSegmento->state(), DataSetState::Insert);
    QVERIFY(!d.NoPendingEdits());
    d.tblSegmento->cancel();
    // Only cancelling the row that cannot be posted ends all pending edits.
    QVERIFY(d.NoPendingEdits());
}

void TestChangeNotify::postErrorIsShownAndCancelled()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    d.tblZona->append();
    // A missing required field turns into a SilentAbort with the message in the help bar, no box,
    // and the row still in Insert.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblZona->post());
    QCOMPARE(p.rec.helpBar, QStringList({"El campo Nombre debe tener un valor."}));
    QVERIFY(p.rec.boxes.isEmpty());
    QCOMPARE(d.tblZona->state(), DataSetState::Insert);
    QCOMPARE(d.tblZona->recordCount(), 0);
    QVERIFY(!d.Modified());

    // The message stays until the next successful post clears the help bar.
    const int clears = p.rec.clears;
    d.tblZona->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Oeste"));
    d.tblZona->post();
    QCOMPARE(p.rec.clears, clears + 1);
}

void TestChangeNotify::postErrorOfEmpresaReachesCaller()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    d.tblEmpresa->edit();
    // Clearing IVA makes the database refuse the row.
    d.tblEmpresa->field(QStringLiteral("IVA")).clear();
    // For Empresa the DatabaseError goes to the caller: nothing reaches the help bar and the row
    // stays in Edit.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, d.tblEmpresa->post());
    QVERIFY(p.rec.helpBar.isEmpty());
    QCOMPARE(d.tblEmpresa->state(), DataSetState::Edit);
}

void TestChangeNotify::yearsFiveThreeFive()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    fillFiveYearPlan(d);
    const QList<PlanTable *> evolution = {d.tblEvolucionPrecio, d.tblEvolucionVenta, d.tblEvolucionGasto, d.tblEvolPersonal};
    // Evolution rows start in year 2 because year 1 is the base.
    for (PlanTable *t : evolution)
        QCOMPARE(yearsIn(d, *t), range(2, 5));
    QCOMPARE(yearsIn(d, *d.tblVenta), range(1, 5));
    QCOMPARE(yearsIn(d, *d.tblPersonal), range(1, 5));

    YearsWatcher watcher{&d};
    d.AddFieldRule(d.tblEmpresa->field(QStringLiteral("AñosPlan")), TListener::of<&YearsWatcher::told>(&watcher));
    // Going down to 3 years deletes the rows of years 4 and 5 in the evolution, sales and staff
    // tables.
    setEmpresa(d, {{"AñosPlan", 3}});
    // The rows of years 4 and 5 were gone before the Empresa row was written.
    QCOMPARE(watcher.salesBeyond, 0);
    QCOMPARE(watcher.storedYears, 5);
    for (PlanTable *t : evolution)
        QCOMPARE(yearsIn(d, *t), range(2, 3));
    QCOMPARE(yearsIn(d, *d.tblVenta), range(1, 3));
    QCOMPARE(yearsIn(d, *d.tblPersonal), range(1, 3));

    // Going back to 5 adds evolution and staff rows again, but not sales rows.
    setEmpresa(d, {{"AñosPlan", 5}});
    for (PlanTable *t : evolution)
        QCOMPARE(yearsIn(d, *t), range(2, 5));
    QCOMPARE(yearsIn(d, *d.tblPersonal), range(1, 5));
    // The deleted sales units are not brought back.
    QCOMPARE(yearsIn(d, *d.tblVenta), range(1, 3));
    // Of the sales rows with Mes1 = 7 made by fillFiveYearPlan, only years 1 to 3 remain.
    QCOMPARE(countWhere(d, QStringLiteral("Venta"), QStringLiteral("\"Mes1\" = 7")), 3);
    d.RemoveListenersOf(&watcher);
}

void TestChangeNotify::salesModeFiveToOneAndBack()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    fillFiveYearPlan(d);
    // Sales by first year only keeps just the year-1 row, which still holds its 7 units.
    setEmpresa(d, {{"VentasPor", "1"}});
    QCOMPARE(yearsIn(d, *d.tblVenta), QList<int>({1}));
    QCOMPARE(countWhere(d, QStringLiteral("Venta"), QStringLiteral("\"Mes1\" = 7")), 1);

    int busy = 0;
    // Adds 1 for each busy-on and -10 for each busy-off, so one on/off pair gives -9 and two pairs
    // would give -18.
    d.setBusy = [&](bool on) { busy += on ? 1 : -10; };
    setEmpresa(d, {{"VentasPor", "5"}});
    QCOMPARE(busy, -9);
    QCOMPARE(yearsIn(d, *d.tblVenta), range(1, 5));
    QCOMPARE(countWhere(d, QStringLiteral("Venta"), QStringLiteral("\"Mes1\" = 7")), 1);
    // The sales table is left on its first row.
    QCOMPARE(d.tblVenta->recNo(), 0);
    // The new sales rows have their evolution rows.
    QCOMPARE(countWhere(d, QStringLiteral("EvoluciónVenta"), QStringLiteral("\"IdVenta\" IN (SELECT \"IdVenta\" FROM \"Venta\")")), 5 * 4);
    d.setBusy = nullptr;
}

void TestChangeNotify::staffModeOffAndOn()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    fillFiveYearPlan(d);
    // Staff for the first year only cuts the staff rows to year 1.
    setEmpresa(d, {{"PersonalAnual", false}});
    QCOMPARE(yearsIn(d, *d.tblPersonal), QList<int>({1}));
    setEmpresa(d, {{"PersonalAnual", true}});
    QCOMPARE(yearsIn(d, *d.tblPersonal), range(1, 5));
    // The re-added staff rows hold 1 in Mes6, like the year-1 row, so all five match.
    QCOMPARE(countWhere(d, QStringLiteral("Personal"), QStringLiteral("\"Mes6\" = 1")), 5);
}

void TestChangeNotify::trackerLivesWithConnection()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    // The change tracker and font store exist only while a plan is connected.
    QVERIFY(d.DataChange());
    QVERIFY(d.FontManager());
    const auto rules = [&](const char *field) { return d.ruleCount(d.tblEmpresa->field(QString::fromUtf8(field))); };
    // Each of the three yearly settings of Empresa has exactly one rule, the tracker's.
    QCOMPARE(rules("AñosPlan"), 1);
    QCOMPARE(rules("VentasPor"), 1);
    QCOMPARE(rules("PersonalAnual"), 1);
    const QString work = p.file->WorkFileName();
    d.Disconnect();
    QVERIFY(!d.DataChange());
    QVERIFY(!d.FontManager());
    // Disconnect removes the tracker and its rules; Connect puts them back.
    QCOMPARE(rules("AñosPlan"), 0);
    QVERIFY(d.Connect(work));
    QCOMPARE(rules("AñosPlan"), 1);
}

void TestChangeNotify::monthList_data()
{
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("text");
    // Expected image index of the entry, taken as data.
    QTest::addColumn<int>("image");

    // For a plan starting in month S of year Y, plan month m falls in calendar month (S + m − 2)
    // mod 12 + 1 of year Y + (S + m − 2) div 12.
    QTest::newRow("first month") << 1 << 3 << 1 << "ENE 2027" << 23;
    QTest::newRow("last month of three years") << 1 << 3 << 36 << "DIC 2029" << 25;
    // A plan that starts in October: its fourth month is January of the next calendar year.
    QTest::newRow("October start, month 4") << 10 << 3 << 4 << "ENE 2028" << 23;
    QTest::newRow("October start, month 13") << 10 << 5 << 13 << "OCT 2028" << 24;
    // Worked example: start 10, month 60 gives 68 mod 12 + 1 = 9 (SEP) and 2027 + 68 div 12 =
    // 2032.
    QTest::newRow("last month of five years") << 10 << 5 << 60 << "SEP 2032" << 27;
}

void TestChangeNotify::monthList()
{
    QFETCH(int, startMonth);
    QFETCH(int, years);
    QFETCH(int, month);
    QFETCH(QString, text);
    QFETCH(int, image);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"Mes", startMonth}, {"Año", 2027}, {"AñosPlan", years}});
    Tcc cc(d);
    cc.ListenToPlan();
    TMonthListModel &list = *cc.monthList();
    // The list has one row per plan month, twelve for each year.
    QCOMPARE(list.rowCount(), years * 12);
    // Rows are zero-based, so plan month m is row m − 1.
    const QModelIndex index = list.index(month - 1);
    QCOMPARE(list.data(index).toString(), text);
    QCOMPARE(list.data(index, TMonthListModel::ValueRole).toInt(), month);
    QCOMPARE(list.data(index, TMonthListModel::ImageIndexRole).toInt(), image);
    // textOf takes the one-based plan month and gives the same text as the display role.
    QCOMPARE(list.textOf(month), text);
}

void TestChangeNotify::monthListFollowsPlan()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"Mes", 1}, {"Año", 2027}, {"AñosPlan", 3}});
    Tcc cc(d);
    QSignalSpy changed(cc.monthList(), &TMonthListModel::itemsChanged);
    cc.ListenToPlan();
    // Calling ListenToPlan twice still leaves a single listener on Mes.
    cc.ListenToPlan();
    QCOMPARE(d.listenerCount(d.tblEmpresa->field(QStringLiteral("Mes"))), 1);
    // Drops anything emitted while setting up, so the counts below cover only the three posts.
    changed.clear();

    setEmpresa(d, {{"AñosPlan", 4}});
    // A new year count rebuilds the list: one signal and 48 rows.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(cc.monthList()->rowCount(), 48);
    setEmpresa(d, {{"Mes", 7}, {"Año", 2030}});
    QCOMPARE(cc.monthList()->textOf(1), QStringLiteral("JUL 2030"));
    setEmpresa(d, {{"Ciudad", "Lugo"}});
    // One signal per Empresa post, including the one that changes only Ciudad.
    QCOMPARE(changed.count(), 3);

    // After StopListening the list keeps its 48 rows when AñosPlan changes.
    cc.StopListening();
    QCOMPARE(d.listenerCount(d.tblEmpresa->field(QStringLiteral("Mes"))), 0);
    setEmpresa(d, {{"AñosPlan", 5}});
    QCOMPARE(cc.monthList()->rowCount(), 48);
}

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestChangeNotify)
#include "tst_changenotify.moc"
