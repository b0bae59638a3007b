/*
 * Checks that opening plan files written in older formats upgrades them to format 3.4. A helper
 * writes a plan file downgraded to format 3.0 with three investments, and another reads an
 * investment's kind straight from SQL. Each test opens such a file through a fresh TestPlan and
 * inspects the resulting tables, the recorded message boxes and the upgrade flag. The last test
 * saves the upgraded plan and opens it again in a second TestPlan, so the flag and the warnings
 * can be checked on a file already in the current format.
 */
#include "planfiles.h"
#include "sqlitedb.h"
#include "testplan.h"

#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

class TestUpgrade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void from30InOneOpening();
    void from33MarksYearlyRowsToFill();
    void upgradedFileKeepsItsRowsAndSavesAsCurrent();
};

namespace {

// A "3.0" plan with three investments, one of each old kind, one paid over 18 months.
QString write30(const QString &path)
{
    // The callback edits the database before the file is written, and downgradeTo30 must run first
    // so the rows go into the 3.0 layout of the investment table. Only the first row's FormaPago
    // of 18 is above the 12 the upgrade leaves, so exactly one warning is expected later.
    return writePlanFile(path, [](Database &db) {
        downgradeTo30(db);
        db.exec(QStringLiteral(
            "INSERT INTO \"Inversión\" (\"IdInversión\", \"IdTipoInversión\", \"Concepto\", \"Importe\", \"IVA\", \"Mes\", \"FormaPago\", \"Amortización\") VALUES "
            "(1, 1, 'Maquinaria', 100000000, 21, 1, 18, 10),"
            "(2, 2, 'Patente', 50000000, 21, 1, 1, 20),"
            "(3, 3, 'Acciones', 20000000, 0, 1, 6, 0)"));
    });
}

// Reads the stored kind with a direct query rather than through the table objects, so it sees
// exactly what the upgrade wrote. Returns -1 when no investment has that id.
int investmentKind(Tdtm &dm, int id)
{
    Statement s = dm.query(QStringLiteral("SELECT \"IdTipoInversión\" FROM \"Inversión\" WHERE \"IdInversión\" = ?"), {id});
    return s.step() ? int(s.int64(0)) : -1;
}

} // namespace

void TestUpgrade::from30InOneOpening()
{
    TestPlan p;
    const QString path = write30(p.path(QStringLiteral("antiguo.vtx")));
    QVERIFY(p.file->OpenFile(path));
    Tdtm &dm = *p.dtm;
    // storedFileVersion reports the version the file had on disk, while after opening the Versión
    // table already reads 3.4.
    QCOMPARE(dm.storedFileVersion(), QStringLiteral("3.0"));
    QCOMPARE(dm.tblVersion->field(QStringLiteral("Archivo")).asString(), QStringLiteral("3.4"));

    // Former kind 1 (material) is now 2, former 2 (intangible) is 1, former 3 (financial) is 4.
    QCOMPARE(investmentKind(dm, 1), 2);
    QCOMPARE(investmentKind(dm, 2), 1);
    QCOMPARE(investmentKind(dm, 3), 4);
    // Kinds are listed in row order as "id name", so the comparison also checks their order and
    // the kind 3 that now sits between the renumbered ones.
    QStringList kinds;
    for (int i = 0; i < dm.tblTipoInversion->recordCount(); ++i)
        kinds << QStringLiteral("%1 %2").arg(dm.tblTipoInversion->valueAt(i, 0).toInt()).arg(dm.tblTipoInversion->valueAt(i, 1).toString());
    QCOMPARE(kinds, QStringList({QStringLiteral("1 Inmovilizado intangible"), QStringLiteral("2 Inmovilizado material"),
                                 QStringLiteral("3 Inversiones inmobiliarias"), QStringLiteral("4 Inversiones financieras a L/P")}));
    // The investment's lookup follows its new kind.
    QVERIFY(dm.tblInversion->locateKey(1));
    // The displayed kind name follows the new id 2, and FormaPago shows investment 1's 18 months
    // cut to 12.
    QCOMPARE(dm.tblInversion->field(QStringLiteral("TipoInversión")).asString(), QStringLiteral("Inmovilizado material"));
    QCOMPARE(dm.tblInversion->field(QStringLiteral("FormaPago")).asInt(), 12);

    // One warning about the shortened payments, with the historical text.
    QCOMPARE(p.rec.boxes.size(), 1);
    QCOMPARE(p.rec.boxes.first().caption, QStringLiteral("Atención"));
    QVERIFY(p.rec.boxes.first().main.startsWith(QStringLiteral("Se ha reducido la forma de pago")));

    // The remaining checks cover values the upgrade fills in and tables it drops: expense group
    // 1's name, five plan years, Líneas off, and every chart type on TDefaultTheme.
    QVERIFY(dm.tblGrupoGasto->locateKey(1));
    QCOMPARE(dm.tblGrupoGasto->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Gastos de constitución"));
    QCOMPARE(dm.tblEmpresa->field(QStringLiteral("AñosPlan")).asInt(), 5);
    QCOMPARE(dm.tblEmpresa->field(QStringLiteral("Líneas")).asBool(), false);
    for (int i = 0; i < dm.tblChartType->recordCount(); ++i)
        QCOMPARE(dm.tblChartType->valueAt(i, dm.tblChartType->field(QStringLiteral("Theme")).index()).toString(),
                 QStringLiteral("TDefaultTheme"));
    QVERIFY(!dm.database().tableExists(QStringLiteral("EvoluciónSueldo")));
    QVERIFY(!dm.database().tableExists(QStringLiteral("TableDesign")));
    // The flag is expected for a 3.0 file as well as for a 3.3 one.
    QVERIFY(dm.UpgradedFrom33());

    // The kinds keep their cascading link: renumbering a kind carries the investments along.
    dm.execSql(QStringLiteral("UPDATE \"TipoInversión\" SET \"IdTipoInversión\" = 9 WHERE \"IdTipoInversión\" = 4"));
    // Investment 3, now of kind 4, must read 9 after the update. Without the cascading link it
    // would keep 4, or the update would be rejected.
    QCOMPARE(investmentKind(dm, 3), 9);
}

void TestUpgrade::from33MarksYearlyRowsToFill()
{
    TestPlan p;
    // Builds a 3.3 file from a current one by dropping the columns that the 3.4 step adds to
    // TableType and ChartType, and by setting the Versión row to 3.3.
    const QString path = writePlanFile(p.path(QStringLiteral("tres.vtx")), [](Database &db) {
        db.exec(QStringLiteral("ALTER TABLE TableType DROP COLUMN ShowTitle; ALTER TABLE TableType DROP COLUMN IdFont;"
                               "ALTER TABLE TableType DROP COLUMN IdFontTotal; ALTER TABLE TableType DROP COLUMN IdFontSubtotal;"
                               "ALTER TABLE ChartType DROP COLUMN Theme; UPDATE \"Versión\" SET \"Archivo\" = '3.3'"));
    });
    QVERIFY(p.file->OpenFile(path));
    QVERIFY(p.dtm->UpgradedFrom33());
    // Opening a 3.3 file raises no warning box.
    QCOMPARE(p.rec.boxes.size(), 0);
    // Every TableType row must have ShowTitle true once the column is added back.
    for (int i = 0; i < p.dtm->tblTableType->recordCount(); ++i)
        QVERIFY(p.dtm->tblTableType->valueAt(i, p.dtm->tblTableType->field(QStringLiteral("ShowTitle")).index()).toBool());
}

void TestUpgrade::upgradedFileKeepsItsRowsAndSavesAsCurrent()
{
    TestPlan p;
    const QString path = write30(p.path(QStringLiteral("antiguo.vtx")));
    QVERIFY(p.file->OpenFile(path));
    // Saving writes the upgraded database back to the same path.
    QVERIFY(p.file->SavePlan());
    // A second TestPlan reads the file afresh, so nothing carries over from the first opening.
    TestPlan again;
    QVERIFY(again.file->OpenFile(path));
    QCOMPARE(again.dtm->storedFileVersion(), QStringLiteral("3.4"));
    QCOMPARE(again.dtm->tblInversion->recordCount(), 3);
    // Once the file is in format 3.4, opening it sets no upgrade flag and shows no boxes, while
    // all three investment rows survive.
    QVERIFY(!again.dtm->UpgradedFrom33());
    QCOMPARE(again.rec.boxes.size(), 0);
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
