#pragma once

#include "pptxwriter.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace veltaro {

class Tdtm;
class TResultTable;
class TTablesMgr;

// What goes into the presentation of the whole plan: the result tables ticked as tables and as
// charts (by id and key), the chapters ticked (by IdCapítulo) and whether charts are pictures
// instead of native charts.
struct PresentationChoice
{
    QList<QPair<int, int>> tables;
    QList<QPair<int, int>> charts;
    QList<int> chapters;
    bool chartsAsPictures = false;

    // Everything the plan has: every table and chart, every chapter.
    static PresentationChoice everything(Tdtm &dtm, TTablesMgr &tables);
};

// A table slide holds at most this many display rows.
inline constexpr int MaxSlideTableRows = 25;

// The presentation of the plan: a title slide (the plan's title and author) and a slide of the
// company (its name and description at 18 points); then, in the tables manager's order, a slide
// per ticked table (its caption, and the table when it has at most 25 rows) and per ticked
// chart; then a slide per ticked chapter that has text (its title and its text without tables
// and pictures, with its bold, italic, underlining, lists and alignment; paragraphs without an
// alignment of their own justified). `warn` is told of every table too tall for a slide (caption and
// detail), `progress` once per result table and per chapter.
struct PresentationBuild
{
    std::function<void(const QString &main, const QString &detail)> warn;
    std::function<void()> progress;
};
TPptxPresentation buildPresentation(Tdtm &dtm, TTablesMgr &tables, const PresentationChoice &choice,
                                    const PresentationBuild &callbacks = {});

// The slide of a table at the position: its caption centred at the top and, when it has at most
// 25 display rows, the table below it (numbers right-aligned, 10 points, the first row bold).
// False when the table was too tall and the slide keeps only its caption.
bool AddTableSlide(TPptxPresentation &presentation, int position, TResultTable &table);

// The paragraphs of a stored chapter text as a slide shows them, without its tables and
// pictures and without empty lines at either end; none when the text is empty or cannot be
// read (the reason in `error`).
std::optional<QList<TPptxParagraph>> chapterSlideParagraphs(const QByteArray &stored, QString *error = nullptr);

} // namespace veltaro
