#include "tablecontext.h"

#include <exception>
#include <utility>

namespace veltaro {

void TableContext::registerTable(PlanTable *table)
{
    m_tables.push_back(table);
    m_byName.insert(table->name().toLower(), table);
    m_byName.insert(table->tableObjectName().toLower(), table);
}

PlanTable *TableContext::table(const QString &name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

void TableContext::recordInserted(PlanTable *table, qint64 rowid)
{
    Entry e;
    e.table = table;
    e.kind = Entry::Kind::Inserted;
    e.rowid = rowid;
    m_journal.push_back(std::move(e));
}

void TableContext::recordRemoved(PlanTable *table, std::unique_ptr<PlanRow> row)
{
    Entry e;
    e.table = table;
    e.kind = Entry::Kind::Removed;
    e.row = std::move(row);
    m_journal.push_back(std::move(e));
}

void TableContext::recordUpdated(PlanTable *table, std::unique_ptr<PlanRow> oldRow)
{
    Entry e;
    e.table = table;
    e.kind = Entry::Kind::Updated;
    e.row = std::move(oldRow);
    m_journal.push_back(std::move(e));
}

void TableContext::recordReset(PlanTable *table, std::vector<std::unique_ptr<PlanRow>> oldRows)
{
    Entry e;
    e.table = table;
    e.kind = Entry::Kind::Reset;
    e.rows = std::move(oldRows);
    m_journal.push_back(std::move(e));
}

size_t TableContext::begin()
{
    ++m_depth;
    return m_journal.size();
}

void TableContext::undoTo(size_t mark)
{
    while (m_journal.size() > mark) {
        Entry e = std::move(m_journal.back());
        m_journal.pop_back();
        switch (e.kind) {
        case Entry::Kind::Inserted: e.table->undoInserted(e.rowid); break;
        case Entry::Kind::Removed: e.table->undoRemoved(std::move(e.row)); break;
        case Entry::Kind::Updated: e.table->undoUpdated(std::move(e.row)); break;
        case Entry::Kind::Reset: e.table->undoReset(std::move(e.rows)); break;
        }
    }
}

void TableContext::end()
{
    if (--m_depth == 0)
        m_journal.clear();
}

void TableContext::afterCommit(const void *key, std::function<void()> notice)
{
    if (key) {
        for (const Notice &n : m_notices)
            if (n.key == key)
                return;
    }
    m_notices.push_back({key, std::move(notice)});
    if (m_depth == 0)
        deliverNotices();
}

void TableContext::deliverNotices()
{
    // A notice may change the plan again: its own notices queue behind the ones taken here, or
    // run at once when it changes nothing inside a transaction.
    std::exception_ptr first;
    while (!m_notices.empty() && m_depth == 0) {
        const std::vector<Notice> notices = std::exchange(m_notices, {});
        for (const Notice &n : notices) {
            try {
                n.run();
            } catch (...) {
                if (!first)
                    first = std::current_exception();
            }
        }
    }
    if (first)
        std::rethrow_exception(first);
}

Transaction::Transaction(TableContext &context)
    : m_context(context), m_savepoint(context.database()), m_mark(context.begin()),
      m_noticeMark(context.m_notices.size())
{
    m_states.reserve(context.m_tables.size());
    for (PlanTable *t : context.m_tables) {
        if (!t->isOpen())
            continue;
        TableContext::TableState s{t, t->state(), {}, t->pendingInsertPosition(), t->currentKey()};
        if (t->isEditing()) {
            for (const auto &f : t->fields())
                if (f->isStored())
                    s.buffer << f->value();
        }
        m_states.push_back(std::move(s));
    }
}

Transaction::~Transaction()
{
    if (!m_done)
        rollback();
}

void Transaction::commit()
{
    m_savepoint.commit();
    m_done = true;
    m_context.end();
    if (m_context.m_depth == 0)
        m_context.deliverNotices();
}

void Transaction::rollback()
{
    m_done = true;
    try {
        m_savepoint.rollback();
    } catch (...) {
        // The rows in memory are put back all the same; the connection reports its own fault.
    }
    m_context.undoTo(m_mark);
    if (m_context.m_notices.size() > m_noticeMark)
        m_context.m_notices.resize(m_noticeMark);
    for (TableContext::TableState &s : m_states)
        s.table->restoreAfterRollback(s.state, std::move(s.buffer), s.insertPos, s.currentKey);
    m_context.end();
}

} // namespace veltaro
