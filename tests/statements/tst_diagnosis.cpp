// "Diagnóstico del plan" (table 39) on a whole plan: the table's lines, the findings they belong
// to, the thresholds the plan stores and a plan made before they existed.

#include "calcerror.h"
#include "planfiles.h"
#include "statementstest.h"
#include "tdiagnostico.h"
#include "testplan.h"
#include "tfrmfile.h"

using namespace veltaro;
using namespace veltaro::test;

class TestDiagnosis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startThatRunsOutOfCash();
    void linesBelongToTheirFindings();
    void thresholdsOfThePlan();
    void damagedThresholdIsAnError();
    void planWithoutTheThresholdsOpensWithDefaults();
};

namespace {

// Capital of 10.000 and a loan of 24.000 in month 1, repaid in 48 instalments of 500 from month
// 1; an expense of 30.000 in month 1 and nothing sold before the second year (1.000 units a
// month bought at 6 and sold at 10). The first month's cash: 34.000 in, 30.000 + VAT of the
// expense and the first instalment out: below zero. Year 1 loses 30.000: equity of −20.000
// against 10.000 of capital. The twelve instalments of the first year come before the first
// sale.
void fillPlan(PlanFixture &f)
{
    f.setCompany({{QStringLiteral("AñosPlan"), 3}, {QStringLiteral("ImpuestoSociedad"), 25.0},
                  {QStringLiteral("GastosFinancieros"), 0.0}, {QStringLiteral("BeneficioRepartir"), 0.0},
                  {QStringLiteral("VentasPor"), QStringLiteral("5")}});
    f.addFunding({.tipo = 2, .concepto = QStringLiteral("Capital"), .importe = M("10000"), .mes = 1});
    f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("24000"), .mes = 1, .plazo = 48});
    f.addExpense({.importe = M("30000")});
    const qint64 p = f.addProduct(QStringLiteral("Camisa"));
    f.addPrice({.product = p, .compra = M("6"), .venta = M("10")});
    f.addSales({.product = p, .year = 1, .months = PlanFixture::each(0)});
    f.addSales({.product = p, .year = 2, .months = PlanFixture::each(1000)});
}

const Finding *findingOf(const PlanDiagnosis &d, DiagnosisCheck check)
{
    for (const Finding &f : d.findings)
        if (f.check == check)
            return &f;
    return nullptr;
}

} // namespace

void TestDiagnosis::startThatRunsOutOfCash()
{
    PlanFixture f;
    fillPlan(f);
    Tables t(f);
    auto &table = dynamic_cast<TDiagnostico &>(t(39));
    const PlanDiagnosis &d = table.diagnosis();
    QVERIFY(d.blocks());
    QCOMPARE(findingOf(d, DiagnosisCheck::NegativeCash)->severity, Severity::Blocks);
    QCOMPARE(findingOf(d, DiagnosisCheck::EquityAgainstCapital)->severity, Severity::Blocks);
    const Finding *early = findingOf(d, DiagnosisCheck::InstalmentsBeforeSales);
    QCOMPARE(early->severity, Severity::Warns);
    QVERIFY2(early->text.startsWith(QStringLiteral("Se pagan 12 cuotas de préstamos (6.000\u00A0€ en total)")), qPrintable(early->text));
    // Without investments there is no contribution to measure.
    QCOMPARE(findingOf(d, DiagnosisCheck::OwnersContribution)->severity, Severity::Passes);
    // The table's first finding is one that blocks.
    QCOMPARE(textAt(table, 0, 0), QStringLiteral("Comprobación"));
    QCOMPARE(textAt(table, 1, 0), QStringLiteral("Resultado"));
    QCOMPARE(textAt(table, 1, 1), QStringLiteral("Bloquea"));
    QCOMPARE(table.GetCell(0, 1).LineKind, int(SubtotalLine));
    const int last = table.RowCount() - 1;
    QCOMPARE(textAt(table, 0, last), d.summary());
    QVERIFY2(d.summary().startsWith(QStringLiteral("2 comprobaciones bloquean el plan")), qPrintable(d.summary()));
}

void TestDiagnosis::linesBelongToTheirFindings()
{
    PlanFixture f;
    fillPlan(f);
    Tables t(f);
    auto &table = dynamic_cast<TDiagnostico &>(t(39));
    const PlanDiagnosis &d = table.diagnosis();
    QVERIFY(!table.findingAtRow(0));                    // the header
    QVERIFY(!table.findingAtRow(table.RowCount() - 1)); // the summary
    QVERIFY(!table.findingAtRow(table.RowCount()));
    QVERIFY(!table.findingAtRow(-1));
    // Each finding's lines: its title with its weight, its sentence, what to change; every line
    // short enough to print within a page.
    int row = 1;
    for (const Finding &finding : d.findings) {
        QCOMPARE(textAt(table, 0, row), finding.title);
        QCOMPARE(table.findingAtRow(row), &finding);
        QString sentence;
        for (++row; row < table.RowCount() - 1 && table.GetCell(0, row).LineKind == NormalLine; ++row) {
            QCOMPARE(table.findingAtRow(row), &finding);
            const QString line = textAt(table, 0, row);
            QVERIFY2(line.size() <= TDiagnostico::LineLength, qPrintable(line));
            sentence += (sentence.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
        QVERIFY2(sentence.startsWith(finding.text), qPrintable(sentence));
        if (!finding.change.isEmpty())
            QVERIFY2(sentence.endsWith(QStringLiteral(": ") + finding.change), qPrintable(sentence));
    }
    QCOMPARE(row, table.RowCount() - 1);
}

void TestDiagnosis::thresholdsOfThePlan()
{
    PlanFixture f;
    fillPlan(f);
    {
        const DiagnosisSettings s = DiagnosisSettings::read(f.db());
        QCOMPARE(s.minCoverage, DiagnosisSettings::DefaultCoverage);
        QCOMPARE(s.minContribution, DiagnosisSettings::DefaultContribution);
    }
    f.setCompany({{QStringLiteral("CoberturaMínima"), 2.5}, {QStringLiteral("AportaciónMínima"), 40.0}});
    const DiagnosisSettings s = DiagnosisSettings::read(f.db());
    QCOMPARE(s.minCoverage, 2.5);
    QCOMPARE(s.minContribution, 40.0);
    Tables t(f);
    auto &table = dynamic_cast<TDiagnostico &>(t(39));
    const Finding *coverage = findingOf(table.diagnosis(), DiagnosisCheck::DebtCoverage);
    QVERIFY2(coverage->text.contains(QStringLiteral("mínimo de 2,50")), qPrintable(coverage->text));
}

void TestDiagnosis::damagedThresholdIsAnError()
{
    PlanFixture f;
    fillPlan(f);
    f.db().exec(QStringLiteral("UPDATE Empresa SET \"CoberturaMínima\" = 0.5"));
    Tables t(f);
    try {
        t.mgr.GetTable(39, true);
        QFAIL("a coverage of 0,5 was taken");
    } catch (const CalcError &e) {
        QCOMPARE(e.message(), QStringLiteral("La cobertura mínima del servicio de la deuda debe estar entre 1 y 5; se ha indicado 0,5."));
    }
}

void TestDiagnosis::planWithoutTheThresholdsOpensWithDefaults()
{
    // A plan written before the thresholds existed: its Empresa row has neither field.
    TestPlan p;
    const QString path = writePlanFile(p.path(QStringLiteral("anterior.vtx")), [](Database &db) {
        for (const char *field : {"CoberturaMínima", "AportaciónMínima"})
            db.exec(QStringLiteral("ALTER TABLE Empresa DROP COLUMN \"%1\"").arg(QString::fromUtf8(field)));
    });
    QVERIFY(p.file->OpenFile(path));
    const DiagnosisSettings s = DiagnosisSettings::read(p.dtm->database());
    QCOMPARE(s.minCoverage, 1.2);
    QCOMPARE(s.minContribution, 25.0);
    TTablesMgr mgr(*p.dtm);
    mgr.CreateTables();
    auto *table = dynamic_cast<TDiagnostico *>(mgr.GetTable(39, true));
    QVERIFY(table);
    QCOMPARE(int(table->diagnosis().findings.size()), 8);
}

QTEST_GUILESS_MAIN(TestDiagnosis)
#include "tst_diagnosis.moc"
