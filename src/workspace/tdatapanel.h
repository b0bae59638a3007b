#pragma once

#include "datagrid.h"
#include "temptypanel.h"

#include <functional>

class QSplitter;

class QAction;
class QAbstractItemView;

namespace veltaro {

// Base of the data-entry panels: the toolbar "Datos" with the data print preview, the common
// look of the grids, month captions, and leaving only when every pending edit could be posted.
// The tag (1–7) tells the print preview what to print.
class TDataPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    TDataPanel(WorkspaceContext &ctx, int tag);

    int tag() const { return m_tag; }

    // The common look of every data grid: columns fill the width, navigator with insert
    // ("Nuevo"), delete ("Eliminar") and cancel ("Cancelar"), Enter moves to the next cell, no
    // new-item row, no sorting or filtering by column.
    void ConfigureGridView(TDataGrid *grid);
    // Columns of fields "Mes1" … "Mes12" are captioned with the short month names of the plan.
    void SetMonthCaptions(TDataGrid *grid);

    bool CanLeave() override;
    void ShowIn(QWidget *host) override;
    void HidePanel() override;

    QAction *PrintData() const { return m_printData; }
    QAction *ExpandRows() const { return m_expandRows; }
    QAction *CollapseRows() const { return m_collapseRows; }
    void setMasterView(QAbstractItemView *view) { m_masterView = view; }
    QAbstractItemView *MasterView() const { return m_masterView; }

    // Whether a printer is installed; tests replace it.
    static void setPrinterCheck(std::function<bool()> check);
    static bool hasPrinter();

    // Expands (collapses) every row of the master view with its detail levels.
    virtual void ExpandAll();
    virtual void CollapseAll();

protected:
    // A grid over a table with the common look, owned by the content area.
    TDataGrid *addGrid(PlanTable &table, QList<GridColumn> columns);
    // A vertical splitter filling the content area, for panels of several grids.
    QSplitter *addSplitter();
    // While the panel is on show the detail table shows only the rows of the master's current
    // row (new rows get its key).
    void linkDetail(PlanTable &detail, PlanTable &master, const QString &field);
    // Posts the pending edits of the detail tables; false when one was refused (its message is
    // in the help bar), so the master grid stays on its row.
    bool settleDetails();
    // A grid whose rows the data rules make: no insert, no delete, no navigator.
    static void fixRows(TDataGrid *grid);
    // The actions "Expandir" and "Contraer" on the "Datos" toolbar, after a separator.
    void addExpandActions();

private:
    void printDataExecute();

    struct DetailLink
    {
        PlanTable *detail;
        PlanTable *master;
        QString field;
    };
    QList<DetailLink> m_links;

    int m_tag;
    QAction *m_printData;
    QAction *m_expandRows;
    QAction *m_collapseRows;
    QAbstractItemView *m_masterView = nullptr;
};

} // namespace veltaro
