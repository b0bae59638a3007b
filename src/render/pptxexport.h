#pragma once

#include "pptxwriter.h"

namespace veltaro {

class TResultTable;

// Slides of result tables, shared by the chart export of the report panels and the export of
// the whole plan. Slides are 720 × 540 points.

// The native chart of a table: its type from the chart settings of its id (the table's default
// without a record), the column headers as categories, one series per body line labelled with
// the line's label, the legend only with more than one body line. Calculates the table when
// it is not Valid.
TPptxChart FillGraph(TResultTable &table);

// A blank slide at the 1-based position with the table's caption centred at the top (22 points,
// 0/4/720/39) and its native chart below it (0/40/720/500). Returns the slide's index.
int AddChartSlide(TPptxPresentation &presentation, int position, TResultTable &table);
// A blank slide at the position filled by a picture of the chart drawn at 800 × 600
// (1/1/719/539), without a caption. Returns the slide's index.
int AddChartPictureSlide(TPptxPresentation &presentation, int position, TResultTable &table);

} // namespace veltaro
