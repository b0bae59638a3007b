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

    // Change notices for views and caches: a notice runs once the outermost transaction has
    // committed (at once when none is open) and is dropped when the change it reports is rolled
    // back. Notices with the same non-null key collapse into the first one of the commit, so
    // that a cache hears once of a change that touched many rows. A notice that throws does
    // not stop the others; the first exception reaches the caller after all have run (the
    // change itself is already committed).
    void afterCommit(const void *key, std::function<void()> notice);
    // Drops the notices not yet delivered (the plan is being closed).
    void dropNotices() { m_notices.clear(); }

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

    struct Notice
    {
        const void *key;
        std::function<void()> run;
    };

    size_t begin();
    void undoTo(size_t mark);
    void end();
    void deliverNotices();

    Database m_db;
    Country m_country;
    std::vector<PlanTable *> m_tables;
    QHash<QString, PlanTable *> m_byName;
    std::vector<Entry> m_journal;
    std::vector<Notice> m_notices;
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
    size_t m_noticeMark;
    std::vector<TableContext::TableState> m_states;
    bool m_done = false;
};

} // namespace veltaro
