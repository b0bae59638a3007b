/*
 * Builds the monthly cash-flow table of one plan year, and the annual one, from the same four
 * blocks: collections, payments, net flow and accumulated cash. A block built with year 0 works in
 * annual mode, where TCashFlowBlock maps each data column to twelve plan months instead of one.
 * Collections and payments are listed per product group and per calculation row, while the net and
 * accumulated lines come from the engine's PlanFigures. Each Calculate adds its blocks, runs the
 * base Calculate, and only then writes its headers.
 */
#include "tcashflow.h"

#include "glossary.h"
#include "tablecatalogue.h"
#include "tproducto.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

// Sums what a group's rows collect in one plan month; rows without a line add nothing.
Money collectedIn(const std::vector<const TSalesRows::Row *> &rows, int month)
{
    Money total;
    for (const TSalesRows::Row *r : rows)
        if (r->line)
            total += r->line->CollectedIn(month);
    return total;
}

// Sums, over all sales rows, what their lines pay in the month; this gives the "Compras" figure.
Money purchasesPaidIn(const std::vector<TSalesRows::Row> &rows, int month)
{
    Money total;
    for (const TSalesRows::Row &r : rows)
        if (r.line)
            total += r.line->PaidIn(month);
    return total;
}

} // namespace

TCashFlow::TCashFlow(TTablesMgr &manager, int year)
    : TResultTable(manager, monthlyCashFlowId(year)), m_year(year)
{
}

QString TCashFlow::GetTitle(bool shortCaption) const
{
    return catalogueCaption(shortCaption);
}

void TCashFlow::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubCFCobros>(*this, m_year));
    AddBlock(std::make_unique<TSubCFPagos>(*this, m_year));
    AddBlock(std::make_unique<TSubCFMes>(*this, m_year));
    AddBlock(std::make_unique<TSubCFAcumulado>(*this, m_year));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setMonthHeaders(QStringLiteral("Mes"));
    // Column 13 comes after the caption column and the twelve month columns.
    setHeader(13, QStringLiteral("Total"), AlignRight);
}

TCashFlowAnual::TCashFlowAnual(TTablesMgr &manager) : TResultTable(manager, 6) {}

QString TCashFlowAnual::GetTitle(bool) const
{
    return catalogueCaption();
}

void TCashFlowAnual::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubCFCobrosAnual>(*this));
    AddBlock(std::make_unique<TSubCFPagosAnual>(*this));
    AddBlock(std::make_unique<TSubCFMesAnual>(*this));
    AddBlock(std::make_unique<TSubCFAcumuladoAnual>(*this));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
}

TCashFlowBlock::TCashFlowBlock(TResultTable &owner, int year) : TMyTable(owner), m_year(year) {}

int TCashFlowBlock::columns() const
{
    return annual() ? formats().years() : 12;
}

// Annual column c covers plan months 12c−11 to 12c, so column 2 covers months 13–24. In the
// monthly table for year 2, column 3 is plan month 15, and lastMonth returns that same month.
int TCashFlowBlock::firstMonth(int c) const
{
    return annual() ? 12 * c - 11 : 12 * (m_year - 1) + c;
}

int TCashFlowBlock::lastMonth(int c) const
{
    return annual() ? 12 * c : firstMonth(c);
}

// When requested, the totals column sits at position 4 and the totals row at position 1; otherwise
// both are 0. Data columns take the year width in the annual table and the month width in the
// monthly one.
void TCashFlowBlock::sizeBlock(int rows, bool totalsColumn, bool totalsRowAbove)
{
    SetSize(columns(), rows);
    m_labelColPos = 3;
    m_totalsColPos = totalsColumn ? 4 : 0;
    m_totalsRowPos = totalsRowAbove ? 1 : 0;
    const int data = annual() ? formats().yearWidth() : formats().monthWidth();
    setColWidths(TableFormats::LabelWidth, data, formats().yearWidth());
}

void TCashFlowBlock::addCalcRows(TBasicCalc &calc)
{
    if (annual())
        AddCalcRowsByYear(calc);
    else
        AddCalcRowsByMonth(calc, m_year);
}

void TCashFlowBlock::setTotalsLabel(const QString &text)
{
    TCellType &t = m_colTotals[0];
    t.Value = text;
    t.Format.clear();
    t.Align = AlignLeft;
}

// The rows are one per product group followed by the financing rows, but the list source covers
// only the groups. LoadRow fills rows 0 to products−1, and Complete appends the financing rows
// after them. Only the monthly table has a totals column.
void TSubCFCobros::Prepare()
{
    const int products = int(manager().salesRows().groups().size());
    sizeBlock(engine().Finan().RowCount() + products, !annual(), true);
    setListSource(products);
    // Here too: a plan without collections leaves the block empty, and an empty block is not
    // completed, but its line still reads "Cobros" with amounts.
    setAmountTotals(QStringLiteral("Cobros"));
}

void TSubCFCobros::LoadRow()
{
    const TSalesRows::Group &g = manager().salesRows().groups()[size_t(m_curRow)];
    // Each cell sums the months of its column, so an annual cell adds up twelve months of
    // collections.
    setLabel(m_curRow, g.name);
    for (int c = 1; c <= m_colCount; ++c) {
        Money collected;
        for (int m = firstMonth(c); m <= lastMonth(c); ++m)
            collected += collectedIn(g.rows, m);
        setAmount(c - 1, m_curRow, collected);
    }
}

void TSubCFCobros::Complete()
{
    addCalcRows(engine().Finan());
    CalcRowTotals();
    CalcColTotals();
    setTotalsLabel(QStringLiteral("Cobros"));
}

// LoadRow reads its rows from this calculation, the expense groups.
TSubCFPagos::TSubCFPagos(TResultTable &owner, int year) : TCashFlowBlock(owner, year)
{
    m_calc = &engine().Gastos();
}

// The rows are "Compras", personnel, expenses, loans, investments, "Gastos Financieros" and taxes.
// With 2 tax rows out of 20, financialRow is 20 − 1 − 2 = 17, and the taxes take rows 18 and 19.
void TSubCFPagos::Prepare()
{
    TEngine &e = engine();
    // Purchases, staff, expenses, loans, investments, financial expenses, taxes.
    sizeBlock(1 + e.Personal().RowCount() + e.Gastos().RowCount() + e.Prestamos().RowCount() + e.Inv().RowCount()
                  + 1 + e.Impuestos().RowCount(),
              !annual(), true);
    // The label is set here as well as in Complete, so the line reads "Pagos" even when the block
    // is not completed.
    setTotalsLabel(QStringLiteral("Pagos"));
    // Purchases first and the financial expenses before the taxes, at the same places whether
    // or not anything is sold.
    const int financialRow = m_rowCount - 1 - e.Impuestos().RowCount();
    const std::vector<TSalesRows::Row> &rows = manager().salesRows().rows();
    setLabel(0, QStringLiteral("Compras"));
    setLabel(financialRow, QStringLiteral("Gastos Financieros"));
    // Purchases and financial costs come from no TBasicCalc, so they are written here at their
    // fixed rows before any calculation rows are appended.
    for (int c = 1; c <= m_colCount; ++c) {
        Money purchases, financial;
        for (int m = firstMonth(c); m <= lastMonth(c); ++m) {
            purchases += purchasesPaidIn(rows, m);
            financial += e.Sales().MonthFinancialCost(m);
        }
        setAmount(c - 1, 0, purchases);
        setAmount(c - 1, financialRow, financial);
    }
    // The personnel rows start at row 1, right after "Compras", and the expense rows and
    // Complete's rows follow on from m_curRow.
    m_curRow = 1;
    addCalcRows(e.Personal());
}

void TSubCFPagos::LoadRow()
{
    TBasicCalc &expenses = *m_calc;
    setLabel(m_curRow, expenses.GetName());
    for (int c = 1; c <= m_colCount; ++c)
        setAmount(c - 1, m_curRow, annual() ? expenses.GetYearTotal(c) : expenses.GetMonthOfYear(c, m_year));
}

void TSubCFPagos::Complete()
{
    TEngine &e = engine();
    addCalcRows(e.Prestamos());
    addCalcRows(e.Inv());
    // Skips the row that Prepare filled, so the taxes land where financialRow expects them.
    ++m_curRow; // "Gastos Financieros"
    addCalcRows(e.Impuestos());
    CalcRowTotals();
    CalcColTotals();
    setTotalsLabel(QStringLiteral("Pagos"));
}

// The net cash flow and the cash of each period are the engine's (PlanFigures), which adds up
// the same collections and payments the blocks above list.
void TSubCFMes::Execute()
{
    // The block has one row and a totals column in both tables, and each cell adds the engine's
    // net cash over the months of its column.
    sizeBlock(1, true, false);
    const QString label = formats().word(annual() ? Term::YearCashFlow : Term::MonthCashFlow);
    setLabel(0, label, TotalLine);
    const PlanFigures &f = engine().Figures();
    for (int c = 1; c <= m_colCount; ++c) {
        Money net;
        for (int m = firstMonth(c); m <= lastMonth(c); ++m)
            net += f.month(PlanFigures::Month::NetCash, m);
        setAmount(c - 1, 0, net, TotalLine);
    }
    CalcRowTotals();
    CalcColTotals();
    m_rowTotals[0].LineKind = TotalLine;
    setTotalsLabel(label);
}

void TSubCFAcumulado::Execute()
{
    sizeBlock(1, false, false);
    const QString label = formats().word(Term::CumulativeCashFlow);
    setLabel(0, label, TotalLine);
    const PlanFigures &f = engine().Figures();
    for (int c = 1; c <= m_colCount; ++c)
        setAmount(c - 1, 0, f.month(PlanFigures::Month::CashBalance, lastMonth(c)), TotalLine);
    CalcRowTotals();
    CalcColTotals();
    // A balance has no total: the table's "Total" column is blank on this row.
    m_rowTotals[0].Value = QString();
    m_rowTotals[0].Format.clear();
    m_rowTotals[0].LineKind = TotalLine;
    setTotalsLabel(label);
}

} // namespace veltaro
