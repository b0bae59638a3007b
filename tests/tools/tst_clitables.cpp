// The statements through the command-line tool: "tables" and "table" as a script reads them.

#include "clirun.h"
#include "planfiles.h"
#include "sqlitedb.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace veltaro;
using veltaro::test::CliRun;
using veltaro::test::fileDigest;
using veltaro::test::runCli;

namespace {

// Prepares sql, binds each value of params to its ? placeholders in order, and runs the statement
// once.
void run(Database &db, const QString &sql, const QVariantList &params)
{
    Statement s = db.prepare(sql);
    s.bindAll(params);
    s.run();
}

// A plan starting in January 2027 that sells 10 shirts at 19,99 every month (bought at 8),
// with a loan of 6 000 over 24 months (IdFinanciación 1).
QString writeShopPlan(const QString &path)
{
    // The callback fills the new plan's database; the string returned is what the tests pass to
    // the tool as the plan.
    return test::writePlanFile(path, [](Database &db) {
        // Three years from January 2027, so every yearly table has the columns 2027, 2028 and
        // 2029.
        db.exec(QStringLiteral("UPDATE Empresa SET Mes = 1, \"Año\" = 2027, AñosPlan = 3, DecimalesMoneda = 2, "
                               "SimboloMoneda = 1, VentasPor = '1', PreciosPor = NULL"));
        // The semicolon in the name matters: the CSV output separates fields with ';', so
        // tableAsCsvAndText expects this name quoted.
        run(db, QStringLiteral("INSERT INTO Producto (IdProducto, Nombre, Orden, EnImportes) VALUES (?, ?, ?, ?)"),
            {1, QStringLiteral("Camisa; lino"), 1, 0});
        // Amounts are stored in ten-thousandths: 80000 is the purchase price 8 and 199900 the sale
        // price 19,99.
        run(db, QStringLiteral("INSERT INTO Precio (IdPrecio, IdProducto, Compra, Venta, IVA, StockInicial, PeriodoPago, "
                               "PeriodoCobro, PerMedAlmacen) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0)"),
            {1, 1, qint64(80000), qint64(199900), 21.0});
        // Ten units in each of the twelve months of year 1: 10 × 12 × 19,99 = 2 398,80, the Ventas
        // figure the JSON and CSV checks expect.
        run(db, QStringLiteral("INSERT INTO Venta (IdVenta, IdProducto, \"Año\", Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, "
                               "Mes8, Mes9, Mes10, Mes11, Mes12) VALUES (?, ?, 1, 10, 10, 10, 10, 10, 10, 10, 10, 10, "
                               "10, 10, 10)"),
            {1, 1});
        // 60000000 is the 6 000 lent and 2500000 a monthly instalment of 250, that is 6 000 / 24
        // with no interest.
        run(db, QStringLiteral("INSERT INTO Financiación (IdFinanciación, IdTipoFinanciación, Concepto, Importe, Mes, "
                               "Plazo, \"Interés\", Cuota) VALUES (?, 1, ?, ?, 1, 24, 0, ?)"),
            {1, QStringLiteral("Préstamo"), qint64(60000000), qint64(2500000)});
    });
}

} // namespace

// The tests share one plan in a temporary directory, written once by initTestCase and removed with
// the directory.
class TestCliTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tableAsJson();
    void tableAsCsvAndText();
    void tablesList();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
    QString m_plan;
};

void TestCliTables::initTestCase()
{
    // Each test only reads this plan, and tableAsJson proves that reading it leaves the file
    // unchanged.
    m_plan = writeShopPlan(m_dir.filePath(QStringLiteral("tienda.vtx")));
}

void TestCliTables::tableAsJson()
{
    // The digest is taken before the run so the end of the test can show the tool wrote nothing.
    const QByteArray before = fileDigest(m_plan);
    const CliRun r = runCli({QStringLiteral("table"), m_plan, QStringLiteral("7"), QStringLiteral("--json")});
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    // error receives the parse result, so broken output fails the NoError check instead of
    // yielding an empty object.
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o.value(QStringLiteral("id")).toInt(), 7);
    QCOMPARE(o.value(QStringLiteral("key")).toInt(), 0);
    QCOMPARE(o.value(QStringLiteral("title")).toString(), QStringLiteral("Cuenta de Resultados"));
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    // Twelve rows: the heading row, then the lines of the income statement down to the profit
    // after tax.
    QCOMPARE(rows.size(), 12);
    const QJsonArray header = rows.at(0).toArray();
    // Four cells: the label column and one per plan year, with 2027 in the second.
    QCOMPARE(header.size(), 4);
    QCOMPARE(header.at(1).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("2027"));
    QCOMPARE(header.at(1).toObject().value(QStringLiteral("kind")).toInt(), 1);
    QCOMPARE(header.at(1).toObject().value(QStringLiteral("align")).toInt(), 2);
    const QJsonArray sales = rows.at(1).toArray();
    QCOMPARE(sales.at(0).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Ventas"));
    const QJsonObject year1 = sales.at(1).toObject();
    // 10 units × 12 months × 19,99 = 2 398,8; the text form uses Spanish separators and the euro
    // sign.
    QCOMPARE(year1.value(QStringLiteral("value")).toDouble(), 2398.8);
    QCOMPARE(year1.value(QStringLiteral("text")).toString(), QStringLiteral("2.398,80 €"));
    QCOMPARE(year1.value(QStringLiteral("align")).toInt(), 1);
    // The amount is written exactly, not as a floating-point approximation.
    QVERIFY(r.out.contains(QStringLiteral("\"value\":2398.8,")));
    // The heading row's figures are empty texts.
    const QJsonArray heading = rows.at(4).toArray();
    QCOMPARE(heading.at(0).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Costes fijos"));
    QCOMPARE(heading.at(1).toObject().value(QStringLiteral("text")).toString(), QString());
    const QJsonArray last = rows.last().toArray();
    QCOMPARE(last.at(0).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Beneficio después de impuestos"));
    QCOMPARE(last.at(0).toObject().value(QStringLiteral("kind")).toInt(), 1);
    // Reading a plan never writes to it.
    QCOMPARE(fileDigest(m_plan), before);
    QVERIFY(!QFile::exists(m_plan + QStringLiteral(".bak")));

    // Table 28 is read per loan; --key 1 picks the row with IdFinanciación 1 written by
    // writeShopPlan.
    const CliRun loan = runCli({QStringLiteral("table"), m_plan, QStringLiteral("28"), QStringLiteral("--key"),
                          QStringLiteral("1"), QStringLiteral("--json")});
    QCOMPARE(loan.status, 0);
    const QJsonObject schedule = QJsonDocument::fromJson(loan.out.toUtf8()).object();
    QCOMPARE(schedule.value(QStringLiteral("key")).toInt(), 1);
    QCOMPARE(schedule.value(QStringLiteral("title")).toString(), QStringLiteral("Préstamo"));
    // Twenty-six rows for the 24-month loan; the last, read as the total, has a null value in its
    // sixth cell.
    QCOMPARE(schedule.value(QStringLiteral("rows")).toArray().size(), 26);
    const QJsonArray total = schedule.value(QStringLiteral("rows")).toArray().last().toArray();
    QVERIFY(total.at(5).toObject().value(QStringLiteral("value")).isNull());
}

void TestCliTables::tableAsCsvAndText()
{
    // SkipEmptyParts drops the empty piece after the final newline, so lines.last() is the totals
    // row.
    const CliRun csv = runCli({QStringLiteral("table"), m_plan, QStringLiteral("3"), QStringLiteral("--csv")});
    QCOMPARE(csv.status, 0);
    const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("Año;2027;2028;2029"));
    QCOMPARE(lines.at(1), QStringLiteral("\"Camisa; lino\";2.398,80 €;2.398,80 €;2.398,80 €"));
    // The totals equal the single product's line because the plan has only one product.
    QCOMPARE(lines.last(), QStringLiteral("Totales;2.398,80 €;2.398,80 €;2.398,80 €"));

    // With neither --json nor --csv the tool writes plain text: the title on its own line, then
    // indented lines such as the loan.
    const CliRun text = runCli({QStringLiteral("table"), m_plan, QStringLiteral("8")});
    QCOMPARE(text.status, 0);
    QVERIFY(text.out.startsWith(QStringLiteral("Balance de Situación\n")));
    QVERIFY(text.out.contains(QStringLiteral("\n  Préstamo ")));
    QVERIFY(text.out.contains(QStringLiteral("\nTOTAL PASIVO ")));
}

void TestCliTables::tablesList()
{
    const CliRun r = runCli({QStringLiteral("tables"), m_plan, QStringLiteral("--json")});
    QCOMPARE(r.status, 0);
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    // Thirty-two entries in all; the first is table 0 and the last is table 28 with key 1.
    QCOMPARE(list.size(), 3 * 3 + 22 + 1);
    const QJsonObject first = list.first().toObject();
    QCOMPARE(first.value(QStringLiteral("id")).toInt(), 0);
    QCOMPARE(first.value(QStringLiteral("shortTitle")).toString(), QStringLiteral("Año 2027 (en unidades)"));
    const QJsonObject loan = list.last().toObject();
    QCOMPARE(loan.value(QStringLiteral("id")).toInt(), 28);
    QCOMPARE(loan.value(QStringLiteral("key")).toInt(), 1);
    QCOMPARE(loan.value(QStringLiteral("hasChart")).toBool(), false);

    const CliRun text = runCli({QStringLiteral("tables"), m_plan});
    QCOMPARE(text.status, 0);
    // The text listing has one tab-separated line per table: id, key, two sí/no flags and two
    // titles.
    QVERIFY(text.out.contains(QStringLiteral("\n4\t0\tno\tsí\tVentas totales\tVentas totales\n")));
    // The viability analysis, after the ratios.
    QVERIFY(text.out.contains(QStringLiteral("\n15\t0\tsí\tno\tAnálisis de Ratios\tAnálisis de Ratios\n31\t0\tsí\tno\t"
                                             "Umbral de rentabilidad\tUmbral de rentabilidad\n")));
    QVERIFY(text.out.contains(QStringLiteral("\n34\t0\tsí\tno\tEscenarios\tEscenarios\n")));
}

void TestCliTables::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 2 marks a command that cannot be understood (missing or bad id, both formats, bad
    // key); status 1 a valid command the plan or file cannot satisfy.
    QTest::newRow("no id") << QStringList({"table", "PLAN"}) << 2 << "table necesita un plan";
    // The tool went on saying "de 0 a 30" after the catalogue had grown to 35.
    QTest::newRow("id outside the catalogue") << QStringList({"table", "PLAN", "29"}) << 2
                                              << "No existe la tabla 29: los números de tabla van de 0 a 28 y de 30 a 39.";
    // Only the start of the message is matched for an id past the last one.
    QTest::newRow("id past the catalogue") << QStringList({"table", "PLAN", "40"}) << 2 << "No existe la tabla 40";
    QTest::newRow("id not a number") << QStringList({"table", "PLAN", "balance"}) << 2 << "No existe la tabla balance";
    QTest::newRow("both forms") << QStringList({"table", "PLAN", "7", "--json", "--csv"}) << 2 << "no ambos";
    QTest::newRow("key not a number") << QStringList({"table", "PLAN", "28", "--key", "x"}) << 2 << "La clave x";
    QTest::newRow("no such schedule") << QStringList({"table", "PLAN", "30"}) << 1 << "El plan no tiene la tabla 30.";
    QTest::newRow("no such key") << QStringList({"table", "PLAN", "28", "--key", "7"}) << 1
                                 << "El plan no tiene la tabla 28 con la clave 7.";
    QTest::newRow("a year beyond the plan") << QStringList({"table", "PLAN", "27"}) << 1 << "El plan no tiene la tabla 27.";
    QTest::newRow("missing plan") << QStringList({"tables", "/no/existe.vtx"}) << 1 << "Archivo no encontrado:";
}

void TestCliTables::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // PLAN is replaced by the shared plan's path; the missing-plan row has no PLAN and keeps its
    // nonexistent path.
    args.replaceInStrings(QStringLiteral("PLAN"), m_plan);
    const CliRun r = runCli(args);
    QCOMPARE(r.status, status);
    // QFAIL prints the whole stderr, so a change of wording shows the message actually written.
    if (!r.err.contains(message))
        QFAIL(qPrintable(QStringLiteral("stderr was: ") + r.err));
}

QTEST_GUILESS_MAIN(TestCliTables)
#include "tst_clitables.moc"
