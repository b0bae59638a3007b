// The sample plan "Qvo Moda.vtx" the build writes into the shared data folder: its rows are
// those the data rules would have made, and its statements are those of a real small shop.

#include "statementstest.h"
#include "tbalance.h"
#include "tcashflow.h"
#include "tctaresult.h"
#include "tdatachange.h"

using namespace veltaro;
using namespace veltaro::test;

class TestSamplePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rulesWouldAddNothing();
    void chaptersAndInstalmentsAsTheRulesKeepThem();
    void statementsArePlausible();

private:
    QMap<QString, int> rowCounts() const;

    std::unique_ptr<TestPlan> m_plan;
};

namespace {

QString samplePath()
{
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

} // namespace

void TestSamplePlan::init()
{
    m_plan = std::make_unique<TestPlan>();
    QVERIFY2(m_plan->file->OpenFile(samplePath()), qPrintable(samplePath()));
}

void TestSamplePlan::cleanup()
{
    m_plan.reset();
}

QMap<QString, int> TestSamplePlan::rowCounts() const
{
    QMap<QString, int> counts;
    for (PlanTable *t : m_plan->dtm->tables()) {
        Statement s = m_plan->dtm->database().prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoted(t->name())));
        s.step();
        counts.insert(t->name(), int(s.int64(0)));
    }
    return counts;
}

void TestSamplePlan::rulesWouldAddNothing()
{
    const QMap<QString, int> before = rowCounts();
    QCOMPARE(before.value(QStringLiteral("Venta")), 8);
    TDataChange &change = *m_plan->dtm->DataChange();
    change.FillYearlyRows();
    change.CreateMissingSales();
    change.CreateMissingStaffRows();
    // Filling gives every expense rows for every year; posting an expense trims them to the
    // years of its life (none for a single payment).
    PlanTable &expenses = *m_plan->dtm->tblGasto;
    for (expenses.first(); !expenses.eof(); expenses.next()) {
        expenses.edit();
        expenses.post();
    }
    QCOMPARE(rowCounts(), before);
    QVERIFY(m_plan->rec.helpBar.isEmpty());
}

void TestSamplePlan::chaptersAndInstalmentsAsTheRulesKeepThem()
{
    Tdtm &dtm = *m_plan->dtm;
    const QMap<QString, int> before = rowCounts();
    // Posting a product, segment or channel brings its chapter up to date: nothing changes.
    for (PlanTable *t : {dtm.tblProducto, dtm.tblSegmento, dtm.tblCanal}) {
        for (t->first(); !t->eof(); t->next()) {
            const qint64 chapter = t->field(QStringLiteral("IdCapítulo")).asInt64();
            const PlanRow before = *dtm.tblCapitulo->rowByKey(chapter);
            t->edit();
            t->post();
            QCOMPARE(t->field(QStringLiteral("IdCapítulo")).asInt64(), chapter);
            QCOMPARE(dtm.tblCapitulo->rowByKey(chapter)->values, before.values);
        }
    }
    // Posting the funding computes the instalment the plan holds.
    PlanTable &funding = *dtm.tblFinanciacion;
    for (funding.first(); !funding.eof(); funding.next()) {
        const Money stored = funding.field(QStringLiteral("Cuota")).asMoney();
        funding.edit();
        funding.post();
        QCOMPARE(funding.field(QStringLiteral("Cuota")).asMoney(), stored);
    }
    QCOMPARE(rowCounts(), before);
}

void TestSamplePlan::statementsArePlausible()
{
    TTablesMgr mgr(*m_plan->dtm);
    mgr.CreateTables();
    mgr.Refresh();
    QCOMPARE(mgr.TableCount(), 3 * 3 + 22 + 1 + 4);
    auto *income = mgr.CtaResult();
    auto *balance = mgr.Balance();
    for (int y = 1; y <= 3; ++y) {
        QCOMPARE(balance->TotalAssets(y), balance->TotalLiabilities(y));
        const Money sales = amountAt(*income, QStringLiteral("Ventas"), y);
        QVERIFY(sales > Money::fromUnits(150000));
        QVERIFY(amountAt(*income, QStringLiteral("Beneficio después de impuestos"), y) > Money());
        // Sales grow every year.
        if (y > 1)
            QVERIFY(sales > amountAt(*income, QStringLiteral("Ventas"), y - 1));
        // The shop never runs out of cash.
        TCashFlow *cash = mgr.CashFlowOfYear(y);
        const int acc = rowOf(*cash, QStringLiteral("Cash flow acumulado"));
        for (int m = 1; m <= 12; ++m)
            QVERIFY2(cash->GetCell(m, acc).Value.toMoney() > Money(), qPrintable(QStringLiteral("año %1, mes %2").arg(y).arg(m)));
    }
    // Every table calculates and has something to show.
    for (int i = 0; i < mgr.TableCount(); ++i) {
        TResultTable *t = mgr.GetTableAt(i);
        if (!t->Valid())
            t->Calculate();
        QVERIFY2(t->RowCount() > 2, qPrintable(t->GetTitle()));
    }
}

QTEST_GUILESS_MAIN(TestSamplePlan)
#include "tst_sampleplan.moc"
