#pragma once

#include "errors.h"

namespace veltaro {

// A calculation met a row or a month it has no room for. Nothing in the engine catches it: it
// ends the running recalculation and reaches the view that started it.
class CalcError : public Error
{
public:
    using Error::Error;
};

} // namespace veltaro
