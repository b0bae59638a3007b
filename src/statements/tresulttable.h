#pragma once

#include "tablecatalogue.h"
#include "tcelltype.h"
#include "tmytable.h"
#include "tquery.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace veltaro {

class TTableConfig;
class TTablesMgr;

// What a chart of a result table shows: one series per row block, in block order, titled by
// the block's totals-row label (ColTotals[0]) with the block's column totals as its points,
// each point labelled by the table's header cell of its column.
struct TChartData
{
    struct Series
    {
        QString title;
        QList<CellValue> values; // one per category; a value that is not a number is no point
    };
    QStringList categories;
    QList<Series> series;
    // The format of the first value of the first series: the value axis shows numbers with it.
    QString valueFormat;
};

// A result table: a statement laid out as a grid of formatted cells, built from row blocks
// stacked vertically under a header row, with an optional grand-total row as the last row.
//
// Reading a table (renderers, views, exporters, the command-line tool): ask the tables manager
// for it (GetTable / GetTableByKey calculate it when it is not Valid), or take a table you hold
// through Calculated(), then read RowCount() ×
// ColCount() cells with GetCell(col, row) — row 0 is the header row, the last row the grand
// total when there is one — with the widths of GetColWidth(col). A cell's text is
// FormatCellText(cell, locale). GetTitle gives the caption, ChartData() the chart.
class TResultTable
{
public:
    TResultTable(TTablesMgr &manager, int id, int key = 0);
    virtual ~TResultTable();
    TResultTable(const TResultTable &) = delete;
    TResultTable &operator=(const TResultTable &) = delete;

    // The caption: full for titles, short for tabs (only the sales tables differ).
    virtual QString GetTitle(bool shortCaption = false) const = 0;
    // Rebuilds the blocks and cells. The base part executes every block, sizes the header and
    // grand-total rows to the first block's display columns, sums the blocks' totals into the
    // grand-total row when SumBlocks, styles both rows and marks the table Valid. Concrete
    // tables add their blocks first and set their headings afterwards.
    virtual void Calculate();

    void ClearBlocks();
    // Appends a block; the table owns it.
    TMyTable &AddBlock(std::unique_ptr<TMyTable> block);
    int GroupCount() const { return m_blocks.empty() ? 0 : 1; }
    int BlockCount() const { return int(m_blocks.size()); }
    TMyTable &Block(int index) const { return *m_blocks.at(size_t(index)); }

    // Display size: the first block's display columns; the blocks' display rows plus the
    // header and grand-total rows shown. 0 × 0 without blocks.
    int ColCount() const;
    int RowCount() const;
    // The cell at display column col, display row row (from 0); an empty cell outside.
    TCellType GetCell(int col, int row) const;
    // Width of display column col (the first block's).
    int GetColWidth(int col) const;
    int TotalWidth() const { return m_totalWidth; }
    TChartData ChartData() const;

    // The formatting record of this table's id (the manager's, shared by tables of one id);
    // valid as long as the table.
    TTableConfig &GetConfig();

    int Id() const { return m_id; }
    // The IdFinanciación or IdInversión a schedule describes; 0 for the other tables.
    int Key() const { return m_key; }
    bool HasTable() const { return m_hasTable; }
    bool HasChart() const { return m_hasChart; }
    bool SumBlocks() const { return m_sumBlocks; }
    ChartKind DefaultChartType() const { return m_defaultChartType; }
    BarArrangement DefaultBarStyle() const { return m_defaultBarStyle; }
    quint8 HeaderRowPos() const { return m_headerRowPos; }
    quint8 GrandTotalRowPos() const { return m_grandTotalRowPos; }
    const std::vector<TCellType> &HeaderRow() const { return m_headerRow; }
    const std::vector<TCellType> &GrandTotalRow() const { return m_grandTotalRow; }
    TTablesMgr &Manager() const { return m_manager; }

    // The cells reflect the current calculation.
    bool Valid() const { return m_valid; }
    void Invalidate() { m_valid = false; }
    // The table as the plan now is: the engine recalculated when the plan changed since, and
    // the table calculated when it is not Valid. The one way to read a table one holds.
    TResultTable &Calculated();

protected:
    const TableFormats &formats() const;
    // The catalogue's caption of this table's id, in the variant's words.
    QString catalogueCaption(bool shortCaption = false) const;
    // Header cell k: the text, centred unless said otherwise, header line.
    void setHeader(int k, const QString &text, quint8 align = AlignCenter);
    void setHeader(int k, const CellValue &value, quint8 align = AlignCenter);
    // The header row of tables with one column per plan year: [0] the text given, right-
    // aligned, then the year labels, centred.
    void setYearHeaders(const QString &first);
    // [0] the text given, right-aligned, then the month names of the plan year, centred.
    void setMonthHeaders(const QString &first);
    TQuery &query() { return m_query; }

    TTablesMgr &m_manager;
    int m_id;
    int m_key;
    std::vector<std::unique_ptr<TMyTable>> m_blocks;
    std::vector<TCellType> m_headerRow;
    std::vector<TCellType> m_grandTotalRow;
    quint8 m_headerRowPos = 0;
    quint8 m_grandTotalRowPos = 0;
    bool m_sumBlocks = false;
    bool m_hasTable = true;
    bool m_hasChart = true;
    ChartKind m_defaultChartType = ChartKind::Bars;
    BarArrangement m_defaultBarStyle = BarArrangement::Normal;
    int m_totalWidth = 0;
    bool m_valid = false;

private:
    // The display row of the table at which each block starts, for the cell lookup: a renderer
    // reads every cell of tables with hundreds of blocks.
    const std::vector<int> &blockStarts() const;

    TQuery m_query;
    mutable std::vector<int> m_blockStarts;
};

} // namespace veltaro
