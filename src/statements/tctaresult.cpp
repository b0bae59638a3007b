#include "tctaresult.h"

#include "calcfigures.h"
#include "tdtm.h"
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
    const int years = formats().years();
    for (YearAmounts *a : {&SalesByYear, &GrossMarginByYear, &OperatingProfitByYear, &ProfitBeforeTaxByYear, &NetProfitByYear})
        a->reset(years);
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
    TEngine &e = engine();
    const int years = formats().years();
    const int groups = e.Gastos().ExpensesByGroup().RowCount();
    const bool grants = manager().dtm().HasGrants();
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
        setLabel(r++, QStringLiteral("  ") + e.Gastos().ExpensesByGroup().GetRowName(g));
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

void TSubCtaResult::fillYear(int y, int groups, bool grants)
{
    TEngine &e = engine();
    auto &owner = static_cast<TCtaResult &>(Owner());
    const int c = y - 1;
    int r = 0;

    const Money sales = e.Sales().YearSales(y);
    const Money costOfSales = e.Sales().YearCostOfSales(y);
    const Money margin = sales - costOfSales;
    setAmount(c, r++, sales);
    setAmount(c, r++, costOfSales);
    setAmount(c, r++, margin, SubtotalLine);
    owner.SalesByYear[y] = sales;
    owner.GrossMarginByYear[y] = margin;
    ++r; // "Costes fijos" is a heading

    const Money personnel = RowYearTotal(e.Personal().PersonnelCost(), 0, y);
    setAmount(c, r++, personnel);
    Money fixedCosts = personnel;
    for (int g = 0; g < groups; ++g) {
        const Money group = RowYearTotal(e.Gastos().ExpensesByGroup(), g, y);
        setAmount(c, r++, group);
        fixedCosts += group;
    }
    const Money depreciation = RowYearTotal(e.Inv().Depreciation(), 0, y);
    setAmount(c, r++, depreciation);
    Money operating = margin - fixedCosts - depreciation;
    if (grants) {
        const Money grantIncome = RowYearTotal(e.Finan().GrantIncome(), 0, y);
        setAmount(c, r++, grantIncome);
        operating += grantIncome;
    }
    setAmount(c, r++, operating, SubtotalLine);
    owner.OperatingProfitByYear[y] = operating;

    const Money financial = -(RowYearTotal(e.Prestamos().LoanInterest(), 0, y) + e.Sales().YearFinancialCost(y));
    setAmount(c, r++, financial);
    const Money beforeTax = operating + financial;
    setAmount(c, r++, beforeTax, SubtotalLine);
    owner.ProfitBeforeTaxByYear[y] = beforeTax;
    // A loss pays no tax: no negative tax is shown.
    const Money tax = beforeTax > Money() ? beforeTax.percentOf(Percent(e.settings().impuestoSociedad)) : Money();
    setAmount(c, r++, tax);
    const Money afterTax = beforeTax - tax;
    setAmount(c, r++, afterTax, TotalLine);
    owner.NetProfitByYear[y] = afterTax;
}

} // namespace veltaro
