#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3_session;
struct sqlite3_changegroup;

namespace veltaro {

class Database;

// What a change did to the rows of one table, by key (every plan table's key is its rowid):
// the rows inserted, the rows updated with the columns whose value changed, the rows deleted.
struct TableRowChanges
{
    QString table;
    QList<qint64> inserted;
    QList<qint64> updated;
    QList<qint64> deleted;
    // For each updated row, the stored names of the columns that changed.
    QHash<qint64, QStringList> changedColumns;

    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
    // Every key touched, inserted first, then updated, then deleted.
    QList<qint64> keys() const { return inserted + updated + deleted; }
};

// The rows a changeset touches, table by table in the changeset's order (the order in which
// the tables were first changed), the keys of each kind in ascending order. Read from the
// changeset itself, so it tells exactly what reached the database, whichever way it got there.
class ChangeSummary
{
public:
    // Column names come from the connection (a changeset holds column positions only).
    static ChangeSummary of(const QByteArray &changeset, Database &db);

    // The same rows seen from the other side: what applying the inverse of the changeset does.
    ChangeSummary inverted() const;

    const std::vector<TableRowChanges> &tables() const { return m_tables; }
    const TableRowChanges *table(const QString &name) const;
    bool isEmpty() const { return m_tables.empty(); }

private:
    TableRowChanges &entry(const QString &table);

    std::vector<TableRowChanges> m_tables;
};

// A SQLite session: records every change to the tables with a primary key from its creation on,
// and gives them as one changeset (the net effect: a row inserted and deleted again is not in
// it, a row changed and changed back is not in it). Tables named in `ignored` are not recorded.
class ChangeSession
{
public:
    ChangeSession(Database &db, const QStringList &ignored);
    ~ChangeSession();
    ChangeSession(const ChangeSession &) = delete;
    ChangeSession &operator=(const ChangeSession &) = delete;

    // The changes recorded so far; empty when there are none.
    QByteArray changeset() const;

private:
    sqlite3_session *m_session = nullptr;
    QStringList m_ignored;
};

// Changesets merged into one in the order they were added: the changes of several commits that
// the user sees as one.
class ChangeGroup
{
public:
    ChangeGroup();
    ~ChangeGroup();
    ChangeGroup(const ChangeGroup &) = delete;
    ChangeGroup &operator=(const ChangeGroup &) = delete;

    void add(const QByteArray &changeset);
    QByteArray output() const;

private:
    sqlite3_changegroup *m_group = nullptr;
};

// Why a changeset did not apply.
enum class ApplyFailure {
    None,
    // The rows are not as the changeset expects: changed, gone or already there.
    Conflict,
    // Applying it would break a constraint of the database (a required value, a reference).
    Constraint,
};

// Applies a changeset, or its inverse, as one: the first conflict or broken constraint stops it
// and leaves the database as it was. A failure of the database itself throws DatabaseError.
ApplyFailure applyChangeset(Database &db, const QByteArray &changeset, bool inverse);

} // namespace veltaro
