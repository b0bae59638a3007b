/*
 * Tests PlanTable, the in-memory table object that reads rows from the database, edits them and
 * writes them back. Each test builds a fresh Fixture: a temporary database with the tables Prueba
 * and Detalle, three Prueba rows and one Detalle row, and a PlanTable opened on each table. The
 * tests then cover navigation, append, edit, post, cancel and remove, value conversion and
 * refusal, ranges and master links, view signals and saved positions. Some tests add beforePost or
 * afterPost hooks that throw, to check that everything rolls back as one transaction. The last
 * three tests use TestPlan's full data module (Tdtm) instead of the fixture.
 */
#include "plantable.h"
#include "tablecontext.h"
#include "tdtm.h"
#include "testplan.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace veltaro;

namespace {

// Sets only the four given properties; every other FieldDef member keeps its default, so autoKey
// and nonNegative are set separately where they are needed.
FieldDef field(const QString &name, FieldType type, int size = 0, bool required = false)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.required = required;
    return f;
}

// Takes the definition by value and returns the changed copy, so it can wrap a field(...) call
// inside a braced list.
FieldDef nonNegative(FieldDef f)
{
    f.nonNegative = true;
    return f;
}

// Two small tables with one field of every kind that matters, read in "Orden" order.
TableDef pruebaDef()
{
    TableDef t;
    t.name = QStringLiteral("Prueba");
    t.objectName = QStringLiteral("tblPrueba");
    t.keyField = QStringLiteral("IdPrueba");
    FieldDef key = field(QStringLiteral("IdPrueba"), FieldType::Key);
    key.autoKey = true;
    // The order of this list fixes the column indexes: Nombre is column 1, which names() and
    // valueAt(i, 1) rely on. Unidades and Precio are the only nonNegative fields, and they give
    // the lower bounds of 0 in refusedValues.
    t.fields = {key,
                field(QStringLiteral("Nombre"), FieldType::Text, 10, true),
                field(QStringLiteral("Importe"), FieldType::Money),
                field(QStringLiteral("Tasa"), FieldType::Percent),
                field(QStringLiteral("Cantidad"), FieldType::Int16),
                field(QStringLiteral("Activo"), FieldType::Bool),
                field(QStringLiteral("Grupo"), FieldType::Int32),
                field(QStringLiteral("Orden"), FieldType::Int16),
                nonNegative(field(QStringLiteral("Unidades"), FieldType::Int32)),
                nonNegative(field(QStringLiteral("Precio"), FieldType::Money))};
    // Ties in Orden keep key order, as insertPostAssignsKeyAndKeepsOrder shows with two rows whose
    // Orden is 1.
    t.orderBy = {QStringLiteral("Orden")};
    return t;
}

TableDef detalleDef()
{
    TableDef t;
    t.name = QStringLiteral("Detalle");
    t.objectName = QStringLiteral("tblDetalle");
    t.keyField = QStringLiteral("IdDetalle");
    FieldDef key = field(QStringLiteral("IdDetalle"), FieldType::Key);
    key.autoKey = true;
    // IdPrueba is declared as an ordinary Int32; the tests tie it to Prueba only through
    // setMasterLink.
    t.fields = {key, field(QStringLiteral("IdPrueba"), FieldType::Int32), field(QStringLiteral("Texto"), FieldType::Text, 20)};
    return t;
}

// A connection with the two tables, a few rows, and their table objects open.
struct Fixture
{
    // Declared first, so it is destroyed last, after the tables and the context that use the file
    // inside it.
    QTemporaryDir dir;
    TableDef prueba = pruebaDef();
    TableDef detalle = detalleDef();
    // Spain's context gives the number format seen in the messages, such as 32.768 and 12,50%.
    TableContext context{Country::ES};
    // Declared after the context, so both table objects are destroyed before the context they
    // hold.
    std::unique_ptr<PlanTable> t;
    std::unique_ptr<PlanTable> d;

    Fixture()
    {
        // The database is opened and both tables are created before any PlanTable is built.
        context.database().open(dir.filePath(QStringLiteral("p.db")), true);
        context.database().exec(createTableSql(prueba));
        context.database().exec(createTableSql(detalle));
        // Rows are inserted as c, a, b, so the automatic keys are c=1, a=2, b=3. The test reads an
        // Importe of 10000 back as Money::fromUnits(1). The Detalle row belongs to IdPrueba 1,
        // which is "c".
        context.database().exec(QStringLiteral(
            "INSERT INTO Prueba (Nombre, Importe, Tasa, Cantidad, Activo, Grupo, Orden) VALUES "
            "('c', 30000, 3, 3, 1, 1, 3), ('a', 10000, 1, 1, 0, 1, 1), ('b', 20000, 2, 2, 1, 2, 2);"
            "INSERT INTO Detalle (IdPrueba, Texto) VALUES (1, 'uno')"));
        // Built after the rows exist, so open() reads all three Prueba rows and the single Detalle
        // row.
        t = std::make_unique<PlanTable>(context, prueba);
        d = std::make_unique<PlanTable>(context, detalle);
        t->open();
        d->open();
    }

    // Counts rows in the database itself rather than in the PlanTable's memory, so it shows what
    // was actually written.
    int count(const QString &table)
    {
        Statement s = context.database().prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        s.step();
        return int(s.int64(0));
    }
    // Lists column 1 (Nombre) in the PlanTable's current in-memory order.
    QStringList names()
    {
        QStringList out;
        for (int i = 0; i < t->recordCount(); ++i)
            out << t->valueAt(i, 1).toString();
        return out;
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestPlanTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsInOrder();
    void insertPostAssignsKeyAndKeepsOrder();
    void editThatMovesTheRow();
    void cancelRestores();
    void removeMovesToNext();
    void refusedValues_data();
    void refusedValues();
    void acceptedConversions_data();
    void acceptedConversions();
    void requiredFieldOnPost();
    void failureInCascadeRollsEverythingBack();
    void nestedFailureKeepsOuterChange();
    void databaseErrorIsSpanish();
    void rangeAndMasterLink();
    void refusedDetailWhileMasterMoves();
    void rollbackNeverEditsARowNotShown();
    void suspendedUpdatesSendOneReset();
    void pendingInsertRowForViews();
    void savedPositionRestores();
    void dataModuleDerivedFields();
    void spanishOrderOfDepartments();
    void mexicoLabels();
};

void TestPlanTable::readsInOrder()
{
    Fixture f;
    // Orden 1, 2, 3 gives a, b, c, although the rows were inserted as c, a, b.
    QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
    QCOMPARE(f.t->recNo(), 0);
    QCOMPARE(f.t->field(QStringLiteral("Importe")).asMoney(), Money::fromUnits(1));
    QCOMPARE(f.t->field(QStringLiteral("Tasa")).asDouble(), 1.0);
    QVERIFY(!f.t->field(QStringLiteral("Activo")).asBool());
    // After last(), eof() is already true while the current row is still "c".
    f.t->last();
    QVERIFY(f.t->eof());
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("c"));
}

void TestPlanTable::insertPostAssignsKeyAndKeepsOrder()
{
    Fixture f;
    QSignalSpy inserted(f.t.get(), &PlanTable::pendingRowShown);
    f.t->append();
    QCOMPARE(f.t->state(), DataSetState::Insert);
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("ab"));
    f.t->field(QStringLiteral("Orden")).setValue(1);
    f.t->post();
    QCOMPARE(f.t->state(), DataSetState::Browse);
    // Equal order values keep the order of their keys: the new row goes after "a".
    QCOMPARE(f.names(), QStringList({"a", "ab", "b", "c"}));
    QCOMPARE(f.t->recNo(), 1);
    // The three fixture rows used keys 1 to 3, so the appended row gets 4.
    QCOMPARE(f.t->field(QStringLiteral("IdPrueba")).asInt(), 4);
    QCOMPARE(f.count(QStringLiteral("Prueba")), 4);
    // Only checks that the signal fired; the exact count is not fixed.
    QVERIFY(inserted.count() >= 1);
    QVERIFY(f.t->rowByKey(4));
}

void TestPlanTable::editThatMovesTheRow()
{
    Fixture f;
    // Key 2 is "a" because it was the second row inserted.
    QVERIFY(f.t->locateKey(2)); // "a"
    f.t->edit();
    f.t->field(QStringLiteral("Orden")).setValue(9);
    f.t->post();
    QCOMPARE(f.names(), QStringList({"b", "c", "a"}));
    QCOMPARE(f.t->currentKey(), qint64(2));
    // With Orden 9 the row sorts last, and the current position follows it to index 2.
    QCOMPARE(f.t->recNo(), 2);
}

void TestPlanTable::cancelRestores()
{
    Fixture f;
    // After open() the current row is index 0, "a".
    f.t->edit();
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("zz"));
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("zz"));
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).oldValue().toString(), QStringLiteral("a"));
    f.t->cancel();
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("a"));
    QCOMPARE(f.t->state(), DataSetState::Browse);
}

void TestPlanTable::removeMovesToNext()
{
    Fixture f;
    // Index 1 is "b".
    f.t->moveTo(1);
    f.t->remove();
    QCOMPARE(f.names(), QStringList({"a", "c"}));
    // Removing a middle row makes the next row current.
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("c"));
    f.t->remove();
    // Removing the last row ("c") falls back to the row before it.
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("a"));
    f.t->remove();
    QVERIFY(f.t->isEmpty());
    // An empty table has no current row, shown as recNo -1.
    QCOMPARE(f.t->recNo(), -1);
    QCOMPARE(f.count(QStringLiteral("Prueba")), 0);
    f.t->remove(); // nothing left: nothing happens
}

void TestPlanTable::refusedValues_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // The messages use the ES number format: dots group thousands and a comma marks decimals, as
    // in 40.000 and -0,01.
    QTest::newRow("text too long") << "Nombre" << QVariant(QStringLiteral("abcdefghijk"))
                                   << QStringLiteral("El texto de Nombre tiene 11 caracteres; el máximo es 10.");
    // Each names the field, the value and what the field takes, in the variant's numbers.
    const QString cantidad = QStringLiteral("un número entero entre -32.768 y 32.767");
    QTest::newRow("letters in a number") << "Cantidad" << QVariant(QStringLiteral("doce"))
                                         << QStringLiteral("«doce» no es un valor válido para Cantidad: debe ser %1.").arg(cantidad);
    QTest::newRow("int16 overflow") << "Cantidad" << QVariant(40000)
                                    << QStringLiteral("El valor de Cantidad debe estar entre -32.768 y 32.767; se ha escrito 40.000.");
    QTest::newRow("fraction in an integer") << "Cantidad" << QVariant(1.5)
                                            << QStringLiteral("«1.5» no es un valor válido para Cantidad: debe ser %1.").arg(cantidad);
    QTest::newRow("letters in an amount") << "Importe" << QVariant(QStringLiteral("12x"))
                                          << QStringLiteral("«12x» no es un valor válido para Importe: debe ser un importe entre "
                                                            "-1.000.000.000.000 y 1.000.000.000.000.");
    // Typed into an expense's Importe, this showed "-922.337.203…" and the cash flow ±922 billion.
    const QString range = QStringLiteral("El valor de Importe debe estar entre -1.000.000.000.000 y 1.000.000.000.000; se ha escrito %1.");
    // Past fifteen digits the value is shown as typed: a number would round it.
    QTest::newRow("huge typed amount") << "Importe" << QVariant(QStringLiteral("99999999999999999"))
                                       << range.arg(QStringLiteral("99999999999999999"));
    // One ten-thousandth over the limit is refused. In acceptedConversions 1.000.000.000.000
    // itself is accepted, so both bounds are inclusive.
    QTest::newRow("just beyond the range") << "Importe" << QVariant(QStringLiteral("1000000000000,0001"))
                                           << range.arg(QStringLiteral("1.000.000.000.000,0001"));
    // A double is shown grouped in the ES format: -1e13 becomes -10.000.000.000.000.
    QTest::newRow("huge negative amount") << "Importe" << QVariant(-1e13) << range.arg(QStringLiteral("-10.000.000.000.000"));
    QTest::newRow("huge whole amount") << "Importe" << QVariant(qint64(5000000000000)) << range.arg(QStringLiteral("5.000.000.000.000"));
    QTest::newRow("negative units") << "Unidades" << QVariant(-5)
                                    << QStringLiteral("El valor de Unidades debe estar entre 0 y 2.147.483.647; se ha escrito -5.");
    QTest::newRow("negative units typed") << "Unidades" << QVariant(QStringLiteral("-1"))
                                          << QStringLiteral("El valor de Unidades debe estar entre 0 y 2.147.483.647; se ha escrito -1.");
    QTest::newRow("negative price") << "Precio" << QVariant(QStringLiteral("-0,01"))
                                    << QStringLiteral("El valor de Precio debe estar entre 0 y 1.000.000.000.000; se ha escrito -0,01.");
    // Twenty digits overflow even a 64-bit integer, so the text is echoed back as typed.
    QTest::newRow("huge whole number") << "Grupo" << QVariant(QStringLiteral("99999999999999999999"))
                                       << QStringLiteral("El valor de Grupo debe estar entre -2.147.483.648 y 2.147.483.647; "
                                                         "se ha escrito 99999999999999999999.");
}

void TestPlanTable::refusedValues()
{
    QFETCH(QString, fieldName);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    Fixture f;
    f.t->edit();
    // Read after edit(), so it is the value that any refusal must leave in place.
    const QVariant before = f.t->field(fieldName).value();
    try {
        f.t->field(fieldName).setValue(value);
        QFAIL("the value was accepted");
    } catch (const Refusal &e) {
        QCOMPARE(e.message(), message);
    }
    // A refused setValue must not change the field: the Refusal is thrown before anything is
    // stored.
    QCOMPARE(f.t->field(fieldName).value(), before);
}

void TestPlanTable::acceptedConversions_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    // Money is stored as whole ten-thousandths of a unit: 1.234,56 becomes 12345600 and 0.1
    // becomes 1000, the same scale under which 10000 reads as one unit.
    QTest::newRow("Spanish amount") << "Importe" << QVariant(QStringLiteral("1.234,56")) << "12345600";
    QTest::newRow("plain amount") << "Importe" << QVariant(QStringLiteral("1234.5")) << "12345000";
    QTest::newRow("amount with symbol") << "Importe" << QVariant(QStringLiteral("12,50 €")) << "125000";
    QTest::newRow("double amount") << "Importe" << QVariant(0.1) << "1000";
    // Percent is stored as written, 21.5, not as the fraction 0.215.
    QTest::newRow("percent with sign") << "Tasa" << QVariant(QStringLiteral("21,5%")) << "21.5";
    // A blank string is stored as NULL, which acceptedConversions compares as an empty string.
    QTest::newRow("empty number is null") << "Cantidad" << QVariant(QStringLiteral(" ")) << "";
    QTest::newRow("bool text") << "Activo" << QVariant(QStringLiteral("Sí")) << "1";
    QTest::newRow("amount at the limit") << "Importe" << QVariant(QStringLiteral("1.000.000.000.000")) << "10000000000000000";
    QTest::newRow("negative amount at the limit") << "Importe" << QVariant(QStringLiteral("-1000000000000")) << "-10000000000000000";
    QTest::newRow("price of 0") << "Precio" << QVariant(QStringLiteral("0")) << "0";
    QTest::newRow("no units") << "Unidades" << QVariant(0) << "0";
}

void TestPlanTable::acceptedConversions()
{
    QFETCH(QString, fieldName);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    Fixture f;
    f.t->edit();
    // This edits the current row, IdPrueba 2 ("a"), which is why the query below reads that key.
    f.t->field(fieldName).setValue(value);
    f.t->post();
    Statement s = f.context.database().prepare(
        QStringLiteral("SELECT \"%1\" FROM Prueba WHERE IdPrueba = 2").arg(fieldName));
    QVERIFY(s.step());
    // A NULL becomes QString(), which compares equal to the empty expected text.
    QCOMPARE(s.isNull(0) ? QString() : s.text(0), stored);
}

void TestPlanTable::requiredFieldOnPost()
{
    Fixture f;
    f.t->append();
    f.t->field(QStringLiteral("Orden")).setValue(5);
    try {
        f.t->post();
        QFAIL("posted without a name");
    } catch (const DatabaseError &e) {
        // The required check runs on post, not on setValue, and it throws a DatabaseError rather
        // than a Refusal.
        QCOMPARE(e.message(), QStringLiteral("El campo Nombre debe tener un valor."));
    }
    // The failed post keeps the new row pending and writes nothing, so the user can fill in the
    // name and post again.
    QCOMPARE(f.t->state(), DataSetState::Insert);
    QCOMPARE(f.count(QStringLiteral("Prueba")), 3);
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("d"));
    f.t->post();
    QCOMPARE(f.count(QStringLiteral("Prueba")), 4);
}

// A cascade posts into another table and a later step fails: the database and both tables in
// memory are exactly as before, and the failing row is still being edited.
void TestPlanTable::failureInCascadeRollsEverythingBack()
{
    Fixture f;
    // Runs after Prueba's row is written, inside the same transaction. The later throw must undo
    // the Prueba update, the new Detalle row and the removal of the original Detalle row.
    f.t->afterPost.add([&f](PlanTable &t) {
        f.d->append();
        f.d->field(QStringLiteral("IdPrueba")).setValue(t.currentKey());
        f.d->field(QStringLiteral("Texto")).setValue(QStringLiteral("cascada"));
        f.d->post();
        f.d->first();
        f.d->remove(); // the original detail row goes too
        throw Refusal(QStringLiteral("no"));
    });
    f.t->edit();
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("nuevo"));
    QVERIFY_THROWS_EXCEPTION(Refusal, f.t->post());
    // After the rollback the row is back in Edit with the typed value kept, not dropped.
    QCOMPARE(f.t->state(), DataSetState::Edit);
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("nuevo"));
    f.t->cancel();
    QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
    QCOMPARE(f.d->recordCount(), 1);
    QCOMPARE(f.d->field(QStringLiteral("Texto")).asString(), QStringLiteral("uno"));
    QCOMPARE(f.count(QStringLiteral("Detalle")), 1);
    Statement s = f.context.database().prepare(QStringLiteral("SELECT Nombre FROM Prueba WHERE IdPrueba = 2"));
    QVERIFY(s.step());
    QCOMPARE(s.text(0), QStringLiteral("a"));
}

// A failing inner post (a chapter, say) is undone on its own; the outer post goes on.
void TestPlanTable::nestedFailureKeepsOuterChange()
{
    Fixture f;
    f.t->beforePost.add([&f](PlanTable &) {
        f.d->append();
        f.d->field(QStringLiteral("Texto")).setValue(QStringLiteral("interior"));
        // Adds a hook to d each time t's beforePost runs; here that happens once. The hook throws,
        // so d's row is never written.
        f.d->beforePost.add([](PlanTable &) { throw SilentAbort(); });
        try {
            f.d->post();
        } catch (const SilentAbort &) {
            // The cancel drops only d's pending row; t's post is unaffected and goes on.
            f.d->cancel();
        }
    });
    f.t->edit();
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("fuera"));
    f.t->post();
    QCOMPARE(f.t->field(QStringLiteral("Nombre")).asString(), QStringLiteral("fuera"));
    QCOMPARE(f.d->recordCount(), 1);
    QCOMPARE(f.count(QStringLiteral("Detalle")), 1);
}

void TestPlanTable::databaseErrorIsSpanish()
{
    Fixture f;
    // With a unique index on Nombre, renaming "a" to "b" fails only when the row is written.
    f.context.database().exec(QStringLiteral("CREATE UNIQUE INDEX uq ON Prueba (Nombre)"));
    f.t->edit();
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("b"));
    try {
        f.t->post();
        QFAIL("duplicate accepted");
    } catch (const DatabaseError &e) {
        // The user message leaves out the database's own wording; that text is kept in detail().
        QVERIFY(!e.message().contains(QLatin1String("UNIQUE")));
        QVERIFY(e.detail().contains(QLatin1String("UNIQUE")));
    }
    QCOMPARE(f.t->state(), DataSetState::Edit);
    f.t->cancel();
    QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
}

void TestPlanTable::rangeAndMasterLink()
{
    Fixture f;
    // Grupo 1 holds "c" and "a"; "b" is in Grupo 2.
    f.t->setRange(QStringLiteral("Grupo"), 1);
    QCOMPARE(f.names(), QStringList({"a", "c"}));
    f.t->append();
    // A new row takes the range value for Grupo.
    QCOMPARE(f.t->field(QStringLiteral("Grupo")).asInt(), 1);
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("x"));
    f.t->field(QStringLiteral("Orden")).setValue(0);
    f.t->post();
    // Orden 0 sorts the new row before "a" (Orden 1).
    QCOMPARE(f.names(), QStringList({"x", "a", "c"}));
    f.t->clearRange();
    QCOMPARE(f.t->recordCount(), 4);

    // The detail follows the master's current row.
    f.d->setMasterLink(f.t.get(), QStringLiteral("IdPrueba"), QStringLiteral("IdPrueba"));
    QVERIFY(f.t->locateKey(1));
    // Key 1 is "c", the only Prueba row with a Detalle row; key 2 ("a") has none.
    QCOMPARE(f.d->recordCount(), 1);
    QVERIFY(f.t->locateKey(2));
    QCOMPARE(f.d->recordCount(), 0);
    QCOMPARE(f.d->masterTable(), f.t.get());
    f.d->clearMasterLink();
    // Without the link, d shows all of its rows again.
    QCOMPARE(f.d->recordCount(), 1);
}

// A detail with a pending edit posts it when its master moves on. When that post is refused,
// the rollback puts every table back and tells its views; the detail must not post again from
// inside its own rollback (it did, over and over, until the stack ran out).
void TestPlanTable::refusedDetailWhileMasterMoves()
{
    Fixture f;
    f.d->setMasterLink(f.t.get(), QStringLiteral("IdPrueba"), QStringLiteral("IdPrueba"));
    QVERIFY(f.t->locateKey(1));
    QCOMPARE(f.d->recordCount(), 1);
    int refusals = 0;
    f.d->beforePost.add([&refusals](PlanTable &) {
        ++refusals;
        throw Refusal(QStringLiteral("no"));
    });
    f.d->edit();
    f.d->field(QStringLiteral("Texto")).setValue(QStringLiteral("cambiado"));
    // Moving the master posts d's pending edit. The hook refuses it exactly once, so the rollback
    // must not post it a second time.
    QVERIFY(f.t->locateKey(2));
    QCOMPARE(refusals, 1);
    // The refused edit is dropped and the detail shows the master's new row.
    QCOMPARE(f.d->state(), DataSetState::Browse);
    QCOMPARE(f.d->recordCount(), 0);
    QVERIFY(f.t->locateKey(1));
    QCOMPARE(f.d->field(QStringLiteral("Texto")).asString(), QStringLiteral("uno"));
}

// The master moves on inside a transaction that is then refused: the detail followed it
// (posting its edit), and the rollback must not put the detail back to editing when its row
// is no longer among those shown (the next post wrote the edit over another row). Here the
// detail is the table restored first.
void TestPlanTable::rollbackNeverEditsARowNotShown()
{
    Fixture f;
    // A second Detalle row (key 2) for IdPrueba 2. The refresh loads it into d, which was opened
    // before this row existed.
    f.context.database().exec(QStringLiteral("INSERT INTO Detalle (IdPrueba, Texto) VALUES (2, 'dos')"));
    f.d->refresh();
    // Prueba follows Detalle: the rows of Prueba with the current detail's IdPrueba.
    f.t->setMasterLink(f.d.get(), QStringLiteral("IdPrueba"), QStringLiteral("IdPrueba"));
    // Detalle key 1 has IdPrueba 1, so t shows only Prueba row "c".
    QVERIFY(f.d->locateKey(1));
    QCOMPARE(f.t->recordCount(), 1);
    f.t->edit();
    f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("cambiado"));
    f.d->afterPost.add([&f](PlanTable &d) {
        // Moving d inside its own post makes t follow to another row before the refusal rolls
        // everything back.
        QVERIFY(d.locateKey(2));
        throw Refusal(QStringLiteral("no"));
    });
    f.d->edit();
    f.d->field(QStringLiteral("Texto")).setValue(QStringLiteral("otro"));
    QVERIFY_THROWS_EXCEPTION(Refusal, f.d->post());
    // After the rollback, t is either out of Edit or editing a row it still shows.
    QVERIFY(f.t->state() != DataSetState::Edit || f.t->currentRow());
    f.d->cancel();
    f.t->checkBrowseMode();
    f.t->clearMasterLink();
    // Row "b" (IdPrueba 2) was never written over; nothing of the refused transaction stayed.
    QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
    QCOMPARE(f.count(QStringLiteral("Prueba")), 3);
}

void TestPlanTable::suspendedUpdatesSendOneReset()
{
    Fixture f;
    QSignalSpy resets(f.t.get(), &PlanTable::rowsReset);
    QSignalSpy inserted(f.t.get(), &PlanTable::pendingRowShown);
    // While controls are disabled, the three posts send neither rowsReset nor pendingRowShown.
    f.t->disableControls();
    for (int i = 0; i < 3; ++i) {
        f.t->append();
        f.t->field(QStringLiteral("Nombre")).setValue(QStringLiteral("n%1").arg(i));
        f.t->post();
    }
    QCOMPARE(resets.count(), 0);
    f.t->enableControls();
    // enableControls sends exactly one reset for all the suspended changes.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserted.count(), 0);
}

void TestPlanTable::pendingInsertRowForViews()
{
    Fixture f;
    f.t->moveTo(1);
    // Inserts a pending row at index 1, before "b".
    f.t->insert();
    QCOMPARE(f.t->viewCount(), 4);
    QCOMPARE(f.t->pendingInsertPosition(), 1);
    // Views see the pending row at index 1 with empty values, and "b" moves to index 2 while
    // recordCount stays at 3.
    QVERIFY(f.t->viewValue(1, 1).isNull());
    QCOMPARE(f.t->viewValue(2, 1).toString(), QStringLiteral("b"));
    f.t->cancel();
    QCOMPARE(f.t->viewCount(), 3);
    // An untouched new row is dropped, not posted, when the table moves on.
    f.t->append();
    // Moving off an appended row with no values typed drops it without writing to the database.
    f.t->first();
    QCOMPARE(f.count(QStringLiteral("Prueba")), 3);
}

void TestPlanTable::savedPositionRestores()
{
    Fixture f;
    f.t->moveTo(2);
    {
        // SavedPosition remembers the current row and restores it when it goes out of scope.
        SavedPosition keep(*f.t);
        f.t->first();
        while (!f.t->eof())
            f.t->next();
    }
    QCOMPARE(f.t->recNo(), 2);
    {
        SavedPosition keep(*f.t);
        // The remembered row ("c") is removed inside the scope, so the restore falls back to index
        // 0.
        f.t->remove(); // the remembered row is gone: back to the first
    }
    QCOMPARE(f.t->recNo(), 0);
}

void TestPlanTable::dataModuleDerivedFields()
{
    test::TestPlan plan;
    QVERIFY(plan.newPlan());
    Tdtm &dm = *plan.dtm;
    dm.execSql(QStringLiteral("INSERT INTO Producto (IdProducto, Nombre, Orden) VALUES (7, 'Camisa', 1)"));
    dm.execSql(QStringLiteral("INSERT INTO Precio (IdProducto, Compra, Venta, IVA, StockInicial, PeriodoPago, PeriodoCobro, PerMedAlmacen) "
                              "VALUES (7, 0, 0, 21, 0, 0, 0, 0)"));
    dm.tblProducto->refresh();
    dm.tblPrecio->refresh();
    // Producto is shown as a field of Precio, filled from the Producto row with the same
    // IdProducto (7, "Camisa").
    QCOMPARE(dm.tblPrecio->field(QStringLiteral("Producto")).asString(), QStringLiteral("Camisa"));
    QVERIFY(dm.tblPrecio->field(QStringLiteral("Canal")).isNull());

    // Levels of 0 are left out of the text: (2,0,0) gives "2", (2,3,0) gives "2.3" and (2,3,1)
    // gives "2.3.1".
    const struct { int a, b, c; const char *text; } cases[] = {{2, 0, 0, "2"}, {2, 3, 0, "2.3"}, {2, 3, 1, "2.3.1"}};
    for (const auto &c : cases) {
        dm.execSql(QStringLiteral("UPDATE \"Capítulo\" SET \"Capítulo\" = ?, \"SubCapítulo\" = ?, \"SubSubCapítulo\" = ? WHERE \"IdCapítulo\" = 1"),
                   {c.a, c.b, c.c});
        dm.tblCapitulo->refresh();
        QVERIFY(dm.tblCapitulo->locateKey(1));
        QCOMPARE(dm.tblCapitulo->field(QStringLiteral("CapituloTexto")).asString(), QString::fromLatin1(c.text));
    }
    // The field's object name has "Años" written as "Anos" after the table's object name.
    QCOMPARE(dm.tblEmpresa->field(QStringLiteral("AñosPlan")).objectName(), QStringLiteral("tblEmpresaAnosPlan"));
    QCOMPARE(dm.tblEvolPersonal->tableObjectName(), QStringLiteral("tblEvolPersonal"));
}

void TestPlanTable::spanishOrderOfDepartments()
{
    test::TestPlan plan;
    QVERIFY(plan.newPlan());
    Tdtm &dm = *plan.dtm;
    for (const char *name : {"Zamora", "Álava", "Alava", "ávila", "Burgos"})
        dm.execSql(QStringLiteral("INSERT INTO Departamento (Nombre) VALUES (?)"), {QString::fromUtf8(name)});
    dm.tblDepartamento->refresh();
    QStringList names;
    for (int i = 0; i < dm.tblDepartamento->recordCount(); ++i)
        names << dm.tblDepartamento->valueAt(i, 1).toString();
    // Accents and case do not separate Alava, Álava and ávila from one another at the first level,
    // so all three come before Burgos. Among them the unaccented form comes first.
    QCOMPARE(names, QStringList({"Alava", QStringLiteral("Álava"), QStringLiteral("ávila"), "Burgos", "Zamora"}));
    // The same order as the database gives with its collation.
    QStringList fromSql;
    // The "es" collation in the database must give the same order as the in-memory sort.
    Statement s = dm.query(QStringLiteral("SELECT Nombre FROM Departamento ORDER BY Nombre COLLATE es"));
    while (s.step())
        fromSql << s.text(0);
    QCOMPARE(fromSql, names);
}

void TestPlanTable::mexicoLabels()
{
    test::TestPlan es(Country::ES);
    test::TestPlan mx(Country::MX);
    // The Spanish label ends in a space, and the comparison is exact.
    QCOMPARE(es.dtm->tblInversion->field(QStringLiteral("Amortización")).displayLabel(), QStringLiteral("Amortización "));
    QCOMPARE(mx.dtm->tblInversion->field(QStringLiteral("Amortización")).displayLabel(), QStringLiteral("Depreciación"));
    QCOMPARE(mx.dtm->tblPosicion->field(QStringLiteral("IRPF")).displayLabel(), QStringLiteral("ISR sobre salarios"));
    // The ES display format shows 12.5 with a decimal comma and two decimals.
    QCOMPARE(es.dtm->tblPosicion->field(QStringLiteral("IRPF")).displayText(QVariant(12.5)), QStringLiteral("12,50%"));
}

// Defines main() without a GUI application. The moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPlanTable)
#include "tst_plantable.moc"
