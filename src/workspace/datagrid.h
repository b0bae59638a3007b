#pragma once

#include "plantablemodel.h"
#include "workspacecontext.h"

#include <QTableView>
#include <QWidget>

#include <functional>

class QAction;
class QToolBar;

namespace veltaro {

class GridDelegate;
class GroupedRowsModel;

// The table view of a data grid: Enter moves to the next cell and from the last cell of a row
// to the first of the next; a click on a group's caption row opens or closes the group.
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
    void groupClicked(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// A strip under a grid that shows totals under their columns (the sum of the amounts, the
// number of lines), following the columns as they are resized or scrolled.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    explicit GridFooter(GridView *view, QWidget *parent = nullptr);
    void addItem(int column, std::function<QString()> text);
    // The text shown under a column; empty when it has none.
    QString textOf(int column) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Item
    {
        int column;
        std::function<QString()> text;
    };
    GridView *m_view;
    QList<Item> m_items;
};

// A data grid: a navigator (insert, delete, cancel; optionally move up and down) over a table
// view bound to one table object. The grid's current row is the table's current row. Rows may
// be grouped by a field (the plan year), and a footer may show totals.
class TDataGrid : public QWidget
{
    Q_OBJECT

public:
    TDataGrid(WorkspaceContext &ctx, PlanTable &table, QList<GridColumn> columns, QWidget *parent = nullptr);

    PlanTableModel *model() const { return m_model; }
    GridView *view() const { return m_view; }
    PlanTable &table() const { return m_model->table(); }
    QToolBar *navigator() const { return m_navigator; }
    GridFooter *footer() const { return m_footer; }

    // The navigator's previous and next buttons, shown as move-up and move-down buttons.
    void setMoveButtons(bool on, const QString &upHint = QStringLiteral("Subir una línea"),
                        const QString &downHint = QStringLiteral("Bajar una línea"));
    void setNewItemRow(bool on) { m_model->setNewItemRow(on); }
    // Ask before deleting a row ("¿Está seguro de querer eliminar el registro actual?"). A row
    // that takes other rows with it is always asked about, saying what goes with it.
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // Asked before a row is deleted (after the grid's own question): false keeps the row.
    void setDeleteCheck(std::function<bool()> check) { m_deleteCheck = std::move(check); }
    // Asked before the grid moves to another row: false keeps it where it is (a pending edit
    // of a detail grid that was refused).
    void setRowChangeGuard(std::function<bool()> guard) { m_rowGuard = std::move(guard); }
    void setInsertEnabled(bool on);
    void setDeleteEnabled(bool on);
    bool insertEnabled() const;
    bool deleteEnabled() const;
    void setNavigatorVisible(bool on);
    // Applies the widths of the columns (0: the column takes a share of the free width).
    void applyColumnWidths();
    // Widens the columns of a fixed width whose caption or cells on show need more room.
    void fitColumnsToContents();
    void setColumnVisible(const QString &field, bool visible);
    bool isColumnVisible(const QString &field) const;

    // Groups the rows by a field, each group captioned by the function.
    void setGrouping(const QString &field, std::function<QString(int key)> caption);
    GroupedRowsModel *grouping() const { return m_grouping; }
    void expandAll();
    void collapseAll();

    // A footer item under the column of the field (or the computed column of that caption).
    void addFooter(const QString &column, std::function<QString()> text);
    // The sum of an amount field over the rows the grid shows, as money.
    void addFooterSum(const QString &field);

    // Grid row of a row of the table's view (-1 when it is in a closed group) and back.
    int gridRowOf(int modelRow) const;
    int modelRowOf(int gridRow) const;
    // The model index of the grid (grouped or not) for a row of the table's view and a column.
    QModelIndex gridIndex(int modelRow, int column) const;

    void insertRow();
    void deleteRow();
    void cancelRow();

Q_SIGNALS:
    void moveUpRequested();
    void moveDownRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followTable();
    void onViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void editFirstCell(int row);
    void applySpans();

    WorkspaceContext &m_ctx;
    PlanTableModel *m_model;
    GroupedRowsModel *m_grouping = nullptr;
    GridView *m_view;
    GridDelegate *m_delegate;
    GridFooter *m_footer;
    QToolBar *m_navigator;
    QAction *m_actInsert;
    QAction *m_actDelete;
    QAction *m_actCancel;
    QAction *m_actUp;
    QAction *m_actDown;
    // The rows whose texts a column is widened for: a plan's lists are short, and a long grid
    // is not measured row by row.
    static constexpr int MaxFittedRows = 500;
    bool m_fitPending = false;
    bool m_confirmDelete = true;
    bool m_syncing = false;
    std::function<bool()> m_deleteCheck;
    std::function<bool()> m_rowGuard;
};

} // namespace veltaro
