#pragma once

#include "pptxwriter.h"

#include <QLocale>

namespace veltaro {

class TResultTable;

// Slides of result tables, shared by the chart export of the report panels and the export of
// the whole plan. Slides are 720 × 540 points.

// The native chart of a table as its report panel draws it: type, 3-D view of bars, bar shape
// and arrangement, legend position and grid from the chart settings of its id (the table's
// defaults without a record), the column headers as categories, one series per body line
// labelled with the line's label, the legend only with more than one body line, the figures in
// the table's number format and the variant's separators. Calculates the table when it is not
// Valid.
TPptxChart FillGraph(TResultTable &table);

// The language tag that makes a spreadsheet number format show the locale's separators:
// "[$-C0A]" for Spain, "[$-80A]" for Mexico; none outside Spanish.
QString numberFormatLanguage(const QLocale &locale);

// A blank slide at the 1-based position with the table's caption centred at the top (22 points,
// 0/4/720/39) and its native chart below it (0/40/720/500). Returns the slide's index.
int AddChartSlide(TPptxPresentation &presentation, int position, TResultTable &table);
// A blank slide at the position filled by a picture of the chart drawn at 800 × 600
// (1/1/719/539), without a caption. Returns the slide's index.
int AddChartPictureSlide(TPptxPresentation &presentation, int position, TResultTable &table);

} // namespace veltaro
