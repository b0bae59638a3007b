/*
 * Keeps the plan's open tables, the in-memory undo journal of a running transaction, and the undo
 * history of committed changes. Transaction opens a savepoint, calls begin for a journal mark, and
 * snapshots each open table's editing state; nested transactions only raise a depth counter.
 * Rollback replays the journal back to the mark and restores the snapshots. Commit at the
 * outermost level turns the recorded change session into a history step, or into part of a step
 * grouped by HistoryStepScope, and then runs the notices queued with afterCommit.
 */
#include "tablecontext.h"

#include "stepnames.h"

#include <exception>
#include <utility>

namespace veltaro {

TableContext::~TableContext()
{
    // Sessions go before the connection they record.
    m_session.reset();
}

void TableContext::registerTable(PlanTable *table)
{
    m_tables.push_back(table);
    // Both names are stored in lower case, so table("financiación") and table("TBLFINANCIACION")
    // find the same table; a later table with the same name replaces the earlier one.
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
    // Only the outermost begin opens a change session, and only while recording and not paused;
    // the change name is cleared only outside a step, so one within a step keeps the step's
    // naming.
    if (++m_depth == 1 && m_recording && m_paused == 0) {
        m_session = std::make_unique<ChangeSession>(m_db, m_ignored);
        if (m_stepDepth == 0)
            m_changeName.clear();
    }
    // The mark is the journal size: rollback undoes every entry added after it.
    return m_journal.size();
}

void TableContext::undoTo(size_t mark)
{
    // Entries are undone newest first, so each undo sees rows as they were just after the change
    // it reverses.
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
    // The journal is kept until the outermost end, so an outer rollback still undoes what inner
    // transactions committed.
    if (--m_depth == 0)
        m_journal.clear();
}

void TableContext::startRecording(const QStringList &ignored)
{
    m_ignored = ignored;
    m_recording = true;
}

void TableContext::stopRecording()
{
    m_recording = false;
    m_session.reset();
    // Dropping the step group and zeroing the depth is what makes a later endStep return at once.
    m_stepGroup.reset();
    m_stepDepth = 0;
    m_history.clear();
    if (onHistoryChanged)
        onHistoryChanged();
}

bool TableContext::wantsStepName() const
{
    if (!m_recording || m_paused > 0)
        return false;
    // Inside a step only the step's first name counts; outside one a name is taken only while a
    // change session is open and has none yet.
    return m_stepDepth > 0 ? m_stepName.isEmpty() : (m_session && m_changeName.isEmpty());
}

void TableContext::nameStep(const QString &name)
{
    if (!wantsStepName())
        return;
    if (m_stepDepth > 0)
        m_stepName = name;
    else
        m_changeName = name;
}

// The outermost transaction ended: its changes, when committed, become a step or part of the
// step under way, and those listening hear what they were.
void TableContext::finishRecording(bool committed)
{
    if (!m_session)
        return;
    // Moving the session out destroys it on every path below, so the next outermost transaction
    // starts a fresh one.
    const std::unique_ptr<ChangeSession> session = std::move(m_session);
    if (!committed)
        return;
    QByteArray changeset;
    try {
        changeset = session->changeset();
    } catch (const Error &) {
        // The change is committed but cannot be recorded: the history no longer describes the
        // plan, so none is kept.
        m_history.clear();
        if (onHistoryChanged)
            onHistoryChanged();
        return;
    }
    if (changeset.isEmpty())
        return;
    if (onCommitted) {
        const ChangeSummary summary = ChangeSummary::of(changeset, m_db);
        // While listeners run, afterCommit only queues notices; the flag is cleared again even
        // when a listener throws.
        m_holdNotices = true;
        try {
            onCommitted(summary);
        } catch (...) {
            m_holdNotices = false;
            throw;
        }
        m_holdNotices = false;
    }
    // Inside a step the changeset joins the group and becomes history only when the outermost step
    // ends.
    if (m_stepDepth > 0)
        m_stepGroup->add(changeset);
    else
        addStep(m_changeName, changeset);
}

void TableContext::addStep(const QString &name, const QByteArray &changeset)
{
    if (changeset.isEmpty())
        return;
    QString stepName = name;
    if (stepName.isEmpty()) {
        // Rows written by SQL alone: named after the first table they changed.
        const ChangeSummary summary = ChangeSummary::of(changeset, m_db);
        // The first table listed in the changeset names the step; one not registered here falls
        // back to "cambio".
        const PlanTable *t = summary.isEmpty() ? nullptr : table(summary.tables().front().table);
        stepName = t ? tableStepName(*t) : QStringLiteral("cambio");
    }
    m_history.push({stepName, changeset});
    if (onHistoryChanged)
        onHistoryChanged();
}

void TableContext::beginStep(const QString &name)
{
    // Only the outermost step creates the group and takes its name; nested ones only count.
    if (m_stepDepth++ > 0)
        return;
    m_stepGroup = std::make_unique<ChangeGroup>();
    m_stepName = name;
}

void TableContext::endStep()
{
    // Recording may have stopped meanwhile (the plan was closed): nothing is left to make a step.
    if (m_stepDepth == 0)
        return;
    if (--m_stepDepth > 0)
        return;
    const std::unique_ptr<ChangeGroup> group = std::move(m_stepGroup);
    // The grouped changes become one history step, so a single Deshacer undoes them all.
    if (m_recording && group)
        addStep(m_stepName, group->output());
    m_stepName.clear();
}

HistoryStepScope::HistoryStepScope(TableContext &context, const QString &name)
    : m_context(context), m_grouping(context.m_recording && context.m_depth == 0)
{
    if (m_grouping)
        m_context.beginStep(name);
    else if (!name.isEmpty())
        m_context.nameStep(name);
}

HistoryStepScope::~HistoryStepScope()
{
    if (!m_grouping)
        return;
    try {
        // endStep may throw while building the combined changeset or adding the step.
        m_context.endStep();
    } catch (...) {
        // What was committed stays committed; only its undo step is lost with the history.
        m_context.m_history.clear();
        if (m_context.onHistoryChanged)
            m_context.onHistoryChanged();
    }
}

void TableContext::afterCommit(const void *key, std::function<void()> notice)
{
    // A non-null key already waiting in the queue drops the new notice; a null key always queues.
    if (key) {
        for (const Notice &n : m_notices)
            if (n.key == key)
                return;
    }
    m_notices.push_back({key, std::move(notice)});
    // Outside any transaction and outside a commit listener the notice runs at once.
    if (m_depth == 0 && !m_holdNotices)
        deliverNotices();
}

void TableContext::deliverNotices()
{
    // A notice may change the plan again: its own notices queue behind the ones taken here, or
    // run at once when it changes nothing inside a transaction.
    std::exception_ptr first;
    // Every notice taken runs even when an earlier one throws; only the first exception is
    // rethrown after the queue is empty or a notice leaves a transaction open.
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

// The savepoint is opened before begin takes the journal mark, and the notice count is kept so a
// rollback can drop what was queued inside this transaction.
Transaction::Transaction(TableContext &context)
    : m_context(context), m_savepoint(context.database()), m_mark(context.begin()),
      m_noticeMark(context.m_notices.size())
{
    m_states.reserve(context.m_tables.size());
    for (PlanTable *t : context.m_tables) {
        if (!t->isOpen())
            continue;
        // Each open table's state, insert position and current key are kept, plus its stored field
        // values when a row is being edited, so a rollback can put the cursor and edit buffer
        // back.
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
    // Leaving a scope without commit rolls everything back.
    if (!m_done)
        rollback();
}

void Transaction::commit()
{
    // If RELEASE throws, m_done stays false and the destructor rolls back.
    m_savepoint.commit();
    m_done = true;
    m_context.end();
    // Only the outermost commit records history and delivers notices; inner commits stay undoable
    // by the outer transaction.
    if (m_context.m_depth == 0) {
        m_context.finishRecording(true);
        m_context.deliverNotices();
    }
}

void Transaction::rollback()
{
    m_done = true;
    try {
        m_savepoint.rollback();
    } catch (...) {
        // The rows in memory are put back all the same; the connection reports its own fault.
    }
    // The rows in memory are undone before the tables' editing states are restored, so each
    // restore sees its rows as they were when the transaction began.
    m_context.undoTo(m_mark);
    if (m_context.m_notices.size() > m_noticeMark)
        m_context.m_notices.resize(m_noticeMark);
    for (TableContext::TableState &s : m_states)
        s.table->restoreAfterRollback(s.state, std::move(s.buffer), s.insertPos, s.currentKey);
    m_context.end();
    // At the outermost level the change session is discarded without making a history step.
    if (m_context.m_depth == 0)
        m_context.finishRecording(false);
}

} // namespace veltaro
