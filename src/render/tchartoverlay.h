#pragma once

#include <QGraphicsObject>

#include <functional>

class QChart;

namespace veltaro {

// A drawing of our own laid over a chart, repainted whenever the chart's plotting area moves:
// the bar shapes, the background picture inside the plotting area and the captions of several
// pies are drawn this way. It is a child of the chart, so it goes with it; BuildChart removes
// the overlays of the previous build.
class TChartOverlay : public QGraphicsObject
{
    Q_OBJECT

public:
    // How far beyond the plotting area the drawing may reach (the depth of 3-D bars, captions).
    using Painter = std::function<void(QPainter &painter, const QRectF &plotArea)>;
    TChartOverlay(QChart *chart, qreal z, qreal reach, Painter paint);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Removes every overlay of the chart.
    static void removeAll(QChart *chart);

private:
    QChart *m_chart;
    qreal m_reach;
    Painter m_paint;
};

} // namespace veltaro
