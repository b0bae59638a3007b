#include "multievent.h"

#include <algorithm>

namespace veltaro {

void TMultiEvent::Add(const TListener &listener)
{
    m_listeners.push_back(listener);
}

bool TMultiEvent::Remove(const TListener &listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

bool TMultiEvent::Contains(const TListener &listener) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

int TMultiEvent::RemoveOwner(const void *owner)
{
    return int(std::erase_if(m_listeners, [owner](const TListener &l) { return l.owner() == owner; }));
}

void TMultiEvent::Fire(const TNotifySender &sender) const
{
    // A copy: a listener that removes itself (or another) while being told must not upset the
    // walk. Listeners are few, the copy is cheap.
    const std::vector<TListener> listeners = m_listeners;
    for (const TListener &l : listeners)
        l(sender);
}

} // namespace veltaro
