/*
 * Turns a result table's chart data into a Qt Charts QChart and renders that chart to a painter,
 * an SVG document or an image. BuildChart clears the chart, applies the theme's frame, converts
 * every cell to an optional number and dispatches on the chart kind. Lines and areas use native
 * series and pies use one pie per series. Bars use a transparent bar series that keeps the axes
 * and legend, while an overlay paints the shaped bars. Every kind but pies gets a value axis whose
 * tick labels are formatted like the table's figures. TOffscreenChart keeps a chart in its own
 * scene so it can be laid out and rendered without a view.
 */
#include "chartbuilder.h"

#include "barshapes.h"
#include "chartthemes.h"
#include "tchartoverlay.h"
#include "ttablesmgr.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSvgGenerator>
#include <QValueAxis>

#include <cmath>

namespace veltaro {

namespace {

// Stacking order of our drawings among the chart's own items: the background picture just
// above the plot area's background (under the grid), the bars with the series, under the legend.
constexpr qreal PictureZ = 0.5;
// The pie titles' overlay uses the same level.
constexpr qreal BarsZ = 5.5;

// Every chart text takes its font from here, so the family is set in one place.
QFont chartFont(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// One series as plotted: one entry per category, empty where the cell holds no number or the
// series is shorter than the category list.
struct PlotSeries
{
    QString title;
    QList<std::optional<double>> values;
};

// Each series is padded or cut to the category count, so later code can read values.at(k) for
// every category k without a bounds check.
QList<PlotSeries> plotSeries(const TChartData &data)
{
    QList<PlotSeries> out;
    for (const TChartData::Series &s : data.series) {
        PlotSeries p;
        p.title = s.title;
        for (int k = 0; k < data.categories.size(); ++k)
            p.values << (k < s.values.size() ? chartNumber(s.values.at(k)) : std::nullopt);
        out << p;
    }
    return out;
}

// The span of the values the value axis must show: for bars and areas it includes 0 (bars
// start there), for stacked bars the stacked sums.
std::pair<double, double> valueSpan(const QList<PlotSeries> &series, int categories, const TChartSettings &s)
{
    const bool bars = s.chartType == ChartKind::Bars || s.chartType == ChartKind::HorizontalBars;
    const bool stacked = bars && s.barStyle == BarArrangement::Stacked;
    double lo = 0;
    double hi = 0;
    bool any = false;
    auto take = [&](double v) {
        if (!any) {
            lo = hi = v;
            any = true;
        }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (int k = 0; k < categories; ++k) {
        double pos = 0;
        double neg = 0;
        for (const PlotSeries &p : series) {
            if (!p.values.at(k))
                continue;
            const double v = *p.values.at(k);
            // Positive and negative values stack apart: 5, −2 and 3 in one category give sums 8
            // and −2, and both enter the span.
            if (stacked)
                (v >= 0 ? pos : neg) += v;
            else
                take(v);
        }
        if (stacked) {
            take(pos);
            take(neg);
        }
    }
    // With no number at all the span is just 0, which the step below widens to 0…1.
    if (bars || s.chartType == ChartKind::Areas || !any) {
        take(0);
    }
    // One value, or all values equal, would give a zero span and so a zero step; the span is
    // widened upward by one, e.g. lines all at 4 give 4…5.
    if (hi - lo < 1e-9) {
        hi = lo + 1;
    }
    return {lo, hi};
}

// The grid lines on both axes follow the settings' grid flag.
void styleAxis(QAbstractAxis *axis, const TChartTheme &theme, bool grid)
{
    axis->setLabelsFont(chartFont(7.5));
    axis->setLabelsColor(theme.labels);
    axis->setLinePen(QPen(theme.axis, 1));
    axis->setGridLineVisible(grid);
    axis->setGridLinePen(QPen(theme.grid, 0.8));
    axis->setMinorGridLineVisible(false);
    axis->setShadesVisible(false);
}

// Removes our overlays, series and axes before a rebuild; removeAxis only hands the axis back, so
// it is deleted here.
void clearChart(QChart &chart)
{
    TChartOverlay::removeAll(&chart);
    chart.removeAllSeries();
    const QList<QAbstractAxis *> axes = chart.axes();
    for (QAbstractAxis *a : axes) {
        chart.removeAxis(a);
        delete a;
    }
}

// Runs on every build; setTheme resets the chart's colours and fonts, so it comes first and the
// settings after it override it.
void applyFrame(QChart &chart, const TChartTheme &theme)
{
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setTheme(QChart::ChartThemeLight);
    chart.setBackgroundBrush(Qt::white);
    chart.setBackgroundPen(Qt::NoPen);
    chart.setBackgroundRoundness(0);
    chart.setDropShadowEnabled(false);
    chart.setMargins(QMargins(8, 4, 8, 4));
    QLinearGradient plot(0, 0, 0, 1);
    // In bounding-box mode the 0…1 gradient runs from the plot area's top to its bottom at any
    // size.
    plot.setCoordinateMode(QGradient::ObjectBoundingMode);
    plot.setColorAt(0, theme.plotTop);
    plot.setColorAt(1, theme.plotBottom);
    chart.setPlotAreaBackgroundBrush(plot);
    chart.setPlotAreaBackgroundPen(Qt::NoPen);
    chart.setPlotAreaBackgroundVisible(true);
    chart.setTitleFont(chartFont(10, true));
    chart.setTitleBrush(Qt::black);
    QLegend *legend = chart.legend();
    legend->setFont(chartFont(7.5));
    legend->setLabelColor(theme.labels);
    legend->setBackgroundVisible(false);
    legend->setMarkerShape(QLegend::MarkerShapeRectangle);
}

Qt::Alignment legendAlignment(LegendPosition p)
{
    switch (p) {
    case LegendPosition::Left: return Qt::AlignLeft;
    case LegendPosition::Right: return Qt::AlignRight;
    case LegendPosition::Top: return Qt::AlignTop;
    case LegendPosition::Bottom: return Qt::AlignBottom;
    }
    // Used only for a value outside the enum.
    return Qt::AlignBottom;
}

// A round step that cuts the span in about five, never finer than the format shows.
double niceStep(double span, int decimals)
{
    // With span 730 and no decimals: raw is 146 and magnitude 100; 100 is too small, so 200 is
    // returned. With span 0.3: raw 0.06, magnitude 0.01, and only 0.1 is large enough, but it is
    // not whole; the fallback then gives max(0.1, 1) = 1.
    const double raw = span / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double smallest = std::pow(10.0, -decimals);
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        const double step = factor * magnitude;
        if (step + 1e-12 < raw)
            continue;
        // 2.5 × 10^k shows one decimal more than 10^k.
        const double scaled = step / smallest;
        // A step that is not a whole number of the smallest shown unit is skipped, since its tick
        // labels would be rounded.
        if (std::abs(scaled - std::round(scaled)) > 1e-6)
            continue;
        return std::max(step, smallest);
    }
    // Reached when no factor fits: the next power of ten, and never less than the smallest shown
    // unit.
    return std::max(10 * magnitude, smallest);
}

// The value axis: round ticks labelled exactly as the table shows its figures (format, locale),
// with a little room above the highest value.
QValueAxis *valueAxis(QChart &chart, const QList<PlotSeries> &series, int categories, const TChartSettings &s,
                      const QString &format, const QLocale &locale, const TChartTheme &theme)
{
    const auto [lo, hi] = valueSpan(series, categories, s);
    const double step = niceStep(hi - lo, formatDecimals(format));
    // The 1e-9 keeps a value already on a multiple from losing a step to rounding; with lo 0, hi
    // 730 and step 200 the ends are 0 and 800.
    double bottom = std::floor(lo / step + 1e-9) * step;
    double top = std::ceil(hi / step - 1e-9) * step;
    // A value within a tenth of a step of the edge gets one more step of room: hi 790 would give
    // 800, which is only 10 away, so the top becomes 1000.
    if (hi > 0 && top - hi < step * 0.1)
        top += step;
    if (lo < 0 && lo - bottom < step * 0.1)
        bottom -= step;
    // QCategoryAxis is a QValueAxis whose labels are fixed strings, so each tick shows exactly the
    // text FormatNumberMask makes.
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Labels stand at the ends of the axis's categories: the first one starts below the range.
    axis->setStartValue(bottom - step);
    QStringList used;
    // Without a format, the labels are grouped whole numbers.
    const QString mask = format.isEmpty() ? QStringLiteral("#,##0") : format;
    for (int i = 0; bottom + i * step <= top + step * 1e-6; ++i) {
        double v = bottom + i * step;
        // Snaps a near-zero left by floating error to 0, so that tick never reads as a tiny
        // negative.
        if (std::abs(v) < step * 1e-9)
            v = 0;
        QString label = FormatNumberMask(mask, v, locale);
        // Category labels must be unique, so a label already used gets zero-width spaces appended:
        // it looks the same but stays distinct.
        while (used.contains(label))
            label += QChar(0x200B);
        used << label;
        axis->append(label, v);
    }
    axis->setRange(bottom, top);
    styleAxis(axis, theme, s.grid);
    // Horizontal bars swap the axes: values along the bottom, categories on the left.
    chart.addAxis(axis, s.chartType == ChartKind::HorizontalBars ? Qt::AlignBottom : Qt::AlignLeft);
    return axis;
}

QBarCategoryAxis *categoryAxis(QChart &chart, const QStringList &categories, const TChartSettings &s,
                               const TChartTheme &theme)
{
    // The category axis puts category k at position k; the line and area series append their
    // points at x = k to match.
    auto *axis = new QBarCategoryAxis;
    axis->append(categories);
    styleAxis(axis, theme, s.grid);
    chart.addAxis(axis, s.chartType == ChartKind::HorizontalBars ? Qt::AlignLeft : Qt::AlignBottom);
    return axis;
}

// Bars: a bar series keeps the axes and the legend; the bars themselves are drawn by an overlay
// in the chosen shape, arrangement and look.
void buildBars(QChart &chart, const TChartData &data, const QList<PlotSeries> &series, const TChartSettings &s,
               const QLocale &locale,
               const TChartTheme &theme)
{
    const bool horizontal = s.chartType == ChartKind::HorizontalBars;
    QAbstractBarSeries *anchor = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                            : static_cast<QAbstractBarSeries *>(new QBarSeries);
    QList<QColor> colours;
    for (int i = 0; i < series.size(); ++i) {
        auto *set = new QBarSet(series.at(i).title);
        for (const auto &v : series.at(i).values)
            *set << (v ? *v : 0.0);
        // The sets stay transparent so Qt's own bars never show; their values still belong to the
        // anchor series that the axes are attached to.
        set->setBrush(Qt::transparent);
        set->setPen(Qt::NoPen);
        anchor->append(set);
        colours << theme.seriesColor(i);
    }
    // The series and both axes must be in the chart before attachAxis joins them.
    chart.addSeries(anchor);
    QAbstractAxis *cat = categoryAxis(chart, data.categories, s, theme);
    QValueAxis *val = valueAxis(chart, series, int(data.categories.size()), s, data.valueFormat, locale, theme);
    anchor->attachAxis(cat);
    anchor->attachAxis(val);
    const auto [lo, hi] = std::pair(val->min(), val->max());
    // Puts back the range valueAxis chose, in case attaching the series changed it.
    val->setRange(lo, hi);
    // The legend takes the theme colours from the markers, since the sets themselves have no fill.
    const QList<QLegendMarker *> markers = chart.legend()->markers(anchor);
    for (int i = 0; i < markers.size() && i < colours.size(); ++i) {
        markers.at(i)->setBrush(colours.at(i));
        markers.at(i)->setPen(QPen(colours.at(i).darker(150), 0.6));
    }

    const int n = int(series.size());
    const int categories = int(data.categories.size());
    // A single series is always drawn as one centred bar per category.
    const BarArrangement arrangement = n > 1 ? s.barStyle : BarArrangement::SideBySide;
    // Widths are in category units: three side-by-side series get 0.76/3 ≈ 0.253 each, so series 1
    // of category 2 spans about 1.873…2.127.
    const qreal groupWidth = arrangement == BarArrangement::SideBySide && n > 1 ? 0.76 : 0.6;
    QChart *c = &chart;
    // Everything is captured by value because the overlay paints after this function has returned;
    // positions are mapped again at each paint, so the bars follow a resize.
    auto paint = [c, anchor, series, colours, n, categories, arrangement, groupWidth, horizontal,
                  s](QPainter &p, const QRectF &) {
        // On a horizontal series x is the value and y the category.
        auto map = [&](qreal category, qreal value) {
            return horizontal ? c->mapToPosition(QPointF(value, category), anchor)
                              : c->mapToPosition(QPointF(category, value), anchor);
        };
        QList<TBarGeometry> bars;
        qreal depth = 0;
        for (int k = 0; k < categories; ++k) {
            qreal pos = 0;
            qreal neg = 0;
            for (int i = 0; i < n; ++i) {
                const auto &v = series.at(i).values.at(k);
                if (!v)
                    continue;
                qreal x0 = k - groupWidth / 2;
                qreal x1 = k + groupWidth / 2;
                qreal base = 0;
                qreal top = *v;
                if (arrangement == BarArrangement::SideBySide) {
                    x0 = k - groupWidth / 2 + groupWidth * i / n;
                    x1 = x0 + groupWidth / n;
                } else if (arrangement == BarArrangement::Normal) {
                    // Overlaid: each later line narrower, so every bar stays in sight.
                    const qreal w = groupWidth * (1 - 0.45 * i / n);
                    x0 = k - w / 2;
                    x1 = k + w / 2;
                } else {
                    // Positives stack up from the positive sum and negatives down from the
                    // negative one: 5, −2 and 3 give bars 0…5, 0…−2 and 5…8.
                    qreal &acc = *v >= 0 ? pos : neg;
                    base = acc;
                    top = acc + *v;
                    acc = top;
                }
                // A zero value, or a zero step in a stack, draws nothing.
                if (top == base)
                    continue;
                const QPointF a = map(x0, base);
                const QPointF b = map(x1, top);
                TBarGeometry g;
                // Normalised because screen y grows downward and negative or horizontal bars give
                // the corners in the other order.
                g.rect = QRectF(a, b).normalized();
                g.color = colours.at(i);
                if (horizontal)
                    g.tip = top >= base ? Qt::RightEdge : Qt::LeftEdge;
                else
                    g.tip = top >= base ? Qt::TopEdge : Qt::BottomEdge;
                // The largest depth of all bars is kept for the stacked case below.
                depth = std::max(depth, barDepth(horizontal ? g.rect.height() : g.rect.width()));
                bars << g;
            }
        }
        // Stacked bars share one depth so their faces meet.
        for (const TBarGeometry &g : bars) {
            const qreal d = arrangement == BarArrangement::Stacked ? depth : barDepth(horizontal ? g.rect.height() : g.rect.width());
            paintBar(p, g, s.barType, s.threeD, depthOffset(s, d));
        }
    };
    // The overlay stays with the chart; the next build's clearChart removes it through
    // TChartOverlay::removeAll.
    new TChartOverlay(&chart, BarsZ, 12, paint);
}

void buildLines(QChart &chart, const TChartData &data, const QList<PlotSeries> &series, const TChartSettings &s,
               const QLocale &locale,
                const TChartTheme &theme)
{
    QAbstractAxis *cat = categoryAxis(chart, data.categories, s, theme);
    QValueAxis *val = valueAxis(chart, series, int(data.categories.size()), s, data.valueFormat, locale, theme);
    // Read before the lines are attached and put back after them, in case attaching changes the
    // range.
    const auto [lo, hi] = std::pair(val->min(), val->max());
    for (int i = 0; i < series.size(); ++i) {
        auto *line = new QLineSeries;
        line->setName(series.at(i).title);
        for (int k = 0; k < series.at(i).values.size(); ++k)
            if (const auto &v = series.at(i).values.at(k))
                line->append(k, *v);
        // The 3-D look only thickens the line.
        QPen pen(theme.seriesColor(i), s.threeD ? 3.0 : 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        line->setPen(pen);
        line->setPointsVisible(false);
        chart.addSeries(line);
        line->attachAxis(cat);
        line->attachAxis(val);
    }
    val->setRange(lo, hi);
}

void buildAreas(QChart &chart, const TChartData &data, const QList<PlotSeries> &series, const TChartSettings &s,
               const QLocale &locale,
                const TChartTheme &theme)
{
    QAbstractAxis *cat = categoryAxis(chart, data.categories, s, theme);
    QValueAxis *val = valueAxis(chart, series, int(data.categories.size()), s, data.valueFormat, locale, theme);
    const auto [lo, hi] = std::pair(val->min(), val->max());
    for (int i = 0; i < series.size(); ++i) {
        auto *upper = new QLineSeries;
        auto *lower = new QLineSeries;
        for (int k = 0; k < series.at(i).values.size(); ++k) {
            if (const auto &v = series.at(i).values.at(k)) {
                upper->append(k, *v);
                // The lower line at 0 makes the area fill down to zero; categories without a value
                // are left out of both lines, so the area bridges them.
                lower->append(k, 0);
            }
        }
        auto *area = new QAreaSeries(upper, lower);
        // QAreaSeries does not own its boundary lines: the area does from here on.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(series.at(i).title);
        const QColor c = theme.seriesColor(i);
        if (s.threeD) {
            QLinearGradient g(0, 0, 0, 1);
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, c.lighter(130));
            g.setColorAt(1, c.darker(115));
            area->setBrush(g);
        } else {
            // Several areas overlap: the ones behind show through.
            QColor fill = c;
            // A single area is fully opaque.
            fill.setAlpha(series.size() > 1 ? 190 : 255);
            area->setBrush(fill);
        }
        area->setPen(QPen(c.darker(140), 1.2));
        chart.addSeries(area);
        area->attachAxis(cat);
        area->attachAxis(val);
    }
    val->setRange(lo, hi);
}

void buildPies(QChart &chart, const TChartData &data, const QList<PlotSeries> &series, const TChartSettings &s,
               const TChartTheme &theme)
{
    const int n = int(series.size());
    // One pie gets 0.78 of the plot, two get 0.75 each and three get 0.5 each.
    const qreal size = std::min(0.78, 1.5 / n);
    for (int i = 0; i < n; ++i) {
        auto *pie = new QPieSeries;
        pie->setName(series.at(i).title);
        // Pie centres are spread evenly: with three pies they sit at 1/6, 1/2 and 5/6 of the
        // width.
        pie->setHorizontalPosition((i + 0.5) / n);
        // Several pies sit a little higher, leaving room for their titles along the bottom.
        pie->setVerticalPosition(n > 1 ? 0.46 : 0.5);
        pie->setPieSize(size);
        for (int k = 0; k < series.at(i).values.size(); ++k) {
            const auto &v = series.at(i).values.at(k);
            // A slice shows a share: a negative figure counts by its size.
            if (!v || *v == 0)
                continue;
            QPieSlice *slice = pie->append(data.categories.at(k), std::abs(*v));
            // Colours follow the category, not the series, so a category has the same colour in
            // every pie and the single legend fits them all.
            const QColor c = theme.seriesColor(k);
            if (s.threeD) {
                QLinearGradient g(0, 0, 1, 1);
                g.setCoordinateMode(QGradient::ObjectBoundingMode);
                g.setColorAt(0, c.lighter(135));
                g.setColorAt(1, c.darker(115));
                slice->setBrush(g);
            } else {
                slice->setBrush(c);
            }
            slice->setPen(QPen(Qt::white, 1.2));
            // Only a lone pie labels its slices; with several pies the legend names them.
            slice->setLabelVisible(n == 1);
            slice->setLabelFont(chartFont(7.5));
            slice->setLabelColor(theme.labels);
            slice->setLabelArmLengthFactor(0.08);
        }
        chart.addSeries(pie);
        // Every pie has the same slices: the legend names them once.
        if (i > 0)
            for (QLegendMarker *m : chart.legend()->markers(pie))
                m->setVisible(false);
    }
    if (n > 1) {
        QStringList titles;
        for (const PlotSeries &p : series)
            titles << p.title;
        const QColor colour = theme.labels;
        // Draws each series title in its own equal-width cell along the plot's bottom, under the
        // pie centred on that cell.
        new TChartOverlay(&chart, BarsZ, 0, [titles, colour](QPainter &p, const QRectF &plot) {
            p.setFont(chartFont(8, true));
            p.setPen(colour);
            const int count = int(titles.size());
            for (int i = 0; i < count; ++i) {
                const QRectF cell(plot.left() + plot.width() * i / count, plot.bottom() - 18, plot.width() / count, 16);
                p.drawText(cell, Qt::AlignCenter, p.fontMetrics().elidedText(titles.at(i), Qt::ElideRight, int(cell.width())));
            }
        });
    }
}

// Accepts the extension with a leading dot and in any case (".PNG" becomes "png") as a hint, then
// retries letting Qt detect the format from the bytes.
QImage decodePicture(const QByteArray &bytes, const QString &extension)
{
    QString ext = extension.trimmed().toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    QImage image = QImage::fromData(bytes, ext.toLatin1().constData());
    if (image.isNull())
        image = QImage::fromData(bytes);
    return image;
}

// Activates the layout now, so the plot area has its geometry before anything is rendered.
void layoutChart(QChart &chart)
{
    if (chart.layout())
        chart.layout()->activate();
}

} // namespace

QString noDataTitle()
{
    return QStringLiteral("Sin datos");
}

// Every non-number cell, whether empty or text, becomes a gap.
std::optional<double> chartNumber(const CellValue &value)
{
    // Texts are labels, never read as numbers.
    if (value.isNumber())
        return value.toDouble();
    return std::nullopt;
}

// Counts the 0 and # digits after the first point in the mask's first section, skipping quoted
// text: "#,##0.00;(#,##0.00)" gives 2.
int formatDecimals(const QString &mask)
{
    int decimals = 0;
    bool afterPoint = false;
    bool quoted = false;
    for (const QChar ch : mask) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == QLatin1Char(';'))
            break;
        else if (ch == QLatin1Char('.'))
            afterPoint = true;
        else if (afterPoint && (ch == QLatin1Char('0') || ch == QLatin1Char('#')))
            ++decimals;
    }
    return decimals;
}

void BuildChart(TResultTable &table, QChart &chart)
{
    // Calculated runs before the table's chart data, title and formats are read.
    table.Calculated();
    BuildChart(table.ChartData(), table.GetTitle(false), table.Manager().formats().locale, ChartSettingsOf(table), chart);
}

void BuildChart(const TChartData &data, const QString &title, const QLocale &locale, const TChartSettings &s, QChart &chart)
{
    const TChartTheme &theme = chartTheme(s.theme);
    clearChart(chart);
    applyFrame(chart, theme);
    const QList<PlotSeries> series = plotSeries(data);
    // Without series or categories the chart shows only the no-data title, with no axes and no
    // legend.
    if (series.isEmpty() || data.categories.isEmpty()) {
        chart.setTitle(noDataTitle());
        chart.legend()->setVisible(false);
        layoutChart(chart);
        return;
    }
    chart.setTitle(title);
    switch (s.chartType) {
    case ChartKind::Lines: buildLines(chart, data, series, s, locale, theme); break;
    case ChartKind::Areas: buildAreas(chart, data, series, s, locale, theme); break;
    case ChartKind::Pie: buildPies(chart, data, series, s, theme); break;
    default: buildBars(chart, data, series, s, locale, theme); break;
    }
    // With one series the legend would name only that series, so it is hidden.
    chart.legend()->setVisible(series.size() > 1);
    chart.legend()->setAlignment(legendAlignment(s.legend));
    if (s.hasBackImage()) {
        const QImage picture = decodePicture(s.backImage, s.backImageExt);
        // A picture that cannot be decoded is skipped; otherwise it is stretched over the plot
        // area beneath the grid.
        if (!picture.isNull())
            new TChartOverlay(&chart, PictureZ, 0, [picture](QPainter &p, const QRectF &plot) {
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(plot, picture);
            });
    }
    layoutChart(chart);
}

bool chartHasSeries(const QChart &chart)
{
    return !chart.series().isEmpty();
}

// The scene takes the chart as its item and deletes it along with itself, so the destructor needs
// no code.
TOffscreenChart::TOffscreenChart(QSize size) : m_size(size), m_scene(std::make_unique<QGraphicsScene>())
{
    m_chart = new QChart;
    m_scene->addItem(m_chart);
    m_chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    relayout();
}

TOffscreenChart::~TOffscreenChart() = default;

void TOffscreenChart::build(TResultTable &table)
{
    BuildChart(table, *m_chart);
    // The build resets the chart's frame and content, so the geometry is set and the layout
    // activated again.
    relayout();
}

void TOffscreenChart::relayout()
{
    m_chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(m_size)));
    layoutChart(*m_chart);
}

void TOffscreenChart::render(QPainter &painter, const QRectF &target) const
{
    renderChart(*m_chart, painter, target);
}

QByteArray TOffscreenChart::toSvg(const QString &title) const
{
    return chartSvg(*m_chart, m_size, title);
}

QImage TOffscreenChart::toImage(qreal scale) const
{
    return chartImage(*m_chart, m_size, scale);
}

QByteArray chartSvg(QChart &chart, QSize size, const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // Together with the view box, this makes one SVG unit equal to one chart pixel.
    svg.setResolution(96);
    if (!title.isEmpty())
        svg.setTitle(title);
    {
        // The painter is scoped so it ends and finishes the SVG before the buffer is read.
        QPainter p(&svg);
        renderChart(chart, p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return buffer.data();
}

QImage chartImage(QChart &chart, QSize size, qreal scale)
{
    // The image is the chart size times the scale: 400×300 at scale 2 gives 800×600, with the
    // chart drawn over the whole image.
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled white before painting.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        renderChart(chart, p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    return image;
}

void renderChart(QChart &chart, QPainter &painter, const QRectF &target)
{
    // A chart that is not in a scene draws nothing.
    if (!chart.scene())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The painter's state is saved and restored around the render, so these hints do not leak to
    // the caller; KeepAspectRatio leaves margins when the target's shape differs from the chart's.
    chart.scene()->render(&painter, target, chart.sceneBoundingRect(), Qt::KeepAspectRatio);
    painter.restore();
}

} // namespace veltaro
