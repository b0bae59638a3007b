/*
 * Builds sales tables from the plan's sales rows: monthly tables for one year and annual tables,
 * each in units or in amounts, with one block per product, plus a chart of monthly totals.
 * TSubVentas sizes a block to its product's rows. It loads each row's label and values through the
 * columns, columnWidth and value hooks of its subclasses, and it labels its totals with the
 * product's name. The owning tables then set the headers and the grand total row. TSubTotalVentas
 * copies the grand total row of the first year's monthly amounts table.
 */
#include "tinfventas.h"

#include "tablecatalogue.h"
#include "tproducto.h"
#include "ttablesmgr.h"

namespace veltaro {

// Units and amounts for each year are separate tables, each with its own id.
TInfVentas::TInfVentas(TTablesMgr &manager, bool units, int year)
    : TResultTable(manager, units ? monthlySalesUnitsId(year) : monthlySalesMoneyId(year)),
      m_units(units), m_year(year)
{
    m_sumBlocks = true;
}

QString TInfVentas::GetTitle(bool shortCaption) const
{
    return catalogueCaption(shortCaption);
}

void TInfVentas::Calculate()
{
    ClearBlocks();
    for (const TSalesRows::Product &p : m_manager.salesRows().products())
        AddBlock(std::make_unique<TSubInfVentas>(*this, p, m_units, m_year));
    TResultTable::Calculate();
    // A plan without products leaves the table without headers or grand total labels.
    if (m_blocks.empty())
        return;
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    m_grandTotalRow[0].Value = QStringLiteral("Totales");
    setMonthHeaders(QStringLiteral("Mes"));
    // Column 13 follows the twelve months.
    setHeader(13, QStringLiteral("Total"), AlignRight);
}

TVentasAnual::TVentasAnual(TTablesMgr &manager, bool units)
    : TResultTable(manager, units ? 2 : 3), m_units(units)
{
    m_sumBlocks = true;
}

QString TVentasAnual::GetTitle(bool shortCaption) const
{
    return catalogueCaption(shortCaption);
}

void TVentasAnual::Calculate()
{
    ClearBlocks();
    for (const TSalesRows::Product &p : m_manager.salesRows().products())
        AddBlock(std::make_unique<TSubVentasAnual>(*this, p, m_units));
    TResultTable::Calculate();
    if (m_blocks.empty())
        return;
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
    m_grandTotalRow[0].Value = QStringLiteral("Totales");
    setYearHeaders(QStringLiteral("Año"));
}

TTotalVentas::TTotalVentas(TTablesMgr &manager) : TResultTable(manager, 4)
{
    m_sumBlocks = true;
    m_headerRowPos = 1;
    m_grandTotalRowPos = 2;
}

QString TTotalVentas::GetTitle(bool) const
{
    return QStringLiteral("Ventas totales");
}

void TTotalVentas::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubTotalVentas>(*this));
    TResultTable::Calculate();
    m_grandTotalRow[0].Value = QStringLiteral("Ventas mes");
    for (int k = 1; k <= 12; ++k)
        setHeader(k, formats().monthName(k));
}

TSubVentas::TSubVentas(TResultTable &owner, const TSalesRows::Product &product, bool units, int year)
    : TMyTable(owner), m_product(product), m_units(units), m_year(year)
{
}

void TSubVentas::Prepare()
{
    const int rows = int(m_product.rows.size());
    SetSize(columns(), rows);
    setListSource(rows);
    m_labelColPos = 3;
    // The totals column appears only where the subclass asks for it.
    m_totalsColPos = hasTotalsColumn() ? 4 : 0;
    // With a breakdown the product's total heads its members' rows.
    m_totalsRowPos = manager().salesRows().hasDimension() ? 1 : 0;
    setColWidths(TableFormats::LabelWidth, columnWidth(), formats().yearWidth());
}

void TSubVentas::LoadRow()
{
    const TSalesRows::Row &row = *m_product.rows[size_t(m_curRow)];
    QString label = row.product;
    // With a breakdown the label is the indented member, and without one it is the product; an
    // empty result shows "ERROR".
    if (manager().salesRows().hasDimension())
        label = row.member.isEmpty() ? QString() : QStringLiteral("  ") + row.member;
    setLabel(m_curRow, label.isEmpty() ? QStringLiteral("ERROR") : label);
    const QString &format = m_units ? formats().units : formats().amount;
    for (int c = 1; c <= m_colCount; ++c) {
        TCellType &x = cell(c - 1, m_curRow);
        // A row without a sales line still gets a typed zero: a float in units, currency in
        // amounts.
        if (row.line)
            x.Value = value(*row.line, c);
        else
            x.Value = m_units ? CellValue::number(0) : CellValue(Money());
        x.Format = format;
        x.Align = AlignRight;
    }
}

void TSubVentas::Complete()
{
    TMyTable::Complete();
    // After the base totals, the first cell of the column totals carries the product's name.
    m_colTotals[0].Value = m_product.name;
    m_colTotals[0].Format.clear();
    m_colTotals[0].Align = AlignLeft;
}

int TSubInfVentas::columnWidth() const
{
    return m_units ? TableFormats::UnitMonthWidth : formats().monthWidth();
}

CellValue TSubInfVentas::value(const TProducto &line, int c) const
{
    // Months count from the plan's start: year 2, column 3 gives 12 × 1 + 3 = 15.
    const int month = 12 * (m_year - 1) + c;
    if (m_units)
        return CellValue::number(line.Units[size_t(month)].toDouble());
    return line.SalesAmount(month);
}

int TSubVentasAnual::columns() const
{
    return formats().years();
}

int TSubVentasAnual::columnWidth() const
{
    return m_units ? 52 : formats().yearWidth();
}

CellValue TSubVentasAnual::value(const TProducto &line, int c) const
{
    if (m_units)
        return CellValue::number(line.YearUnits(c).toDouble());
    return line.YearSalesAmount(c);
}

void TSubTotalVentas::Execute()
{
    // The monthly amounts table of year 1 supplies the figures.
    TResultTable *monthly = manager().GetTable(monthlySalesMoneyId(1), true);
    SetSize(12, 1);
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, formats().monthWidth(), formats().yearWidth());
    setLabel(0, QStringLiteral("Ventas"));
    // Months are copied only when that table exists and its grand total row holds more than its
    // label cell, and never past the end of that row.
    if (monthly && monthly->GrandTotalRow().size() > 1) {
        for (int m = 1; m <= 12 && m < int(monthly->GrandTotalRow().size()); ++m) {
            const TCellType &total = monthly->GrandTotalRow()[size_t(m)];
            TCellType &x = cell(m - 1, 0);
            x.Value = total.Value;
            x.Format = total.Format;
            x.Align = AlignRight;
        }
    }
    Complete();
    // The chart's only line is titled like the row.
    m_colTotals[0].Value = QStringLiteral("Ventas");
    m_colTotals[0].Format.clear();
}

} // namespace veltaro
