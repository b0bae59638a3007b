/*
 * Supplies the shared machinery of every calculation: owned arrays with Main first, a row cursor
 * on Main, and the Execute run that sizes Main from the query before the subclass's Calculate
 * fills it. All the month accessors act on the cursor row, with months numbered from 1 across the
 * horizon.
 */
#include "tbasiccalc.h"

#include "calcerror.h"

namespace veltaro {

TBasicCalc::TBasicCalc(CalcContext &context)
    : m_context(context), m_main(nullptr), m_query(context.database())
{
    // Main is the first array created, so it is also the first entry of Arrays.
    m_main = NewArray();
}

TBasicCalc::~TBasicCalc() = default;

TMultiArray *TBasicCalc::NewArray()
{
    auto array = std::make_unique<TMultiArray>(m_context);
    TMultiArray *p = array.get();
    m_arrays.push_back(std::move(array));
    RegisterArray(p);
    return p;
}

void TBasicCalc::RegisterArray(TMultiArray *array)
{
    array->SetRowCount(1);
}

std::unique_ptr<TQuery> TBasicCalc::NewQuery() const
{
    return std::make_unique<TQuery>(m_context.database());
}

void TBasicCalc::SetRowCount(int n)
{
    m_main->SetRowCount(n);
    m_currentRow = 0;
}

void TBasicCalc::Clear()
{
    // A changed horizon reaches every array here, also those never resized by Calculate.
    for (const auto &array : m_arrays) {
        array->SetRowCount(array->RowCount());
        array->ClearValues();
    }
}

void TBasicCalc::Execute()
{
    Clear();
    if (m_query.isEmpty()) {
        Calculate();
        return;
    }
    struct CloseOnExit
    {
        TQuery &q;
        ~CloseOnExit() { q.Close(); }
    } guard{m_query};
    m_query.Open();
    SetRowCount(m_query.RecordCount());
    First();
    Calculate();
}

void TBasicCalc::AddToMonth(int month, Money amount)
{
    if (m_currentRow < 0 || m_currentRow >= RowCount() || month < 1 || month > ColCount())
        throw CalcError(QStringLiteral("Fila o columna fuera de rango en la llamada a AddToMonth"));
    m_main->AddValue(m_currentRow, month, amount);
}

void TBasicCalc::SetMonth(int month, Money amount)
{
    m_main->SetValue(m_currentRow, month, amount);
}

void TBasicCalc::SetMonthOfYear(int k, int year, Money amount)
{
    // Month k of plan year y is month 12·(y−1)+k of the horizon: k = 3 and y = 2 give month 15.
    SetMonth(k + 12 * year - 12, amount);
}

Money TBasicCalc::GetMonth(int month) const
{
    return m_main->GetValue(m_currentRow, month);
}

Money TBasicCalc::GetMonthOfYear(int k, int year) const
{
    return GetMonth(k + 12 * year - 12);
}

Money TBasicCalc::GetYearTotal(int year) const
{
    return m_main->RowYearTotal(m_currentRow, year);
}

QString TBasicCalc::GetName() const
{
    return m_main->GetRowName(m_currentRow);
}

void TBasicCalc::SetName(const QString &text)
{
    m_main->SetRowName(m_currentRow, text);
}

void TBasicCalc::Next()
{
    // The cursor may reach RowCount, where Eof turns true, but never goes beyond it, so further
    // Next calls leave Eof true.
    if (m_currentRow < RowCount())
        ++m_currentRow;
}

} // namespace veltaro
