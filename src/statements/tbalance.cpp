#include "tbalance.h"

#include "calcfigures.h"
#include "loanpayment.h"
#include "planperiod.h"
#include "tcashflow.h"
#include "tdtm.h"
#include "ttablesmgr.h"

#include <QSet>

namespace veltaro {

namespace {

constexpr int CapitalType = 2;
constexpr int GrantType = 3;
constexpr int LoanType = 1;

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

void TBalance::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubBInmo>(*this));
    AddBlock(std::make_unique<TSubBActivo>(*this));
    AddBlock(std::make_unique<TSubBTotActivo>(*this));
    AddBlock(std::make_unique<TSubBFondos>(*this));
    AddBlock(std::make_unique<TSubBAcreLargo>(*this));
    AddBlock(std::make_unique<TSubBAcreCorto>(*this));
    TResultTable::Calculate();

    const TMyTable &total = Block(BlockTotalAssets);
    if (total.ColTotal(1).Value.isNumber()) {
        const TMyTable &equity = Block(BlockEquity);
        for (int y = 1; y <= formats().years(); ++y) {
            TCellType &g = m_grandTotalRow[size_t(y)];
            CellValue sum = Money();
            if (equity.ColTotal(y).Value.isNumber()) {
                for (int b : {BlockEquity, BlockNonCurrentLiabilities, BlockCurrentLiabilities})
                    sum = sum.plus(Block(b).ColTotal(y).Value).value_or(sum);
            }
            g.Value = sum;
            g.Format = formats().amount;
            g.Align = total.ColTotal(y).Align;
            g.LineKind = TotalLine;
        }
    }
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
    m_grandTotalRow[0].Value = QStringLiteral("TOTAL PASIVO");
    m_grandTotalRow[0].Align = AlignLeft;
}

Money TBalance::blockTotal(int block, int year) const
{
    if (block >= BlockCount())
        return Money();
    return Block(block).ColTotal(year).Value.toMoney();
}

Money TBalance::TotalLiabilities(int year)
{
    return year >= 1 && year < int(m_grandTotalRow.size()) ? m_grandTotalRow[size_t(year)].Value.toMoney() : Money();
}

Money TBalance::EquityTotal(int year)
{
    return blockTotal(BlockEquity, year);
}

Money TBalance::CurrentAssets(int year)
{
    return blockTotal(BlockCurrentAssets, year);
}

Money TBalance::Inventories(int year)
{
    return BlockCount() > BlockCurrentAssets ? Block(BlockCurrentAssets).Cell(year - 1, 0).Value.toMoney() : Money();
}

Money TBalance::Cash(int year)
{
    if (BlockCount() <= BlockCurrentAssets)
        return Money();
    const TMyTable &b = Block(BlockCurrentAssets);
    return b.Cell(year - 1, b.RowCount() - 1).Value.toMoney();
}

Money TBalance::NonCurrentLiabilities(int year)
{
    return blockTotal(BlockNonCurrentLiabilities, year);
}

Money TBalance::CurrentLiabilities(int year)
{
    return blockTotal(BlockCurrentLiabilities, year);
}

Money TBalance::TotalAssets(int year)
{
    return blockTotal(BlockTotalAssets, year);
}

TSubBInmo::TSubBInmo(TResultTable &owner) : TMyTable(owner)
{
    SetSQL(QStringLiteral("SELECT TipoInversión.Nombre, Inversión.Concepto, Inversión.IdInversión "
                          "FROM Inversión, TipoInversión "
                          "WHERE TipoInversión.IdTipoInversión = Inversión.IdTipoInversión "
                          "ORDER BY Inversión.IdTipoInversión, Inversión.IdInversión"));
}

void TSubBInmo::Prepare()
{
    TQuery &q = query();
    QSet<QString> kinds;
    for (q.First(); !q.Eof(); q.Next())
        kinds.insert(q.asString(0));
    q.First();
    SetSize(formats().years(), q.RecordCount() + int(kinds.size()));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    // Also when there is nothing to show: the block still reads "Activo no corriente".
    setTotalsLabel(m_colTotals, QStringLiteral("Activo no corriente"));
    m_lastKind.clear();
}

void TSubBInmo::LoadRow()
{
    TQuery &q = query();
    const QString kind = q.asString(0);
    if (m_curRow == 0 || kind != m_lastKind) {
        setLabel(m_curRow++, kind);
        m_lastKind = kind;
    }
    setLabel(m_curRow, QStringLiteral("  ") + q.asString(1));
    const TCalcInv::Investment *inv = engine().Inv().FindInvestment(q.asInt(2));
    for (int y = 1; y <= m_colCount; ++y)
        setAmount(y - 1, m_curRow, inv ? inv->netBookValue(y) : Money());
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
    int r = 0;
    setLabel(r, QStringLiteral("  Existencias"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, e.Sales().YearEndStockBooked(y));
    setLabel(++r, QStringLiteral("  Clientes"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, cash ? cash->CustomersAtYearEnd.value(y) : Money());
    if (vatCredit) {
        setLabel(++r, QStringLiteral("  Inversiones financieras a C/P"));
        for (int y = 1; y <= years; ++y)
            setAmount(y - 1, r, -vat.value(y));
    }
    setLabel(++r, QStringLiteral("  Tesorería y otros activos líquidos"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, cash ? cash->CashAtYearEnd.value(y) : Money());
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Activo corriente"));
}

void TSubBTotActivo::Execute()
{
    const TMyTable &fixed = Owner().Block(TBalance::BlockNonCurrentAssets);
    const TMyTable &current = Owner().Block(TBalance::BlockCurrentAssets);
    const int years = formats().years();
    SetSize(years, 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setLabel(0, QStringLiteral("TOTAL ACTIVO"), TotalLine);
    if (fixed.ColTotal(1).Value.isNumber()) {
        for (int y = 1; y <= years; ++y) {
            const TCellType &a = fixed.ColTotal(y);
            TCellType &x = cell(y - 1, 0);
            x.Value = a.Value.plus(current.ColTotal(y).Value).value_or(a.Value);
            // Amounts even when there are no investments (whose empty totals carry the
            // plain totals format).
            x.Format = formats().amount;
            x.Align = a.Align;
            x.LineKind = TotalLine;
        }
    }
    Complete();
    m_rowTotals[0].LineKind = TotalLine;
    setTotalsLabel(m_colTotals, QStringLiteral("TOTAL ACTIVO"));
}

void TSubBFondos::Execute()
{
    TEngine &e = engine();
    Tdtm &dtm = manager().dtm();
    const int years = formats().years();
    const int months = 12 * years;

    // Contributions and grants count from the month the funding calculation receives them.
    std::vector<Money> capitalByMonth(size_t(months) + 1), grantsByMonth(size_t(months) + 1);
    bool hasCapital = false;
    {
        Statement s = dtm.database().cached(
            QStringLiteral("SELECT Mes, Importe, IdTipoFinanciación FROM Financiación WHERE IdTipoFinanciación IN (?, ?)"));
        s.bind(1, CapitalType);
        s.bind(2, GrantType);
        while (s.step()) {
            const bool capital = s.int64(2) == CapitalType;
            hasCapital = hasCapital || capital;
            if (const int m = ReceivedMonth(int(s.int64(0)), months))
                (capital ? capitalByMonth : grantsByMonth)[size_t(m)] += Money::fromRaw(s.int64(1));
        }
    }
    const bool grants = dtm.HasGrants();

    SetSize(years, 2 + (hasCapital ? 1 : 0) + (grants ? 1 : 0));
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());

    int r = 0;
    if (hasCapital) {
        setLabel(r, QStringLiteral("  Capital social"));
        Money capital;
        for (int y = 1; y <= years; ++y) {
            for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
                capital += capitalByMonth[size_t(m)];
            setAmount(y - 1, r, capital);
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
    }
    ++r;

    setLabel(r, QStringLiteral("  Pérdidas y Ganancias"));
    for (int y = 1; y <= years; ++y)
        setAmount(y - 1, r, e.BAI().Profit(y));
    ++r;

    if (grants) {
        // Grants received and not yet taken to income.
        setLabel(r, QStringLiteral("  Subvenciones recibidas"));
        Money pending;
        for (int y = 1; y <= years; ++y) {
            for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m)
                pending += grantsByMonth[size_t(m)] - e.Finan().GrantIncome().GetValue(0, m);
            setAmount(y - 1, r, pending);
        }
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Patrimonio neto"));
}

TSubBAcreLargo::TSubBAcreLargo(TResultTable &owner) : TMyTable(owner)
{
    SetSQL(QStringLiteral("SELECT Mes, Concepto, Importe, Plazo, Interés FROM Financiación "
                          "WHERE IdTipoFinanciación = ? ORDER BY Concepto COLLATE es, IdFinanciación"),
           {LoanType});
}

void TSubBAcreLargo::Prepare()
{
    SetSize(formats().years(), query().RecordCount());
    m_labelColPos = 3;
    m_totalsRowPos = 1;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    setTotalsLabel(m_colTotals, QStringLiteral("Pasivo no corriente"));
}

void TSubBAcreLargo::LoadRow()
{
    const TQuery &q = query();
    setLabel(m_curRow, QStringLiteral("  ") + q.asString(1));
    const int start = int(q.asInt(0));
    const Money amount = q.asMoney(2);
    const int term = int(q.asInt(3));
    const Percent rate(q.asDouble(4));
    const int months = 12 * m_colCount;
    const int received = ReceivedMonth(start, months);
    const std::vector<LoanInstalment> instalments = LoanPayments(term, rate, amount);
    // The loan is owed from the month it is received; each instalment paid within the plan
    // repays its principal part, as the loans calculation charges it.
    Money outstanding;
    for (int y = 1; y <= m_colCount; ++y) {
        for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m) {
            if (m == received)
                outstanding += amount;
            if (m >= start && m < start + term)
                outstanding -= instalments[size_t(m - start)].principal;
        }
        setAmount(y - 1, m_curRow, outstanding);
    }
}

void TSubBAcreLargo::Complete()
{
    TMyTable::Complete();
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
    for (int y = 1; y <= years; ++y) {
        setAmount(y - 1, 0, cash ? cash->SuppliersAtYearEnd.value(y) : Money());
        setAmount(y - 1, 1, e.YearEndPublicDebt().value(y));
        setAmount(y - 1, 2, e.Gastos().ExpensePayables().value(y));
        if (unpaidInvestments)
            setAmount(y - 1, 3, fixedAssetSuppliers.value(y));
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Pasivo corriente"));
}

} // namespace veltaro
