/*
 * Turns a QTextDocument into RTF text by walking its frames, blocks, fragments and tables in
 * document order and emitting control words for each. RtfWriter collects the fonts and colours it
 * meets into two lists while the body and the header and footer bands are written. Only then does
 * it build the font and colour tables from those lists, so every \f and \cf index in the body
 * points at an entry written ahead of it. Pictures and charts become hex-encoded PNG data. Table
 * column edges come from the document's layout rather than from the table format.
 */
#include "rtfwriter.h"

#include "rendereditems.h"
#include "reportdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace veltaro {

namespace {

// Layout units (96 dpi) to twips.
int twips(qreal units)
{
    // A 96 dpi unit is 1440/96 = 15 twips, so 10 units give 150 twips, rounded to the nearest
    // twip.
    return int(std::lround(units * 15));
}

int twipsOfMm(qreal millimetres)
{
    // There are 1440 twips per inch over 25.4 mm, so the 25 mm default left margin gives 1417
    // twips and A4's 210 mm width gives 11906.
    return int(std::lround(millimetres * 1440 / 25.4));
}

// Escapes text for RTF: the three special characters, tabs and line breaks as control words,
// everything beyond ASCII as a Unicode escape (with "?" for readers that cannot show it).
QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter || u == '\r') {
            // Paragraph ends come from the block structure, so these characters are dropped;
            // objects are written as pictures by fragmentText instead.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// A bookmark name as word processors take it: letters, digits and underscores, at most 40.
QByteArray bookmarkName(const QString &name)
{
    // Every other character, including non-ASCII letters, is dropped rather than replaced, so two
    // names that differ only in such characters give the same bookmark.
    QByteArray out;
    for (const QChar ch : name)
        if ((ch.unicode() < 0x80 && ch.isLetterOrNumber()) || ch == QLatin1Char('_'))
            out += char(ch.unicode());
    return out.left(40);
}

// Encodes an image as PNG bytes in memory; a failed save leaves the result empty.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Holds the document being written and the font and colour lists, which grow as formats are met.
// Positions in those lists are the numbers written after \f and \cf.
class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument &doc) : m_doc(&doc) {}

    QByteArray write(const RtfPage &page, const RtfBands &bands)
    {
        // Black goes in first, so it always has colour index 1; colorIndex appends every further
        // colour as the body and bands are written.
        m_colors << QColor(Qt::black);
        QByteArray body;
        // The body is written before the file head because writing it is what fills m_fonts and
        // m_colors.
        writeFrame(body, m_doc->rootFrame());
        // The first page is the cover: its header and footer are empty.
        QByteArray headers;
        // \titlepg gives the first page its own \headerf and \footerf groups, holding one empty
        // paragraph each; this is done only when at least one band exists.
        if (bands.header || bands.footer)
            headers = "\\titlepg\n{\\headerf\\pard\\plain\\par}\n{\\footerf\\pard\\plain\\par}\n";
        if (bands.header)
            headers += "{\\header\n" + band(*bands.header) + "}\n";
        if (bands.footer)
            headers += "{\\footer\n" + band(*bands.footer) + "}\n";
        // The head is assembled only now, after the bands, so fonts and colours met in the header
        // and footer documents are in its tables too.
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(m_fonts.at(i)) + ";}";
        // A document that named no font still gets a font 0 for the \deff0 default.
        if (m_fonts.isEmpty())
            out += "{\\f0\\fswiss\\fcharset0 Arial;}";
        // The empty entry before the first ";" is colour 0, the automatic colour, which is why
        // colorIndex adds one.
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';';
        // These style numbers are the ones paragraphProperties gives to heading levels 1 to 3,
        // with outline levels counted from 0.
        out += "}\n{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}{\\s2\\outlinelevel1 heading 2;}"
               "{\\s3\\outlinelevel2 heading 3;}}\n";
        // The paper is kept upright and swapped for landscape: 210 by 297 mm becomes
        // \paperw16838\paperh11906.
        const QSizeF paper = page.landscape ? page.paper.transposed() : page.paper;
        out += "\\paperw" + QByteArray::number(twipsOfMm(paper.width())) + "\\paperh" + QByteArray::number(twipsOfMm(paper.height()))
               + "\\margl" + QByteArray::number(twipsOfMm(page.margins.left())) + "\\margr"
               + QByteArray::number(twipsOfMm(page.margins.right())) + "\\margt" + QByteArray::number(twipsOfMm(page.margins.top()))
               + "\\margb" + QByteArray::number(twipsOfMm(page.margins.bottom()));
        if (page.landscape)
            out += "\\landscape";
        // \viewkind1 opens the file in page layout view.
        out += "\\viewkind1\n";
        out += headers;
        out += body;
        out += "}\n";
        return out;
    }

private:
    // The paragraphs of a header or footer document, written with the fonts and colours of
    // the whole file.
    QByteArray band(const QTextDocument &doc)
    {
        // Swapping m_doc makes the default font, image resources, indent width and layout those of
        // the band document; the body is put back afterwards. Fonts and colours keep accumulating
        // in the shared lists.
        const QTextDocument *body = m_doc;
        m_doc = &doc;
        QByteArray out;
        writeFrame(out, doc.rootFrame());
        m_doc = body;
        return out;
    }

    // Font numbers are positions in m_fonts, added on first use; an empty family means the current
    // document's default font.
    int fontIndex(const QString &family)
    {
        const QString name = family.isEmpty() ? m_doc->defaultFont().family() : family;
        int i = int(m_fonts.indexOf(name));
        if (i < 0) {
            i = int(m_fonts.size());
            m_fonts << name;
        }
        return i;
    }

    // Colour table entries start at 1 (0 is "automatic").
    int colorIndex(const QColor &color)
    {
        // QColor::rgb() is always opaque, so colours that differ only in alpha share one entry.
        // The first new colour after black gets index 2.
        const QColor c = color.toRgb();
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors.at(i).rgb() == c.rgb())
                return i + 1;
        m_colors << c;
        return int(m_colors.size());
    }

    // The print area's left edge in layout units, subtracted from the layout's x positions so
    // table edges are measured from the margin, as \trleft and \cellx are.
    qreal frameLeft() const { return m_doc->rootFrame()->frameFormat().leftMargin(); }

    void writeFrame(QByteArray &out, QTextFrame *frame)
    {
        // Nested frames that are not tables are flattened: their blocks come out as ordinary
        // paragraphs in document order.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    writeTable(out, *table);
                else
                    writeFrame(out, child);
            } else {
                writeBlock(out, it.currentBlock(), false, false);
            }
        }
    }

    QByteArray paragraphProperties(const QTextBlock &block, bool inTable)
    {
        const QTextBlockFormat f = block.blockFormat();
        // Every paragraph starts with \pard\plain, so no property carries over from the previous
        // one; after that only non-default values are written.
        QByteArray p = "\\pard\\plain";
        const int level = f.headingLevel();
        if (level >= 1 && level <= 3)
            p += "\\s" + QByteArray::number(level) + "\\outlinelevel" + QByteArray::number(level - 1);
        if (inTable)
            p += "\\intbl";
        // Centre is tested first, then right, then justify, so only one alignment word is written.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            p += "\\qc";
        else if (a & Qt::AlignRight)
            p += "\\qr";
        else if (a & Qt::AlignJustify)
            p += "\\qj";
        else
            p += "\\ql";
        // Indents count levels of the document's indent width. A list item also gets the list's
        // own levels, and its first line hangs back half an indent width to make room for the
        // marker and its tab. With an indent width of 40 units and a list indent of 1, that gives
        // \li600 and \fi-300.
        qreal left = f.leftMargin() + f.indent() * m_doc->indentWidth();
        qreal first = f.textIndent();
        if (const QTextList *list = block.textList()) {
            left += list->format().indent() * m_doc->indentWidth();
            first = -m_doc->indentWidth() / 2;
        }
        if (left != 0)
            p += "\\li" + QByteArray::number(twips(left));
        if (f.rightMargin() != 0)
            p += "\\ri" + QByteArray::number(twips(f.rightMargin()));
        if (first != 0)
            p += "\\fi" + QByteArray::number(twips(first));
        if (f.topMargin() > 0)
            p += "\\sb" + QByteArray::number(twips(f.topMargin()));
        if (f.bottomMargin() > 0)
            p += "\\sa" + QByteArray::number(twips(f.bottomMargin()));
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            p += "\\pagebb";
        if (f.hasProperty(RtfRuleProperty))
            p += f.intProperty(RtfRuleProperty) == Qt::TopEdge ? "\\brdrt\\brdrs\\brdrw10\\brsp40" : "\\brdrb\\brdrs\\brdrw10\\brsp40";
        const bool leaders = f.boolProperty(ReportLeaderProperty);
        // Only right-aligned stops get leaders, and left stops get no alignment word. Example: a
        // stop at 300 units in a paragraph indented 40 lands at 340 units, \tx5100.
        for (const QTextOption::Tab &tab : f.tabPositions()) {
            if (tab.type == QTextOption::RightTab) {
                if (leaders)
                    p += "\\tldot";
                p += "\\tqr";
            } else if (tab.type == QTextOption::CenterTab) {
                p += "\\tqc";
            }
            // Word processors measure tab stops from the page margin, Qt from the paragraph's indent.
            p += "\\tx" + QByteArray::number(twips(tab.position + left));
        }
        // The trailing space ends the last control word so the text after it is not read as part
        // of it.
        return p + ' ';
    }

    QByteArray characterProperties(const QTextCharFormat &f)
    {
        // The first listed family wins, falling back to the font's family; fontIndex turns an
        // empty name into the document's default.
        QByteArray c = "\\f" + QByteArray::number(fontIndex(f.fontFamilies().toStringList().value(0, f.font().family())));
        // Sizes are in half points, so 10.5 pt gives \fs21. When neither the format nor the
        // default font has a size, no \fs is written.
        const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : m_doc->defaultFont().pointSizeF();
        if (size > 0)
            c += "\\fs" + QByteArray::number(std::lround(size * 2));
        // DemiBold (600) and heavier count as bold.
        if (f.fontWeight() >= QFont::DemiBold)
            c += "\\b";
        if (f.fontItalic())
            c += "\\i";
        if (f.fontUnderline())
            c += "\\ul";
        if (f.fontStrikeOut())
            c += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            c += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            c += "\\sub";
        // A colour is written only when the format sets a brush; a fully transparent background is
        // left out.
        if (f.foreground().style() != Qt::NoBrush)
            c += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
        if (f.background().style() != Qt::NoBrush && f.background().color().alpha() > 0)
            c += "\\chcbpat" + QByteArray::number(colorIndex(f.background().color()));
        return c + ' ';
    }

    QByteArray picture(const QImage &image, const QSizeF &size)
    {
        if (image.isNull())
            return {};
        // \picw and \pich give the PNG's pixel size and the goal values the shown size in twips,
        // so the two may differ.
        QByteArray p = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
                       + "\\picwgoal" + QByteArray::number(twips(size.width())) + "\\pichgoal"
                       + QByteArray::number(twips(size.height())) + "\n";
        const QByteArray hex = pngOf(image).toHex();
        // The hex text is broken into 128-character lines; readers ignore line breaks inside
        // picture data.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            p += hex.mid(i, 128) + '\n';
        return p + "}";
    }

    QByteArray imageObject(const QTextImageFormat &f)
    {
        // The resource may come back as an image, a pixmap or encoded bytes. Anything else, or
        // data that does not decode, writes no picture.
        const QVariant r = m_doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image;
        if (r.metaType().id() == QMetaType::QImage)
            image = r.value<QImage>();
        else if (r.metaType().id() == QMetaType::QPixmap)
            image = r.value<QPixmap>().toImage();
        else if (r.metaType().id() == QMetaType::QByteArray)
            image = QImage::fromData(r.toByteArray());
        if (image.isNull())
            return {};
        QSizeF size(f.width(), f.height());
        // A missing side follows the image's aspect ratio: a 200 by 100 pixel image with height 50
        // gets width 100. With neither side given, the pixel size is used as layout units.
        // std::max keeps a zero-sized side from dividing by zero.
        if (size.width() <= 0 && size.height() <= 0)
            size = image.size();
        else if (size.width() <= 0)
            size.setWidth(size.height() * image.width() / std::max(1, image.height()));
        else if (size.height() <= 0)
            size.setHeight(size.width() * image.height() / std::max(1, image.width()));
        return picture(image, size);
    }

    // A chart as a picture twice its size, so that it stays sharp on paper.
    QByteArray chartObject(const QTextCharFormat &f)
    {
        // Charts without a valid size are drawn at 500 by 300 units.
        QSizeF size = f.property(ChartSizeProperty).toSizeF();
        if (!size.isValid() || size.isEmpty())
            size = QSizeF(500, 300);
        QSvgRenderer renderer(f.property(ChartSvgProperty).toByteArray());
        if (!renderer.isValid())
            return {};
        // For 500 by 300 units the picture has 1000 by 600 pixels but a goal of 7500 by 4500
        // twips. The white fill shows under transparent parts of the SVG.
        QImage image((size * 2).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), size * 2));
        painter.end();
        return picture(image, size);
    }

    // lastInCell ends the paragraph with \cell instead of \par, which closes the table cell.
    void writeBlock(QByteArray &out, const QTextBlock &block, bool inTable, bool lastInCell)
    {
        // The paragraph mark's own format sets the height of an empty paragraph.
        out += paragraphProperties(block, inTable) + characterProperties(block.charFormat());
        if (const QTextList *list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                || style == QTextListFormat::ListSquare;
            // Disc, circle and square lists all become a plain bullet. Numbered styles use Qt's
            // item text, such as "1.", followed by a tab to the hanging indent.
            const QString marker = bullet ? QString(QChar(0x2022)) : list->itemText(block);
            out += '{' + characterProperties(block.charFormat()) + escaped(marker) + "\\tab}";
        }
        // A block bookmark is empty, its start and end side by side, so it marks the start of the
        // paragraph as a place fields can refer to.
        const QByteArray mark = bookmarkName(block.blockFormat().stringProperty(RtfBookmarkProperty));
        if (!mark.isEmpty())
            out += "{\\*\\bkmkstart " + mark + "}{\\*\\bkmkend " + mark + '}';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            // A character-format bookmark wraps only its own fragment, so neighbouring fragments
            // with the same name get separate start and end pairs.
            const QByteArray around = bookmarkName(f.stringProperty(RtfBookmarkProperty));
            if (!around.isEmpty())
                out += "{\\*\\bkmkstart " + around + '}';
            out += fragmentText(fragment);
            if (!around.isEmpty())
                out += "{\\*\\bkmkend " + around + '}';
        }
        out += lastInCell ? "\\cell\n" : "\\par\n";
    }

    QByteArray fragmentText(const QTextFragment &fragment)
    {
        const QTextCharFormat f = fragment.charFormat();
        QByteArray out;
        // An object fragment holds one replacement character per object, all sharing one format,
        // so each character becomes one picture.
        if (f.objectType() == ChartObjectType) {
            for (int i = 0; i < fragment.length(); ++i)
                out += chartObject(f);
            return out;
        }
        if (f.isImageFormat()) {
            for (int i = 0; i < fragment.length(); ++i)
                out += imageObject(f.toImageFormat());
            return out;
        }
        const QByteArray text = '{' + characterProperties(f) + escaped(fragment.text()) + '}';
        // An empty instruction means plain text. Otherwise the fragment is wrapped as a field
        // whose instruction is written in the same character format.
        const QString instruction = f.stringProperty(RtfFieldProperty);
        if (instruction.isEmpty())
            return text;
        // The text is the field's last result: what readers that do not update fields show.
        return "{\\field{\\*\\fldinst{" + characterProperties(f) + escaped(instruction) + "}}{\\fldrslt" + text + "}}";
    }

    // Where each column begins and where the last one ends, from the layout (layout units,
    // relative to the print area's left edge).
    QList<qreal> columnEdges(QTextTable &table)
    {
        // Each column's left edge is the smallest x over the cells that start in that column: the
        // left of the cell's first block, less the cell padding and border. -1 marks a column not
        // yet found.
        QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
        const QRectF frame = layout->frameBoundingRect(&table);
        const QTextTableFormat tf = table.format();
        const qreal inset = tf.cellPadding() + tf.border();
        QList<qreal> edges(table.columns() + 1, -1);
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // Positions covered by a span are skipped, since cellAt returns the spanning cell
                // there.
                if (cell.row() != r || cell.column() != c)
                    continue;
                const qreal x = layout->blockBoundingRect(cell.firstCursorPosition().block()).left() - inset;
                if (edges[c] < 0 || x < edges[c])
                    edges[c] = x;
            }
        }
        // The closing edge is the frame's right side inside its margin and border.
        edges[table.columns()] = frame.right() - tf.margin() - tf.border();
        if (edges[0] < 0)
            edges[0] = frame.left() + tf.margin();
        // Columns the layout could not place share the width that is left.
        for (int c = 1; c < table.columns(); ++c) {
            if (edges[c] >= 0)
                continue;
            // Unplaced columns split the gap between the known edges around them evenly. With
            // edges 0 and 200 around one unknown column, it gets 100; two unknown columns get
            // thirds.
            int next = c + 1;
            while (edges[next] < 0)
                ++next;
            edges[c] = edges[c - 1] + (edges[next] - edges[c - 1]) / (next - c + 1);
        }
        for (qreal &e : edges)
            e -= frameLeft();
        return edges;
    }

    QByteArray border(const char *side, const QTextTableCellFormat &cf, const QTextTableFormat &tf)
    {
        // The cell's top-border width and brush are used for whichever side is asked. A cell
        // without its own top border takes the table's border width, a zero width draws no line,
        // and widths below 10 twips are raised to 10.
        const qreal width = cf.hasProperty(QTextFormat::TableCellTopBorder) ? cf.topBorder() : tf.border();
        if (width <= 0)
            return {};
        QColor color = cf.topBorderBrush().color();
        if (cf.topBorderBrush().style() == Qt::NoBrush)
            color = tf.borderBrush().style() == Qt::NoBrush ? QColor(Qt::black) : tf.borderBrush().color();
        return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(std::max(10, twips(width)))
               + "\\brdrcf" + QByteArray::number(colorIndex(color));
    }

    void writeTable(QByteArray &out, QTextTable &table)
    {
        const QList<qreal> edges = columnEdges(table);
        const QTextTableFormat tf = table.format();
        const QByteArray gap = QByteArray::number(std::max(0, twips(tf.cellPadding())));
        for (int r = 0; r < table.rows(); ++r) {
            // \trgaph and both paddings take the cell padding in twips, and \trpaddfl3 and
            // \trpaddfr3 state that the paddings are in twips. \trleft puts the row at the first
            // column edge.
            QByteArray row = "\\trowd\\trgaph" + gap + "\\trleft" + QByteArray::number(twips(edges.first())) + "\\trpaddl" + gap
                             + "\\trpaddr" + gap + "\\trpaddfl3\\trpaddfr3";
            // The first row repeats at the top of every page the table runs over, unless it is the
            // only row.
            if (r == 0 && table.rows() > 1)
                row += "\\trhdr";
            QList<QTextTableCell> cells;
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // A cell spanning columns is defined once, at its first column. Its \cellx is the
                // edge after its last column, clamped to the final edge, so a cell at column 1
                // spanning 2 ends at edges[3].
                if (cell.column() != c)
                    continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                // A cell spanning rows is \clvmgf on its own row and \clvmrg on each row below,
                // where cellAt returns the same cell with an earlier row.
                if (cell.rowSpan() > 1)
                    row += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
                row += "\\clvertalc";
                for (const char *side : {"t", "l", "b", "r"})
                    row += border(side, cf, tf);
                if (cf.background().style() != Qt::NoBrush && cf.background().color().alpha() > 0)
                    row += "\\clcbpat" + QByteArray::number(colorIndex(cf.background().color()));
                const int last = std::min(int(edges.size()) - 1, c + cell.columnSpan());
                row += "\\cellx" + QByteArray::number(twips(edges.at(last)));
                cells << cell;
            }
            // The same row definition is written before the row's cells and again before \row.
            out += row + '\n';
            for (const QTextTableCell &cell : cells) {
                if (cell.row() != r) {
                    // The continuation of a cell merged downwards holds nothing.
                    out += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                QList<QTextBlock> blocks;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        blocks << it.currentBlock();
                // A cell with no valid block still needs a \cell so the number of cells matches
                // the definitions.
                if (blocks.isEmpty()) {
                    out += "\\pard\\plain\\intbl\\cell\n";
                    continue;
                }
                for (int i = 0; i < blocks.size(); ++i)
                    writeBlock(out, blocks.at(i), true, i == blocks.size() - 1);
            }
            out += row + "\\row\n";
        }
        // Resets paragraph properties so the next paragraph is not taken as part of the table.
        out += "\\pard\\plain\n";
    }

    const QTextDocument *m_doc;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

// Each call uses a fresh writer, so fonts and colours from one document never enter another's
// tables.
QByteArray writeRtf(const QTextDocument &doc, const RtfPage &page, const RtfBands &bands)
{
    return RtfWriter(doc).write(page, bands);
}

} // namespace veltaro
