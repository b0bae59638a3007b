/*
 * Builds two data panels, each a single grid that fills the panel's content area: investments over
 * tblInversion and funding over tblFinanciacion. Each grid offers a row for new items, deletes
 * without asking for confirmation and is passed to SetLastControl. The funding grid shows Cuota,
 * TotalInt and UltPago read-only, leaves Cuota and TotalInt blank when zero, and sums Importe in a
 * footer.
 */
#include "tinvestmentpanel.h"
#include "gridcolumns.h"

#include <QVBoxLayout>

namespace veltaro {

namespace {

// The layout is created on the area itself and has no margins, so the grid added to it covers the
// whole content area.
QVBoxLayout *fillLayout(QWidget *area)
{
    auto *lay = new QVBoxLayout(area);
    lay->setContentsMargins(0, 0, 0, 0);
    return lay;
}

// Zero shows as an empty cell: a funding row that is not a loan has no instalment.
GridColumn blankZero(GridColumn c, Country country)
{
    // The cell text is formatted as currency of the captured country. A null or zero amount gives
    // an empty string: a Cuota of 0 on a capital row shows nothing, while 250 shows as currency.
    c.cellText = [country](const PlanTable &, int, const QVariant &v) {
        const Money m = v.value<Money>();
        return v.isNull() || m.isZero() ? QString() : formatCurrency(m.toDouble(), country);
    };
    return c;
}

} // namespace

TInvestmentPanel::TInvestmentPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 6)
{
    setCaption(QStringLiteral("Inversiones"));
    setImageIndex(9);
    setHelpContext(5106);
    Tdtm &dtm = *ctx.dtm;
    using namespace columns;
    m_investments = addGrid(*dtm.tblInversion,
                            {text(QStringLiteral("Concepto"), QStringLiteral("Concepto")),
                             money(QStringLiteral("Importe"), QStringLiteral("Importe")),
                             percent(QStringLiteral("IVA"), QStringLiteral("IVA"), 70),
                             percent(QStringLiteral("Amortización"), {}, 110),
                             month(QStringLiteral("Mes"), QStringLiteral("Mes")),
                             list(QStringLiteral("FormaPago"), {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("12")},
                                  QStringLiteral("Forma de pago"), 105),
                             lookup(QStringLiteral("TipoInversión"), QStringLiteral("Tipo de inversión"), 190),
                             optional(lookup(QStringLiteral("Financiación"), QStringLiteral("Financiación asociada"), 230))});
    // Both grids share the same editing behaviour: a row for typing new items and deletion without
    // confirmation.
    m_investments->setNewItemRow(true);
    m_investments->setConfirmDelete(false);
    fillLayout(contentArea())->addWidget(m_investments);
    SetLastControl(m_investments->view());
}

TFundingPanel::TFundingPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 7)
{
    setCaption(QStringLiteral("Financiación"));
    setImageIndex(10);
    setHelpContext(5107);
    Tdtm &dtm = *ctx.dtm;
    // The country is read once, when the panel is built, and captured by the blank-zero formatters
    // below.
    const Country country = dtm.country();
    using namespace columns;
    m_funding = addGrid(*dtm.tblFinanciacion,
                        {text(QStringLiteral("Concepto"), QStringLiteral("Concepto")),
                         lookup(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 130),
                         money(QStringLiteral("Importe"), QStringLiteral("Importe")),
                         month(QStringLiteral("Mes"), QStringLiteral("Mes")),
                         list(QStringLiteral("Plazo"),
                              {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("24"),
                               QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("60")},
                              QStringLiteral("Plazo"), 80),
                         percent(QStringLiteral("Interés"), QStringLiteral("Interés"), 80),
                         blankZero(readOnly(money(QStringLiteral("Cuota"), QStringLiteral("Cuota"))), country),
                         blankZero(readOnly(money(QStringLiteral("TotalInt"), QStringLiteral("Total intereses"), 115)), country),
                         readOnly(text(QStringLiteral("UltPago"), QStringLiteral("Último pago"), 130))});
    m_funding->setNewItemRow(true);
    m_funding->setConfirmDelete(false);
    // The footer total covers only the Importe column.
    m_funding->addFooterSum(QStringLiteral("Importe"));
    fillLayout(contentArea())->addWidget(m_funding);
    SetLastControl(m_funding->view());
}

} // namespace veltaro
