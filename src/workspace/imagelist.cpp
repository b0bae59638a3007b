/*
 * Draws the numbered images of the shared image list with QPainter instead of loading files.
 * definition maps an index to a glyph shape and one colour, drawGlyph paints that glyph in 16 × 16
 * units, and render scales the painter so the same drawing fills a square pixmap of any size. icon
 * builds one QIcon per index, with pixmaps at 16, 24, 32 and 48 pixels, and keeps it in a static
 * cache, so each index is drawn once per run.
 */
#include "imagelist.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace veltaro {

namespace {

// Each value names one shape that drawGlyph paints in its own case.
enum class Glyph { Folder, Grid, Bars, Lines, Document, Calendar, Globe, Info, Warning, Coins, People,
                   Building, Scale, Percent, Pie, Gear, Dot, Link };

struct ImageDef
{
    Glyph glyph;
    QColor color;
};

// Indexes without a case fall to the default: 23 to 27 become coloured dots, and every other index
// becomes a grey gear. So each index yields a picture, including negative ones.
ImageDef definition(int index)
{
    switch (index) {
    case 0: return {Glyph::Folder, QColor(0x3a, 0x7b, 0xd5)};
    case 1: return {Glyph::Bars, QColor(0x2e, 0x8b, 0x57)};
    case 3: return {Glyph::Document, QColor(0x55, 0x6b, 0x8d)};
    case 4: return {Glyph::Grid, QColor(0x3a, 0x7b, 0xd5)};
    case 5: return {Glyph::Coins, QColor(0xc8, 0x8a, 0x12)};
    case 6: return {Glyph::Bars, QColor(0x1f, 0x77, 0xb4)};
    case 7: return {Glyph::Coins, QColor(0xb2, 0x3a, 0x3a)};
    case 8: return {Glyph::People, QColor(0x6a, 0x51, 0xa3)};
    case 9: return {Glyph::Building, QColor(0x8c, 0x56, 0x4b)};
    case 10: return {Glyph::Scale, QColor(0x17, 0x8f, 0x8f)};
    case 11: return {Glyph::Lines, QColor(0x17, 0x8f, 0x8f)};
    case 12: return {Glyph::Calendar, QColor(0x55, 0x6b, 0x8d)};
    case 13: return {Glyph::Grid, QColor(0x3a, 0x7b, 0xd5)};
    case 15: return {Glyph::Grid, QColor(0x2e, 0x8b, 0x57)};
    case 16: return {Glyph::Scale, QColor(0x2e, 0x8b, 0x57)};
    case 17: return {Glyph::Pie, QColor(0xc8, 0x8a, 0x12)};
    case 18: return {Glyph::Percent, QColor(0x6a, 0x51, 0xa3)};
    case 19: return {Glyph::Lines, QColor(0x8c, 0x56, 0x4b)};
    case 38: return {Glyph::Info, QColor(0x3a, 0x7b, 0xd5)};
    case 41: return {Glyph::Globe, QColor(0x1f, 0x77, 0xb4)};
    case 49: return {Glyph::Calendar, QColor(0xb2, 0x3a, 0x3a)};
    case 50: return {Glyph::Warning, QColor(0xe0, 0x9a, 0x00)};
    case 51: return {Glyph::Bars, QColor(0xc5, 0x5a, 0x11)};
    case 65: return {Glyph::Document, QColor(0x3a, 0x7b, 0xd5)};
    case 112: return {Glyph::Link, QColor(0x0a, 0x66, 0xc2)};
    default:
        // Index minus 22 gives the plan year. For example, index 23 is year 1 and takes the first
        // year colour; index 27 is year 5.
        if (index >= 23 && index <= 27)
            return {Glyph::Dot, ImageList::yearColor(index - 22)};
        return {Glyph::Gear, QColor(0x70, 0x70, 0x70)};
    }
}

void drawGlyph(QPainter &p, Glyph g, const QColor &c)
{
    // Drawn on a 16 × 16 grid.
    const QColor light = c.lighter(170);
    // Painter state is not restored between steps, so a pen or brush set in a case stays for the
    // later drawing in that case. That is why each case sets its brush before each shape. The .5
    // coordinates put 1-unit lines on pixel centres at size 16.
    p.setPen(QPen(c.darker(130), 1.0));
    switch (g) {
    case Glyph::Folder: {
        QPainterPath path;
        path.moveTo(1.5, 3.5);
        path.lineTo(6, 3.5);
        path.lineTo(7.5, 5);
        path.lineTo(14.5, 5);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        p.setBrush(light);
        p.drawPath(path);
        p.setBrush(c);
        // The folder's back panel and tab are drawn light, then the front panel in full colour
        // overlaps its lower part.
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
        break;
    }
    case Glyph::Grid:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        // Below the 3-unit header band, two vertical lines and two horizontal lines split the body
        // into cells.
        for (double x : {5.5, 10.0})
            p.drawLine(QPointF(x, 5.5), QPointF(x, 13.5));
        for (double y : {8.5, 11.0})
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
        break;
    case Glyph::Bars:
        p.setBrush(c);
        p.drawRect(QRectF(2.5, 8.5, 3, 5));
        p.setBrush(light);
        p.drawRect(QRectF(6.5, 4.5, 3, 9));
        p.setBrush(c);
        p.drawRect(QRectF(10.5, 2.5, 3, 11));
        break;
    case Glyph::Lines:
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
        // The axes use the outline pen; the curve switches to a thicker pen with round caps.
        p.setPen(QPen(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(6, 7), QPointF(9, 9), QPointF(13.5, 3)}));
        break;
    case Glyph::Document:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(c, 1.0));
        for (double y : {4.5, 7.0, 9.5, 12.0})
            p.drawLine(QPointF(5, y), QPointF(11, y));
        break;
    case Glyph::Calendar:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        // With no pen, the 2 × 3 day squares are filled without outlines. k × 3.5 places them at x
        // = 3.5, 7 and 10.5.
        p.setPen(Qt::NoPen);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                p.drawRect(QRectF(3.5 + k * 3.5, 7.5 + r * 3.5, 2, 2));
        break;
    case Glyph::Globe:
        p.setBrush(light);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case Glyph::Info:
        p.setBrush(c);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 2.0));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        p.drawPoint(QPointF(8, 4.5));
        break;
    case Glyph::Warning: {
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 14), QPointF(1.5, 14)}));
        p.setPen(QPen(Qt::black, 1.8));
        p.drawLine(QPointF(8, 6), QPointF(8, 10));
        p.drawPoint(QPointF(8, 12.2));
        break;
    }
    case Glyph::Coins:
        p.setBrush(light);
        p.drawEllipse(QRectF(1.5, 6.5, 9, 8));
        p.setBrush(c);
        p.drawEllipse(QRectF(5.5, 1.5, 9, 8));
        break;
    case Glyph::People:
        p.setBrush(light);
        p.drawEllipse(QRectF(9, 2.5, 5, 5));
        // Qt gives chord angles in sixteenths of a degree. From 0 across 180 × 16 draws the upper
        // half of the ellipse, used as shoulders.
        p.drawChord(QRectF(7.5, 8, 8, 10), 0, 180 * 16);
        p.setBrush(c);
        p.drawEllipse(QRectF(3, 3.5, 5, 5));
        p.drawChord(QRectF(1, 9, 9, 11), 0, 180 * 16);
        break;
    case Glyph::Building:
        p.setBrush(c);
        p.drawRect(QRectF(3.5, 2.5, 9, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 2; ++k)
                p.drawRect(QRectF(5 + k * 4, 4 + r * 3.3, 2, 2));
        break;
    case Glyph::Scale:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.darker(120), 1.5));
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
        p.drawLine(QPointF(4.5, 14), QPointF(11.5, 14));
        p.setBrush(light);
        // Starting at 180 × 16 with a span of 180 × 16 draws the lower halves, used as the two
        // pans.
        p.drawChord(QRectF(0.5, 5, 6, 6), 180 * 16, 180 * 16);
        p.drawChord(QRectF(9.5, 5, 6, 6), 180 * 16, 180 * 16);
        break;
    case Glyph::Percent:
        p.setBrush(light);
        p.drawEllipse(QRectF(1.5, 1.5, 5, 5));
        p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
        p.setPen(QPen(c, 2.0));
        p.drawLine(QPointF(13, 2.5), QPointF(3, 13.5));
        break;
    case Glyph::Pie:
        p.setBrush(light);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(c);
        // The slice starts at 90° (twelve o'clock). The negative span runs clockwise through 110°.
        p.drawPie(QRectF(1.5, 1.5, 13, 13), 90 * 16, -110 * 16);
        break;
    case Glyph::Dot:
        p.setBrush(c);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        break;
    case Glyph::Link:
        p.setBrush(c);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        p.setPen(QPen(Qt::white, 2.0));
        p.drawLine(QPointF(5, 7), QPointF(5, 12));
        p.drawPoint(QPointF(5, 4.5));
        p.drawLine(QPointF(8.5, 7), QPointF(8.5, 12));
        p.drawArc(QRectF(8.5, 7, 4, 4), 0, 180 * 16);
        p.drawLine(QPointF(12.5, 9), QPointF(12.5, 12));
        break;
    case Glyph::Gear:
        p.setBrush(light);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    }
}

QPixmap render(const ImageDef &def, int size)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined content, so it is cleared to transparent before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 16 maps the 16-unit drawing onto the pixmap. For example, at size 24 the
    // factor is 1.5, so the 13-unit folder spans 19.5 pixels.
    p.scale(size / 16.0, size / 16.0);
    drawGlyph(p, def.glyph, def.color);
    return pm;
}

} // namespace

QIcon ImageList::icon(int index)
{
    // The function-local cache is keyed by index and lives for the whole program.
    static QHash<int, QIcon> cache;
    auto it = cache.constFind(index);
    if (it != cache.constEnd())
        return *it;
    const ImageDef def = definition(index);
    QIcon icon;
    // Several sizes are added so QIcon can pick the closest pixmap for the size it is drawn at.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(def, size));
    cache.insert(index, icon);
    return icon;
}

QColor ImageList::yearColor(int year)
{
    static const QColor colors[] = {QColor(0x3a, 0x7b, 0xd5), QColor(0x2e, 0x8b, 0x57), QColor(0xc8, 0x8a, 0x12),
                                    QColor(0xb2, 0x3a, 0x3a), QColor(0x6a, 0x51, 0xa3)};
    // Years outside 1 to 5 take the nearest end colour: 0 gives the first, 7 gives the fifth.
    return colors[std::clamp(year, 1, 5) - 1];
}

} // namespace veltaro
