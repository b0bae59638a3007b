/*
 * A report panel whose table lists diagnostic findings. Clicking a row maps the view row to a
 * finding and, when that finding names a data panel, asks the workspace context's callback to open
 * it.
 */
#include "tdiagnosispanel.h"

#include "tdiagnostico.h"
#include "ttableview.h"
#include "workspacecontext.h"

namespace veltaro {

TDiagnosisPanel::TDiagnosisPanel(WorkspaceContext &ctx, QList<int> tables, QString caption)
    : TReportPanel(ctx, std::move(tables), std::move(caption))
{
    tableView()->setToolTip(QStringLiteral("Pulse una comprobación para abrir la pantalla de datos donde se cambia"));
    connect(tableView(), &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { openFinding(index.row()); });
}

const Finding *TDiagnosisPanel::findingAtViewRow(int viewRow) const
{
    if (currentIsChart())
        return nullptr;
    auto *table = dynamic_cast<TDiagnostico *>(currentTable());
    if (!table)
        return nullptr;
    // When the model shows a title row, view row 0 is the title, so view row 3 maps to finding 2.
    const int displayRow = viewRow - (tableView()->tableModel()->hasTitle() ? 1 : 0);
    return table->findingAtRow(displayRow);
}

bool TDiagnosisPanel::openFinding(int viewRow)
{
    const Finding *finding = findingAtViewRow(viewRow);
    // Returns false when no finding is found, when the finding names no panel, or when the context
    // has no callback to open panels.
    if (!finding || finding->panel == DataPanel::None || !context().showDataPanel)
        return false;
    context().showDataPanel(int(finding->panel));
    return true;
}

} // namespace veltaro
