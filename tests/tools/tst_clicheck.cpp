// "veltaro-cli check": the plan's diagnosis as a script reads it, and its exit status.

#include "clirun.h"
#include "documentreaders.h"
#include "planfiles.h"
#include "sqlitedb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace veltaro;
using veltaro::test::CliRun;
using veltaro::test::fileDigest;
using veltaro::test::runCli;

class TestCliCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // initTestCase runs once before the other slots, so the short-of-cash plan is written a single
    // time into m_dir and shared by the tests.
    void initTestCase();
    void soundPlanPasses();
    void planThatRunsOutOfCashIsBlocked();
    void failures_data();
    void failures();

private:
    // Owned by the test object, so the folder and the plan in it last until every slot has run.
    QTemporaryDir m_dir;
    QString m_shortOfCash;
};

void TestCliCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A plan that spends 50.000 in its first month with nothing coming in.
    m_shortOfCash = test::writePlanFile(m_dir.filePath(QStringLiteral("sin caja.vtx")), [](Database &db) {
        // Starts in January 2027 with three plan years, which gives the 36 negative months the
        // blocked result reports.
        db.exec(QStringLiteral("UPDATE Empresa SET Mes = 1, \"Año\" = 2027, AñosPlan = 3"));
        Statement s = db.prepare(QStringLiteral("INSERT INTO Gasto (IdGrupoGasto, IdPeriodicidad, Nombre, Importe, IVA, Mes, "
                                                "PlazoPago) VALUES (2, 1, ?, ?, 0, 1, 0)"));
        // The amount is bound as a 64-bit integer: 500000000 here is reported by the check as
        // -50.000 €.
        s.bindAll({QStringLiteral("Reforma"), qint64(500000000)});
        s.run();
    });
}

void TestCliCheck::soundPlanPasses()
{
    const QString sample = test::samplePlanPath();
    const QByteArray before = fileDigest(sample);
    const CliRun r = runCli({QStringLiteral("check"), sample});
    // The tool's whole output is printed if the sample plan unexpectedly fails.
    QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.startsWith(QStringLiteral("Diagnóstico del plan: ")));
    QVERIFY2(r.out.contains(QStringLiteral("Ninguna comprobación bloquea el plan")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("[correcto] Tesorería a fin de mes")));
    // Checking never changes the plan.
    QCOMPARE(fileDigest(sample), before);
}

void TestCliCheck::planThatRunsOutOfCashIsBlocked()
{
    const CliRun text = runCli({QStringLiteral("check"), m_shortOfCash});
    // Status 1 means the diagnosis blocks the plan. The text names the check, gives its reason
    // with the count of negative months, and says in which panel to make changes.
    QCOMPARE(text.status, 1);
    QVERIFY2(text.out.contains(QStringLiteral("[bloquea] Tesorería a fin de mes\n  La tesorería termina en negativo en 36 meses;")),
             qPrintable(text.out));
    QVERIFY(text.out.contains(QStringLiteral("Qué cambiar (en «Financiación»): ")));

    const CliRun json = runCli({QStringLiteral("check"), m_shortOfCash, QStringLiteral("--json")});
    QCOMPARE(json.status, 1);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o.value(QStringLiteral("blocks")).toBool(), true);
    // The JSON also reports the thresholds used, 1.2 and 25, and lists eight findings with the
    // cash check first.
    QCOMPARE(o.value(QStringLiteral("minCoverage")).toDouble(), 1.2);
    QCOMPARE(o.value(QStringLiteral("minContribution")).toDouble(), 25.0);
    const QJsonArray findings = o.value(QStringLiteral("findings")).toArray();
    QCOMPARE(findings.size(), 8);
    const QJsonObject first = findings.first().toObject();
    QCOMPARE(first.value(QStringLiteral("check")).toString(), QStringLiteral("tesoreria"));
    QCOMPARE(first.value(QStringLiteral("severity")).toString(), QStringLiteral("bloquea"));
    QCOMPARE(first.value(QStringLiteral("panel")).toString(), QStringLiteral("Financiación"));
    QVERIFY(first.value(QStringLiteral("text")).toString().contains(QStringLiteral("-50.000\u00A0€")));
    QStringList severities;
    for (const QJsonValue &f : findings)
        severities << f.toObject().value(QStringLiteral("severity")).toString();
    // Every finding must carry a severity; a missing key would read as an empty string here.
    QVERIFY(!severities.contains(QString()));
}

void TestCliCheck::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 2 covers both argument errors and files that cannot be opened as plans.
    QTest::newRow("no plan") << QStringList({"check"}) << 2 << "check necesita un plan.";
    QTest::newRow("one plan too many") << QStringList({"check", "a.vtx", "b.vtx"}) << 2 << "Argumento de más: b.vtx";
    // A plan that cannot be read is told apart from one the diagnosis blocks.
    QTest::newRow("not a plan") << QStringList({"check", "/etc/hostname"}) << 2 << "Archivo no válido";
    // The empty message matches any standard error, so this row checks only the status and the
    // empty output.
    QTest::newRow("no such file") << QStringList({"check", "/nonexistent/plan.vtx"}) << 2 << "";
}

void TestCliCheck::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun r = runCli(args);
    QCOMPARE(r.status, status);
    // Failures print nothing to standard output, which carries only diagnoses.
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_clicheck.moc"
