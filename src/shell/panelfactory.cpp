#include "panelfactory.h"
#include "tablecatalogue.h"
#include "tbrowserpanel.h"
#include "tricheditpanel.h"
#include "treportpanel.h"
#include "trptcashpanel.h"
#include "trptsalespanel.h"

namespace veltaro {

std::unique_ptr<TEmptyPanel> createReportPanel(WorkspaceContext &ctx, const QList<int> &tables, const QString &caption)
{
    return std::make_unique<TReportPanel>(ctx, tables, caption);
}

std::unique_ptr<TEmptyPanel> createYearPanel(WorkspaceContext &ctx, const QList<int> &tables, int)
{
    const TableCatalogueEntry *e = tables.isEmpty() ? nullptr : catalogueEntry(tables.first());
    if (e && e->kind == TableKind::MonthlyCashFlow)
        return std::make_unique<TRptCashPanel>(ctx, tables);
    return std::make_unique<TRptSalesPanel>(ctx, tables);
}

std::unique_ptr<TEmptyPanel> createChapterPanel(WorkspaceContext &ctx, int chapterId)
{
    return std::make_unique<TRichEditPanel>(ctx, chapterId);
}

std::unique_ptr<TEmptyPanel> createLinkPanel(WorkspaceContext &ctx, const QString &linkKey, const QString &caption)
{
    return std::make_unique<TBrowserPanel>(ctx, linkKey, caption);
}

} // namespace veltaro
