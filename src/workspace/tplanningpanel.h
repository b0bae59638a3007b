#pragma once

#include "temptypanel.h"
#include "yearview.h"

class QAction;
class QLabel;

namespace veltaro {

// The yearly planner: a read-only year calendar with the plan's funding, instalments,
// investment payments and expenses, and buttons to move between the plan's years.
class TPlanningPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    explicit TPlanningPanel(WorkspaceContext &ctx);

    void ShowIn(QWidget *host) override;

    YearView *yearView() const { return m_view; }
    bool eventsBuilt() const { return m_built; }
    QAction *actPrevious() const { return m_previous; }
    QAction *actNext() const { return m_next; }

    void actPreviousExecute();
    void actNextExecute();

private:
    void updateButtons();

    YearView *m_view;
    QLabel *m_legend;
    QAction *m_previous;
    QAction *m_next;
    bool m_built = false;
};

} // namespace veltaro
