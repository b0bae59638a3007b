#pragma once

#include "tcelltype.h"
#include "tquery.h"

#include <vector>

namespace veltaro {

class TBasicCalc;
class TEngine;
class TResultTable;
class TTablesMgr;
struct TableFormats;

// A row block: a small grid of ColCount data columns by RowCount data rows, with a label per
// row, a total per row, its own header row and a totals row (ColTotals) around it. Result
// tables stack their blocks vertically under a common header row.
//
// Display geometry. Where the label column and the totals column are shown is LabelColPos and
// TotalsColPos (0 not shown, 3 left of the data, 4 right of it); where the block's header row
// and totals row are shown is HeaderRowPos and TotalsRowPos (0 not shown, 1 above the data, 2
// below it). The header and totals rows are indexed by display column (ColTotals[0] is the
// totals row's label, ColTotals[k] the total of data column k − 1, ColTotals[ColCount + 1] the
// block's grand total); the data rows shift past the label column.
//
// Filling. Execute runs the fill: it opens the block's source (its calculation, its query or
// its own list of rows), calls Prepare, then LoadRow once per source row (CurRow counting from
// 0), then Complete. A block whose Prepare leaves no rows is not completed: its totals keep
// the SetSize defaults. Blocks derived from other blocks override Execute alone.
class TMyTable
{
public:
    explicit TMyTable(TResultTable &owner);
    virtual ~TMyTable();
    TMyTable(const TMyTable &) = delete;
    TMyTable &operator=(const TMyTable &) = delete;

    // Sizes the block and sets widths, positions and fixed labels before rows are loaded. The
    // default, for a plain query, shows every field of the query.
    virtual void Prepare();
    // Fills data row CurRow from the current source row.
    virtual void LoadRow();
    // After the last row: further rows, totals, the totals row's label. The default computes
    // the row totals, then the column totals.
    virtual void Complete();
    // The SQL text of the block's query; values go in params, bound.
    virtual void SetSQL(const QString &sql, const QVariantList &params = {});
    // The whole fill.
    virtual void Execute();

    // Allocates and initialises: data cells empty texts, left-aligned; row labels left-aligned;
    // row totals 0 with DefaultFormat, right-aligned; header cells left-aligned except the
    // last two (right); totals cells 0, right-aligned, subtotal lines, DefaultFormat from
    // entry 1 on.
    void SetSize(int cols, int rows);
    // Append one row per row of the calculation (from CurRow on): its caption, and per data
    // column c its total of plan year c, or its value in month c of plan year `year`, as amounts.
    void AddCalcRowsByYear(TBasicCalc &calc);
    void AddCalcRowsByMonth(TBasicCalc &calc, int year);
    // Row totals: the sum of the numeric cells of each row whose first cell is a number.
    void CalcRowTotals();
    // Column totals: the sum of each column's numeric cells (with the format of the first), and
    // when a totals column is shown, the block's grand total.
    void CalcColTotals();

    // The cell at display column col and display row row (both from 0); an empty cell outside.
    TCellType GetCell(int col, int row) const;
    // Width of display column col: [0] the label column, [1 … ColCount] the data columns,
    // [ColCount + 1] the totals column.
    int GetColWidth(int col) const;
    int DisplayColCount() const;
    int DisplayRowCount() const;

    TResultTable &Owner() const { return *m_owner; }
    void setOwner(TResultTable &owner) { m_owner = &owner; }
    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    int CurRow() const { return m_curRow; }
    quint8 HeaderRowPos() const { return m_headerRowPos; }
    quint8 TotalsRowPos() const { return m_totalsRowPos; }
    quint8 LabelColPos() const { return m_labelColPos; }
    quint8 TotalsColPos() const { return m_totalsColPos; }
    TBasicCalc *Calc() const { return m_calc; }
    void setCalc(TBasicCalc *calc) { m_calc = calc; }

    // Data cell of data column col and data row row (both from 0).
    const TCellType &Cell(int col, int row) const;
    const TCellType &RowLabel(int row) const { return m_rowLabels.at(size_t(row)); }
    const TCellType &RowTotal(int row) const { return m_rowTotals.at(size_t(row)); }
    const TCellType &ColHeader(int index) const { return m_colHeaders.at(size_t(index)); }
    const TCellType &ColTotal(int index) const { return m_colTotals.at(size_t(index)); }

protected:
    TCellType &cell(int col, int row);
    TTablesMgr &manager() const;
    TEngine &engine() const;
    const TableFormats &formats() const;
    // An amount: right-aligned with the amounts format.
    void setAmount(int col, int row, Money amount, int lineKind = NormalLine);
    // A row's label and line kind.
    void setLabel(int row, const QString &text, int lineKind = NormalLine);
    // The totals row as an amounts block shows it before anything is added: its label, and 0 as
    // an amount under every column. A block that may be left without rows (and so is never
    // completed) calls it from Prepare, so that its line reads like the others ("Activo no
    // corriente", "Cobros": label, 0 and the currency symbol).
    void setAmountTotals(const QString &label);
    // The block's rows come from a list of its own with that many rows (LoadRow reads row
    // CurRow of it); -1 goes back to the query.
    void setListSource(int rows) { m_listRows = rows; }
    TQuery &query() { return m_query; }
    // Widths of the label column, of every data column and of the totals column.
    void setColWidths(int label, int data, int total);

    TResultTable *m_owner;
    int m_colCount = 0;
    int m_rowCount = 0;
    std::vector<TCellType> m_cells; // column-major
    std::vector<int> m_colWidths;
    std::vector<TCellType> m_colHeaders;
    std::vector<TCellType> m_rowLabels;
    std::vector<TCellType> m_rowTotals;
    std::vector<TCellType> m_colTotals;
    quint8 m_headerRowPos = 0;
    quint8 m_totalsRowPos = 0;
    quint8 m_labelColPos = 0;
    quint8 m_totalsColPos = 0;
    int m_curRow = 0;
    TBasicCalc *m_calc = nullptr;

private:
    bool sourceEof() const;
    void sourceNext();

    TQuery m_query;
    int m_listRows = -1;
};

} // namespace veltaro
