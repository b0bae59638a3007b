/*
 * Builds the plan's report as one QTextDocument laid out on a 96-dpi image, then paints or prints
 * it page by page. build must run before pageCount, paintPage or print give anything. It reads
 * settings and styles, adds the cover and the chapters, and refreshes the linked tables and
 * charts. Only then does it set the page size and lay the document out once. It shrinks what is
 * too wide, moves tables and headings so they are not split, and works out page numbers from
 * layout positions. It then appends the index and the list of figures. Pages come from a y
 * position divided by page height, because the root frame's margins repeat on every page.
 * paintPage draws one page's slice, plus bands on every page except the cover.
 */
#include "reportdocument.h"

#include "documentformat.h"
#include "linkeditems.h"
#include "planstyle.h"
#include "plantable.h"
#include "rendereditems.h"
#include "rtfwriter.h"
#include "tdtm.h"
#include "tfontmanager.h"
#include "ttablesmgr.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace veltaro {

namespace {

// Every length in the document is in units of this resolution. mm converts to it, and print scales
// from it to the device's own dpi.
constexpr qreal LayoutDpi = 96;
// Dots per metre of a 96-dpi device (3779.53, which QImage reports as 96 dpi).
constexpr int LayoutDotsPerMeter = 3780;

// For example, mm(25.4) is 96 units and mm(10) is about 37.8.
qreal mm(qreal millimetres)
{
    return millimetres * LayoutDpi / 25.4;
}

// Family and size come from planFont, the colour from planColor, and bold becomes a font weight.
QTextCharFormat charFormat(const FontDescription &font)
{
    QTextCharFormat f;
    const QFont qf = planFont(font);
    f.setFontFamilies({qf.family()});
    f.setFontPointSize(qf.pointSizeF());
    f.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic);
    f.setFontUnderline(font.underline);
    f.setFontStrikeOut(font.strikeOut);
    f.setForeground(planColor(font.color));
    return f;
}

// Uses the format's own point size when it has one; otherwise keeps the size format.font() gives.
QFont fontOf(const QTextCharFormat &format)
{
    QFont f = format.font();
    if (format.fontPointSize() > 0)
        f.setPointSizeF(format.fontPointSize());
    return f;
}

// Top and bottom margins are zero, so vertical space comes only from the empty paragraphs that
// addEmpty adds.
QTextBlockFormat paragraph(Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextBlockFormat b;
    b.setAlignment(alignment);
    b.setTopMargin(0);
    b.setBottomMargin(0);
    return b;
}

// A margin as stored, kept within what a page can take.
int saneMargin(int stored)
{
    // Margins are in millimetres (prepare passes them through mm). For example, -5 becomes 0 and
    // 120 becomes 80.
    return std::clamp(stored, 0, 80);
}

// Scales the fonts, paddings and fixed widths of a table by the factor.
void scaleTable(QTextTable &table, qreal factor)
{
    // One edit: the document is laid out again once, not after every cell.
    QTextCursor cursor(table.document());
    cursor.beginEditBlock();
    QTextTableFormat tf = table.format();
    // Only fixed widths are multiplied; percentage and variable constraints are left as they are.
    QList<QTextLength> widths = tf.columnWidthConstraints();
    for (QTextLength &w : widths)
        if (w.type() == QTextLength::FixedLength)
            w = QTextLength(QTextLength::FixedLength, w.rawValue() * factor);
    tf.setColumnWidthConstraints(widths);
    tf.setCellPadding(tf.cellPadding() * factor);
    table.setFormat(tf);

    // Text without a point size of its own is taken at the document's default size, so it shrinks
    // too.
    const qreal fallback = table.document()->defaultFont().pointSizeF();
    auto scaled = [&](const QTextCharFormat &f) {
        QTextCharFormat s = f;
        const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
        // The size never goes below 3 points: 10 pt at a factor of 0.5 gives 5 pt, and 4 pt gives
        // 3 pt.
        s.setFontPointSize(std::max(3.0, size * factor));
        return s;
    };
    struct Span
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    // The new formats are collected first and applied after the walk, so blocks and fragments are
    // not edited while they are being iterated.
    QList<Span> spans;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns a merged cell at each position it covers, so only its top-left
            // position handles it and it is scaled once.
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            QTextCharFormat asChar = scaled(cf);
            cf.setFontPointSize(asChar.fontPointSize());
            cell.setFormat(cf);
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                if (!b.isValid())
                    continue;
                // A zero-length span carries the block's char format, which empty blocks and newly
                // typed text use.
                spans << Span{b.position(), b.position(), scaled(b.charFormat())};
                for (auto f = b.begin(); !f.atEnd(); ++f)
                    spans << Span{f.fragment().position(), f.fragment().position() + f.fragment().length(),
                                  scaled(f.fragment().charFormat())};
            }
        }
    }
    for (const Span &s : spans) {
        cursor.setPosition(s.from);
        // The from == to case marks a block char format rather than a range of text.
        if (s.to == s.from) {
            cursor.setBlockCharFormat(s.format);
            continue;
        }
        cursor.setPosition(s.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(s.format);
    }
    cursor.endEditBlock();
}

// Pictures and charts wider than the print area keep their proportions at its width.
void fitObjects(QTextDocument &doc, qreal width)
{
    struct Change
    {
        int position;
        QTextCharFormat format;
    };
    // As in scaleTable, the changes are gathered before any edit is made to the document.
    QList<Change> changes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat cf = f.charFormat();
            if (cf.objectType() == ChartObjectType) {
                const QSizeF size = cf.property(ChartSizeProperty).toSizeF();
                if (size.width() > width) {
                    // Keeps the proportions: an 800×400 chart in a 600-wide area becomes 600×300.
                    cf.setProperty(ChartSizeProperty, size * (width / size.width()));
                    changes << Change{f.position(), cf};
                }
            } else if (cf.isImageFormat()) {
                QTextImageFormat img = cf.toImageFormat();
                if (img.width() > width) {
                    const qreal factor = width / img.width();
                    // A height of 0 is left as is; only an explicit height is scaled along with
                    // the width.
                    if (img.height() > 0)
                        img.setHeight(img.height() * factor);
                    img.setWidth(width);
                    changes << Change{f.position(), img};
                }
            }
        }
    }
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (const Change &c : changes) {
        cursor.setPosition(c.position);
        // An object is a single character, so a one-character selection re-formats it.
        cursor.setPosition(c.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
    cursor.endEditBlock();
}

// Tables wider than the print area are drawn smaller until they fit it.
void fitTables(QTextDocument &doc, qreal width)
{
    QList<QTextTable *> tables;
    // Only tables that sit directly in the root frame are fitted.
    for (QTextFrame *child : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(child))
            tables << t;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextTable *t : tables) {
        // At most four rounds, each measured again, because text and borders do not shrink exactly
        // in step with the factor.
        for (int round = 0; round < 4; ++round) {
            const qreal used = layout->frameBoundingRect(t).width();
            // A tolerance of half a unit, so rounding does not trigger another round.
            if (used <= width + 0.5)
                break;
            // Aims 2% under the width: a table 800 wide in 600 is scaled by 0.735.
            scaleTable(*t, width / used * 0.98);
        }
    }
}

// The y of the text at a position, in document coordinates.
qreal yOfPosition(const QTextDocument &doc, int position)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    // A table item: where its first cell is printed.
    QTextCursor inside(const_cast<QTextDocument *>(&doc));
    // A table item's position is the character just before its first cell, so position + 1 lands
    // inside the table. The clamp keeps the cursor within the document.
    inside.setPosition(std::clamp(position + 1, 0, doc.characterCount() - 1));
    if (QTextTable *t = inside.currentTable(); t && t->firstPosition() - 1 == position) {
        const QTextBlock first = t->cellAt(0, 0).firstCursorPosition().block();
        return layout->blockBoundingRect(first).top();
    }
    const QTextBlock b = doc.findBlock(position);
    if (!b.isValid())
        return layout->documentSize().height();
    const QRectF rect = layout->blockBoundingRect(b);
    const QTextLayout *tl = b.layout();
    const QTextLine line = tl ? tl->lineForTextPosition(position - b.position()) : QTextLine();
    if (!line.isValid())
        return rect.top();
    // Line y is relative to the block's layout, so the layout's own top is taken away before the
    // block's document top is added.
    return rect.top() - tl->boundingRect().top() + line.y();
}

// Draws one line of text in the rectangle, measured on the layout's device.
void drawLine(QPainter &painter, const QString &text, const QFont &font, const QPaintDevice *device, const QRectF &rect,
              Qt::Alignment alignment)
{
    // A font resolved for the layout device keeps the widths the same as those the document layout
    // measured.
    QTextLayout layout(text, QFont(font, device), device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    // The line is as wide as the rectangle, so right or centre alignment is measured within it.
    line.setLineWidth(rect.width());
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    layout.draw(&painter, rect.topLeft());
}

} // namespace

// For example, chapter 3 with sub 0 gives "3", 3.2.0 gives "3.2" and 3.2.5 gives "3.2.5". subSub
// counts only when sub is not 0.
QString ChapterRecord::number() const
{
    QString n = QString::number(chapter);
    if (sub != 0) {
        n += QLatin1Char('.') + QString::number(sub);
        if (subSub != 0)
            n += QLatin1Char('.') + QString::number(subSub);
    }
    return n;
}

QList<ChapterRecord> chaptersInOutlineOrder(const Tdtm &dtm)
{
    QList<ChapterRecord> chapters;
    const PlanTable *t = dtm.tblCapitulo;
    // Without a chapter table there are no chapters.
    if (!t)
        return chapters;
    const int fId = t->field(QStringLiteral("IdCapítulo")).index();
    const int fChapter = t->field(QStringLiteral("Capítulo")).index();
    const int fSub = t->field(QStringLiteral("SubCapítulo")).index();
    const int fSubSub = t->field(QStringLiteral("SubSubCapítulo")).index();
    const int fTitle = t->field(QStringLiteral("Título")).index();
    const int fText = t->field(QStringLiteral("TextoRVF")).index();
    for (int i = 0; i < t->totalRowCount(); ++i) {
        const PlanRow &row = *t->rowAtAbsolute(i);
        chapters << ChapterRecord{t->valueOfRow(row, fId).toInt(),     t->valueOfRow(row, fChapter).toInt(),
                                  t->valueOfRow(row, fSub).toInt(),    t->valueOfRow(row, fSubSub).toInt(),
                                  t->valueOfRow(row, fTitle).toString(), t->valueOfRow(row, fText).toByteArray()};
    }
    // A stable sort, so rows with the same numbers keep the table's order.
    std::stable_sort(chapters.begin(), chapters.end(), [](const ChapterRecord &a, const ChapterRecord &b) {
        return std::tie(a.chapter, a.sub, a.subSub) < std::tie(b.chapter, b.sub, b.subSub);
    });
    return chapters;
}

ReportSettings ReportSettings::read(const Tdtm &dtm)
{
    ReportSettings s;
    const PlanTable *e = dtm.tblEmpresa;
    // Without a company record every setting keeps its default.
    if (!e || e->recordCount() == 0)
        return s;
    auto text = [&](const char *name) { return e->field(QString::fromUtf8(name)).asString(); };
    auto flag = [&](const char *name) { return e->field(QString::fromUtf8(name)).asBool(); };
    auto number = [&](const char *name) { return e->field(QString::fromUtf8(name)).asInt(); };
    s.marginLeft = saneMargin(number("MarIzq"));
    s.marginRight = saneMargin(number("MarDer"));
    s.marginTop = saneMargin(number("MarSup"));
    s.marginBottom = saneMargin(number("MarInf"));
    s.index = flag("Indice");
    s.figures = flag("Figuras");
    s.autoBands = flag("AutoEnc");
    s.rules = flag("Líneas");
    s.header = e->field(QStringLiteral("Encabezado")).asBytes();
    s.footer = e->field(QStringLiteral("Pie")).asBytes();
    s.logo = e->field(QStringLiteral("Logotipo")).asBytes();
    s.logoExt = text("LogotipoExt").trimmed();
    s.title = text("Título");
    s.description = text("Descripción");
    s.name = text("Nombre");
    s.city = text("Ciudad");
    s.author = text("Autor");
    // Clamped to 1 to 12 so that addCover can always name a month.
    s.month = std::clamp(number("Mes"), 1, 12);
    s.year = number("Año");
    return s;
}

// Only the device's resolution matters: 3780 dots per metre is read as 96 dpi, so layout units
// match LayoutDpi.
TReportDocument::TReportDocument(Tdtm &dtm, TTablesMgr &tables)
    : m_dtm(dtm), m_tablesMgr(tables), m_device(1, 1, QImage::Format_ARGB32)
{
    m_device.setDotsPerMeterX(LayoutDotsPerMeter);
    m_device.setDotsPerMeterY(LayoutDotsPerMeter);
}

TReportDocument::~TReportDocument() = default;

qreal TReportDocument::unitsPerMm()
{
    // About 3.78 units per millimetre.
    return mm(1);
}

void TReportDocument::reportProgress(int percent) const
{
    if (progress)
        progress(percent);
}

QPageLayout TReportDocument::pageLayout() const
{
    // The margins are zero because they live in the document's root frame, not in the page layout.
    return QPageLayout(m_pageSize, m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int TReportDocument::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

void TReportDocument::build(const QPageSize &pageSize, QPageLayout::Orientation orientation)
{
    reportProgress(10);
    // Uncalculated tables are refreshed first, so that linked tables and charts show current
    // values.
    if (!m_tablesMgr.Calculated())
        m_tablesMgr.Refresh();
    reportProgress(20);
    // An invalid page size falls back to A4.
    m_pageSize = pageSize.isValid() ? pageSize : QPageSize(QPageSize::A4);
    m_orientation = orientation;
    m_settings = ReportSettings::read(m_dtm);
    // Everything from an earlier build is cleared, so build can run again on the same object.
    m_headings.clear();
    m_tables.clear();
    m_charts.clear();
    m_indexLines.clear();
    m_warnings.clear();
    readStyles();
    prepare();
    // The document is put together without pages: a layout kept up to date through every
    // insertion would be made again and again. It is laid out once everything is in.
    addCover();
    addChapters();
    reportProgress(30);
    QList<LinkedCaption> tables;
    QList<LinkedCaption> charts;
    // Draws the linked tables and charts again and reports their captions and positions. Bookmarks
    // are numbered in the order returned: _Tabla1, _Tabla2 and so on.
    refreshLinkedItems(*m_doc, m_tablesMgr, &tables, &charts);
    for (const LinkedCaption &c : tables)
        m_tables << ReportEntry{c.caption, c.position, 0, 0, QStringLiteral("_Tabla%1").arg(m_tables.size() + 1)};
    for (const LinkedCaption &c : charts)
        m_charts << ReportEntry{c.caption, c.position, 0, 0, QStringLiteral("_Grafico%1").arg(m_charts.size() + 1)};
    markFigures();
    reportProgress(40);
    // Setting the page size makes the layout paged; pageCount forces the single full layout.
    m_doc->setPageSize(m_page);
    m_doc->pageCount();
    reportProgress(60);
    // Fitting needs the laid-out widths, so it comes after the first layout.
    fitObjects(*m_doc, m_printArea.width());
    fitTables(*m_doc, m_printArea.width());
    // Page breaks are added before page numbers are read, so the numbers account for them.
    keepTogether();
    findHeadingPositions();
    numberPages(m_headings);
    numberPages(m_tables);
    numberPages(m_charts);
    reportProgress(70);
    // One edit block around both lists, so the document is laid out again only once. Both lists go
    // at the end and do not move the pages numbered above.
    QTextCursor lists(m_doc.get());
    lists.beginEditBlock();
    if (m_settings.index && !m_headings.isEmpty())
        addIndex();
    reportProgress(80);
    if (m_settings.figures && (!m_tables.isEmpty() || !m_charts.isEmpty()))
        addFigures();
    lists.endEditBlock();
    reportProgress(90);
    prepareBandDocuments();
    // Lays out again, so pageCount covers the lists just added.
    m_doc->pageCount();
    reportProgress(100);
}

void TReportDocument::readStyles()
{
    TFontManager fonts(m_dtm);
    // Fonts are numbered from 1, so style i comes from font i + 1.
    for (int i = 0; i < ReportStyleCount; ++i)
        m_styles[i] = charFormat(fonts.CreateFont(i + 1));
}

void TReportDocument::prepare()
{
    // Each build starts from a fresh document.
    m_doc = std::make_unique<QTextDocument>();
    QTextDocument &doc = *m_doc;
    prepareDocument(doc);
    doc.setUndoRedoEnabled(false);
    // Laying out on the 96-dpi image keeps every measurement independent of the screen.
    doc.documentLayout()->setPaintDevice(&m_device);
    doc.setUseDesignMetrics(true);
    doc.setDefaultFont(fontOf(m_styles[int(ReportStyle::Body)]));

    const QSizeF paper = m_pageSize.size(QPageSize::Millimeter);
    const QSizeF oriented = m_orientation == QPageLayout::Landscape ? paper.transposed() : paper;
    // For example, A4 portrait (210×297 mm) gives about 793.7×1122.5 units.
    m_page = QSizeF(mm(oriented.width()), mm(oriented.height()));
    qreal left = m_settings.marginLeft, right = m_settings.marginRight;
    qreal top = m_settings.marginTop, bottom = m_settings.marginBottom;
    // Margins that leave no room to write in fall back to the usual ones.
    if (oriented.width() - left - right < 40) {
        left = 25;
        right = 20;
    }
    if (oriented.height() - top - bottom < 40) {
        top = 20;
        bottom = 20;
    }
    m_printArea = QRectF(mm(left), mm(top), m_page.width() - mm(left) - mm(right), m_page.height() - mm(top) - mm(bottom));

    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setBorder(0);
    root.setPadding(0);
    // Root frame margins are repeated on every page of the paged layout, which makes m_printArea
    // the same on each page.
    root.setLeftMargin(mm(left));
    root.setRightMargin(mm(right));
    root.setTopMargin(mm(top));
    root.setBottomMargin(mm(bottom));
    doc.rootFrame()->setFrameFormat(root);
}

namespace {

// Adds a paragraph at the end. An empty document already has one paragraph: the first call uses
// it (and marks it used, since an empty paragraph leaves the document as empty as before).
void addBlock(QTextCursor &cursor, const QTextBlockFormat &block, const QTextCharFormat &chars)
{
    cursor.movePosition(QTextCursor::End);
    // characterCount <= 1 means only the final separator is there. User state 1 records that the
    // first call has already used that paragraph.
    if (cursor.document()->characterCount() <= 1 && cursor.block().userState() != 1) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(chars);
        cursor.setCharFormat(chars);
        cursor.block().setUserState(1);
        return;
    }
    // insertBlock takes the block format and also sets the char format of the new block.
    cursor.insertBlock(block, chars);
}

void addEmpty(QTextCursor &cursor, int count, Qt::Alignment alignment, const QTextCharFormat &chars)
{
    for (int i = 0; i < count; ++i)
        addBlock(cursor, paragraph(alignment), chars);
}

QImage readLogo(const ReportSettings &s)
{
    QString ext = s.logoExt;
    // The extension is used as a format hint without its dot and in upper case. If that hint
    // fails, the format is guessed from the data.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    QImage image;
    if (!image.loadFromData(s.logo, ext.toUpper().toLatin1().constData()))
        image.loadFromData(s.logo);
    return image;
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

void TReportDocument::addCover()
{
    QTextCursor c(m_doc.get());
    const QTextCharFormat &body = m_styles[int(ReportStyle::Body)];
    // Thirteen empty lines push the cover's content down the page.
    addEmpty(c, 13, Qt::AlignHCenter, body);
    // A logo without its extension is left out, as is one that cannot be read.
    if (!m_settings.logo.isEmpty() && !m_settings.logoExt.isEmpty()) {
        const QImage logo = readLogo(m_settings);
        if (logo.isNull()) {
            m_warnings << QStringLiteral("No se puede leer el logotipo de la empresa (%1): la portada se imprime sin él.")
                              .arg(m_settings.logoExt);
        } else {
            QTextImageFormat f;
            f.setName(addDocumentImage(*m_doc, m_settings.logo, logo));
            f.setProperty(ItemNameProperty, QStringLiteral("Logo"));
            QSizeF size = logo.size();
            // A logo wider than 500 units keeps its proportions: 1000×300 becomes 500×150.
            if (size.width() > 500)
                size = QSizeF(500, size.height() * 500 / size.width());
            f.setWidth(size.width());
            f.setHeight(size.height());
            addBlock(c, paragraph(Qt::AlignHCenter), body);
            c.insertImage(f);
        }
    }
    addEmpty(c, 5, Qt::AlignHCenter, body);
    addBlock(c, paragraph(Qt::AlignHCenter), m_styles[int(ReportStyle::Title)]);
    c.insertText(m_settings.title, m_styles[int(ReportStyle::Title)]);
    addEmpty(c, 2, Qt::AlignHCenter, body);
    addBlock(c, paragraph(Qt::AlignHCenter), body);
    QString description = m_settings.description;
    // CR LF and lone CR become LF, and insertText turns each LF into a paragraph break.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(description, body);
    addEmpty(c, 3, Qt::AlignHCenter, body);
    if (!m_settings.author.trimmed().isEmpty()) {
        addBlock(c, paragraph(Qt::AlignHCenter), body);
        c.insertText(m_settings.author.trimmed(), body);
        addEmpty(c, 1, Qt::AlignHCenter, body);
    }
    addBlock(c, paragraph(Qt::AlignHCenter), body);
    const QLocale &locale = m_tablesMgr.formats().locale;
    // The month name comes from the tables manager's locale, with its first letter in upper case.
    c.insertText(capitalised(locale.standaloneMonthName(m_settings.month, QLocale::LongFormat)) + QLatin1Char(' ')
                     + QString::number(m_settings.year),
                 body);
}

void TReportDocument::addChapters()
{
    const QList<ChapterRecord> chapters = chaptersInOutlineOrder(m_dtm);
    if (chapters.isEmpty()) {
        m_warnings << QStringLiteral("El plan no tiene capítulos: el informe tiene solo la portada.");
        return;
    }

    QTextCursor c(m_doc.get());
    const QTextCharFormat &body = m_styles[int(ReportStyle::Body)];
    int previousChapter = -1;
    for (const ChapterRecord &ch : chapters) {
        const QString number = ch.number();
        const int level = ch.level();
        // One tab per level below the first; addListLines turns these tabs into 10 mm indents.
        const QString indent(level - 1, QLatin1Char('\t'));
        // Sub-chapters follow the text before them after an empty line.
        if (level > 1)
            addEmpty(c, 1, Qt::AlignLeft, body);
        // The heading style is the style entry at the chapter's level.
        const QTextCharFormat &style = m_styles[level];
        QTextBlockFormat heading = paragraph(Qt::AlignLeft);
        heading.setHeadingLevel(level);
        // Stores the index into m_headings, so findHeadingPositions can find this heading again
        // later.
        heading.setProperty(ReportHeadingProperty, int(m_headings.size()));
        const QString bookmark = QStringLiteral("_Capitulo%1").arg(m_headings.size() + 1);
        heading.setProperty(RtfBookmarkProperty, bookmark);
        // Each new chapter number starts a page, and its sub-chapters follow on. Because
        // previousChapter starts at -1, the first chapter always leaves the cover page.
        if (ch.chapter != previousChapter)
            heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        previousChapter = ch.chapter;
        addBlock(c, heading, style);
        c.insertText(number + QLatin1Char(' ') + ch.title, style);
        // Position and page are set later, once the layout is final.
        m_headings << ReportEntry{indent + ch.title, 0, 0, level, bookmark};
        addEmpty(c, 1, Qt::AlignLeft, body);

        QTextDocument text;
        // The text is read into a scratch document only to check that it can be read and is not
        // empty. The stored bytes themselves are inserted below.
        const DocumentReadResult read = readDocument(ch.text, text);
        if (!read.ok()) {
            m_warnings << QStringLiteral("El texto del capítulo %1 «%2» no se puede leer: %3").arg(number, ch.title, read.message);
            continue;
        }
        if (text.isEmpty())
            continue;
        addBlock(c, paragraph(Qt::AlignLeft), body);
        insertStoredFragment(c, ch.text);
        // Moves back to the end so the next chapter is appended after this text.
        c.movePosition(QTextCursor::End);
    }
}

void TReportDocument::keepTogether()
{
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    for (auto it = m_doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            // A table that fits on a page is not split: it starts on the next page instead.
            QTextTableFormat tf = table->format();
            // A table that already breaks before it is left alone.
            if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QTextBlock first = table->cellAt(0, 0).firstCursorPosition().block();
            // The bottom of the last row's first cell stands for the table's bottom.
            const QTextBlock last = table->cellAt(table->rows() - 1, 0).firstCursorPosition().block();
            const qreal top = layout->blockBoundingRect(first).top();
            const qreal bottom = layout->blockBoundingRect(last).bottom();
            const qreal h = m_page.height();
            // Compares page indices. The 0.5 keeps a table that ends exactly on a page edge on its
            // own page. For example, with h = 1122.5, top 1000 and bottom 1200 fall on different
            // pages, so a short table moves. Tables 90% of the print area or taller would split
            // anyway, so they stay.
            if (std::floor(top / h) != std::floor((bottom - 0.5) / h) && bottom - top < m_printArea.height() * 0.9) {
                tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(tf);
            }
            continue;
        }
        const QTextBlock b = it.currentBlock();
        QTextBlockFormat heading = b.blockFormat();
        if (!heading.hasProperty(ReportHeadingProperty) || (heading.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            continue;
        // What follows the heading: the first paragraph with something in it, or a table.
        QTextBlock next = b.next();
        // Skips empty paragraphs (length 1 is only the separator), but not those inside a table.
        while (next.isValid() && next.length() <= 1 && !QTextCursor(next).currentTable())
            next = next.next();
        // A heading followed directly by another heading, or by nothing, stays where it is.
        if (!next.isValid() || next.blockFormat().hasProperty(ReportHeadingProperty))
            continue;
        // A heading alone at the foot of a page goes to the next one with its text.
        if (pageOfPosition(b.position()) != pageOfPosition(next.position())) {
            heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(b).setBlockFormat(heading);
        }
    }
}

void TReportDocument::findHeadingPositions()
{
    // Heading positions were not known when the headings were added, and the linked-item refresh
    // inserts text, so they are read back from the marks.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QVariant mark = b.blockFormat().property(ReportHeadingProperty);
        if (!mark.isValid())
            continue;
        const int i = mark.toInt();
        // A mark outside the list is ignored.
        if (i >= 0 && i < m_headings.size())
            m_headings[i].position = b.position();
    }
}

void TReportDocument::markFigures()
{
    QTextCursor c(m_doc.get());
    for (const ReportEntry &e : std::as_const(m_tables)) {
        // An entry's position is the character before its table, so position + 1 enters it.
        // Entries that no longer start a table get no bookmark.
        c.setPosition(std::min(e.position + 1, m_doc->characterCount() - 1));
        QTextTable *table = c.currentTable();
        if (!table || table->firstPosition() - 1 != e.position)
            continue;
        QTextCursor first = table->cellAt(0, 0).firstCursorPosition();
        QTextBlockFormat mark;
        mark.setProperty(RtfBookmarkProperty, e.bookmark);
        // The bookmark goes on the first cell's block, where PAGEREF fields in the exported
        // document can point.
        first.mergeBlockFormat(mark);
    }
    for (const ReportEntry &e : std::as_const(m_charts)) {
        c.setPosition(e.position);
        c.setPosition(e.position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat mark;
        mark.setProperty(RtfBookmarkProperty, e.bookmark);
        // Merging keeps the chart's own properties and adds only the bookmark.
        c.mergeCharFormat(mark);
    }
}

int TReportDocument::pageOfPosition(int position) const
{
    if (!m_doc || m_page.height() <= 0)
        return 1;
    const qreal y = yOfPosition(*m_doc, position);
    // Pages count from 1. For example, y = 2500 with h = 1122.5 gives page 3, clamped to the
    // document's page count.
    return std::clamp(int(std::floor(y / m_page.height())) + 1, 1, std::max(1, m_doc->pageCount()));
}

void TReportDocument::numberPages(QList<ReportEntry> &entries) const
{
    for (ReportEntry &e : entries)
        e.page = pageOfPosition(e.position);
}

void TReportDocument::addSectionTitle(const QString &text, ReportStyle style, bool newPage)
{
    QTextCursor c(m_doc.get());
    QTextBlockFormat b = paragraph(Qt::AlignLeft);
    if (newPage)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    addBlock(c, b, m_styles[int(style)]);
    c.insertText(text, m_styles[int(style)]);
    addEmpty(c, 1, Qt::AlignLeft, m_styles[int(ReportStyle::Body)]);
}

void TReportDocument::addListLines(const QList<ReportEntry> &entries)
{
    QTextCursor c(m_doc.get());
    const QTextCharFormat &style = m_styles[int(ReportStyle::Index)];
    for (const ReportEntry &e : entries) {
        // The leading tabs of an entry indent it by 10 mm each: as a margin, not as tab stops, so
        // that a short caption's own tab still reaches the page number at the right edge.
        QString caption = e.caption;
        int indent = 0;
        // For example, "\t\tCostes" gets an indent of 2, which is a 20 mm left margin.
        while (caption.startsWith(QLatin1Char('\t'))) {
            caption.remove(0, 1);
            ++indent;
        }
        QTextBlockFormat line = paragraph(Qt::AlignLeft);
        line.setLeftMargin(mm(10) * indent);
        // A right tab at the right edge, reduced by the indent and by one unit, so the stop still
        // falls within the line.
        line.setTabPositions({QTextOption::Tab(m_printArea.width() - mm(10) * indent - 1, QTextOption::RightTab)});
        line.setProperty(ReportLeaderProperty, true);
        addBlock(c, line, style);
        // drawLeaders paints dot leaders on the lines whose block positions are listed here.
        m_indexLines << c.block().position();
        c.insertText(caption + QLatin1Char('\t'), style);
        // Word processors break pages their own way: the number is a reference to the entry's
        // bookmark, which they work out again.
        QTextCharFormat number = style;
        number.setProperty(RtfFieldProperty, QStringLiteral("PAGEREF %1 \\h").arg(e.bookmark));
        // The number shown is the page from this layout; the field lets other programs work it out
        // again.
        c.insertText(QString::number(e.page), number);
    }
}

void TReportDocument::addIndex()
{
    // The index starts on a new page.
    addSectionTitle(QStringLiteral("INDICE DE CONTENIDOS"), ReportStyle::Title, true);
    addListLines(m_headings);
}

void TReportDocument::addFigures()
{
    addSectionTitle(QStringLiteral("INDICE DE FIGURAS"), ReportStyle::Title, true);
    QTextCursor c(m_doc.get());
    if (!m_tables.isEmpty()) {
        addSectionTitle(QStringLiteral("TABLAS"), ReportStyle::Subtitle2, false);
        addListLines(m_tables);
    }
    if (!m_charts.isEmpty()) {
        if (!m_tables.isEmpty())
            addEmpty(c, 1, Qt::AlignLeft, m_styles[int(ReportStyle::Body)]);
        addSectionTitle(QStringLiteral("GRAFICOS"), ReportStyle::Subtitle2, false);
        addListLines(m_charts);
    }
}

void TReportDocument::prepareBandDocuments()
{
    m_headerDoc.reset();
    m_footerDoc.reset();
    // With automatic bands, the stored header and footer are not used; bandTexts makes the bands
    // instead.
    if (m_settings.autoBands)
        return;
    auto load = [&](const QByteArray &stored, const QString &what) -> std::unique_ptr<QTextDocument> {
        auto doc = std::make_unique<QTextDocument>();
        const DocumentReadResult read = readDocument(stored, *doc);
        if (!read.ok()) {
            m_warnings << QStringLiteral("El %1 de página no se puede leer: %2").arg(what, read.message);
            return nullptr;
        }
        // An empty stored band gives no document, so nothing is drawn for it.
        if (doc->isEmpty())
            return nullptr;
        doc->setUndoRedoEnabled(false);
        doc->documentLayout()->setPaintDevice(&m_device);
        doc->setUseDesignMetrics(true);
        doc->setDefaultFont(fontOf(m_styles[int(ReportStyle::Bands)]));
        doc->setDocumentMargin(0);
        // The band text wraps at the width of the print area.
        doc->setTextWidth(m_printArea.width());
        return doc;
    };
    m_headerDoc = load(m_settings.header, QStringLiteral("encabezado"));
    m_footerDoc = load(m_settings.footer, QStringLiteral("pie"));
}

qreal TReportDocument::bandLineHeight() const
{
    return QFontMetricsF(fontOf(m_styles[int(ReportStyle::Bands)]), &m_device).height();
}

QList<BandText> TReportDocument::bandTexts(int page) const
{
    QList<BandText> texts;
    // page is zero-based here; the cover (0) has no bands.
    if (page <= 0 || !m_doc)
        return texts;
    const qreal h = bandLineHeight();
    const qreal gap = mm(1.5);
    // Each band is one line high, 1.5 mm outside the print area, above or below it.
    const QRectF above(m_printArea.left(), m_printArea.top() - gap - h, m_printArea.width(), h);
    const QRectF below(m_printArea.left(), m_printArea.bottom() + gap, m_printArea.width(), h);
    if (m_settings.autoBands) {
        const QFontMetricsF metrics(fontOf(m_styles[int(ReportStyle::Bands)]), &m_device);
        // Title and company share a line: neither may run over the other.
        const qreal half = m_printArea.width() / 2 - mm(2);
        texts << BandText{metrics.elidedText(m_settings.title, Qt::ElideRight, half), above, Qt::AlignLeft}
              << BandText{metrics.elidedText(m_settings.name, Qt::ElideRight, half), above, Qt::AlignRight}
              << BandText{metrics.elidedText(m_settings.city, Qt::ElideRight, half), below, Qt::AlignLeft};
    }
    // page is zero-based, so page index 2 prints "3", the same number that pageOfPosition gives.
    texts << BandText{QString::number(page + 1), below, Qt::AlignRight};
    return texts;
}

QList<QLineF> TReportDocument::bandRules(int page) const
{
    // Rules are drawn only after the cover and only when the setting asks for them.
    if (page <= 0 || !m_settings.rules)
        return {};
    return {QLineF(m_printArea.topLeft(), m_printArea.topRight()), QLineF(m_printArea.bottomLeft(), m_printArea.bottomRight())};
}

void TReportDocument::drawBandDocument(QPainter &painter, QTextDocument &doc, qreal top) const
{
    painter.save();
    painter.translate(m_printArea.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    // The band style's colour is used for text that has no colour of its own.
    context.palette.setColor(QPalette::Text, m_styles[int(ReportStyle::Bands)].foreground().color());
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

void TReportDocument::drawLeaders(QPainter &painter, int page) const
{
    const QTextCharFormat &style = m_styles[int(ReportStyle::Index)];
    const QFont font = fontOf(style);
    const QFontMetricsF metrics(font, &m_device);
    const QString dot = QStringLiteral(". ");
    // Dots are placed one ". " width apart; a zero width would make the grid below impossible.
    const qreal step = metrics.horizontalAdvance(dot);
    if (step <= 0)
        return;
    painter.save();
    painter.setPen(style.foreground().color());
    for (int position : m_indexLines) {
        const QTextBlock b = m_doc->findBlock(position);
        const QTextLayout *tl = b.layout();
        // The last tab separates the caption from the page number.
        const int tab = b.text().lastIndexOf(QLatin1Char('\t'));
        if (!tl || tab < 0)
            continue;
        const QTextLine line = tl->lineForTextPosition(tab);
        if (!line.isValid())
            continue;
        // Line positions count from the layout's position, the block's left margin included.
        const QPointF origin = tl->position();
        const qreal top = origin.y() + line.y();
        // The painter already holds the page translation, so only lines whose top falls on this
        // page are drawn.
        if (int(std::floor(top / m_page.height())) != page)
            continue;
        // Leaves half a step clear of the caption on one side and of the number on the other.
        const qreal from = origin.x() + line.cursorToX(tab) + step / 2;
        const qreal to = origin.x() + line.cursorToX(tab + 1) - step / 2;
        // Dots on a grid, so that they line up from one line to the next.
        const qreal start = m_printArea.left() + std::ceil((from - m_printArea.left()) / step) * step;
        const int count = int(std::floor((to - start) / step));
        if (count <= 0)
            continue;
        // The rectangle is one step wider than the dots, leaving slack at the end.
        drawLine(painter, dot.repeated(count), font, &m_device, QRectF(start, top, count * step + step, line.height()),
                 Qt::AlignLeft);
    }
    painter.restore();
}

void TReportDocument::paintPage(QPainter &painter, int page, Target target) const
{
    if (!m_doc)
        return;
    const qreal h = m_page.height();
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), m_page));
    // The painter is moved up by the page's offset, so this page's slice of the tall document
    // lands at the origin.
    painter.translate(0, -page * h);
    QAbstractTextDocumentLayout::PaintContext context;
    // The clip is in document coordinates, so only this page's slice is drawn.
    context.clip = QRectF(0, page * h, m_page.width(), h);
    context.palette.setColor(QPalette::Text, m_styles[int(ReportStyle::Body)].foreground().color());
    m_doc->documentLayout()->draw(&painter, context);
    drawLeaders(painter, page);
    painter.restore();

    // The cover gets no bands.
    if (page <= 0)
        return;
    painter.save();
    const QTextCharFormat &bands = m_styles[int(ReportStyle::Bands)];
    painter.setPen(bands.foreground().color());
    for (const BandText &t : bandTexts(page))
        drawLine(painter, t.text, fontOf(bands), &m_device, t.rect, t.alignment);
    QPen rule(Qt::black);
    rule.setWidthF(0.75);
    painter.setPen(rule);
    // Rules are drawn only when painting for paper.
    if (target == Target::Paper)
        for (const QLineF &l : bandRules(page))
            painter.drawLine(l);
    const qreal gap = mm(1.5);
    if (m_headerDoc) {
        const qreal height = m_headerDoc->size().height();
        // The header sits just above the print area, but never higher than 3 mm from the top edge.
        drawBandDocument(painter, *m_headerDoc, std::max(mm(3), m_printArea.top() - gap - height));
    }
    if (m_footerDoc) {
        // Below the page number, 20 mm above the bottom edge when the margin leaves room.
        const qreal top = std::max(m_page.height() - mm(20), m_printArea.bottom() + gap + bandLineHeight());
        // For example, on A4 the footer's top is at max(1122.5 − 75.6, the print area's bottom +
        // gap + one line).
        drawBandDocument(painter, *m_footerDoc, top);
    }
    painter.restore();
}

bool TReportDocument::print(QPagedPaintDevice &device, int from, int to, const std::function<void(int)> &pageDone,
                            Target target) const
{
    if (!m_doc)
        return false;
    // Pages are numbered from 1, inclusive, and clamped to the document. A range with nothing left
    // prints no page but still returns true.
    from = std::max(from, 1);
    to = std::min(to, pageCount());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Scales layout units to the device: at 600 dpi, each unit becomes 6.25 device units.
    const qreal sx = device.logicalDpiX() / LayoutDpi;
    const qreal sy = device.logicalDpiY() / LayoutDpi;
    for (int p = from; p <= to; ++p) {
        // A new page comes between pages, never before the first.
        if (p > from)
            device.newPage();
        painter.save();
        painter.scale(sx, sy);
        paintPage(painter, p - 1, target);
        painter.restore();
        if (pageDone)
            pageDone(p);
    }
    painter.end();
    return true;
}

} // namespace veltaro
