#pragma once

#include "planviability.h"

#include <array>
#include <memory>
#include <optional>

namespace veltaro {

class Tdtm;
class TEngine;

// The viability analysis of the open plan, for its result tables: the settings stored in the
// plan and the outcome of each scenario. The realistic scenario is the plan's own engine (its
// figures are those of every statement); the pessimistic and the optimistic ones are full
// recalculations of the plan by engines of their own, with the scenario's adjustments applied
// to the figures and never to the stored rows. Worked out on first request after a change and
// kept until the next; the tables manager owns it.
class ViabilityScenarios
{
public:
    explicit ViabilityScenarios(Tdtm &dtm);
    ~ViabilityScenarios();
    ViabilityScenarios(const ViabilityScenarios &) = delete;
    ViabilityScenarios &operator=(const ViabilityScenarios &) = delete;

    // The plan changed: everything is worked out again on the next request.
    void invalidate();
    // The plan is closing or its tables are rebuilt: the scenarios' engines go too.
    void free();

    // The settings as the plan stores them. Values out of range (a damaged file) throw a
    // CalcError with the Spanish sentence that names the value.
    const ViabilitySettings &settings();
    // A scenario's outcome; `plan` is the plan's own engine, recalculated.
    const ScenarioOutcome &outcome(Scenario scenario, const TEngine &plan);

private:
    Tdtm &m_dtm;
    std::optional<ViabilitySettings> m_settings;
    std::array<std::unique_ptr<TEngine>, 3> m_engines;
    std::array<std::optional<ScenarioOutcome>, 3> m_outcomes;
};

// Writes the settings into the plan's Empresa row through the data module (so that the plan
// is marked modified and the tables are recalculated). Values out of range are refused with
// the Spanish sentence of ViabilitySettings::problem, and nothing changes.
void storeViabilitySettings(Tdtm &dtm, const ViabilitySettings &settings);

} // namespace veltaro
