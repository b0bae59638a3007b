#pragma once

#include <QString>

namespace veltaro {

class ChangeSummary;
class Tdtm;

// Undo and redo of the changes of an open plan. Every committed change is recorded as a step
// (see TableContext and PlanHistory). Undo applies the inverse of the last step, redo the step
// again; either runs as one transaction, after which the rows in memory are as the database
// holds them, the result tables are calculated again and the views are told what changed, as
// for any other change. The data rules do not run again: the step already holds every row they
// wrote.
//
// A step that no longer applies (the plan changed in a way the history does not know, or the
// result would break a constraint of the database) is applied not at all: the plan stays as it
// was, the history is cleared and Refusal carries the reason in Spanish.
class PlanUndo
{
public:
    explicit PlanUndo(Tdtm &dtm);
    PlanUndo(const PlanUndo &) = delete;
    PlanUndo &operator=(const PlanUndo &) = delete;

    bool canUndo() const;
    bool canRedo() const;
    // What the next undo (redo) takes back (does again): "cambio de «Venta» en Camisetas";
    // empty when there is none.
    QString undoName() const;
    QString redoName() const;

    // A table object in edit or insert state loses its pending edit: callers post what they
    // mean to keep first.
    void undo();
    void redo();

private:
    void apply(bool backwards);
    void bringIntoTables(const ChangeSummary &summary);
    void tellChanged(const ChangeSummary &summary);

    Tdtm &m_dtm;
};

} // namespace veltaro
