/*
 * Turns a calculated TResultTable into a flat, precomputed model that a custom delegate paints and
 * a headerless QTableView sizes. setTable resolves fonts, colours, cell texts, the row height and
 * the column widths once; data() then only looks them up by line kind (0 normal, 1 total, 2
 * subtotal). When the caption is shown the model puts it in an extra row 0 and showTable spans
 * that row over all columns. The delegate draws each cell's right and bottom grid edges, adding
 * the left edge in the first column and the top edge on the first data row.
 */
#include "ttableview.h"

#include "planstyle.h"
#include "tcelltype.h"
#include "tresulttable.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

namespace veltaro {

namespace {

constexpr int Padding = 4;

// Index into the three-entry font, colour and background arrays: totals 1, subtotals 2, every
// other line kind 0.
int kindIndex(int lineKind)
{
    return lineKind == TotalLine ? 1 : lineKind == SubtotalLine ? 2 : 0;
}

Qt::Alignment alignmentOf(quint8 align)
{
    // Any alignment other than centre or right falls back to left.
    switch (align) {
    case AlignCenter: return Qt::AlignHCenter;
    case AlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

} // namespace

TResultTableModel::TResultTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void TResultTableModel::clear()
{
    beginResetModel();
    m_cells.clear();
    m_rows = 0;
    m_columns = 0;
    m_title = false;
    m_widths.clear();
    endResetModel();
}

void TResultTableModel::setTable(TResultTable &table)
{
    // The table is calculated before the reset begins, so attached views never see a model in
    // reset while the calculation runs.
    if (!table.Valid())
        table.Calculate();
    beginResetModel();
    const TTableConfig &cfg = table.GetConfig();
    const QLocale &locale = table.Manager().formats().locale;
    const FontDescription fonts[3] = {cfg.Font(), cfg.FontTotal(), cfg.FontSubtotal()};
    const qint32 backgrounds[3] = {cfg.Color(), cfg.ColorTotal(), cfg.ColorSubtotal()};
    // QFontMetrics has no default constructor, so these start from the default font and are
    // replaced inside the loop.
    QFontMetrics metrics[3] = {QFontMetrics(QFont()), QFontMetrics(QFont()), QFontMetrics(QFont())};
    int height = 0;
    for (int k = 0; k < 3; ++k) {
        m_fonts[k] = planFont(fonts[k]);
        m_textColors[k] = planColor(fonts[k].color);
        m_backgrounds[k] = planColor(backgrounds[k]);
        metrics[k] = QFontMetrics(m_fonts[k]);
        height = std::max(height, metrics[k].height());
    }
    // The tallest of the three fonts plus padding on both sides, less 2; e.g. a tallest font of 16
    // gives 16 + 8 - 2 = 22.
    m_rowHeight = height + 2 * Padding - 2;
    m_grid = cfg.Borders();
    m_gridColor = planColor(cfg.ColorBorders());
    m_title = cfg.ShowTitle();
    m_caption = table.GetTitle(false);

    // A table without blocks gets no rows and no columns, and then no caption row either, since
    // that row needs at least one column.
    const int rows = table.BlockCount() == 0 ? 0 : std::max(0, table.RowCount());
    m_columns = rows == 0 ? 0 : std::max(0, table.ColCount());
    m_rows = rows + (m_title && m_columns > 0 ? 1 : 0);
    // Offset is 1 when a caption row was added; e.g. 10 data rows with a title give m_rows 11 and
    // data row 0 lands in model row 1.
    const int offset = m_rows - rows;
    // Cells are stored row-major, at row * columns + column, the same formula cell() reads with.
    m_cells = QList<Cell>(qsizetype(m_rows) * m_columns);
    m_widths = QList<int>(m_columns, 0);
    for (int c = 0; c < m_columns; ++c) {
        int width = 0;
        for (int r = 0; r < rows; ++r) {
            const TCellType source = table.GetCell(c, r);
            Cell &target = m_cells[(r + offset) * m_columns + c];
            target.kind = quint8(kindIndex(source.LineKind));
            target.align = source.Align;
            // A null value leaves the text empty, and an empty text does not count toward the
            // column's width.
            if (!source.Value.isNull())
                target.text = FormatCellText(source, locale);
            if (!target.text.isEmpty())
                width = std::max(width, metrics[target.kind].horizontalAdvance(target.text));
        }
        // Auto width takes the widest text, each measured in its own line kind's font; otherwise
        // the stored width is used. Padding and one pixel for the grid line are added, e.g. 60
        // becomes 69.
        m_widths[c] = (cfg.AutoWidth() ? width : table.GetColWidth(c)) + 2 * Padding + 1;
    }
    endResetModel();
}

int TResultTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TResultTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    // The caption row: the general font, centred, without background or grid.
    if (m_title && index.row() == 0) {
        switch (role) {
        // Only column 0 carries the caption; the span set in showTable lets it draw across the
        // table.
        case Qt::DisplayRole: return index.column() == 0 ? m_caption : QString();
        case Qt::FontRole: return m_fonts[0];
        case Qt::ForegroundRole: return m_textColors[0];
        case Qt::TextAlignmentRole: return int(Qt::AlignHCenter | Qt::AlignVCenter);
        case GridRole: return false;
        default: return {};
        }
    }
    // Caption rows were handled above, so here row and column address the flat cell list directly.
    const Cell &c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return c.text;
    case Qt::FontRole: return m_fonts[c.kind];
    case Qt::ForegroundRole: return m_textColors[c.kind];
    case Qt::BackgroundRole: return m_backgrounds[c.kind];
    case Qt::TextAlignmentRole: return int(alignmentOf(c.align) | Qt::AlignVCenter);
    case LineKindRole: return int(c.kind);
    case GridRole: return m_grid;
    default: return {};
    }
}

QString TResultTableModel::plainText() const
{
    QStringList lines;
    for (int r = 0; r < m_rows; ++r) {
        // The caption becomes one line on its own, without tabs.
        if (m_title && r == 0) {
            lines << m_caption;
            continue;
        }
        QStringList cells;
        for (int c = 0; c < m_columns; ++c)
            cells << cell(r, c).text;
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void TResultTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    // The caption row gives no background, so the viewport's white base shows through.
    if (background.isValid())
        painter->fillRect(r, background.value<QColor>());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        painter->setFont(index.data(Qt::FontRole).value<QFont>());
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        // The text is inset by Padding on both sides, matching the 2 * Padding added to each
        // column width, and is never wrapped.
        painter->drawText(r.adjusted(Padding, 0, -Padding, 0), index.data(Qt::TextAlignmentRole).toInt() | Qt::TextSingleLine, text);
    }
    if (index.data(TResultTableModel::GridRole).toBool()) {
        // static_cast does no check: the delegate relies on every index coming from a
        // TResultTableModel.
        const auto *model = static_cast<const TResultTableModel *>(index.model());
        painter->setPen(model->gridColor());
        // Each cell draws only its right and bottom edges, so neighbours never draw the same line
        // twice; the outer left and top edges are added below.
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (index.column() == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        // The top border goes on the first data row, which is row 1 when the caption takes row 0.
        if (index.row() == (model->hasTitle() ? 1 : 0))
            painter->drawLine(r.topLeft(), r.topRight());
    }
    painter->restore();
}

QSize TResultTableDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = static_cast<const TResultTableModel *>(index.model());
    // Sizes come only from the model, ignoring the style option, so all rows share one height.
    return QSize(model->columnWidth(index.column()), model->rowHeight());
}

TTableView::TTableView(QWidget *parent) : QTableView(parent), m_model(new TResultTableModel(this))
{
    setModel(m_model);
    setItemDelegate(new TResultTableDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(16, 16, 16, 16);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
}

void TTableView::showTable(TResultTable &table)
{
    // Old spans are cleared before the model reset, so a caption span does not outlive a table
    // that has no caption.
    clearSpans();
    m_model->setTable(table);
    verticalHeader()->setDefaultSectionSize(m_model->rowHeight());
    // Minimum sizes of 1 keep the header from enlarging narrow columns or short rows computed by
    // the model.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < m_model->columnCount(); ++c)
        horizontalHeader()->resizeSection(c, m_model->columnWidth(c));
    // The span is set only when there is more than one column to merge.
    if (m_model->hasTitle() && m_model->columnCount() > 1)
        setSpan(0, 0, 1, m_model->columnCount());
    scrollToTop();
}

} // namespace veltaro
