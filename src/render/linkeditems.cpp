/*
 * Finds, redraws and checks a document's linked items: tables whose table format, and charts whose
 * character format, carry an item name beginning with Tabla or Grafico. nextItem walks the blocks
 * from a position and returns the first item that starts there or later. refreshLinkedItems,
 * linkedFormatChanged and linkedItemNames each loop on it, moving the position past the item they
 * handled. A refresh removes earlier error texts, deletes items whose result table is gone and
 * redraws the rest. Each drawing stores an MD5 stamp of the table's or chart's appearance
 * settings, which linkedFormatChanged compares with the current settings.
 */
#include "linkeditems.h"

#include "chartobject.h"
#include "chartsettings.h"
#include "rendereditems.h"
#include "tablecatalogue.h"
#include "tablerenderer.h"
#include "tresulttable.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <exception>

namespace veltaro {

namespace {

const QString TablePrefix = QStringLiteral("Tabla");
const QString ChartPrefix = QStringLiteral("Grafico");

// One item as nextItem sees it: table is null for a chart, chartSize is read only for charts, and
// name.id is -1 when the item name cannot be parsed.
struct FoundItem
{
    LinkedName name;
    QString itemName;
    // Where the item begins: the table's frame or the chart's character.
    int position = 0;
    QTextTable *table = nullptr;
    QSizeF chartSize;
    QByteArray stamp;
};

QTextTable *linkedTableOfBlock(const QTextBlock &block)
{
    QTextTable *t = QTextCursor(block).currentTable();
    // A table whose name does not begin with the Tabla prefix, such as one typed by the user, is
    // not a linked item.
    if (t && t->format().property(ItemNameProperty).toString().startsWith(TablePrefix))
        return t;
    return nullptr;
}

bool isChartItem(const QTextCharFormat &f)
{
    return f.objectType() == ChartObjectType && f.property(ItemNameProperty).toString().startsWith(ChartPrefix);
}

// The first linked item that begins at or after `from`.
std::optional<FoundItem> nextItem(QTextDocument &doc, int from)
{
    QTextBlock b = doc.findBlock(from);
    while (b.isValid()) {
        if (QTextTable *t = linkedTableOfBlock(b)) {
            // The table's frame starts one character before its first cell, so start is where the
            // item itself begins and where a refresh removes from.
            const int start = t->firstPosition() - 1;
            if (start >= from) {
                const QTextTableFormat tf = t->format();
                FoundItem item;
                item.itemName = tf.property(ItemNameProperty).toString();
                item.position = start;
                item.table = t;
                item.stamp = tf.property(FormatStampProperty).toByteArray();
                if (auto n = parseLinkedName(item.itemName))
                    item.name = *n;
                else
                    item.name.id = -1;
                return item;
            }
            // Inside an item already drawn: go on after it.
            b = doc.findBlock(t->lastPosition() + 1);
            continue;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            // A fragment that ends at or before from lies wholly before the search point and is
            // passed over.
            if (!isChartItem(cf) || f.position() + f.length() <= from)
                continue;
            FoundItem item;
            item.itemName = cf.property(ItemNameProperty).toString();
            // Identical chart characters next to each other share one fragment; if such a fragment
            // spans 10 to 12 and from is 11, the item is the one at 11.
            item.position = std::max(f.position(), from);
            item.chartSize = cf.property(ChartSizeProperty).toSizeF();
            item.stamp = cf.property(FormatStampProperty).toByteArray();
            if (auto n = parseLinkedName(item.itemName))
                item.name = *n;
            else
                item.name.id = -1;
            return item;
        }
        b = b.next();
    }
    return std::nullopt;
}

QByteArray digest(const QString &text)
{
    // The hash is only compared with stored stamps, so reordering or adding fields in the lists
    // below makes every stored item look changed once.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
}

QString fontText(const FontDescription &f)
{
    // The four style flags follow each other without separators, so a bold-only font ends in 1000.
    return QStringLiteral("%1/%2/%3/%4%5%6%7").arg(f.name).arg(f.size).arg(f.color).arg(f.bold).arg(f.italic).arg(f.underline).arg(f.strikeOut);
}

// What a drawing of the table depends on besides its figures.
QByteArray tableStamp(TResultTable &table)
{
    const TTableConfig &c = table.GetConfig();
    return digest(QStringList{QString::number(c.ShowTitle()), QString::number(c.Borders()), QString::number(c.Color()),
                              fontText(c.Font()), QString::number(c.AutoWidth()), QString::number(c.ColorSubtotal()),
                              QString::number(c.ColorBorders()), QString::number(c.ColorTotal()), fontText(c.FontTotal()),
                              fontText(c.FontSubtotal())}
                      .join(QLatin1Char('|')));
}

QByteArray chartStamp(TResultTable &table)
{
    const TChartSettings s = ChartSettingsOf(table);
    return digest(QStringList{QString::number(int(s.chartType)), QString::number(s.threeD), QString::number(int(s.barType)),
                              QString::number(int(s.barStyle)), QString::number(s.orthogonal), QString::number(s.rotation),
                              QString::number(s.elevation), QString::number(s.perspective), QString::number(int(s.legend)),
                              QString::number(s.grid), QString::fromLatin1(QCryptographicHash::hash(s.backImage, QCryptographicHash::Md5).toHex()),
                              s.backImageExt, s.theme}
                      .join(QLatin1Char('|')));
}

void removeRange(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

// The error texts of an earlier refresh go before this one starts.
void removeErrorMarkers(QTextDocument &doc)
{
    QList<std::pair<int, int>> ranges;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(LinkErrorProperty))
                ranges << std::pair(it.fragment().position(), it.fragment().position() + it.fragment().length());
    // Ranges are removed from the last to the first, so that a removal never shifts the positions
    // of ranges still waiting.
    for (auto it = ranges.crbegin(); it != ranges.crend(); ++it)
        removeRange(doc, it->first, it->second);
}

// The table item that begins at the position, if any.
QTextTable *tableAt(QTextDocument &doc, int position)
{
    QTextCursor inside(&doc);
    // One character after the position lies in the first cell; the clamp keeps a position at the
    // document's end inside the document.
    inside.setPosition(std::min(position + 1, doc.characterCount() - 1));
    QTextTable *t = inside.currentTable();
    // Only a table whose frame starts exactly at the position counts, not a table that merely
    // contains it.
    return t && t->firstPosition() - 1 == position ? t : nullptr;
}

// Inserts the table at the position with its stamp; the table item, none when the table has
// no body lines. The document's frames are only known again after an edit block ends, so the
// stamp joins the insertion's block afterwards (one undo step).
QTextTable *drawTable(QTextCursor &cursor, TResultTable &table)
{
    const int at = cursor.position();
    InsertTable(table, cursor);
    QTextTable *drawn = tableAt(*cursor.document(), at);
    if (!drawn)
        return nullptr;
    QTextTableFormat tf = drawn->format();
    tf.setProperty(FormatStampProperty, tableStamp(table));
    cursor.joinPreviousEditBlock();
    drawn->setFormat(tf);
    cursor.endEditBlock();
    return drawn;
}

void drawChart(QTextCursor &cursor, TResultTable &table, const QSizeF &size)
{
    // With a selection, InsertChart replaces it, so the chart's character lands at the selection
    // start; redrawChart depends on this when it selects the old chart.
    const int at = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    InsertChart(table, cursor);
    QTextCursor c(cursor.document());
    c.setPosition(at);
    // A chart is one object character, so this selects exactly it; the merge keeps InsertChart's
    // format and adds the size and the stamp.
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextCharFormat keep;
    // An invalid or empty size, as from insertLinkedChart, leaves the size property unset.
    if (size.isValid() && !size.isEmpty())
        keep.setProperty(ChartSizeProperty, size);
    keep.setProperty(FormatStampProperty, chartStamp(table));
    c.mergeCharFormat(keep);
}

// Draws a table item again in place; the position after it.
int redrawTable(QTextDocument &doc, const FoundItem &item, TResultTable &table, QList<LinkedCaption> *captions)
{
    // The whole frame goes, up to and including its end; positions after the item shift by the
    // change in length, so the caller continues from the returned value.
    removeRange(doc, item.position, item.table->lastPosition() + 1);
    QTextCursor c(&doc);
    c.setPosition(item.position);
    QTextTable *drawn = drawTable(c, table);
    // A table without body lines draws nothing: the item is gone.
    if (!drawn)
        return item.position;
    if (captions)
        *captions << LinkedCaption{table.GetTitle(false), item.position};
    return drawn->lastPosition() + 1;
}

int redrawChart(QTextDocument &doc, const FoundItem &item, TResultTable &table, QList<LinkedCaption> *captions)
{
    QTextCursor c(&doc);
    c.setPosition(item.position);
    c.setPosition(item.position + 1, QTextCursor::KeepAnchor);
    // A chart the user resized keeps its size.
    drawChart(c, table, item.chartSize);
    if (captions)
        *captions << LinkedCaption{table.GetTitle(false), item.position};
    // A chart is always one character wide, so the walk resumes just after it.
    return item.position + 1;
}

void markError(QTextDocument &doc, int position, bool chart)
{
    QTextCursor c(&doc);
    c.setPosition(position);
    QTextCharFormat f;
    f.setProperty(LinkErrorProperty, true);
    f.setForeground(Qt::red);
    // Inserted at the item's position, the text lands before the item and pushes it forward by its
    // length.
    c.insertText(chart ? QStringLiteral("<ERROR al actualizar el gráfico>") : QStringLiteral("<ERROR al actualizar la tabla>"), f);
}

} // namespace

std::optional<LinkedName> parseLinkedName(const QString &name)
{
    LinkedName n;
    QString rest;
    if (name.startsWith(TablePrefix))
        rest = name.mid(TablePrefix.size());
    else if (name.startsWith(ChartPrefix)) {
        n.chart = true;
        rest = name.mid(ChartPrefix.size());
    } else {
        return std::nullopt;
    }
    bool ok = false;
    // Only the first two characters are the number: Tabla7 gives 7, Tabla12 gives 12, and Tabla123
    // gives 12 with 3 left over.
    n.id = rest.left(2).toInt(&ok);
    // A negative number, as in Tabla-1, is refused.
    if (!ok || n.id < 0)
        return std::nullopt;
    const TableCatalogueEntry *e = catalogueEntry(n.id);
    const bool keyed = e && (e->kind == TableKind::LoanSchedule || e->kind == TableKind::DepreciationSchedule);
    // Only loan and depreciation schedules take a key, and never in a chart name; if id 8 is such
    // a schedule, Tabla0805 gives id 8 and key 5, while Tabla08 keeps the key LinkedName starts
    // with.
    if (keyed && !n.chart && rest.size() > 2) {
        n.key = rest.mid(2).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return n;
}

void insertLinkedTable(QTextCursor &cursor, TResultTable &table)
{
    cursor.removeSelectedText();
    drawTable(cursor, table);
}

void insertLinkedChart(QTextCursor &cursor, TResultTable &table)
{
    // One edit block, so removing the selection and drawing the chart undo together.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    drawChart(cursor, table, QSizeF());
    cursor.endEditBlock();
}

TResultTable *linkedTable(TTablesMgr &manager, const LinkedName &name)
{
    const TableCatalogueEntry *e = catalogueEntry(name.id);
    if (!e)
        return nullptr;
    const bool keyed = e->kind == TableKind::LoanSchedule || e->kind == TableKind::DepreciationSchedule;
    // A schedule's table is looked up by its key; its chart, and every other table, by id alone.
    if (keyed && !name.chart)
        return manager.GetTableByKey(name.id, name.key);
    return manager.GetTable(name.id, true);
}

RefreshSummary refreshLinkedItems(QTextDocument &doc, TTablesMgr &manager, QList<LinkedCaption> *tables,
                                  QList<LinkedCaption> *charts)
{
    RefreshSummary summary;
    // Without result tables (no plan, or tables not made yet) nothing can be told apart from a
    // deleted loan: the items stay as they are.
    if (manager.TableCount() == 0)
        return summary;
    // No edit block around the walk: the document's frames, which the walk follows, are only
    // known again once a block ends.
    removeErrorMarkers(doc);
    int position = 0;
    while (const auto item = nextItem(doc, position)) {
        const bool chart = item->table == nullptr;
        try {
            TResultTable *table = item->name.id >= 0 ? linkedTable(manager, item->name) : nullptr;
            if (!table) {
                // The result table is gone, so the item is removed; the next search starts at the
                // same position, where whatever followed the item now begins.
                removeRange(doc, item->position, chart ? item->position + 1 : item->table->lastPosition() + 1);
                ++summary.removed;
                position = item->position;
                continue;
            }
            // An exception from this or from the drawing below is caught after the item, which
            // then keeps its old drawing.
            table->Calculated();
            if (chart) {
                position = redrawChart(doc, *item, *table, charts);
                ++summary.charts;
            } else {
                position = redrawTable(doc, *item, *table, tables);
                ++summary.tables;
            }
        } catch (const std::exception &) {
            // The item keeps its last drawing; the text before it says it is not current.
            markError(doc, item->position, chart);
            ++summary.errors;
            // The marker pushed the item forward, so it is found again from its old position and
            // the walk resumes one character into it: a chart is passed over, and a table is
            // skipped by nextItem's jump past a table already entered.
            const auto again = nextItem(doc, item->position);
            position = again ? again->position + 1 : doc.characterCount();
        }
    }
    return summary;
}

bool linkedFormatChanged(QTextDocument &doc, TTablesMgr &manager)
{
    if (manager.TableCount() == 0)
        return false;
    bool changed = false;
    int position = 0;
    while (const auto item = nextItem(doc, position)) {
        // The position moves past the item before any check, so an unparsed name or a failing
        // table still lets the walk go on.
        position = item->table ? item->table->lastPosition() + 1 : item->position + 1;
        if (item->name.id < 0)
            continue;
        try {
            if (TResultTable *table = linkedTable(manager, item->name))
                changed |= item->stamp != (item->table ? tableStamp(*table) : chartStamp(*table));
        } catch (const std::exception &) {
            // A table that cannot be calculated is for the refresh to report.
        }
    }
    return changed;
}

QStringList linkedItemNames(QTextDocument &doc)
{
    QStringList names;
    int position = 0;
    while (const auto item = nextItem(doc, position)) {
        // Names that cannot be parsed are listed as well.
        names << item->itemName;
        position = item->table ? item->table->lastPosition() + 1 : item->position + 1;
    }
    return names;
}

} // namespace veltaro
