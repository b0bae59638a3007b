#pragma once

#include "chartsettings.h"
#include "tresulttable.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QSize>

#include <memory>
#include <optional>

class QChart;
class QGraphicsScene;
class QPainter;

namespace veltaro {

// Size of the chart pictures of documents, in pixels (points on paper at 96 dpi).
inline constexpr QSize DocumentChartSize{500, 300};
// The title of a chart without series.
QString noDataTitle();

// The number a chart point takes from a cell: every number; none for anything else, texts
// included (that point is left out).
std::optional<double> chartNumber(const CellValue &value);
// The decimals a number format shows (of its first section): the value axis steps no finer.
int formatDecimals(const QString &mask);

// Builds the chart of a result table on a chart: calculates the table when it is not Valid,
// removes what the chart showed, then draws one series per body line with the table's chart
// settings (or its defaults without a record). A table without body lines leaves the chart
// without series, titled "Sin datos".
void BuildChart(TResultTable &table, QChart &chart);
// The same from the chart data of a table, its caption and settings.
void BuildChart(const TChartData &data, const QString &title, const QLocale &locale, const TChartSettings &settings,
                QChart &chart);
bool chartHasSeries(const QChart &chart);

// A chart of a fixed size that is never shown: what documents, printing, copying and the
// exports draw. It is laid out at construction and after every build.
class TOffscreenChart
{
public:
    explicit TOffscreenChart(QSize size = DocumentChartSize);
    ~TOffscreenChart();
    TOffscreenChart(const TOffscreenChart &) = delete;
    TOffscreenChart &operator=(const TOffscreenChart &) = delete;

    QChart &chart() const { return *m_chart; }
    QSize size() const { return m_size; }
    void build(TResultTable &table);
    // Lays the chart out again (after it was changed directly).
    void relayout();
    // Draws the chart into the target rectangle, scaled, with the painter's device (vector on a
    // PDF or SVG device).
    void render(QPainter &painter, const QRectF &target) const;
    // The chart as SVG of its size.
    QByteArray toSvg(const QString &title = {}) const;
    // The chart as a picture of its size times `scale`, on white.
    QImage toImage(qreal scale = 1) const;

private:
    QSize m_size;
    std::unique_ptr<QGraphicsScene> m_scene;
    QChart *m_chart;
};

// Draws any chart (such as the one a panel shows) into the target, as TOffscreenChart does.
void renderChart(QChart &chart, QPainter &painter, const QRectF &target);
// Any chart as SVG of the given size, and as a picture of that size times `scale`, on white.
QByteArray chartSvg(QChart &chart, QSize size, const QString &title = {});
QImage chartImage(QChart &chart, QSize size, qreal scale = 1);

} // namespace veltaro
