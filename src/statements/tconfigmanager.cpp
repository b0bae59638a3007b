/*
 * Edits raise a write flag and a notice flag; ApplyIfDirty clears the first after Save and
 * TakeChanged clears the second, so writing and re-rendering track edits separately.
 */
#include "tconfigmanager.h"

#include "tdtm.h"

namespace veltaro {

TConfigManager::TConfigManager(Tdtm &dtm, int id) : m_dtm(dtm), m_id(id) {}

void TConfigManager::MarkChanged()
{
    m_dirty = true;
    m_changed = true;
    m_dtm.MarkUnrecordedChange();
}

void TConfigManager::ApplyIfDirty()
{
    if (!m_dirty)
        return;
    Save();
    m_dirty = false;
}

bool TConfigManager::TakeChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

} // namespace veltaro
