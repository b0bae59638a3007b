#pragma once

#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace veltaro {

class TResultTable;

// Rendering of result tables into rich-text documents: the report panels, the chapters, the
// printed report and the exports all draw tables through these, so a table looks the same
// everywhere.

// The text style of a table id for a line kind, in the document's named styles: "TablaMain" +
// id for header and total lines (kind 1, the table's FontTotal), "TablaSubmain" + id for subtotal
// lines (kind 2, FontSubtotal), "Tabla" + id for the rest (Font). The style is added when missing
// and takes the table's current font, so each table id owns three styles per document and
// rendering again updates them (and the text already written in them).
QTextCharFormat TableTextStyle(TResultTable &table, QTextDocument &doc, int lineKind);

// Inserts the table at the cursor as a table item named TableItemName: the caption merged over
// the first row when the table's formatting shows it, then every display cell with its number
// formatted in the plan's locale, its line kind's font and background, its alignment, lines
// that never wrap, the grid in the formatting's colour when it has one, and the stored column
// widths when widths are fixed. The table is calculated first when it is not Valid (errors of
// the calculation reach the caller). A table without body lines inserts nothing. A value that
// cannot be formatted shows "ERROR" in the document's default text.
void InsertTable(TResultTable &table, QTextCursor &cursor);
// The same at the editor's caret.
void InsertTable(TResultTable &table, QTextEdit &editor);

} // namespace veltaro
