#pragma once

#include <functional>

namespace veltaro {

// The steps of saving a plan file, in order: the new archive is created beside the plan,
// written, flushed to disk; then the plan becomes the ".bak" (the old backup is set aside
// first) and the new archive takes the plan's name.
enum class SaveStep { CreateTemporary, Write, Flush, RenameBackup, RenameIntoPlace };

// Fault injection for the tests of saving: while a hook is set, a step for which it returns
// true fails as if the system had refused it. No hook is set in the programs.
void setSaveFaultHook(std::function<bool(SaveStep)> hook);
// Whether the hook makes this step fail.
bool saveStepFails(SaveStep step);

} // namespace veltaro
