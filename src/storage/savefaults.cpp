/*
 * Keeps one process-wide hook in a function-local static; while no hook is set, saveStepFails
 * always returns false.
 */
#include "savefaults.h"

namespace veltaro {

namespace {

std::function<bool(SaveStep)> &hook()
{
    static std::function<bool(SaveStep)> h;
    return h;
}

} // namespace

void setSaveFaultHook(std::function<bool(SaveStep)> h)
{
    hook() = std::move(h);
}

bool saveStepFails(SaveStep step)
{
    return hook() && hook()(step);
}

} // namespace veltaro
