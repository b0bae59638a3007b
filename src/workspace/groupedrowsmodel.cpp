/*
 * Builds a flat proxy over a PlanTableModel in which source rows are stable-sorted by the integer
 * in one field, and each run of equal keys is preceded by a caption row. rebuild fills three
 * tables that every count, mapping and data call reads: m_rows (each grid row as a source row, or
 * -1 for a caption, plus its key), m_proxyOfSource (the reverse map, -1 for rows of a collapsed
 * group) and m_keyOfSource (each source row's key at the last rebuild). A structural change in the
 * source, or a change to which groups are collapsed, rebuilds inside a model reset. A value change
 * is passed on as dataChanged unless it moved a row to another group.
 */
#include "groupedrowsmodel.h"
#include "plantablemodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace veltaro {

GroupedRowsModel::GroupedRowsModel(PlanTableModel *source, const QString &groupField,
                                   std::function<QString(int key)> caption, QObject *parent)
    : QAbstractProxyModel(parent), m_plan(source), m_caption(std::move(caption))
{
    // The group field is resolved to an index once; the name must exist in the table's definition.
    m_groupField = source->table().def().fieldIndex(groupField);
    Q_ASSERT(m_groupField >= 0);
    setSourceModel(source);
    // Each structural signal of the source becomes a full reset, because inserting or moving one
    // row can shift caption rows and every grid row after it.
    connect(source, &QAbstractItemModel::modelReset, this, &GroupedRowsModel::resetFromSource);
    connect(source, &QAbstractItemModel::rowsInserted, this, &GroupedRowsModel::resetFromSource);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &GroupedRowsModel::resetFromSource);
    connect(source, &QAbstractItemModel::rowsMoved, this, &GroupedRowsModel::resetFromSource);
    connect(source, &QAbstractItemModel::layoutChanged, this, &GroupedRowsModel::resetFromSource);
    // Value changes are cheaper: they reset only when a row's key changed (see
    // onSourceDataChanged).
    connect(source, &QAbstractItemModel::dataChanged, this, &GroupedRowsModel::onSourceDataChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &GroupedRowsModel::onSourceHeaderChanged);
    // The tables are built before any view attaches, so the first rowCount is already right.
    rebuild();
}

int GroupedRowsModel::keyOfSource(int sourceRow) const
{
    // Out-of-range rows fall into group 0, the same value groupOf gives for a row that has no
    // group.
    if (sourceRow < 0 || sourceRow >= m_plan->rowCount())
        return 0;
    // A null or non-numeric value converts to 0, so such rows join group 0.
    return m_plan->valueAt(sourceRow, m_groupField).toInt();
}

void GroupedRowsModel::rebuild()
{
    const int n = m_plan->rowCount();
    std::vector<int> order(size_t(std::max(0, n)));
    m_keyOfSource.assign(order.size(), 0);
    for (int i = 0; i < n; ++i) {
        order[size_t(i)] = i;
        m_keyOfSource[size_t(i)] = keyOfSource(i);
    }
    // stable_sort keeps table order inside a group. For example, keys 2025, 2024, 2025 on source
    // rows 0, 1, 2 give the order 1, 0, 2 and the grid: caption 2024, row 1, caption 2025, row 0,
    // row 2, so m_proxyOfSource becomes [3, 1, 4].
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_keyOfSource[size_t(a)] < m_keyOfSource[size_t(b)]; });
    m_rows.clear();
    m_proxyOfSource.assign(order.size(), -1);
    // The first flag is needed because 0 is a valid key: without it, a first group with key 0
    // would get no caption, since current also starts at 0.
    bool first = true;
    int current = 0;
    for (int src : order) {
        const int key = m_keyOfSource[size_t(src)];
        if (first || key != current) {
            m_rows.push_back({-1, key});
            current = key;
            first = false;
        }
        // A collapsed group keeps its caption row, but its source rows stay at -1 in
        // m_proxyOfSource.
        if (m_collapsed.contains(key))
            continue;
        m_proxyOfSource[size_t(src)] = int(m_rows.size());
        m_rows.push_back({src, key});
    }
}

void GroupedRowsModel::resetFromSource()
{
    beginResetModel();
    rebuild();
    endResetModel();
}

void GroupedRowsModel::onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                           const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // A row that moved to another group puts the groups together again.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        // Keys are compared with those cached at the last rebuild. A row past the cache, one not
        // seen yet, also forces a rebuild.
        if (r >= int(m_keyOfSource.size()) || keyOfSource(r) != m_keyOfSource[size_t(r)]) {
            resetFromSource();
            return;
        }
    }
    // The lowest and highest grid rows of the changed source rows are sent as one range. Rows of
    // collapsed groups are skipped, and if every changed row is hidden, nothing is sent.
    int lo = -1, hi = -1;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int p = proxyRow(r);
        if (p < 0)
            continue;
        lo = lo < 0 ? p : std::min(lo, p);
        hi = std::max(hi, p);
    }
    if (lo >= 0)
        Q_EMIT dataChanged(index(lo, topLeft.column()), index(hi, bottomRight.column()), roles);
}

void GroupedRowsModel::onSourceHeaderChanged(Qt::Orientation orientation, int first, int last)
{
    // Columns map one to one, so horizontal sections pass through. Vertical sections are grid
    // rows, not source rows, so any row-header change refreshes all of them.
    if (orientation == Qt::Horizontal)
        Q_EMIT headerDataChanged(orientation, first, last);
    else if (rowCount() > 0)
        Q_EMIT headerDataChanged(orientation, 0, rowCount() - 1);
}

bool GroupedRowsModel::isGroupRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].source < 0;
}

int GroupedRowsModel::groupOf(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].key : 0;
}

int GroupedRowsModel::captionRow(int key) const
{
    // The search is linear and returns the first caption that carries the key.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].source < 0 && m_rows[i].key == key)
            return int(i);
    return -1;
}

QList<int> GroupedRowsModel::groups() const
{
    QList<int> keys;
    for (const Entry &e : m_rows)
        if (e.source < 0)
            keys << e.key;
    return keys;
}

void GroupedRowsModel::setExpanded(int key, bool expanded)
{
    // Setting the state a group already has is a no-op, which avoids a needless reset.
    if (expanded == isExpanded(key))
        return;
    if (expanded)
        m_collapsed.remove(key);
    else
        m_collapsed.insert(key);
    // Collapsing or expanding changes which rows exist, so the whole grid is reset.
    resetFromSource();
}

void GroupedRowsModel::toggle(int row)
{
    if (isGroupRow(row))
        setExpanded(groupOf(row), !isExpanded(groupOf(row)));
}

void GroupedRowsModel::expandAll()
{
    if (m_collapsed.isEmpty())
        return;
    m_collapsed.clear();
    resetFromSource();
}

void GroupedRowsModel::collapseAll()
{
    // Only groups that exist now are collapsed; a group that appears later starts expanded.
    const QList<int> keys = groups();
    m_collapsed = QSet<int>(keys.begin(), keys.end());
    resetFromSource();
}

int GroupedRowsModel::sourceRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].source : -1;
}

int GroupedRowsModel::proxyRow(int src) const
{
    return src >= 0 && src < int(m_proxyOfSource.size()) ? m_proxyOfSource[size_t(src)] : -1;
}

QModelIndex GroupedRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    // The model is a flat table: only top-level indexes exist.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GroupedRowsModel::parent(const QModelIndex &) const
{
    return {};
}

int GroupedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GroupedRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_plan->columnCount();
}

QModelIndex GroupedRowsModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    const int src = sourceRow(proxyIndex.row());
    // A caption row maps to an invalid source index.
    return src < 0 ? QModelIndex() : m_plan->index(src, proxyIndex.column());
}

QModelIndex GroupedRowsModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int p = proxyRow(sourceIndex.row());
    // A row of a collapsed group maps to an invalid grid index.
    return p < 0 ? QModelIndex() : index(p, sourceIndex.column());
}

QVariant GroupedRowsModel::data(const QModelIndex &idx, int role) const
{
    if (!idx.isValid())
        return {};
    if (!isGroupRow(idx.row()))
        return m_plan->data(mapToSource(idx), role);
    const int key = groupOf(idx.row());
    switch (role) {
    case Qt::DisplayRole:
        if (idx.column() != 0)
            return {};
        // The arrow shows whether the group is expanded. Without a caption function, the key
        // number is shown.
        return (isExpanded(key) ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + (m_caption ? m_caption(key) : QString::number(key));
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::BackgroundRole:
        return QBrush(QColor(0xe4, 0xea, 0xf2));
    case Qt::ForegroundRole:
        return QBrush(QColor(0x20, 0x20, 0x20));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GroupedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return m_plan->headerData(section, orientation, role);
    const int src = sourceRow(section);
    // Caption rows have no vertical header text.
    return src < 0 ? QVariant() : m_plan->headerData(src, orientation, role);
}

Qt::ItemFlags GroupedRowsModel::flags(const QModelIndex &idx) const
{
    // Caption rows get no flags at all: they are not enabled, selectable or editable.
    if (!idx.isValid() || isGroupRow(idx.row()))
        return Qt::NoItemFlags;
    return m_plan->flags(mapToSource(idx));
}

bool GroupedRowsModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    const QModelIndex src = mapToSource(idx);
    // A write to a caption row returns false, because mapToSource gives an invalid index.
    return src.isValid() && m_plan->setData(src, value, role);
}

} // namespace veltaro
