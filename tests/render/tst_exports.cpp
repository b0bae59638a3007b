// Tables written to spreadsheets and charts to presentation slides, read back with a real reader.

#include "exportfile.h"
#include "fixedtable.h"
#include "planfixture.h"
#include "pptxexport.h"
#include "pptxwriter.h"
#include "ttableconfig.h"
#include "xlsxexport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Fixture = TablesFixture;

// The workbook as openpyxl reads it: per sheet, its cells by coordinate with value, number
// format, fill colour, bold and whether a border is drawn.
// A Python that reads spreadsheets (python3-openpyxl); empty when there is none. A Python of the
// user's own may come first on the path without the system's packages.
QString pythonWithOpenpyxl()
{
    // The lambda runs only on the first call and the static keeps its result, so later calls from
    // initTestCase and every readWorkbook reuse the answer instead of starting processes again.
    // Candidates are tried in order and the first one that imports openpyxl wins.
    static const QString found = [] {
        for (const QString &candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
            QProcess p;
            p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            // A candidate counts only if it finished within 30 s, exited normally and returned 0.
            // A missing executable fails waitForFinished, and a Python without the package exits
            // non-zero, so in both cases the loop moves on to the next candidate.
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return candidate;
        }
        // No candidate could import the package. initTestCase turns this empty string into
        // m_openpyxl == false.
        return QString();
    }();
    return found;
}

// Runs the embedded script on the workbook at path and parses the JSON it prints. On a timeout or
// a non-zero exit it returns an empty object, so a caller's value("sheets").toArray() is empty and
// its comparisons fail instead of crashing.
QJsonObject readWorkbook(const QString &path)
{
    // The script leaves out every cell that has no value and no fill or an all-transparent fill,
    // so a coordinate missing from "cells" means an empty, unfilled cell. "fill" is reported only
    // for solid fills, "border" gives only the left edge's style, and "widthA" is column A's
    // width.
    static const char *script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and c.fill.fgColor.rgb in (None, "00000000"):
                continue
            cells[c.coordinate] = {"value": c.value, "format": c.number_format,
                                   "fill": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None,
                                   "bold": bool(c.font.b), "border": c.border.left.style}
    out["sheets"].append({"name": ws.title, "cells": cells, "widthA": ws.column_dimensions["A"].width})
print(json.dumps(out))
)PY";
    QProcess p;
    // The script goes in through -c and the workbook path becomes sys.argv[1]. Callers check
    // m_openpyxl first, because an empty program name cannot start.
    p.start(pythonWithOpenpyxl(), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    // A 60 s limit applies, and stderr is printed as a warning so that a Python traceback shows up
    // in the test log.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    // If stdout is not a JSON object, object() returns an empty one, with the same effect as a
    // failed run.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Loads every archive entry into memory, keyed by its name inside the zip. An archive that cannot
// be opened yields an empty map, and an entry that cannot be opened is left out, so contains()
// checks also catch unreadable parts.
QMap<QString, QByteArray> unzip(const QString &path)
{
    QMap<QString, QByteArray> parts;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    // goToFirstFile returns false for an archive with no entries, so the body never runs and the
    // map stays empty.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        if (f.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), f.readAll());
    }
    return parts;
}

// Every element's local name in document order; empty when the XML is not well formed.
QStringList elements(const QByteArray &xml)
{
    // qualifiedName keeps the prefix as written in the part, e.g. "c:ser" or "p:sldId", which is
    // the form the chart and slide checks compare against.
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement)
            out << r.qualifiedName().toString();
    }
    // A parse error anywhere discards the whole list, so presentationParts' isEmpty check flags a
    // malformed part as well as a part with no elements.
    return r.hasError() ? QStringList() : out;
}

// Table 15 has two year columns and one group of three lines; exported, they land in rows 4, 5 and
// 6. Margen (12.5 and -3) and Rentabilidad use "0.00%", Ventas is a subtotal line holding an
// amount and the text "n/d", and Rentabilidad's second value is undefined.
FixedTable percentTable(TTablesMgr &mgr)
{
    return FixedTable(mgr, 15, QStringLiteral("Análisis de Ratios"), {QStringLiteral("2027"), QStringLiteral("2028")},
                      {{QStringLiteral("Total"),
                        {{QStringLiteral("Margen"), {CellValue::number(12.5), CellValue::number(-3)}, QStringLiteral("0.00%"), NormalLine},
                         {QStringLiteral("Ventas"), {CellValue(Money::fromDouble(1234.5)), CellValue(QStringLiteral("n/d"))},
                          QStringLiteral("#,##0.00 €"), SubtotalLine},
                         {QStringLiteral("Rentabilidad"), {CellValue::number(4), CellValue::undefined()},
                          QStringLiteral("0.00%"), NormalLine}}}});
}

} // namespace

// QtTest runs the private slots in declaration order, and each foo_data slot supplies the rows for
// foo.
class TestExports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sheetNames_data();
    void sheetNames();
    void sameTableThreeTimes();
    void numberFormats_data();
    void numberFormats();
    void workbookAsASpreadsheetReadsIt();
    void spreadsheetNumbers_data();
    void spreadsheetNumbers();
    void yearsAndAmountsAreNumbers();
    void failedWritesLeaveNothing_data();
    void failedWritesLeaveNothing();
    void replacingKeepsNothingHalfWritten();
    void presentationParts();
    void spreadsheetsAndPlanFilesInOneProgram();
    void chartKindsOfSlides_data();
    void chartKindsOfSlides();
    void numberFormatLanguages_data();
    void numberFormatLanguages();
    void chartNumbersInTheVariantsFormat();
    void slideCounterPositions();

private:
    // Set once in initTestCase. Tests that need openpyxl skip, or stop after their in-memory
    // checks, while it is false.
    bool m_openpyxl = false;
};

void TestExports::initTestCase()
{
    // initTestCase runs before every other slot, so the flag is known before any test reads it.
    m_openpyxl = !pythonWithOpenpyxl().isEmpty();
}

// Each row gives a caption, the names already taken, and the expected sheet name: the caption's
// base plus the lowest free number, all within 31 characters.
void TestExports::sheetNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    // Nothing is taken, so the number 1 is appended to the whole caption.
    QTest::newRow("first") << "Cuenta de Resultados" << QStringList() << "Cuenta de Resultados1";
    // "balance1" in lower case still blocks 1 and "Balance3" blocks 3, so 2 is the first free
    // number.
    QTest::newRow("next free number") << "Balance" << QStringList{"balance1", "Balance3"} << "Balance2";
    // The caption is cut to its first 30 characters, "Previsiones de Ventas Mensuale", and "1"
    // makes 31.
    QTest::newRow("30 characters of the caption")
        << "Previsiones de Ventas Mensuales - Año 2027 (en unidades)" << QStringList() << "Previsiones de Ventas Mensuale1";
    // With 1 to 9 taken, the number 10 needs two digits, so the base drops to 29 characters
    // ("…Mensual") and the name is still 31 long.
    QTest::newRow("two-digit number stays within 31 characters")
        << "Previsiones de Ventas Mensuales - Año 2027"
        << QStringList{"Previsiones de Ventas Mensuale1", "Previsiones de Ventas Mensuale2", "Previsiones de Ventas Mensuale3",
                       "Previsiones de Ventas Mensuale4", "Previsiones de Ventas Mensuale5", "Previsiones de Ventas Mensuale6",
                       "Previsiones de Ventas Mensuale7", "Previsiones de Ventas Mensuale8", "Previsiones de Ventas Mensuale9"}
        << "Previsiones de Ventas Mensual10";
    // The '/', '[' and ']' characters are each replaced by '-', giving "Préstamo 1-2 -ICO-", and
    // then 1 is appended.
    QTest::newRow("characters a sheet may not hold") << "Préstamo 1/2 [ICO]" << QStringList() << "Préstamo 1-2 -ICO-1";
}

void TestExports::sheetNames()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    // The base comes from sheetBaseName and the number from nextSheetName. The length check below
    // applies to every row, whatever the expected string.
    const QString made = nextSheetName(sheetBaseName(caption), existing);
    QCOMPARE(made, name);
    QVERIFY(made.size() <= 31);
}

// Table 3's caption, "Previsiones de Ventas Anuales (en moneda)", is cut to 30 characters, which
// keeps the trailing space. Adding the same table three times therefore gives names ending in 1, 2
// and 3.
void TestExports::sameTableThreeTimes()
{
    Fixture f;
    f.addProducts(1);
    TResultTable &t = *f.mgr.GetTable(3, true);
    TXlsxWorkbook book;
    book.addTable(t);
    book.addTable(t);
    book.addTable(t);
    const QString base = QStringLiteral("Previsiones de Ventas Anuales ");
    QCOMPARE(book.sheetNames(), (QStringList{base + "1", base + "2", base + "3"}));
    // Without openpyxl only the in-memory names are checked.
    if (!m_openpyxl)
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ventas.xlsx"));
    book.save(path);
    const QJsonArray sheets = readWorkbook(path).value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 3);
    // The third sheet keeps its numbered name once it is saved to disk.
    QCOMPARE(sheets.at(2).toObject().value(QStringLiteral("name")).toString(), base + "3");
}

// Each row gives a mask, whether the spreadsheet shows it as a percent, and the expected format.
// Literal text around the digit placeholders becomes quoted text, and a '%' counts as a percent
// only when it stands alone at the end.
void TestExports::numberFormats_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("excel");
    QTest::newRow("amounts") << "###,##0" << false << "###,##0";
    QTest::newRow("symbol after") << "#,##0.00 €" << false << "#,##0.00\" €\"";
    // Worked example: "$" becomes "\"$\"", "($" and ")" are quoted around the second section's
    // digits, and the lone "-" section is quoted whole.
    QTest::newRow("symbol before, three sections") << "$#,##0;($#,##0);-" << false << "\"$\"#,##0;\"($\"#,##0\")\";\"-\"";
    QTest::newRow("percent shown by the spreadsheet") << "0.00%" << true << "0.00%";
    QTest::newRow("percent sign kept as text") << "0.0 %x" << false << "0.0\" %x\"";
    QTest::newRow("quoted text") << "0 \"uds.\"" << false << "0\" uds.\"";
    // A "%" after a space still counts as a percent. This is checked once while the rows are built
    // and has no expected format.
    QCOMPARE(isPercentFormat(QStringLiteral("0.00 %")), true);
}

void TestExports::numberFormats()
{
    QFETCH(QString, mask);
    QFETCH(bool, percent);
    QFETCH(QString, excel);
    QCOMPARE(isPercentFormat(mask), percent);
    // The row's percent flag, not isPercentFormat's result, is passed to excelNumberFormat.
    QCOMPARE(excelNumberFormat(mask, percent), excel);
}

// Writes percentTable with set colours and borders, reads it back with openpyxl, and checks
// positions, values, number formats, fills and borders cell by cell.
void TestExports::workbookAsASpreadsheetReadsIt()
{
    if (!m_openpyxl)
        QSKIP("python3-openpyxl is not installed");
    Fixture f;
    FixedTable t = percentTable(f.mgr);
    TTableConfig &cfg = t.GetConfig();
    // Normal lines get white, which the file stores as FFFFFFFF (B4).
    cfg.setColor(0x00FFFFFF);
    cfg.setColorTotal(0x00996633);     // stored BGR: #336699
    cfg.setColorSubtotal(0x00CCFFFF);  // #FFFFCC
    cfg.setBorders(true);
    TXlsxWorkbook book;
    book.addTable(t);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ratios.xlsx"));
    book.save(path);
    // Only the first sheet is examined; the workbook holds just this table.
    const QJsonObject sheet = readWorkbook(path).value(QStringLiteral("sheets")).toArray().at(0).toObject();
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    // A missing coordinate gives an empty object, so every check on it fails with an empty string
    // or 0.
    auto cell = [&](const char *ref) { return cells.value(QString::fromLatin1(ref)).toObject(); };
    // The caption in bold in A1, two rows above the table.
    QCOMPARE(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("Análisis de Ratios"));
    QVERIFY(cell("A1").value(QStringLiteral("bold")).toBool());
    // Given the script's filter, an absent A2 means the row between caption and table is blank and
    // unfilled.
    QVERIFY(!cells.contains(QStringLiteral("A2")));
    // The header row is row 3: column A holds the line labels and the years start at B.
    QCOMPARE(cell("B3").value(QStringLiteral("value")).toString(), QStringLiteral("2027"));
    QCOMPARE(cell("A4").value(QStringLiteral("value")).toString(), QStringLiteral("Margen"));
    // A "0.00%" cell of 12.5 is 0.125 shown as a percent.
    QCOMPARE(cell("B4").value(QStringLiteral("value")).toDouble(), 0.125);
    QCOMPARE(cell("B4").value(QStringLiteral("format")).toString(), QStringLiteral("0.00%"));
    // -3 in a percent line becomes -0.03.
    QCOMPARE(cell("C4").value(QStringLiteral("value")).toDouble(), -0.03);
    // The amount is written as a plain number, with the € text quoted in its format.
    QCOMPARE(cell("B5").value(QStringLiteral("value")).toDouble(), 1234.5);
    QCOMPARE(cell("B5").value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.00\" €\""));
    // A text value in a numeric line stays text.
    QCOMPARE(cell("C5").value(QStringLiteral("value")).toString(), QStringLiteral("n/d"));
    // A ratio without a value is the dash, not an empty cell a formula would read as 0.
    QCOMPARE(cell("C6").value(QStringLiteral("value")).toString(), QStringLiteral("—"));
    // Backgrounds by line kind, the grid on every table cell.
    QCOMPARE(cell("B3").value(QStringLiteral("fill")).toString(), QStringLiteral("FF336699"));
    // B4 is a normal line and takes the colour from setColor.
    QCOMPARE(cell("B4").value(QStringLiteral("fill")).toString(), QStringLiteral("FFFFFFFF"));
    // B5 belongs to the Ventas subtotal line, so it takes setColorSubtotal's colour.
    QCOMPARE(cell("B5").value(QStringLiteral("fill")).toString(), QStringLiteral("FFFFFFCC"));
    // Only the left edge is reported, and setBorders(true) draws it thin.
    QCOMPARE(cell("B4").value(QStringLiteral("border")).toString(), QStringLiteral("thin"));
    // Checks only that column A was made wider than 8.
    QVERIFY(sheet.value(QStringLiteral("widthA")).toDouble() > 8);
}

// Each row gives an input value, whether its format is a percent, and the exact value
// spreadsheetNumber must return.
void TestExports::spreadsheetNumbers_data()
{
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<CellValue>("written");
    // Floating sums carried binary residue into the sheet.
    QTest::newRow("floating residue") << CellValue::number(8109.537600000001) << false << CellValue::number(8109.5376);
    // 0.1 + 0.2 is 0.30000000000000004 in binary and is written as 0.3.
    QTest::newRow("floating sum") << CellValue::number(0.1 + 0.2) << false << CellValue::number(0.3);
    // 1.23456 rounds at the fourth decimal to 1.2346.
    QTest::newRow("beyond ten-thousandths") << CellValue::number(1.23456) << false << CellValue::number(1.2346);
    // Amounts are written unchanged.
    QTest::newRow("amount as it is") << CellValue(Money::fromRaw(81095376)) << false << CellValue(Money::fromRaw(81095376));
    // Integers stay integers, which is what keeps year headings numeric.
    QTest::newRow("whole number") << CellValue::integer(2027) << false << CellValue::integer(2027);
    // A percent is divided by 100: 12.34 becomes 0.1234.
    QTest::newRow("percent as a fraction") << CellValue::number(12.34) << true << CellValue::number(0.1234);
    // An amount in a percent format becomes a plain number fraction, not an amount.
    QTest::newRow("percent of an amount") << CellValue(Money::fromRaw(125000)) << true << CellValue::number(0.125);
}

void TestExports::spreadsheetNumbers()
{
    QFETCH(CellValue, value);
    QFETCH(bool, percent);
    QFETCH(CellValue, written);
    QCOMPARE(spreadsheetNumber(value, percent), written);
}

// Year headings were written as texts ('2027') and amounts with binary residue.
void TestExports::yearsAndAmountsAreNumbers()
{
    Fixture f;
    // The company's start year is 2027, so the table's first year column is headed 2027.
    f.plan.setCompany({{QStringLiteral("Mes"), 1}, {QStringLiteral("Año"), 2027}});
    f.addProducts(2);
    TXlsxWorkbook book;
    book.addTable(f.table(2));
    // The sheet is inspected in memory before anything is saved.
    const TXlsxSheet &sheet = book.sheets().first();
    // Row 0 is the header: the years are whole numbers.
    QCOMPARE(sheet.rows.at(0).at(1).value, CellValue::integer(2027));
    // Every float cell must be a whole number of ten-thousandths. For example, 8109.5376 × 10000
    // is within 1e-6 of 81095376. On failure the value is printed to 17 significant digits.
    for (const auto &row : sheet.rows)
        for (const TXlsxSheet::Cell &c : row)
            if (c.value.kind() == CellValue::Kind::Float) {
                const double scaled = c.value.toDouble() * 10000;
                QVERIFY2(std::fabs(scaled - std::round(scaled)) < 1e-6, qPrintable(QString::number(c.value.toDouble(), 'g', 17)));
            }
    if (!m_openpyxl)
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unidades.xlsx"));
    book.save(path);
    const QJsonObject cells =
        readWorkbook(path).value(QStringLiteral("sheets")).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
    // B3 is the first year heading in the saved file (caption in A1, blank row 2, header row 3),
    // and it must come back as a JSON number, not as text.
    const QJsonValue year = cells.value(QStringLiteral("B3")).toObject().value(QStringLiteral("value"));
    QVERIFY2(year.isDouble(), qPrintable(year.toVariant().toString()));
    QCOMPARE(year.toDouble(), 2027.0);
}

void TestExports::failedWritesLeaveNothing_data()
{
    // target is relative to the temporary folder unless it is absolute; message is a fragment
    // expected in the error text.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "no-existe/tabla.xlsx" << "No existe la carpeta";
    // The test creates "carpeta" as a directory, so the target names a folder, not a file.
    QTest::newRow("a folder under the name") << "carpeta" << "no es un archivo";
    // The row exists only where /proc is a directory, so elsewhere the test has two rows.
    if (QFileInfo(QStringLiteral("/proc")).isDir())
        QTest::newRow("folder that cannot be written") << "/proc/tabla.xlsx" << "No se puede escribir en la carpeta";
}

void TestExports::failedWritesLeaveNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Made before the save, so the "a folder under the name" row finds a directory at its target.
    QDir(dir.path()).mkdir(QStringLiteral("carpeta"));
    const QString path = QDir::isAbsolutePath(target) ? target : dir.filePath(target);
    TXlsxWorkbook book;
    // save must throw ExportError; reaching QFAIL means a file was written.
    try {
        book.save(path);
        QFAIL("the export was written");
    } catch (const ExportError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Afterwards the temporary folder holds no files, hidden ones included, so no temporary file
    // is left behind. The "carpeta" directory does not match QDir::Files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void TestExports::replacingKeepsNothingHalfWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("informe.pptx"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The existing file's content must survive the failed write below.
        f.write("anterior");
    }
    try {
        // The writer puts partial data in the temporary path that writeFileSafely gives it, then
        // throws before returning.
        writeFileSafely(path, [](const QString &temporary) {
            QFile f(temporary);
            f.open(QIODevice::WriteOnly);
            f.write("a medias");
            throw ExportError(QStringLiteral("fallo"));
        });
        QFAIL("no failure");
    } catch (const ExportError &) {
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The original content is unchanged.
    QCOMPARE(f.readAll(), QByteArray("anterior"));
    // Only the original name remains, so the half-written temporary was removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("informe.pptx")});
    // A successful write replaces the file.
    TPptxPresentation empty;
    // A successful save over the same path yields a zip containing presentation.xml, so the old
    // bytes were replaced.
    empty.save(path);
    QVERIFY(unzip(path).contains(QStringLiteral("ppt/presentation.xml")));
}

void TestExports::presentationParts()
{
    Fixture f;
    f.addProducts(2);
    TResultTable &t = *f.mgr.GetTable(3, true);
    TPptxPresentation pres;
    // Each call returns the position of the slide it added: 1, then 2.
    QCOMPARE(AddChartSlide(pres, 1, t), 1);
    QCOMPARE(AddChartPictureSlide(pres, 2, t), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ventas.pptx"));
    pres.save(path);
    const QMap<QString, QByteArray> parts = unzip(path);
    // Every .xml and .rels part must parse and hold at least one element.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        if (it.key().endsWith(QLatin1String(".xml")) || it.key().endsWith(QLatin1String(".rels")))
            QVERIFY2(!elements(it.value()).isEmpty(), qPrintable(it.key()));
    const QString types = QString::fromUtf8(parts.value(QStringLiteral("[Content_Types].xml")));
    // [Content_Types].xml must list each slide, the chart and the presentation part.
    for (const char *part : {"/ppt/slides/slide1.xml", "/ppt/slides/slide2.xml", "/ppt/charts/chart1.xml", "/ppt/presentation.xml"})
        QVERIFY2(types.contains(QLatin1String(part)), part);
    // Two slide ids, one for each added slide.
    QCOMPARE(elements(parts.value(QStringLiteral("ppt/presentation.xml"))).count(QStringLiteral("p:sldId")), 2);
    // Slide 1: the caption, then the native chart.
    const QString slide1 = QString::fromUtf8(parts.value(QStringLiteral("ppt/slides/slide1.xml")));
    QVERIFY(slide1.contains(QStringLiteral("Previsiones de Ventas Anuales (en moneda)")));
    // sz is in hundredths of a point, so the caption is 22 pt.
    QVERIFY(slide1.contains(QStringLiteral("sz=\"2200\"")));
    QVERIFY(slide1.contains(QStringLiteral("<c:chart ")));
    // The slide reaches the chart part through its relationship file.
    QVERIFY(QString::fromUtf8(parts.value(QStringLiteral("ppt/slides/_rels/slide1.xml.rels"))).contains(QStringLiteral("../charts/chart1.xml")));
    const QStringList chart = elements(parts.value(QStringLiteral("ppt/charts/chart1.xml")));
    QVERIFY(chart.contains(QStringLiteral("c:bar3DChart")));
    // One series for each of the two products.
    QCOMPARE(chart.count(QStringLiteral("c:ser")), 2);
    QVERIFY(chart.contains(QStringLiteral("c:legend")));
    // The data behind the chart goes with it, as a workbook.
    const QByteArray embedded = parts.value(QStringLiteral("ppt/embeddings/Microsoft_Excel_Worksheet1.xlsx"));
    // The chart's data must be embedded as a non-empty workbook part.
    QVERIFY(!embedded.isEmpty());
    // Slide 2: a picture of the chart, no caption.
    const QString slide2 = QString::fromUtf8(parts.value(QStringLiteral("ppt/slides/slide2.xml")));
    QVERIFY(slide2.contains(QStringLiteral("<p:pic>")));
    // No <a:t> text run means the picture slide carries no caption.
    QVERIFY(!slide2.contains(QStringLiteral("<a:t>")));
    // The rendered image must be at least 800 pixels wide.
    QVERIFY(QImage::fromData(parts.value(QStringLiteral("ppt/media/image1.png"))).width() >= 800);
    // The embedded bytes are written to a file so that openpyxl can read them.
    if (m_openpyxl) {
        const QString data = dir.filePath(QStringLiteral("datos.xlsx"));
        QFile out(data);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(embedded);
        out.close();
        const QJsonObject cells = readWorkbook(data).value(QStringLiteral("sheets")).toArray().at(0).toObject().value(QStringLiteral("cells")).toObject();
        // Categories run along row 1 and series names down column A, so B1 is the first year and
        // A2 the first product.
        QCOMPARE(cells.value(QStringLiteral("B1")).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("2027"));
        QCOMPARE(cells.value(QStringLiteral("A2")).toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Producto 1"));
    }
}

// The spreadsheet library zips with the system's minizip, the plan files with QuaZip's own copy of
// the same functions: writing one must not break the other (they once called each other's code).
void TestExports::spreadsheetsAndPlanFilesInOneProgram()
{
    // The order interleaves the two zip writers: a workbook, then a plan saved and reopened, then
    // another workbook.
    Fixture f;
    f.addProducts(1);
    QTemporaryDir dir;
    TXlsxWorkbook book;
    book.addTable(*f.mgr.GetTable(3, true));
    book.save(dir.filePath(QStringLiteral("ventas.xlsx")));
    TestPlan &plan = f.plan.plan();
    plan.ui.saveName = dir.filePath(QStringLiteral("plan.vtx"));
    QVERIFY(plan.file->SavePlanAs());
    f.mgr.FreeTables();
    plan.file->ClosePlan();
    QVERIFY(plan.file->OpenFile(dir.filePath(QStringLiteral("plan.vtx"))));
    // The reopened plan holds the one product added before saving.
    QCOMPARE(plan.dtm->tblProducto->recordCount(), 1);
    book.save(dir.filePath(QStringLiteral("otra.xlsx")));
    // The second workbook is still a readable zip containing its workbook part.
    QVERIFY(unzip(dir.filePath(QStringLiteral("otra.xlsx"))).contains(QStringLiteral("xl/workbook.xml")));
}

void TestExports::chartKindsOfSlides_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<int>("style");     // bar arrangement: 0 overlaid, 1 side by side, 2 stacked
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<bool>("seriesAxis");
    // Lines, areas and pies are flat on screen whatever the 3-D switch says: the slide's too
    // (they used to come out as 3-D ribbons and tilted pies).
    QTest::newRow("flat columns") << 0 << false << 0 << 2 << "c:barChart" << "clustered" << false;
    // 3-D columns, overlaid, with several lines use "standard" grouping plus a series axis.
    QTest::newRow("3-D columns, overlaid") << 0 << true << 0 << 2 << "c:bar3DChart" << "standard" << true;
    // With a single line the same overlaid 3-D setting comes out clustered, with no series axis.
    QTest::newRow("3-D columns, one line") << 0 << true << 0 << 1 << "c:bar3DChart" << "clustered" << false;
    QTest::newRow("stacked columns") << 0 << false << 2 << 2 << "c:barChart" << "stacked" << false;
    QTest::newRow("lines set to 3-D") << 1 << true << 0 << 2 << "c:lineChart" << "standard" << false;
    QTest::newRow("areas set to 3-D") << 2 << true << 0 << 2 << "c:areaChart" << "standard" << false;
    // Pies have no grouping, so the empty string skips that check.
    QTest::newRow("pie set to 3-D") << 3 << true << 0 << 1 << "c:pieChart" << "" << false;
    // Type 4 is checked below for barDir "bar", i.e. horizontal bars.
    QTest::newRow("3-D horizontal bars side by side") << 4 << true << 1 << 2 << "c:bar3DChart" << "clustered" << false;
}

void TestExports::chartKindsOfSlides()
{
    QFETCH(int, type);
    QFETCH(bool, threeD);
    QFETCH(int, style);
    QFETCH(int, lines);
    QFETCH(QString, element);
    QFETCH(QString, grouping);
    QFETCH(bool, seriesAxis);
    Fixture f;
    f.addProducts(lines);
    TResultTable &t = *f.mgr.GetTable(3, true);
    // Table 3's chart settings are stored in the ChartType row with id 3. reread makes FillGraph
    // see the update.
    f.plan.exec(QStringLiteral("UPDATE ChartType SET ChartType = ?, \"3D\" = ?, BarStyle = ? WHERE IdChartType = 3"), {type, threeD, style});
    f.plan.reread();
    const TPptxChart graph = FillGraph(t);
    // FillGraph keeps the stored type as is.
    QCOMPARE(int(graph.type), type);
    // A legend appears only when there is more than one line.
    QCOMPARE(graph.legend, lines > 1);
    // Three categories, whatever the number of lines.
    QCOMPARE(graph.categories.size(), 3);
    TPptxPresentation pres;
    pres.addChart(pres.insertSlide(1), QRectF(0, 40, 720, 500), graph);
    QByteArray xml;
    // The chart part is picked out of the in-memory parts by its name, without saving.
    for (const auto &[name, bytes] : pres.parts())
        if (name == QLatin1String("ppt/charts/chart1.xml"))
            xml = bytes;
    const QStringList names = elements(xml);
    QVERIFY2(names.contains(element), qPrintable(names.join(QLatin1Char(' '))));
    // c:view3D appears exactly when the chart is bar3DChart, so lines, areas and pies set to 3-D
    // have none.
    QCOMPARE(names.contains(QStringLiteral("c:view3D")), element == QLatin1String("c:bar3DChart"));
    QCOMPARE(names.contains(QStringLiteral("c:serAx")), seriesAxis);
    QCOMPARE(names.contains(QStringLiteral("c:legend")), lines > 1);
    if (!grouping.isEmpty())
        QVERIFY2(xml.contains("<c:grouping val=\"" + grouping.toLatin1() + "\"/>"), xml.constData());
    if (type == 4)
        QVERIFY(xml.contains("<c:barDir val=\"bar\"/>"));
    if (seriesAxis)
        QVERIFY(xml.contains("<c:serAx><c:axId val=\"1003\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"1\"/>"));
}

void TestExports::numberFormatLanguages_data()
{
    // Each row gives a locale and the language tag numberFormatLanguage must return for it.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("tag");
    // Spain gives [$-C0A] and Mexico gives [$-80A]; other languages get no tag, so the reader's
    // own settings apply.
    QTest::newRow("Spain: 350.000 €") << QLocale(QLocale::Spanish, QLocale::Spain) << QStringLiteral("[$-C0A]");
    QTest::newRow("Mexico: $350,000") << QLocale(QLocale::Spanish, QLocale::Mexico) << QStringLiteral("[$-80A]");
    QTest::newRow("not Spanish: the reader's own") << QLocale(QLocale::English, QLocale::UnitedStates) << QString();
}

void TestExports::numberFormatLanguages()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, tag);
    QCOMPARE(numberFormatLanguage(locale), tag);
}

void TestExports::chartNumbersInTheVariantsFormat()
{
    Fixture f;
    // SimboloMoneda turns on the currency symbol, which adds the quoted " €" to the mask.
    f.plan.setCompany({{QStringLiteral("SimboloMoneda"), true}});
    f.addProducts(1);
    f.plan.reread();
    f.mgr.Refresh();
    const TPptxChart graph = FillGraph(*f.mgr.GetTable(3, true));
    // Without the language tag presentation programs showed "350,000 €" in Spain.
    const QString format = QStringLiteral("[$-C0A]###,##0\" €\"");
    // The expected format is the language tag followed by the mask with its symbol quoted.
    QCOMPARE(graph.numberFormat, format);
    QCOMPARE(graph.language, QStringLiteral("es-ES"));
    TPptxPresentation pres;
    pres.addChart(pres.insertSlide(1), QRectF(0, 40, 720, 500), graph);
    QByteArray xml;
    for (const auto &[name, bytes] : pres.parts())
        if (name == QLatin1String("ppt/charts/chart1.xml"))
            xml = bytes;
    const QString text = QString::fromUtf8(xml);
    // The value axis and the figures of the series both carry it.
    QVERIFY(text.contains(QStringLiteral("<c:numFmt formatCode=\"%1\" sourceLinked=\"0\"/>").arg(format.toHtmlEscaped())));
    QVERIFY(text.contains(QStringLiteral("<c:formatCode>%1</c:formatCode>").arg(format.toHtmlEscaped())));
    // The chart also declares es-ES as its language.
    QVERIFY(text.contains(QStringLiteral("<c:lang val=\"es-ES\"/>")));
}

// insertSlide inserts at a position and shifts later slides; part names follow positions.
void TestExports::slideCounterPositions()
{
    TPptxPresentation pres;
    // The first slide, at position 1.
    const int a = pres.insertSlide(1);
    pres.addTextBox(a, QRectF(0, 4, 720, 39), QStringLiteral("A"), 22);
    // Also position 1, so A moves to position 2.
    const int b = pres.insertSlide(1);   // before A
    pres.addTextBox(b, QRectF(0, 4, 720, 39), QStringLiteral("B"), 22);
    // A position past the end appends, giving 3.
    QCOMPARE(pres.insertSlide(9), 3);     // past the end: appended
    QCOMPARE(pres.slideCount(), 3);
    QByteArray first;
    for (const auto &[name, bytes] : pres.parts())
        if (name == QLatin1String("ppt/slides/slide1.xml"))
            first = bytes;
    // slide1.xml holds B, so part names follow the final order, not the order of insertion.
    QVERIFY(first.contains("<a:t>B</a:t>"));
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
