/*
 * Turns a result table into slides. FillGraph reads the table's chart settings, theme, chart data
 * and locale into a TPptxChart. AddChartSlide places that native chart on a new slide under the
 * table's caption. AddChartPictureSlide instead places a picture of the chart drawn offscreen,
 * with no caption. Series take the theme colour of their index, and pie slices take the colour of
 * their category's index.
 */
#include "pptxexport.h"

#include "chartbuilder.h"
#include "chartsettings.h"
#include "chartthemes.h"
#include "ttablesmgr.h"
#include "xlsxexport.h"

namespace veltaro {

// For example, es_MX gets "[$-80A]" and es_AR or es_ES get "[$-C0A]", since only Mexico is singled
// out among Spanish territories. Any other language returns an empty tag, so the format is used
// bare.
QString numberFormatLanguage(const QLocale &locale)
{
    // Spreadsheet number formats write "," and "." for grouping and decimals whatever the
    // language; the tag in front tells the reader whose separators to show them with.
    if (locale.language() != QLocale::Spanish)
        return {};
    return locale.territory() == QLocale::Mexico ? QStringLiteral("[$-80A]") : QStringLiteral("[$-C0A]");
}

TPptxChart FillGraph(TResultTable &table)
{
    // The table is calculated before the settings and chart data are read, so the slide shows the
    // table's current figures.
    table.Calculated();
    const TChartSettings settings = ChartSettingsOf(table);
    const TChartTheme &theme = chartTheme(settings.theme);
    const TChartData data = table.ChartData();
    const QLocale &locale = table.Manager().formats().locale;
    TPptxChart chart;
    chart.type = settings.chartType;
    chart.threeD = settings.threeD;
    chart.barShape = settings.barType;
    // A single line of bars is drawn as one row on screen, whatever the arrangement.
    chart.arrangement = data.series.size() > 1 ? settings.barStyle : BarArrangement::SideBySide;
    chart.legendPosition = settings.legend;
    chart.grid = settings.grid;
    chart.categories = data.categories;
    // When the value format is a percentage, each figure is divided by 100 below. A figure of 12.5
    // becomes 0.125, which a spreadsheet percent format shows as 12.5 %.
    const bool percent = isPercentFormat(data.valueFormat);
    chart.numberFormat = numberFormatLanguage(locale)
                         + (data.valueFormat.isEmpty() ? QStringLiteral("General") : excelNumberFormat(data.valueFormat, percent));
    // The locale name uses an underscore and the chart's language tag a hyphen, so "es_ES" is
    // written as "es-ES".
    chart.language = locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    chart.legend = data.series.size() > 1;
    for (int i = 0; i < data.series.size(); ++i) {
        TPptxChart::Series s;
        s.title = data.series.at(i).title;
        s.color = theme.seriesColor(i);
        for (int k = 0; k < data.categories.size(); ++k) {
            // A category past the end of a series' values gets nullopt. chartXml and chartWorkbook
            // then leave that point out, and the chart shows a gap there.
            std::optional<double> v = k < data.series.at(i).values.size() ? chartNumber(data.series.at(i).values.at(k)) : std::nullopt;
            if (v && percent)
                *v /= 100;
            s.values << v;
        }
        chart.series << s;
    }
    // One colour per category. chartXml uses these only to colour the slices of a pie.
    for (int k = 0; k < data.categories.size(); ++k)
        chart.pointColors << theme.seriesColor(k);
    return chart;
}

int AddChartSlide(TPptxPresentation &presentation, int position, TResultTable &table)
{
    const TPptxChart chart = FillGraph(table);
    const int slide = presentation.insertSlide(position);
    presentation.addTextBox(slide, QRectF(0, 4, 720, 39), table.GetTitle(false), 22);
    presentation.addChart(slide, QRectF(0, 40, 720, 500), chart);
    return slide;
}

int AddChartPictureSlide(TPptxPresentation &presentation, int position, TResultTable &table)
{
    TOffscreenChart chart(QSize(800, 600));
    chart.build(table);
    const int slide = presentation.insertSlide(position);
    // The picture starts 1 point in from the top left and its size reaches 720 × 540, the slide's
    // right and bottom edges.
    presentation.addPicture(slide, QRectF(1, 1, 719, 539), chart.toImage(2));
    return slide;
}

} // namespace veltaro
