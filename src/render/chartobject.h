#pragma once

#include <QByteArray>
#include <QSizeF>

class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace veltaro {

class TResultTable;

// Charts in rich-text documents are vector pictures: an object character whose format holds
// the chart as SVG and its size. The document draws it through a handler of its layout, so it
// stays vector on screen, in print previews and in PDF files.

// Makes the document able to draw charts (once per document; harmless to repeat).
void registerChartObjects(QTextDocument &doc);

// Inserts at the cursor a chart picture named `name` with the given SVG and size (points).
void insertChartObject(QTextCursor &cursor, const QString &name, const QByteArray &svg, const QSizeF &size);

// Builds the chart of the table off screen at 500 × 300 (BuildChart) and inserts it at the
// cursor as a picture named ChartItemName. A table without body lines gives a chart titled
// "Sin datos".
void InsertChart(TResultTable &table, QTextCursor &cursor);
void InsertChart(TResultTable &table, QTextEdit &editor);

} // namespace veltaro
