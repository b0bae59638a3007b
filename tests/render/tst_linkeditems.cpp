/*
 * Checks how result tables and their charts stay linked inside a rich-text document. InsertTable
 * and InsertChart put items into a QTextDocument under names such as Tabla7 or Grafico7, and
 * refreshLinkedItems later redraws them from the tables manager. Each test builds a TablesFixture,
 * changes the plan's data, formatting or table list, refreshes, and then compares the document's
 * text, block count, item names, stored formats and the RefreshSummary counts. Chapter sets one
 * table and its chart between paragraphs so the tests can check that the text around the items
 * survives. FailingTable throws from Calculate, so it acts as a table whose calculation fails.
 */
#include "chartobject.h"
#include "chartsettings.h"
#include "fixedtable.h"
#include "linkeditems.h"
#include "rendereditems.h"
#include "tablerenderer.h"
#include "ttableconfig.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <stdexcept>

using namespace veltaro;
using namespace veltaro::test;

// Registers the type so that QFETCH can carry an optional LinkedName as a column of test data.
Q_DECLARE_METATYPE(std::optional<veltaro::LinkedName>)

namespace {

// A chapter: a paragraph, the income statement, a paragraph, its chart, a closing paragraph.
struct Chapter
{
    // The document is owned by the chapter, so it lives as long as the Chapter value.
    QTextDocument doc;
    explicit Chapter(TablesFixture &f, int id = 7)
    {
        // Done before any insertion, because InsertChart below places a chart object into this
        // same document.
        registerChartObjects(doc);
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("Antes de la tabla."));
        c.insertBlock();
        // The cursor moves past the table, so the next text lands after it and before the chart.
        InsertTable(f.table(id), c);
        c.insertText(QStringLiteral("Entre la tabla y el gráfico: "));
        // The chart goes inline at the end of this paragraph, so it is a single character inside
        // that block and not a block of its own.
        InsertChart(f.table(id), c);
        c.insertBlock();
        c.insertText(QStringLiteral("Después."));
    }
    // value(0) yields nullptr when no table carries the name, and otherwise the first match in the
    // document.
    QTextTable *table(const QString &name) { return findTableItems(doc, name).value(0); }
    QTextCharFormat chartFormat(const QString &name)
    {
        QTextCursor c(&doc);
        // QTextCursor::charFormat reports the character just before the cursor, so the cursor is
        // placed one past the chart's position to read the chart's own format.
        c.setPosition(findChartItems(doc, name).value(0) + 1);
        return c.charFormat();
    }
    QString cellText(const QString &name, int row, int col)
    {
        QTextTable *t = table(name);
        QTextCursor c = t->cellAt(row, col).firstCursorPosition();
        // Selecting from the cell's first to its last cursor position takes in the whole cell
        // text.
        c.setPosition(t->cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c.selectedText();
    }
};

// A table that cannot be calculated (an engine error).
class FailingTable : public FixedTable
{
public:
    using FixedTable::FixedTable;
    // Every refresh that calculates this table hits the exception and counts it as an error.
    void Calculate() override { throw std::runtime_error("sin datos"); }
};

} // namespace

class TestLinkedItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void newFiguresAfterAChange();
    void refreshKeepsTheTextAround();
    void resizedChartKeepsItsSize();
    void captionsAndPositions();
    void deletedLoanIsRemoved();
    void formatChangeRedrawsOnce();
    void chartSettingsChangeCounts();
    void failingTableKeepsItsDrawing();
    void withoutTablesNothingIsTouched();
};

// How the digits split depends on the id. For 28 and 30 the first two digits are the id and the
// rest is the key, so "Tabla285" gives id 28 and key 5, while "Tabla12" stays id 12 with key 0.
// Chart names never carry a key.
void TestLinkedItems::parse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<LinkedName>>("expected");
    using N = std::optional<LinkedName>;
    QTest::newRow("one-digit id") << "Tabla7" << N(LinkedName{false, 7, 0});
    QTest::newRow("two-digit id") << "Tabla12" << N(LinkedName{false, 12, 0});
    QTest::newRow("loan 5") << "Tabla285" << N(LinkedName{false, 28, 5});
    QTest::newRow("investment 123") << "Tabla30123" << N(LinkedName{false, 30, 123});
    QTest::newRow("chart") << "Grafico15" << N(LinkedName{true, 15, 0});
    QTest::newRow("chart of a schedule takes no key") << "Grafico28" << N(LinkedName{true, 28, 0});
    QTest::newRow("no id") << "Tabla" << N();
    QTest::newRow("not a number") << "TablaXY" << N();
    QTest::newRow("user's own") << "Mi tabla" << N();
}

void TestLinkedItems::parse()
{
    QFETCH(QString, name);
    QFETCH(std::optional<LinkedName>, expected);
    const auto got = parseLinkedName(name);
    // Presence is compared first, so the fields below are only read when both values exist.
    QCOMPARE(got.has_value(), expected.has_value());
    if (got) {
        QCOMPARE(got->chart, expected->chart);
        QCOMPARE(got->id, expected->id);
        QCOMPARE(got->key, expected->key);
    }
}

// The income statement inserted, a sale changed: the refresh shows the new figures.
void TestLinkedItems::newFiguresAfterAChange()
{
    TablesFixture f;
    f.addProducts(1);
    Chapter ch(f);
    const QString before = ch.doc.toPlainText();
    // Sets the sale price of every row in Precio to 25 units. The plan is then reread and the
    // manager invalidated so that the refresh works from the new price.
    f.plan.exec(QStringLiteral("UPDATE \"Precio\" SET \"Venta\" = ?"), {QVariant::fromValue(Money::fromUnits(25))});
    f.plan.reread();
    f.mgr.Invalidate();
    // One table and one chart are redrawn: the two items Chapter inserted.
    const RefreshSummary s = refreshLinkedItems(ch.doc, f.mgr);
    QCOMPARE(s.tables, 1);
    QCOMPARE(s.charts, 1);
    QVERIFY(ch.doc.toPlainText() != before);
    QVERIFY(ch.doc.toPlainText().contains(QLatin1String("Antes de la tabla.")));
}

// Refreshing again and again changes nothing: no paragraph is added or lost around the items.
void TestLinkedItems::refreshKeepsTheTextAround()
{
    TablesFixture f;
    f.addProducts(2);
    Chapter ch(f);
    const QString text = ch.doc.toPlainText();
    const int blocks = ch.doc.blockCount();
    // Repeated refreshes must replace each item in place. Any paragraph added or dropped per pass
    // would show up in the text or block count after three passes.
    for (int i = 0; i < 3; ++i)
        refreshLinkedItems(ch.doc, f.mgr);
    QCOMPARE(ch.doc.toPlainText(), text);
    QCOMPARE(ch.doc.blockCount(), blocks);
    // Names come back in document order, the table before the chart.
    QCOMPARE(linkedItemNames(ch.doc), (QStringList{QStringLiteral("Tabla7"), QStringLiteral("Grafico7")}));
    QCOMPARE(ch.doc.begin().text(), QStringLiteral("Antes de la tabla."));
    QCOMPARE(ch.doc.lastBlock().text(), QStringLiteral("Después."));
}

void TestLinkedItems::resizedChartKeepsItsSize()
{
    TablesFixture f;
    f.addProducts(1);
    Chapter ch(f);
    QTextCursor c(&ch.doc);
    const int at = findChartItems(ch.doc, QStringLiteral("Grafico7")).first();
    c.setPosition(at);
    // Selects exactly the chart's one object character.
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextCharFormat size;
    size.setProperty(ChartSizeProperty, QSizeF(320, 190));
    // Stands for a user resize: a 320 by 190 size merged into the chart character's format.
    c.mergeCharFormat(size);
    refreshLinkedItems(ch.doc, f.mgr);
    // The refresh redraws the chart but keeps the size stored in its format.
    QCOMPARE(ch.chartFormat(QStringLiteral("Grafico7")).property(ChartSizeProperty).toSizeF(), QSizeF(320, 190));
}

void TestLinkedItems::captionsAndPositions()
{
    TablesFixture f;
    f.addProducts(1);
    Chapter ch(f);
    QList<LinkedCaption> tables, charts;
    // The optional lists receive one caption and position per refreshed table and per chart.
    refreshLinkedItems(ch.doc, f.mgr, &tables, &charts);
    const QString caption = f.table(7).GetTitle(false);
    // The caption is the table title from GetTitle(false). A table's recorded position is one
    // before its firstPosition(), where its frame begins, and a chart's is its object character.
    QCOMPARE(tables, (QList<LinkedCaption>{{caption, ch.table(QStringLiteral("Tabla7"))->firstPosition() - 1}}));
    QCOMPARE(charts, (QList<LinkedCaption>{{caption, findChartItems(ch.doc, QStringLiteral("Grafico7")).first()}}));
}

// Deleting a loan removes its repayment table from the chapter on the next refresh.
void TestLinkedItems::deletedLoanIsRemoved()
{
    TablesFixture f;
    // Adds a funding row. After the rebuild, the manager holds a schedule with id 28 keyed by the
    // new row's id.
    const qint64 loan = f.plan.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo ICO"),
                                          .importe = Money::fromUnits(40000), .mes = 1, .plazo = 60, .interes = 5});
    f.plan.reread();
    f.mgr.RebuildTables();
    TResultTable *schedule = f.mgr.GetTableByKey(28, int(loan));
    QVERIFY(schedule);
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Préstamo:"));
    c.insertBlock();
    InsertTable(*schedule, c);
    c.insertText(QStringLiteral("Fin."));
    // The item name is Tabla28 followed by the funding row's id, as in the parse rows.
    const QString name = QStringLiteral("Tabla28") + QString::number(loan);
    QCOMPARE(linkedItemNames(doc), QStringList{name});

    // Deleting the row and rebuilding leaves no table under that key, so the refresh must take the
    // item out.
    f.plan.exec(QStringLiteral("DELETE FROM \"Financiación\" WHERE \"IdFinanciación\" = ?"), {loan});
    f.plan.reread();
    f.mgr.RebuildTables();
    const RefreshSummary s = refreshLinkedItems(doc, f.mgr);
    QCOMPARE(s.removed, 1);
    QVERIFY(linkedItemNames(doc).isEmpty());
    // Only the two paragraphs remain: the table goes without leaving an empty block.
    QCOMPARE(doc.toPlainText(), QStringLiteral("Préstamo:\nFin."));
}

// A colour changed in the report panel: the chapter sees it once, draws the table again, and
// then sees nothing more. A second chapter with the same table sees it too.
void TestLinkedItems::formatChangeRedrawsOnce()
{
    TablesFixture f;
    f.addProducts(1);
    // Both chapters hold the same table 7 from one manager.
    Chapter first(f), second(f);
    refreshLinkedItems(first.doc, f.mgr);
    refreshLinkedItems(second.doc, f.mgr);
    // Right after a refresh, no format change is pending for the document.
    QVERIFY(!linkedFormatChanged(first.doc, f.mgr));
    // Colours are stored BGR, so 0x0000FF reads as red. The header row takes the total colour, as
    // the checks below show.
    f.table(7).GetConfig().setColorTotal(0x0000FF);
    QVERIFY(linkedFormatChanged(first.doc, f.mgr));
    refreshLinkedItems(first.doc, f.mgr);
    // The refresh clears the pending change for this document only.
    QVERIFY(!linkedFormatChanged(first.doc, f.mgr));
    // Row 0 is the caption; row 1 the header.
    QCOMPARE(first.table(QStringLiteral("Tabla7"))->cellAt(1, 0).format().background().color(), QColor(Qt::red));
    // The second chapter has not refreshed yet, so it still sees the change: the flag is kept per
    // document.
    QVERIFY(linkedFormatChanged(second.doc, f.mgr));
}

void TestLinkedItems::chartSettingsChangeCounts()
{
    TablesFixture f;
    f.addProducts(1);
    Chapter ch(f);
    refreshLinkedItems(ch.doc, f.mgr);
    // Writes the default chart settings first, so the next read and save work on a stored record.
    EnsureChartSettings(f.table(7));
    TChartSettings s = ChartSettingsOf(f.table(7));
    s.chartType = ChartKind::Lines;
    SaveChartSettings(f.table(7), s);
    QVERIFY(linkedFormatChanged(ch.doc, f.mgr));
    refreshLinkedItems(ch.doc, f.mgr);
    QVERIFY(!linkedFormatChanged(ch.doc, f.mgr));
}

// A table that fails to calculate keeps its last drawing with the error text before it; the
// text does not pile up over refreshes and goes once the table is fine again.
void TestLinkedItems::failingTableKeepsItsDrawing()
{
    TablesFixture f;
    f.addProducts(1);
    Chapter ch(f);
    // Looks up where table 7 sits in the manager so it can be replaced at the same index.
    int index = -1;
    for (int i = 0; i < f.mgr.TableCount(); ++i)
        if (f.mgr.GetTableAt(i)->Id() == 7)
            index = i;
    QVERIFY(index >= 0);
    // Same id 7 with no columns or lines: the chapter's items still find it by name, but Calculate
    // throws.
    f.mgr.SetTableAt(index, std::make_unique<FailingTable>(f.mgr, 7, QStringLiteral("Cuenta"), QStringList{}, QList<FixedLine>{}));
    for (int i = 0; i < 2; ++i) {
        const RefreshSummary s = refreshLinkedItems(ch.doc, f.mgr);
        // Two errors per pass: the table and the chart built from the same failing table.
        QCOMPARE(s.errors, 2);
        QCOMPARE(linkedItemNames(ch.doc), (QStringList{QStringLiteral("Tabla7"), QStringLiteral("Grafico7")}));
        // Each error line appears once, even after the second refresh, so the marker is replaced
        // and not added again.
        QCOMPARE(ch.doc.toPlainText().count(QLatin1String("<ERROR al actualizar la tabla>")), 1);
        QCOMPARE(ch.doc.toPlainText().count(u"<ERROR al actualizar el gráfico>"), 1);
    }
    // Rebuilding recreates the tables, so the calculation succeeds again and the refresh removes
    // the error text.
    f.mgr.RebuildTables();
    const RefreshSummary s = refreshLinkedItems(ch.doc, f.mgr);
    QCOMPARE(s.errors, 0);
    QVERIFY(!ch.doc.toPlainText().contains(QLatin1String("ERROR")));
}

void TestLinkedItems::withoutTablesNothingIsTouched()
{
    TablesFixture f;
    f.addProducts(1);
    Chapter ch(f);
    // With the manager emptied, the refresh must not read every item as deleted. Both items stay
    // and none is counted as removed.
    f.mgr.FreeTables();
    const RefreshSummary s = refreshLinkedItems(ch.doc, f.mgr);
    QCOMPARE(s.removed, 0);
    QCOMPARE(linkedItemNames(ch.doc).size(), 2);
}

QTEST_MAIN(TestLinkedItems)
#include "tst_linkeditems.moc"
