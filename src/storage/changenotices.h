#pragma once

#include "multievent.h"

#include <QHash>

#include <functional>
#include <vector>

namespace veltaro {

class ChangeSummary;
class Field;
class PlanTable;
class TableContext;
class TUserMessages;

// The change notices of a plan: who listens to which table or field, and telling them, after
// each commit, what it changed (see TNotifySender). Every committed change of the plan's rows is
// told the same way, whatever made it: posts and deletes, the rows the data rules write with
// SQL, undo and redo. Views need no other way of hearing of changes.
//
// Field rules are another thing: they run inside the post of Empresa or Capítulo, before the row
// is written, and may refuse it.
class ChangeNotices
{
public:
    ChangeNotices(TableContext &context, TUserMessages &messages);

    void AddTableListener(PlanTable &table, const TListener &listener);
    void AddFieldListener(Field &field, const TListener &listener);
    // Told once after every commit that changed the plan's rows, after the table and field
    // listeners (the sender names nothing): for views of the whole plan, such as the statements.
    void AddCommitListener(const TListener &listener);
    // Rules need the before-post step of their table, where the change is seen: adding one to
    // a table without before-post rules shows an error box (a fault of the program).
    void AddFieldRule(Field &field, const TListener &rule);
    // Removes the equal listener or rule from every list (one occurrence per list).
    void RemoveListeners(const TListener &listener);
    // Removes every listener and rule of that owner.
    void RemoveListenersOf(const void *owner);
    int listenerCount(const PlanTable &table) const;
    int listenerCount(const Field &field) const;
    int ruleCount(const Field &field) const;

    // From the before-post step: the rules of each field of the table whose value differs from
    // its old value, in field order.
    void FireFieldRules(PlanTable &table);

    // What a commit did: every listener of a changed table, every listener of a field whose
    // value changed in an updated row or that a new row fills, and the commit listeners are told
    // once the commit's notices are delivered. A listener removed before then is not told.
    void noteCommitted(const ChangeSummary &summary);

private:
    void tellTable(PlanTable &table, const QList<qint64> &inserted, const QList<qint64> &updated,
                   const QList<qint64> &deleted);
    void tellField(Field &field, qint64 key);
    static void tellRegistered(std::vector<TListener> listeners, const std::function<const TMultiEvent *()> &current,
                               const TNotifySender &sender);
    template <class Key>
    static const TMultiEvent *registered(const QHash<const Key *, TMultiEvent> &lists, const Key *key)
    {
        const auto it = lists.constFind(key);
        return it == lists.constEnd() ? nullptr : &it.value();
    }

    TableContext &m_context;
    TUserMessages &m_messages;
    QHash<const PlanTable *, TMultiEvent> m_tableListeners;
    QHash<const Field *, TMultiEvent> m_fieldListeners;
    QHash<const Field *, TMultiEvent> m_fieldRules;
    TMultiEvent m_commitListeners;
};

} // namespace veltaro
