/*
 * Holds a grid of Money values, one row per named line and one column per month of the planning
 * horizon (12 per year), stored row by row in a single vector beside a list of row names. Every
 * read and write goes through index, which takes a 0-based row and a 1-based month and throws
 * CalcError when either is out of range. SetRowCount sizes the grid to the context's current
 * horizon.
 */
#include "tmultiarray.h"

#include "calccontext.h"
#include "calcerror.h"

#include <algorithm>

namespace veltaro {

void TMultiArray::SetRowCount(int n)
{
    n = std::max(n, 0);
    // The width is read from the context on each call, so a new horizon takes effect at the next
    // SetRowCount.
    const int cols = 12 * m_context.years();
    // A new width would misalign rows in a plain resize, so each row is copied into its new place:
    // going from 24 to 36 months, row 1 moves from offset 24 to 36 and its months 25–36 start at
    // zero.
    if (cols != m_cols) {
        std::vector<Money> values(size_t(n) * size_t(cols));
        const int keepRows = std::min(n, RowCount());
        const int keepCols = std::min(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            std::copy_n(m_values.begin() + ptrdiff_t(r) * m_cols, keepCols,
                        values.begin() + ptrdiff_t(r) * cols);
        m_values = std::move(values);
        m_cols = cols;
    } else {
        // Same width: existing rows keep their values, added rows start at zero.
        m_values.resize(size_t(n) * size_t(cols));
    }
    while (m_names.size() > n)
        m_names.removeLast();
    while (m_names.size() < n)
        m_names.append(QString());
}

size_t TMultiArray::index(int row, int month) const
{
    if (row < 0 || row >= RowCount())
        throw CalcError(QStringLiteral("No hay datos para la fila %1").arg(row));
    if (month < 1 || month > m_cols)
        throw CalcError(QStringLiteral("No hay datos para el mes %1").arg(month));
    // Row 2, month 13, 24 columns gives 2·24 + 12 = 60.
    return size_t(row) * size_t(m_cols) + size_t(month - 1);
}

Money TMultiArray::GetValue(int row, int month) const
{
    return m_values[index(row, month)];
}

void TMultiArray::SetValue(int row, int month, Money amount)
{
    m_values[index(row, month)] = amount;
}

void TMultiArray::AddValue(int row, int month, Money amount)
{
    m_values[index(row, month)] += amount;
}

Money TMultiArray::RowTotal(int row) const
{
    Money total;
    for (int m = 1; m <= ColCount(); ++m)
        total += GetValue(row, m);
    return total;
}

Money TMultiArray::RowYearTotal(int row, int year) const
{
    Money total;
    // Year 2 covers months 13 to 24.
    const int first = 12 * year - 11;
    for (int m = first; m < first + 12; ++m)
        total += GetValue(row, m);
    return total;
}

Money TMultiArray::YearTotal(int year) const
{
    Money total;
    for (int r = 0; r < RowCount(); ++r)
        total += RowYearTotal(r, year);
    return total;
}

void TMultiArray::DeleteRow(int r)
{
    // An out-of-range row is ignored here, while the accessors throw.
    if (r < 0 || r >= RowCount())
        return;
    const auto begin = m_values.begin() + ptrdiff_t(r) * m_cols;
    m_values.erase(begin, begin + m_cols);
    m_names.removeAt(r);
}

void TMultiArray::ClearValues()
{
    // Keeps the grid's size and the row names.
    std::fill(m_values.begin(), m_values.end(), Money());
}

QString TMultiArray::GetRowName(int row) const
{
    if (row < 0 || row >= RowCount())
        throw CalcError(QStringLiteral("No hay datos para la fila %1").arg(row));
    return m_names.at(row);
}

void TMultiArray::SetRowName(int row, const QString &text)
{
    if (row < 0 || row >= RowCount())
        throw CalcError(QStringLiteral("No hay datos para la fila %1").arg(row));
    m_names[row] = text;
}

} // namespace veltaro
