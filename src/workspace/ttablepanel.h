#pragma once

#include "tdatapanel.h"

class QSplitter;

namespace veltaro {

// A data panel made of plain grids over plan tables, one above the other: the form of the
// data-entry panels that have no layout of their own yet.
class TTablePanel : public TDataPanel
{
    Q_OBJECT

public:
    TTablePanel(WorkspaceContext &ctx, int tag, const QString &caption, int imageIndex, int helpContext);

    // A grid below the previous ones; a detail grid follows the current row of its master.
    TDataGrid *addTableGrid(PlanTable &table, QList<GridColumn> columns, const QString &title = {});

    // The panels of the data group other than the basic data panel, by tag (2–7).
    static TTablePanel *createForTag(WorkspaceContext &ctx, int tag);

private:
    QSplitter *m_splitter;
};

} // namespace veltaro
