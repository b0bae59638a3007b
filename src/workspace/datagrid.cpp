#include "datagrid.h"
#include "griddelegate.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace veltaro {

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSortingEnabled(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(22);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(40);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
            if (next.isValid())
                setCurrentIndex(next);
            return;
        }
        case Qt::Key_Insert:
            Q_EMIT insertRequested();
            return;
        case Qt::Key_Delete:
            if (event->modifiers() & Qt::ControlModifier) {
                Q_EMIT deleteRequested();
                return;
            }
            break;
        case Qt::Key_Escape:
            Q_EMIT cancelRequested();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

TDataGrid::TDataGrid(WorkspaceContext &ctx, PlanTable &table, QList<GridColumn> columns, QWidget *parent)
    : QWidget(parent), m_ctx(ctx)
{
    m_model = new PlanTableModel(table, std::move(columns), *ctx.messages, this);
    m_view = new GridView(this);
    m_view->setModel(m_model);
    m_delegate = new GridDelegate(*ctx.dtm, ctx.cc, this);
    m_view->setItemDelegate(m_delegate);

    m_navigator = new QToolBar(this);
    m_navigator->setIconSize(QSize(16, 16));
    m_navigator->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QStyle *st = style();
    m_actUp = m_navigator->addAction(st->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Subir"));
    m_actDown = m_navigator->addAction(st->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Bajar"));
    m_actInsert = m_navigator->addAction(st->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Nuevo"));
    m_actDelete = m_navigator->addAction(st->standardIcon(QStyle::SP_DialogDiscardButton), QStringLiteral("Eliminar"));
    m_actCancel = m_navigator->addAction(st->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"));
    m_actInsert->setToolTip(QStringLiteral("Nuevo (Insert)"));
    m_actDelete->setToolTip(QStringLiteral("Eliminar (Ctrl+Supr)"));
    m_actCancel->setToolTip(QStringLiteral("Cancelar (Esc)"));
    m_actUp->setVisible(false);
    m_actDown->setVisible(false);
    connect(m_actInsert, &QAction::triggered, this, &TDataGrid::insertRow);
    connect(m_actDelete, &QAction::triggered, this, &TDataGrid::deleteRow);
    connect(m_actCancel, &QAction::triggered, this, &TDataGrid::cancelRow);
    connect(m_actUp, &QAction::triggered, this, &TDataGrid::moveUpRequested);
    connect(m_actDown, &QAction::triggered, this, &TDataGrid::moveDownRequested);
    connect(m_view, &GridView::insertRequested, this, &TDataGrid::insertRow);
    connect(m_view, &GridView::deleteRequested, this, &TDataGrid::deleteRow);
    connect(m_view, &GridView::cancelRequested, this, &TDataGrid::cancelRow);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_navigator);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDataGrid::onViewCurrentChanged);
    connect(&table, &PlanTable::currentChanged, this, &TDataGrid::followTable);
    connect(&table, &PlanTable::stateChanged, this, &TDataGrid::followTable);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDataGrid::followTable);
    setFocusProxy(m_view);
    // The grid's own context menu: the navigator's commands.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->addActions({m_actInsert, m_actDelete, m_actCancel, m_actUp, m_actDown});
    applyColumnWidths();
    followTable();
}

void TDataGrid::setMoveButtons(bool on, const QString &upHint, const QString &downHint)
{
    m_actUp->setVisible(on);
    m_actDown->setVisible(on);
    m_actUp->setToolTip(upHint);
    m_actDown->setToolTip(downHint);
}

void TDataGrid::setInsertEnabled(bool on)
{
    m_actInsert->setEnabled(on);
}

void TDataGrid::setDeleteEnabled(bool on)
{
    m_actDelete->setEnabled(on);
}

void TDataGrid::setNavigatorVisible(bool on)
{
    m_navigator->setVisible(on);
}

void TDataGrid::applyColumnWidths()
{
    QHeaderView *h = m_view->horizontalHeader();
    const QList<GridColumn> &cols = m_model->columns();
    bool anyStretch = false;
    for (int i = 0; i < cols.size(); ++i) {
        const GridColumn &c = cols.at(i);
        m_view->setColumnHidden(i, c.hidden);
        if (c.width > 0) {
            h->setSectionResizeMode(i, QHeaderView::Interactive);
            h->resizeSection(i, c.width);
        } else {
            h->setSectionResizeMode(i, QHeaderView::Stretch);
            anyStretch = true;
        }
    }
    h->setStretchLastSection(!anyStretch);
}

void TDataGrid::followTable()
{
    if (m_syncing)
        return;
    const int row = m_model->currentRow();
    const QModelIndex cur = m_view->currentIndex();
    if (row < 0 || row >= m_model->rowCount() || (cur.isValid() && cur.row() == row))
        return;
    m_syncing = true;
    int col = cur.isValid() ? cur.column() : 0;
    while (col < m_model->columnCount() - 1 && m_view->isColumnHidden(col))
        ++col;
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void TDataGrid::onViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_syncing || !current.isValid())
        return;
    if (previous.isValid() && previous.row() == current.row())
        return;
    m_syncing = true;
    const bool moved = m_model->moveToRow(current.row());
    m_syncing = false;
    if (!moved || (m_model->currentRow() != current.row() && !m_model->isNewItemRow(current.row()))) {
        // The pending row was refused or moved: the grid goes back to the table's current row.
        QMetaObject::invokeMethod(this, &TDataGrid::followTable, Qt::QueuedConnection);
    }
}

void TDataGrid::editFirstCell(int row)
{
    int col = 0;
    while (col < m_model->columnCount()
           && (m_view->isColumnHidden(col) || !(m_model->flags(m_model->index(row, col)) & Qt::ItemIsEditable)))
        ++col;
    if (col >= m_model->columnCount())
        return;
    const QModelIndex idx = m_model->index(row, col);
    m_syncing = true;
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    m_view->setFocus();
    m_view->edit(idx);
}

void TDataGrid::insertRow()
{
    PlanTable &t = table();
    if (!t.isOpen())
        return;
    if (runGuarded(*m_ctx.messages, [&] { t.insert(); }) && t.state() == DataSetState::Insert)
        editFirstCell(t.pendingInsertPosition());
}

void TDataGrid::deleteRow()
{
    PlanTable &t = table();
    if (!t.isOpen() || (t.isEmpty() && t.state() != DataSetState::Insert))
        return;
    if (t.state() != DataSetState::Insert && m_confirmDelete
        && !m_ctx.messages->AskYesNo(QStringLiteral("Confirmar"),
                                     QStringLiteral("¿Está seguro de querer eliminar el registro actual?"), {}))
        return;
    runGuarded(*m_ctx.messages, [&] { t.remove(); });
}

void TDataGrid::cancelRow()
{
    if (m_view->isEditing())
        return;
    runGuarded(*m_ctx.messages, [&] { table().cancel(); });
}

} // namespace veltaro
