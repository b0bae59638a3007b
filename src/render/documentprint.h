#pragma once

#include <QtGlobal>

class QChart;
class QPagedPaintDevice;
class QTextDocument;

namespace veltaro {

class TResultTable;

// Printing of rendered tables and charts on a printer or into a PDF file; both stay vector.

// Prints the document page by page on the device's pages (inside its margins). The document is
// laid out for those pages while it prints and drawn through its own layout, which knows how to
// draw its charts (QTextDocument::print draws a copy that would lose them); its page size is
// restored afterwards.
void printDocument(QTextDocument &doc, QPagedPaintDevice &device);
// The factor by which a document laid out on pages of that width must be drawn so that its
// widest part (a table of fixed column widths) fits the page: 1 when it fits already.
qreal fitToWidth(QTextDocument &doc, qreal pageWidth);
// The table, rendered as in the report panels, on as many pages as it takes.
void printTable(TResultTable &table, QPagedPaintDevice &device);
// The chart on one page: as wide as the page (at most as tall), keeping its proportions.
void printChart(QChart &chart, QPagedPaintDevice &device);

} // namespace veltaro
