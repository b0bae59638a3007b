#pragma once

#include "planviability.h"
#include "treportpanel.h"

#include <functional>
#include <optional>

namespace veltaro {

// The report node "Análisis de viabilidad": the viability tables and charts like any other
// report node, and on its "Informes" toolbar the button "Escenarios…" that opens the settings
// of the analysis (TfrmEscenarios) and stores what the user accepts in the plan.
class TViabilityPanel : public TReportPanel
{
    Q_OBJECT

public:
    TViabilityPanel(WorkspaceContext &ctx, QList<int> tables, QString caption);

    // Opens the settings dialog and stores what it accepts; nothing changes when it is
    // cancelled. A value the plan refuses goes to the help bar or an error box.
    void editScenarios();

    // The dialog, replaceable by tests: the settings accepted, or none when cancelled.
    std::function<std::optional<ViabilitySettings>(const ViabilitySettings &current)> askSettings;
};

} // namespace veltaro
