#pragma once

#include "changeset.h"
#include "country.h"
#include "planhistory.h"
#include "plantable.h"
#include "sqlitedb.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace veltaro {

class ChangeNotices;

// What the table objects of one plan share: the connection, the country variant, the lookup of
// tables by name, the journal that undoes changes to the rows in memory when a savepoint rolls
// back, and the recording of what each committed change did (for the change notices and for
// undo and redo).
class TableContext
{
public:
    explicit TableContext(Country country) : m_country(country) {}
    ~TableContext();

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

    // Recording. While on, the changes of each outermost transaction are recorded as one
    // changeset (SQLite's session extension): onCommitted hears what the commit did, table by
    // table, before its notices are delivered, and the changeset becomes a step of the history
    // (or part of the step under way, see HistoryStepScope). Tables named in `ignored` are not
    // recorded. Changes made outside any transaction are not recorded.
    void startRecording(const QStringList &ignored);
    void stopRecording();
    bool isRecording() const { return m_recording; }
    std::function<void(const ChangeSummary &)> onCommitted;

    // The name of the step under way: the first post or delete of a step names it (see
    // stepName); later ones leave it. wantsStepName tells whether a name would still be taken.
    bool wantsStepName() const;
    void nameStep(const QString &name);

    // The change notices of the plan these tables belong to (views listen to them); none for
    // table objects without a data module.
    ChangeNotices *notices() const { return m_changeNotices; }
    void setNotices(ChangeNotices *notices) { m_changeNotices = notices; }

    PlanHistory &history() { return m_history; }
    const PlanHistory &history() const { return m_history; }
    // Told whenever a step is added to the history (undo and redo tell their own).
    std::function<void()> onHistoryChanged;

private:
    friend class Transaction;
    friend class HistoryStepScope;
    friend class RecordingPaused;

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
    void finishRecording(bool committed);
    void addStep(const QString &name, const QByteArray &changeset);
    void beginStep(const QString &name);
    void endStep();

    Database m_db;
    Country m_country;
    std::vector<PlanTable *> m_tables;
    QHash<QString, PlanTable *> m_byName;
    std::vector<Entry> m_journal;
    std::vector<Notice> m_notices;
    int m_depth = 0;
    // While onCommitted runs, the notices it queues wait for the others of the commit.
    bool m_holdNotices = false;

    bool m_recording = false;
    int m_paused = 0;
    QStringList m_ignored;
    std::unique_ptr<ChangeSession> m_session;
    QString m_changeName;
    // The step under way when several commits make one (HistoryStepScope).
    int m_stepDepth = 0;
    std::unique_ptr<ChangeGroup> m_stepGroup;
    QString m_stepName;
    PlanHistory m_history;
    ChangeNotices *m_changeNotices = nullptr;
};

// Everything committed while it lives is one step of the history: the wizard's finish, the
// plan properties, a chapter moved. The step is named `name`, or after its first change when
// the name is empty. Scopes nest; the outermost one makes the step. A scope opened inside a
// transaction only names the transaction's step.
class HistoryStepScope
{
public:
    HistoryStepScope(TableContext &context, const QString &name = {});
    ~HistoryStepScope();
    HistoryStepScope(const HistoryStepScope &) = delete;
    HistoryStepScope &operator=(const HistoryStepScope &) = delete;

private:
    TableContext &m_context;
    bool m_grouping;
};

// Changes made while it lives are not recorded (undo and redo apply recorded steps).
class RecordingPaused
{
public:
    explicit RecordingPaused(TableContext &context) : m_context(context) { ++m_context.m_paused; }
    ~RecordingPaused() { --m_context.m_paused; }
    RecordingPaused(const RecordingPaused &) = delete;
    RecordingPaused &operator=(const RecordingPaused &) = delete;

private:
    TableContext &m_context;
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
