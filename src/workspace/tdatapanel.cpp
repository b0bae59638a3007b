/*
 * Shared behaviour of the data-entry panels: a "Datos" toolbar whose print-preview action opens a
 * dialog given the panel's tag, optional expand and collapse actions that act on a master tree
 * view, the common grid setup and month-named columns. Master–detail pairs registered with
 * linkDetail are bound only while the panel is shown: ShowIn sets each detail's master link,
 * HidePanel clears it, and settleDetails posts pending detail edits before the master row may
 * change. Leaving the panel is allowed only when pending plan edits settle and the base class
 * agrees.
 */
#include "tdatapanel.h"
#include "tfrmprintdata.h"

#include <QAction>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace veltaro {

namespace {
std::function<bool()> &printerCheck()
{
    // One process-wide override; while it is empty, hasPrinter asks Qt for the installed printers.
    static std::function<bool()> check;
    return check;
}
} // namespace

void TDataPanel::setPrinterCheck(std::function<bool()> check)
{
    printerCheck() = std::move(check);
}

bool TDataPanel::hasPrinter()
{
    // A check that has been set replaces the printer query entirely.
    if (printerCheck())
        return printerCheck()();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

TDataPanel::TDataPanel(WorkspaceContext &ctx, int tag) : TEmptyPanel(ctx), m_tag(tag)
{
    m_printData = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              QStringLiteral("Vista preliminar"), this);
    m_printData->setStatusTip(QStringLiteral("Vista preliminar de los datos actuales"));
    m_printData->setToolTip(m_printData->statusTip());
    m_expandRows = new QAction(QStringLiteral("Expandir"), this);
    m_expandRows->setStatusTip(QStringLiteral("Expandir todas las líneas"));
    m_collapseRows = new QAction(QStringLiteral("Contraer"), this);
    m_collapseRows->setStatusTip(QStringLiteral("Contraer todas las líneas"));
    connect(m_printData, &QAction::triggered, this, &TDataPanel::printDataExecute);
    connect(m_expandRows, &QAction::triggered, this, &TDataPanel::ExpandAll);
    connect(m_collapseRows, &QAction::triggered, this, &TDataPanel::CollapseAll);
    // When no earlier toolbar exists this becomes the panel's first toolbar, which
    // addExpandActions relies on by taking ToolBars().constFirst().
    QToolBar *tb = AddToolBar(QStringLiteral("Datos"), false);
    tb->addAction(m_printData);
}

void TDataPanel::ExpandAll()
{
    // Does nothing unless the view given to setMasterView is a tree view; a plain table or no view
    // at all is left untouched.
    if (auto *tree = qobject_cast<QTreeView *>(m_masterView))
        tree->expandAll();
}

void TDataPanel::CollapseAll()
{
    if (auto *tree = qobject_cast<QTreeView *>(m_masterView))
        tree->collapseAll();
}

void TDataPanel::fixRows(TDataGrid *grid)
{
    grid->setInsertEnabled(false);
    grid->setDeleteEnabled(false);
    grid->setNavigatorVisible(false);
}

void TDataPanel::addExpandActions()
{
    // Needs at least one toolbar, which the constructor always adds.
    QToolBar *tb = ToolBars().constFirst();
    tb->addSeparator();
    tb->addAction(m_expandRows);
    tb->addAction(m_collapseRows);
}

void TDataPanel::linkDetail(PlanTable &detail, PlanTable &master, const QString &field)
{
    // Links are only recorded here and bound in ShowIn, so one registered while the panel is on
    // show takes effect at the next show.
    m_links.append({&detail, &master, field});
}

bool TDataPanel::settleDetails()
{
    for (const DetailLink &l : m_links) {
        PlanTable &t = *l.detail;
        // Tables not in an editing state have nothing to post and are skipped.
        if (!t.isEditing())
            continue;
        // Stops at the first refused post, so later detail tables keep their edits and the caller
        // keeps the master row.
        if (!runGuarded(*context().messages, [&] { t.checkBrowseMode(); }))
            return false;
    }
    return true;
}

void TDataPanel::ShowIn(QWidget *host)
{
    for (const DetailLink &l : m_links)
        l.detail->setMasterLink(l.master, l.field, l.field);
    TEmptyPanel::ShowIn(host);
}

void TDataPanel::HidePanel()
{
    TEmptyPanel::HidePanel();
    for (const DetailLink &l : m_links)
        if (l.detail->masterTable() == l.master)
            l.detail->clearMasterLink();
}

bool TDataPanel::CanLeave()
{
    Tdtm &dtm = *context().dtm;
    // When pending edits cannot be settled, the base check is never consulted.
    return settlePendingEdits(dtm) && TEmptyPanel::CanLeave();
}

void TDataPanel::ConfigureGridView(TDataGrid *grid)
{
    grid->setMoveButtons(false);
    grid->setNewItemRow(false);
    grid->setNavigatorVisible(true);
    grid->view()->setSortingEnabled(false);
    grid->applyColumnWidths();
}

void TDataPanel::SetMonthCaptions(TDataGrid *grid)
{
    // Example: a column with field "Mes3" gets MonthName(3, cal) as its caption; fields such as
    // "Mes" or "Mes3a" do not match and keep their captions.
    static const QRegularExpression mes(QStringLiteral("^Mes(\\d+)$"));
    const PlanCalendar cal = planCalendar(*context().dtm);
    PlanTableModel *m = grid->model();
    for (int c = 0; c < m->columns().size(); ++c) {
        const QRegularExpressionMatch match = mes.match(m->columns().at(c).field);
        if (match.hasMatch())
            m->setColumnCaption(c, MonthName(match.captured(1).toInt(), cal));
    }
}

QSplitter *TDataPanel::addSplitter()
{
    auto *splitter = new QSplitter(Qt::Vertical, contentArea());
    // Panes cannot be dragged down to zero height, so no grid can vanish in the splitter.
    splitter->setChildrenCollapsible(false);
    // Installs the content area's layout, so a panel using this must not install another one
    // there.
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(splitter);
    return splitter;
}

TDataGrid *TDataPanel::addGrid(PlanTable &table, QList<GridColumn> columns)
{
    // The content area parents the grid; callers may still move it into splitters or boxes.
    auto *grid = new TDataGrid(context(), table, std::move(columns), contentArea());
    ConfigureGridView(grid);
    return grid;
}

void TDataPanel::printDataExecute()
{
    // Run through runGuarded with the panel's messages, like settleDetails; here its result is not
    // used.
    runGuarded(*context().messages, [&] {
        TfrmPrintData dlg(context(), GetCaption(), m_tag, window());
        dlg.exec();
    });
}

} // namespace veltaro
