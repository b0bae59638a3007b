/*
 * Chooses which panel class to build for a tree node or a data tag and returns it owned by the
 * caller; every panel receives the same WorkspaceContext.
 */
#include "panelfactory.h"
#include "tablecatalogue.h"
#include "tbrowserpanel.h"
#include "tdiagnosispanel.h"
#include "texpensespanel.h"
#include "tinvestmentpanel.h"
#include "tproductspanel.h"
#include "tricheditpanel.h"
#include "treportpanel.h"
#include "trptcashpanel.h"
#include "trptsalespanel.h"
#include "tsalespanel.h"
#include "tworkerspanel.h"
#include "tviabilitypanel.h"

namespace veltaro {

// Tags outside 2–7 give a null pointer, which the caller must check.
std::unique_ptr<TEmptyPanel> createDataPanel(WorkspaceContext &ctx, int tag)
{
    switch (tag) {
    case 2: return std::make_unique<TProductsPanel>(ctx);
    case 3: return std::make_unique<TSalesPanel>(ctx);
    case 4: return std::make_unique<TExpensesPanel>(ctx);
    case 5: return std::make_unique<TWorkersPanel>(ctx);
    case 6: return std::make_unique<TInvestmentPanel>(ctx);
    case 7: return std::make_unique<TFundingPanel>(ctx);
    default: return nullptr;
    }
}

// The checks run in order, so a list holding both 31 and 39 gets the viability panel; any other
// list gets the plain report panel.
std::unique_ptr<TEmptyPanel> createReportPanel(WorkspaceContext &ctx, const QList<int> &tables, const QString &caption)
{
    // The viability analysis has its scenario settings besides the usual toolbars.
    if (tables.contains(31))
        return std::make_unique<TViabilityPanel>(ctx, tables, caption);
    // A finding of the diagnosis opens the data panel where it is changed.
    if (tables.contains(39))
        return std::make_unique<TDiagnosisPanel>(ctx, tables, caption);
    return std::make_unique<TReportPanel>(ctx, tables, caption);
}

std::unique_ptr<TEmptyPanel> createYearPanel(WorkspaceContext &ctx, const QList<int> &tables, int)
{
    // Only the first table's catalogue kind decides: monthly cash flow gives the cash panel, while
    // an empty list, an unknown table or any other kind gives the sales panel.
    const TableCatalogueEntry *e = tables.isEmpty() ? nullptr : catalogueEntry(tables.first());
    if (e && e->kind == TableKind::MonthlyCashFlow)
        return std::make_unique<TRptCashPanel>(ctx, tables);
    return std::make_unique<TRptSalesPanel>(ctx, tables);
}

// Chapter and link panels take their key as given, with no check here.
std::unique_ptr<TEmptyPanel> createChapterPanel(WorkspaceContext &ctx, int chapterId)
{
    return std::make_unique<TRichEditPanel>(ctx, chapterId);
}

std::unique_ptr<TEmptyPanel> createLinkPanel(WorkspaceContext &ctx, const QString &linkKey, const QString &caption)
{
    return std::make_unique<TBrowserPanel>(ctx, linkKey, caption);
}

} // namespace veltaro
