#pragma once

#include "clicommands.h"

namespace veltaro::cli {

// Whether the export command draws (charts), so that it needs the off-screen windowing.
bool exportNeedsWindows(const QStringList &args);
int cmdExport(const QStringList &args, QTextStream &out);

} // namespace veltaro::cli
