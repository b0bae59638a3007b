#pragma once

#include "plantablemodel.h"
#include "workspacecontext.h"

#include <QTableView>
#include <QWidget>

class QAction;
class QToolBar;

namespace veltaro {

class GridDelegate;

// The table view of a data grid: Enter moves to the next cell and from the last cell of a row
// to the first of the next.
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

Q_SIGNALS:
    void insertRequested();
    void deleteRequested();
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A data grid: a navigator (insert, delete, cancel; optionally move up and down) over a table
// view bound to one table object. The grid's current row is the table's current row.
class TDataGrid : public QWidget
{
    Q_OBJECT

public:
    TDataGrid(WorkspaceContext &ctx, PlanTable &table, QList<GridColumn> columns, QWidget *parent = nullptr);

    PlanTableModel *model() const { return m_model; }
    GridView *view() const { return m_view; }
    PlanTable &table() const { return m_model->table(); }
    QToolBar *navigator() const { return m_navigator; }

    // The navigator's previous and next buttons, shown as move-up and move-down buttons.
    void setMoveButtons(bool on, const QString &upHint = QStringLiteral("Subir una línea"),
                        const QString &downHint = QStringLiteral("Bajar una línea"));
    void setNewItemRow(bool on) { m_model->setNewItemRow(on); }
    // Ask before deleting a row ("¿Está seguro de querer eliminar el registro actual?").
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    void setInsertEnabled(bool on);
    void setDeleteEnabled(bool on);
    void setNavigatorVisible(bool on);
    // Applies the widths of the columns (0: the column takes a share of the free width).
    void applyColumnWidths();

    void insertRow();
    void deleteRow();
    void cancelRow();

Q_SIGNALS:
    void moveUpRequested();
    void moveDownRequested();

private:
    void followTable();
    void onViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void editFirstCell(int row);

    WorkspaceContext &m_ctx;
    PlanTableModel *m_model;
    GridView *m_view;
    GridDelegate *m_delegate;
    QToolBar *m_navigator;
    QAction *m_actInsert;
    QAction *m_actDelete;
    QAction *m_actCancel;
    QAction *m_actUp;
    QAction *m_actDown;
    bool m_confirmDelete = true;
    bool m_syncing = false;
};

} // namespace veltaro
