#include "changenotices.h"

#include "changeset.h"
#include "plantable.h"
#include "tablecontext.h"
#include "usermessages.h"

namespace veltaro {

ChangeNotices::ChangeNotices(TableContext &context, TUserMessages &messages)
    : m_context(context), m_messages(messages)
{
}

void ChangeNotices::AddTableListener(PlanTable &table, const TListener &listener)
{
    m_tableListeners[&table].Add(listener);
}

void ChangeNotices::AddFieldListener(Field &field, const TListener &listener)
{
    m_fieldListeners[&field].Add(listener);
}

void ChangeNotices::AddCommitListener(const TListener &listener)
{
    m_commitListeners.Add(listener);
}

void ChangeNotices::AddFieldRule(Field &field, const TListener &rule)
{
    m_fieldRules[&field].Add(rule);
    if (!field.table()->hasBeforePostHandler())
        m_messages.ErrorBox(QStringLiteral("La tabla %1 no tiene el evento BeforePost.").arg(field.table()->tableObjectName()),
                            QString());
}

void ChangeNotices::RemoveListeners(const TListener &listener)
{
    for (TMultiEvent &e : m_tableListeners)
        e.Remove(listener);
    for (TMultiEvent &e : m_fieldListeners)
        e.Remove(listener);
    for (TMultiEvent &e : m_fieldRules)
        e.Remove(listener);
    m_commitListeners.Remove(listener);
}

void ChangeNotices::RemoveListenersOf(const void *owner)
{
    for (TMultiEvent &e : m_tableListeners)
        e.RemoveOwner(owner);
    for (TMultiEvent &e : m_fieldListeners)
        e.RemoveOwner(owner);
    for (TMultiEvent &e : m_fieldRules)
        e.RemoveOwner(owner);
    m_commitListeners.RemoveOwner(owner);
}

int ChangeNotices::listenerCount(const PlanTable &table) const
{
    return m_tableListeners.value(&table).Count();
}

int ChangeNotices::listenerCount(const Field &field) const
{
    return m_fieldListeners.value(&field).Count();
}

int ChangeNotices::ruleCount(const Field &field) const
{
    return m_fieldRules.value(&field).Count();
}

void ChangeNotices::FireFieldRules(PlanTable &table)
{
    if (m_fieldRules.isEmpty())
        return;
    for (const auto &f : table.fields()) {
        if (!f->isStored())
            continue;
        const auto rules = m_fieldRules.constFind(f.get());
        if (rules == m_fieldRules.constEnd() || rules->IsEmpty())
            continue;
        const QVariant now = f->value();
        const QVariant before = f->oldValue();
        if (now.isNull() == before.isNull() && (now.isNull() || now == before))
            continue;
        // A row being inserted has no key before it is written: the rule is told key 0 (the
        // current row's key would be another row's).
        const qint64 key = table.state() == DataSetState::Insert ? 0 : table.currentKey();
        // A copy: a rule may add listeners elsewhere while it runs.
        const TMultiEvent event = rules.value();
        event.Fire(TNotifySender{&table, f.get(), key, now, {}, {}, {}});
    }
}

void ChangeNotices::noteCommitted(const ChangeSummary &summary)
{
    for (const TableRowChanges &changes : summary.tables()) {
        PlanTable *table = m_context.table(changes.table);
        if (!table)
            continue;
        if (!m_fieldListeners.isEmpty()) {
            for (qint64 key : changes.updated) {
                for (const QString &column : changes.changedColumns.value(key)) {
                    Field *f = table->findField(column);
                    if (f && m_fieldListeners.value(f).Count() > 0)
                        tellField(*f, key);
                }
            }
            // A new row gives its fields their first values.
            for (qint64 key : changes.inserted) {
                const PlanRow *row = table->rowByKey(key);
                for (const auto &f : table->fields()) {
                    if (f->isStored() && row && !row->values.at(f->index()).isNull()
                        && m_fieldListeners.value(f.get()).Count() > 0)
                        tellField(*f, key);
                }
            }
        }
        if (m_tableListeners.value(table).Count() > 0)
            tellTable(*table, changes.inserted, changes.updated, changes.deleted);
    }
    if (!summary.isEmpty() && !m_commitListeners.IsEmpty()) {
        m_context.afterCommit(nullptr, [this] {
            tellRegistered(m_commitListeners.Listeners(), [this] { return &m_commitListeners; }, TNotifySender{});
        });
    }
}

// Tells each of the listeners in turn, unless it was removed meanwhile: a listener may end
// another one's owner (the tree rebuilds its chapter nodes and so deletes a chapter's panel that
// listens to the same table), and a removed listener is never told. The list is looked up again
// before each call, since a listener may add others and so move the lists.
void ChangeNotices::tellRegistered(std::vector<TListener> listeners, const std::function<const TMultiEvent *()> &current,
                                   const TNotifySender &sender)
{
    for (const TListener &l : listeners) {
        const TMultiEvent *now = current();
        if (now && now->Contains(l))
            l(sender);
    }
}

void ChangeNotices::tellTable(PlanTable &table, const QList<qint64> &inserted, const QList<qint64> &updated,
                              const QList<qint64> &deleted)
{
    const qsizetype rows = inserted.size() + updated.size() + deleted.size();
    const qint64 key = rows != 1 ? 0 : (!inserted.isEmpty() ? inserted.first() : !updated.isEmpty() ? updated.first() : deleted.first());
    const TNotifySender sender{&table, nullptr, key, {}, inserted, updated, deleted};
    m_context.afterCommit(nullptr, [this, sender] {
        const TMultiEvent *now = registered(m_tableListeners, sender.table);
        if (now)
            tellRegistered(now->Listeners(), [this, sender] { return registered(m_tableListeners, sender.table); }, sender);
    });
}

void ChangeNotices::tellField(Field &field, qint64 key)
{
    // The value as committed: the table object holds the row as the commit left it.
    const PlanTable &table = *field.table();
    const PlanRow *row = table.rowByKey(key);
    const QVariant value = row ? table.valueOfRow(*row, field.index()) : QVariant();
    const TNotifySender sender{field.table(), &field, key, value, {}, {}, {}};
    m_context.afterCommit(nullptr, [this, sender] {
        const TMultiEvent *now = registered(m_fieldListeners, sender.field);
        if (now)
            tellRegistered(now->Listeners(), [this, sender] { return registered(m_fieldListeners, sender.field); }, sender);
    });
}

} // namespace veltaro
