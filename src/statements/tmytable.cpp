/*
 * Implements the row block: its storage, its fill and its mapping to display coordinates. SetSize
 * allocates the column-major data cells and, around them, the vectors of labels, row totals,
 * headers and column totals. Execute drives one source through Prepare, LoadRow and Complete; the
 * source is a calculation, a list of the block's own or a query. Complete sums the rows and then
 * the columns. GetCell turns display coordinates into one of those vectors according to the four
 * position fields. Outside the grid, Cell returns a shared empty cell while cell asserts.
 */
#include "tmytable.h"

#include "tableformats.h"
#include "tbasiccalc.h"
#include "tdtm.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

// A single static default cell, returned by reference from Cell for any coordinates outside the
// grid.
const TCellType &emptyCell()
{
    static const TCellType cell;
    return cell;
}

} // namespace

// Each block has its own query, bound to the database of its owner's manager.
TMyTable::TMyTable(TResultTable &owner)
    : m_owner(&owner), m_query(owner.Manager().dtm().database())
{
}

TMyTable::~TMyTable() = default;

TTablesMgr &TMyTable::manager() const
{
    return m_owner->Manager();
}

TEngine &TMyTable::engine() const
{
    return manager().engine();
}

const TableFormats &TMyTable::formats() const
{
    return manager().formats();
}

void TMyTable::SetSQL(const QString &sql, const QVariantList &params)
{
    m_query.SetSQL(sql, params);
}

void TMyTable::SetSize(int cols, int rows)
{
    // Negative sizes are clamped to 0, which gives empty vectors.
    m_colCount = std::max(cols, 0);
    m_rowCount = std::max(rows, 0);
    // One slot for the label, then one per data column, then one for the totals: 12 columns give
    // 14 entries.
    const size_t around = size_t(m_colCount) + 2;
    const QString defaultFormat = DefaultFormat();

    TCellType data;
    data.Value = QString();
    m_cells.assign(size_t(m_colCount) * size_t(m_rowCount), data);

    m_rowLabels.assign(size_t(m_rowCount), TCellType());
    TCellType rowTotal;
    rowTotal.Value = CellValue::integer(0);
    rowTotal.Format = defaultFormat;
    rowTotal.Align = AlignRight;
    m_rowTotals.assign(size_t(m_rowCount), rowTotal);

    m_colWidths.assign(around, 0);
    m_colHeaders.assign(around, TCellType());
    m_colHeaders[size_t(m_colCount)].Align = AlignRight;
    m_colHeaders[size_t(m_colCount) + 1].Align = AlignRight;

    TCellType total;
    total.Value = CellValue::integer(0);
    total.Align = AlignRight;
    total.LineKind = SubtotalLine;
    m_colTotals.assign(around, total);
    // Entry 0 is the label of the totals row, so it keeps no format.
    for (size_t i = 1; i < around; ++i)
        m_colTotals[i].Format = defaultFormat;
}

void TMyTable::setColWidths(int label, int data, int total)
{
    // Before SetSize the vectors are empty, and the call does nothing.
    if (m_colWidths.empty())
        return;
    m_colWidths[0] = label;
    for (int c = 1; c <= m_colCount; ++c)
        m_colWidths[size_t(c)] = data;
    m_colWidths[size_t(m_colCount) + 1] = total;
}

TCellType &TMyTable::cell(int col, int row)
{
    Q_ASSERT(col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount);
    // Column-major layout: with 3 rows, column 2 row 1 is index 2 × 3 + 1 = 7. Q_ASSERT checks the
    // bounds only in debug builds.
    return m_cells[size_t(col) * size_t(m_rowCount) + size_t(row)];
}

const TCellType &TMyTable::Cell(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return emptyCell();
    return m_cells[size_t(col) * size_t(m_rowCount) + size_t(row)];
}

void TMyTable::setAmount(int col, int row, Money amount, int lineKind)
{
    TCellType &c = cell(col, row);
    c.Value = amount;
    c.Format = formats().amount;
    c.Align = AlignRight;
    c.LineKind = lineKind;
}

void TMyTable::setLabel(int row, const QString &text, int lineKind)
{
    // at() throws std::out_of_range for a row that SetSize did not allocate.
    TCellType &l = m_rowLabels.at(size_t(row));
    l.Value = text;
    l.LineKind = lineKind;
}

void TMyTable::setAmountTotals(const QString &label)
{
    TCellType &t = m_colTotals.at(0);
    t.Value = label;
    t.Format.clear();
    t.Align = AlignLeft;
    // Every entry from 1 on, the grand-total slot included, is reset to an empty Money with the
    // amounts format.
    for (size_t k = 1; k < m_colTotals.size(); ++k) {
        TCellType &c = m_colTotals[k];
        c.Value = Money();
        c.Format = formats().amount;
        c.Align = AlignRight;
    }
}

bool TMyTable::sourceEof() const
{
    // The calculation wins over the list, and the list over the query; an inactive query counts as
    // exhausted.
    if (m_calc)
        return m_calc->Eof();
    if (m_listRows >= 0)
        return m_curRow >= m_listRows;
    return !m_query.Active() || m_query.Eof();
}

// A list source has nothing to advance: Execute's ++m_curRow moves it to the next row.
void TMyTable::sourceNext()
{
    if (m_calc)
        m_calc->Next();
    else if (m_listRows < 0)
        m_query.Next();
}

void TMyTable::Execute()
{
    // The guard closes the query on every way out of Execute, the early return and exceptions
    // included.
    struct CloseQuery
    {
        TQuery &q;
        ~CloseQuery() { q.Close(); }
    } closeQuery{m_query};
    // The source is opened before Prepare, so the default Prepare can read the field and record
    // counts. A query is opened only when isEmpty is false.
    if (m_calc)
        m_calc->First();
    else if (m_listRows < 0 && !m_query.isEmpty())
        m_query.Open();
    m_curRow = 0;
    Prepare();
    // With no rows, LoadRow and Complete are skipped, and the totals keep the values set by
    // SetSize.
    if (m_rowCount <= 0)
        return;
    // A source with more rows than the block has room for stops at the block's last row.
    while (!sourceEof() && m_curRow < m_rowCount) {
        LoadRow();
        sourceNext();
        ++m_curRow;
    }
    Complete();
}

void TMyTable::Prepare()
{
    if (m_calc || m_listRows >= 0)
        return;
    const int fields = m_query.FieldCount();
    SetSize(fields, m_query.RecordCount());
    if (m_query.isEmpty())
        return;
    m_headerRowPos = 1;
    // Column names come from preparing the same SQL a second time.
    Statement names = manager().dtm().database().prepare(m_query.SQL());
    for (int i = 0; i < fields; ++i) {
        TCellType &h = m_colHeaders[size_t(i)];
        h.Value = names.columnName(i);
        h.Align = AlignCenter;
        m_colWidths[size_t(i)] = i == 0 ? 100 : 50;
    }
}

void TMyTable::LoadRow()
{
    if (m_calc || m_listRows >= 0)
        return;
    for (int i = 0; i < m_colCount; ++i) {
        TCellType &c = cell(i, m_curRow);
        c.Value = m_query.asString(i);
        c.Align = AlignCenter;
    }
}

void TMyTable::Complete()
{
    CalcRowTotals();
    CalcColTotals();
}

void TMyTable::AddCalcRowsByYear(TBasicCalc &calc)
{
    const QString &amountFormat = formats().amount;
    // The loop starts from the current m_curRow, so these rows follow any rows already written. It
    // stops when the block is full even if the calculation has more rows.
    for (calc.First(); !calc.Eof() && m_curRow < m_rowCount; calc.Next(), ++m_curRow) {
        setLabel(m_curRow, calc.GetName());
        for (int c = 1; c <= m_colCount; ++c) {
            TCellType &cl = cell(c - 1, m_curRow);
            cl.Value = calc.GetYearTotal(c);
            cl.Format = amountFormat;
            cl.Align = AlignRight;
        }
    }
}

void TMyTable::AddCalcRowsByMonth(TBasicCalc &calc, int year)
{
    const QString &amountFormat = formats().amount;
    for (calc.First(); !calc.Eof() && m_curRow < m_rowCount; calc.Next(), ++m_curRow) {
        setLabel(m_curRow, calc.GetName());
        for (int c = 1; c <= m_colCount; ++c) {
            TCellType &cl = cell(c - 1, m_curRow);
            // Data column c (from 1) shows month c of the given plan year and goes into cell c −
            // 1.
            cl.Value = calc.GetMonthOfYear(c, year);
            cl.Format = amountFormat;
            cl.Align = AlignRight;
        }
    }
}

void TMyTable::CalcRowTotals()
{
    for (int r = 0; r < m_rowCount; ++r) {
        const TCellType &first = cell(0, r);
        // A row whose first cell is not a number keeps the default total of 0. A cell whose plus
        // yields nothing is left out of the sum.
        if (m_colCount == 0 || !first.Value.isNumber())
            continue;
        CellValue total = first.Value;
        for (int c = 1; c < m_colCount; ++c)
            if (const auto sum = total.plus(cell(c, r).Value))
                total = *sum;
        TCellType &t = m_rowTotals[size_t(r)];
        t.Value = total;
        // The total takes the format of the row's first cell.
        t.Format = first.Format;
    }
}

void TMyTable::CalcColTotals()
{
    if (m_rowCount <= 0)
        return;
    for (int c = 0; c < m_colCount; ++c) {
        std::optional<CellValue> total;
        QString format;
        for (int r = 0; r < m_rowCount; ++r) {
            const TCellType &x = cell(c, r);
            if (!x.Value.isNumber())
                continue;
            // The first numeric cell of the column sets both the start value and the format of its
            // total.
            if (!total) {
                total = x.Value;
                format = x.Format;
            } else {
                total = total->plus(x.Value);
            }
        }
        if (total) {
            // Column c goes to slot c + 1, because slot 0 is the label of the totals row. A column
            // with no numeric cell keeps its default.
            TCellType &t = m_colTotals[size_t(c) + 1];
            t.Value = *total;
            t.Format = format;
        }
    }
    // The grand total is the sum of the row totals, in the format of the first row's total. It
    // goes to the last slot.
    if (m_totalsColPos != 0) {
        CellValue grand = m_rowTotals[0].Value;
        for (int r = 1; r < m_rowCount; ++r)
            if (const auto sum = grand.plus(m_rowTotals[size_t(r)].Value))
                grand = *sum;
        TCellType &t = m_colTotals[size_t(m_colCount) + 1];
        t.Value = grand;
        t.Format = m_rowTotals[0].Format;
    }
}

int TMyTable::DisplayColCount() const
{
    // Each side column that is shown adds one display column to the data columns.
    return m_colCount + (m_labelColPos != 0 ? 1 : 0) + (m_totalsColPos != 0 ? 1 : 0);
}

int TMyTable::DisplayRowCount() const
{
    return m_rowCount + (m_headerRowPos != 0 ? 1 : 0) + (m_totalsRowPos != 0 ? 1 : 0);
}

int TMyTable::GetColWidth(int col) const
{
    if (col < 0 || col >= int(m_colWidths.size()))
        return 0;
    return m_colWidths[size_t(col)];
}

TCellType TMyTable::GetCell(int col, int row) const
{
    auto around = [&](const std::vector<TCellType> &cells, int c) -> TCellType {
        return c >= 0 && c < int(cells.size()) ? cells[size_t(c)] : TCellType();
    };
    // Display rows above the data are subtracted first. With a header and a totals row both above,
    // display row 0 gives r = −2 (the header), row 1 gives −1 (the totals) and row 2 gives data
    // row 0.
    int r = row;
    if (m_headerRowPos == 1)
        --r;
    if (m_totalsRowPos == 1)
        --r;
    // With both rows above the data, the header comes first.
    if (r < -1)
        return around(m_headerRowPos == 1 ? m_colHeaders : m_colTotals, col);
    if (r == -1)
        return around(m_headerRowPos == 1 && !(m_totalsRowPos == 1 && row == 1) ? m_colHeaders : m_colTotals, col);
    // Below the data, the totals row comes first: when both rows are below, r = RowCount gives the
    // totals and RowCount + 1 the header.
    if (r >= m_rowCount) {
        const bool headerBelow = m_headerRowPos == 2
                                 && (m_totalsRowPos != 2 || r > m_rowCount);
        return around(headerBelow ? m_colHeaders : m_colTotals, col);
    }
    int c = col;
    // The same shift for columns: with the label on the left, display column 0 gives c = −1 (the
    // label) and display column 1 gives data column 0.
    if (m_labelColPos == 3)
        --c;
    if (m_totalsColPos == 3)
        --c;
    if (c >= 0 && c < m_colCount)
        return Cell(c, r);
    if (c == -1)
        return m_labelColPos == 3 ? m_rowLabels[size_t(r)] : m_rowTotals[size_t(r)];
    // The slots right of the data show the label when it sits on the right (position 4), and
    // otherwise the row total.
    if (c == m_colCount || c == m_colCount + 1)
        return m_labelColPos == 4 ? m_rowLabels[size_t(r)] : m_rowTotals[size_t(r)];
    return TCellType();
}

} // namespace veltaro
