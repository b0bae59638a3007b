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

    // While the panel is on show the detail table follows the current row of the master.
    void linkDetail(PlanTable &detail, PlanTable &master, const QString &field);

    void ShowIn(QWidget *host) override;
    void HidePanel() override;

    // The panels of the data group other than the basic data panel, by tag (2–7).
    static TTablePanel *createForTag(WorkspaceContext &ctx, int tag);

private:
    struct DetailLink
    {
        PlanTable *detail;
        PlanTable *master;
        QString field;
    };
    QSplitter *m_splitter;
    QList<DetailLink> m_links;
};

} // namespace veltaro
