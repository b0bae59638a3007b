/*
 * Puts a calculated result table into a text document as a QTextTable at a cursor. InsertTable
 * first registers three named character styles for normal, total and subtotal lines through
 * TableTextStyle. It then builds a table format with no outer border and optional fixed column
 * widths, and adds an extra first row for the caption when the configuration shows a title. Each
 * cell gets its line's style, background, grid line and alignment before its formatted text goes
 * in, and the cursor ends just after the table. The QTextEdit overload works on the editor's
 * cursor and hands it back.
 */
#include "tablerenderer.h"

#include "planstyle.h"
#include "rendereditems.h"
#include "tresulttable.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"
#include "ttextstyles.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

namespace veltaro {

namespace {

// The family and point size go through planFont, while weight, italic, underline and strike-out
// are taken from the description directly.
QTextCharFormat styleFormat(const FontDescription &font)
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

// Any value other than centre or right aligns left.
Qt::Alignment cellAlignment(quint8 align)
{
    switch (align) {
    case AlignCenter: return Qt::AlignHCenter;
    case AlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Normal lines and unknown kinds both use the table's main colour.
QColor lineColour(const TTableConfig &cfg, int lineKind)
{
    switch (lineKind) {
    case TotalLine: return planColor(cfg.ColorTotal());
    case SubtotalLine: return planColor(cfg.ColorSubtotal());
    default: return planColor(cfg.Color());
    }
}

// A value under a number format that it cannot take: the text FormatCellText gives for it.
bool unformattable(const TCellType &cell, const QString &text)
{
    // All three must hold: the cell has a number format, its value is text, and the formatted text
    // is exactly "ERROR".
    return !cell.Format.isEmpty() && cell.Value.isText() && text == QLatin1String("ERROR");
}

QTextBlockFormat paragraph(Qt::Alignment alignment)
{
    QTextBlockFormat b;
    b.setAlignment(alignment);
    // Non-breakable lines keep a cell's text on one line, and the zero margins leave the row
    // height to the text.
    b.setNonBreakableLines(true);
    b.setTopMargin(0);
    b.setBottomMargin(0);
    return b;
}

} // namespace

QTextCharFormat TableTextStyle(TResultTable &table, QTextDocument &doc, int lineKind)
{
    const TTableConfig &cfg = table.GetConfig();
    // The style names carry the table's id, so each table in a document has its own three styles:
    // "Tabla7", "TablaMain7" and "TablaSubmain7" for id 7. The format setStyle returns is what the
    // cells use.
    const QString id = QString::number(table.Id());
    switch (lineKind) {
    case TotalLine: return TTextStyles::of(doc).setStyle(QStringLiteral("TablaMain") + id, styleFormat(cfg.FontTotal()));
    case SubtotalLine:
        return TTextStyles::of(doc).setStyle(QStringLiteral("TablaSubmain") + id, styleFormat(cfg.FontSubtotal()));
    default: return TTextStyles::of(doc).setStyle(QStringLiteral("Tabla") + id, styleFormat(cfg.Font()));
    }
}

void InsertTable(TResultTable &table, QTextCursor &cursor)
{
    // The table is calculated before its counts are read. With no blocks, rows or columns, nothing
    // is inserted and the cursor stays where it was.
    table.Calculated();
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    if (table.BlockCount() == 0 || rows <= 0 || cols <= 0)
        return;
    QTextDocument &doc = *cursor.document();
    const TTableConfig &cfg = table.GetConfig();
    const QLocale &locale = table.Manager().formats().locale;
    try {
        const QTextCharFormat styles[3] = {TableTextStyle(table, doc, NormalLine), TableTextStyle(table, doc, TotalLine),
                                           TableTextStyle(table, doc, SubtotalLine)};
        // Unknown line kinds fall back to the normal style, as they do in lineColour.
        auto styleOf = [&](int kind) -> const QTextCharFormat & {
            return kind == TotalLine ? styles[1] : kind == SubtotalLine ? styles[2] : styles[0];
        };
        QTextTableFormat tf;
        tf.setProperty(ItemNameProperty, TableItemName(table));
        tf.setCellSpacing(0);
        tf.setCellPadding(2);
        tf.setBorderCollapse(true);
        // The grid is drawn by the cells, so that the caption row can go without it.
        tf.setBorder(0);
        tf.setBorderBrush(planColor(cfg.ColorBorders()));
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setMargin(0);
        tf.setAlignment(Qt::AlignLeft);
        // With AutoWidth off, each column gets a fixed width from the table; otherwise the widths
        // are left to the layout.
        if (!cfg.AutoWidth()) {
            QList<QTextLength> widths;
            for (int c = 0; c < cols; ++c)
                widths << QTextLength(QTextLength::FixedLength, table.GetColWidth(c));
            tf.setColumnWidthConstraints(widths);
        }
        // title is also the row offset of every data cell below the caption.
        const int title = cfg.ShowTitle() ? 1 : 0;

        // The edit block groups the whole insertion so one undo removes the table.
        cursor.beginEditBlock();
        QTextTable *item = cursor.insertTable(rows + title, cols, tf);
        if (title) {
            // The caption spans all columns and is centred in the normal style, with no border or
            // background.
            item->mergeCells(0, 0, 1, cols);
            QTextTableCell cell = item->cellAt(0, 0);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.setBorder(0);
            cf.setBackground(Qt::NoBrush);
            cf.merge(styles[0]);
            cell.setFormat(cf);
            QTextCursor c = cell.firstCursorPosition();
            c.setBlockFormat(paragraph(Qt::AlignHCenter));
            c.insertText(table.GetTitle(false), styles[0]);
        }
        const QTextCharFormat plain;
        // With borders on, every data cell gets a 1-unit solid line in the border colour;
        // otherwise its border is zero.
        const qreal grid = cfg.Borders() ? 1 : 0;
        const QColor gridColour = planColor(cfg.ColorBorders());
        for (int col = 0; col < cols; ++col) {
            // Columns are the outer loop, and GetCell takes the column first.
            for (int row = 0; row < rows; ++row) {
                const TCellType cell = table.GetCell(col, row);
                QTextTableCell target = item->cellAt(row + title, col);
                const QTextCharFormat &style = styleOf(cell.LineKind);
                const QString text = cell.Value.isNull() ? QString() : FormatCellText(cell, locale);
                const bool error = unformattable(cell, text);
                // The cell's own format is also the character format of its first line: an empty
                // cell is as high as its style's text.
                QTextTableCellFormat cf = target.format().toTableCellFormat();
                if (!error)
                    cf.merge(style);
                cf.setBackground(lineColour(cfg, cell.LineKind));
                cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cf.setBorder(grid);
                if (grid > 0) {
                    cf.setBorderBrush(gridColour);
                    cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                }
                target.setFormat(cf);
                QTextCursor c = target.firstCursorPosition();
                // An unformattable value goes in with an empty character format, without the line
                // style or the cell's alignment.
                if (error) {
                    c.insertText(text, plain);
                    continue;
                }
                c.setBlockFormat(paragraph(cellAlignment(cell.Align)));
                if (!text.isEmpty())
                    c.insertText(text, style);
            }
        }
        // Moves the cursor to the first position after the table, so later inserts follow it.
        cursor.setPosition(item->lastPosition() + 1);
        cursor.endEditBlock();
    } catch (const std::exception &) {
        // A table that cannot be written into the document leaves the document as it was.
        cursor.endEditBlock();
    }
}

void InsertTable(TResultTable &table, QTextEdit &editor)
{
    QTextCursor cursor = editor.textCursor();
    InsertTable(table, cursor);
    // Hands the moved cursor back to the editor, so its caret ends up after the table.
    editor.setTextCursor(cursor);
}

} // namespace veltaro
