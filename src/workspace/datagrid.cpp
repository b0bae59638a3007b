/*
 * Shows a PlanTable in an editable grid. TDataGrid builds a PlanTableModel over the table, a
 * GridView to show it, a GridDelegate for editing, a GridFooter for per-column totals, and a
 * toolbar of row commands. When grouping is set, a GroupedRowsModel sits between the model and the
 * view, and row numbers are mapped between the two. The table's current row and the view's current
 * row are kept in step in both directions. m_syncing stops each side from answering a change it
 * caused itself. Column fitting and snapping back after a refusal run as queued calls, after the
 * model's change is over.
 */
#include "datagrid.h"
#include "deleteimpact.h"
#include "griddelegate.h"
#include "groupedrowsmodel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace veltaro {

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    // One cell at a time is selected, and typing any key in it starts an editor.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSortingEnabled(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // Rows have a fixed height of one text line plus 8 pixels, and the row header is a narrow
    // fixed strip.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(22);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(40);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // While an editor is open, every key goes to the base view.
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Enter moves to the next cell instead of starting an edit; at the last cell, the
            // current cell stays.
            const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
            if (next.isValid())
                setCurrentIndex(next);
            return;
        }
        case Qt::Key_Insert:
            Q_EMIT insertRequested();
            return;
        case Qt::Key_Delete:
            // Only Ctrl+Delete deletes the row; a plain Delete goes on to the base view.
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

void GridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // A click on a group row only reports it through groupClicked. The row never becomes current,
    // so the table is not moved to it.
    if (auto *groups = qobject_cast<GroupedRowsModel *>(model()); groups && at.isValid() && groups->isGroupRow(at.row())) {
        Q_EMIT groupClicked(at.row());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

GridFooter::GridFooter(GridView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    // The footer stays hidden until its first item is added.
    setVisible(false);
    QHeaderView *h = view->horizontalHeader();
    // Texts are drawn at the header's section positions, so any resize, move or horizontal scroll
    // needs a repaint.
    connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void GridFooter::addItem(int column, std::function<QString()> text)
{
    m_items.append({column, std::move(text)});
    setVisible(true);
    update();
}

QString GridFooter::textOf(int column) const
{
    // The first item for a column wins.
    for (const Item &i : m_items)
        if (i.column == column)
            return i.text();
    return {};
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::WindowText));
    QHeaderView *h = m_view->horizontalHeader();
    // Columns start after the view's frame and its row header.
    const int origin = m_view->frameWidth() + m_view->verticalHeader()->width();
    for (const Item &i : m_items) {
        if (m_view->isColumnHidden(i.column))
            continue;
        // sectionViewportPosition already reflects horizontal scrolling. The text is right-aligned
        // with 4 pixels of padding on each side.
        const int x = origin + h->sectionViewportPosition(i.column);
        const QRect cell(x + 4, 0, h->sectionSize(i.column) - 8, height());
        // Texts are computed on each paint, so a total is current whenever it is drawn.
        p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, i.text());
    }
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
    // Up and down stay hidden until setMoveButtons shows them.
    m_actUp->setVisible(false);
    m_actDown->setVisible(false);
    // The toolbar actions and the view's keys call the same slots. insertRow and deleteRow check
    // their action's enabled state, so disabling an action also disables its key.
    connect(m_actInsert, &QAction::triggered, this, &TDataGrid::insertRow);
    connect(m_actDelete, &QAction::triggered, this, &TDataGrid::deleteRow);
    connect(m_actCancel, &QAction::triggered, this, &TDataGrid::cancelRow);
    connect(m_actUp, &QAction::triggered, this, &TDataGrid::moveUpRequested);
    connect(m_actDown, &QAction::triggered, this, &TDataGrid::moveDownRequested);
    connect(m_view, &GridView::insertRequested, this, &TDataGrid::insertRow);
    connect(m_view, &GridView::deleteRequested, this, &TDataGrid::deleteRow);
    connect(m_view, &GridView::cancelRequested, this, &TDataGrid::cancelRow);

    m_footer = new GridFooter(m_view, this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_footer);
    lay->addWidget(m_navigator);
    // Totals follow every change of the rows.
    const auto repaintFooter = [this] { m_footer->update(); };
    connect(m_model, &QAbstractItemModel::dataChanged, m_footer, repaintFooter);
    connect(m_model, &QAbstractItemModel::modelReset, m_footer, repaintFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, m_footer, repaintFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_footer, repaintFooter);
    // Names longer than a column's width widen it rather than being cut short.
    // Rows come in bursts (a cascade, a new reading): the columns are fitted once it is over.
    const auto fit = [this] {
        // A burst of model signals queues only one fit. The flag is cleared just before the fit
        // runs, so a later burst queues another one.
        if (m_fitPending)
            return;
        m_fitPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_fitPending = false;
            fitColumnsToContents();
        }, Qt::QueuedConnection);
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, fit);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, fit);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, fit);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, fit);
    connect(m_view, &GridView::groupClicked, this, [this](int row) {
        if (m_grouping)
            m_grouping->toggle(row);
    });

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDataGrid::onViewCurrentChanged);
    // Every change of the table's current row or state, and every reset of the model, brings the
    // view back to the table's current row.
    connect(&table, &PlanTable::currentChanged, this, &TDataGrid::followTable);
    connect(&table, &PlanTable::stateChanged, this, &TDataGrid::followTable);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDataGrid::followTable);
    connect(m_model, &PlanTableModel::committedRowsShown, this, &TDataGrid::followTable);
    setFocusProxy(m_view);
    // The grid's own context menu: the navigator's commands.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->addActions({m_actInsert, m_actDelete, m_actCancel, m_actUp, m_actDown});
    // Widths are applied and the view is placed on the table's current row before the grid is
    // first shown.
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

bool TDataGrid::insertEnabled() const
{
    return m_actInsert->isEnabled();
}

bool TDataGrid::deleteEnabled() const
{
    return m_actDelete->isEnabled();
}

void TDataGrid::setNavigatorVisible(bool on)
{
    m_navigator->setVisible(on);
}

void TDataGrid::setColumnVisible(const QString &field, bool visible)
{
    const int c = m_model->columnOf(field);
    if (c < 0)
        return;
    // The column is hidden in both the model and the view; an unknown field name does nothing.
    m_model->setColumnHidden(c, !visible);
    m_view->setColumnHidden(c, !visible);
    // Group row spans are rebuilt and the visible columns fitted again.
    applySpans();
    fitColumnsToContents();
}

bool TDataGrid::isColumnVisible(const QString &field) const
{
    const int c = m_model->columnOf(field);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void TDataGrid::setGrouping(const QString &field, std::function<QString(int key)> caption)
{
    // Grouping can be set only once per grid.
    Q_ASSERT(!m_grouping);
    m_grouping = new GroupedRowsModel(m_model, field, std::move(caption), this);
    m_view->setModel(m_grouping);
    // Setting a new model gives the view a new selection model, so currentChanged has to be
    // connected again.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDataGrid::onViewCurrentChanged);
    // Each reset of the grouping model needs new spans and a new current row in the view.
    connect(m_grouping, &QAbstractItemModel::modelReset, this, [this] {
        applySpans();
        followTable();
    });
    applyColumnWidths();
    applySpans();
    followTable();
}

void TDataGrid::applySpans()
{
    if (!m_grouping)
        return;
    // Old spans are cleared first, since group rows may sit elsewhere than at the last call.
    m_view->clearSpans();
    const int columns = m_grouping->columnCount();
    for (int r = 0; r < m_grouping->rowCount(); ++r)
        if (m_grouping->isGroupRow(r) && columns > 1)
            m_view->setSpan(r, 0, 1, columns);
}

void TDataGrid::expandAll()
{
    if (m_grouping)
        m_grouping->expandAll();
}

void TDataGrid::collapseAll()
{
    if (m_grouping)
        m_grouping->collapseAll();
}

void TDataGrid::addFooter(const QString &column, std::function<QString()> text)
{
    // The column is found by field name and, failing that, by caption; a name matching neither
    // fails the assertion.
    int c = m_model->columnOf(column);
    for (int i = 0; c < 0 && i < m_model->columns().size(); ++i)
        if (m_model->columns().at(i).caption == column)
            c = i;
    Q_ASSERT_X(c >= 0, "TDataGrid::addFooter", qPrintable(column));
    m_footer->addItem(c, std::move(text));
}

void TDataGrid::addFooterSum(const QString &field)
{
    PlanTable *t = &table();
    const int idx = t->field(field).index();
    const Country country = t->country();
    // The lambda captures the table pointer, field index and country, and sums the whole table on
    // each repaint. A closed table adds nothing.
    addFooter(field, [t, idx, country] {
        Money sum;
        for (int i = 0; t->isOpen() && i < t->recordCount(); ++i)
            sum += t->valueAt(i, idx).value<Money>();
        return formatCurrency(sum.toDouble(), country);
    });
}

int TDataGrid::gridRowOf(int modelRow) const
{
    // Without grouping, model rows and grid rows are the same.
    return m_grouping ? m_grouping->proxyRow(modelRow) : modelRow;
}

int TDataGrid::modelRowOf(int gridRow) const
{
    return m_grouping ? m_grouping->sourceRow(gridRow) : gridRow;
}

QModelIndex TDataGrid::gridIndex(int modelRow, int column) const
{
    const int r = gridRowOf(modelRow);
    // A model row that the grouping maps to a negative grid row gives an invalid index.
    return r < 0 ? QModelIndex() : m_view->model()->index(r, column);
}

void TDataGrid::applyColumnWidths()
{
    QHeaderView *h = m_view->horizontalHeader();
    const QList<GridColumn> &cols = m_model->columns();
    bool anyStretch = false;
    for (int i = 0; i < cols.size(); ++i) {
        const GridColumn &c = cols.at(i);
        m_view->setColumnHidden(i, c.hidden);
        // A positive width is a starting width the user may change; zero or less makes the column
        // stretch.
        if (c.width > 0) {
            h->setSectionResizeMode(i, QHeaderView::Interactive);
            h->resizeSection(i, c.width);
        } else {
            h->setSectionResizeMode(i, QHeaderView::Stretch);
            anyStretch = true;
        }
    }
    // The last column stretches to fill the width only when no other column stretches.
    h->setStretchLastSection(!anyStretch);
    fitColumnsToContents();
}

void TDataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitColumnsToContents();
}

void TDataGrid::fitColumnsToContents()
{
    QHeaderView *h = m_view->horizontalHeader();
    const QList<GridColumn> &cols = m_model->columns();
    const QAbstractItemModel *shown = m_view->model();
    const QFontMetrics fm = m_view->fontMetrics();
    // Cell margins and the frame of an editor.
    const int margin = 2 * m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16;
    for (int i = 0; i < cols.size(); ++i) {
        // Stretching and hidden columns are left to the header.
        if (cols.at(i).width <= 0 || m_view->isColumnHidden(i))
            continue;
        // Widened to its caption and to the longest text of its cells; never narrowed below
        // what the user made it.
        int content = 0;
        // At most MaxFittedRows rows are measured, which bounds the cost on large tables. Group
        // rows are skipped because their caption spans all columns.
        for (int r = 0; r < std::min(shown->rowCount(), MaxFittedRows); ++r)
            if (!m_grouping || !m_grouping->isGroupRow(r))
                content = std::max(content, fm.horizontalAdvance(shown->index(r, i).data().toString()) + margin);
        // Example: a declared width of 80, a header hint of 60 and a longest text of 90 plus the
        // margin give that text width. A column already wider keeps its width.
        const int wanted = std::max({cols.at(i).width, h->sectionSizeHint(i), content});
        if (h->sectionSize(i) < wanted)
            h->resizeSection(i, wanted);
    }
}

void TDataGrid::followTable()
{
    // This runs while the grid itself is moving the current cell; following now would undo that
    // move.
    if (m_syncing)
        return;
    const int modelRow = m_model->currentRow();
    // A table row past the model's rows, or one with no grid row, leaves the view where it is.
    const int row = modelRow < 0 || modelRow >= m_model->rowCount() ? -1 : gridRowOf(modelRow);
    const QModelIndex cur = m_view->currentIndex();
    if (row < 0 || (cur.isValid() && cur.row() == row))
        return;
    m_syncing = true;
    int col = cur.isValid() ? cur.column() : 0;
    // The old current cell's column is kept, moved right past hidden columns. The last column is
    // taken even if it is hidden.
    while (col < m_model->columnCount() - 1 && m_view->isColumnHidden(col))
        ++col;
    // m_syncing stays set across this call, so onViewCurrentChanged does not move the table back.
    m_view->selectionModel()->setCurrentIndex(m_view->model()->index(row, col), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void TDataGrid::onViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_syncing || !current.isValid())
        return;
    if (m_model->rowsChanging()) {
        // The view moved off a row being taken away. Moving the table now would change its rows
        // again in the middle of that change; the grid follows the table once it is over.
        QMetaObject::invokeMethod(this, &TDataGrid::followTable, Qt::QueuedConnection);
        return;
    }
    // A move within the same row changes nothing in the table.
    if (previous.isValid() && previous.row() == current.row())
        return;
    const int row = modelRowOf(current.row());
    if (row < 0)
        return;
    // The row guard is asked only when the row really changes. A refusal sends the view back to
    // the table's row once this change is over.
    if (row != m_model->currentRow() && m_rowGuard && !m_rowGuard()) {
        QMetaObject::invokeMethod(this, &TDataGrid::followTable, Qt::QueuedConnection);
        return;
    }
    m_syncing = true;
    // m_syncing stops the table's currentChanged signal from calling followTable during the move.
    const bool moved = m_model->moveToRow(row);
    m_syncing = false;
    if (!moved || (m_model->currentRow() != row && !m_model->isNewItemRow(row))) {
        // The pending row was refused or moved: the grid goes back to the table's current row.
        QMetaObject::invokeMethod(this, &TDataGrid::followTable, Qt::QueuedConnection);
    }
}

void TDataGrid::editFirstCell(int row)
{
    int col = 0;
    // Takes the first column that is visible and editable in this row. The row is a model row, and
    // gridIndex maps it to the grid.
    while (col < m_model->columnCount()
           && (m_view->isColumnHidden(col) || !(m_model->flags(m_model->index(row, col)) & Qt::ItemIsEditable)))
        ++col;
    if (col >= m_model->columnCount())
        return;
    const QModelIndex idx = gridIndex(row, col);
    if (!idx.isValid())
        return;
    // Setting the current cell under m_syncing keeps onViewCurrentChanged from moving the table
    // away from the row being inserted.
    m_syncing = true;
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    m_view->setFocus();
    m_view->edit(idx);
}

void TDataGrid::insertRow()
{
    PlanTable &t = table();
    // A disabled insert action also blocks the Insert key.
    if (!t.isOpen() || !m_actInsert->isEnabled())
        return;
    // The new row is edited only when the insert succeeded and left the table in Insert state. The
    // editor opens at the position the table gives for the pending row.
    if (runGuarded(*m_ctx.messages, [&] { t.insert(); }) && t.state() == DataSetState::Insert)
        editFirstCell(t.pendingInsertPosition());
}

void TDataGrid::deleteRow()
{
    PlanTable &t = table();
    // There is nothing to delete on an empty table, unless a new row is pending.
    if (!t.isOpen() || !m_actDelete->isEnabled() || (t.isEmpty() && t.state() != DataSetState::Insert))
        return;
    // Discarding a pending new row asks no question and skips the delete check.
    if (t.state() != DataSetState::Insert) {
        // A row that takes others with it says what goes; "No" keeps everything.
        const DeleteImpact impact = deleteImpactOf(*m_ctx.dtm, t, t.currentKey());
        if (!impact.isEmpty()) {
            // The impact question replaces the plain confirmation. The plain confirmation is asked
            // only when there is no impact and m_confirmDelete is set.
            if (!m_ctx.messages->AskYesNo(impact.title, impact.main, impact.detail))
                return;
        } else if (m_confirmDelete
                   && !m_ctx.messages->AskYesNo(QStringLiteral("Confirmar"),
                                                QStringLiteral("¿Está seguro de querer eliminar el registro actual?"), {})) {
            return;
        }
        // m_deleteCheck has the last word, after the user has agreed.
        if (m_deleteCheck && !m_deleteCheck())
            return;
    }
    runGuarded(*m_ctx.messages, [&] { t.remove(); });
}

void TDataGrid::cancelRow()
{
    // While a cell editor is open, nothing is cancelled.
    if (m_view->isEditing())
        return;
    PlanTable &t = table();
    // One value is quickly typed again; more than one is worth a question before it is lost.
    const int typed = m_model->typedValueCount();
    // Example: two typed values in a new row ask "¿Descartar la fila nueva? Tiene 2 valores…"
    // before cancelling; a single value is dropped without a question.
    if (t.isEditing() && typed > 1) {
        const bool adding = t.state() == DataSetState::Insert;
        const QString main = adding
            ? QStringLiteral("¿Descartar la fila nueva? Tiene %1 valores escritos que aún no se han guardado.").arg(typed)
            : QStringLiteral("¿Descartar los cambios de esta fila? Tiene %1 valores cambiados que aún no se han guardado.").arg(typed);
        const QString detail = adding ? QStringLiteral("Si la descarta, esos valores se perderán.")
                                      : QStringLiteral("Si los descarta, la fila volverá a tener los valores que tenía.");
        if (!m_ctx.messages->AskYesNo(QStringLiteral("Descartar cambios"), main, detail))
            return;
    }
    runGuarded(*m_ctx.messages, [&] { t.cancel(); });
}

} // namespace veltaro
