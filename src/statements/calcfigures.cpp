/*
 * Reads rows of a TMultiArray with a bounds check, giving zero Money for a row it lacks, and
 * places a funding month inside the plan.
 */
#include "calcfigures.h"

#include "tmultiarray.h"

namespace veltaro {

Money RowYearTotal(const TMultiArray &array, int row, int year)
{
    if (row < 0 || row >= array.RowCount())
        return Money();
    return array.RowYearTotal(row, year);
}

Money RowTotalUpTo(const TMultiArray &array, int row, int month)
{
    Money total;
    if (row < 0 || row >= array.RowCount())
        return total;
    // The loop also stops at the array's last column, so a month past ColCount sums the whole row.
    for (int m = 1; m <= month && m <= array.ColCount(); ++m)
        total += array.GetValue(row, m);
    return total;
}

int ReceivedMonth(int mes, int months)
{
    // Month 0 is booked as month 1: ReceivedMonth(0, 12) is 1, ReceivedMonth(12, 12) is 12,
    // ReceivedMonth(13, 12) is 0.
    const int month = mes == 0 ? 1 : mes;
    return month >= 1 && month <= months ? month : 0;
}

} // namespace veltaro
