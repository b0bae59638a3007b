#include "tctaresult.h"

#include "ttablesmgr.h"

namespace veltaro {

TCtaResult::TCtaResult(TTablesMgr &manager) : TResultTable(manager, 7)
{
    m_headerRowPos = 1;
}

QString TCtaResult::GetTitle(bool) const
{
    return QStringLiteral("Cuenta de Resultados");
}

void TCtaResult::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubCtaResult>(*this));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
}

int TCtaResult::RowOf(const QString &label) const
{
    if (m_blocks.empty())
        return -1;
    const TMyTable &b = *m_blocks.front();
    for (int r = 0; r < b.RowCount(); ++r)
        if (b.RowLabel(r).Value.text().trimmed() == label)
            return r;
    return -1;
}

void TSubCtaResult::Execute()
{
    const PlanFigures &figures = engine().Figures();
    const int years = formats().years();
    const int groups = int(figures.expenseGroups().size());
    const bool grants = engine().Finan().HasGrants();
    SetSize(years, groups + (grants ? 12 : 11));
    m_labelColPos = 3;
    setColWidths(157, formats().yearWidth(), formats().yearWidth());

    int r = 0;
    setLabel(r++, QStringLiteral("Ventas"));
    setLabel(r++, QStringLiteral("Coste de ventas"));
    setLabel(r++, QStringLiteral("Margen bruto"), SubtotalLine);
    setLabel(r++, QStringLiteral("Costes fijos"));
    setLabel(r++, QStringLiteral("  Personal"));
    for (int g = 0; g < groups; ++g)
        setLabel(r++, QStringLiteral("  ") + figures.expenseGroups()[size_t(g)].name);
    setLabel(r++, QStringLiteral("Amortizaciones"));
    if (grants)
        setLabel(r++, QStringLiteral("Imputación de subvenciones"));
    setLabel(r++, QStringLiteral("Beneficio de explotación"), SubtotalLine);
    setLabel(r++, QStringLiteral("  Resultados financieros"));
    setLabel(r++, QStringLiteral("Beneficio antes de impuestos"), SubtotalLine);
    setLabel(r++, QStringLiteral("  Impuestos"));
    setLabel(r++, QStringLiteral("Beneficio después de impuestos"), TotalLine);

    for (int y = 1; y <= years; ++y)
        fillYear(y, groups, grants);
}

// The figures of year y, laid out; "Imputación de subvenciones" only when the plan has grants
// (without them it is 0 every year).
void TSubCtaResult::fillYear(int y, int groups, bool grants)
{
    using F = PlanFigures::Year;
    const PlanFigures &figures = engine().Figures();
    const auto f = [&](F figure) { return figures.year(figure, y); };
    const int c = y - 1;
    int r = 0;
    setAmount(c, r++, f(F::Sales));
    setAmount(c, r++, f(F::CostOfSales));
    setAmount(c, r++, f(F::GrossMargin), SubtotalLine);
    ++r; // "Costes fijos" is a heading
    setAmount(c, r++, f(F::Staff));
    for (int g = 0; g < groups; ++g)
        setAmount(c, r++, figures.expenseGroups()[size_t(g)].amounts.value(y));
    setAmount(c, r++, f(F::Depreciation));
    if (grants)
        setAmount(c, r++, f(F::GrantIncome));
    setAmount(c, r++, f(F::OperatingProfit), SubtotalLine);
    setAmount(c, r++, -f(F::FinancialCosts));
    setAmount(c, r++, f(F::ProfitBeforeTax), SubtotalLine);
    setAmount(c, r++, f(F::Tax));
    setAmount(c, r++, f(F::NetProfit), TotalLine);
}

} // namespace veltaro
