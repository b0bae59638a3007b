/*
 * Runs the command-line tool through runCli, which returns its exit status, standard output and
 * standard error, and checks all three. The first tests create a plan with new and read it back
 * with info, both as JSON and as text. File digests taken before and after show that info leaves
 * the plan untouched. The failure rows pair argument lists with the expected status and error
 * text.
 */
#include "clirun.h"
#include "planfiles.h"
#include "testplan.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace veltaro;
using veltaro::test::CliRun;
using veltaro::test::fileDigest;
using veltaro::test::runCli;

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newThenInfoJson();
    void infoText();
    void help();
    void failures_data();
    void failures();
};

void TestCli::newThenInfoJson()
{
    QTemporaryDir dir;
    const QString plan = dir.filePath(QStringLiteral("nuevo.vtx"));
    const CliRun created = runCli({QStringLiteral("new"), plan});
    QCOMPARE(created.status, 0);
    QVERIFY(QFile::exists(plan));
    const QByteArray before = fileDigest(plan);

    const CliRun info = runCli({QStringLiteral("info"), plan, QStringLiteral("--json")});
    QCOMPARE(info.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(info.out.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("format")).toString(), QStringLiteral("3.4"));
    // A new plan starts in January of next year with three plan years.
    QCOMPARE(o.value(QStringLiteral("years")).toInt(), 3);
    QCOMPARE(o.value(QStringLiteral("startMonth")).toInt(), 1);
    QCOMPARE(o.value(QStringLiteral("startYear")).toInt(), QDate::currentDate().year() + 1);
    const QJsonObject tables = o.value(QStringLiteral("tables")).toObject();
    // The table map must have one entry per table in planSchema, with one Empresa row and eight
    // Periodicidad rows.
    QCOMPARE(tables.size(), planSchema().size());
    QCOMPARE(tables.value(QStringLiteral("Empresa")).toInt(), 1);
    QCOMPARE(tables.value(QStringLiteral("Periodicidad")).toInt(), 8);
    // Reading a plan never writes to it.
    QCOMPARE(fileDigest(plan), before);
    // No .bak copy appears either.
    QVERIFY(!QFile::exists(plan + QStringLiteral(".bak")));
}

void TestCli::infoText()
{
    QTemporaryDir dir;
    // The callback sets the company name and an October 2027 start before the file is written, so
    // info's text can be matched line by line.
    const QString plan = test::writePlanFile(dir.filePath(QStringLiteral("p.vtx")), [](Database &db) {
        db.exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Moda Qvo', Mes = 10, \"Año\" = 2027"));
    });
    const CliRun info = runCli({QStringLiteral("info"), plan});
    QCOMPARE(info.status, 0);
    QVERIFY(info.out.contains(QStringLiteral("Empresa: Moda Qvo\n")));
    QVERIFY(info.out.contains(QStringLiteral("Inicio: Octubre 2027\n")));
    // Only a chapter line's label with its two-space indent is checked, not its value.
    QVERIFY(info.out.contains(QStringLiteral("  Capítulo: ")));
}

void TestCli::help()
{
    const CliRun r = runCli({QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Uso: veltaro-cli")));
    // The help lists the result tables as 0 to 28 and 30 to 39; the export tests expect table 29
    // to be refused.
    QVERIFY(r.out.contains(QStringLiteral("ID es el número de una tabla de resultados (van de 0 a 28 y de 30 a 39)")));
    // Help goes entirely to standard output, with status 0.
    QVERIFY(r.err.isEmpty());
}

void TestCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 2 marks wrong usage. Status 1 marks a plan that is missing or not a plan, or a new
    // file that cannot be written.
    QTest::newRow("no command") << QStringList() << 2 << "Uso:";
    QTest::newRow("unknown command") << QStringList({"borrar"}) << 2 << "Orden desconocida: borrar";
    QTest::newRow("info without plan") << QStringList({"info"}) << 2 << "info necesita un plan.";
    QTest::newRow("missing plan") << QStringList({"info", "/no/existe.vtx"}) << 1 << "Archivo no encontrado:";
    QTest::newRow("not a plan") << QStringList({"info", "/etc/hostname"}) << 1 << "Archivo no válido";
    QTest::newRow("new into a missing folder") << QStringList({"new", "/no/existe/plan.vtx"}) << 1 << "No se pudo escribir";
}

void TestCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun r = runCli(args);
    QCOMPARE(r.status, status);
    // QFAIL with the captured standard error makes a failing row show what the tool actually
    // printed.
    if (!r.err.contains(message))
        QFAIL(qPrintable(QStringLiteral("stderr was: ") + r.err));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
