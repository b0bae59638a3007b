#pragma once

#include "tablecatalogue.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace veltaro {

class Tdtm;
class TResultTable;

// Bar shapes as the chart settings store them.
enum class BarShape { Rectangles = 0, Pyramids = 1, Cylinders = 3, Arrows = 5, Gradient = 6 };
// Where the legend stands.
enum class LegendPosition { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// How the chart of one kind of result table is drawn: one ChartType record per table id (all
// loan schedules share one, all depreciation schedules another). A chart without a record is
// drawn with the defaults of its table.
struct TChartSettings
{
    ChartKind chartType = ChartKind::Bars;
    bool threeD = true;
    BarShape barType = BarShape::Rectangles;
    BarArrangement barStyle = BarArrangement::Normal;
    // Automatic position and perspective: rotation, elevation and perspective are not applied.
    bool orthogonal = true;
    int rotation = 360;
    int elevation = 360;
    int perspective = 15;
    LegendPosition legend = LegendPosition::Bottom;
    bool grid = true;
    // The background picture inside the plotting area, stretched; its extension picks the
    // decoder. No picture without both.
    QByteArray backImage;
    QString backImageExt;
    QString theme = QStringLiteral("TBusinessTheme");

    // What a table's chart uses until its record exists: its default type and bar arrangement,
    // 3-D, legend at the bottom, grid, the "Negocios" theme.
    static TChartSettings defaults(const TResultTable &table);
    bool hasBackImage() const { return !backImage.isEmpty() && !backImageExt.isEmpty(); }
    bool operator==(const TChartSettings &) const = default;
};

// The stored record of a table id; none when the plan has no record for it. Stored values out
// of range read as the nearest meaning (an unknown type as bars, an unknown shape as rectangles).
std::optional<TChartSettings> ReadChartSettings(const Tdtm &dtm, int id);
// The record of the table's id, or the table's defaults.
TChartSettings ChartSettingsOf(const TResultTable &table);
// Inserts the record of the table's id with the defaults when the plan has none.
void EnsureChartSettings(TResultTable &table);
// Writes the shaping of the chart into the record of the table's id (type, 3-D, bar shape and
// arrangement, the 3-D view, legend, grid) and marks the table's formatting changed, which marks
// the plan modified. A plan without the record gets one, with the table's defaults, first.
void SaveChartSettings(TResultTable &table, const TChartSettings &settings);
// Writes the background picture (empty bytes remove it) and the theme; same rules.
void SaveChartBackground(TResultTable &table, const QByteArray &image, const QString &extension);
void SaveChartTheme(TResultTable &table, const QString &theme);

} // namespace veltaro
