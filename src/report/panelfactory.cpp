/*
 * Creates the panels that the report workspace shows, each handed back as an owned TEmptyPanel
 * pointer: table panels with a caption or for one year, a chapter's text, or a browser panel for a
 * link key.
 */
#include "panelfactory.h"
#include "tbrowserpanel.h"
#include "tchaptertextpanel.h"
#include "ttablecaptionpanel.h"

namespace veltaro {

std::unique_ptr<TEmptyPanel> createReportPanel(WorkspaceContext &ctx, const QList<int> &tables, const QString &caption)
{
    // The last argument is the year. Here it is 0 with the caption given, while createYearPanel
    // passes an empty caption and a real year.
    return std::make_unique<TTableCaptionPanel>(ctx, tables, caption, 0);
}

std::unique_ptr<TEmptyPanel> createYearPanel(WorkspaceContext &ctx, const QList<int> &tables, int year)
{
    return std::make_unique<TTableCaptionPanel>(ctx, tables, QString(), year);
}

std::unique_ptr<TEmptyPanel> createChapterPanel(WorkspaceContext &ctx, int chapterId)
{
    return std::make_unique<TChapterTextPanel>(ctx, chapterId);
}

std::unique_ptr<TEmptyPanel> createLinkPanel(WorkspaceContext &ctx, const QString &linkKey, const QString &caption)
{
    return std::make_unique<TBrowserPanel>(ctx, linkKey, caption);
}

} // namespace veltaro
