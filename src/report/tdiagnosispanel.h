#pragma once

#include "treportpanel.h"

namespace veltaro {

struct Finding;

// The report node "Diagnóstico del plan": the diagnosis table like any other result table, and a
// click on one of a finding's lines opens the data panel where what it points at is changed.
class TDiagnosisPanel : public TReportPanel
{
    Q_OBJECT

public:
    TDiagnosisPanel(WorkspaceContext &ctx, QList<int> tables, QString caption);

    // The finding shown on that row of the table view (its caption row counted); none for the
    // header, the summary or a chart.
    const Finding *findingAtViewRow(int viewRow) const;
    // Opens the data panel of the finding on that row; false when the row has none.
    bool openFinding(int viewRow);
};

} // namespace veltaro
