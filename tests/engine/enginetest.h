#pragma once

#include "calccontext.h"
#include "planfixture.h"
#include "quantity.h"
#include "tengine.h"

#include <QtTest>

#include <memory>

// Shared by the engine's tests: amounts and quantities written as text, and a fixture plan
// recalculated by a whole engine.
namespace veltaro::test {

inline Money M(const char *text)
{
    return PlanFixture::money(text);
}

inline Quantity Q(const char *text)
{
    return Quantity::fromRaw(PlanFixture::money(text).raw());
}

// The engine of a fixture plan after a full recalculation.
inline std::unique_ptr<TEngine> recalculated(PlanFixture &f)
{
    auto engine = std::make_unique<TEngine>(f.dtm());
    engine->Refresh();
    return engine;
}

} // namespace veltaro::test

Q_DECLARE_METATYPE(std::vector<veltaro::Money>)
