/*
 * Checks the rules that run when plan rows are added, changed or deleted. These cover new-row
 * defaults, field range checks and rule refusals, loan fields, the upkeep of yearly evolution,
 * sales and staff rows and of chapter rows, delete cascades, rollback of a failing post and
 * opening a "3.3" file, plus helpers for pictures, fonts and walking rows. The helpers at the top
 * write through PlanTable (append or locate, set values, post) and read back by SQL. yearsOf and
 * inSync compare the database with the table object, so a rule that changes only one side fails.
 * Every slot but the upgrade test starts from TestPlan::newPlan.
 */
#include "planfiles.h"
#include "testplan.h"

#include "datarules.h"
#include "sqlitedb.h"
#include "tdtm.h"
#include "tfontmanager.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Values are set in list order, and a rule refusing one of them throws before the rest are set.
void setAll(PlanTable &t, const Values &values)
{
    for (const auto &[field, value] : values)
        t.field(field).setValue(value);
}

// The key is read after the post, while the posted row is still current.
qint64 add(PlanTable &t, const Values &values)
{
    t.append();
    setAll(t, values);
    t.post();
    return t.currentKey();
}

// A key that is not found throws an Error naming the key and the table, rather than editing
// whatever row is current.
void change(PlanTable &t, qint64 key, const Values &values)
{
    if (!t.locateKey(key))
        throw Error(QStringLiteral("no row %1 in %2").arg(key).arg(t.name()));
    t.edit();
    setAll(t, values);
    t.post();
}

void setEmpresa(Tdtm &d, const Values &values)
{
    // Edits the current Empresa row and posts every value in one change.
    d.tblEmpresa->edit();
    setAll(*d.tblEmpresa, values);
    d.tblEmpresa->post();
}

// The where text is raw SQL, and params are bound to its ? placeholders; the result is -1 when the
// query gives no row.
int countRows(Tdtm &d, const QString &table, const QString &where = {}, const QVariantList &params = {})
{
    Statement s = d.query(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                              .arg(Database::quoted(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                          params);
    return s.step() ? int(s.int64(0)) : -1;
}

// The plan years of a parent's rows in a yearly table, as the database holds them and as the
// table object holds them (they must agree).
QList<int> yearsOf(Tdtm &d, PlanTable &t, const QString &parentField, qint64 parent)
{
    // Database years come sorted by the ORDER BY.
    QList<int> db;
    Statement s = d.query(QStringLiteral("SELECT \"Año\" FROM %1 WHERE %2 = ? ORDER BY \"Año\"")
                              .arg(Database::quoted(t.name()), Database::quoted(parentField)),
                          {parent});
    while (s.step())
        db << int(s.int64(0));
    // Scans every row of the table object by absolute position, reading the parent and Año values
    // straight from each row, then sorts them to match the database order.
    QList<int> memory;
    const int p = t.def().fieldIndex(parentField);
    const int a = t.def().fieldIndex(QStringLiteral("Año"));
    for (int i = 0; i < t.totalRowCount(); ++i)
        if (t.rowAtAbsolute(i)->values.at(p).toLongLong() == parent)
            memory << t.rowAtAbsolute(i)->values.at(a).toInt();
    std::sort(memory.begin(), memory.end());
    // On a mismatch the result is the single value -1, which no expected list equals.
    if (db != memory)
        return {-1};
    return db;
}

// Compares only row counts, not contents.
bool inSync(Tdtm &d, PlanTable &t)
{
    return countRows(d, t.name()) == t.totalRowCount();
}

qint64 addProduct(Tdtm &d, const QString &name)
{
    return add(*d.tblProducto, {{"Nombre", name}});
}

// The extra values are set after IdProducto and Venta, so a repeated field in more takes its value
// from more.
qint64 addPrice(Tdtm &d, qint64 product, const QString &venta, const Values &more = {})
{
    Values v = {{"IdProducto", product}, {"Venta", venta}};
    v << more;
    return add(*d.tblPrecio, v);
}

// Defaults to a named expense of 500; later entries in more override these because they are set
// afterwards.
qint64 addExpense(Tdtm &d, int group, const Values &more = {})
{
    Values v = {{"IdGrupoGasto", group}, {"Nombre", "Alquiler"}, {"Importe", "500"}};
    v << more;
    return add(*d.tblGasto, v);
}

// Makes a QList<int> from a braced list, so a list of years can be streamed into QTest data rows
// as one value.
QList<int> ints(std::initializer_list<int> l)
{
    return QList<int>(l);
}

// A picture that records the file it is given.
class FakePicture : public IPicture
{
public:
    // Bytes read from the last file given, kept after the file is removed.
    QByteArray bytes;
    // Path of the last file given, so the test can check its folder and that it is gone.
    QString path;
    // Number of clear calls; a refused or empty picture is expected to clear once.
    int clears = 0;
    // Result returned after a successful read, to act out a picture that rejects its file.
    bool accept = true;
    void clear() override { ++clears; bytes.clear(); }
    bool loadFromFile(const QString &file) override
    {
        // The path is kept even when the file cannot be opened.
        path = file;
        QFile f(file);
        // A file that cannot be opened returns false and leaves bytes as they were.
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        return accept;
    }
};

} // namespace

class TestDataRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRowDefaults_data();
    void newRowDefaults();
    void nextOrderFollowsLastRow();
    void evolutionInsertYear_data();
    void evolutionInsertYear();
    void fieldChecks_data();
    void fieldChecks();
    void beforePostRefusals_data();
    void beforePostRefusals();
    void loanFields_data();
    void loanFields();
    void fundingOtherThanLoansHasNoInstalments();
    void expenseGroupOneIsProtected();
    void formationExpenseHasNoEvolution();
    void expenseUpkeep_data();
    void expenseUpkeep();
    void chapterUpkeep_data();
    void chapterUpkeep();
    void chapterRecreatedAfterDelete();
    void productWithoutNameHasNoChapter();
    void salesFollowPrice_data();
    void salesFollowPrice();
    void priceDimensionKeepsOtherMembers();
    void evolutionRowsFillGaps();
    void failureAfterCascadeRollsBackEverything();
    void deleteCascades();
    void deleteGroupAndPositionCascades();
    void grantGoesWithOneInvestment();
    void newPositionStaffRows_data();
    void newPositionStaffRows();
    void evolutionYearLabels_data();
    void evolutionYearLabels();
    void mexicoShowsPositionAmounts();
    void upgradeFrom33FillsYearlyRows();
    void helpers();
    void forEachRowRestoresPosition();
    void loadPictureFromBlob_data();
    void loadPictureFromBlob();
    void fontStore();
};

void TestDataRules::newRowDefaults_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    // A product already exists in the slot, so a second one gets Orden 2.
    QTest::newRow("Producto EnImportes") << "Producto" << "EnImportes" << QVariant(false);
    QTest::newRow("Producto Orden") << "Producto" << "Orden" << QVariant(2);
    QTest::newRow("Zona Orden") << "Zona" << "Orden" << QVariant(1);
    // Default values are given as the QVariant types the fields hold; Compra compares as an empty
    // Money.
    QTest::newRow("Precio IVA") << "Precio" << "IVA" << QVariant(21.0);
    QTest::newRow("Precio Compra") << "Precio" << "Compra" << QVariant::fromValue(Money());
    QTest::newRow("Precio PerMedAlmacen") << "Precio" << "PerMedAlmacen" << QVariant(0);
    QTest::newRow("Venta Mes12") << "Venta" << "Mes12" << QVariant(0);
    QTest::newRow("Venta Año") << "Venta" << "Año" << QVariant(1);
    QTest::newRow("EvoluciónVenta Porcentaje") << "EvoluciónVenta" << "Porcentaje" << QVariant(0.0);
    QTest::newRow("Gasto IdPeriodicidad") << "Gasto" << "IdPeriodicidad" << QVariant(1);
    QTest::newRow("Gasto IVA") << "Gasto" << "IVA" << QVariant(21.0);
    QTest::newRow("Gasto Mes") << "Gasto" << "Mes" << QVariant(1);
    QTest::newRow("Gasto PlazoPago") << "Gasto" << "PlazoPago" << QVariant(0);
    QTest::newRow("Financiación Mes") << "Financiación" << "Mes" << QVariant(1);
    QTest::newRow("Inversión IVA") << "Inversión" << "IVA" << QVariant(21.0);
    QTest::newRow("Inversión FormaPago") << "Inversión" << "FormaPago" << QVariant(1);
    QTest::newRow("Inversión Amortización") << "Inversión" << "Amortización" << QVariant(0.0);
    QTest::newRow("Personal Mes1") << "Personal" << "Mes1" << QVariant(1);
    QTest::newRow("Personal Mes12") << "Personal" << "Mes12" << QVariant(1);
    QTest::newRow("Font Name") << "Font" << "Name" << QVariant("Arial");
    QTest::newRow("Font Size") << "Font" << "Size" << QVariant(10);
    QTest::newRow("Font Bold") << "Font" << "Bold" << QVariant(false);
}

void TestDataRules::newRowDefaults()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    addProduct(d, QStringLiteral("Camisa"));
    // A department and a position exist before the append, so the rows made for them are in place
    // when a new row is added.
    const qint64 dep = add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    add(*d.tblPosicion, {{"IdDepartamento", dep}, {"Nombre", "Dependiente"}, {"SueldoBruto", "1200"}});

    PlanTable &t = *d.table(table);
    t.append();
    QCOMPARE(t.field(field).value(), expected);
    // Defaults are not a change of the user's.
    QVERIFY(!t.isModified());
    t.cancel();
}

void TestDataRules::nextOrderFollowsLastRow()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    const qint64 a = add(*d.tblZona, {{"Nombre", "Norte"}});
    add(*d.tblZona, {{"Nombre", "Sur"}});
    // Norte's Orden becomes 7 while Sur keeps 2.
    change(*d.tblZona, a, {{"Orden", 7}});
    d.tblZona->first();
    d.tblZona->append();
    // With the cursor on the first row, the new row still gets 8, one past the highest Orden, and
    // NextOrder agrees.
    QCOMPARE(d.tblZona->field(QStringLiteral("Orden")).asInt(), 8);
    QCOMPARE(d.NextOrder(), 8);
    d.tblZona->cancel();
}

void TestDataRules::evolutionInsertYear_data()
{
    QTest::addColumn<int>("planYears");
    QTest::addColumn<QList<int>>("existing");
    // The year a new evolution row gets: the first one missing from 2 to AñosPlan, or 0 when none
    // is missing and the append is refused.
    QTest::addColumn<int>("expected"); // 0: refused silently

    QTest::newRow("full three-year plan") << 3 << ints({2, 3}) << 0;
    // With 5 years and rows for 2 and 4, the first gap is 3.
    QTest::newRow("first missing year") << 5 << ints({2, 4}) << 3;
    QTest::newRow("none yet") << 5 << ints({}) << 2;
    QTest::newRow("year 2 missing") << 5 << ints({3, 4}) << 2;
    QTest::newRow("last year missing") << 4 << ints({2, 3}) << 4;
}

void TestDataRules::evolutionInsertYear()
{
    QFETCH(int, planYears);
    QFETCH(QList<int>, existing);
    QFETCH(int, expected);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", planYears}});
    const qint64 price = addPrice(d, addProduct(d, QStringLiteral("Camisa")), QStringLiteral("10"));
    PlanTable &evo = *d.tblEvolucionPrecio;
    // Deletes the rows the price made, so the case's own years are the only ones present.
    d.DeleteWhere(evo, QStringLiteral("\"IdPrecio\" = ?"), {price});
    for (int y : existing)
        d.execSql(QStringLiteral("INSERT INTO \"EvoluciónPrecio\" (\"IdPrecio\", \"Año\") VALUES (?, ?)"), {price, y});
    evo.refresh();
    QVERIFY(d.tblPrecio->locateKey(price));
    // The master link makes append take IdPrecio from the current price.
    evo.setMasterLink(d.tblPrecio, QStringLiteral("IdPrecio"), QStringLiteral("IdPrecio"));
    // Clears the recorded messages, so only what the append shows is checked.
    p.rec.reset();

    if (expected == 0) {
        // A full set refuses the append silently, with no help-bar text.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, evo.append());
        QCOMPARE(evo.state(), DataSetState::Browse);
        QVERIFY(p.rec.helpBar.isEmpty());
        return;
    }
    evo.append();
    QCOMPARE(evo.field(QStringLiteral("Año")).asInt(), expected);
    QCOMPARE(evo.field(QStringLiteral("IdPrecio")).asInt64(), price);
    evo.post();
    // The new year occurs exactly once, in the database and in memory alike.
    QCOMPARE(yearsOf(d, evo, QStringLiteral("IdPrecio"), price).count(expected), 1);
}

void TestDataRules::fieldChecks_data()
{
    QTest::addColumn<QString>("table");
    // Expense group of the Gasto row to edit; not used for the other tables.
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message"); // empty: accepted

    // Messages the rules show for a group-1 expense.
    const QString periodicity = QStringLiteral("Un gasto de constitución no puede tener periodicidad");
    const QString firstYear = QStringLiteral("Un gasto de constitución solo puede ser durante el primer año");
    // Refused by the field's own range rather than by a rule: the message comes with the refusal.
    const auto range = [](const char *caption, const char *typed) {
        // Range refusal text with the field caption and the typed value in Spanish number format,
        // such as 9999.5 shown as "9.999,5".
        return QStringLiteral("El valor de %1 debe estar entre -100 % y 9.999 %; se ha escrito %2 %.")
            .arg(QString::fromUtf8(caption), QString::fromUtf8(typed));
    };
    QTest::newRow("formation expense, periodicity") << "Gasto" << 1 << "IdPeriodicidad" << QVariant(2) << periodicity;
    QTest::newRow("formation expense, single payment") << "Gasto" << 1 << "IdPeriodicidad" << QVariant(1) << QString();
    QTest::newRow("other expense, periodicity") << "Gasto" << 2 << "IdPeriodicidad" << QVariant(2) << QString();
    QTest::newRow("formation expense, month 13") << "Gasto" << 1 << "Mes" << QVariant(13) << firstYear;
    QTest::newRow("formation expense, month 12") << "Gasto" << 1 << "Mes" << QVariant(12) << QString();
    QTest::newRow("other expense, month 13") << "Gasto" << 2 << "Mes" << QVariant(13) << QString();
    QTest::newRow("payments 0") << "Inversión" << 0 << "FormaPago" << QVariant(0)
                                << QStringLiteral("El valor de Forma de pago debe estar entre 1 y 12 meses; se ha escrito 0.");
    QTest::newRow("payments 1") << "Inversión" << 0 << "FormaPago" << QVariant(1) << QString();
    // A longer term is a matter of financing; a year's depreciation at most.
    QTest::newRow("payments 13") << "Inversión" << 0 << "FormaPago" << QVariant(13)
                                 << QStringLiteral("El valor de Forma de pago debe estar entre 1 y 12 meses; se ha escrito 13.");
    QTest::newRow("depreciation 101") << "Inversión" << 0 << "Amortización" << QVariant(101)
                                      << QStringLiteral("El valor de Amortización debe estar entre 0 % y 100 %; se ha escrito 101 %.");
    // "Procentaje" is the field's actual name in EvoluciónPrecio.
    QTest::newRow("price evolution 10000") << "EvoluciónPrecio" << 0 << "Procentaje" << QVariant(10000) << range("PVP", "10.000");
    QTest::newRow("margin evolution 9999.5") << "EvoluciónPrecio" << 0 << "PorcentajeMargenBruto" << QVariant(9999.5) << range("Margen bruto", "9.999,5");
    QTest::newRow("price evolution 9999") << "EvoluciónPrecio" << 0 << "Procentaje" << QVariant(9999) << QString();
    QTest::newRow("sales evolution 10000") << "EvoluciónVenta" << 0 << "Porcentaje" << QVariant(10000) << range("Porcentaje", "10.000");
    QTest::newRow("expense evolution 10000") << "EvoluciónGasto" << 0 << "Porcentaje" << QVariant(10000) << range("Porcentaje", "10.000");
    QTest::newRow("staff evolution 10000") << "EvoluciónPersonal" << 0 << "Porcentaje" << QVariant(10000) << range("Porcentaje", "10.000");
    // Negative percentages down to -100 are accepted.
    QTest::newRow("staff evolution -50") << "EvoluciónPersonal" << 0 << "Porcentaje" << QVariant(-50) << QString();
}

void TestDataRules::fieldChecks()
{
    QFETCH(QString, table);
    QFETCH(int, group);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    // Five years with sales every year, so the evolution tables have rows for the checks to edit.
    setEmpresa(d, {{"AñosPlan", 5}, {"VentasPor", "5"}});
    const qint64 price = addPrice(d, addProduct(d, QStringLiteral("Camisa")), QStringLiteral("10"));
    const qint64 dep = add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    // A group-2 recurring expense exists beforehand; the Gasto cases then add their own of the
    // case's group.
    addExpense(d, 2, {{"IdPeriodicidad", 2}});
    add(*d.tblInversion, {{"Concepto", "Horno"}, {"Importe", "1000"}});
    Q_UNUSED(price);
    Q_UNUSED(dep);
    PlanTable &t = *d.table(table);
    // Gasto cases edit a new expense of the case's group; other tables edit their last row.
    if (table == QLatin1String("Gasto"))
        QVERIFY(t.locateKey(addExpense(d, group)));
    else
        t.last();
    QVERIFY(t.recordCount() > 0);
    t.edit();
    const QVariant before = t.field(field).value();
    p.rec.reset();
    if (message.isEmpty()) {
        t.field(field).setValue(value);
        // The stored value equals the field's normalized form of what was typed, not the raw
        // QVariant.
        QCOMPARE(t.field(field).value(), t.field(field).normalized(value));
        t.post();
        QVERIFY(p.rec.helpBar.isEmpty());
    } else {
        // A rule shows its message and cancels; a field out of its range refuses with it.
        try {
            t.field(field).setValue(value);
            QFAIL("the value was accepted");
        } catch (const SilentAbort &) {
            QCOMPARE(p.rec.helpBar, QStringList({message}));
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), message);
        }
        // After either refusal the field keeps its old value and the row stays in Edit.
        QCOMPARE(t.field(field).value(), before);
        QCOMPARE(t.state(), DataSetState::Edit);
        t.cancel();
    }
}

void TestDataRules::beforePostRefusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("planYears");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message"); // empty: accepted

    // The month limit is AñosPlan × 12: 3 years give 36, 4 give 48.
    QTest::newRow("investment month 37 of 36") << "Inversión" << 3 << "Mes" << QVariant(37) << QStringLiteral("El valor de Mes debe estar entre 1 y 36; se ha escrito 37.");
    QTest::newRow("investment month 36 of 36") << "Inversión" << 3 << "Mes" << QVariant(36) << QString();
    QTest::newRow("investment month 60 of 60") << "Inversión" << 5 << "Mes" << QVariant(60) << QString();
    QTest::newRow("12 payments") << "Inversión" << 3 << "FormaPago" << QVariant(12) << QString();
    QTest::newRow("depreciation 100") << "Inversión" << 3 << "Amortización" << QVariant(100) << QString();
    QTest::newRow("funding month 49 of 48") << "Financiación" << 4 << "Mes" << QVariant(49)
                                            << QStringLiteral("El valor de Mes debe estar entre 1 y 48; se ha escrito 49.");
    QTest::newRow("funding month 48 of 48") << "Financiación" << 4 << "Mes" << QVariant(48) << QString();
}

void TestDataRules::beforePostRefusals()
{
    QFETCH(QString, table);
    QFETCH(int, planYears);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", planYears}});
    PlanTable &t = *d.table(table);
    // Both Inversión and Financiación take Concepto and Importe, so one helper call serves both.
    const qint64 key = add(t, {{"Concepto", "Primera"}, {"Importe", "1000"}});
    // Setup is not counted as a change, so the refused post can be checked for leaving Modified
    // false.
    d.SetModified(false);
    p.rec.reset();

    t.edit();
    t.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Cambiada"));
    // Months are checked in the before-post step, so setValue takes 37 and only post refuses it.
    t.field(field).setValue(value);
    if (message.isEmpty()) {
        t.post();
        QCOMPARE(t.field(field).value(), t.field(field).normalized(value));
        return;
    }
    QVERIFY_THROWS_EXCEPTION(SilentAbort, t.post());
    QCOMPARE(p.rec.helpBar, QStringList({message}));
    // The row is still being edited with the user's values; nothing reached the database.
    QCOMPARE(t.state(), DataSetState::Edit);
    QCOMPARE(t.field(QStringLiteral("Concepto")).asString(), QStringLiteral("Cambiada"));
    // The database row keyed by the first post still has the old Concepto.
    QCOMPARE(countRows(d, t.name(), QStringLiteral("\"Concepto\" = 'Primera' AND rowid = ?"), {key}), 1);
    QVERIFY(!d.Modified());
    t.cancel();
    // cancel brings back the stored "Primera".
    QCOMPARE(t.field(QStringLiteral("Concepto")).asString(), QStringLiteral("Primera"));
}

void TestDataRules::loanFields_data()
{
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<int>("startYear");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("term");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("month");
    // An empty instalment means only the interest total is checked, against instalment × term −
    // amount.
    QTest::addColumn<QString>("instalment"); // empty: only checked against the closed form
    QTest::addColumn<QString>("lastPayment");

    QTest::newRow("12 000 at 0 % over 12") << 1 << 2027 << "12000" << 12 << 0.0 << 1 << "1000" << "Diciembre 2027";
    // 12 % a year is 1 % a month, and 12000 × 0.01 / (1 − 1.01^−12) ≈ 1066.1855.
    QTest::newRow("12 000 at 12 % over 12") << 1 << 2027 << "12000" << 12 << 12.0 << 1 << "1066.1855" << "Diciembre 2027";
    QTest::newRow("October start, 3 instalments") << 10 << 2027 << "3000" << 3 << 5.0 << 1 << "" << "Diciembre 2027";
    // The last instalment falls in January of the next calendar year.
    QTest::newRow("October start, 4 instalments") << 10 << 2027 << "4000" << 4 << 5.0 << 1 << "" << "Enero 2028";
    // Month 30 from January 2027 is June 2029, and the 60th instalment, 59 months later, falls in
    // May 2034.
    QTest::newRow("received in month 30, 60 instalments") << 1 << 2027 << "50000" << 60 << 6.5 << 30 << "" << "Mayo 2034";
    QTest::newRow("no instalments") << 1 << 2027 << "5000" << 0 << 4.0 << 1 << "0" << "";
}

void TestDataRules::loanFields()
{
    QFETCH(int, startMonth);
    QFETCH(int, startYear);
    QFETCH(QString, amount);
    QFETCH(int, term);
    QFETCH(double, rate);
    QFETCH(int, month);
    QFETCH(QString, instalment);
    QFETCH(QString, lastPayment);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    // Five years, so month 30 lies inside the plan.
    setEmpresa(d, {{"Mes", startMonth}, {"Año", startYear}, {"AñosPlan", 5}});
    PlanTable &t = *d.tblFinanciacion;
    add(t, {{"IdTipoFinanciación", 1}, {"Concepto", "Préstamo"}, {"Importe", amount}, {"Plazo", term}, {"Interés", rate}, {"Mes", month}});

    const Money cuota = t.field(QStringLiteral("Cuota")).asMoney();
    if (!instalment.isEmpty()) {
        Money expected;
        QVERIFY(Money::parse(instalment, &expected));
        QCOMPARE(cuota, expected);
    }
    const Money total = t.field(QStringLiteral("TotalInt")).asMoney();
    // With no rate or no term the interest total is zero.
    if (rate <= 0 || term == 0) {
        QCOMPARE(total, Money());
    } else {
        // The interest is what the instalments pay beyond the amount, within the rounding of
        // each instalment's principal.
        Money principal;
        QVERIFY(Money::parse(amount, &principal));
        // Allows one raw Money unit per instalment, for the rounding of each instalment.
        const qint64 diff = std::llabs((total - (cuota * term - principal)).raw());
        QVERIFY2(diff <= term, qPrintable(total.toString()));
    }
    QCOMPARE(t.field(QStringLiteral("UltPago")).asString(), lastPayment);
}

void TestDataRules::fundingOtherThanLoansHasNoInstalments()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    PlanTable &t = *d.tblFinanciacion;
    // A funding row of type 3 is given a term and a rate that the rules clear.
    add(t, {{"IdTipoFinanciación", 3}, {"Concepto", "Subvención"}, {"Importe", "6000"}, {"Plazo", 12}, {"Interés", 4.0}});
    QCOMPARE(t.field(QStringLiteral("Plazo")).asInt(), 0);
    QCOMPARE(t.field(QStringLiteral("Interés")).asDouble(), 0.0);
    QCOMPARE(t.field(QStringLiteral("TotalInt")).asMoney(), Money());
    QCOMPARE(t.field(QStringLiteral("UltPago")).asString(), QString());
}

void TestDataRules::expenseGroupOneIsProtected()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    PlanTable &g = *d.tblGrupoGasto;
    const QString message = QStringLiteral("Este grupo de gasto no se puede modificar ni borrar");
    QVERIFY(g.locateKey(1));
    // Group 1 refuses both edit and remove with the same message, once each, and the row stays in
    // the database.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, g.edit());
    QCOMPARE(g.state(), DataSetState::Browse);
    QVERIFY_THROWS_EXCEPTION(SilentAbort, g.remove());
    QCOMPARE(p.rec.helpBar, QStringList({message, message}));
    QVERIFY(g.rowByKey(1));
    QCOMPARE(countRows(d, QStringLiteral("GrupoGasto"), QStringLiteral("\"IdGrupoGasto\" = 1")), 1);
}

void TestDataRules::formationExpenseHasNoEvolution()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    const qint64 gasto = addExpense(d, 1);
    // A group-1 expense gets no evolution rows, and a new one is refused with its own message.
    QCOMPARE(yearsOf(d, *d.tblEvolucionGasto, QStringLiteral("IdGasto"), gasto), QList<int>());
    QVERIFY(d.tblGasto->locateKey(gasto));
    QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblEvolucionGasto->append());
    QCOMPARE(p.rec.helpBar, QStringList({"Un gasto de constitución no puede tener evolución"}));
}

void TestDataRules::expenseUpkeep_data()
{
    QTest::addColumn<int>("planYears");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("periodicity");
    QTest::addColumn<int>("month");
    // Evolution years counted in the expense's own life: one starting in plan year Y lives
    // AñosPlan − Y + 1 years, and gets rows 2 to that life.
    QTest::addColumn<QList<int>>("years");

    QTest::newRow("monthly from month 1") << 5 << 2 << 2 << 1 << ints({2, 3, 4, 5});
    QTest::newRow("monthly from month 12") << 5 << 2 << 2 << 12 << ints({2, 3, 4, 5});
    // Month 13 is plan year 2, so a 5-year plan leaves 4 years of life, giving 2, 3, 4.
    QTest::newRow("monthly from month 13") << 5 << 2 << 2 << 13 << ints({2, 3, 4});
    // Month 40 is plan year 4: 2 years of life, so only year 2.
    QTest::newRow("yearly from month 40") << 5 << 2 << 7 << 40 << ints({2});
    // Month 49 is the last plan year: one year of life and no evolution.
    QTest::newRow("monthly in the last year") << 5 << 2 << 2 << 49 << ints({});
    QTest::newRow("single payment") << 5 << 2 << 1 << 1 << ints({});
    QTest::newRow("formation expense") << 5 << 1 << 1 << 1 << ints({});
    QTest::newRow("three-year plan") << 3 << 2 << 8 << 1 << ints({2, 3});
}

void TestDataRules::expenseUpkeep()
{
    QFETCH(int, planYears);
    QFETCH(int, group);
    QFETCH(int, periodicity);
    QFETCH(int, month);
    QFETCH(QList<int>, years);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", planYears}});
    // Start as a recurring expense of the first month, then take the case's settings: the
    // upkeep both adds and removes rows.
    const qint64 gasto = addExpense(d, 2, {{"IdPeriodicidad", 2}});
    // A recurring expense from month 1 starts with AñosPlan − 1 rows.
    QCOMPARE(yearsOf(d, *d.tblEvolucionGasto, QStringLiteral("IdGasto"), gasto).size(), planYears - 1);
    // Period, month and group change in one post, so the upkeep must both add and delete rows.
    change(*d.tblGasto, gasto, {{"IdPeriodicidad", periodicity}, {"Mes", month}, {"IdGrupoGasto", group}});
    QCOMPARE(yearsOf(d, *d.tblEvolucionGasto, QStringLiteral("IdGasto"), gasto), years);
}

void TestDataRules::chapterUpkeep_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<QString>("numberField");
    QTest::addColumn<int>("quickHelp");

    // The anchors of the template: segments become sub-chapters of chapter 3, products and
    // channels sub-sub-chapters of 16 and 18.
    QTest::newRow("Segmento") << "Segmento" << qint64(3) << "SubCapítulo" << 13;
    QTest::newRow("Producto") << "Producto" << qint64(16) << "SubSubCapítulo" << 25;
    QTest::newRow("Canal") << "Canal" << qint64(18) << "SubSubCapítulo" << 27;
}

void TestDataRules::chapterUpkeep()
{
    QFETCH(QString, table);
    QFETCH(qint64, anchor);
    QFETCH(QString, numberField);
    QFETCH(int, quickHelp);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QVERIFY(d.tblCapitulo->locateKey(anchor));
    const int chapter = d.tblCapitulo->field(QStringLiteral("Capítulo")).asInt();
    // Segments sit right under chapter 3 and have no sub-chapter number to inherit, marked -1; the
    // others take the anchor's SubCapítulo.
    const int sub = anchor == 3 ? -1 : d.tblCapitulo->field(QStringLiteral("SubCapítulo")).asInt();
    QStringList titles;
    // Local listener that logs every title the chapter table is told of.
    struct TitleRecorder
    {
        QStringList *titles;
        void told(const TNotifySender &s) { *titles << s.field->asString(); }
    } recorder{&titles};
    d.AddFieldListener(d.tblCapitulo->field(QStringLiteral("Título")), TListener::of<&TitleRecorder::told>(&recorder));

    PlanTable &t = *d.table(table);
    PlanTable &cap = *d.tblCapitulo;
    add(t, {{"Nombre", "Primero"}});
    const qint64 key = add(t, {{"Nombre", "Segundo"}});
    // The record keeps the key of the chapter the rules made for it.
    const qint64 own = t.field(QStringLiteral("IdCapítulo")).asInt64();
    QVERIFY(own > 0);
    QVERIFY(cap.locateKey(own));
    QCOMPARE(cap.field(QStringLiteral("Título")).asString(), QStringLiteral("Segundo"));
    QCOMPARE(cap.field(QStringLiteral("Capítulo")).asInt(), chapter);
    if (sub >= 0)
        QCOMPARE(cap.field(QStringLiteral("SubCapítulo")).asInt(), sub);
    // The numbering field takes the record's Orden, 2 for the second record.
    QCOMPARE(cap.field(numberField).asInt(), 2);
    QCOMPARE(cap.field(QStringLiteral("AyudaRápida")).asInt(), quickHelp);
    // CapituloTexto joins the numbers with dots, such as "3.2" for a segment or "16.x.2" for a
    // product under sub-chapter x.
    QCOMPARE(cap.field(QStringLiteral("CapituloTexto")).asString(),
             sub >= 0 ? QStringLiteral("%1.%2.2").arg(chapter).arg(sub) : QStringLiteral("%1.2").arg(chapter));

    // The chapter follows the record's name and position, and the tree hears of the new title.
    const int chapters = countRows(d, QStringLiteral("Capítulo"));
    // Renaming and moving the record rewrites its chapter in place, without adding a row.
    change(t, key, {{"Nombre", "Renombrado"}, {"Orden", 9}});
    QVERIFY(cap.locateKey(own));
    QCOMPARE(cap.field(QStringLiteral("Título")).asString(), QStringLiteral("Renombrado"));
    QCOMPARE(cap.field(numberField).asInt(), 9);
    QCOMPARE(countRows(d, QStringLiteral("Capítulo")), chapters);
    // Every title set, on insert and on rename, is told to field listeners.
    QCOMPARE(titles, QStringList({"Primero", "Segundo", "Renombrado"}));

    // Deleting the record deletes its chapter.
    QVERIFY(t.locateKey(key));
    t.remove();
    QVERIFY(!cap.rowByKey(own));
    QCOMPARE(countRows(d, QStringLiteral("Capítulo")), chapters - 1);
    QVERIFY(inSync(d, cap));
    d.RemoveListenersOf(&recorder);
}

void TestDataRules::chapterRecreatedAfterDelete()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    const qint64 product = addProduct(d, QStringLiteral("Camisa"));
    const qint64 first = d.tblProducto->field(QStringLiteral("IdCapítulo")).asInt64();
    QVERIFY(d.tblCapitulo->locateKey(first));
    // The chapter is deleted behind the product's back.
    d.tblCapitulo->remove();
    // The next post of the product finds no chapter and makes a new one with a new key.
    change(*d.tblProducto, product, {{"Valor", "10"}});
    const qint64 second = d.tblProducto->field(QStringLiteral("IdCapítulo")).asInt64();
    QVERIFY(second > 0 && second != first);
    QVERIFY(d.tblCapitulo->locateKey(second));
    QCOMPARE(d.tblCapitulo->field(QStringLiteral("Título")).asString(), QStringLiteral("Camisa"));
}

void TestDataRules::productWithoutNameHasNoChapter()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    const int chapters = countRows(d, QStringLiteral("Capítulo"));
    d.tblProducto->append();
    // The name is required: the post fails with the data layer's message and no chapter is made.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblProducto->post());
    QCOMPARE(p.rec.helpBar, QStringList({"El campo Nombre debe tener un valor."}));
    QCOMPARE(countRows(d, QStringLiteral("Capítulo")), chapters);
    QCOMPARE(d.tblCapitulo->totalRowCount(), chapters);
    d.tblProducto->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Pantalón"));
    d.tblProducto->post();
    // Once the name is given, the post makes exactly one chapter.
    QCOMPARE(countRows(d, QStringLiteral("Capítulo")), chapters + 1);
}

void TestDataRules::salesFollowPrice_data()
{
    QTest::addColumn<QString>("ventasPor");
    QTest::addColumn<int>("planYears");
    QTest::addColumn<QList<int>>("years");

    QTest::newRow("every year") << "5" << 5 << ints({1, 2, 3, 4, 5});
    QTest::newRow("first year only") << "1" << 5 << ints({1});
    QTest::newRow("every year of three") << "5" << 3 << ints({1, 2, 3});
}

void TestDataRules::salesFollowPrice()
{
    QFETCH(QString, ventasPor);
    QFETCH(int, planYears);
    QFETCH(QList<int>, years);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", planYears}, {"VentasPor", ventasPor}});
    const qint64 product = addProduct(d, QStringLiteral("Camisa"));
    const qint64 price = addPrice(d, product, QStringLiteral("10"));
    QCOMPARE(yearsOf(d, *d.tblVenta, QStringLiteral("IdProducto"), product), years);
    // The price gets evolution rows for years 2 to AñosPlan.
    QCOMPARE(yearsOf(d, *d.tblEvolucionPrecio, QStringLiteral("IdPrecio"), price).size(), planYears - 1);
    // Every sales row gets its evolution rows.
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónVenta")), years.size() * (planYears - 1));
    QVERIFY(inSync(d, *d.tblEvolucionVenta));

    // Units entered, then the price goes to 0: the sales go.
    d.execSql(QStringLiteral("UPDATE \"Venta\" SET \"Mes1\" = 40"));
    d.tblVenta->refresh();
    // A price of 0 deletes the product's sales rows.
    change(*d.tblPrecio, price, {{"Venta", "0"}});
    QCOMPARE(yearsOf(d, *d.tblVenta, QStringLiteral("IdProducto"), product), QList<int>());
    // Back to a price: empty sales rows again, the old units are not back.
    change(*d.tblPrecio, price, {{"Venta", "12"}});
    // A price again makes empty sales rows, none holding the old units.
    QCOMPARE(yearsOf(d, *d.tblVenta, QStringLiteral("IdProducto"), product), years);
    QCOMPARE(countRows(d, QStringLiteral("Venta"), QStringLiteral("\"Mes1\" <> 0")), 0);
    // Posting the price again adds nothing.
    change(*d.tblPrecio, price, {{"Compra", "5"}});
    QCOMPARE(countRows(d, QStringLiteral("Venta")), years.size());
    QVERIFY(inSync(d, *d.tblVenta));
}

void TestDataRules::priceDimensionKeepsOtherMembers()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    // PreciosPor "C" makes prices per channel.
    setEmpresa(d, {{"AñosPlan", 3}, {"VentasPor", "5"}, {"PreciosPor", "C"}});
    const qint64 tienda = add(*d.tblCanal, {{"Nombre", "Tienda"}});
    const qint64 web = add(*d.tblCanal, {{"Nombre", "Web"}});
    const qint64 product = addProduct(d, QStringLiteral("Camisa"));
    const qint64 inShop = addPrice(d, product, QStringLiteral("10"), {{"IdCanal", tienda}});
    addPrice(d, product, QStringLiteral("9"), {{"IdCanal", web}});
    // Each channel's price has one sales row per year, 3 here.
    QCOMPARE(countRows(d, QStringLiteral("Venta"), QStringLiteral("\"IdCanal\" = ?"), {tienda}), 3);
    QCOMPARE(countRows(d, QStringLiteral("Venta"), QStringLiteral("\"IdCanal\" = ?"), {web}), 3);

    // Zeroing one channel's price deletes only that channel's sales.
    change(*d.tblPrecio, inShop, {{"Venta", "0"}});
    QCOMPARE(countRows(d, QStringLiteral("Venta"), QStringLiteral("\"IdCanal\" = ?"), {tienda}), 0);
    QCOMPARE(countRows(d, QStringLiteral("Venta"), QStringLiteral("\"IdCanal\" = ?"), {web}), 3);
    QVERIFY(inSync(d, *d.tblVenta));

    // The lookups of a sales row name its product and channel.
    QVERIFY(d.tblVenta->locate(QStringLiteral("IdCanal"), web));
    QCOMPARE(d.tblVenta->field(QStringLiteral("Canal")).asString(), QStringLiteral("Web"));
    QCOMPARE(d.PriceDimension(), QStringLiteral("Canal"));
    QCOMPARE(d.PriceDimensionCaption(), QStringLiteral("Canal"));
}

// A parent whose evolution rows have a gap (year 3 deleted) gets the missing years, never a
// year beyond the plan.
void TestDataRules::evolutionRowsFillGaps()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", 5}});
    const qint64 price = addPrice(d, addProduct(d, QStringLiteral("Camisa")), QStringLiteral("10"));
    // Deleting years 3 and 5 leaves a gap in the middle and one at the end.
    d.DeleteWhere(*d.tblEvolucionPrecio, QStringLiteral("\"IdPrecio\" = ? AND \"Año\" IN (3, 5)"), {price});
    QCOMPARE(yearsOf(d, *d.tblEvolucionPrecio, QStringLiteral("IdPrecio"), price), ints({2, 4}));
    // EnsureEvolutionRows returns true when it added rows and false when nothing was missing.
    QVERIFY(d.EnsureEvolutionRows(*d.tblEvolucionPrecio, price, QStringLiteral("IdPrecio")));
    QCOMPARE(yearsOf(d, *d.tblEvolucionPrecio, QStringLiteral("IdPrecio"), price), ints({2, 3, 4, 5}));
    QVERIFY(!d.EnsureEvolutionRows(*d.tblEvolucionPrecio, price, QStringLiteral("IdPrecio")));
}

namespace {


} // namespace

// The sales rows and evolution rows a new price made are undone, in the database and in the
// table objects, when something later in the same post fails.
void TestDataRules::failureAfterCascadeRollsBackEverything()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", 4}, {"VentasPor", "5"}});
    const qint64 product = addProduct(d, QStringLiteral("Camisa"));
    // A step that fails after the rules have made the sales rows of the new price.
    const int failing = d.tblPrecio->afterPost.add([](PlanTable &) { throw Error(QStringLiteral("No hay sitio")); });

    d.tblPrecio->append();
    d.tblPrecio->field(QStringLiteral("IdProducto")).setValue(product);
    d.tblPrecio->field(QStringLiteral("Venta")).setValue(QStringLiteral("10"));
    // The post throws after the rules have already made sales and evolution rows.
    QVERIFY_THROWS_EXCEPTION(Error, d.tblPrecio->post());
    // The price stays in Insert with its typed value, and every row made in the post is gone from
    // the database and the table objects.
    QCOMPARE(d.tblPrecio->state(), DataSetState::Insert);
    QCOMPARE(d.tblPrecio->field(QStringLiteral("Venta")).asMoney(), Money::fromUnits(10));
    for (PlanTable *t : {d.tblPrecio, d.tblVenta, d.tblEvolucionVenta, d.tblEvolucionPrecio}) {
        QCOMPARE(countRows(d, t->name()), 0);
        QCOMPARE(t->totalRowCount(), 0);
    }

    // With the step removed, the same row posts and gets 4 sales rows with 3 evolution rows each,
    // 12 in all.
    d.tblPrecio->afterPost.remove(failing);
    d.tblPrecio->post();
    QCOMPARE(yearsOf(d, *d.tblVenta, QStringLiteral("IdProducto"), product), ints({1, 2, 3, 4}));
    QCOMPARE(d.tblEvolucionVenta->totalRowCount(), 12);
}

void TestDataRules::deleteCascades()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", 3}, {"VentasPor", "5"}});
    const qint64 camisa = addProduct(d, QStringLiteral("Camisa"));
    const qint64 falda = addProduct(d, QStringLiteral("Falda"));
    const qint64 price = addPrice(d, camisa, QStringLiteral("10"));
    addPrice(d, falda, QStringLiteral("20"));
    add(*d.tblCoste, {{"IdPrecio", price}, {"Nombre", "Tela"}, {"Importe", "2"}});
    // Two prices over 3 years give 6 sales rows, each with evolution for years 2 and 3: 12.
    QCOMPARE(countRows(d, QStringLiteral("Venta")), 6);
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónVenta")), 12);

    // A price takes its costs, evolution and sales along.
    QVERIFY(d.tblPrecio->locateKey(price));
    d.tblPrecio->remove();
    QCOMPARE(countRows(d, QStringLiteral("Coste")), 0);
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónPrecio"), QStringLiteral("\"IdPrecio\" = ?"), {price}), 0);
    QCOMPARE(countRows(d, QStringLiteral("Venta"), QStringLiteral("\"IdProducto\" = ?"), {camisa}), 0);
    // Only Falda's 3 sales rows remain.
    QCOMPARE(countRows(d, QStringLiteral("Venta")), 3);

    // A product takes its prices, sales and chapter along.
    const qint64 chapter = [&] {
        d.tblProducto->locateKey(falda);
        return d.tblProducto->field(QStringLiteral("IdCapítulo")).asInt64();
    }();
    d.tblProducto->remove();
    QCOMPARE(countRows(d, QStringLiteral("Precio")), 0);
    QCOMPARE(countRows(d, QStringLiteral("Venta")), 0);
    // Sales deleted with their price take their evolution rows along (12 were left behind).
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónVenta"), QStringLiteral("\"IdVenta\" NOT IN (SELECT \"IdVenta\" FROM \"Venta\")")), 0);
    QCOMPARE(countRows(d, QStringLiteral("Capítulo"), QStringLiteral("\"IdCapítulo\" = ?"), {chapter}), 0);
    // After the cascades every table object agrees with the database.
    for (PlanTable *t : d.tables())
        QVERIFY2(inSync(d, *t), qPrintable(t->name()));
    QVERIFY(d.Modified());
}

void TestDataRules::deleteGroupAndPositionCascades()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", 4}, {"PersonalAnual", true}});
    const qint64 group = add(*d.tblGrupoGasto, {{"Nombre", "Seguros"}});
    const qint64 kept = addExpense(d, 2, {{"IdPeriodicidad", 2}});
    addExpense(d, int(group), {{"IdPeriodicidad", 2}});
    addExpense(d, int(group), {{"IdPeriodicidad", 7}});
    // Each of the three recurring expenses from month 1 in a 4-year plan has 3 evolution rows.
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónGasto")), 9);
    QVERIFY(d.tblGrupoGasto->locateKey(group));
    // Deleting the group takes its two expenses and their 6 evolution rows.
    d.tblGrupoGasto->remove();
    QCOMPARE(countRows(d, QStringLiteral("Gasto")), 1);
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónGasto")), 3);
    // The current expense was deleted: the table is back on its first row.
    QCOMPARE(d.tblGasto->currentKey(), kept);

    const qint64 dep = add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    const qint64 dependiente = add(*d.tblPosicion, {{"IdDepartamento", dep}, {"Nombre", "Dependiente"}, {"SueldoBruto", "1200"}});
    add(*d.tblPosicion, {{"IdDepartamento", dep}, {"Nombre", "Encargado"}, {"SueldoBruto", "1800"}});
    // Two positions with staff every year of 4 give 8 staff rows; the department has 3 evolution
    // rows.
    QCOMPARE(countRows(d, QStringLiteral("Personal")), 8);
    QCOMPARE(countRows(d, QStringLiteral("EvoluciónPersonal")), 3);
    QVERIFY(d.tblPosicion->locateKey(dependiente));
    d.tblPosicion->remove();
    QCOMPARE(countRows(d, QStringLiteral("Personal")), 4);
    QCOMPARE(countRows(d, QStringLiteral("Personal"), QStringLiteral("\"IdPosición\" = ?"), {dependiente}), 0);
    QVERIFY(d.tblDepartamento->locateKey(dep));
    // The department takes its remaining position, the staff rows and its evolution rows.
    d.tblDepartamento->remove();
    for (const char *table : {"Personal", "Posición", "EvoluciónPersonal"})
        QCOMPARE(countRows(d, QString::fromUtf8(table)), 0);
    for (PlanTable *t : d.tables())
        QVERIFY2(inSync(d, *t), qPrintable(t->name()));
}

void TestDataRules::grantGoesWithOneInvestment()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    PlanTable &fin = *d.tblFinanciacion;
    PlanTable &inv = *d.tblInversion;
    const qint64 grant = add(fin, {{"IdTipoFinanciación", 3}, {"Concepto", "Subvención"}, {"Importe", "5000"}});
    const qint64 loan = add(fin, {{"IdTipoFinanciación", 1}, {"Concepto", "Préstamo"}, {"Importe", "9000"}, {"Plazo", 24}, {"Interés", 5.0}});
    // The oven first gets the grant; the van takes it over below.
    const qint64 oven = add(inv, {{"Concepto", "Horno"}, {"Importe", "4000"}, {"IdFinanciación", grant}});
    const qint64 van = add(inv, {{"Concepto", "Furgoneta"}, {"Importe", "8000"}});
    const qint64 shop = add(inv, {{"Concepto", "Local"}, {"Importe", "20000"}, {"IdFinanciación", loan}});
    const qint64 tools = add(inv, {{"Concepto", "Herramientas"}, {"Importe", "900"}, {"IdFinanciación", loan}});
    // HasGrants is true once a funding row of type 3 exists.
    QVERIFY(d.HasGrants());

    // Giving the grant to the van clears it from the oven, since a grant goes with one investment.
    change(inv, van, {{"IdFinanciación", grant}});
    // Reads a row's stored IdFinanciación by key without moving the cursor.
    auto funding = [&](qint64 key) { return inv.valueOfRow(*inv.rowByKey(key), inv.field(QStringLiteral("IdFinanciación")).index()); };
    QVERIFY(funding(oven).isNull());
    QCOMPARE(funding(van).toLongLong(), grant);
    QCOMPARE(countRows(d, QStringLiteral("Inversión"), QStringLiteral("\"IdFinanciación\" = ?"), {grant}), 1);
    // A loan may pay for several investments.
    QCOMPARE(funding(shop).toLongLong(), loan);
    QCOMPARE(funding(tools).toLongLong(), loan);
    // The posted row stays the current one.
    QCOMPARE(inv.currentKey(), van);
    // The Financiación lookup shows the grant's Concepto.
    QCOMPARE(inv.field(QStringLiteral("Financiación")).asString(), QStringLiteral("Subvención"));
}

void TestDataRules::newPositionStaffRows_data()
{
    QTest::addColumn<bool>("yearly");
    QTest::addColumn<int>("planYears");
    QTest::addColumn<QList<int>>("years");

    QTest::newRow("first year only") << false << 5 << ints({1});
    QTest::newRow("every year") << true << 4 << ints({1, 2, 3, 4});
}

void TestDataRules::newPositionStaffRows()
{
    QFETCH(bool, yearly);
    QFETCH(int, planYears);
    QFETCH(QList<int>, years);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"AñosPlan", planYears}, {"PersonalAnual", yearly}});
    PlanTable &pos = *d.tblPosicion;
    // No department yet: a position cannot be inserted.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, pos.append());
    const qint64 dep = add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    // A new department gets evolution rows for years 2 to AñosPlan.
    QCOMPARE(yearsOf(d, *d.tblEvolPersonal, QStringLiteral("IdDepartamento"), dep).size(), planYears - 1);
    const qint64 position = add(pos, {{"IdDepartamento", dep}, {"Nombre", "Dependiente"}, {"SueldoBruto", "1200"}});
    QCOMPARE(yearsOf(d, *d.tblPersonal, QStringLiteral("IdPosición"), position), years);
    // New staff rows hold 1 in Mes1 and Mes12.
    QCOMPARE(countRows(d, QStringLiteral("Personal"), QStringLiteral("\"Mes1\" = 1 AND \"Mes12\" = 1 AND \"IdDepartamento\" = ?"), {dep}),
             years.size());
    // Posting the position again adds nothing.
    change(pos, position, {{"SueldoBruto", "1300"}});
    QCOMPARE(countRows(d, QStringLiteral("Personal")), years.size());
    // PositionInserted is not left set after a post of an existing position.
    QVERIFY(!d.PositionInserted());
}

void TestDataRules::evolutionYearLabels_data()
{
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");

    // A January start makes plan year 2 a calendar year, 2027 + 1.
    QTest::newRow("January, price") << 1 << "EvoluciónPrecio" << "2028";
    QTest::newRow("January, department") << 1 << "EvoluciónPersonal" << "2028";
    // With any other start the label is the plan year's ordinal.
    QTest::newRow("April, price") << 4 << "EvoluciónPrecio" << QStringLiteral("2º");
    QTest::newRow("April, sales") << 4 << "EvoluciónVenta" << QStringLiteral("2º");
    // The expense's own life is always counted, whatever the start of the plan.
    QTest::newRow("January, expense") << 1 << "EvoluciónGasto" << QStringLiteral("2º");
}

void TestDataRules::evolutionYearLabels()
{
    QFETCH(int, startMonth);
    QFETCH(QString, table);
    QFETCH(QString, expected);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    setEmpresa(d, {{"Mes", startMonth}, {"Año", 2027}, {"AñosPlan", 3}});
    addPrice(d, addProduct(d, QStringLiteral("Camisa")), QStringLiteral("10"));
    add(*d.tblDepartamento, {{"Nombre", "Tienda"}});
    addExpense(d, 2, {{"IdPeriodicidad", 2}});
    PlanTable &t = *d.table(table);
    // Looks up the first row of plan year 2 in the table.
    QVERIFY(t.locate(QStringLiteral("Año"), 2));
    QCOMPARE(t.field(QStringLiteral("Año")).displayText(), expected);
}

void TestDataRules::mexicoShowsPositionAmounts()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    // The file's version field is set before the plan is reopened under the Mexican country
    // setting.
    p.dtm->execSql(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = '3.4.1'"));
    const QString work = p.file->WorkFileName();
    p.dtm->Disconnect();
    // A second data module for Country::MX opens the same work file.
    Tdtm mx(Country::MX, p.messages);
    QVERIFY(mx.Connect(work));
    Field &ss = mx.tblPosicion->field(QStringLiteral("SSEmpresa"));
    QVERIFY(ss.showAsMoney());
    // SSEmpresa shows as money in the Mexican format.
    QCOMPARE(ss.displayText(QVariant(250.0)), QStringLiteral("$250.00"));
    QCOMPARE(mx.tblInversion->field(QStringLiteral("Amortización")).displayLabel(), QStringLiteral("Depreciación"));
    mx.Disconnect();
}

// A "3.3" file was written before every evolution row was kept: opening it fills them in and
// trims the expenses' rows to their life; the plan is not marked modified.
void TestDataRules::upgradeFrom33FillsYearlyRows()
{
    TestPlan p;
    // writePlanFile hands the database to the callback to shape an old file: one row per parent,
    // the newer TableType and ChartType columns dropped, and the version set to "3.3".
    const QString path = writePlanFile(p.path(QStringLiteral("tres.vtx")), [](Database &db) {
        db.exec(QStringLiteral(
            "UPDATE \"Empresa\" SET \"AñosPlan\" = 4, \"PersonalAnual\" = 1;"
            "INSERT INTO \"Producto\" (\"IdProducto\", \"Nombre\", \"Orden\") VALUES (1, 'Camisa', 1);"
            "INSERT INTO \"Precio\" (\"IdPrecio\", \"IdProducto\", \"Compra\", \"Venta\", \"IVA\") VALUES (1, 1, 40000, 100000, 21);"
            "INSERT INTO \"EvoluciónPrecio\" (\"IdPrecio\", \"Año\", \"Procentaje\") VALUES (1, 2, 3);"
            "INSERT INTO \"Venta\" (\"IdVenta\", \"IdProducto\", \"Año\") VALUES (1, 1, 1);"
            "INSERT INTO \"Gasto\" (\"IdGasto\", \"IdGrupoGasto\", \"IdPeriodicidad\", \"Nombre\", \"Importe\", \"IVA\", \"Mes\") "
            "VALUES (1, 2, 2, 'Alquiler', 5000000, 21, 25), (2, 1, 1, 'Notaría', 3000000, 21, 1);"
            "INSERT INTO \"Departamento\" (\"IdDepartamento\", \"Nombre\") VALUES (1, 'Tienda');"
            "INSERT INTO \"Posición\" (\"IdPosición\", \"IdDepartamento\", \"Nombre\", \"SueldoBruto\") VALUES (1, 1, 'Dependiente', 12000000);"
            "INSERT INTO \"Personal\" (\"IdDepartamento\", \"IdPosición\", \"Año\") VALUES (1, 1, 1);"
            "ALTER TABLE TableType DROP COLUMN ShowTitle; ALTER TABLE TableType DROP COLUMN IdFont;"
            "ALTER TABLE TableType DROP COLUMN IdFontTotal; ALTER TABLE TableType DROP COLUMN IdFontSubtotal;"
            "ALTER TABLE ChartType DROP COLUMN Theme; UPDATE \"Versión\" SET \"Archivo\" = '3.3'"));
    });
    // Opening the file runs the upgrade.
    QVERIFY(p.file->OpenFile(path));
    Tdtm &d = *p.dtm;
    QVERIFY(d.UpgradedFrom33());
    // Each evolution parent is filled to years 2 to 4 of the four-year plan.
    QCOMPARE(yearsOf(d, *d.tblEvolucionPrecio, QStringLiteral("IdPrecio"), 1), ints({2, 3, 4}));
    QCOMPARE(yearsOf(d, *d.tblEvolucionVenta, QStringLiteral("IdVenta"), 1), ints({2, 3, 4}));
    QCOMPARE(yearsOf(d, *d.tblEvolPersonal, QStringLiteral("IdDepartamento"), 1), ints({2, 3, 4}));
    // From month 25 (plan year 3) a monthly expense lives two years in a four-year plan.
    QCOMPARE(yearsOf(d, *d.tblEvolucionGasto, QStringLiteral("IdGasto"), 1), ints({2}));
    // The group-1 expense gets no evolution rows.
    QCOMPARE(yearsOf(d, *d.tblEvolucionGasto, QStringLiteral("IdGasto"), 2), QList<int>());
    // With PersonalAnual set, the position gets staff rows for every year.
    QCOMPARE(yearsOf(d, *d.tblPersonal, QStringLiteral("IdPosición"), 1), ints({1, 2, 3, 4}));
    // The upgrade leaves the plan unmodified.
    QVERIFY(!d.Modified());
}

void TestDataRules::helpers()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    QVERIFY(!d.HasGrants());
    QCOMPARE(d.PriceDimension(), QString());
    // PreciosPor codes S, Z and C name Segmento, Zona and Canal; any other code gives an empty
    // name.
    for (const auto &[code, name] : {std::pair{"S", "Segmento"}, {"Z", "Zona"}, {"C", "Canal"}, {"X", ""}}) {
        setEmpresa(d, {{"PreciosPor", QString::fromLatin1(code)}});
        QCOMPARE(d.PriceDimension(), QString::fromLatin1(name));
    }

    add(*d.tblZona, {{"Nombre", "Norte"}});
    add(*d.tblZona, {{"Nombre", "Sur"}});
    add(*d.tblZona, {{"Nombre", "Este"}});
    // DeleteWhere removes matching rows from both the database and the table object.
    d.DeleteWhere(*d.tblZona, QStringLiteral("\"Nombre\" = ?"), {QStringLiteral("Sur")});
    QCOMPARE(d.tblZona->totalRowCount(), 2);
    QVERIFY(inSync(d, *d.tblZona));
    // A value that looks like SQL is only a value.
    d.DeleteWhere(*d.tblZona, QStringLiteral("\"Nombre\" = ?"), {QStringLiteral("x' OR '1'='1")});
    QCOMPARE(countRows(d, QStringLiteral("Zona")), 2);
}

void TestDataRules::forEachRowRestoresPosition()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    for (const char *name : {"Norte", "Sur", "Este", "Oeste"})
        add(*d.tblZona, {{"Nombre", QString::fromLatin1(name)}});
    // Puts the cursor on the second row, so restoring the position can be checked.
    d.tblZona->moveTo(1);
    const qint64 current = d.tblZona->currentKey();
    QStringList seen;
    // Walks from the first row; the callback returns false to stop, and that row still counts:
    // Norte, Sur, Este gives 3.
    const int walked = d.ForEachRow(*d.tblZona, [&](PlanTable &t) {
        seen << t.field(QStringLiteral("Nombre")).asString();
        return seen.size() < 3;
    });
    QCOMPARE(walked, 3);
    QCOMPARE(seen, QStringList({"Norte", "Sur", "Este"}));
    // The walk puts the cursor back on the starting row and turns controls on again.
    QCOMPARE(d.tblZona->currentKey(), current);
    QVERIFY(!d.tblZona->controlsDisabled());

    // An exception from the callback goes to the caller, after the position and controls are
    // restored.
    QVERIFY_THROWS_EXCEPTION(Error, d.ForEachRow(*d.tblZona, [](PlanTable &t) -> bool {
        if (t.recNo() == 2)
            throw Error(QStringLiteral("falla"));
        return true;
    }));
    QCOMPARE(d.tblZona->currentKey(), current);
    QVERIFY(!d.tblZona->controlsDisabled());
    // A callback that never stops walks all 4 rows.
    QCOMPARE(d.ForEachRow(*d.tblZona, [](PlanTable &) { return true; }), 4);
}

void TestDataRules::loadPictureFromBlob_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("loaded");
    // Expected file name of the picture written out; empty when nothing is written.
    QTest::addColumn<QString>("fileName");

    QTest::newRow("logo") << QByteArray("\x89PNG fake") << ".png" << true << "Picture.png";
    // An extension without a dot gets one.
    QTest::newRow("without dot") << QByteArray("GIF89a") << "gif" << true << "Picture.gif";
    QTest::newRow("empty blob") << QByteArray() << ".png" << false << "";
    QTest::newRow("no extension") << QByteArray("BM") << "" << false << "";
    // The extension comes from the plan file: it never names another folder.
    QTest::newRow("path in extension") << QByteArray("BM") << "/../x" << false << "";
    // ".jpeg2" has six characters and is refused.
    QTest::newRow("long extension") << QByteArray("BM") << ".jpeg2" << false << "";
}

void TestDataRules::loadPictureFromBlob()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, extension);
    QFETCH(bool, loaded);
    QFETCH(QString, fileName);

    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    // The stored extension is cut to 5 characters; the call below takes the case's full extension.
    setEmpresa(d, {{"Logotipo", bytes}, {"LogotipoExt", extension.left(5)}});
    FakePicture picture;
    QCOMPARE(d.LoadPictureFromBlob(d.tblEmpresa->field(QStringLiteral("Logotipo")), extension, picture), loaded);
    if (!loaded) {
        // A refused blob clears the picture once and writes no file.
        QCOMPARE(picture.clears, 1);
        QVERIFY(picture.path.isEmpty());
        return;
    }
    QCOMPARE(picture.bytes, bytes);
    const QFileInfo file(picture.path);
    QCOMPARE(file.fileName(), fileName);
    // Written in the open plan's private folder, gone afterwards.
    QCOMPARE(file.absolutePath(), QFileInfo(p.file->WorkFileName()).absolutePath());
    QVERIFY(!file.exists());

    // A picture that rejects its file makes the load fail, calls clear once (the successful load
    // did not call it), and still removes the file.
    picture.accept = false;
    QVERIFY(!d.LoadPictureFromBlob(d.tblEmpresa->field(QStringLiteral("Logotipo")), extension, picture));
    QCOMPARE(picture.clears, 1);
    QVERIFY(!QFileInfo::exists(picture.path));
}

void TestDataRules::fontStore()
{
    TestPlan p;
    QVERIFY(p.newPlan());
    Tdtm &d = *p.dtm;
    TFontManager &fonts = *d.FontManager();
    // Reads Font row 2 into a description.
    FontDescription f = fonts.CreateFont(2);
    QVERIFY(d.tblFont->locateKey(2));
    QCOMPARE(f.name, d.tblFont->field(QStringLiteral("Name")).asString());
    QCOMPARE(f.size, d.tblFont->field(QStringLiteral("Size")).asInt());
    QCOMPARE(f.color, d.tblFont->field(QStringLiteral("Color")).asInt());
    QCOMPARE(f.bold, d.tblFont->field(QStringLiteral("Bold")).asBool());
    FontDescription unknown;
    unknown.name = QStringLiteral("Sans");
    // An unknown id returns false and leaves the description as it was.
    QVERIFY(!fonts.ApplyFont(99, unknown));
    QCOMPARE(unknown.name, QStringLiteral("Sans"));

    f.name = QStringLiteral("Liberation Serif");
    f.italic = true;
    f.color = 0x0000FF;
    fonts.SaveFont(2, f);
    QCOMPARE(fonts.CreateFont(2), f);
    // Saving to an id with no Font row adds no row.
    fonts.SaveFont(99, f);
    QVERIFY(!d.tblFont->rowByKey(99));

    // A table format without a font row gets a new one; with one, the row is rewritten.
    PlanTable &tt = *d.tblTableType;
    tt.append();
    tt.field(QStringLiteral("IdTableType")).setValue(99);
    const int rows = d.tblFont->totalRowCount();
    // A font field with no font gets a new Font row; its key is written into the field, and the
    // Font table is left on it.
    fonts.SaveFontTo(tt.field(QStringLiteral("IdFontTotal")), f);
    QCOMPARE(d.tblFont->totalRowCount(), rows + 1);
    const int id = tt.field(QStringLiteral("IdFontTotal")).asInt();
    QVERIFY(id > 0);
    QVERIFY(d.tblFont->currentKey() == id);
    QCOMPARE(fonts.CreateFont(id), f);
    f.size = 12;
    // When the field already has a font, its row is rewritten, keeping the same id and row count.
    fonts.SaveFontToField(tt.field(QStringLiteral("IdFontTotal")), f);
    QCOMPARE(tt.field(QStringLiteral("IdFontTotal")).asInt(), id);
    QCOMPARE(d.tblFont->totalRowCount(), rows + 1);
    tt.post();
    // After the table format is posted, the rewritten size 12 is read back.
    QCOMPARE(fonts.CreateFont(id).size, 12);
}

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestDataRules)
#include "tst_datarules.moc"
