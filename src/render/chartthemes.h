#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace veltaro {

// A colour theme of the charts: the colours of the series in order and the look of the plot
// around them. The nine themes are the program's own palettes; the chart settings name them.
struct TChartTheme
{
    QString name;        // as stored in ChartType.Theme ("TBusinessTheme")
    QString caption;     // the menu item ("Negocios")
    QList<QColor> series;
    QColor plotTop;      // plot-area background, top to bottom
    QColor plotBottom;
    QColor grid;
    QColor axis;         // axis lines
    QColor labels;       // axis labels and legend texts

    QColor seriesColor(int index) const { return series.at(index % series.size()); }
};

// The nine themes in menu order: "Azulado", "Negocios", "Clásico", "Predeterminado", "Excel",
// "Serio", "Elegante", "Web", "Windows XP".
const QList<TChartTheme> &chartThemes();
// The theme of that name; the "Negocios" theme for a name that is none of them.
const TChartTheme &chartTheme(const QString &name);

} // namespace veltaro
