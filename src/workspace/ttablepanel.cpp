/*
 * Builds the generic data-entry panels: a vertical splitter of grids, each over one plan table,
 * each optionally headed by a bold title. createForTag chooses the caption, image, help topic and
 * column lists by tag, and returns null for any tag it does not know. The master-detail links
 * recorded by linkDetail take effect only while the panel is on show. ShowIn attaches each detail
 * table to its master before the base class shows the panel, and HidePanel detaches them after the
 * base class has hidden it.
 */
#include "ttablepanel.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// Fills a GridColumn from its four arguments, so that the column lists in createForTag fit inline.
GridColumn col(const QString &field, ColumnEditor editor = ColumnEditor::Default, int width = 0, bool readOnly = false)
{
    GridColumn c;
    c.field = field;
    c.editor = editor;
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

// Gives twelve columns, Mes1 to Mes12, each 62 wide and using the given editor; their headers are
// set separately, as case 3 does with SetMonthCaptions.
QList<GridColumn> monthColumns(ColumnEditor editor)
{
    QList<GridColumn> cols;
    for (int k = 1; k <= 12; ++k)
        cols << col(QStringLiteral("Mes%1").arg(k), editor, 62);
    return cols;
}

} // namespace

TTablePanel::TTablePanel(WorkspaceContext &ctx, int tag, const QString &caption, int imageIndex, int helpContext)
    : TDataPanel(ctx, tag)
{
    setCaption(caption);
    setImageIndex(imageIndex);
    setHelpContext(helpContext);
    m_splitter = new QSplitter(Qt::Vertical, contentArea());
    // No grid can be dragged shut; each keeps at least its minimum height.
    m_splitter->setChildrenCollapsible(false);
    // A margin-free layout lets the splitter fill the whole content area.
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_splitter);
}

TDataGrid *TTablePanel::addTableGrid(PlanTable &table, QList<GridColumn> columns, const QString &title)
{
    auto *box = new QWidget;
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    // With an empty title the box holds only the grid.
    if (!title.isEmpty()) {
        // The title is escaped because the label renders the <b> markup as rich text; a title
        // containing "<" or "&" still shows literally.
        auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), box);
        label->setContentsMargins(4, 4, 4, 0);
        lay->addWidget(label);
    }
    // The base class creates the grid, and it is then moved into the box so that it sits under its
    // title.
    TDataGrid *grid = addGrid(table, std::move(columns));
    grid->setParent(box);
    // A stretch of 1 gives the grid all the height the title label leaves.
    lay->addWidget(grid, 1);
    m_splitter->addWidget(box);
    // Only the first grid added becomes the last control; later grids leave it unchanged.
    if (!LastControl())
        SetLastControl(grid->view());
    return grid;
}

void TTablePanel::linkDetail(PlanTable &detail, PlanTable &master, const QString &field)
{
    // The link is only recorded here; ShowIn and HidePanel apply and remove it.
    m_links.append({&detail, &master, field});
}

void TTablePanel::ShowIn(QWidget *host)
{
    // The links are set before the base ShowIn, so the detail grids already show the master's
    // current rows when they appear; the one field name serves on both sides.
    for (const DetailLink &l : m_links)
        l.detail->setMasterLink(l.master, l.field, l.field);
    TDataPanel::ShowIn(host);
}

void TTablePanel::HidePanel()
{
    TDataPanel::HidePanel();
    // Only a link that still points at this panel's master is cleared, so a link set meanwhile for
    // the same detail table by something else is left in place.
    for (const DetailLink &l : m_links)
        if (l.detail->masterTable() == l.master)
            l.detail->clearMasterLink();
}

TTablePanel *TTablePanel::createForTag(WorkspaceContext &ctx, int tag)
{
    Tdtm &dtm = *ctx.dtm;
    using E = ColumnEditor;
    TTablePanel *p = nullptr;
    // Any tag other than 2 to 7 leaves p null, so callers must check the result.
    switch (tag) {
    case 2:
        p = new TTablePanel(ctx, 2, QStringLiteral("Precios y stock"), 5, 5102);
        p->addTableGrid(*dtm.tblPrecio, {col(QStringLiteral("Producto"), E::Lookup), col(QStringLiteral("Compra"), E::Money, 100),
                                         col(QStringLiteral("Venta"), E::Money, 100), col(QStringLiteral("IVA"), E::Percent, 80),
                                         col(QStringLiteral("StockInicial"), E::Spin, 90), col(QStringLiteral("PeriodoPago"), E::Spin, 80),
                                         col(QStringLiteral("PeriodoCobro"), E::Spin, 80), col(QStringLiteral("PerMedAlmacen"), E::Spin, 90)});
        break;
    case 3: {
        p = new TTablePanel(ctx, 3, QStringLiteral("Ventas"), 6, 5103);
        // Product and year are read-only and insertion is turned off, so the sales rows can be
        // edited but not added from this grid.
        TDataGrid *g = p->addTableGrid(*dtm.tblVenta, QList<GridColumn>{col(QStringLiteral("Producto"), E::Default, 0, true),
                                                                        col(QStringLiteral("Año"), E::Default, 50, true)}
                                                          + monthColumns(E::Spin));
        g->setInsertEnabled(false);
        p->SetMonthCaptions(g);
        break;
    }
    case 4:
        p = new TTablePanel(ctx, 4, QStringLiteral("Gastos"), 7, 5104);
        p->addTableGrid(*dtm.tblGasto, {col(QStringLiteral("Nombre")), col(QStringLiteral("Grupo"), E::Lookup, 170),
                                        col(QStringLiteral("Importe"), E::Money, 100), col(QStringLiteral("IVA"), E::Percent, 80),
                                        col(QStringLiteral("Mes"), E::Month, 100), col(QStringLiteral("PlazoPago"), E::Spin, 100),
                                        col(QStringLiteral("Periodicidad"), E::Lookup, 120)});
        // The expense groups get their own titled grid below the expenses.
        p->addTableGrid(*dtm.tblGrupoGasto, {col(QStringLiteral("Nombre"))}, QStringLiteral("Grupos de gastos"));
        break;
    case 5:
        p = new TTablePanel(ctx, 5, QStringLiteral("Personal"), 8, 5105);
        p->addTableGrid(*dtm.tblDepartamento, {col(QStringLiteral("Nombre"))}, QStringLiteral("Departamentos"));
        p->addTableGrid(*dtm.tblPosicion, {col(QStringLiteral("Nombre")), col(QStringLiteral("SueldoBruto"), E::Money, 110),
                                           col(QStringLiteral("SSEmpresa"), E::Percent, 100), col(QStringLiteral("IRPF"), E::Percent, 100)},
                        QStringLiteral("Posiciones del departamento"));
        // The positions grid follows the department selected in the grid above it.
        p->linkDetail(*dtm.tblPosicion, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));
        break;
    case 6:
        p = new TTablePanel(ctx, 6, QStringLiteral("Inversiones"), 9, 5106);
        p->addTableGrid(*dtm.tblInversion, {col(QStringLiteral("Concepto")), col(QStringLiteral("TipoInversión"), E::Lookup, 190),
                                            col(QStringLiteral("Importe"), E::Money, 100), col(QStringLiteral("IVA"), E::Percent, 80),
                                            col(QStringLiteral("Mes"), E::Month, 100), col(QStringLiteral("FormaPago"), E::Spin, 100),
                                            col(QStringLiteral("Amortización"), E::Percent, 100),
                                            col(QStringLiteral("Financiación"), E::Lookup, 160)});
        break;
    case 7:
        p = new TTablePanel(ctx, 7, QStringLiteral("Financiación"), 10, 5107);
        // Cuota, TotalInt and UltPago are shown read-only and cannot be typed into.
        p->addTableGrid(*dtm.tblFinanciacion, {col(QStringLiteral("Concepto")), col(QStringLiteral("Tipo"), E::Lookup, 130),
                                               col(QStringLiteral("Importe"), E::Money, 100), col(QStringLiteral("Mes"), E::Month, 100),
                                               col(QStringLiteral("Plazo"), E::Spin, 70), col(QStringLiteral("Interés"), E::Percent, 80),
                                               col(QStringLiteral("Cuota"), E::Default, 100, true),
                                               col(QStringLiteral("TotalInt"), E::Default, 110, true),
                                               col(QStringLiteral("UltPago"), E::Default, 120, true)});
        break;
    default:
        break;
    }
    return p;
}

} // namespace veltaro
