/*
 * Paints the report toolbar icons in code. Every picture is drawn on a 16×16 design grid by draw,
 * using a few shared colours and helpers for bars, axes, magnifiers and ruled sheets. render
 * scales that grid onto a transparent pixmap of the wanted size. reportIcon bundles 16, 24 and 32
 * pixel renderings into one QIcon. An optional swatch colour feeds only the fill and grid-colour
 * pictures.
 */
#include "reporticons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace veltaro {

namespace {

// Shared palette, so that each picture uses the same stroke and series colours.
const QColor Ink(0x40, 0x4a, 0x57);
const QColor Blue(0x2e, 0x6d, 0xb4);
const QColor Orange(0xd0, 0x6a, 0x1e);
const QColor Green(0x3f, 0x8f, 0x4a);

// Draws a bar from `top` down to y 14, just above the x axis at 14.5. For example, top 8 gives a
// bar 6 units tall. The outline is a darker shade of the fill.
void bar(QPainter &p, qreal x, qreal top, qreal w, const QColor &c)
{
    p.setPen(QPen(c.darker(140), 0.8));
    p.setBrush(c);
    p.drawRect(QRectF(x, top, w, 14 - top));
}

void axes(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
}

// Lens and handle, with a horizontal stroke inside. The vertical stroke is added only when `plus`
// is set, which makes a plus sign.
void magnifier(QPainter &p, bool plus)
{
    p.setPen(QPen(Ink, 1.4));
    p.setBrush(QColor(0xe8, 0xf1, 0xfb));
    p.drawEllipse(QPointF(6.5, 6.5), 4.8, 4.8);
    p.setPen(QPen(Ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.2, 10.2), QPointF(14, 14));
    p.setPen(QPen(Blue, 1.4));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

// A sheet of paper with a folded corner.
void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    // The outline cuts 3 units off the top-right corner to form the fold.
    p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.right() - 3, r.top()), QPointF(r.right(), r.top() + 3), r.bottomRight(), r.bottomLeft()}));
    p.setPen(QPen(QColor(0xb0, 0xb8, 0xc2), 0.8));
    // Ruled lines every 2 units, starting 4 below the top and stopping before the last unit. For
    // the sheet 1.5–14.5 they fall at 5.5, 7.5, 9.5 and 11.5.
    for (qreal y = r.top() + 4; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// Every shape is in 16×16 design units, and render sets the scale. The swatch is read only by Fill
// and GridColor; Options3D passes it on unchanged.
void draw(QPainter &p, ReportIcon which, const QColor &swatch)
{
    switch (which) {
    // A large bold capital on the left and a smaller lowercase letter overlapping to its right.
    // The font size is set in pixels, so the scale applies to it as well.
    case ReportIcon::Fonts: {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRectF(0, 0, 11, 16), Qt::AlignCenter, QStringLiteral("A"));
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(Blue);
        p.drawText(QRectF(8, 4, 8, 12), Qt::AlignCenter, QStringLiteral("a"));
        break;
    }
    case ReportIcon::Fill:
    case ReportIcon::GridColor: {
        // The default argument is an invalid QColor, which becomes white here, so the strip never
        // paints an invalid colour.
        const QColor c = swatch.isValid() ? swatch : QColor(Qt::white);
        if (which == ReportIcon::Fill) {
            p.setPen(QPen(Ink, 1));
            p.setBrush(Qt::white);
            QPainterPath bucket;
            bucket.addRect(QRectF(4.5, 1.5, 7, 8));
            p.drawPath(bucket);
            p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
        } else {
            p.setPen(QPen(Ink, 1));
            // Each value draws one vertical and one horizontal line. This gives a 3×3 lattice,
            // which the strip below covers from y 11.5.
            for (qreal v : {2.5, 6.5, 10.5}) {
                p.drawLine(QPointF(v, 1.5), QPointF(v, 10.5));
                p.drawLine(QPointF(2.5, v), QPointF(14.5, v));
            }
        }
        p.setPen(QPen(c.darker(160), 1));
        p.setBrush(c);
        // The colour strip along the bottom shows the current swatch.
        p.drawRect(QRectF(1.5, 11.5, 13, 3.5));
        break;
    }
    case ReportIcon::Grid:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        for (qreal x : {5.5, 10.0})
            p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
        for (qreal y : {6.0, 9.5})
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
        break;
    case ReportIcon::Title:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
        p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
        p.setPen(QPen(Blue, 2));
        p.drawLine(QPointF(4, 3), QPointF(12, 3));
        break;
    case ReportIcon::FixedWidth:
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(1.5, 3), QPointF(1.5, 13));
        p.drawLine(QPointF(14.5, 3), QPointF(14.5, 13));
        p.setPen(QPen(Blue, 1.4));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        p.drawPolyline(QPolygonF({QPointF(5.5, 5.5), QPointF(3, 8), QPointF(5.5, 10.5)}));
        p.drawPolyline(QPolygonF({QPointF(10.5, 5.5), QPointF(13, 8), QPointF(10.5, 10.5)}));
        break;
    // Three frames, each shifted 2.5 units down and right. The last is tinted and drawn on top.
    case ReportIcon::AllSame:
        p.setPen(QPen(Ink, 1));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(i == 2 ? QColor(0xdd, 0xe8, 0xf5) : Qt::white);
            p.drawRect(QRectF(1.5 + i * 2.5, 1.5 + i * 2.5, 9, 8));
        }
        break;
    case ReportIcon::Print:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xb8, 0xc2, 0xcc));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    // Two cases share one drawing and differ only in the tile colour and the letter.
    case ReportIcon::Excel:
    case ReportIcon::PowerPoint: {
        const QColor c = which == ReportIcon::Excel ? QColor(0x1d, 0x6f, 0x42) : QColor(0xc4, 0x3e, 0x1c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(1, 2, 10, 12), 1.5, 1.5);
        p.setPen(QPen(c.darker(120), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 4.5, 7, 8));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // The letter sits in the left part of the tile, clear of the white sheet drawn from x 7.5.
        p.drawText(QRectF(1, 2, 7.5, 12), Qt::AlignCenter, which == ReportIcon::Excel ? QStringLiteral("X") : QStringLiteral("P"));
        break;
    }
    case ReportIcon::Copy:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        break;
    case ReportIcon::Palette: {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xf3, 0xe6, 0xcf));
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        // The colour and position arrays are matched by index and both hold four entries, the
        // count the loop below uses.
        const QColor dots[] = {Blue, Orange, Green, QColor(0xc0, 0x30, 0x30)};
        const QPointF at[] = {{5, 6}, {8.5, 5}, {11.5, 7}, {10.5, 10.5}};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 1.5, 1.5);
        }
        break;
    }
    // Bar tops 8, 4 and 6 give heights of 6, 10 and 8 above the axis.
    case ReportIcon::Bars:
        axes(p);
        bar(p, 3.5, 8, 3, Blue);
        bar(p, 7.5, 4, 3, Orange);
        bar(p, 11.5, 6, 2.5, Green);
        break;
    case ReportIcon::HorizontalBars:
        axes(p);
        p.setPen(QPen(Blue.darker(140), 0.8));
        p.setBrush(Blue);
        p.drawRect(QRectF(2, 3, 8, 3));
        p.setBrush(Orange);
        p.drawRect(QRectF(2, 7.5, 12, 3));
        break;
    case ReportIcon::Lines:
        axes(p);
        p.setPen(QPen(Blue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(6, 7), QPointF(9, 9), QPointF(14, 3)}));
        break;
    case ReportIcon::Area: {
        axes(p);
        QPolygonF area({QPointF(2, 14), QPointF(2, 10), QPointF(6, 6), QPointF(9, 8), QPointF(14, 3), QPointF(14, 14)});
        p.setPen(QPen(Blue.darker(130), 1));
        p.setBrush(Blue.lighter(130));
        p.drawPolygon(area);
        break;
    }
    // The orange bar is narrower and shorter. It is drawn second, so it sits in front of the blue
    // one.
    case ReportIcon::Normal:
        axes(p);
        bar(p, 4, 4, 8, Blue);
        bar(p, 6, 8, 4, Orange);
        break;
    case ReportIcon::SideBySide:
        axes(p);
        bar(p, 3, 5, 3, Blue);
        bar(p, 6, 8, 3, Orange);
        bar(p, 10, 3, 3, Blue);
        break;
    // The orange block ends at y 8, exactly where the blue one starts, so the two read as one
    // stacked column.
    case ReportIcon::Stacked:
        axes(p);
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(Blue);
        p.drawRect(QRectF(5, 8, 6, 6));
        p.setBrush(Orange);
        p.drawRect(QRectF(5, 3, 6, 5));
        break;
    case ReportIcon::Rectangles:
        bar(p, 4, 3, 8, Blue);
        break;
    case ReportIcon::Cylinders: {
        // A horizontal gradient with its lightest stop at 35 % gives a rounded sheen. The ellipse
        // drawn afterwards forms the top cap.
        QLinearGradient g(4, 0, 12, 0);
        g.setColorAt(0, Blue.darker(130));
        g.setColorAt(0.35, Blue.lighter(150));
        g.setColorAt(1, Blue.darker(150));
        p.setPen(QPen(Blue.darker(150), 0.8));
        p.setBrush(g);
        p.drawRect(QRectF(4, 4, 8, 9));
        p.setBrush(Blue.lighter(130));
        p.drawEllipse(QRectF(4, 2.5, 8, 3));
        break;
    }
    case ReportIcon::Pyramids:
        p.setPen(QPen(Blue.darker(150), 0.8));
        p.setBrush(Blue.lighter(115));
        // Two triangles share the apex at (8, 2). The lighter left half and darker right half
        // suggest a lit face and a shaded face.
        p.drawPolygon(QPolygonF({QPointF(2.5, 14), QPointF(8, 14), QPointF(8, 2)}));
        p.setBrush(Blue.darker(120));
        p.drawPolygon(QPolygonF({QPointF(8, 14), QPointF(13.5, 14), QPointF(8, 2)}));
        break;
    case ReportIcon::Arrows:
        p.setPen(QPen(Blue.darker(150), 0.8));
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(6, 14), QPointF(10, 14), QPointF(10, 7), QPointF(13, 7), QPointF(8, 1.5),
                                 QPointF(3, 7), QPointF(6, 7)}));
        break;
    case ReportIcon::Gradient: {
        // The gradient runs from y 14 up to y 3, so the bar is lightest at its foot.
        QLinearGradient g(0, 14, 0, 3);
        g.setColorAt(0, Blue.lighter(180));
        g.setColorAt(1, Blue);
        p.setPen(QPen(Blue.darker(150), 0.8));
        p.setBrush(g);
        p.drawRect(QRectF(4, 3, 8, 11));
        break;
    }
    case ReportIcon::View3D:
        p.setPen(QPen(Blue.darker(150), 0.8));
        p.setBrush(Blue.lighter(125));
        // The top and side faces are drawn first. The front rectangle is painted last so that it
        // covers their joining edges.
        p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(6, 2), QPointF(13, 2), QPointF(10, 5)}));
        p.setBrush(Blue.darker(130));
        p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(13, 2), QPointF(13, 11), QPointF(10, 14)}));
        p.setBrush(Blue);
        p.drawRect(QRectF(3, 5, 7, 9));
        break;
    case ReportIcon::Options3D:
        // Draws the View3D picture, then adds a disc over its lower-right corner. The recursion is
        // one level, since View3D calls nothing back.
        draw(p, ReportIcon::View3D, swatch);
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        p.drawEllipse(QRectF(9.5, 9.5, 6, 6));
        break;
    case ReportIcon::Legend:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawRect(QRectF(3, 4.5, 3, 2.5));
        p.setBrush(Orange);
        p.drawRect(QRectF(3, 9, 3, 2.5));
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(7.5, 5.75), QPointF(12.5, 5.75));
        p.drawLine(QPointF(7.5, 10.25), QPointF(12.5, 10.25));
        break;
    case ReportIcon::DivisionLines:
        axes(p);
        p.setPen(QPen(QColor(0x9a, 0xa4, 0xae), 1, Qt::DotLine));
        // Dotted horizontal lines across the plot area, above the x axis.
        for (qreal y : {4.5, 8.5, 12.0})
            p.drawLine(QPointF(2, y), QPointF(14.5, y));
        break;
    case ReportIcon::Picture:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xcf, 0xe4, 0xf7));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6.5, 7), QPointF(10, 11), QPointF(12, 9), QPointF(14, 13)}));
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        break;
    case ReportIcon::ZoomOut:
    case ReportIcon::ZoomIn:
        // Both zoom icons share the magnifier. Only ZoomIn gets the vertical stroke.
        magnifier(p, which == ReportIcon::ZoomIn);
        break;
    case ReportIcon::PageWidth:
        sheet(p, QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(Blue, 1.4));
        // The double-headed arrow reaches past the sheet to both icon edges.
        p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(0.5, 8), QPointF(3, 5.5));
        p.drawLine(QPointF(0.5, 8), QPointF(3, 10.5));
        p.drawLine(QPointF(15.5, 8), QPointF(13, 5.5));
        p.drawLine(QPointF(15.5, 8), QPointF(13, 10.5));
        break;
    case ReportIcon::FullPage:
        p.setPen(QPen(Blue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // A dashed frame runs along the whole icon border around a smaller sheet.
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        sheet(p, QRectF(3.5, 2.5, 9, 11));
        break;
    case ReportIcon::PageSetup:
        sheet(p, QRectF(1.5, 1.5, 9, 13));
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        // A disc with a white centre hole overlaps the sheet's lower right.
        p.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11.5, 11.5), 1.2, 1.2);
        break;
    }
}

QPixmap render(ReportIcon which, const QColor &swatch, int size)
{
    QPixmap pm(size, size);
    // The pixmap is cleared to transparent so that everything outside the shapes shows the toolbar
    // behind it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit grid to `size`. At 24 px the factor is 1.5, so the point 10 lands at 15.
    p.scale(size / 16.0, size / 16.0);
    draw(p, which, swatch);
    return pm;
}

} // namespace

QIcon reportIcon(ReportIcon which, const QColor &swatch)
{
    QIcon icon;
    // Each call paints all three sizes again. QIcon picks the closest pixmap for a requested size.
    for (int size : {16, 24, 32})
        icon.addPixmap(render(which, swatch, size));
    return icon;
}

} // namespace veltaro
