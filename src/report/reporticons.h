#pragma once

#include <QColor>
#include <QIcon>

namespace veltaro {

// The pictures of the report panels' toolbars, drawn by the program so that any size is sharp.
enum class ReportIcon {
    Fonts, Fill, Grid, GridColor, Title, FixedWidth, AllSame, Print, Excel, Copy,
    Palette, Bars, HorizontalBars, Lines, Area, Normal, SideBySide, Stacked,
    Rectangles, Cylinders, Pyramids, Arrows, Gradient, View3D, Options3D, Legend, DivisionLines, Picture, PowerPoint,
    ZoomOut, ZoomIn, PageWidth, FullPage, PageSetup
};

// The icon; the fill and grid-colour icons show `swatch` as their colour.
QIcon reportIcon(ReportIcon which, const QColor &swatch = {});

} // namespace veltaro
