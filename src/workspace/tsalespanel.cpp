/*
 * Builds the sales panel: a grid of sales rows grouped by year, showing the product, a member
 * column and one column per month, above a growth tab for the current row. Each month cell is
 * edited and shown as money or as a plain count, depending on the row's EnImportes value. The
 * growth box is visible only when the plan's VentasPor is "1", and its caption follows the current
 * sales row. Each showing also refreshes the member column and the month captions, and creates the
 * missing sales when a data change is pending.
 */
#include "tsalespanel.h"
#include "gridcolumns.h"
#include "tdatachange.h"

#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// Whether the product of a sales row is sold in amounts (its `EnImportes` lookup).
struct SoldInAmounts
{
    int field;
    // Reads EnImportes through the field index captured at construction, for the row at the given
    // position.
    bool operator()(const PlanTable &venta, int position) const { return venta.valueAt(position, field).toBool(); }
};

} // namespace

TSalesPanel::TSalesPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 3)
{
    setCaption(QStringLiteral("Ventas"));
    setImageIndex(6);
    setHelpContext(5103);
    Tdtm &dtm = *ctx.dtm;
    using namespace columns;

    QSplitter *splitter = addSplitter();

    // A product sold in amounts is entered as money and shown with the currency symbol.
    const Country country = dtm.country();
    const QString symbol = variantLocale(country).currencySymbol();
    const SoldInAmounts soldInAmounts{dtm.tblVenta->field(QStringLiteral("EnImportes")).index()};
    QList<GridColumn> cols = {readOnly(text(QStringLiteral("Producto"), QStringLiteral("Producto"))),
                              hidden(readOnly(text(QStringLiteral("Canal"), QStringLiteral("Canal"), 120))),
                              hidden(readOnly(text(QStringLiteral("Zona"), QStringLiteral("Zona"), 120))),
                              hidden(readOnly(text(QStringLiteral("Segmento"), QStringLiteral("Segmento"), 120)))};
    for (GridColumn c : months(ColumnEditor::Spin, 72)) {
        c.cellEditor = [soldInAmounts](const PlanTable &t, int pos) {
            // The editor is chosen per cell, so one month column can hold money for some rows and
            // spin counts for others.
            return soldInAmounts(t, pos) ? ColumnEditor::Money : ColumnEditor::Spin;
        };
        c.cellText = [country, symbol, soldInAmounts](const PlanTable &t, int pos, const QVariant &v) {
            // An empty cell shows nothing, whichever kind its row is.
            if (v.isNull())
                return QString();
            if (soldInAmounts(t, pos))
                return formatNumber(v.toDouble(), country, 0) + QLatin1Char(' ') + symbol;
            // Counts are shown as plain integers, with no grouping or unit.
            return QString::number(v.toLongLong());
        };
        cols << c;
    }
    m_sales = addGrid(*dtm.tblVenta, cols);
    fixRows(m_sales);
    m_sales->setRowChangeGuard([this] { return settleDetails(); });
    m_sales->setGrouping(QStringLiteral("Año"), [this](int year) { return YearLabel(year, planCalendar(*context().dtm)); });
    PlanTable *venta = dtm.tblVenta;
    m_sales->addFooter(QStringLiteral("Producto"), [venta] {
        // A closed table counts as 0 lines; only a count of exactly 1 takes the singular.
        const int n = venta->isOpen() ? venta->recordCount() : 0;
        return n == 1 ? QStringLiteral("1 línea") : QStringLiteral("%1 líneas").arg(n);
    });
    SetMonthCaptions(m_sales);
    splitter->addWidget(m_sales);

    m_growthBox = new QWidget;
    auto *growthLay = new QVBoxLayout(m_growthBox);
    growthLay->setContentsMargins(0, 4, 0, 0);
    growthLay->setSpacing(2);
    m_growthCaption = new QLabel(m_growthBox);
    m_growthCaption->setContentsMargins(4, 0, 4, 0);
    growthLay->addWidget(m_growthCaption);
    m_growthTabs = new QTabWidget(m_growthBox);
    growthLay->addWidget(m_growthTabs, 1);
    m_growth = addGrid(*dtm.tblEvolucionVenta,
                       {readOnly(text(QStringLiteral("Año"), QStringLiteral("Evolución para el año"), 170)),
                        percent(QStringLiteral("Porcentaje"), QStringLiteral("Porcentaje"), 0)});
    fixRows(m_growth);
    m_growthTabs->addTab(m_growth, QStringLiteral("Evolución de las ventas"));
    linkDetail(*dtm.tblEvolucionVenta, *dtm.tblVenta, QStringLiteral("IdVenta"));
    splitter->addWidget(m_growthBox);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);

    SetLastControl(m_sales->view());
    setMasterView(m_sales->view());
    addExpandActions();

    // The growth box follows every change of VentasPor; the destructor removes this listener.
    dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("VentasPor")), TListener::of<&TSalesPanel::UpdateGrowthLevel>(this));
    UpdateGrowthLevel();
    for (auto signal : {&PlanTable::currentChanged, &PlanTable::rowsReset})
        connect(dtm.tblVenta, signal, this, &TSalesPanel::updateGrowthCaption);
    dtm.AddTableListener(*dtm.tblVenta, TListener::of<&TSalesPanel::updateGrowthCaption>(this));
    updateGrowthCaption();
}

TSalesPanel::~TSalesPanel()
{
    // Removes the VentasPor listener, so the plan no longer calls UpdateGrowthLevel on a destroyed
    // panel.
    context().dtm->RemoveListeners(TListener::of<&TSalesPanel::UpdateGrowthLevel>(this));
}

void TSalesPanel::UpdateGrowthLevel()
{
    // Any value other than "1", an empty one included, hides the growth box.
    m_growthBox->setVisible(context().dtm->VentasPor() == QLatin1String("1"));
}

bool TSalesPanel::growthLevelVisible() const
{
    // isHidden, not isVisible, so the answer holds even while the panel itself is not on screen.
    return !m_growthBox->isHidden();
}

void TSalesPanel::updateGrowthCaption()
{
    const PlanTable &v = *context().dtm->tblVenta;
    if (!v.isOpen() || v.isEmpty()) {
        m_growthCaption->clear();
        return;
    }
    // The row the growth belongs to: its product and its member of the price dimension.
    QString what = v.field(QStringLiteral("Producto")).asString();
    const QString dim = context().dtm->PriceDimension();
    // The member is appended only when a price dimension is set and this row has a member in it.
    if (!dim.isEmpty() && !v.field(dim).asString().isEmpty())
        what += QStringLiteral(" — ") + v.field(dim).asString();
    m_growthCaption->setText(QStringLiteral("<b>%1</b>").arg(what.toHtmlEscaped()));
}

void TSalesPanel::showMemberColumn()
{
    const QString dim = context().dtm->PriceDimension();
    // Only the column whose name equals the plan's dimension is shown; an empty or unknown
    // dimension hides all three.
    for (const char *column : {"Canal", "Zona", "Segmento"})
        m_sales->setColumnVisible(QString::fromLatin1(column), dim == QLatin1String(column));
}

void TSalesPanel::ShowIn(QWidget *host)
{
    TDataPanel::ShowIn(host);
    Tdtm &dtm = *context().dtm;
    showMemberColumn();
    SetMonthCaptions(m_sales);
    UpdateGrowthLevel();
    // With no pending data change, nothing is created.
    if (TDataChange *change = dtm.DataChange())
        runGuarded(*context().messages, [change] { change->CreateMissingSales(); });
}

void TSalesPanel::ExpandAll()
{
    m_sales->expandAll();
}

void TSalesPanel::CollapseAll()
{
    m_sales->collapseAll();
}

} // namespace veltaro
