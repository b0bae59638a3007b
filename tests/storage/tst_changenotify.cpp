#include "testplan.h"

#include "datarules.h"
#include "multievent.h"
#include "tdtm.h"

#include <QSignalSpy>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Records what it is told, as "owner:table" or "owner:field".
struct Recorder
{
    QString name;
    QStringList *log;

    void told(const TNotifySender &s)
    {
        QString what = QStringLiteral("-");
        if (s.field)
            what = s.field->objectName();
        else if (s.table)
            what = s.table->tableObjectName();
        *log << name + QLatin1Char(':') + what;
    }
    void other() { *log << name + QStringLiteral(":other"); }
};

} // namespace

class TestChangeNotify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void multiEventOrderAndDuplicates();
    void registryKeysIgnoreCase();
    void removeListenersFromEveryEntry();
    void fieldListenerNeedsBeforePost();
    void fieldListenersOnlyOnRealChange_data();
    void fieldListenersOnlyOnRealChange();
    void tableListenersAfterPostNotDelete();
    void listenerRefusalKeepsEditState();
    void modifiedAndInvalidation_data();
    void modifiedAndInvalidation();
    void connectClearsModified();
    void pendingEdits();
    void postErrorIsShownAndCancelled();
    void postErrorOfEmpresaReachesCaller();
};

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

    e.Fire(TNotifySender{});
    QCOMPARE(log, QStringList({"a:other", "b:other", "a:other", "a:-"}));

    // The same handler registered twice runs twice and needs two removals; another callback of
    // the same owner is a different handler.
    QVERIFY(e.Remove(TListener::of<&Recorder::other>(&a)));
    QCOMPARE(e.Count(), 3);
    QVERIFY(e.Remove(TListener::of<&Recorder::other>(&a)));
    QVERIFY(!e.Remove(TListener::of<&Recorder::other>(&a)));
    QCOMPARE(e.Count(), 2);
    QCOMPARE(e.RemoveOwner(&a), 1);
    QCOMPARE(e.Count(), 1);
}

void TestChangeNotify::registryKeysIgnoreCase()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    Tdtm &d = *p.dtm;
    d.AddFieldListener(d.tblEmpresa->field(QStringLiteral("AñosPlan")), TListener::of<&Recorder::told>(&r));
    QVERIFY(d.listenersOf(QStringLiteral("TBLEMPRESAANOSPLAN")));
    QCOMPARE(d.listenersOf(QStringLiteral("tblempresaanosplan"))->Count(), 1);
    QVERIFY(!d.listenersOf(QStringLiteral("tblEmpresaMes")));
    QVERIFY(p.rec.boxes.isEmpty());
}

void TestChangeNotify::removeListenersFromEveryEntry()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    Recorder s{QStringLiteral("s"), &log};
    const TListener lr = TListener::of<&Recorder::told>(&r);
    d.AddTableListener(*d.tblEmpresa, lr);
    d.AddTableListener(*d.tblProducto, lr);
    d.AddTableListener(*d.tblProducto, TListener::of<&Recorder::told>(&s));
    d.AddFieldListener(d.tblEmpresa->field(QStringLiteral("Mes")), lr);

    d.RemoveListeners(lr);
    QCOMPARE(d.listenersOf(QStringLiteral("tblEmpresa"))->Count(), 0);
    QCOMPARE(d.listenersOf(QStringLiteral("tblProducto"))->Count(), 1);
    QCOMPARE(d.listenersOf(QStringLiteral("tblEmpresaMes"))->Count(), 0);

    d.RemoveListenersOf(&s);
    QCOMPARE(d.listenersOf(QStringLiteral("tblProducto"))->Count(), 0);

    d.tblEmpresa->edit();
    d.tblEmpresa->field(QStringLiteral("Mes")).setValue(4);
    d.tblEmpresa->post();
    QVERIFY(log.isEmpty());
}

void TestChangeNotify::fieldListenerNeedsBeforePost()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QStringList log;
    Recorder r{QStringLiteral("r"), &log};
    d.AddFieldListener(d.tblZona->field(QStringLiteral("Nombre")), TListener::of<&Recorder::told>(&r));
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

    const QStringList both = {"r:tblEmpresa"};
    QTest::newRow("AñosPlan changed") << "AñosPlan" << QVariant(5) << QStringList({"r:tblEmpresaAnosPlan", "r:tblEmpresa"});
    QTest::newRow("AñosPlan same") << "AñosPlan" << QVariant(3) << both;
    QTest::newRow("unwatched field") << "Ciudad" << QVariant("Soria") << both;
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
    for (const char *f : {"AñosPlan", "Mes"})
        d.AddFieldListener(d.tblEmpresa->field(QString::fromUtf8(f)), TListener::of<&Recorder::told>(&r));
    d.AddTableListener(*d.tblEmpresa, TListener::of<&Recorder::told>(&r));

    d.tblEmpresa->edit();
    d.tblEmpresa->field(field).setValue(value);
    d.tblEmpresa->post();
    QCOMPARE(log, expected);
    d.RemoveListenersOf(&r);
}

void TestChangeNotify::tableListenersAfterPostNotDelete()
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
    QCOMPARE(log, QStringList({"r:tblZona"}));
    d.RemoveListenersOf(&r);
}

namespace {

struct Refuser
{
    DataRules *rules;
    int calls = 0;
    void told() { ++calls; rules->refuse(QStringLiteral("No se admite ese cambio")); }
};

} // namespace

void TestChangeNotify::listenerRefusalKeepsEditState()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    Refuser r{&d.rules()};
    d.AddFieldListener(d.tblEmpresa->field(QStringLiteral("AñosPlan")), TListener::of<&Refuser::told>(&r));
    d.SetModified(false);

    d.tblEmpresa->edit();
    d.tblEmpresa->field(QStringLiteral("AñosPlan")).setValue(4);
    QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblEmpresa->post());
    QCOMPARE(r.calls, 1);
    QCOMPARE(p.rec.helpBar, QStringList({"No se admite ese cambio"}));
    QCOMPARE(d.tblEmpresa->state(), DataSetState::Edit);
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("AñosPlan")).asInt(), 4);
    QVERIFY(!d.Modified());
    d.tblEmpresa->cancel();
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("AñosPlan")).asInt(), 3);
    d.RemoveListenersOf(&r);
}

void TestChangeNotify::modifiedAndInvalidation_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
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
    QSignalSpy spy(&d, &Tdtm::modifiedChanged);
    QVERIFY(!d.Modified());

    PlanTable &t = *d.table(table);
    if (t.isEmpty()) {
        t.append();
        if (Field *key = t.keyField(); key && !key->isReadOnly())
            key->setValue(1);
    } else {
        t.edit();
    }
    t.field(field).setValue(value);
    t.post();
    // Font rows are formatting kept by the font store, which marks the plan itself.
    const bool marks = table != QLatin1String("Font");
    QCOMPARE(d.Modified(), marks);
    QCOMPARE(spy.count(), marks ? 1 : 0);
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
    QVERIFY(!d.NoPendingEdits());

    d.PostPendingEdits();
    QCOMPARE(d.tblZona->state(), DataSetState::Browse);
    QCOMPARE(d.tblZona->recordCount(), 1);
    QCOMPARE(d.tblEmpresa->state(), DataSetState::Browse);
    QCOMPARE(d.tblEmpresa->field(QStringLiteral("Ciudad")).asString(), QStringLiteral("Teruel"));
    QCOMPARE(d.tblSegmento->state(), DataSetState::Insert);
    QVERIFY(!d.NoPendingEdits());
    d.tblSegmento->cancel();
    QVERIFY(d.NoPendingEdits());
}

void TestChangeNotify::postErrorIsShownAndCancelled()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    d.tblZona->append();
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
    d.tblEmpresa->field(QStringLiteral("IVA")).clear();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, d.tblEmpresa->post());
    QVERIFY(p.rec.helpBar.isEmpty());
    QCOMPARE(d.tblEmpresa->state(), DataSetState::Edit);
}

QTEST_GUILESS_MAIN(TestChangeNotify)
#include "tst_changenotify.moc"
