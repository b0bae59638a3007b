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
#include <QTextTable>

namespace veltaro {

namespace {

void writeBlocks(QTextFrame *frame, QStringList &lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            // Tables are left out; text in other frames is kept.
            if (!qobject_cast<QTextTable *>(child))
                writeBlocks(child, lines);
            continue;
        }
        QString text = it.currentBlock().text();
        text.remove(QChar::ObjectReplacementCharacter);
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        lines << text;
    }
}

} // namespace

PresentationChoice PresentationChoice::everything(Tdtm &dtm, TTablesMgr &tables)
{
    PresentationChoice c;
    if (!tables.Calculated())
        tables.Refresh();
    for (int i = 0; i < tables.TableCount(); ++i) {
        const TResultTable *t = tables.GetTableAt(i);
        if (t->HasTable())
            c.tables << qMakePair(t->Id(), t->Key());
        if (t->HasChart())
            c.charts << qMakePair(t->Id(), t->Key());
    }
    for (const ChapterRecord &ch : chaptersInOutlineOrder(dtm))
        c.chapters << ch.id;
    return c;
}

std::optional<QString> chapterSlideText(const QByteArray &stored, QString *error)
{
    QTextDocument doc;
    const DocumentReadResult read = readDocument(stored, doc);
    if (!read.ok()) {
        if (error)
            *error = read.message;
        return std::nullopt;
    }
    if (doc.isEmpty())
        return std::nullopt;
    QStringList lines;
    writeBlocks(doc.rootFrame(), lines);
    // Empty lines at both ends would only push the text down the slide.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

bool AddTableSlide(TPptxPresentation &presentation, int position, TResultTable &table)
{
    if (!table.Valid())
        table.Calculate();
    const int slide = presentation.insertSlide(position);
    presentation.addTextBox(slide, QRectF(0, 4, 720, 39), table.GetTitle(false), 22);
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    if (rows > MaxSlideTableRows)
        return false;
    if (rows <= 0 || cols <= 0)
        return true;
    const QLocale &locale = table.Manager().formats().locale;
    QList<QList<TPptxTableCell>> cells;
    for (int r = 0; r < rows; ++r) {
        QList<TPptxTableCell> row;
        for (int c = 0; c < cols; ++c) {
            const TCellType cell = table.GetCell(c, r);
            const QString text = cell.Value.isNull() ? QString() : FormatCellText(cell, locale);
            row << TPptxTableCell{text, !cell.Format.isEmpty()};
        }
        cells << row;
    }
    QList<qreal> widths;
    qreal total = 0;
    for (int c = 0; c < cols; ++c) {
        widths << table.GetColWidth(c) + 2;
        total += widths.last();
    }
    // A table wider than the slide is narrowed to it instead of running off its edges.
    if (total > 716) {
        for (qreal &w : widths)
            w *= 716 / total;
        total = 716;
    }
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
    int counter = 3;
    auto tick = [&] {
        if (callbacks.progress)
            callbacks.progress();
    };
    for (int i = 0; i < tables.TableCount(); ++i) {
        TResultTable &t = *tables.GetTableAt(i);
        const QPair<int, int> key(t.Id(), t.Key());
        if (t.HasTable() && choice.tables.contains(key)) {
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
        tick();
    }
    for (const ChapterRecord &ch : chaptersInOutlineOrder(dtm)) {
        if (choice.chapters.contains(ch.id)) {
            QString error;
            const std::optional<QString> text = chapterSlideText(ch.text, &error);
            if (!error.isEmpty() && callbacks.warn)
                callbacks.warn(ch.title, QStringLiteral("El texto del capítulo no se puede leer: %1").arg(error));
            if (text) {
                const int slide = p.insertSlide(counter++);
                p.addTextBox(slide, QRectF(0, 4, 720, 39), ch.title, 22);
                p.addTextBox(slide, QRectF(0, 50, 720, 490), *text, 14, Qt::AlignJustify);
            }
        }
        tick();
    }
    return p;
}

} // namespace veltaro
