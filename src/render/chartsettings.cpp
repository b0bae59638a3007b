/*
 * Keeps the chart settings of a result table as one record in the plan's ChartType table, keyed by
 * the table's id. Reading turns the stored integers back into enums, falling back wherever a code
 * is unknown. ChartSettingsOf falls back to the table's defaults when there is no record. Every
 * write goes through editRecord, which first makes sure the record exists and then locates it. It
 * edits and posts the record, cancelling it if the write throws, and only then marks the table's
 * configuration changed.
 */
#include "chartsettings.h"

#include "tdtm.h"
#include "tresulttable.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <functional>

namespace veltaro {

namespace {

QVariant valueOf(const PlanTable &t, const PlanRow &row, const char *field)
{
    // The field is looked up by name on every read, and its index selects the value in the row.
    return t.valueOfRow(row, t.field(QString::fromLatin1(field)).index());
}

ChartKind chartKindOf(int stored)
{
    // Only codes 1 to 4 have their own kind. Zero and any other code, such as 7, read as bars.
    switch (stored) {
    case 1: return ChartKind::Lines;
    case 2: return ChartKind::Areas;
    case 3: return ChartKind::Pie;
    case 4: return ChartKind::HorizontalBars;
    default: return ChartKind::Bars;
    }
}

BarShape barShapeOf(int stored)
{
    // Codes 2 and 4 match no shape and read as rectangles, like any unknown code.
    switch (stored) {
    case 1: return BarShape::Pyramids;
    case 3: return BarShape::Cylinders;
    case 5: return BarShape::Arrows;
    case 6: return BarShape::Gradient;
    default: return BarShape::Rectangles;
    }
}

// Edits the record of the table's id, appended with the defaults when the plan has none yet, and
// marks the formatting changed.
void editRecord(TResultTable &table, const std::function<void(PlanTable &)> &write)
{
    PlanTable &t = *table.Manager().dtm().tblChartType;
    // This comes before the lookup, so the record normally exists. If it still cannot be found,
    // nothing is written or marked.
    EnsureChartSettings(table);
    {
        SavedPosition keep(t);
        if (!t.locateKey(table.Id()))
            return;
        t.edit();
        // If the write or post throws, the edit is cancelled and the error passes on. In that case
        // MarkChanged is not reached.
        try {
            write(t);
            t.post();
        } catch (...) {
            if (t.isEditing())
                t.cancel();
            throw;
        }
    }
    table.GetConfig().MarkChanged();
}

// The fields of a chart's shape, in the order they are saved, into the record being edited.
void writeShape(PlanTable &t, const TChartSettings &s)
{
    // The enums are stored as their integer values, so BarShape::Cylinders is stored as 3.
    // barShapeOf reads those values back. The background and the theme are not touched here.
    t.field(QStringLiteral("ChartType")).setValue(int(s.chartType));
    t.field(QStringLiteral("3D")).setValue(s.threeD);
    t.field(QStringLiteral("BarType")).setValue(int(s.barType));
    t.field(QStringLiteral("BarStyle")).setValue(int(s.barStyle));
    t.field(QStringLiteral("Orthogonal")).setValue(s.orthogonal);
    t.field(QStringLiteral("Rotation")).setValue(s.rotation);
    t.field(QStringLiteral("Elevation")).setValue(s.elevation);
    t.field(QStringLiteral("Perspective")).setValue(s.perspective);
    t.field(QStringLiteral("Legend")).setValue(int(s.legend));
    t.field(QStringLiteral("Grid")).setValue(s.grid);
}

} // namespace

TChartSettings TChartSettings::defaults(const TResultTable &table)
{
    TChartSettings s;
    // Only the type and bar arrangement come from the table; every other field keeps its member
    // default.
    s.chartType = table.DefaultChartType();
    s.barStyle = table.DefaultBarStyle();
    return s;
}

std::optional<TChartSettings> ReadChartSettings(const Tdtm &dtm, int id)
{
    const PlanTable &t = *dtm.tblChartType;
    const PlanRow *row = t.rowByKey(id);
    // Without a row, ChartSettingsOf uses the table's defaults.
    if (!row)
        return std::nullopt;
    TChartSettings s;
    s.chartType = chartKindOf(valueOf(t, *row, "ChartType").toInt());
    s.threeD = valueOf(t, *row, "3D").toBool();
    s.barType = barShapeOf(valueOf(t, *row, "BarType").toInt());
    const int style = valueOf(t, *row, "BarStyle").toInt();
    // 1 means side by side and 2 means stacked. Anything else reads as normal.
    s.barStyle = style == 1 ? BarArrangement::SideBySide : style == 2 ? BarArrangement::Stacked : BarArrangement::Normal;
    s.orthogonal = valueOf(t, *row, "Orthogonal").toBool();
    s.rotation = valueOf(t, *row, "Rotation").toInt();
    s.elevation = valueOf(t, *row, "Elevation").toInt();
    s.perspective = valueOf(t, *row, "Perspective").toInt();
    const int legend = valueOf(t, *row, "Legend").toInt();
    // Values 0 to 3 map to Left, Right, Top and Bottom. Others, such as -1 or 9, read as Bottom.
    s.legend = legend >= 0 && legend <= 3 ? LegendPosition(legend) : LegendPosition::Bottom;
    s.grid = valueOf(t, *row, "Grid").toBool();
    s.backImage = valueOf(t, *row, "BackImage").toByteArray();
    s.backImageExt = valueOf(t, *row, "BackImageExt").toString();
    const QString theme = valueOf(t, *row, "Theme").toString();
    // An empty stored theme reads as TDefaultTheme. A record appended by EnsureChartSettings
    // stores the member default, TBusinessTheme.
    s.theme = theme.isEmpty() ? QStringLiteral("TDefaultTheme") : theme;
    return s;
}

TChartSettings ChartSettingsOf(const TResultTable &table)
{
    if (auto stored = ReadChartSettings(table.Manager().dtm(), table.Id()))
        return *stored;
    return TChartSettings::defaults(table);
}

void EnsureChartSettings(TResultTable &table)
{
    PlanTable &t = *table.Manager().dtm().tblChartType;
    // An existing record is left alone, so repeated calls append at most one.
    if (t.rowByKey(table.Id()))
        return;
    const TChartSettings s = TChartSettings::defaults(table);
    SavedPosition keep(t);
    t.append();
    try {
        // The key is written first. A new record gets the shape and theme but no background.
        t.field(QStringLiteral("IdChartType")).setValue(table.Id());
        writeShape(t, s);
        t.field(QStringLiteral("Theme")).setValue(s.theme);
        t.post();
    } catch (...) {
        if (t.isEditing())
            t.cancel();
        throw;
    }
}

void SaveChartSettings(TResultTable &table, const TChartSettings &s)
{
    editRecord(table, [&](PlanTable &t) {
        writeShape(t, s);
    });
}

void SaveChartBackground(TResultTable &table, const QByteArray &image, const QString &extension)
{
    editRecord(table, [&](PlanTable &t) {
        // Empty bytes clear both the picture and its extension. Otherwise both are written, and
        // hasBackImage is only true when the extension is non-empty as well.
        if (image.isEmpty()) {
            t.field(QStringLiteral("BackImage")).clear();
            t.field(QStringLiteral("BackImageExt")).clear();
        } else {
            t.field(QStringLiteral("BackImage")).setValue(image);
            t.field(QStringLiteral("BackImageExt")).setValue(extension);
        }
    });
}

void SaveChartTheme(TResultTable &table, const QString &theme)
{
    editRecord(table, [&](PlanTable &t) { t.field(QStringLiteral("Theme")).setValue(theme); });
}

} // namespace veltaro
