#pragma once

#include "calcerror.h"
#include "money.h"

#include <algorithm>
#include <vector>

namespace veltaro {

// A list of one amount per planning year, indexed by plan year from 1 (YearEndCash,
// ExpensePayables, VATReceivable and the like).
class YearAmounts
{
public:
    YearAmounts() = default;
    explicit YearAmounts(int years) : m_values(size_t(years > 0 ? years : 0)) {}

    int size() const { return int(m_values.size()); }
    // Resizes to n years, every value 0.
    void reset(int years) { m_values.assign(size_t(years > 0 ? years : 0), Money()); }
    void fill(Money value) { std::fill(m_values.begin(), m_values.end(), value); }

    Money operator[](int year) const { return m_values[index(year)]; }
    Money &operator[](int year) { return m_values[index(year)]; }
    // 0 for a year outside the list, for readers that walk a fixed five-year range.
    Money value(int year) const { return year >= 1 && year <= size() ? m_values[size_t(year - 1)] : Money(); }

private:
    size_t index(int year) const
    {
        if (year < 1 || year > size())
            throw CalcError(QStringLiteral("No hay datos para el año %1").arg(year));
        return size_t(year - 1);
    }
    std::vector<Money> m_values;
};

} // namespace veltaro
