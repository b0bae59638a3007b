// The exports of single tables and charts through the command-line tool, on the sample plan.

#include "clirun.h"
#include "documentreaders.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using veltaro::test::CliRun;
using veltaro::test::runCli;

namespace {

// The sample plan is found relative to the folder named by VELTARO_TEST_BIN. If the variable is
// unset, the path is taken relative to the current directory.
QString samplePlan()
{
    return QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("../share/veltaro/Qvo Moda.vtx"));
}

// Returns the file's bytes, or an empty array when it cannot be opened. A missing output then
// fails the checks that follow.
QByteArray read(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestCliExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableToSpreadsheet();
    void chartToSvgAndPng();
    void chartToPresentation();
    void wholePlan();
    void refusals_data();
    void refusals();
    void unwritableFolder();
};

void TestCliExport::tableToSpreadsheet()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cuenta.xlsx"));
    // Table 7 is exported alone to a spreadsheet. An .xlsx file is a ZIP archive, whose bytes
    // begin with "PK".
    const CliRun r = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--xlsx"), out, QStringLiteral("--table"), QStringLiteral("7")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray bytes = read(out);
    QVERIFY(bytes.startsWith("PK"));
    // Schedules are told apart by their key.
    const QString schedule = dir.filePath(QStringLiteral("prestamo.xlsx"));
    // Table 28 takes --key to pick one schedule. Key 2 exists in the sample plan, while key 99 on
    // table 30 is refused in the rows below.
    const CliRun s = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--xlsx"), schedule, QStringLiteral("--table"),
                       QStringLiteral("28"), QStringLiteral("--key"), QStringLiteral("2")});
    QVERIFY2(s.status == 0, qPrintable(s.err));
    QVERIFY(QFile::exists(schedule));
}

void TestCliExport::chartToSvgAndPng()
{
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("tesoreria.svg"));
    const QString png = dir.filePath(QStringLiteral("tesoreria.png"));
    // One run writes both the SVG and the PNG of chart 6.
    const CliRun r = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--chart"), QStringLiteral("6"), QStringLiteral("--svg"), svg,
                       QStringLiteral("--png"), png});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QXmlStreamReader xml(read(svg));
    QStringList texts;
    QString root;
    // The first start element gives the root name, and the trimmed content of each text element is
    // collected.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty())
            root = xml.name().toString();
        if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText().trimmed();
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(root, QStringLiteral("svg"));
    QVERIFY(texts.contains(QStringLiteral("Previsiones de Tesorería anuales")));
    QVERIFY(texts.contains(QStringLiteral("Cobros")));
    // A PNG of the chart at twice its 500 × 300: width and height from its header.
    const QByteArray picture = read(png);
    QVERIFY(picture.startsWith("\x89PNG"));
    // In a PNG the 8-byte signature is followed by the IHDR chunk's 4-byte length and 4-byte type.
    // Width and height are therefore big-endian 32-bit values at offsets 16 and 20.
    QCOMPARE(qFromBigEndian<quint32>(picture.constData() + 16), 1000u);
    QCOMPARE(qFromBigEndian<quint32>(picture.constData() + 20), 600u);
}

void TestCliExport::chartToPresentation()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("activo.pptx"));
    const CliRun r = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--chart"), QStringLiteral("10"), QStringLiteral("--pptx"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The chart part's name appears among the archive's bytes, so a plain byte search shows the
    // presentation holds a chart part.
    QVERIFY(read(out).contains("ppt/charts/chart1.xml"));
}

void TestCliExport::wholePlan()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    const QString rtf = dir.filePath(QStringLiteral("plan.rtf"));
    const QString pptx = dir.filePath(QStringLiteral("plan.pptx"));
    // One run writes the whole plan as both PDF and RTF.
    const CliRun r = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--pdf"), pdf, QStringLiteral("--rtf"), rtf});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The title, the author and a page count of at least 20 are read from the PDF's document
    // information.
    const QMap<QString, QString> info = veltaro::test::pdfInfo(pdf);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Plan de empresa de Qvo Moda"));
    QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Lucía Ferrer y Marcos Gil"));
    QVERIFY(info.value(QStringLiteral("Pages")).toInt() >= 20);
    const QString text = veltaro::test::pdfText(pdf);
    // Section headings, statement titles, a loan name and both indexes must appear in the
    // extracted text. A failing row reports the missing string.
    for (const char *expected : {"1 Resumen ejecutivo", "9.3 Cuenta de resultados previsional", "Cuenta de Resultados", "Balance de Situación",
                                 "Préstamo ICO emprendedores", "INDICE DE CONTENIDOS", "INDICE DE FIGURAS"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(read(rtf).startsWith("{\\rtf1"));

    // --all asks for the whole plan as a presentation. The refusal rows show it is rejected
    // without --pptx.
    const CliRun p = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--pptx"), pptx, QStringLiteral("--all")});
    QVERIFY2(p.status == 0, qPrintable(p.err));
    // Each slide's part is named twice in the archive (its entry and the directory).
    const int slides = int(read(pptx).count("ppt/slides/slide")) / 2;
    // The slide count must exceed 2 + 23 + 18, that is 43.
    QVERIFY2(slides > 2 + 23 + 18, qPrintable(QString::number(slides)));
    // Statements too tall for a slide are named on standard error.
    QVERIFY2(p.err.contains(QStringLiteral("demasiado alta")), qPrintable(p.err));
}

void TestCliExport::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 1 is for requests that are well formed but that this plan cannot meet, such as table
    // 7 having no chart or no schedule having key 99. Status 2 is for argument combinations the
    // tool rejects outright.
    QTest::newRow("a table without chart") << QStringList{"--chart", "7", "--svg", "x.svg"} << 1 << "no tiene gráfico";
    QTest::newRow("no such table") << QStringList{"--xlsx", "x.xlsx", "--table", "29"} << 2 << "No existe la tabla 29";
    QTest::newRow("table and chart together") << QStringList{"--xlsx", "x.xlsx", "--chart", "6"} << 2 << "Use export";
    QTest::newRow("no output") << QStringList{"--table", "7"} << 2 << "Use export";
    QTest::newRow("the whole plan and a table") << QStringList{"--pdf", "x.pdf", "--table", "7"} << 2 << "plan completo";
    // Asking for a PDF and a presentation together is refused with the whole-plan message.
    QTest::newRow("a presentation of what") << QStringList{"--pdf", "x.pdf", "--pptx", "x.pptx"} << 2 << "plan completo";
    QTest::newRow("all without a presentation") << QStringList{"--all"} << 2 << "plan completo";
    QTest::newRow("a key no schedule has") << QStringList{"--xlsx", "x.xlsx", "--table", "30", "--key", "99"} << 1 << "con la clave 99";
}

void TestCliExport::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The temporary folder becomes the current directory. The final count requires it to hold no
    // files, hidden ones included, after the refusal.
    QDir::setCurrent(dir.path());
    const CliRun r = runCli(QStringList{QStringLiteral("export"), samplePlan()} + args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void TestCliExport::unwritableFolder()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("no-existe/cuenta.xlsx"));
    const CliRun r = runCli({QStringLiteral("export"), samplePlan(), QStringLiteral("--xlsx"), out, QStringLiteral("--table"), QStringLiteral("7")});
    // A missing parent folder for the output gives status 1 and names the missing folder.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("No existe la carpeta")), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cliexport.moc"
