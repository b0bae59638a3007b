#pragma once

#include <QList>
#include <QString>

#include <optional>

class QTextCursor;
class QTextDocument;

namespace veltaro {

class TResultTable;
class TTablesMgr;

// The tables and charts of the financial statements that live inside a chapter's text, linked
// to their result table by their item name (rendereditems.h), and drawn afresh from the tables
// manager whenever the figures or the tables' formatting change. The chapter editor, the
// assembled report and the exports of the whole plan refresh them through these.

// What a linked item's name says: "Tabla7" is the income statement, "Tabla285" the schedule of
// loan 5 (ids 28 and 30 carry the key after the two digits of the id), "Grafico12" the chart of
// table 12. The id is read from the two characters after the prefix.
struct LinkedName
{
    bool chart = false;
    int id = 0;
    int key = 0;
};
std::optional<LinkedName> parseLinkedName(const QString &name);

// The result table a linked item shows: for ids 28 and 30 the one with that key, else the first
// with that id (calculated). None when the plan no longer has it (a deleted loan).
TResultTable *linkedTable(TTablesMgr &manager, const LinkedName &name);

// The caption of a rendered item and where it stands in the document, for the report's list of
// tables and list of charts.
struct LinkedCaption
{
    QString caption;
    int position = 0;
    bool operator==(const LinkedCaption &) const = default;
};

struct RefreshSummary
{
    int tables = 0;   // tables drawn again
    int charts = 0;   // charts drawn again
    int removed = 0;  // items whose result table is gone
    int errors = 0;   // items left as they were, marked with an error text
};

// Draws every linked item of the document again, in document order: a table whose result table
// is gone (a deleted loan or investment) is removed; a chart keeps the size it was given; each
// item rendered adds its table's full caption and position to the given list (either may be
// absent). An item whose table fails to calculate keeps its last drawing and gets the text
// "<ERROR al actualizar la tabla>" (or "…el gráfico>") before it, which the next refresh
// removes. Each drawing records the formatting it was drawn with.
RefreshSummary refreshLinkedItems(QTextDocument &doc, TTablesMgr &manager, QList<LinkedCaption> *tables = nullptr,
                                  QList<LinkedCaption> *charts = nullptr);

// Inserts the table, or its chart, at the cursor as a linked item that records the formatting
// it was drawn with. A table without body lines inserts nothing.
void insertLinkedTable(QTextCursor &cursor, TResultTable &table);
void insertLinkedChart(QTextCursor &cursor, TResultTable &table);

// True when the formatting of some linked item's table (colours, fonts, grid, widths, caption)
// or chart (type, shape, view, legend, theme, picture) differs from the one it was drawn with.
bool linkedFormatChanged(QTextDocument &doc, TTablesMgr &manager);

// The names of the linked items of the document, in document order.
QStringList linkedItemNames(QTextDocument &doc);

} // namespace veltaro
