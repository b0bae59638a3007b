#pragma once

#include "money.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace veltaro {

class CalcContext;

// A table of amounts with one row per line item and one column per plan month (1-based), each
// row with its caption. Every row has 12·N columns, N being the plan's horizon when the row
// count was last set; an array without rows has no columns.
class TMultiArray
{
public:
    explicit TMultiArray(const CalcContext &context) : m_context(context) {}

    int RowCount() const { return int(m_names.size()); }
    int ColCount() const { return RowCount() == 0 ? 0 : m_cols; }
    // Resizes to n rows of 12·N columns (N read now); rows kept keep their values and captions,
    // new rows are zero with an empty caption.
    void SetRowCount(int n);

    // Fails with "No hay datos para el mes m" for a month beyond the row.
    Money GetValue(int row, int month) const;
    void SetValue(int row, int month, Money amount);
    // Adds to the stored amount.
    void AddValue(int row, int month, Money amount);
    Money GetFirstRowValue(int month) const { return GetValue(0, month); }
    void SetFirstRowValue(int month, Money amount) { SetValue(0, month, amount); }

    // Sums, term by term.
    Money RowTotal(int row) const;
    Money RowYearTotal(int row, int year) const;
    Money YearTotal(int year) const;

    // Removes row r, moving the later rows and their captions up; nothing when r is no row.
    void DeleteRow(int r);
    void ClearValues();
    QString GetRowName(int row) const;
    void SetRowName(int row, const QString &text);
    const QStringList &RowNames() const { return m_names; }

private:
    size_t index(int row, int month) const;

    const CalcContext &m_context;
    QStringList m_names;
    std::vector<Money> m_values;   // row by row, m_cols per row
    int m_cols = 0;
};

} // namespace veltaro
