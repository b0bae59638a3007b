/*
 * Builds the prices panel: a master grid of price rows above tabs with the current price's extra
 * costs and its yearly evolution, plus toolbar actions that choose the dimension prices are
 * analysed by. The dimension is one letter stored in the Empresa row's PreciosPor field.
 * SetPriceAnalysis switches it, deleting every price and sale inside one transaction, and
 * GenerateCombinations then adds the missing (product, member) price rows. The computed columns
 * read cost sums from a cache keyed by price rowid; costsChanged marks the cache stale on any
 * change to the costs table, and the sums are rebuilt on the next read.
 */
#include "tproductspanel.h"
#include "datarules.h"
#include "glossary.h"
#include "gridcolumns.h"
#include "tablecontext.h"

#include <QAction>
#include <QActionGroup>
#include <QSet>
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>

namespace veltaro {

namespace {

// The table and key field of the members of a price dimension; none for generic prices.
struct Dimension
{
    // Null means generic prices; callers test this to learn whether a price row carries a member
    // key at all.
    PlanTable *members = nullptr;
    QString keyField;
    QString column;
};

// Maps a letter to its member table, the member key field in a price row, and the grid column that
// shows the member; 'G' and any unknown letter give the empty Dimension.
Dimension dimensionOf(Tdtm &dtm, QChar letter)
{
    switch (letter.toLatin1()) {
    case 'C': return {dtm.tblCanal, QStringLiteral("IdCanal"), QStringLiteral("Canal")};
    case 'S': return {dtm.tblSegmento, QStringLiteral("IdSegmento"), QStringLiteral("Segmento")};
    case 'Z': return {dtm.tblZona, QStringLiteral("IdZona"), QStringLiteral("Zona")};
    default: return {};
    }
}

QChar storedLetter(const Tdtm &dtm)
{
    // An empty Empresa table, or a blank PreciosPor, counts as generic.
    const QString p = dtm.tblEmpresa->isEmpty() ? QString()
                                                : dtm.tblEmpresa->field(QStringLiteral("PreciosPor")).asString().trimmed();
    // Only the first character counts, upper-cased, so "s" and "segmentos" both give 'S'; any
    // letter outside G, S, C and Z falls back to 'G'.
    const QChar c = p.isEmpty() ? QLatin1Char('G') : p.at(0).toUpper();
    return QStringLiteral("GSCZ").contains(c) ? c : QLatin1Char('G');
}

// Busy cursor for the length of a long change.
class BusyCursor
{
public:
    // The destructor restores the cursor even when the code in its scope leaves by an exception.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TProductsPanel::TProductsPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 2)
{
    setCaption(QStringLiteral("Precios y stock"));
    setImageIndex(5);
    setHelpContext(5102);
    Tdtm &dtm = *ctx.dtm;
    using namespace columns;

    QSplitter *splitter = addSplitter();

    m_prices = addGrid(*dtm.tblPrecio, priceColumns());
    fixRows(m_prices);
    m_prices->setConfirmDelete(false);
    // Changing the current price row is subject to settleDetails, because the cost and evolution
    // tabs below are linked to that row.
    m_prices->setRowChangeGuard([this] { return settleDetails(); });
    // Prices not filled in yet are drawn grey.
    const int venta = dtm.tblPrecio->field(QStringLiteral("Venta")).index();
    m_prices->model()->setDisabledRowStyle([venta](const PlanTable &t, int pos) {
        // A row counts as not filled in while its sale price is zero.
        return t.valueAt(pos, venta).value<Money>().isZero();
    });
    splitter->addWidget(m_prices);

    auto *detailBox = new QWidget;
    auto *detailLay = new QVBoxLayout(detailBox);
    detailLay->setContentsMargins(0, 4, 0, 0);
    detailLay->setSpacing(2);
    m_detailCaption = new QLabel(detailBox);
    m_detailCaption->setContentsMargins(4, 0, 4, 0);
    detailLay->addWidget(m_detailCaption);
    m_details = new QTabWidget(detailBox);
    m_details->setTabPosition(QTabWidget::North);
    detailLay->addWidget(m_details, 1);

    m_costs = addGrid(*dtm.tblCoste, {text(QStringLiteral("Nombre"), QStringLiteral("Concepto")),
                                      money(QStringLiteral("Importe"), QStringLiteral("Importe"), 130)});
    m_costs->setConfirmDelete(false);
    m_costs->addFooterSum(QStringLiteral("Importe"));
    m_details->addTab(m_costs, term(Term::AdditionalCosts, dtm.country()));
    // Each cost's IdPrecio holds the rowid of its price row; CostsOfRow keys its sums by the same
    // value.
    linkDetail(*dtm.tblCoste, *dtm.tblPrecio, QStringLiteral("IdPrecio"));

    m_evolution = addGrid(*dtm.tblEvolucionPrecio,
                          {readOnly(text(QStringLiteral("Año"), QStringLiteral("Año"), 90)),
                           percent(QStringLiteral("Procentaje"), QStringLiteral("Evolución PVP"), 0),
                           percent(QStringLiteral("PorcentajeMargenBruto"), QStringLiteral("Evolución margen bruto"), 0)});
    fixRows(m_evolution);
    m_details->addTab(m_evolution, QStringLiteral("Evolución PVP y margen bruto"));
    linkDetail(*dtm.tblEvolucionPrecio, *dtm.tblPrecio, QStringLiteral("IdPrecio"));
    splitter->addWidget(detailBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    SetLastControl(m_prices->view());
    setMasterView(m_prices->view());

    // The computed columns and the caption of the details follow the costs and the prices: what
    // is being typed, and every committed change (of any price's costs, an undo among them).
    PlanTable *coste = dtm.tblCoste;
    // A reload or state change of the costs table, an edit in its buffer, and the listener for
    // committed changes all reach costsChanged, so each of these drops the cached sums.
    for (auto signal : {&PlanTable::rowsReset, &PlanTable::stateChanged})
        connect(coste, signal, this, &TProductsPanel::costsChanged);
    connect(coste, &PlanTable::bufferChanged, this, &TProductsPanel::costsChanged);
    dtm.AddTableListener(*coste, TListener::of<&TProductsPanel::costsChanged>(this));
    connect(dtm.tblPrecio, &PlanTable::currentChanged, this, &TProductsPanel::updateDetailCaption);
    connect(dtm.tblPrecio, &PlanTable::bufferChanged, this, &TProductsPanel::updateDetailCaption);
    connect(dtm.tblPrecio, &PlanTable::rowsReset, this, &TProductsPanel::updateDetailCaption);
    dtm.AddTableListener(*dtm.tblPrecio, TListener::of<&TProductsPanel::updateDetailCaption>(this));

    // Actions on the "Datos" toolbar.
    QToolBar *tb = ToolBars().constFirst();
    m_generate = new QAction(QStringLiteral("Generar combinaciones"), this);
    m_generate->setVisible(false);
    // GenerateCombinations runs under runGuarded, so a failure goes to the panel's messages and is
    // not left to the action.
    connect(m_generate, &QAction::triggered, this, [this] { runGuarded(*context().messages, [this] { GenerateCombinations(); }); });
    tb->addAction(m_generate);
    tb->addSeparator();
    m_analysis = new QActionGroup(this);
    m_analysis->setExclusive(true);
    // Each entry pairs a member pointer with its caption, hint and the letter that AnalysisChosen
    // receives; the letters match the ones that dimensionOf and storedLetter use.
    const struct { QAction **action; const char *caption; const char *hint; char letter; } analysis[] = {
        {&m_generic, "Genérico", "Un precio por producto", 'G'},
        {&m_segment, "Segmentos", "Precios por producto y segmento de mercado", 'S'},
        {&m_channel, "Canales", "Precios por producto y canal de distribución", 'C'},
        {&m_area, "Zonas", "Precios por producto y zona de venta", 'Z'},
    };
    for (const auto &a : analysis) {
        auto *act = new QAction(QString::fromUtf8(a.caption), this);
        act->setCheckable(true);
        act->setStatusTip(QString::fromUtf8(a.hint));
        act->setToolTip(act->statusTip());
        m_analysis->addAction(act);
        tb->addAction(act);
        const QChar letter = QLatin1Char(a.letter);
        // The letter is copied into the lambda because the array `analysis` is local to the
        // constructor.
        connect(act, &QAction::triggered, this, [this, letter] { AnalysisChosen(letter); });
        *a.action = act;
    }
    addExpandActions();
    // Called once so the caption and the tabs' enabled state match the price table before any
    // signal arrives.
    updateDetailCaption();
}

QList<GridColumn> TProductsPanel::priceColumns()
{
    using namespace columns;
    // Only the percent column uses this locale; the money columns format through the country.
    const QLocale &locale = variantLocale(context().dtm->country());
    const Country country = context().dtm->country();
    const TableDef &def = context().dtm->tblPrecio->def();
    const int compraIdx = def.fieldIndex(QStringLiteral("Compra"));
    const int ventaIdx = def.fieldIndex(QStringLiteral("Venta"));
    const auto money = [country](const QVariant &v) { return formatCurrency(v.value<Money>().toDouble(), country); };
    // Purchase price plus the extra unit costs, and what the sale price leaves over them.
    const auto totalCost = [this, compraIdx](const PlanTable &t, int pos) {
        return t.valueAt(pos, compraIdx).value<Money>() + costOf(t, pos);
    };
    GridColumn total = GridColumn::computed(
        term(Term::TotalCost, country), [totalCost](const PlanTable &t, int pos) { return QVariant::fromValue(totalCost(t, pos)); },
        money, 105);
    GridColumn margin = GridColumn::computed(
        QStringLiteral("Margen bruto"),
        [totalCost, ventaIdx](const PlanTable &t, int pos) {
            // Margin is the sale price minus total cost: a sale of 20 against 13.5 gives 6.5.
            return QVariant::fromValue(t.valueAt(pos, ventaIdx).value<Money>() - totalCost(t, pos));
        },
        money, 105);
    GridColumn marginPercent = GridColumn::computed(
        QStringLiteral("Margen bruto (%)"),
        [totalCost, ventaIdx](const PlanTable &t, int pos) -> QVariant {
            const Money venta = t.valueAt(pos, ventaIdx).value<Money>();
            // No sale price, no margin to speak of.
            if (venta.isZero())
                return {};
            const Money m = venta - totalCost(t, pos);
            // Worked in long double: a margin of 6.5 on a sale of 20 gives 32.5, which is shown
            // with two decimals and a percent sign.
            return double(m.toLongDouble() / venta.toLongDouble() * 100.0L);
        },
        [locale](const QVariant &v) {
            // A null value, from a zero sale price, leaves the cell blank rather than showing 0%.
            return v.isNull() ? QString() : locale.toString(v.toDouble(), 'f', 2) + QLatin1Char('%');
        },
        110);
    // The three member columns start hidden; SetPriceAnalysis shows only the one for the current
    // dimension.
    return {readOnly(text(QStringLiteral("Producto"), QStringLiteral("Producto"), 150)),
            hidden(readOnly(text(QStringLiteral("Canal"), QStringLiteral("Canal"), 130))),
            hidden(readOnly(text(QStringLiteral("Segmento"), QStringLiteral("Segmento"), 130))),
            hidden(readOnly(text(QStringLiteral("Zona"), QStringLiteral("Zona"), 130))),
            columns::money(QStringLiteral("Compra"), QStringLiteral("Compra")),
            columns::money(QStringLiteral("Venta"), QStringLiteral("Venta")),
            percent(QStringLiteral("IVA"), QStringLiteral("IVA"), 70),
            number(QStringLiteral("StockInicial"), QStringLiteral("Stock inicial"), 90),
            number(QStringLiteral("PeriodoPago"), QStringLiteral("Periodo de pago"), 110),
            number(QStringLiteral("PeriodoCobro"), QStringLiteral("Periodo de cobro"), 115),
            number(QStringLiteral("PerMedAlmacen"), QStringLiteral("Periodo de almacén"), 125),
            total, margin, marginPercent};
}

Money TProductsPanel::costOf(const PlanTable &prices, int position) const
{
    // A position with no row yields the default Money, the same value CostsOfRow gives a price
    // that has no costs.
    const PlanRow *row = prices.rowAt(position);
    return row ? CostsOfRow(row->rowid) : Money();
}

Money TProductsPanel::CostsOfRow(qint64 idPrecio) const
{
    // After costsChanged, the first read rebuilds every sum in one pass over the whole costs
    // table; reads after that only look up the map until the next change.
    if (m_costSumsStale) {
        m_costSums.clear();
        const PlanTable &c = *context().dtm->tblCoste;
        const int precio = c.def().fieldIndex(QStringLiteral("IdPrecio"));
        const int importe = c.def().fieldIndex(QStringLiteral("Importe"));
        // Every cost of every price, whatever row the costs tab shows.
        for (int i = 0; c.isOpen() && i < c.totalRowCount(); ++i) {
            // Absolute rows are used so the link to the current price does not hide the costs of
            // other prices.
            const PlanRow *r = c.rowAtAbsolute(i);
            m_costSums[r->values.at(precio).toLongLong()] += r->values.at(importe).value<Money>();
        }
        // If the costs table is closed, the map stays empty and every price sums to zero until the
        // next costs change.
        m_costSumsStale = false;
    }
    return m_costSums.value(idPrecio);
}

void TProductsPanel::costsChanged()
{
    // This only marks the cache stale; refreshAll redraws the computed columns, whose first read
    // rebuilds the sums.
    m_costSumsStale = true;
    m_prices->model()->refreshAll();
}

void TProductsPanel::updateDetailCaption()
{
    PlanTable &p = *context().dtm->tblPrecio;
    // The tabs are disabled while there is no price, or while a new price is being inserted and
    // has no costs or evolution yet.
    if (!p.isOpen() || p.isEmpty() || p.state() == DataSetState::Insert) {
        m_detailCaption->clear();
        m_details->setEnabled(false);
        return;
    }
    m_details->setEnabled(true);
    QString what = p.field(QStringLiteral("Producto")).asString();
    // Under a dimension, the caption adds the member: product name, a dash, then the zone, channel
    // or segment.
    const Dimension d = dimensionOf(*context().dtm, m_letter);
    if (d.members) {
        const QString member = p.field(d.column).asString();
        if (!member.isEmpty())
            what += QStringLiteral(" — ") + member;
    }
    // The text is escaped so names containing < or & show as typed inside the bold markup.
    m_detailCaption->setText(QStringLiteral("<b>%1</b>").arg(what.toHtmlEscaped()));
}

QAction *TProductsPanel::analysisAction(QChar letter) const
{
    switch (letter.toLatin1()) {
    case 'S': return m_segment;
    case 'C': return m_channel;
    case 'Z': return m_area;
    // 'G' and any other letter map to the generic action.
    default: return m_generic;
    }
}

void TProductsPanel::Initialize()
{
    TDataPanel::Initialize();
    // m_letter starts as 'G'. Passing the stored letter means nothing is deleted here; only the
    // columns, the checked action and the missing rows are brought in line with the plan.
    runGuarded(*context().messages, [this] { SetPriceAnalysis(storedLetter(*context().dtm)); });
}

void TProductsPanel::ShowIn(QWidget *host)
{
    TDataPanel::ShowIn(host);
    Tdtm &dtm = *context().dtm;
    // A dimension's action is disabled while its member table is empty; the generic action stays
    // enabled.
    m_segment->setEnabled(!dtm.tblSegmento->isEmpty());
    m_channel->setEnabled(!dtm.tblCanal->isEmpty());
    m_area->setEnabled(!dtm.tblZona->isEmpty());
    // The plan may have changed its dimension elsewhere (the new-plan wizard).
    if (storedLetter(dtm) != m_letter)
        runGuarded(*context().messages, [&] { SetPriceAnalysis(storedLetter(dtm)); });
    else
        runGuarded(*context().messages, [this] { GenerateCombinations(); });
    // Both branches above end in GenerateCombinations, so products or members added elsewhere get
    // their price rows each time the panel is shown.
    updateDetailCaption();
}

void TProductsPanel::ExpandAll()
{
    // Hides or shows the whole detail box, caption and tabs together, which is the parent of
    // m_details.
    m_details->parentWidget()->setVisible(true);
}

void TProductsPanel::CollapseAll()
{
    m_details->parentWidget()->setVisible(false);
}

void TProductsPanel::AnalysisChosen(QChar letter)
{
    // Choosing the dimension already in force asks nothing and deletes nothing; it only keeps that
    // action checked.
    if (letter == m_letter) {
        analysisAction(letter)->setChecked(true);
        return;
    }
    const bool yes = context().messages->AskYesNo(QStringLiteral("Cambiar análisis de precios"),
                                                  QStringLiteral("Si cambia esta opción se borrará toda la información de precios y de ventas"),
                                                  QStringLiteral("¿Está seguro?"));
    // On "no", SetPriceAnalysis runs with the current letter, which puts the check back on its
    // action without deleting anything.
    const QChar chosen = yes ? letter : m_letter;
    // m_letter is assigned only after the commit, so after a failure it still names the analysis
    // in force, and that action is checked again.
    if (!runGuarded(*context().messages, [&] { SetPriceAnalysis(chosen); }))
        analysisAction(m_letter)->setChecked(true);
}

void TProductsPanel::SetPriceAnalysis(QChar letter)
{
    Tdtm &dtm = *context().dtm;
    const Dimension d = dimensionOf(dtm, letter);
    // Rows are deleted only when the letter differs from the plan's; with the same letter, only
    // the view and the missing rows are updated.
    if (letter != storedLetter(dtm)) {
        // Pending edits of prices and their details belong to the old analysis.
        for (PlanTable *t : {dtm.tblCoste, dtm.tblEvolucionPrecio, dtm.tblPrecio, dtm.tblVenta, dtm.tblEvolucionVenta})
            if (t->isEditing())
                t->cancel();
        // The busy cursor and the transaction cover every deletion and the PreciosPor change; the
        // transaction is committed only after the Empresa row is posted.
        BusyCursor busy;
        Transaction tx(dtm.context());
        {
            // Updates of prices and sales stay suspended only for the deletions and resume when
            // the inner block ends, before Empresa is edited.
            UpdatesSuspended quietPrices(*dtm.tblPrecio);
            UpdatesSuspended quietSales(*dtm.tblVenta);
            // One by one, each with the cascade a user's delete runs.
            for (PlanTable *t : {dtm.tblPrecio, dtm.tblVenta}) {
                // Keys are collected before any deletion, because deleting while walking absolute
                // positions would shift the rows and skip some.
                QList<qint64> keys;
                for (int i = 0; i < t->totalRowCount(); ++i)
                    keys << t->rowAtAbsolute(i)->rowid;
                for (qint64 key : keys)
                    dtm.rules().deleteRow(*t, key);
            }
        }
        PlanTable &e = *dtm.tblEmpresa;
        e.edit();
        e.field(QStringLiteral("PreciosPor")).setValue(QString(letter));
        e.post();
        tx.commit();
    }
    m_letter = letter;
    analysisAction(letter)->setChecked(true);
    // Generating combinations by hand only makes sense under a dimension; generic prices still get
    // their rows from the call below.
    m_generate->setEnabled(letter != QLatin1Char('G'));
    for (const char *column : {"Canal", "Segmento", "Zona"})
        m_prices->setColumnVisible(QString::fromLatin1(column), d.column == QLatin1String(column));
    GenerateCombinations();
    updateDetailCaption();
}

void TProductsPanel::GenerateCombinations()
{
    Tdtm &dtm = *context().dtm;
    PlanTable &precio = *dtm.tblPrecio;
    PlanTable &producto = *dtm.tblProducto;
    const Dimension d = dimensionOf(dtm, m_letter);
    // priceMember is -1 for generic prices, so every existing row is then recorded with member 0.
    const int priceProduct = precio.def().fieldIndex(QStringLiteral("IdProducto"));
    const int priceMember = d.members ? precio.def().fieldIndex(d.keyField) : -1;

    // What exists: (product, member) pairs, and the rows of a product that have no member yet.
    std::set<std::pair<qint64, qint64>> have;
    QSet<qint64> priced;
    // Under a dimension, rows whose member key is 0 are listed per product so they can be filled
    // in before any new row is appended.
    QHash<qint64, QList<qint64>> withoutMember;
    for (int i = 0; i < precio.totalRowCount(); ++i) {
        const PlanRow *r = precio.rowAtAbsolute(i);
        const qint64 p = r->values.at(priceProduct).toLongLong();
        const qint64 m = priceMember >= 0 ? r->values.at(priceMember).toLongLong() : 0;
        have.insert({p, m});
        priced.insert(p);
        if (priceMember >= 0 && m == 0)
            withoutMember[p] << r->rowid;
    }
    QList<qint64> members;
    if (d.members)
        for (int i = 0; i < d.members->recordCount(); ++i)
            members << d.members->rowAt(i)->rowid;

    // With products A and B, zones N and S, and existing rows (A,N) and (B,0), the missing pairs
    // are (A,S), (B,N) and (B,S): (B,N) reuses B's row that has no member, and (B,S) is appended.
    QList<std::pair<qint64, qint64>> missing;
    for (int i = 0; i < producto.recordCount(); ++i) {
        const qint64 p = producto.rowAt(i)->rowid;
        if (!d.members) {
            if (!priced.contains(p))
                missing.append({p, 0});
            continue;
        }
        for (qint64 m : members)
            if (!have.count({p, m}))
                missing.append({p, m});
    }
    // When nothing is missing, no transaction is opened and the cursor does not change.
    if (missing.isEmpty())
        return;
    // A pending edit of the current price is dealt with before rows are located, edited or
    // appended.
    if (precio.isEditing())
        precio.checkBrowseMode();

    BusyCursor busy;
    Transaction tx(dtm.context());
    {
        UpdatesSuspended quietPrices(precio);
        UpdatesSuspended quietProducts(producto);
        // The members table is suspended only under a dimension; the unique_ptr makes that guard
        // optional while still releasing it when the block ends.
        std::unique_ptr<UpdatesSuspended> quietMembers;
        if (d.members)
            quietMembers = std::make_unique<UpdatesSuspended>(*d.members);
        qint64 lastProduct = 0;
        for (const auto &[p, m] : std::as_const(missing)) {
            QList<qint64> &spare = withoutMember[p];
            // If a spare row cannot be located, a new row is appended instead.
            if (!spare.isEmpty() && precio.locateKey(spare.takeFirst()))
                precio.edit();
            else
                precio.append();
            precio.field(QStringLiteral("IdProducto")).setValue(p);
            if (d.members)
                precio.field(d.keyField).setValue(m);
            precio.post();
            // Events are processed once per product, not once per row, which keeps the cost of
            // repainting down on large plans.
            if (p != lastProduct) {
                // Let the window repaint while a large plan gets its rows; no input meanwhile.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                lastProduct = p;
            }
        }
        // The cursors go back to the first rows while updates are still suspended, before the
        // commit.
        producto.first();
        precio.first();
        if (d.members)
            d.members->first();
    }
    tx.commit();
}

} // namespace veltaro
