#pragma once

#include "money.h"

namespace veltaro {

class TMultiArray;

// Small readings of the engine's results shared by the statements.

// The year total of a row of an array; 0 for a row the array does not have (arrays that may
// be left without rows: expenses by group, staff costs of a plan without staff).
Money RowYearTotal(const TMultiArray &array, int row, int year);
// The sum of a row's months 1 … month; 0 for a missing row.
Money RowTotalUpTo(const TMultiArray &array, int row, int month);

// The plan month in which funding dated `mes` is received, as the funding calculation books
// it (month 0 is the first month); 0 when it falls outside the plan's months 1 … months.
int ReceivedMonth(int mes, int months);

} // namespace veltaro
