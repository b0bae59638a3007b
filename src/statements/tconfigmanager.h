#pragma once

namespace veltaro {

class Tdtm;

// A record of settings kept in the plan (the formatting of a kind of result table): loaded when
// it is made, edited in memory through setters that mark it Dirty (and Changed, and the plan
// modified), written back by ApplyIfDirty when the plan is saved.
class TConfigManager
{
public:
    TConfigManager(Tdtm &dtm, int id);
    virtual ~TConfigManager() = default;
    TConfigManager(const TConfigManager &) = delete;
    TConfigManager &operator=(const TConfigManager &) = delete;

    virtual void Load() = 0;
    virtual void Save() = 0;
    // Edited: Dirty and Changed, and the plan is modified.
    virtual void MarkChanged();

    // Writes the record when it was edited since the last write.
    void ApplyIfDirty();
    // Whether it was edited since the last time someone asked; asking clears it (a chapter
    // re-renders its tables whose formatting changed).
    bool TakeChanged();

    int Id() const { return m_id; }
    bool Dirty() const { return m_dirty; }
    bool Changed() const { return m_changed; }

protected:
    Tdtm &m_dtm;

private:
    int m_id;
    bool m_dirty = false;
    bool m_changed = false;
};

} // namespace veltaro
