/*
 * Displays a chart laid out at a fixed logical width and scaled into the view, so resizing the
 * window changes the zoom rather than the layout. fit runs on every resize and must be called
 * again after the chart is rebuilt.
 */
#include "tchartview.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QResizeEvent>

namespace veltaro {

TChartView::TChartView(QWidget *parent) : QChartView(new QChart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::white);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TChartView::fit()
{
    const QSize view = viewport()->size();
    if (view.isEmpty() || !chart())
        return;
    // Never flatter than a wide report figure nor taller than a square.
    const qreal ratio = std::clamp(qreal(view.height()) / view.width(), 0.42, 1.0);
    const QSizeF logical(LayoutWidth, LayoutWidth * ratio);
    chart()->setGeometry(QRectF(QPointF(0, 0), logical));
    if (chart()->layout())
        chart()->layout()->activate();
    scene()->setSceneRect(QRectF(QPointF(0, 0), logical));
    fitInView(QRectF(QPointF(0, 0), logical), Qt::KeepAspectRatio);
}

void TChartView::resizeEvent(QResizeEvent *event)
{
    // Calling the QGraphicsView handler directly skips QChartView's own resize handling, which
    // would size the chart to the viewport in pixels, so the logical geometry set by fit stays in
    // place.
    QGraphicsView::resizeEvent(event);
    fit();
}

} // namespace veltaro
