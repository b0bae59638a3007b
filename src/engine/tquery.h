#pragma once

#include "money.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace veltaro {

class Database;

// A read-only query of a calculation: SQL text with bound parameters, run against the plan
// connection. Opening reads every record into memory, so the record count is known before the
// walk starts and the statement is released at once.
class TQuery
{
public:
    explicit TQuery(Database &db) : m_db(db) {}

    void SetSQL(const QString &sql, const QVariantList &params = {});
    const QString &SQL() const { return m_sql; }
    bool isEmpty() const { return m_sql.isEmpty(); }

    void Open();
    void Close();
    bool Active() const { return m_active; }

    int RecordCount() const { return m_rowCount; }
    void First() { m_row = 0; }
    void Next() { if (m_row < m_rowCount) ++m_row; }
    bool Eof() const { return m_row >= m_rowCount; }
    int RecNo() const { return m_row; }

    int FieldCount() const { return int(m_names.size()); }
    // Index of a column by its name or alias (case-insensitive); -1 when there is none.
    int FieldIndex(const QString &name) const;
    // Values of the current record; a null value reads as 0, false or empty.
    QVariant value(int column) const;
    bool isNull(int column) const { return value(column).isNull(); }
    qint64 asInt(int column) const { return value(column).toLongLong(); }
    double asDouble(int column) const { return value(column).toDouble(); }
    bool asBool(int column) const { return value(column).toLongLong() != 0; }
    QString asString(int column) const { return value(column).toString(); }
    // A money column: a count of ten-thousandths.
    Money asMoney(int column) const { return Money::fromRaw(value(column).toLongLong()); }

private:
    Database &m_db;
    QString m_sql;
    QVariantList m_params;
    QStringList m_names;
    std::vector<QVariant> m_values;
    int m_rowCount = 0;
    int m_row = 0;
    bool m_active = false;
};

} // namespace veltaro
