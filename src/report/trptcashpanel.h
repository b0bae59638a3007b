#pragma once

#include "treportpanel.h"

namespace veltaro {

// The report of one plan year under the "Cash flow" node: the monthly cash flow of the year. Its
// caption is "Año" and the year's label, which follows the plan's start month and year.
class TRptCashPanel : public TReportPanel
{
    Q_OBJECT

public:
    TRptCashPanel(WorkspaceContext &ctx, QList<int> tables);

    QString GetCaption() const override;
    int year() const { return m_year; }

private:
    int m_year;
};

} // namespace veltaro
