/*
 * Checks how the table manager builds, orders, finds and invalidates the result tables of a plan.
 * CreateTables makes every table uncalculated. Asking for a table through GetTable(id, true) or
 * Tables(f) calculates first. A data change posted through the plan tables marks the manager and
 * its tables stale until the next request. Schedule tables, 28 for loans and 30 for investments,
 * come one per qualifying row and are found by id and row key. With file commands attached,
 * opening a plan creates the tables and closing it frees them.
 */
#include "statementstest.h"

using namespace veltaro;
using namespace veltaro::test;

class TestTTablesMgr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creationOrder();
    void monthlyTablesWithinTheHorizon_data();
    void monthlyTablesWithinTheHorizon();
    void scheduleTablesByKey();
    void invalidatedByDataChanges();
    void tableSetFollowsThePlan();
    void rebuiltByTheDataRules();
    void fileCommandsCreateAndFree();
};

void TestTTablesMgr::creationOrder()
{
    PlanFixture f;
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("5000"), .mes = 1, .plazo = 12});
    f.addInvestment({.concepto = QStringLiteral("Local"), .importe = M("9000"), .amortizacion = 10});
    f.reread();
    TTablesMgr mgr(f.dtm());
    mgr.CreateTables();
    // Creating the tables calculates nothing: the manager and every table start invalid.
    QVERIFY(!mgr.Calculated());
    QList<int> ids;
    for (int i = 0; i < mgr.TableCount(); ++i) {
        ids << mgr.GetTableAt(i)->Id();
        QVERIFY(!mgr.GetTableAt(i)->Valid());
    }
    // 3 × 3 + 22 tables, one loan and one depreciation schedule.
    QCOMPARE(ids, QList<int>({0, 1, 16, 17, 18, 19, 2, 3, 5, 24, 25, 6, 7, 8, 4, 9, 10, 11, 12, 13, 14, 15, 31, 32, 33,
                              34, 35, 36, 37, 38, 39, 28, 30}));
}

void TestTTablesMgr::monthlyTablesWithinTheHorizon_data()
{
    // years sets AñosPlan; present and absent list the table ids expected and not expected after
    // the calculation.
    QTest::addColumn<int>("years");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("absent");
    // Three years give 3 × 3 + 22 = 31 tables. Tables 20 to 23, 26 and 27 appear only with five
    // years (37 tables), and table 29 is absent even then.
    QTest::newRow("3 years") << 3 << QList<int>({0, 1, 5, 16, 17, 18, 19, 24, 25}) << QList<int>({20, 21, 22, 23, 26, 27});
    QTest::newRow("5 years") << 5 << QList<int>({20, 21, 22, 23, 26, 27}) << QList<int>({29});
}

void TestTTablesMgr::monthlyTablesWithinTheHorizon()
{
    QFETCH(int, years);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, absent);
    PlanFixture f;
    f.setCompany({{QStringLiteral("AñosPlan"), years}});
    Tables tables(f);
    for (int id : present)
        QVERIFY2(tables.mgr.GetTable(id, true), qPrintable(QString::number(id)));
    for (int id : absent)
        QVERIFY2(!tables.mgr.GetTable(id, true), qPrintable(QString::number(id)));
    QCOMPARE(tables.mgr.TableCount(), 3 * years + 22);
}

void TestTTablesMgr::scheduleTablesByKey()
{
    PlanFixture f;
    // A loan needs a term to get a schedule: Póliza has none, so it gets none. Among the
    // investments, a depreciation of 10 makes a schedule, while 0 and 150 make none.
    const qint64 loan1 = f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo banco"), .importe = M("5000"),
                                       .mes = 1, .plazo = 12});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Póliza"), .importe = M("3000"), .mes = 1});
    const qint64 loan3 = f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo familiar"),
                                       .importe = M("2000"), .mes = 3, .plazo = 24});
    const qint64 inv1 = f.addInvestment({.concepto = QStringLiteral("Mostrador"), .importe = M("1200"), .amortizacion = 10});
    f.addInvestment({.concepto = QStringLiteral("Fianza"), .importe = M("900"), .amortizacion = 0});
    f.addInvestment({.concepto = QStringLiteral("Mal dado"), .importe = M("900"), .amortizacion = 150});
    QCOMPARE(loan1, inv1); // both plan tables number from 1
    Tables tables(f);
    QList<int> loans, investments;
    // Collects, in manager order, the keys of the schedule tables, which are the row keys of the
    // qualifying loans and investments.
    for (int i = 0; i < tables.mgr.TableCount(); ++i) {
        const TResultTable *t = tables.mgr.GetTableAt(i);
        if (t->Id() == 28)
            loans << t->Key();
        if (t->Id() == 30)
            investments << t->Key();
    }
    QCOMPARE(loans, QList<int>({int(loan1), int(loan3)}));
    QCOMPARE(investments, QList<int>({int(inv1)}));
    // The id tells a loan from an investment with the same number.
    TResultTable *schedule = tables.mgr.GetTableByKey(30, int(inv1));
    QVERIFY(schedule);
    QCOMPARE(schedule->Id(), 30);
    QCOMPARE(schedule->GetTitle(), QStringLiteral("Mostrador"));
    QVERIFY(schedule->Valid());
    QCOMPARE(tables.mgr.GetTableByKey(28, int(loan3))->GetTitle(), QStringLiteral("Préstamo familiar"));
    // An unknown key finds nothing, and so does a loan's key looked up under the investment id.
    QVERIFY(!tables.mgr.GetTableByKey(28, 99));
    QVERIFY(!tables.mgr.GetTableByKey(30, int(loan3)));
}

void TestTTablesMgr::invalidatedByDataChanges()
{
    PlanFixture f;
    Tables tables(f);
    TResultTable &income = tables(7);
    // Fetching table 7 through Tables leaves the manager calculated and sets LastRefresh.
    QVERIFY(tables.mgr.Calculated());
    const QDateTime first = tables.mgr.LastRefresh();
    QVERIFY(first.isValid());

    // Formatting does not enter any calculation.
    PlanTable &formats = *f.dtm().tblTableType;
    formats.first();
    formats.edit();
    // Borders belongs to the formatting table, so posting it leaves both the manager and table 7
    // valid.
    formats.field(QStringLiteral("Borders")).setValue(false);
    formats.post();
    QVERIFY(tables.mgr.Calculated());
    QVERIFY(income.Valid());

    PlanTable &company = *f.dtm().tblEmpresa;
    company.edit();
    // A company field such as ImpuestoSociedad enters the calculation, so posting it makes the
    // manager and table 7 invalid at once.
    company.field(QStringLiteral("ImpuestoSociedad")).setValue(30.0);
    company.post();
    QVERIFY(!tables.mgr.Calculated());
    QVERIFY(!income.Valid());
    // Asking for a table recalculates first.
    QVERIFY(tables.mgr.GetTable(7, true)->Valid());
    QVERIFY(tables.mgr.Calculated());
    // The check uses >= rather than > because both refreshes may fall on the same clock tick.
    QVERIFY(tables.mgr.LastRefresh() >= first);
}

void TestTTablesMgr::tableSetFollowsThePlan()
{
    PlanFixture f;
    Tables tables(f);
    QVERIFY(!tables.mgr.GetTable(28, false));
    // A loan and a fifth year arrive without a rebuild: the next recalculation makes the tables.
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("5000"), .mes = 1, .plazo = 12});
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    // After Invalidate, the first GetTable recalculates; that recalculation creates the loan
    // schedule and the fifth-year tables.
    tables.mgr.Invalidate();
    QVERIFY(tables.mgr.GetTable(28, true));
    QVERIFY(tables.mgr.GetTable(27, true));
    // With five years, table 7 has 6 columns: one per year and one more.
    QCOMPARE(tables.mgr.GetTable(7, true)->ColCount(), 6);

    f.exec(QStringLiteral("DELETE FROM Financiación"));
    // Rows deleted by SQL reach the manager through RebuildTables. Afterwards the manager is
    // calculated and has no loan schedule.
    tables.mgr.RebuildTables();
    QVERIFY(tables.mgr.Calculated());
    QVERIFY(!tables.mgr.GetTable(28, true));
}

void TestTTablesMgr::rebuiltByTheDataRules()
{
    PlanFixture f;
    Tables tables(f);
    const int before = tables.mgr.TableCount();
    PlanTable &funding = *f.dtm().tblFinanciacion;
    // A funding row posted through the table object adds its schedule at once, one more table, and
    // leaves the manager stale.
    funding.append();
    funding.field(QStringLiteral("IdTipoFinanciación")).setValue(1);
    funding.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Préstamo ICO"));
    funding.field(QStringLiteral("Importe")).setMoney(M("12000"));
    funding.field(QStringLiteral("Plazo")).setValue(12);
    funding.post();
    QCOMPARE(tables.mgr.TableCount(), before + 1);
    QVERIFY(!tables.mgr.Calculated());
    TResultTable *schedule = tables.mgr.GetTableByKey(28, int(funding.currentKey()));
    QVERIFY(schedule);
    // The schedule has 12 monthly rows plus 2; row 1, column 1 is 12000 / 12 = 1000.
    QCOMPARE(schedule->RowCount(), 12 + 2);
    QCOMPARE(schedule->GetCell(1, 1).Value.toMoney(), M("1000"));
}

void TestTTablesMgr::fileCommandsCreateAndFree()
{
    PlanFixture f;
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("5000"), .mes = 1, .plazo = 12});
    TestPlan &plan = f.plan();
    plan.ui.saveName = plan.path(QStringLiteral("con préstamo.vtx"));
    QVERIFY(plan.file->SavePlanAs());
    TTablesMgr mgr(f.dtm());
    // Once attached to the file commands, the manager creates its tables when a plan opens and
    // frees them when it closes.
    mgr.attachFileCommands(*plan.file);
    QVERIFY(plan.file->OpenFile(plan.ui.saveName));
    // The count is 3 × 3 + 22 tables plus the saved loan's schedule, none of them calculated yet.
    QCOMPARE(mgr.TableCount(), 3 * 3 + 22 + 1);
    QVERIFY(!mgr.Calculated());
    plan.file->ClosePlan();
    QCOMPARE(mgr.TableCount(), 0);
    // With the plan closed there is nothing to hand out, and nothing fails.
    QVERIFY(!mgr.GetTable(7, true));
    QVERIFY(!mgr.GetTableByKey(28, 1));
    // Detaching clears the file's createTables hook.
    mgr.detachFileCommands();
    QVERIFY(!plan.file->createTables);
}

QTEST_GUILESS_MAIN(TestTTablesMgr)
#include "tst_ttablesmgr.moc"
