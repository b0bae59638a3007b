#pragma once

#include "multievent.h"

#include <QString>

namespace veltaro {

class PlanTable;
class Tdtm;

// The change tracker: the data module's own rules for the plan settings that reshape the
// yearly rows. It follows Empresa.AñosPlan (years changed), Empresa.VentasPor (sales mode
// changed) and Empresa.PersonalAnual (staff mode changed) as field rules: the handlers run while
// the Empresa row is being posted, before it is written, inside its transaction, and read the
// new settings from it. One exists
// while a plan is connected (the data module creates and releases it).
class TDataChange
{
public:
    explicit TDataChange(Tdtm &dtm);
    ~TDataChange();
    TDataChange(const TDataChange &) = delete;
    TDataChange &operator=(const TDataChange &) = delete;

    // Removes every sales, staff and evolution row of a year beyond the plan, then fills in the
    // yearly rows. The deleted sales units are not brought back when the years grow again.
    void YearsChanged();
    // Sales for the first year only ("1"): the rows of later years go. Otherwise every price
    // gets the sales rows it lacks.
    void SalesModeChanged();
    // Staff for the first year only: the rows of later years go. Otherwise every position gets
    // the staff rows it lacks.
    void StaffModeChanged();
    // Gives every price, sale, expense and department the evolution rows of years 2 … AñosPlan
    // that it lacks, and every position its staff rows when staff is entered per year. (The
    // expense upkeep trims an expense's rows again when it is next posted.)
    void FillYearlyRows();
    // Appends the missing sales rows of every price with a sale price above 0: one per plan year
    // (year 1 only when sales are entered for the first year). Both tables go to their first row.
    // The sales panel runs it each time it is shown.
    void CreateMissingSales();
    // Appends the missing staff rows of every position of every department.
    void CreateMissingStaffRows();

private:
    void fillEvolution(PlanTable &parents, PlanTable &evolution, const QString &parentField);

    Tdtm &m_dtm;
};

} // namespace veltaro
