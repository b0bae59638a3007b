#pragma once

#include "tdatapanel.h"

class QLabel;
class QTabWidget;

namespace veltaro {

// "Ventas": the monthly sales of every price row (product, or product and member of the price
// dimension), grouped by plan year; a product sold in amounts is entered as money, the others
// in units. Under the current row, its yearly growth when sales are planned for the first year
// and grown by a percentage. Showing the panel creates the sales rows the prices lack.
class TSalesPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TSalesPanel(WorkspaceContext &ctx);
    ~TSalesPanel() override;

    void ShowIn(QWidget *host) override;
    void ExpandAll() override;
    void CollapseAll() override;

    // The growth level is shown exactly while sales are entered for the first year
    // (`VentasPor` "1").
    void UpdateGrowthLevel();

    TDataGrid *salesGrid() const { return m_sales; }
    TDataGrid *growthGrid() const { return m_growth; }
    bool growthLevelVisible() const;

private:
    void showMemberColumn();
    void updateGrowthCaption();

    TDataGrid *m_sales;
    TDataGrid *m_growth;
    QTabWidget *m_growthTabs;
    QWidget *m_growthBox;
    QLabel *m_growthCaption;
};

} // namespace veltaro
