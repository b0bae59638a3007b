#pragma once

#include "treportpanel.h"

namespace veltaro {

// The report of one plan year under the "Ventas" node: the pair of monthly sales tables of the
// year (units and money). Its caption is "Año" and the year's label, which follows the plan's
// start month and year.
class TRptSalesPanel : public TReportPanel
{
    Q_OBJECT

public:
    TRptSalesPanel(WorkspaceContext &ctx, QList<int> tables);

    QString GetCaption() const override;
    int year() const { return m_year; }

private:
    int m_year;
};

} // namespace veltaro
