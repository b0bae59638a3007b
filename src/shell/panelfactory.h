#pragma once

#include "temptypanel.h"

#include <QList>

#include <memory>

namespace veltaro {

// The data-entry panels of the data group after the basic data, by their tag (2–7): prices,
// sales, expenses, staff, investments, funding.
std::unique_ptr<TEmptyPanel> createDataPanel(WorkspaceContext &ctx, int tag);
// The panels that tree nodes create for result tables, chapters and links. They are created
// here so that the views of tables and chapters can be swapped without touching the tree.
std::unique_ptr<TEmptyPanel> createReportPanel(WorkspaceContext &ctx, const QList<int> &tables, const QString &caption);
// The panel of a plan year's monthly tables (sales or cash flow); its caption follows the
// plan's start month and year.
std::unique_ptr<TEmptyPanel> createYearPanel(WorkspaceContext &ctx, const QList<int> &tables, int year);
std::unique_ptr<TEmptyPanel> createChapterPanel(WorkspaceContext &ctx, int chapterId);
std::unique_ptr<TEmptyPanel> createLinkPanel(WorkspaceContext &ctx, const QString &linkKey, const QString &caption);

} // namespace veltaro
