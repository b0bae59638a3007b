#pragma once

#include "tdatapanel.h"

namespace veltaro {

// The basic data panel: products and services, distribution channels, market segments and
// sales zones, each in its own grid, two by two, with buttons that move a row up or down in
// the list's order (`Orden`).
class TBasicDataPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TBasicDataPanel(WorkspaceContext &ctx);

    void ShowIn(QWidget *host) override;

    TDataGrid *productsGrid() const { return m_products; }
    TDataGrid *channelsGrid() const { return m_channels; }
    TDataGrid *segmentsGrid() const { return m_segments; }
    TDataGrid *zonesGrid() const { return m_zones; }

    // Exchanges the current row with the previous (next) one by their `Orden`; the moved row
    // stays current. Nothing happens at the first (last) row. Both posts succeed or neither.
    static void MoveUp(PlanTable &table, TUserMessages &messages);
    static void MoveDown(PlanTable &table, TUserMessages &messages);

    // Two by two with a gap of 4 pixels.
    void LayoutGrids();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDataGrid *makeGrid(PlanTable &table, QList<GridColumn> columns);

    TDataGrid *m_products;
    TDataGrid *m_channels;
    TDataGrid *m_segments;
    TDataGrid *m_zones;
};

} // namespace veltaro
