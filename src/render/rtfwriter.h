#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <QTextFormat>

class QTextDocument;

namespace veltaro {

// The page of a rich-text file, in millimetres.
struct RtfPage
{
    QSizeF paper{210, 297};
    QMarginsF margins{25, 20, 20, 20};
    bool landscape = false;
};

// Marks a document carries for the word processor, which works out page numbers itself.
enum RtfProperty {
    // A bookmark of that name (letters, digits and underscores): on a block format it stands at
    // the start of the paragraph, on a character format it spans the text or the object.
    RtfBookmarkProperty = QTextFormat::UserProperty + 300,
    // On a character format: the text is the result of a field with that instruction ("PAGE",
    // "PAGEREF name \h"), shown as it is by readers that do not work fields out.
    RtfFieldProperty = QTextFormat::UserProperty + 301,
    // On a block format: a rule along the paragraph's top (Qt::TopEdge) or bottom (Qt::BottomEdge).
    RtfRuleProperty = QTextFormat::UserProperty + 302,
};

// What the word processor repeats on the pages: the header above and the footer below the
// print area of every page but the first (the cover, which has none). Either may be absent.
struct RtfBands
{
    const QTextDocument *header = nullptr;
    const QTextDocument *footer = nullptr;
};

// A rich-text document as an RTF file that word processors open: paragraphs with their
// alignment, indents, spacing, tab stops (dot leaders where the report asks for them), page
// breaks and heading levels; text with its font, size, style and colours; lists; tables with
// their column widths, merged cells, borders and cell colours; pictures and charts as PNG
// pictures of their size; bookmarks and fields where the document's formats ask for them (see
// RtfProperty). Text outside Latin-1 is written as Unicode escapes.
//
// Column widths and positions are taken from the document's layout, so a table looks in the
// word processor as it does on the report's pages.
QByteArray writeRtf(const QTextDocument &doc, const RtfPage &page = {}, const RtfBands &bands = {});

} // namespace veltaro
