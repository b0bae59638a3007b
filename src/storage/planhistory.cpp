#include "planhistory.h"

namespace veltaro {

void PlanHistory::push(HistoryStep step)
{
    if (m_saved > m_position)
        m_saved = Unreachable;
    m_steps.erase(m_steps.begin() + m_position, m_steps.end());
    m_steps.push_back(std::move(step));
    ++m_position;
    while (int(m_steps.size()) > MaxSteps) {
        m_steps.pop_front();
        --m_position;
        // The saved state was before the step that went: it can no longer be reached.
        m_saved = m_saved > 0 ? m_saved - 1 : Unreachable;
    }
}

void PlanHistory::clear()
{
    m_steps.clear();
    m_position = 0;
    m_saved = Unreachable;
}

} // namespace veltaro
