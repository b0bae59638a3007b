#include "tbalance.h"

#include "calcfigures.h"
#include "loanpayment.h"
#include "planperiod.h"
#include "tcashflow.h"
#include "tdtm.h"
#include "tengine.h"
#include "ttablesmgr.h"

#include <QSet>

#include <algorithm>

namespace veltaro {

namespace {

void setTotalsLabel(std::vector<TCellType> &colTotals, const QString &text)
{
    TCellType &t = colTotals[0];
    t.Value = text;
    t.Format.clear();
    t.Align = AlignLeft;
}

} // namespace

TBalance::TBalance(TTablesMgr &manager) : TResultTable(manager, 8)
{
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
}

QString TBalance::GetTitle(bool) const
{
    return QStringLiteral("Balance de Situación");
}

void TBalance::Figures::reset(int years)
{
    for (YearAmounts *a : {&nonCurrentAssets, &inventories, &customers, &shortTermInvestments, &cash, &currentAssets,
                           &totalAssets, &equity, &nonCurrentLiabilities, &currentLiabilities, &totalLiabilities})
        a->reset(years);
}

void TBalance::Calculate()
{
    const int years = formats().years();
    m_figures.reset(years);
    ClearBlocks();
    AddBlock(std::make_unique<TSubBInmo>(*this));
    AddBlock(std::make_unique<TSubBActivo>(*this));
    AddBlock(std::make_unique<TSubBTotActivo>(*this));
    AddBlock(std::make_unique<TSubBFondos>(*this));
    AddBlock(std::make_unique<TSubBAcreLargo>(*this));
    AddBlock(std::make_unique<TSubBAcreCorto>(*this));
    TResultTable::Calculate();

    for (int y = 1; y <= years; ++y) {
        m_figures.totalLiabilities[y] = m_figures.equity[y] + m_figures.nonCurrentLiabilities[y]
                                        + m_figures.currentLiabilities[y];
        TCellType &g = m_grandTotalRow[size_t(y)];
        g.Value = m_figures.totalLiabilities[y];
        g.Format = formats().amount;
        g.Align = AlignRight;
        g.LineKind = TotalLine;
    }
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
    m_grandTotalRow[0].Value = QStringLiteral("TOTAL PASIVO");
    m_grandTotalRow[0].Align = AlignLeft;
}

Money TBalance::TotalLiabilities(int year)
{
    return m_figures.totalLiabilities.value(year);
}

Money TBalance::EquityTotal(int year)
{
    return m_figures.equity.value(year);
}

Money TBalance::CurrentAssets(int year)
{
    return m_figures.currentAssets.value(year);
}

Money TBalance::Inventories(int year)
{
    return m_figures.inventories.value(year);
}

Money TBalance::Cash(int year)
{
    return m_figures.cash.value(year);
}

Money TBalance::NonCurrentLiabilities(int year)
{
    return m_figures.nonCurrentLiabilities.value(year);
}

Money TBalance::CurrentLiabilities(int year)
{
    return m_figures.currentLiabilities.value(year);
}

Money TBalance::TotalAssets(int year)
{
    return m_figures.totalAssets.value(year);
}

// Non-current assets: one heading per investment kind, then its investments, from the
// engine's list (an investment without a kind is listed under the default kind).
void TSubBInmo::Prepare()
{
    const TCalcInv &calc = engine().Inv();
    m_rows.clear();
    for (const TCalcInv::Investment &inv : calc.Investments())
        m_rows.push_back(&inv);
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const TCalcInv::Investment *a, const TCalcInv::Investment *b) {
        return a->kind != b->kind ? a->kind < b->kind : a->id < b->id;
    });
    QSet<int> kinds;
    for (const TCalcInv::Investment *inv : m_rows)
        kinds.insert(inv->kind);
    SetSize(formats().years(), int(m_rows.size()) + int(kinds.size()));
    setListSource(int(m_rows.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    // Also when there is nothing to show: the block still reads "Activo no corriente", and its
    // totals are amounts like every other total of the balance sheet.
    setAmountTotals(QStringLiteral("Activo no corriente"));
    m_lastKind = -1;
    m_row = 0;
}

void TSubBInmo::LoadRow()
{
    const TCalcInv::Investment &inv = *m_rows[size_t(m_curRow)];
    if (inv.kind != m_lastKind) {
        setLabel(m_row++, engine().Inv().KindName(inv.kind));
        m_lastKind = inv.kind;
    }
    setLabel(m_row, QStringLiteral("  ") + inv.concepto);
    TBalance::Figures &f = static_cast<TBalance &>(Owner()).figures();
    for (int y = 1; y <= m_colCount; ++y) {
        setAmount(y - 1, m_row, inv.netBookValue(y));
        f.nonCurrentAssets[y] += inv.netBookValue(y);
    }
    ++m_row;
}

void TSubBInmo::Complete()
{
    TMyTable::Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Activo no corriente"));
}

void TSubBActivo::Execute()
{
    TEngine &e = engine();
    const int years = formats().years();
    const YearAmounts &vat = e.Impuestos().VATReceivable();
    bool vatCredit = false;
    for (int y = 1; y <= years; ++y)
        vatCredit = vatCredit || !vat.value(y).isZero();
    SetSize(years, vatCredit ? 4 : 3);
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());

    TCashFlowAnual *cash = manager().CashFlowAnual();
    TBalance::Figures &f = static_cast<TBalance &>(Owner()).figures();
    for (int y = 1; y <= years; ++y) {
        f.inventories[y] = e.Sales().YearEndStockBooked(y);
        f.customers[y] = cash ? cash->CustomersAtYearEnd.value(y) : Money();
        f.shortTermInvestments[y] = -vat.value(y);
        f.cash[y] = cash ? cash->CashAtYearEnd.value(y) : Money();
        f.currentAssets[y] = f.inventories[y] + f.customers[y] + f.shortTermInvestments[y] + f.cash[y];
        f.totalAssets[y] = f.nonCurrentAssets[y] + f.currentAssets[y];
    }
    int r = 0;
    setLabel(r, QStringLiteral("  Existencias"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, f.inventories[y]);
    setLabel(++r, QStringLiteral("  Clientes"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, f.customers[y]);
    if (vatCredit) {
        setLabel(++r, QStringLiteral("  Inversiones financieras a C/P"));
        for (int y = 1; y <= years; ++y)
            setAmount(y - 1, r, f.shortTermInvestments[y]);
    }
    setLabel(++r, QStringLiteral("  Tesorería y otros activos líquidos"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, f.cash[y]);
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Activo corriente"));
}

void TSubBTotActivo::Execute()
{
    const int years = formats().years();
    SetSize(years, 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setLabel(0, QStringLiteral("TOTAL ACTIVO"), TotalLine);
    const TBalance::Figures &f = static_cast<TBalance &>(Owner()).figures();
    for (int y = 1; y <= years; ++y) {
        TCellType &x = cell(y - 1, 0);
        x.Value = f.totalAssets[y];
        x.Format = formats().amount;
        x.Align = AlignRight;
        x.LineKind = TotalLine;
    }
    Complete();
    m_rowTotals[0].LineKind = TotalLine;
    setTotalsLabel(m_colTotals, QStringLiteral("TOTAL ACTIVO"));
}

void TSubBFondos::Execute()
{
    TEngine &e = engine();
    const int years = formats().years();

    // Contributions and grants count from the month the funding calculation receives them.
    const TCalcFinan &finan = e.Finan();
    const bool hasCapital = finan.HasCapital();
    const bool grants = finan.HasGrants();

    SetSize(years, 2 + (hasCapital ? 1 : 0) + (grants ? 1 : 0));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());

    TBalance::Figures &f = static_cast<TBalance &>(Owner()).figures();
    int r = 0;
    if (hasCapital) {
        setLabel(r, QStringLiteral("  Capital social"));
        Money capital;
        for (int y = 1; y <= years; ++y) {
            for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
                capital += finan.CapitalReceived().GetValue(0, m);
            setAmount(y - 1, r, capital);
            f.equity[y] += capital;
        }
        ++r;
    }

    // Reserves: the retained result of the year before (after tax and dividends when there was
    // a profit, the whole loss otherwise), less the incorporation expenses of the year, which
    // never pass through the profit.
    const Percent taxRate(e.settings().impuestoSociedad);
    const Percent payout(e.settings().beneficioRepartir);
    setLabel(r, QStringLiteral("  Reservas"));
    Money reserves;
    for (int y = 1; y <= years; ++y) {
        if (y >= 2) {
            const Money before = e.BAI().Profit(y - 1);
            Money retained = before;
            if (before > Money()) {
                const Money afterTax = before - before.percentOf(taxRate);
                retained = afterTax - afterTax.percentOf(payout);
            }
            reserves += retained;
        }
        reserves -= RowYearTotal(e.Gastos().IncorporationExpenses(), 0, y);
        setAmount(y - 1, r, reserves);
        f.equity[y] += reserves;
    }
    ++r;

    setLabel(r, QStringLiteral("  Pérdidas y Ganancias"));
    for (int y = 1; y <= years; ++y) {
        setAmount(y - 1, r, e.BAI().Profit(y));
        f.equity[y] += e.BAI().Profit(y);
    }
    ++r;

    if (grants) {
        // Grants received and not yet taken to income.
        setLabel(r, QStringLiteral("  Subvenciones recibidas"));
        Money pending;
        for (int y = 1; y <= years; ++y) {
            for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
                pending += finan.GrantsReceived().GetValue(0, m) - finan.GrantIncome().GetValue(0, m);
            setAmount(y - 1, r, pending);
            f.equity[y] += pending;
        }
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Patrimonio neto"));
}

// The loans the engine keeps, by Concepto, each at what is still owed at the year end.
void TSubBAcreLargo::Execute()
{
    const std::vector<TCalcPrestamos::Loan> &loans = engine().Prestamos().Loans();
    SetSize(formats().years(), int(loans.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setAmountTotals(QStringLiteral("Pasivo no corriente"));
    if (loans.empty())
        return;
    TBalance::Figures &f = static_cast<TBalance &>(Owner()).figures();
    for (int r = 0; r < int(loans.size()); ++r) {
        const TCalcPrestamos::Loan &loan = loans[size_t(r)];
        setLabel(r, QStringLiteral("  ") + loan.concepto);
        for (int y = 1; y <= m_colCount; ++y) {
            setAmount(y - 1, r, loan.outstanding.value(y));
            f.nonCurrentLiabilities[y] += loan.outstanding.value(y);
        }
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Pasivo no corriente"));
}

void TSubBAcreCorto::Execute()
{
    TEngine &e = engine();
    const int years = formats().years();
    const YearAmounts &fixedAssetSuppliers = e.Inv().InvestmentPayables();
    bool unpaidInvestments = false;
    for (int y = 1; y <= years; ++y)
        unpaidInvestments = unpaidInvestments || !fixedAssetSuppliers.value(y).isZero();
    SetSize(years, unpaidInvestments ? 4 : 3);
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());

    TCashFlowAnual *cash = manager().CashFlowAnual();
    setLabel(0, QStringLiteral("  Acreedores comerciales"));
    setLabel(1, QStringLiteral("  Administraciones públicas"));
    setLabel(2, QStringLiteral("  Otras deudas"));
    if (unpaidInvestments)
        setLabel(3, QStringLiteral("  Proveedores de inmovilizado"));
    TBalance::Figures &f = static_cast<TBalance &>(Owner()).figures();
    for (int y = 1; y <= years; ++y) {
        const Money suppliers = cash ? cash->SuppliersAtYearEnd.value(y) : Money();
        setAmount(y - 1, 0, suppliers);
        setAmount(y - 1, 1, e.YearEndPublicDebt().value(y));
        setAmount(y - 1, 2, e.Gastos().ExpensePayables().value(y));
        if (unpaidInvestments)
            setAmount(y - 1, 3, fixedAssetSuppliers.value(y));
        f.currentLiabilities[y] = suppliers + e.YearEndPublicDebt().value(y) + e.Gastos().ExpensePayables().value(y)
                                  + fixedAssetSuppliers.value(y);
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Pasivo corriente"));
}

} // namespace veltaro
