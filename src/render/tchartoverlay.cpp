/*
 * Draws a caller-supplied painting function over a chart's plot area: the item is a child of the
 * chart, its bounds are the plot area grown by the reach on every side, and it repaints when the
 * plot area changes.
 */
#include "tchartoverlay.h"

#include <QChart>
#include <QPainter>

namespace veltaro {

TChartOverlay::TChartOverlay(QChart *chart, qreal z, qreal reach, Painter paint)
    : QGraphicsObject(chart), m_chart(chart), m_reach(reach), m_paint(std::move(paint))
{
    setZValue(z);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        // Announces the new bounds before repainting, so the scene also clears the old rectangle.
        prepareGeometryChange();
        update();
    });
}

QRectF TChartOverlay::boundingRect() const
{
    return m_chart->plotArea().adjusted(-m_reach, -m_reach, m_reach, m_reach);
}

void TChartOverlay::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF plot = m_chart->plotArea();
    // With an empty plot area the painting function is not called.
    if (plot.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    m_paint(*painter, plot);
    painter->restore();
}

void TChartOverlay::removeAll(QChart *chart)
{
    const QList<QGraphicsItem *> children = chart->childItems();
    for (QGraphicsItem *item : children)
        if (auto *overlay = dynamic_cast<TChartOverlay *>(item))
            delete overlay;
}

} // namespace veltaro
