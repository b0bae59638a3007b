#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace veltaro {

// The small dialogs of the chapter editor. Each returns nothing when cancelled.

// A paragraph's layout, in points.
struct ParagraphSettings
{
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal leftIndent = 0;
    qreal rightIndent = 0;
    qreal firstLineIndent = 0;
    qreal spaceBefore = 0;
    qreal spaceAfter = 0;
    // Line height in percent: 100 single, 150, 200 double.
    int lineSpacing = 100;
};
// "Párrafo".
std::optional<ParagraphSettings> askParagraphSettings(QWidget *parent, const ParagraphSettings &current);

// "Insertar tabla": rows and columns.
std::optional<std::pair<int, int>> askTableSize(QWidget *parent);

// A user's table as the properties dialog shows it.
struct TableSettings
{
    qreal border = 1;
    QColor borderColor = Qt::darkGray;
    qreal padding = 3;
    qreal spacing = 0;
    // Percent of the page width; 0 takes the width of the content.
    int widthPercent = 100;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor background;
};
// "Propiedades de la tabla".
std::optional<TableSettings> askTableSettings(QWidget *parent, const TableSettings &current);

// "Tamaño de la imagen": width and height in pixels, keeping the proportions when asked;
// `natural` is the size the picture was made with.
std::optional<QSizeF> askPictureSize(QWidget *parent, const QSizeF &current, const QSizeF &natural);

// "Insertar símbolo": the character chosen, as Unicode text.
QString askSymbol(QWidget *parent);

} // namespace veltaro
