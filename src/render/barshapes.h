#pragma once

#include "chartsettings.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace veltaro {

// One bar of a bar chart as drawn: its rectangle on the chart, the edge its value reaches (the
// top of a positive vertical bar, the right end of a positive horizontal one) and its colour.
struct TBarGeometry
{
    QRectF rect;
    Qt::Edge tip = Qt::TopEdge;
    QColor color;
};

// Depth of the 3-D look of bars this wide (across the bar): a third of the width, at most 9.
qreal barDepth(qreal crossWidth);
// Where the back of a 3-D bar lies from its front: up and to the right by the depth with the
// automatic view; with the settings' own view, rotation and elevation (360 the most, 270 none)
// tilt it and perspective deepens it.
QPointF depthOffset(const TChartSettings &settings, qreal depth);

// Draws a bar in one of the five shapes. With the 3-D look the bar is extruded by `offset` (its
// top and side faces lighter and darker than its front); without it, it is flat. Cylinders are
// shaded across their width and pyramids show two faces in both looks.
void paintBar(QPainter &painter, const TBarGeometry &bar, BarShape shape, bool threeD, const QPointF &offset);

} // namespace veltaro
