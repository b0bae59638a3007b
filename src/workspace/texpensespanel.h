#pragma once

#include "tdatapanel.h"

class QLabel;

namespace veltaro {

// "Gastos": the running expenses of the plan (amount, VAT, first month, payment term and how
// often they are paid), each with its yearly evolution, and below them the groups of expenses.
class TExpensesPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TExpensesPanel(WorkspaceContext &ctx);

    void ExpandAll() override;
    void CollapseAll() override;

    TDataGrid *expensesGrid() const { return m_expenses; }
    TDataGrid *evolutionGrid() const { return m_evolution; }
    TDataGrid *groupsGrid() const { return m_groups; }
    QString evolutionCaption() const;

private:
    void updateEvolutionCaption();

    TDataGrid *m_expenses;
    TDataGrid *m_evolution;
    TDataGrid *m_groups;
    QWidget *m_evolutionBox;
    QLabel *m_evolutionCaption;
};

} // namespace veltaro
