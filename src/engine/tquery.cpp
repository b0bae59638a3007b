/*
 * Runs a calculation's SQL through the database's cached statements and copies every record into
 * one flat vector, column after column and record after record, which the cursor methods then
 * walk. SetSQL and Open both close first, so the records held always belong to the current text
 * and parameters.
 */
#include "tquery.h"

#include "sqlitedb.h"

namespace veltaro {

void TQuery::SetSQL(const QString &sql, const QVariantList &params)
{
    Close();
    m_sql = sql;
    m_params = params;
}

void TQuery::Open()
{
    // Drops the previous records and resets the cursor, so reopening never appends to old rows.
    Close();
    // Calculations run the same few statements at every recalculation: keep them prepared.
    Statement s = m_db.cached(m_sql);
    s.bindAll(m_params);
    const int columns = s.columnCount();
    // Names are read before stepping, so FieldIndex works even when the query returns no record.
    for (int i = 0; i < columns; ++i)
        m_names << s.columnName(i);
    while (s.step()) {
        for (int i = 0; i < columns; ++i)
            m_values.push_back(s.value(i));
        ++m_rowCount;
    }
    m_active = true;
}

void TQuery::Close()
{
    m_names.clear();
    m_values.clear();
    m_rowCount = 0;
    m_row = 0;
    m_active = false;
}

int TQuery::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TQuery::value(int column) const
{
    if (Eof() || column < 0 || column >= FieldCount())
        return {};
    // With 3 columns, record 2's column 1 is element 2·3+1 = 7.
    return m_values[size_t(m_row * FieldCount() + column)];
}

} // namespace veltaro
