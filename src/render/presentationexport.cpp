/*
 * Turns a project's result tables, charts and chapter texts into a presentation. everything()
 * selects every table, chart and chapter. buildPresentation() opens with a title slide and a
 * title-and-text slide, then inserts slides from position 3 onward: one per chosen table and chart
 * in table order, then one per chosen chapter in outline order. Chapter text is loaded into a
 * QTextDocument and walked frame by frame into slide paragraphs, with lastList carried across
 * blocks so that resumed numbered lists are detected.
 */
#include "presentationexport.h"

#include "documentformat.h"
#include "pptxexport.h"
#include "reportdocument.h"
#include "tcelltype.h"
#include "tdtm.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace veltaro {

namespace {

// The numbering scheme of presentations for a numbered list: "arabicPeriod", "alphaLcParenR" …
QString numberingOf(const QTextListFormat &list)
{
    // For example, ListUpperRoman with suffix ")" gives "romanUcParenR"; any other suffix gives
    // "Period", and decimal or other styles fall back to arabic.
    QString scheme;
    switch (list.style()) {
    case QTextListFormat::ListLowerAlpha: scheme = QStringLiteral("alphaLc"); break;
    case QTextListFormat::ListUpperAlpha: scheme = QStringLiteral("alphaUc"); break;
    case QTextListFormat::ListLowerRoman: scheme = QStringLiteral("romanLc"); break;
    case QTextListFormat::ListUpperRoman: scheme = QStringLiteral("romanUc"); break;
    default: scheme = QStringLiteral("arabic"); break;
    }
    return scheme + (list.numberSuffix() == QLatin1String(")") ? QStringLiteral("ParenR") : QStringLiteral("Period"));
}

bool isBulleted(QTextListFormat::Style style)
{
    // Disc, circle and square become bullets; every other style is treated as numbered.
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle || style == QTextListFormat::ListSquare;
}

QString bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle: return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare: return QString(QChar(0x25AA));
    default: return QString(QChar(0x2022));
    }
}

TPptxRun runOf(const QTextFragment &fragment)
{
    const QTextCharFormat f = fragment.charFormat();
    TPptxRun run;
    run.text = fragment.text();
    // Charts and pictures are left out: the slide shows the chapter's words.
    run.text.remove(QChar::ObjectReplacementCharacter);
    // A line separator becomes '\n', which the writer turns into a new line of the same paragraph.
    run.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Weights from DemiBold upward count as bold, so semibold text is exported bold.
    run.bold = f.fontWeight() >= QFont::DemiBold;
    run.italic = f.fontItalic();
    run.underline = f.fontUnderline();
    run.strikeOut = f.fontStrikeOut();
    // Without a brush the colour stays invalid, so the slide's text colour applies.
    if (f.foreground().style() != Qt::NoBrush)
        run.color = f.foreground().color();
    return run;
}

// The paragraphs of a frame, with what each one looks like; tables are left out, text in
// other frames is kept.
void collectParagraphs(const QTextDocument &doc, QTextFrame *frame, QList<TPptxParagraph> &paragraphs, const QTextList *&lastList)
{
    // Only direct children are walked here; non-table child frames recurse. Any child frame, table
    // or not, clears lastList, so a list continuing after it counts as resumed.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (!qobject_cast<QTextTable *>(child))
                collectParagraphs(doc, child, paragraphs, lastList);
            lastList = nullptr;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat bf = block.blockFormat();
        TPptxParagraph p;
        // Paragraphs the author did not align are justified, as slides of text read best.
        p.alignment = bf.hasProperty(QTextFormat::BlockAlignment) ? bf.alignment() & Qt::AlignHorizontal_Mask : Qt::AlignJustify;
        // A format holding only vertical alignment flags masks to 0, which is treated as left.
        if (p.alignment == 0)
            p.alignment = Qt::AlignLeft;
        const QTextList *list = block.textList();
        if (list) {
            const QTextListFormat lf = list->format();
            // Qt list indents start at 1 for the outermost list; values of 0 or less clamp to
            // level 0.
            p.level = std::max(0, lf.indent() - 1);
            if (isBulleted(lf.style())) {
                p.marker = TPptxParagraph::Marker::Bullet;
                p.bullet = bulletOf(lf.style());
            } else {
                p.marker = TPptxParagraph::Marker::Number;
                p.numbering = numberingOf(lf);
                // A list that goes on after other paragraphs says where its numbers stand.
                const int item = list->itemNumber(block);
                // itemNumber is 0-based. For the third item of a list that resumes after a plain
                // paragraph, item is 2, so startAt is 3. Consecutive items of the same list keep 0
                // and simply continue.
                if (item > 0 && lastList != list)
                    p.startAt = item + 1;
            }
        } else {
            // Layout units are pixels at 96 dots per inch.
            p.indent = (bf.leftMargin() + bf.indent() * doc.indentWidth()) * 72 / 96;
        }
        // This is null after a plain paragraph, so the next list item is seen as resuming.
        lastList = list;
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            TPptxRun run = runOf(f.fragment());
            // Fragments holding only object replacement characters end up empty and are dropped.
            if (!run.text.isEmpty())
                p.runs << run;
        }
        // Paragraphs without runs are still kept, so blank lines inside the text survive.
        paragraphs << p;
    }
}

bool isBlank(const TPptxParagraph &p)
{
    // List items are never blank, so an empty bullet or number at either end is kept.
    return p.marker == TPptxParagraph::Marker::None && p.text().trimmed().isEmpty();
}

} // namespace

PresentationChoice PresentationChoice::everything(Tdtm &dtm, TTablesMgr &tables)
{
    PresentationChoice c;
    // Refreshing first lets HasTable and HasChart reflect current results.
    if (!tables.Calculated())
        tables.Refresh();
    for (int i = 0; i < tables.TableCount(); ++i) {
        const TResultTable *t = tables.GetTableAt(i);
        // One table can contribute to both lists under the same (Id, Key) pair.
        if (t->HasTable())
            c.tables << qMakePair(t->Id(), t->Key());
        if (t->HasChart())
            c.charts << qMakePair(t->Id(), t->Key());
    }
    for (const ChapterRecord &ch : chaptersInOutlineOrder(dtm))
        c.chapters << ch.id;
    return c;
}

std::optional<QList<TPptxParagraph>> chapterSlideParagraphs(const QByteArray &stored, QString *error)
{
    QTextDocument doc;
    // A failed read reports its message; an empty document returns nullopt with no error set.
    const DocumentReadResult read = readDocument(stored, doc);
    if (!read.ok()) {
        if (error)
            *error = read.message;
        return std::nullopt;
    }
    if (doc.isEmpty())
        return std::nullopt;
    QList<TPptxParagraph> paragraphs;
    const QTextList *lastList = nullptr;
    collectParagraphs(doc, doc.rootFrame(), paragraphs, lastList);
    // Empty lines at both ends would only push the text down the slide.
    while (!paragraphs.isEmpty() && isBlank(paragraphs.first()))
        paragraphs.removeFirst();
    while (!paragraphs.isEmpty() && isBlank(paragraphs.last()))
        paragraphs.removeLast();
    return paragraphs;
}

bool AddTableSlide(TPptxPresentation &presentation, int position, TResultTable &table)
{
    // The slide and its title are added before the height check. A table over MaxSlideTableRows
    // still leaves a titled slide, and the function returns false.
    if (!table.Valid())
        table.Calculate();
    const int slide = presentation.insertSlide(position);
    presentation.addTextBox(slide, QRectF(0, 4, 720, 39), table.GetTitle(false), 22);
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    if (rows > MaxSlideTableRows)
        return false;
    // An empty table yields a slide with only its title and counts as success.
    if (rows <= 0 || cols <= 0)
        return true;
    const QLocale &locale = table.Manager().formats().locale;
    QList<QList<TPptxTableCell>> cells;
    for (int r = 0; r < rows; ++r) {
        QList<TPptxTableCell> row;
        for (int c = 0; c < cols; ++c) {
            const TCellType cell = table.GetCell(c, r);
            const QString text = cell.Value.isNull() ? QString() : FormatCellText(cell, locale);
            // Null values give empty cells; cells with any format text are right-aligned.
            row << TPptxTableCell{text, !cell.Format.isEmpty()};
        }
        cells << row;
    }
    QList<qreal> widths;
    qreal total = 0;
    for (int c = 0; c < cols; ++c) {
        // Each column gets 2 extra points beyond its table width.
        widths << table.GetColWidth(c) + 2;
        total += widths.last();
    }
    // A table wider than the slide is narrowed to it instead of running off its edges.
    if (total > 716) {
        for (qreal &w : widths)
            w *= 716 / total;
        total = 716;
    }
    // The first try centres the table's own TotalWidth on 358. If that crosses either margin, the
    // padded total is centred instead, never left of 2.
    qreal left = 358 - table.TotalWidth() / 2;
    if (left < 2 || left + total > 718)
        left = std::max<qreal>(2, (720 - total) / 2);
    presentation.addTable(slide, QPointF(left, 100), cells, widths, 10);
    return true;
}

TPptxPresentation buildPresentation(Tdtm &dtm, TTablesMgr &tables, const PresentationChoice &choice,
                                    const PresentationBuild &callbacks)
{
    if (!tables.Calculated())
        tables.Refresh();
    const ReportSettings settings = ReportSettings::read(dtm);
    TPptxPresentation p;
    p.addTitleSlide(settings.title, settings.author);
    p.addTitleAndTextSlide(settings.name, settings.description, 18);
    // Positions 1 and 2 hold the opening slides, so inserted slides start at 3.
    int counter = 3;
    auto tick = [&] {
        if (callbacks.progress)
            callbacks.progress();
    };
    for (int i = 0; i < tables.TableCount(); ++i) {
        TResultTable &t = *tables.GetTableAt(i);
        const QPair<int, int> key(t.Id(), t.Key());
        if (t.HasTable() && choice.tables.contains(key)) {
            // The counter still advances on failure, because AddTableSlide has inserted a slide
            // anyway.
            if (!AddTableSlide(p, counter, t) && callbacks.warn)
                callbacks.warn(t.GetTitle(false), QStringLiteral("La tabla no se puede exportar por ser demasiado alta"));
            ++counter;
        }
        if (t.HasChart() && choice.charts.contains(key)) {
            if (choice.chartsAsPictures)
                AddChartPictureSlide(p, counter, t);
            else
                AddChartSlide(p, counter, t);
            ++counter;
        }
        // Progress ticks once per table, chosen or not.
        tick();
    }
    for (const ChapterRecord &ch : chaptersInOutlineOrder(dtm)) {
        if (choice.chapters.contains(ch.id)) {
            QString error;
            const std::optional<QList<TPptxParagraph>> text = chapterSlideParagraphs(ch.text, &error);
            // Only read errors warn; an empty chapter silently gets no slide.
            if (!error.isEmpty() && callbacks.warn)
                callbacks.warn(ch.title, QStringLiteral("El texto del capítulo no se puede leer: %1").arg(error));
            if (text) {
                const int slide = p.insertSlide(counter++);
                // The title box spans points 4–43 and the text box 50–540, filling the 540-point
                // slide height.
                p.addTextBox(slide, QRectF(0, 4, 720, 39), ch.title, 22);
                p.addTextBox(slide, QRectF(0, 50, 720, 490), *text, 14);
            }
        }
        // Progress ticks once per chapter in the outline, whether chosen or not.
        tick();
    }
    return p;
}

} // namespace veltaro
