#pragma once

#include "chartsettings.h"
#include "tablecatalogue.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace veltaro {

// A native chart of a presentation slide: its data sheet (categories across, one row per
// series) and how it is drawn. Presentation applications draw it themselves and let the user
// edit its data.
struct TPptxChart
{
    struct Series
    {
        QString title;
        QList<std::optional<double>> values; // one per category; none leaves a gap
        QColor color;
    };
    ChartKind type = ChartKind::Bars;
    // Bars and horizontal bars only: drawn with depth, in the shape given. Lines, areas and
    // pies are always flat, as on screen.
    bool threeD = false;
    BarShape barShape = BarShape::Rectangles;
    BarArrangement arrangement = BarArrangement::Normal;
    QStringList categories;
    QList<Series> series;
    // Of the value axis and the data, in the spreadsheet notation with the language tag that
    // sets its separators ("[$-C0A]#,##0 \"€\"").
    QString numberFormat;
    QString language = QStringLiteral("es-ES");
    bool legend = false;
    LegendPosition legendPosition = LegendPosition::Bottom;
    bool grid = true;
    // Colours of the slices of a pie, by category (the series colours otherwise).
    QList<QColor> pointColors;
};

// A piece of a slide paragraph in one character style; a line break inside the text starts a
// new line of the same paragraph.
struct TPptxRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color;   // none: the text colour of the slide
};

// A paragraph of a slide text box: its alignment, its list marker (a bullet or a number at a
// level of indentation) and its runs.
struct TPptxParagraph
{
    enum class Marker { None, Bullet, Number };
    Qt::Alignment alignment = Qt::AlignLeft;
    Marker marker = Marker::None;
    // Bullets: the character; numbers: the numbering scheme of presentations ("arabicPeriod",
    // "alphaLcParenR", "romanUcPeriod" …) and the number of this item when the numbering does
    // not simply go on from the paragraph before (0 otherwise).
    QString bullet;
    QString numbering;
    int startAt = 0;
    int level = 0;          // 0 the outermost list (or no list)
    qreal indent = 0;       // left indent of a paragraph outside lists, in points
    QList<TPptxRun> runs;

    // The plain text of the runs.
    QString text() const;
};

// A cell of a slide table.
struct TPptxTableCell
{
    QString text;
    bool rightAligned = false;
};

// A presentation written as an Office Open XML file (.pptx) that presentation programs open:
// 4:3 slides of 720 × 540 points with a plain master (layouts: title, title and text, blank).
// Slides are built in memory and the whole file is written by save(). Geometry is in points.
class TPptxPresentation
{
public:
    int slideCount() const { return int(m_slides.size()); }
    // Adds a blank slide at the 1-based position (past the end: appended); returns its index
    // (1-based).
    int insertSlide(int position);
    // A slide of the title layout with its two placeholders (title, subtitle); returns its index.
    int addTitleSlide(const QString &title, const QString &subtitle);
    // A slide of the title-and-text layout; the text at the given size (points).
    int addTitleAndTextSlide(const QString &title, const QString &text, int textSize);

    void addTextBox(int slide, const QRectF &rect, const QString &text, int size,
                    Qt::Alignment alignment = Qt::AlignHCenter);
    // A text box of formatted paragraphs at `size` points.
    void addTextBox(int slide, const QRectF &rect, const QList<TPptxParagraph> &paragraphs, int size);
    void addChart(int slide, const QRectF &rect, const TPptxChart &chart);
    void addPicture(int slide, const QRectF &rect, const QImage &image);
    // A table: rows of cells, the first row bold, text at `size` points, columns as wide as given.
    void addTable(int slide, const QPointF &topLeft, const QList<QList<TPptxTableCell>> &rows, const QList<qreal> &columnWidths,
                  int size);

    // Writes the file, safely (ExportError on failure).
    void save(const QString &path) const;
    // The parts of the file by name, as save() writes them (for tests and inspection).
    QList<std::pair<QString, QByteArray>> parts() const;

private:
    struct TextBox
    {
        QRectF rect;
        QList<TPptxParagraph> paragraphs;
        int size;
    };
    struct Chart
    {
        QRectF rect;
        TPptxChart chart;
    };
    struct Picture
    {
        QRectF rect;
        QByteArray png;
    };
    struct Table
    {
        QPointF topLeft;
        QList<QList<TPptxTableCell>> rows;
        QList<qreal> widths;
        int size;
    };
    struct Placeholders
    {
        int layout = 3;        // 1 title, 2 title and text, 3 blank
        QString title;
        QString body;
        int bodySize = 0;
    };
    using Shape = std::variant<TextBox, Chart, Picture, Table>;
    struct Slide
    {
        Placeholders placeholders;
        QList<Shape> shapes;
    };
    Slide &slide(int index);

    QList<Slide> m_slides;
};

} // namespace veltaro
