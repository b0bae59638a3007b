#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>

class QTextDocument;

namespace veltaro {

// The page of a rich-text file, in millimetres.
struct RtfPage
{
    QSizeF paper{210, 297};
    QMarginsF margins{25, 20, 20, 20};
    bool landscape = false;
};

// A rich-text document as an RTF file that word processors open: paragraphs with their
// alignment, indents, spacing, tab stops (dot leaders where the report asks for them), page
// breaks and heading levels; text with its font, size, style and colours; lists; tables with
// their column widths, merged cells, borders and cell colours; pictures and charts as PNG
// pictures of their size. Text outside Latin-1 is written as Unicode escapes.
//
// Column widths and positions are taken from the document's layout, so a table looks in the
// word processor as it does on the report's pages.
QByteArray writeRtf(const QTextDocument &doc, const RtfPage &page = {});

} // namespace veltaro
