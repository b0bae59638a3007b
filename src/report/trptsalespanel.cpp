/*
 * Builds the sales panel of one plan year, taking the year from the catalogue entry of its first
 * table, or year 1 when the entry is missing or has no positive year.
 */
#include "trptsalespanel.h"

#include "tablecatalogue.h"

namespace veltaro {

TRptSalesPanel::TRptSalesPanel(WorkspaceContext &ctx, QList<int> tables) : TReportPanel(ctx, tables, QString())
{
    const TableCatalogueEntry *e = tables.isEmpty() ? nullptr : catalogueEntry(tables.first());
    m_year = e && e->year > 0 ? e->year : 1;
    setImageIndex(12);
    setQuickHelp(8);
    setHelpContext(5201);
}

QString TRptSalesPanel::GetCaption() const
{
    return yearCaption(m_year);
}

} // namespace veltaro
