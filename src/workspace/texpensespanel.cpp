/*
 * Builds the expenses panel: a vertical splitter with the expenses grid and an evolution box side
 * by side above the expense-groups grid. The evolution grid is a detail of the expenses table
 * linked by IdGasto, so it shows only the current expense's years, and the expenses grid will not
 * change row until pending evolution edits are posted. A caption above the evolution grid names
 * the current expense and says why when it has no evolution rows; table signals and plan listeners
 * on both tables rebuild it. Expand and collapse here show or hide the evolution box instead of
 * tree rows.
 */
#include "texpensespanel.h"
#include "gridcolumns.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace veltaro {

TExpensesPanel::TExpensesPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 4)
{
    setCaption(QStringLiteral("Gastos"));
    setImageIndex(7);
    setHelpContext(5104);
    Tdtm &dtm = *ctx.dtm;
    using namespace columns;

    QSplitter *outer = addSplitter();

    // The expenses, with the evolution of the current one beside them.
    auto *top = new QSplitter(Qt::Horizontal);
    top->setChildrenCollapsible(false);
    m_expenses = addGrid(*dtm.tblGasto,
                         {text(QStringLiteral("Nombre"), QStringLiteral("Nombre")),
                          lookup(QStringLiteral("Grupo"), QStringLiteral("Grupo"), 190),
                          money(QStringLiteral("Importe"), QStringLiteral("Importe")),
                          percent(QStringLiteral("IVA"), QStringLiteral("IVA"), 70),
                          month(QStringLiteral("Mes"), QStringLiteral("Mes")),
                          list(QStringLiteral("PlazoPago"), {QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90")},
                               QStringLiteral("Plazo de pago"), 105),
                          lookup(QStringLiteral("Periodicidad"), QStringLiteral("Periodicidad"), 120)});
    // Unlike the common look that addGrid applies, this grid keeps a new-item row for adding
    // expenses.
    m_expenses->setNewItemRow(true);
    m_expenses->setConfirmDelete(false);
    // Every row change first posts pending evolution edits; a refusal keeps the current expense
    // selected.
    m_expenses->setRowChangeGuard([this] { return settleDetails(); });
    top->addWidget(m_expenses);

    m_evolutionBox = new QWidget;
    auto *evoLay = new QVBoxLayout(m_evolutionBox);
    evoLay->setContentsMargins(0, 0, 0, 0);
    evoLay->setSpacing(2);
    m_evolutionCaption = new QLabel(m_evolutionBox);
    m_evolutionCaption->setWordWrap(true);
    m_evolutionCaption->setContentsMargins(4, 4, 4, 0);
    evoLay->addWidget(m_evolutionCaption);
    // Wide enough for both captions, whatever the font.
    const QString yearCaption = QStringLiteral("Evolución para el año");
    const QString percentCaption = QStringLiteral("Porcentaje sobre el año anterior");
    const QFontMetrics fm(font());
    // The year column is as wide as its caption in the panel's font, plus 24 pixels of padding.
    const int yearWidth = fm.horizontalAdvance(yearCaption) + 24;
    m_evolution = addGrid(*dtm.tblEvolucionGasto,
                          {readOnly(text(QStringLiteral("Año"), yearCaption, yearWidth)),
                           number(QStringLiteral("Porcentaje"), percentCaption, 0)});
    // The box's minimum width adds both caption widths, 24 pixels of padding for each and 40
    // pixels more, so neither column header gets cut short.
    m_evolutionBox->setMinimumWidth(yearWidth + fm.horizontalAdvance(percentCaption) + 24 + 40);
    // The data rules make the evolution rows, so percentages can be edited but years cannot be
    // added or deleted.
    fixRows(m_evolution);
    evoLay->addWidget(m_evolution, 1);
    linkDetail(*dtm.tblEvolucionGasto, *dtm.tblGasto, QStringLiteral("IdGasto"));
    top->addWidget(m_evolutionBox);
    // Extra space is shared 4 to 1 between the expenses and the evolution box; the outer splitter
    // gives 3 to 1 to this area over the groups.
    top->setStretchFactor(0, 4);
    top->setStretchFactor(1, 1);
    outer->addWidget(top);

    auto *groupsBox = new QWidget;
    auto *groupsLay = new QVBoxLayout(groupsBox);
    groupsLay->setContentsMargins(0, 4, 0, 0);
    m_groups = addGrid(*dtm.tblGrupoGasto, {text(QStringLiteral("Nombre"), QStringLiteral("Grupos de gastos"))});
    m_groups->setNewItemRow(true);
    m_groups->setConfirmDelete(false);
    groupsLay->addWidget(m_groups);
    outer->addWidget(groupsBox);
    outer->setStretchFactor(0, 3);
    outer->setStretchFactor(1, 1);

    SetLastControl(m_expenses->view());
    // The master view is the expenses table view, but ExpandAll and CollapseAll are overridden
    // here, so no tree expansion from the base is used.
    setMasterView(m_expenses->view());
    addExpandActions();

    // The current row or reset of the expenses table, its edit buffer, a reset of the evolution
    // rows and plan listener calls on either table all rebuild the caption.
    for (auto signal : {&PlanTable::currentChanged, &PlanTable::rowsReset})
        connect(dtm.tblGasto, signal, this, &TExpensesPanel::updateEvolutionCaption);
    connect(dtm.tblGasto, &PlanTable::bufferChanged, this, &TExpensesPanel::updateEvolutionCaption);
    connect(dtm.tblEvolucionGasto, &PlanTable::rowsReset, this, &TExpensesPanel::updateEvolutionCaption);
    for (PlanTable *t : {dtm.tblGasto, dtm.tblEvolucionGasto})
        dtm.AddTableListener(*t, TListener::of<&TExpensesPanel::updateEvolutionCaption>(this));
    // Sets the caption once before the first show.
    updateEvolutionCaption();
}

QString TExpensesPanel::evolutionCaption() const
{
    return m_evolutionCaption->text();
}

void TExpensesPanel::updateEvolutionCaption()
{
    const PlanTable &g = *context().dtm->tblGasto;
    const PlanTable &evo = *context().dtm->tblEvolucionGasto;
    QString text;
    // A closed or empty expenses table, or a row being inserted, leaves the caption empty.
    if (g.isOpen() && !g.isEmpty() && g.state() != DataSetState::Insert) {
        // The name is escaped because the label renders it as rich text inside bold markup.
        const QString name = g.field(QStringLiteral("Nombre")).asString().toHtmlEscaped();
        // Only a recurring expense that goes on into later plan years has an evolution.
        if (evo.isOpen() && evo.isEmpty())
            text = QStringLiteral("<b>%1</b><br>Sin evolución: es un pago único, un gasto de constitución "
                                  "o no llega a los años siguientes del plan.").arg(name);
        else
            text = QStringLiteral("<b>%1</b>").arg(name);
    }
    m_evolutionCaption->setText(text);
}

void TExpensesPanel::ExpandAll()
{
    m_evolutionBox->setVisible(true);
}

void TExpensesPanel::CollapseAll()
{
    m_evolutionBox->setVisible(false);
}

} // namespace veltaro
