// Tables rendered into rich text and charts built from result tables: what a chapter, the
// report panels and the printed report show.

#include "chartbuilder.h"
#include "chartobject.h"
#include "chartsettings.h"
#include "chartthemes.h"
#include "documentprint.h"
#include "fixedtable.h"
#include "planfixture.h"
#include "planstyle.h"
#include "pptxexport.h"
#include "rendereditems.h"
#include "tablerenderer.h"
#include "tchartoverlay.h"
#include "ttableconfig.h"
#include "ttextstyles.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPdfWriter>
#include <QPieSeries>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Fixture = TablesFixture;

// Pairs a block's total caption with its body rows.
FixedLine line(const QString &total, QList<FixedRow> rows)
{
    return {total, std::move(rows)};
}

// Each double becomes a Money cell, so the rows hold numbers and not texts.
QList<CellValue> amounts(std::initializer_list<double> values)
{
    QList<CellValue> l;
    for (double v : values)
        l << CellValue(Money::fromDouble(v));
    return l;
}

QString cellText(QTextTable *t, int row, int col)
{
    QTextCursor c = t->cellAt(row, col).firstCursorPosition();
    c.setPosition(t->cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Steps one character into the cell, because charFormat reports the character before the cursor
// and the cell's first position has none before it.
QTextCharFormat firstCharFormat(QTextTable *t, int row, int col)
{
    QTextCursor c = t->cellAt(row, col).firstCursorPosition();
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

// Categories are C1, C2 and so on. Series i at point k holds 100*(i+1)+10*k units, so with three
// points series 0 is 100, 110, 120 and series 1 is 200, 210, 220. The value format is "#,##0 €".
TChartData chartData(int series, int points = 3)
{
    TChartData d;
    for (int k = 0; k < points; ++k)
        d.categories << QStringLiteral("C%1").arg(k + 1);
    d.valueFormat = QStringLiteral("#,##0 €");
    for (int i = 0; i < series; ++i) {
        TChartData::Series s;
        s.title = QStringLiteral("Línea %1").arg(i + 1);
        for (int k = 0; k < points; ++k)
            s.values << CellValue(Money::fromUnits(100 * (i + 1) + 10 * k));
        d.series << s;
    }
    return d;
}

// Pixels of the image close to the colour.
int pixelsNear(const QImage &image, const QColor &c, int tolerance = 24)
{
    // Every second pixel in both directions is sampled, so the count is about a quarter of the
    // matching pixels. Distance is the sum of the three channel differences: a tolerance of 24
    // allows, for example, 8 per channel.
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

int overlays(QChart &chart)
{
    int n = 0;
    // Only the chart's direct child items that are TChartOverlay are counted.
    for (QGraphicsItem *i : chart.childItems())
        n += dynamic_cast<TChartOverlay *>(i) ? 1 : 0;
    return n;
}

} // namespace

class TestRendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellsFormatsAndColours();
    void titleRow_data();
    void titleRow();
    void columnWidths_data();
    void columnWidths();
    void namedStylesKeptOnce();
    void tableWithoutBodyLines();
    void itemNames_data();
    void itemNames();
    void legend_data();
    void legend();
    void chartKinds_data();
    void chartKinds();
    void pointsThatAreNotNumbersAreLeftOut();
    void valueAxisShowsTheTableFormat();
    void defaultsWithoutChartTypeRecord();
    void savedSettingsMarkTheFormatting();
    void backgroundPicture();
    void themes();
    void chartStaysVectorInPdf();
    void planColours_data();
    void planColours();
};

void TestRendering::cellsFormatsAndColours()
{
    Fixture f;
    // Table id 3 with columns 2027 and 2028 and one block: a numeric row, a row of two texts, and
    // the block's total line.
    FixedTable t(f.mgr, 3, QStringLiteral("Prueba"), {QStringLiteral("2027"), QStringLiteral("2028")},
                 {line(QStringLiteral("Total ventas"),
                       {{QStringLiteral("Camisas"), amounts({1234.5, -20}), QStringLiteral("#,##0.00"), NormalLine},
                        {QStringLiteral("Roto"), {CellValue(QStringLiteral("abc")), CellValue(QStringLiteral("7"))}, QStringLiteral("#,##0"),
                         NormalLine}})});
    TTableConfig &cfg = t.GetConfig();
    // Without a title row, table rows map one to one: 0 is the header, 1 and 2 the body, 3 the
    // totals.
    cfg.setShowTitle(false);
    cfg.setColor(0x00FFFFFF);
    cfg.setColorTotal(0x00BD7FEE);       // stored BGR: shown as #EE7FBD
    cfg.setColorSubtotal(0x0000FF00);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertTable(t, cursor);
    // The item name is built from the id, so table 3 is looked up as "Tabla3".
    const QList<QTextTable *> items = findTableItems(doc, QStringLiteral("Tabla3"));
    QCOMPARE(items.size(), 1);
    QTextTable *item = items.first();
    QCOMPARE(item->rows(), t.RowCount());
    QCOMPARE(item->columns(), t.ColCount());
    // Header row, body rows, the block's totals row.
    QCOMPARE(cellText(item, 0, 1), QStringLiteral("2027"));
    QCOMPARE(cellText(item, 1, 0), QStringLiteral("Camisas"));
    // The Spanish locale formats 1234.5 under "#,##0.00" as "1.234,50", with a dot for thousands
    // and a comma for decimals.
    QCOMPARE(cellText(item, 1, 1), QStringLiteral("1.234,50"));
    QCOMPARE(cellText(item, 1, 2), QStringLiteral("-20,00"));
    // A text is never read back as a number, even one that looks like it: under a number
    // format it is a fault of the table, shown as such.
    QCOMPARE(cellText(item, 2, 2), QStringLiteral("ERROR"));
    QCOMPARE(cellText(item, 3, 0), QStringLiteral("Total ventas"));
    // A value its format cannot show: "ERROR" in the document's own text, not the table's.
    QCOMPARE(cellText(item, 2, 1), QStringLiteral("ERROR"));
    // An error cell carries no named style. Formatted cells use one style per table and line kind:
    // Tabla3 for the body, TablaMain3 for the header, TablaSubmain3 for the totals.
    QVERIFY(!firstCharFormat(item, 2, 1).hasProperty(StyleNameProperty));
    QCOMPARE(firstCharFormat(item, 1, 1).property(StyleNameProperty).toString(), QStringLiteral("Tabla3"));
    QCOMPARE(firstCharFormat(item, 0, 1).property(StyleNameProperty).toString(), QStringLiteral("TablaMain3"));
    QCOMPARE(firstCharFormat(item, 3, 1).property(StyleNameProperty).toString(), QStringLiteral("TablaSubmain3"));
    // Alignment follows the cell; backgrounds the line kind.
    QCOMPARE(item->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(item->cellAt(1, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Number cells are laid out on one line so a figure never wraps.
    QVERIFY(item->cellAt(1, 1).firstCursorPosition().blockFormat().nonBreakableLines());
    // The body takes setColor's white. The header (row 0) takes the total colour and the totals
    // row takes the subtotal colour, 0x0000FF00 read as green.
    QCOMPARE(item->cellAt(1, 1).format().background().color(), QColor(Qt::white));
    QCOMPARE(item->cellAt(0, 1).format().background().color(), QColor(0xEE, 0x7F, 0xBD));
    QCOMPARE(item->cellAt(3, 1).format().background().color(), QColor(0, 0xFF, 0));
    QCOMPARE(item->cellAt(1, 1).format().toTableCellFormat().leftBorderBrush().color(), planColor(cfg.ColorBorders()));
    // Body cells get a 1-point border in the configured border colour.
    QCOMPARE(item->cellAt(1, 1).format().toTableCellFormat().leftBorder(), 1.0);
}

void TestRendering::titleRow_data()
{
    QTest::addColumn<bool>("showTitle");
    QTest::addColumn<bool>("borders");
    QTest::newRow("title, grid") << true << true;
    QTest::newRow("title, no grid") << true << false;
    QTest::newRow("no title") << false << true;
}

void TestRendering::titleRow()
{
    QFETCH(bool, showTitle);
    QFETCH(bool, borders);
    Fixture f;
    f.addProducts(2);
    TResultTable &t = f.table(3);
    t.GetConfig().setShowTitle(showTitle);
    t.GetConfig().setBorders(borders);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertTable(t, cursor);
    QTextTable *item = findTableItems(doc, QStringLiteral("Tabla3")).value(0);
    QVERIFY(item);
    // A shown title adds one row on top of the table's own rows.
    QCOMPARE(item->rows(), t.RowCount() + (showTitle ? 1 : 0));
    // The bottom row's top border is what shows the grid setting: 1 point with borders, 0 without.
    QCOMPARE(item->cellAt(item->rows() - 1, 1).format().toTableCellFormat().topBorder(), borders ? 1.0 : 0.0);
    if (showTitle) {
        // The title cell spans every column, is centred, uses the body style Tabla3, and has no
        // top border.
        QCOMPARE(item->cellAt(0, 0).columnSpan(), t.ColCount());
        QCOMPARE(cellText(item, 0, 0), QStringLiteral("Previsiones de Ventas Anuales (en moneda)"));
        QCOMPARE(item->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(firstCharFormat(item, 0, 0).property(StyleNameProperty).toString(), QStringLiteral("Tabla3"));
        QCOMPARE(item->cellAt(0, 0).format().toTableCellFormat().topBorder(), 0.0);
    }
    // With a title, every table row moves down by one.
    const int first = showTitle ? 1 : 0;
    QCOMPARE(cellText(item, first + 1, 0), t.GetCell(0, 1).Value.text());
}

void TestRendering::columnWidths_data()
{
    QTest::addColumn<bool>("autoWidth");
    QTest::newRow("widths from the content") << true;
    QTest::newRow("fixed widths") << false;
}

void TestRendering::columnWidths()
{
    QFETCH(bool, autoWidth);
    Fixture f;
    f.addProducts(1);
    TResultTable &t = f.table(1);
    t.GetConfig().setAutoWidth(autoWidth);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertTable(t, cursor);
    QTextTable *item = findTableItems(doc, QStringLiteral("Tabla1")).value(0);
    QVERIFY(item);
    // Auto width leaves the constraints empty so the layout sizes columns from their content.
    // Fixed width gives one FixedLength per column equal to GetColWidth.
    const QList<QTextLength> widths = item->format().columnWidthConstraints();
    if (autoWidth) {
        QVERIFY(widths.isEmpty());
        return;
    }
    QCOMPARE(widths.size(), t.ColCount());
    for (int c = 0; c < t.ColCount(); ++c) {
        QCOMPARE(widths.at(c).type(), QTextLength::FixedLength);
        QCOMPARE(widths.at(c).rawValue(), qreal(t.GetColWidth(c)));
    }
}

void TestRendering::namedStylesKeptOnce()
{
    Fixture f;
    f.addProducts(2);
    TResultTable &t = f.table(3);
    t.GetConfig().setShowTitle(false);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertTable(t, cursor);
    // Enlarges the total font between two insertions of the same table.
    FontDescription bigger = t.GetConfig().FontTotal();
    bigger.size = 14;
    t.GetConfig().setFontTotal(bigger);
    InsertTable(t, cursor);
    // The second insertion reuses the three named styles and creates no new ones.
    QStringList names = TTextStyles::of(doc).names();
    names.sort();
    QCOMPARE(names, (QStringList{"Tabla3", "TablaMain3", "TablaSubmain3"}));
    // Both renderings carry the current font of the header and total lines.
    const QList<QTextTable *> items = findTableItems(doc, QStringLiteral("Tabla3"));
    QCOMPARE(items.size(), 2);
    // The earlier rendering shows 14 points too, because both tables share the named style that
    // the second insertion updated.
    for (QTextTable *item : items)
        QCOMPARE(firstCharFormat(item, 0, 1).fontPointSize(), 14.0);
}

void TestRendering::tableWithoutBodyLines()
{
    // Without body lines, nothing at all is inserted, and the chart has no series, a "Sin datos"
    // title and a hidden legend.
    Fixture f;   // no products: the sales tables have no blocks
    TResultTable &t = f.table(3);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    InsertTable(t, cursor);
    QVERIFY(doc.isEmpty());
    QChart chart;
    BuildChart(t, chart);
    QVERIFY(!chartHasSeries(chart));
    QCOMPARE(chart.title(), QStringLiteral("Sin datos"));
    QVERIFY(!chart.legend()->isVisible());
}

void TestRendering::itemNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("chart");
    // A key of 0 adds nothing, so table 6 becomes "Tabla6". Any other key is appended to the table
    // name only, never to the chart name.
    QTest::newRow("annual cash flow") << 6 << 0 << "Tabla6" << "Grafico6";
    QTest::newRow("depreciation of investment 7") << 30 << 7 << "Tabla307" << "Grafico30";
    QTest::newRow("repayment of loan 12") << 28 << 12 << "Tabla2812" << "Grafico28";
}

void TestRendering::itemNames()
{
    QFETCH(int, id);
    QFETCH(int, key);
    QFETCH(QString, table);
    QFETCH(QString, chart);
    Fixture f;
    FixedTable t(f.mgr, id, QStringLiteral("Prueba"), {QStringLiteral("2027")},
                 {line(QStringLiteral("Total"), {{QStringLiteral("A"), amounts({1}), {}, 0}})}, key);
    QCOMPARE(TableItemName(t), table);
    QCOMPARE(ChartItemName(t), chart);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Antes "));
    InsertTable(t, cursor);
    InsertChart(t, cursor);
    QCOMPARE(findTableItems(doc, table).size(), 1);
    QCOMPARE(findChartItems(doc, chart).size(), 1);
    // Lookup matches the whole name, so a longer name with the same beginning finds nothing.
    QVERIFY(findTableItems(doc, table + QLatin1Char('0')).isEmpty());
}

void TestRendering::legend_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("alignment");
    // Positions 0 to 3 are left, right, top and bottom in these rows. With a single series, the
    // legend stays hidden whatever the position.
    QTest::newRow("one line: no legend") << 1 << 3 << false << int(Qt::AlignBottom);
    QTest::newRow("two lines: at the bottom") << 2 << 3 << true << int(Qt::AlignBottom);
    QTest::newRow("left") << 3 << 0 << true << int(Qt::AlignLeft);
    QTest::newRow("right") << 2 << 1 << true << int(Qt::AlignRight);
    QTest::newRow("top") << 2 << 2 << true << int(Qt::AlignTop);
}

void TestRendering::legend()
{
    QFETCH(int, lines);
    QFETCH(int, position);
    QFETCH(bool, visible);
    QFETCH(int, alignment);
    TChartSettings s;
    s.legend = LegendPosition(position);
    QChart chart;
    BuildChart(chartData(lines), QStringLiteral("Ventas"), QLocale(QLocale::Spanish, QLocale::Spain), s, chart);
    QCOMPARE(chart.legend()->isVisible(), visible);
    QCOMPARE(int(chart.legend()->alignment()), alignment);
    QCOMPARE(chart.title(), QStringLiteral("Ventas"));
}

void TestRendering::chartKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("arrangement");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<int>("seriesType");
    QTest::addColumn<int>("lines");
    // Chart types in these rows: 0 bars, 1 lines, 2 areas, 3 pie, 4 horizontal bars. Any other
    // value, such as 9, falls back to bars.
    QTest::newRow("bars, flat rectangles") << 0 << 0 << 1 << false << int(QAbstractSeries::SeriesTypeBar) << 2;
    QTest::newRow("bars, 3-D pyramids") << 0 << 1 << 0 << true << int(QAbstractSeries::SeriesTypeBar) << 2;
    QTest::newRow("bars, 3-D cylinders") << 0 << 3 << 1 << true << int(QAbstractSeries::SeriesTypeBar) << 2;
    QTest::newRow("bars, flat arrows stacked") << 0 << 5 << 2 << false << int(QAbstractSeries::SeriesTypeBar) << 2;
    QTest::newRow("horizontal bars, 3-D gradient") << 4 << 6 << 1 << true << int(QAbstractSeries::SeriesTypeHorizontalBar) << 2;
    QTest::newRow("lines") << 1 << 0 << 0 << true << int(QAbstractSeries::SeriesTypeLine) << 2;
    QTest::newRow("areas") << 2 << 0 << 0 << false << int(QAbstractSeries::SeriesTypeArea) << 1;
    QTest::newRow("pie") << 3 << 0 << 0 << true << int(QAbstractSeries::SeriesTypePie) << 2;
    QTest::newRow("unknown type: bars") << 9 << 0 << 0 << true << int(QAbstractSeries::SeriesTypeBar) << 2;
}

void TestRendering::chartKinds()
{
    QFETCH(int, type);
    QFETCH(int, shape);
    QFETCH(int, arrangement);
    QFETCH(bool, threeD);
    QFETCH(int, seriesType);
    QFETCH(int, lines);
    TChartSettings s;
    s.chartType = type == 9 ? ChartKind(9) : ChartKind(type);
    s.barType = BarShape(shape);
    s.barStyle = BarArrangement(arrangement);
    s.threeD = threeD;
    // The chart is built offscreen at the document's chart size and laid out again before its
    // series and image are read.
    TOffscreenChart off(DocumentChartSize);
    BuildChart(chartData(lines), QStringLiteral("Ventas"), QLocale(QLocale::Spanish, QLocale::Spain), s, off.chart());
    off.relayout();
    QList<QAbstractSeries *> series = off.chart().series();
    QVERIFY(!series.isEmpty());
    QCOMPARE(int(series.first()->type()), seriesType);
    const bool pie = seriesType == int(QAbstractSeries::SeriesTypePie);
    const bool oneSeriesPerLine = pie || seriesType == int(QAbstractSeries::SeriesTypeLine) || seriesType == int(QAbstractSeries::SeriesTypeArea);
    // Bar kinds put all lines into one series as sets. Lines, areas and pies get one series per
    // line.
    QCOMPARE(int(series.size()), oneSeriesPerLine ? lines : 1);
    // What is drawn carries the theme's colour of the first line (of the first slice for pies).
    const QImage image = off.toImage();
    const QColor first = chartTheme(s.theme).seriesColor(0);
    // The count is printed on failure to show how far it fell short of 20 sampled pixels.
    QVERIFY2(pixelsNear(image, first) > 20, qPrintable(QString::number(pixelsNear(image, first))));
}

void TestRendering::pointsThatAreNotNumbersAreLeftOut()
{
    TChartData d = chartData(1, 3);
    // Point 1 is a plain text and point 2 a text that reads like a number. Both are left out, so
    // only point 0 remains.
    d.series[0].values[1] = CellValue(QStringLiteral("n/d"));
    // A text is a label even when it reads like a number: no cell text is turned back into one.
    d.series[0].values[2] = CellValue(QStringLiteral("12,5"));
    TChartSettings s;
    s.chartType = ChartKind::Lines;
    QChart chart;
    BuildChart(d, QStringLiteral("x"), QLocale(QLocale::Spanish, QLocale::Spain), s, chart);
    auto *line = qobject_cast<QLineSeries *>(chart.series().value(0));
    QVERIFY(line);
    QCOMPARE(line->count(), 1);
    // That remaining point sits at category index 0 with value 100, series 0's first value.
    QCOMPARE(line->at(0), QPointF(0, 100));
    // An empty cell gives no number, so it is also left out of a chart.
    QCOMPARE(chartNumber(CellValue::null()), std::optional<double>());
}

void TestRendering::valueAxisShowsTheTableFormat()
{
    TChartSettings s;
    QChart chart;
    BuildChart(chartData(1), QStringLiteral("x"), QLocale(QLocale::Spanish, QLocale::Spain), s, chart);
    QStringList labels;
    // The vertical axis is a category axis whose labels are written in the table's value format.
    for (QAbstractAxis *a : chart.axes(Qt::Vertical))
        if (auto *c = qobject_cast<QCategoryAxis *>(a))
            labels = c->categoriesLabels();
    // With values from 100 to 120 in "#,##0 €", the labels include "0 €" and "100 €".
    QVERIFY(labels.contains(QStringLiteral("0 €")));
    QVERIFY2(labels.contains(QStringLiteral("100 €")), qPrintable(labels.join(QLatin1Char('|'))));
    // Decimals are counted in the first section of the format. Digits in quoted text do not count,
    // so "\"v.0\" 0" has none.
    QCOMPARE(formatDecimals(QStringLiteral("#,##0.00 €;-#,##0.00 €")), 2);
    QCOMPARE(formatDecimals(QStringLiteral("\"v.0\" 0")), 0);
}

void TestRendering::defaultsWithoutChartTypeRecord()
{
    Fixture f;
    f.addProducts(2);
    // Total sales: lines by default; the template has a record for it, which goes.
    f.plan.exec(QStringLiteral("DELETE FROM ChartType WHERE IdChartType = 4"));
    f.plan.reread();
    TResultTable &t = f.table(4);
    QVERIFY(!ReadChartSettings(f.plan.dtm(), 4));
    // The defaults are lines, three-dimensional, the TBusinessTheme theme and a bottom legend.
    // BuildChart and FillGraph use the same defaults.
    const TChartSettings s = ChartSettingsOf(t);
    QCOMPARE(s.chartType, ChartKind::Lines);
    QVERIFY(s.threeD);
    QCOMPARE(s.theme, QStringLiteral("TBusinessTheme"));
    QCOMPARE(s.legend, LegendPosition::Bottom);
    QChart chart;
    BuildChart(t, chart);
    QCOMPARE(chart.series().value(0)->type(), QAbstractSeries::SeriesTypeLine);
    QCOMPARE(FillGraph(t).type, ChartKind::Lines);
    // The chart view stores the defaults on first show, and never overwrites a stored record.
    EnsureChartSettings(t);
    QCOMPARE(ReadChartSettings(f.plan.dtm(), 4), std::optional<TChartSettings>(s));
    TChartSettings changed = s;
    changed.chartType = ChartKind::Areas;
    SaveChartSettings(t, changed);
    EnsureChartSettings(t);
    QCOMPARE(ReadChartSettings(f.plan.dtm(), 4)->chartType, ChartKind::Areas);
}

void TestRendering::savedSettingsMarkTheFormatting()
{
    Fixture f;
    f.addProducts(1);
    TResultTable &t = f.table(3);
    // Clears the modified flag and the config's change mark first, so the checks below only see
    // what this save sets.
    f.plan.dtm().SetModified(false);
    t.GetConfig().TakeChanged();
    TChartSettings s = ChartSettingsOf(t);
    s.legend = LegendPosition::Left;
    s.barType = BarShape::Cylinders;
    s.grid = false;
    SaveChartSettings(t, s);
    QCOMPARE(ReadChartSettings(f.plan.dtm(), 3), std::optional<TChartSettings>(s));
    // Saving settings marks both the table's formatting and the plan as changed.
    QVERIFY(t.GetConfig().TakeChanged());
    QVERIFY(f.plan.dtm().Modified());
    // Changes only the theme in the stored record.
    SaveChartTheme(t, QStringLiteral("TWebTheme"));
    QCOMPARE(ReadChartSettings(f.plan.dtm(), 3)->theme, QStringLiteral("TWebTheme"));
}

void TestRendering::backgroundPicture()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0x12, 0xAB, 0x34));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A 40 by 20 PNG in one colour, used as the chart background.
    picture.save(&buffer, "PNG");
    TChartSettings s;
    s.backImage = png;
    s.backImageExt = QStringLiteral(".png");
    TOffscreenChart off;
    BuildChart(chartData(1), QStringLiteral("x"), QLocale(QLocale::Spanish, QLocale::Spain), s, off.chart());
    off.relayout();
    // A tolerance of 6 only lets that background colour through, and over 1000 sampled pixels show
    // it drawn behind the chart.
    QVERIFY(pixelsNear(off.toImage(), QColor(0x12, 0xAB, 0x34), 6) > 1000);
    // Bytes that are no picture draw nothing behind the chart.
    s.backImage = QByteArray("no es una imagen");
    BuildChart(chartData(1), QStringLiteral("x"), QLocale(QLocale::Spanish, QLocale::Spain), s, off.chart());
    off.relayout();
    QCOMPARE(pixelsNear(off.toImage(), QColor(0x12, 0xAB, 0x34), 6), 0);
    QCOMPARE(overlays(off.chart()), 1);   // the bars only
}

void TestRendering::themes()
{
    QStringList captions;
    for (const TChartTheme &t : chartThemes()) {
        captions << t.caption;
        // Each theme gives at least six series colours.
        QVERIFY(t.series.size() >= 6);
    }
    QCOMPARE(captions, (QStringList{"Azulado", "Negocios", "Clásico", "Predeterminado", "Excel", "Serio", "Elegante", "Web", "Windows XP"}));
    QCOMPARE(chartTheme(QStringLiteral("TOperaTheme")).caption, QStringLiteral("Elegante"));
    // A theme name that is not known falls back to the theme captioned "Negocios".
    QCOMPARE(chartTheme(QStringLiteral("TNoSuchTheme")).caption, QStringLiteral("Negocios"));
}

void TestRendering::chartStaysVectorInPdf()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    Fixture f;
    f.addProducts(2);
    TResultTable &t = f.table(3);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Gráfico:"));
    InsertChart(t, cursor);
    QCOMPARE(findChartItems(doc, QStringLiteral("Grafico3")).size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        printDocument(doc, writer);
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Drawn with lines, fills and text: the PDF holds no picture.
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QProcess p;
    // Renders the page at 50 dpi into a single PNG named from the "page" prefix.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                       dir.filePath(QStringLiteral("page"))});
    QVERIFY(p.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // The rasterised page must show the business theme's second series colour, with a looser
    // tolerance of 40.
    QVERIFY(pixelsNear(page, chartTheme(QStringLiteral("TBusinessTheme")).seriesColor(1), 40) > 50);
}

void TestRendering::planColours_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<QColor>("colour");
    // Non-negative values are BGR, so 0x00FF0000 is pure blue, and 16764057 (0xFFCC99) is #99CCFF.
    QTest::newRow("blue, stored BGR") << qint32(0x00FF0000) << QColor(0, 0, 255);
    QTest::newRow("light blue of the totals") << qint32(16764057) << QColor(0x99, 0xCC, 0xFF);
    // Values with 0xFF in the high byte name a system colour by their low byte: -16777192 is
    // 0xFF000018, entry 24.
    QTest::newRow("tooltip background (system colour 24)") << qint32(-16777192) << QColor(0xFF, 0xFF, 0xE1);
    QTest::newRow("window (system colour 5)") << qint32(0xFF000005) << QColor(Qt::white);
}

void TestRendering::planColours()
{
    QFETCH(qint32, stored);
    QFETCH(QColor, colour);
    QCOMPARE(planColor(stored), colour);
    // The round trip back to the stored value is only checked for stored RGB values, not for
    // system colour entries.
    if (stored >= 0)
        QCOMPARE(toPlanColor(colour), stored);
}

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
