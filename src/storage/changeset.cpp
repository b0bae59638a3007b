/*
 * Wraps the SQLite session extension. ChangeSession records the changes made to the main database,
 * except in ignored tables, as a changeset. ChangeGroup merges several changesets into one, and
 * applyChangeset writes one back, either forwards or inverted. ChangeSummary::of reads a changeset
 * into per-table lists of inserted, updated and deleted keys, together with the columns each
 * update changed. Every failing SQLite call throws a DatabaseError through fail, and each buffer
 * SQLite allocates is copied into a QByteArray and freed at once. An empty array stands for no
 * change: of, add and applyChangeset return early on it.
 */
#include "changeset.h"

#include "sqlitedb.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace veltaro {

namespace {

// Owns a buffer that SQLite allocated.
struct SqliteFree
{
    void operator()(void *p) const { sqlite3_free(p); }
};
using SqliteBuffer = std::unique_ptr<void, SqliteFree>;

QByteArray takeBuffer(void *data, int size)
{
    // Ownership is taken first, so the SQLite buffer is freed on return even if the copy throws; a
    // size of 0 yields an empty array.
    SqliteBuffer owned(data);
    return size > 0 ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

// A changeset buffer for the C interface, which takes non-const pointers but only reads.
void *bytes(const QByteArray &changeset)
{
    return const_cast<char *>(changeset.constData());
}

[[noreturn]] void fail(int rc, const QString &what)
{
    throw DatabaseError(sqliteMessage(rc), what);
}

// Walks the changes of a changeset.
class ChangesetIterator
{
public:
    explicit ChangesetIterator(const QByteArray &changeset)
    {
        const int rc = sqlite3changeset_start(&m_iter, int(changeset.size()), bytes(changeset));
        if (rc != SQLITE_OK)
            fail(rc, QStringLiteral("sqlite3changeset_start"));
    }
    ~ChangesetIterator() { sqlite3changeset_finalize(m_iter); }
    ChangesetIterator(const ChangesetIterator &) = delete;
    ChangesetIterator &operator=(const ChangesetIterator &) = delete;

    bool next()
    {
        const int rc = sqlite3changeset_next(m_iter);
        // SQLITE_ROW means the iterator stands on a change and SQLITE_DONE ends the walk normally;
        // any other code throws.
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(rc, QStringLiteral("sqlite3changeset_next"));
        return false;
    }
    sqlite3_changeset_iter *handle() const { return m_iter; }

private:
    sqlite3_changeset_iter *m_iter = nullptr;
};

int ignoredTableFilter(void *context, const char *table)
{
    const auto *ignored = static_cast<const QStringList *>(context);
    // The filter returns 1 to record a table and 0 to skip it, so the tables named in the ignored
    // list never enter the changeset.
    return ignored->contains(QString::fromUtf8(table)) ? 0 : 1;
}

struct ApplyContext
{
    ApplyFailure failure = ApplyFailure::None;
};

int abortOnConflict(void *context, int conflict, sqlite3_changeset_iter *)
{
    auto *c = static_cast<ApplyContext *>(context);
    // Only the first conflict's kind is kept; every call answers ABORT, so the apply stops there
    // anyway.
    if (c->failure == ApplyFailure::None) {
        // Constraint and foreign-key conflicts count as Constraint; data, not-found and other
        // conflicts count as Conflict.
        c->failure = conflict == SQLITE_CHANGESET_CONSTRAINT || conflict == SQLITE_CHANGESET_FOREIGN_KEY
            ? ApplyFailure::Constraint
            : ApplyFailure::Conflict;
    }
    return SQLITE_CHANGESET_ABORT;
}

} // namespace

const TableRowChanges *ChangeSummary::table(const QString &name) const
{
    for (const TableRowChanges &t : m_tables)
        if (t.table == name)
            return &t;
    return nullptr;
}

TableRowChanges &ChangeSummary::entry(const QString &table)
{
    // The last entry is checked first, since consecutive changes usually belong to the same table;
    // otherwise the list is searched, and a new entry is added only when the table is absent.
    if (m_tables.empty() || m_tables.back().table != table) {
        for (TableRowChanges &t : m_tables)
            if (t.table == table)
                return t;
        m_tables.push_back(TableRowChanges{table, {}, {}, {}, {}});
    }
    return m_tables.back();
}

ChangeSummary ChangeSummary::of(const QByteArray &changeset, Database &db)
{
    ChangeSummary summary;
    if (changeset.isEmpty())
        return summary;
    ChangesetIterator it(changeset);
    while (it.next()) {
        const char *name = nullptr;
        int columns = 0;
        int op = 0;
        sqlite3changeset_op(it.handle(), &name, &columns, &op, nullptr);
        unsigned char *pk = nullptr;
        sqlite3changeset_pk(it.handle(), &pk, nullptr);
        int keyColumn = 0;
        // pk holds one flag per column, nonzero on primary-key columns, and the first flagged
        // column is taken as the row's key. For example, with pk = {0,1,0}, keyColumn stops at 1.
        while (keyColumn < columns && !pk[keyColumn])
            ++keyColumn;
        sqlite3_value *key = nullptr;
        // An insert carries only new values and a delete only old ones; an update carries its key
        // among the old values.
        if (op == SQLITE_INSERT)
            sqlite3changeset_new(it.handle(), keyColumn, &key);
        else
            sqlite3changeset_old(it.handle(), keyColumn, &key);
        // A key value the changeset does not hold reads as 0.
        const qint64 rowid = key ? sqlite3_value_int64(key) : 0;
        TableRowChanges &t = summary.entry(QString::fromUtf8(name));
        switch (op) {
        case SQLITE_INSERT:
            t.inserted << rowid;
            break;
        case SQLITE_DELETE:
            t.deleted << rowid;
            break;
        default: {
            t.updated << rowid;
            const QStringList &names = db.cachedColumnNames(t.table);
            QStringList changed;
            // In an update, sqlite3changeset_new yields a value only for the columns that changed,
            // so exactly those are listed by name. An index beyond the cached names gives an empty
            // string.
            for (int i = 0; i < columns; ++i) {
                sqlite3_value *now = nullptr;
                if (sqlite3changeset_new(it.handle(), i, &now) == SQLITE_OK && now)
                    changed << names.value(i);
            }
            t.changedColumns.insert(rowid, changed);
            break;
        }
        }
    }
    // A changeset keeps a table's rows in no particular order: keys go in ascending order.
    for (TableRowChanges &t : summary.m_tables) {
        std::sort(t.inserted.begin(), t.inserted.end());
        std::sort(t.updated.begin(), t.updated.end());
        std::sort(t.deleted.begin(), t.deleted.end());
    }
    return summary;
}

ChangeSummary ChangeSummary::inverted() const
{
    // Undoing turns inserts into deletes and deletes into inserts; updated keys and their changed
    // columns stay as they are.
    ChangeSummary out = *this;
    for (TableRowChanges &t : out.m_tables)
        std::swap(t.inserted, t.deleted);
    return out;
}

ChangeSession::ChangeSession(Database &db, const QStringList &ignored) : m_ignored(ignored)
{
    // Only changes to the main schema are recorded.
    int rc = sqlite3session_create(db.handle(), "main", &m_session);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("sqlite3session_create"));
    // The filter keeps a pointer to m_ignored, which it reads each time a table is first changed
    // while the session lives.
    sqlite3session_table_filter(m_session, &ignoredTableFilter, &m_ignored);
    // Attaching with no table name records every table the filter lets through.
    rc = sqlite3session_attach(m_session, nullptr);
    if (rc != SQLITE_OK) {
        // The session is deleted here because the constructor throws, so the destructor will not
        // run.
        sqlite3session_delete(m_session);
        fail(rc, QStringLiteral("sqlite3session_attach"));
    }
}

ChangeSession::~ChangeSession()
{
    sqlite3session_delete(m_session);
}

QByteArray ChangeSession::changeset() const
{
    // A session with no changes returns an empty array without asking SQLite for a changeset.
    if (sqlite3session_isempty(m_session))
        return {};
    int size = 0;
    void *data = nullptr;
    const int rc = sqlite3session_changeset(m_session, &size, &data);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("sqlite3session_changeset"));
    return takeBuffer(data, size);
}

ChangeGroup::ChangeGroup()
{
    const int rc = sqlite3changegroup_new(&m_group);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("sqlite3changegroup_new"));
}

ChangeGroup::~ChangeGroup()
{
    sqlite3changegroup_delete(m_group);
}

void ChangeGroup::add(const QByteArray &changeset)
{
    if (changeset.isEmpty())
        return;
    const int rc = sqlite3changegroup_add(m_group, int(changeset.size()), bytes(changeset));
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("sqlite3changegroup_add"));
}

QByteArray ChangeGroup::output() const
{
    int size = 0;
    void *data = nullptr;
    const int rc = sqlite3changegroup_output(m_group, &size, &data);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("sqlite3changegroup_output"));
    return takeBuffer(data, size);
}

ApplyFailure applyChangeset(Database &db, const QByteArray &changeset, bool inverse)
{
    if (changeset.isEmpty())
        return ApplyFailure::None;
    ApplyContext context;
    // Conflicts go to abortOnConflict, which stops the apply at the first one and records its
    // kind. With inverse set, the changeset is applied undone: inserts are deleted, deletes are
    // reinserted and updates are reverted.
    const int rc = sqlite3changeset_apply_v2(db.handle(), int(changeset.size()), bytes(changeset), nullptr,
                                             &abortOnConflict, &context, nullptr, nullptr,
                                             inverse ? SQLITE_CHANGESETAPPLY_INVERT : 0);
    // A recorded conflict is returned rather than thrown, so a refused change can be told apart
    // from a database error; only other failures throw.
    if (context.failure != ApplyFailure::None)
        return context.failure;
    if (rc != SQLITE_OK)
        fail(sqlite3_extended_errcode(db.handle()), QString::fromUtf8(sqlite3_errmsg(db.handle())));
    return ApplyFailure::None;
}

} // namespace veltaro
