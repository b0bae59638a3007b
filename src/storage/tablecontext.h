#pragma once

#include "country.h"
#include "plantable.h"
#include "sqlitedb.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace veltaro {

// What the table objects of one plan share: the connection, the country variant, the lookup of
// tables by name, and the journal that undoes changes to the rows in memory when a savepoint
// rolls back.
class TableContext
{
public:
    explicit TableContext(Country country) : m_country(country) {}

    Database &database() { return m_db; }
    Country country() const { return m_country; }

    void registerTable(PlanTable *table);
    PlanTable *table(const QString &name) const;
    const std::vector<PlanTable *> &tables() const { return m_tables; }

    // Journal of changes to rows in memory; only kept while a transaction is open.
    bool inTransaction() const { return m_depth > 0; }
    void recordInserted(PlanTable *table, qint64 rowid);
    void recordRemoved(PlanTable *table, std::unique_ptr<PlanRow> row);
    void recordUpdated(PlanTable *table, std::unique_ptr<PlanRow> oldRow);
    void recordReset(PlanTable *table, std::vector<std::unique_ptr<PlanRow>> oldRows);

private:
    friend class Transaction;

    struct Entry
    {
        enum class Kind { Inserted, Removed, Updated, Reset };
        PlanTable *table = nullptr;
        Kind kind = Kind::Inserted;
        qint64 rowid = 0;
        std::unique_ptr<PlanRow> row;
        std::vector<std::unique_ptr<PlanRow>> rows;
    };
    struct TableState
    {
        PlanTable *table;
        DataSetState state;
        QVariantList buffer;
        int insertPos;
        qint64 currentKey;
    };

    size_t begin();
    void undoTo(size_t mark);
    void end();

    Database m_db;
    Country m_country;
    std::vector<PlanTable *> m_tables;
    QHash<QString, PlanTable *> m_byName;
    std::vector<Entry> m_journal;
    int m_depth = 0;
};

// A unit of change: a SQLite savepoint plus a mark in the journal. Unless committed, it rolls
// back both the database and the rows in memory. Transactions nest.
class Transaction
{
public:
    explicit Transaction(TableContext &context);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    TableContext &m_context;
    Savepoint m_savepoint;
    size_t m_mark;
    std::vector<TableContext::TableState> m_states;
    bool m_done = false;
};

} // namespace veltaro
