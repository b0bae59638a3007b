/*
 * Builds the basic-data panel: four editable grids, each bound to one plan table and arranged in a
 * two-by-two layout over the panel's content area. Each grid carries a hidden, read-only Orden
 * column and move buttons. The buttons call MoveUp or MoveDown, which swap the current row's Orden
 * with its neighbour's through moveRow. The layout is recomputed when the panel is shown and on
 * every resize of the content area, through the event filter installed by the constructor.
 */
#include "tbasicdatapanel.h"
#include "tablecontext.h"

#include <QApplication>
#include <QEvent>

namespace veltaro {

namespace {

// Keeps Orden in the grid's columns but out of view and out of typing; in this panel it is changed
// through moveRow.
GridColumn hiddenOrder()
{
    GridColumn c;
    c.field = QStringLiteral("Orden");
    c.hidden = true;
    c.readOnly = true;
    return c;
}

// Moves the current row by one place: its `Orden` changes by `step`, the neighbour's by the
// opposite, in one transaction.
void moveRow(PlanTable &table, TUserMessages &messages, int step)
{
    // With a closed table nothing happens, and no wait cursor has been set yet, so there is
    // nothing to restore.
    if (!table.isOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    runGuarded(messages, [&] {
        table.checkBrowseMode();
        const int pos = table.recNo();
        const int other = pos + step;
        // At the edges nothing moves. With 5 rows and the current row at position 4, a step of +1
        // gives other = 5, which is not below 5, so it returns. Moving up from position 0 gives
        // -1.
        if (pos < 0 || other < 0 || other >= table.recordCount())
            return;
        // Both keys are taken before any edit, because changing Orden can reorder the rows and
        // make the positions stale.
        const qint64 movedKey = table.currentKey();
        const qint64 otherKey = table.rowAt(other)->rowid;
        // Controls stay disabled while the current row jumps to the neighbour and back, so views
        // do not follow the steps in between.
        table.disableControls();
        try {
            Transaction tx(table.context());
            Field &orden = table.field(QStringLiteral("Orden"));
            table.edit();
            // The orden field reads the current row. Here it is the moved row; after locateKey it
            // is the neighbour. With Orden 3 and 4 and step +1, the moved row gets 4 and the
            // neighbour gets 3.
            orden.setValue(orden.asInt() + step);
            table.post();
            table.locateKey(otherKey);
            table.edit();
            orden.setValue(orden.asInt() - step);
            table.post();
            // Both posts belong to one transaction, so a refused second post leaves the first one
            // uncommitted.
            tx.commit();
        } catch (...) {
            // On failure the pending edit is cancelled, the moved row becomes current again and
            // controls are re-enabled before the exception goes on to runGuarded.
            table.cancel();
            table.locateKey(movedKey);
            table.enableControls();
            throw;
        }
        // On success the moved row is made current again at its new place.
        table.locateKey(movedKey);
        table.enableControls();
    });
    QApplication::restoreOverrideCursor();
}

} // namespace

// Tag 1 is the one PrintDataDocument prints with these same four tables.
TBasicDataPanel::TBasicDataPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 1)
{
    setCaption(QStringLiteral("Datos básicos"));
    setImageIndex(4);
    setHelpContext(5101);
    Tdtm &dtm = *ctx.dtm;
    m_products = makeGrid(*dtm.tblProducto,
                          {GridColumn::of(QStringLiteral("Nombre"), QStringLiteral("Productos y servicios")),
                           GridColumn::of(QStringLiteral("Valor"), QStringLiteral("Valor "), ColumnEditor::Money, 110),
                           GridColumn::of(QStringLiteral("VarAnual"), QStringLiteral("Variación"), ColumnEditor::Percent, 90),
                           GridColumn::of(QStringLiteral("EnImportes"), QStringLiteral("Ventas en importes"), ColumnEditor::Check, 130),
                           hiddenOrder()});
    m_channels = makeGrid(*dtm.tblCanal, {GridColumn::of(QStringLiteral("Nombre"), QStringLiteral("Canales de distribución")), hiddenOrder()});
    m_segments = makeGrid(*dtm.tblSegmento,
                          {GridColumn::of(QStringLiteral("Nombre"), QStringLiteral("Segmentos de mercado")),
                           GridColumn::of(QStringLiteral("Valor"), QStringLiteral("Valor "), ColumnEditor::Money, 110),
                           GridColumn::of(QStringLiteral("VarAnual"), QStringLiteral("Variación"), ColumnEditor::Percent, 90),
                           hiddenOrder()});
    m_zones = makeGrid(*dtm.tblZona, {GridColumn::of(QStringLiteral("Nombre"), QStringLiteral("Zonas de venta")), hiddenOrder()});
    SetLastControl(m_products->view());
    contentArea()->installEventFilter(this);
}

// Every grid gets the new-item row, deletes without confirmation and has move buttons. The panel
// is the context of the connections, so they end when the panel is destroyed.
TDataGrid *TBasicDataPanel::makeGrid(PlanTable &table, QList<GridColumn> columns)
{
    TDataGrid *grid = addGrid(table, std::move(columns));
    grid->setMoveButtons(true);
    grid->setNewItemRow(true);
    grid->setConfirmDelete(false);
    PlanTable *t = &table;
    TUserMessages *m = context().messages;
    connect(grid, &TDataGrid::moveUpRequested, this, [t, m] { MoveUp(*t, *m); });
    connect(grid, &TDataGrid::moveDownRequested, this, [t, m] { MoveDown(*t, *m); });
    return grid;
}

void TBasicDataPanel::ShowIn(QWidget *host)
{
    TDataPanel::ShowIn(host);
    LayoutGrids();
}

void TBasicDataPanel::LayoutGrids()
{
    const int w = contentArea()->width();
    const int h = contentArea()->height();
    // Each grid is half the area less 2 pixels. With a width of 800, the grids are 398 wide, the
    // left one at 0 and the right one at 402, leaving a 4-pixel gap between them; heights are
    // split the same way.
    const int gw = w / 2 - 2;
    const int gh = h / 2 - 2;
    m_products->setGeometry(0, 0, gw, gh);
    m_channels->setGeometry(w / 2 + 2, 0, gw, gh);
    m_segments->setGeometry(0, h / 2 + 2, gw, gh);
    m_zones->setGeometry(w / 2 + 2, h / 2 + 2, gw, gh);
}

bool TBasicDataPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is still passed on to TDataPanel, so the base class sees it too.
    if (watched == contentArea() && event->type() == QEvent::Resize)
        LayoutGrids();
    return TDataPanel::eventFilter(watched, event);
}

void TBasicDataPanel::MoveUp(PlanTable &table, TUserMessages &messages)
{
    moveRow(table, messages, -1);
}

void TBasicDataPanel::MoveDown(PlanTable &table, TUserMessages &messages)
{
    moveRow(table, messages, 1);
}

} // namespace veltaro
