#pragma once

#include <QVariant>

#include <functional>
#include <type_traits>
#include <vector>

namespace veltaro {

class Field;
class PlanTable;

// What a listener is told after a commit. A table listener: the table object whose rows changed
// and the keys of the rows the commit inserted, updated and deleted (key is the row's when only
// one row changed, else 0). A field listener: the field object whose value changed (table is
// its table), the key of the row and the field's new value. A listener reads what it needs from
// here: the table's current row may have moved on since.
struct TNotifySender
{
    PlanTable *table = nullptr;
    Field *field = nullptr;
    qint64 key = 0;
    QVariant value;
    QList<qint64> inserted;
    QList<qint64> updated;
    QList<qint64> deleted;
};

// A listener: a callback and the owner it is called with. Two listeners are equal when both
// the callback and the owner are the same, which is what removing a listener relies on.
//
// Make one from a member function of the owner; the function takes the sender or nothing.
// A view listens to a table or a field and is told after the change is committed, whatever
// made it (a post, a delete, a cascade of the data rules, an undo or a redo):
//
//     dtm.AddTableListener(*dtm.tblGasto, TListener::of<&TMyPanel::expensesChanged>(this));
//     ...
//     void TMyPanel::expensesChanged(const TNotifySender &s)
//     {
//         for (qint64 key : s.deleted) dropLine(key);
//         for (qint64 key : s.inserted + s.updated) showLine(key);
//     }
//
//     dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("AñosPlan")),
//                          TListener::of<&TLeftPanel::yearsChanged>(this));
//     ...
//     dtm.RemoveListenersOf(this);   // or RemoveListeners(TListener::of<…>(this)) for one
//
// A rule that must run inside the post (and may refuse it) uses dtm.AddFieldRule instead.
class TListener
{
public:
    using Callback = void (*)(void *owner, const TNotifySender &sender);

    TListener(Callback callback, void *owner) : m_callback(callback), m_owner(owner) {}

    template <auto Method, class Owner>
    static TListener of(Owner *owner)
    {
        return TListener(&Thunk<Method, Owner>::call, owner);
    }

    void operator()(const TNotifySender &sender) const { m_callback(m_owner, sender); }
    void *owner() const { return m_owner; }
    Callback callback() const { return m_callback; }
    bool operator==(const TListener &other) const = default;

private:
    // One function per (member function, owner class): its address identifies the callback.
    template <auto Method, class Owner>
    struct Thunk
    {
        static void call(void *owner, const TNotifySender &sender)
        {
            auto *self = static_cast<Owner *>(owner);
            if constexpr (std::is_invocable_v<decltype(Method), Owner *, const TNotifySender &>)
                std::invoke(Method, self, sender);
            else
                std::invoke(Method, self);
        }
    };

    Callback m_callback;
    void *m_owner;
};

// An ordered list of listeners. Duplicates are allowed: a listener added twice runs twice and
// must be removed twice.
class TMultiEvent
{
public:
    void Add(const TListener &listener);
    // Removes the first equal listener, if any; true when one was removed.
    bool Remove(const TListener &listener);
    // Removes every listener of that owner; the number removed.
    int RemoveOwner(const void *owner);
    // Calls every listener with the sender, in the order they were added.
    void Fire(const TNotifySender &sender) const;
    bool Contains(const TListener &listener) const;
    const std::vector<TListener> &Listeners() const { return m_listeners; }
    int Count() const { return int(m_listeners.size()); }
    bool IsEmpty() const { return m_listeners.empty(); }

private:
    std::vector<TListener> m_listeners;
};

} // namespace veltaro
