#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

namespace veltaro {

// One change of the plan as the user sees it: its name for the menu ("cambio de «Venta» en
// Camisetas") and the changeset that holds it, every cascade of the data rules included.
struct HistoryStep
{
    QString name;
    QByteArray changeset;
};

// The steps that undo and redo walk: those done (the last one is undone first) and those undone
// (the last one undone is redone first). A new step forgets the undone ones. The oldest steps
// go beyond the limit. It also remembers where the plan was last saved, so that undoing back
// to that point tells the plan is as saved.
class PlanHistory
{
public:
    static constexpr int MaxSteps = 200;

    void push(HistoryStep step);
    void clear();

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < int(m_steps.size()); }
    // The step the next undo (redo) applies; only while canUndo (canRedo).
    const HistoryStep &nextUndo() const { return m_steps.at(size_t(m_position - 1)); }
    const HistoryStep &nextRedo() const { return m_steps.at(size_t(m_position)); }
    // Record that the next undo (redo) has been applied.
    void undone() { --m_position; }
    void redone() { ++m_position; }
    int undoCount() const { return m_position; }
    int redoCount() const { return int(m_steps.size()) - m_position; }

    // The plan was saved (or opened) as it is now.
    void markSaved() { m_saved = m_position; }
    // The plan changed in a way the history does not hold: no undo brings it back to how it
    // was saved.
    void forgetSaved() { m_saved = Unreachable; }
    bool atSaved() const { return m_position == m_saved; }

private:
    static constexpr int Unreachable = -1;

    std::deque<HistoryStep> m_steps;
    int m_position = 0;
    int m_saved = 0;
};

} // namespace veltaro
