/*
 * Works out the viability settings and the outcome of each scenario, keeps them until the plan
 * changes, and writes new settings back into the plan. settings() reads and checks the stored
 * values once, and outcome() relies on it. outcome() then builds each scenario's result, either
 * from the plan's own figures or from an engine of its own run with that scenario's adjustments.
 * Results stay cached until invalidate() or free() clears them. storeViabilitySettings checks the
 * values before touching the Empresa row and cancels the edit if any write fails.
 */
#include "viabilityscenarios.h"

#include "calcerror.h"
#include "tdtm.h"
#include "plantable.h"
#include "tengine.h"

namespace veltaro {

ViabilityScenarios::ViabilityScenarios(Tdtm &dtm) : m_dtm(dtm) {}

ViabilityScenarios::~ViabilityScenarios() = default;

void ViabilityScenarios::invalidate()
{
    // Dropping the settings as well as the outcomes makes the next outcome() read them again, so a
    // stored change of rate or adjustments reaches every scenario.
    m_settings.reset();
    for (auto &outcome : m_outcomes)
        outcome.reset();
}

void ViabilityScenarios::free()
{
    invalidate();
    // The scenario engines survive invalidate(), so a later request reuses them; only free()
    // releases them.
    for (auto &engine : m_engines)
        engine.reset();
}

const ViabilitySettings &ViabilityScenarios::settings()
{
    if (!m_settings) {
        ViabilitySettings s = ViabilitySettings::read(m_dtm.database());
        // The settings are cached only when valid: a failing read leaves m_settings empty, so
        // every later call reads them again and throws again.
        if (const QString problem = s.problem(); !problem.isEmpty())
            throw CalcError(problem);
        m_settings = s;
    }
    return *m_settings;
}

const ScenarioOutcome &ViabilityScenarios::outcome(Scenario scenario, const TEngine &plan)
{
    // The Scenario value indexes both arrays of three, so each scenario has its own cached outcome
    // and its own engine.
    const size_t k = size_t(scenario);
    if (m_outcomes[k])
        return *m_outcomes[k];
    const ViabilitySettings &s = settings();
    const ScenarioAdjustments adjustments = s.adjustments(scenario);
    // A scenario without adjustments gives the same figures as the plan, so it reuses the plan's
    // figures rather than running a second engine.
    if (scenario == Scenario::Realistic || adjustments.isNone()) {
        // The plan as entered: the very figures the statements lay out.
        m_outcomes[k] = scenarioOutcome(scenario, adjustments, plan.Figures(), s.discountRate);
    } else {
        std::unique_ptr<TEngine> &engine = m_engines[k];
        if (!engine)
            engine = std::make_unique<TEngine>(m_dtm);
        engine->setAdjustments(adjustments);
        engine->Refresh();
        m_outcomes[k] = scenarioOutcome(scenario, adjustments, engine->Figures(), s.discountRate);
    }
    return *m_outcomes[k];
}

void storeViabilitySettings(Tdtm &dtm, const ViabilitySettings &settings)
{
    if (const QString problem = settings.problem(); !problem.isEmpty())
        throw Error(problem);
    PlanTable &empresa = *dtm.tblEmpresa;
    empresa.checkBrowseMode();
    HistoryStepScope step(dtm.context(), QStringLiteral("escenarios del análisis de viabilidad"));
    empresa.first();
    empresa.edit();
    try {
        const std::pair<const char *, double> values[] = {
            {"TasaDescuento", settings.discountRate},
            {"EscPesUnidades", settings.pessimistic.units},
            {"EscPesPrecios", settings.pessimistic.prices},
            {"EscPesCostes", settings.pessimistic.costs},
            {"EscPesPersonal", settings.pessimistic.staffAndExpenses},
            {"EscOptUnidades", settings.optimistic.units},
            {"EscOptPrecios", settings.optimistic.prices},
            {"EscOptCostes", settings.optimistic.costs},
            {"EscOptPersonal", settings.optimistic.staffAndExpenses}};
        for (const auto &[field, value] : values)
            empresa.field(QString::fromUtf8(field)).setValue(value);
        empresa.post();
    } catch (...) {
        // Cancelling on any failure leaves the row as it was, and the exception still reaches the
        // caller.
        empresa.cancel();
        throw;
    }
}

} // namespace veltaro
