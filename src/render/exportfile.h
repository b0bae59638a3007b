#pragma once

#include "errors.h"

#include <QString>

#include <functional>

namespace veltaro {

// An export could not be written; the message says where and why.
class ExportError : public Error
{
public:
    using Error::Error;
};

// Writes a file so that a failure never leaves half a file under the chosen name: `write` fills
// a temporary file beside the target (same folder, so the final rename is atomic), which then
// replaces the target. A folder that cannot be written, a failed write or a failed rename
// throw ExportError with the Spanish sentence, after the temporary file is removed; `write`
// reports its own failures by throwing.
void writeFileSafely(const QString &target, const std::function<void(const QString &temporaryPath)> &write);

} // namespace veltaro
