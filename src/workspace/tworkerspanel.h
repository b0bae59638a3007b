#pragma once

#include "tdatapanel.h"

class QTabWidget;

namespace veltaro {

// "Personal": the departments, and for the current one its positions (gross salary, social
// security and withholding), the headcount of each position month by month grouped by plan
// year, and the yearly growth of its staff when staff is entered for the first year only.
class TWorkersPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TWorkersPanel(WorkspaceContext &ctx);
    ~TWorkersPanel() override;

    void ShowIn(QWidget *host) override;
    void ExpandAll() override;
    void CollapseAll() override;

    // The tab "Evolución de personal" is shown exactly while `PersonalAnual` is false.
    void UpdateStaffGrowthTab();
    // The twelve month columns of the staff grid follow the plan's start month.
    void UpdateMonthCaptions();

    TDataGrid *departmentsGrid() const { return m_departments; }
    TDataGrid *positionsGrid() const { return m_positions; }
    TDataGrid *staffGrid() const { return m_staff; }
    TDataGrid *growthGrid() const { return m_growth; }
    QTabWidget *tabs() const { return m_tabs; }
    bool staffGrowthTabVisible() const;

private:
    TDataGrid *m_departments;
    TDataGrid *m_positions;
    TDataGrid *m_staff;
    TDataGrid *m_growth;
    QTabWidget *m_tabs;
    int m_growthTab = -1;
};

} // namespace veltaro
