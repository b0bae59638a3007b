#include "barshapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace veltaro {

namespace {

bool vertical(Qt::Edge tip)
{
    return tip == Qt::TopEdge || tip == Qt::BottomEdge;
}

// Points along the bar: `along` from 0 at the base to 1 at the tip, `across` from 0 to 1 over
// its width (left to right, or bottom to top for horizontal bars).
QPointF at(const QRectF &r, Qt::Edge tip, qreal along, qreal across)
{
    switch (tip) {
    case Qt::TopEdge: return {r.left() + across * r.width(), r.bottom() - along * r.height()};
    case Qt::BottomEdge: return {r.left() + across * r.width(), r.top() + along * r.height()};
    case Qt::RightEdge: return {r.left() + along * r.width(), r.bottom() - across * r.height()};
    case Qt::LeftEdge: return {r.right() - along * r.width(), r.bottom() - across * r.height()};
    }
    return r.center();
}

qreal crossWidth(const TBarGeometry &b)
{
    return vertical(b.tip) ? b.rect.width() : b.rect.height();
}

qreal length(const TBarGeometry &b)
{
    return vertical(b.tip) ? b.rect.height() : b.rect.width();
}

QPolygonF outline(const TBarGeometry &b, BarShape shape)
{
    const QRectF &r = b.rect;
    switch (shape) {
    case BarShape::Pyramids:
        return QPolygonF({at(r, b.tip, 0, 0), at(r, b.tip, 0, 1), at(r, b.tip, 1, 0.5)});
    case BarShape::Arrows: {
        // The head takes at most the bar's width along it, and never more than half the bar.
        const qreal len = length(b);
        const qreal head = len > 0 ? std::min(0.5, crossWidth(b) * 0.9 / len) : 0.5;
        const qreal neck = 1 - head;
        return QPolygonF({at(r, b.tip, 0, 0.25), at(r, b.tip, 0, 0.75), at(r, b.tip, neck, 0.75), at(r, b.tip, neck, 1),
                          at(r, b.tip, 1, 0.5), at(r, b.tip, neck, 0), at(r, b.tip, neck, 0.25)});
    }
    default:
        return QPolygonF({at(r, b.tip, 0, 0), at(r, b.tip, 0, 1), at(r, b.tip, 1, 1), at(r, b.tip, 1, 0)});
    }
}

QBrush frontBrush(const TBarGeometry &b, BarShape shape)
{
    const QRectF &r = b.rect;
    if (shape == BarShape::Cylinders) {
        // Lit from the front left: dark edges, a highlight left of the middle.
        QLinearGradient g(at(r, b.tip, 0, 0), at(r, b.tip, 0, 1));
        g.setColorAt(0, b.color.darker(135));
        g.setColorAt(0.35, b.color.lighter(145));
        g.setColorAt(0.6, b.color);
        g.setColorAt(1, b.color.darker(150));
        return g;
    }
    if (shape == BarShape::Gradient) {
        QLinearGradient g(at(r, b.tip, 0, 0.5), at(r, b.tip, 1, 0.5));
        g.setColorAt(0, b.color.lighter(185));
        g.setColorAt(1, b.color);
        return g;
    }
    return b.color;
}

QPen edgePen(const QColor &c)
{
    QPen pen(c.darker(160), 0.6);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The faces swept by the outline moving back by `offset`: only those that face the viewer.
void paintSides(QPainter &p, const QPolygonF &front, const QPointF &offset, const QColor &c)
{
    const int n = int(front.size());
    // Orientation of the polygon, so that "outward" is known for every edge.
    qreal area = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF &a = front[i];
        const QPointF &b = front[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    for (int i = 0; i < n; ++i) {
        const QPointF a = front[i];
        const QPointF b = front[(i + 1) % n];
        const QPointF d = b - a;
        // Outward normal in screen coordinates (y down).
        QPointF normal = area > 0 ? QPointF(d.y(), -d.x()) : QPointF(-d.y(), d.x());
        if (normal.x() * offset.x() + normal.y() * offset.y() <= 0)
            continue;
        // Faces turned up are lit, faces turned right are in shade.
        const bool top = std::abs(normal.y()) > std::abs(normal.x());
        const QColor face = top ? c.lighter(125) : c.darker(130);
        p.setBrush(face);
        p.setPen(edgePen(face));
        p.drawPolygon(QPolygonF({a, b, b + offset, a + offset}));
    }
}

void paintCylinder(QPainter &p, const TBarGeometry &b, bool threeD)
{
    const QRectF &r = b.rect;
    if (!threeD) {
        p.setBrush(frontBrush(b, BarShape::Cylinders));
        p.setPen(edgePen(b.color));
        p.drawRect(r);
        return;
    }
    // An upright cylinder seen slightly from above: the body between two ellipses across it.
    const qreal w = crossWidth(b);
    const qreal e = std::min(w * 0.3, 10.0);
    auto ellipseAt = [&](qreal along) {
        const QPointF c = at(r, b.tip, along, 0.5);
        return vertical(b.tip) ? QRectF(c.x() - w / 2, c.y() - e / 2, w, e) : QRectF(c.x() - e / 2, c.y() - w / 2, e, w);
    };
    p.setPen(edgePen(b.color));
    p.setBrush(b.color.darker(140));
    p.drawEllipse(ellipseAt(0));
    p.setPen(Qt::NoPen);
    p.setBrush(frontBrush(b, BarShape::Cylinders));
    p.drawRect(r);
    p.setPen(edgePen(b.color));
    p.setBrush(b.color.lighter(125));
    p.drawEllipse(ellipseAt(1));
}

void paintPyramid(QPainter &p, const TBarGeometry &b, bool threeD, const QPointF &depth)
{
    const QRectF &r = b.rect;
    const QPointF offset = threeD ? depth : QPointF(0, 0);
    const QPointF apex = at(r, b.tip, 1, 0.5) + offset / 2;
    const QPointF baseA = at(r, b.tip, 0, 0);
    const QPointF baseB = at(r, b.tip, 0, 1);
    // Of the two base corners, the one further right (or further up) carries the shaded face.
    const QPointF inner = vertical(b.tip) ? baseB : (baseA.y() < baseB.y() ? baseA : baseB);
    if (threeD) {
        p.setBrush(b.color.darker(135));
        p.setPen(edgePen(b.color));
        p.drawPolygon(QPolygonF({inner, inner + offset, apex}));
        p.setBrush(b.color);
        p.drawPolygon(QPolygonF({baseA, baseB, apex}));
        return;
    }
    // Flat: the two halves of the front in two tones, so the ridge shows.
    const QPointF mid = at(r, b.tip, 0, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(b.color.lighter(115));
    p.drawPolygon(QPolygonF({baseA, mid, apex}));
    p.setBrush(b.color.darker(120));
    p.drawPolygon(QPolygonF({mid, baseB, apex}));
    p.setPen(edgePen(b.color));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({baseA, baseB, apex}));
}

} // namespace

qreal barDepth(qreal width)
{
    return std::clamp(width / 3, 1.5, 9.0);
}

QPointF depthOffset(const TChartSettings &s, qreal depth)
{
    if (s.orthogonal)
        return {depth, -depth};
    constexpr qreal degree = 3.14159265358979 / 180;
    const qreal deeper = std::clamp(1 + (s.perspective - 15) / 100.0, 0.3, 2.0);
    return {depth * deeper * std::cos((360 - s.rotation) * degree), -depth * deeper * std::cos((360 - s.elevation) * degree)};
}

void paintBar(QPainter &p, const TBarGeometry &b, BarShape shape, bool threeD, const QPointF &depth)
{
    if (b.rect.isNull() || (b.rect.width() <= 0 && b.rect.height() <= 0))
        return;
    if (shape == BarShape::Cylinders) {
        paintCylinder(p, b, threeD);
        return;
    }
    if (shape == BarShape::Pyramids) {
        paintPyramid(p, b, threeD, depth);
        return;
    }
    const QPolygonF front = outline(b, shape);
    if (threeD && !depth.isNull())
        paintSides(p, front, depth, b.color);
    p.setBrush(frontBrush(b, shape));
    p.setPen(edgePen(b.color));
    p.drawPolygon(front);
}

} // namespace veltaro
