/*
 * Lays out a result table as stacked row blocks with an optional header row and grand-total row.
 * Calculate executes every block, then sizes and styles both rows from the first block's columns.
 * GetCell maps a display row past those rows and into the block that holds it. The block starts
 * are cached lazily, and every change to the blocks clears them.
 */
#include "tresulttable.h"

#include "tableformats.h"
#include "tdtm.h"
#include "ttablesmgr.h"

#include <algorithm>

namespace veltaro {

// Without a catalogue entry for id, the defaults stay: table and chart both on, bars, normal
// arrangement.
TResultTable::TResultTable(TTablesMgr &manager, int id, int key)
    : m_manager(manager), m_id(id), m_key(key), m_query(manager.dtm().database())
{
    if (const TableCatalogueEntry *e = catalogueEntry(id)) {
        m_hasTable = e->hasTable;
        m_hasChart = e->hasChart;
        m_defaultChartType = e->defaultChart;
        m_defaultBarStyle = e->defaultBars;
    }
}

TResultTable::~TResultTable() = default;

const TableFormats &TResultTable::formats() const
{
    return m_manager.formats();
}

QString TResultTable::catalogueCaption(bool shortCaption) const
{
    const TableFormats &f = formats();
    return tableCaption(m_id, f.calendar, f.country, shortCaption);
}

void TResultTable::ClearBlocks()
{
    m_blocks.clear();
    m_blockStarts.clear();
}

TMyTable &TResultTable::AddBlock(std::unique_ptr<TMyTable> block)
{
    // The block is told its owner before it is stored, and the start cache is cleared because rows
    // change.
    block->setOwner(*this);
    m_blocks.push_back(std::move(block));
    m_blockStarts.clear();
    return *m_blocks.back();
}

void TResultTable::Calculate()
{
    for (const auto &block : m_blocks)
        block->Execute();
    // The blocks' sizes are known now.
    m_blockStarts.clear();
    if (!m_blocks.empty()) {
        const size_t columns = size_t(m_blocks.front()->DisplayColCount());
        m_headerRow.assign(columns, TCellType());
        m_grandTotalRow.assign(columns, TCellType());
    } else {
        m_headerRow.clear();
        m_grandTotalRow.clear();
    }
    // Column 0 is skipped. For each other column, the ColTotal of every block is added; a value
    // that total.plus does not add is left out, keeping the running total.
    if (m_sumBlocks && !m_blocks.empty()) {
        for (size_t k = 1; k < m_grandTotalRow.size(); ++k) {
            CellValue total = CellValue::integer(0);
            for (const auto &block : m_blocks) {
                const CellValue &v = block->ColTotal(int(k)).Value;
                if (const auto sum = total.plus(v))
                    total = *sum;
            }
            m_grandTotalRow[k].Value = total;
            // The format is taken from the first block alone.
            m_grandTotalRow[k].Format = m_blocks.front()->ColTotal(int(k)).Format;
        }
    }
    m_totalWidth = 0;
    for (size_t k = 0; k < m_headerRow.size(); ++k) {
        m_headerRow[k].Align = AlignLeft;
        m_headerRow[k].LineKind = TotalLine;
        m_grandTotalRow[k].Align = AlignRight;
        m_grandTotalRow[k].LineKind = TotalLine;
        // The total width is the sum of the first block's column widths.
        m_totalWidth += GetColWidth(int(k));
    }
    m_valid = true;
}

int TResultTable::ColCount() const
{
    return m_blocks.empty() ? 0 : m_blocks.front()->DisplayColCount();
}

int TResultTable::RowCount() const
{
    if (m_blocks.empty())
        return 0;
    // Example: blocks of 5 and 3 display rows, a header row and no grand total give 8 + 1 = 9.
    return blockStarts().back() + (m_headerRowPos != 0 ? 1 : 0) + (m_grandTotalRowPos != 0 ? 1 : 0);
}

TCellType TResultTable::GetCell(int col, int row) const
{
    const int rows = RowCount();
    if (col < 0 || col >= ColCount() || row < 0 || row >= rows)
        return TCellType();
    auto at = [col](const std::vector<TCellType> &cells) {
        return col < int(cells.size()) ? cells[size_t(col)] : TCellType();
    };
    // A position of 1 puts the row on top and 2 at the bottom; r becomes the row counted after the
    // top rows, so it is negative for them.
    int r = row;
    if (m_headerRowPos == 1)
        --r;
    if (m_grandTotalRowPos == 1)
        --r;
    if (r < -1)
        return at(m_headerRow);
    // With both rows on top, row 0 (r = -2) is the header and row 1 (r = -1) is the grand total;
    // with only the header on top, row 0 is the header.
    if (r == -1)
        return at(m_headerRowPos == 1 && !(m_grandTotalRowPos == 1 && row == 1) ? m_headerRow : m_grandTotalRow);
    if (row == rows - 1 && (m_headerRowPos == 2 || m_grandTotalRowPos == 2))
        return at(m_grandTotalRowPos == 2 ? m_grandTotalRow : m_headerRow);
    if (row == rows - 2 && m_headerRowPos == 2 && m_grandTotalRowPos == 2)
        return at(m_headerRow);
    // The last block starting at or before r.
    const std::vector<int> &starts = blockStarts();
    // The first start greater than r is found, and the block before it holds r. With starts {0, 5,
    // 8} and r = 6, block 1, local row 1.
    const auto next = std::upper_bound(starts.begin(), starts.end(), r);
    if (next == starts.begin())
        return TCellType();
    const size_t b = size_t(next - starts.begin()) - 1;
    // r at or past the final sentinel finds no block: with starts {0, 5, 8}, r = 8 gives b = 2,
    // which is out of range.
    if (b >= m_blocks.size())
        return TCellType();
    return m_blocks[b]->GetCell(col, r - starts[b]);
}

const std::vector<int> &TResultTable::blockStarts() const
{
    // The cache holds one start per block plus the total row count, so an emptied cache or a
    // changed block count forces a rebuild.
    if (m_blockStarts.size() != m_blocks.size() + 1) {
        m_blockStarts.clear();
        int start = 0;
        for (const auto &block : m_blocks) {
            m_blockStarts.push_back(start);
            start += block->DisplayRowCount();
        }
        m_blockStarts.push_back(start);
    }
    return m_blockStarts;
}

int TResultTable::GetColWidth(int col) const
{
    return m_blocks.empty() ? 0 : m_blocks.front()->GetColWidth(col);
}

TChartData TResultTable::ChartData() const
{
    TChartData data;
    if (m_blocks.empty())
        return data;
    const QLocale &locale = formats().locale;
    // The points are the first block's data columns, labelled by header cells 1 and on; a missing
    // header cell gives an empty category.
    const int points = m_blocks.front()->ColCount();
    for (int k = 1; k <= points; ++k)
        data.categories << (k < int(m_headerRow.size()) ? FormatCellText(m_headerRow[size_t(k)], locale) : QString());
    data.valueFormat = m_blocks.front()->ColTotal(1).Format;
    for (const auto &block : m_blocks) {
        TChartData::Series s;
        // Each block becomes one series, titled by its totals-row label and plotted from its
        // column totals.
        s.title = FormatCellText(block->ColTotal(0), locale);
        for (int k = 1; k <= points; ++k)
            s.values << block->ColTotal(k).Value;
        data.series << s;
    }
    return data;
}

TTableConfig &TResultTable::GetConfig()
{
    return m_manager.Config(m_id);
}

TResultTable &TResultTable::Calculated()
{
    m_manager.EnsureCalculated(*this);
    return *this;
}

void TResultTable::setHeader(int k, const QString &text, quint8 align)
{
    setHeader(k, CellValue(text), align);
}

void TResultTable::setHeader(int k, const CellValue &value, quint8 align)
{
    // Columns outside the header row are ignored, so headers only take effect after Calculate has
    // sized it.
    if (k < 0 || k >= int(m_headerRow.size()))
        return;
    TCellType &h = m_headerRow[size_t(k)];
    h.Value = value;
    h.Format.clear();
    h.Align = align;
    h.LineKind = TotalLine;
}

void TResultTable::setYearHeaders(const QString &first)
{
    setHeader(0, first, AlignRight);
    // Year headings keep the default centred alignment; only column 0 is right-aligned.
    for (int y = 1; y <= formats().years(); ++y)
        setHeader(y, formats().yearHeading(y));
}

void TResultTable::setMonthHeaders(const QString &first)
{
    setHeader(0, first, AlignRight);
    for (int k = 1; k <= 12; ++k)
        setHeader(k, formats().monthName(k));
}

} // namespace veltaro
