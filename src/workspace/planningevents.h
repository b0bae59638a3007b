#pragma once

#include "tdtm.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

namespace veltaro {

// One all-day event of the yearly planner.
struct PlanningEvent
{
    enum class Kind { Funding, Instalment, Investment, Expense };
    Kind kind;
    int planMonth;
    QDate start;   // first day of the calendar month of planMonth
    int days = 3;
    int resource = 1;
    QString text;  // lines separated by "\n"
    QColor color;
};

// The planner's events of the open plan: funding (receipt and each instalment), then
// investments (one event per payment), then expenses (repeated by their periodicity within the
// plan's horizon). An event goes to resource 1 when that resource is free on its days, else 2.
QList<PlanningEvent> buildPlanningEvents(const Tdtm &dtm);

} // namespace veltaro
