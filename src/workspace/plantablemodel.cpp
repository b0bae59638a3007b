#include "plantablemodel.h"
#include "tablecontext.h"
#include "workspacecontext.h"

#include <QBrush>
#include <QColor>
#include <QScopedValueRollback>

namespace veltaro {

PlanTableModel::PlanTableModel(PlanTable &table, QList<GridColumn> columns, TUserMessages &messages,
                               QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns)), m_messages(messages)
{
    for (const GridColumn &c : m_columns) {
        Field *f = c.isComputed() ? nullptr : table.findField(c.field);
        Q_ASSERT_X(f || c.isComputed(), "PlanTableModel", qPrintable(c.field));
        m_fields << f;
    }
    m_rows = table.isOpen() ? table.viewCount() : 0;
    connect(&table, &PlanTable::rowsReset, this, &PlanTableModel::onReset);
    connect(&table, &PlanTable::rowInserted, this, &PlanTableModel::onInserted);
    connect(&table, &PlanTable::rowRemoved, this, &PlanTableModel::onRemoved);
    connect(&table, &PlanTable::rowChanged, this, &PlanTableModel::onChanged);
    connect(&table, &PlanTable::stateChanged, this, &PlanTableModel::resync);
}

Field *PlanTableModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column) : nullptr;
}

int PlanTableModel::columnOf(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (!fieldName.isEmpty() && (m_columns.at(i).field == fieldName || (m_fields.at(i) && m_fields.at(i)->name() == fieldName)))
            return i;
    return -1;
}

void PlanTableModel::setColumnHidden(int column, bool hidden)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].hidden = hidden;
}

ColumnEditor PlanTableModel::editorAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return ColumnEditor::Default;
    const GridColumn &c = m_columns.at(index.column());
    const int pos = positionOfRow(index.row());
    if (c.cellEditor && pos >= 0 && m_table.isOpen())
        return c.cellEditor(m_table, pos);
    return c.editor;
}

void PlanTableModel::refreshAll()
{
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void PlanTableModel::setColumnCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void PlanTableModel::setNewItemRow(bool on)
{
    if (m_newItemRow == on)
        return;
    beginResetModel();
    m_newItemRow = on;
    m_rows = m_table.isOpen() ? m_table.viewCount() : 0;
    endResetModel();
}

int PlanTableModel::positionOfRow(int row) const
{
    const int pending = m_table.pendingInsertPosition();
    if (row == pending || isNewItemRow(row) || row < 0)
        return -1;
    return pending >= 0 && row > pending ? row - 1 : row;
}

bool PlanTableModel::moveToRow(int row)
{
    if (row == currentRow() && (m_table.isEditing() || m_table.recNo() == row))
        return true;
    if (m_table.isEditing()) {
        if (!runGuarded(m_messages, [&] { m_table.checkBrowseMode(); }))
            return false;
        // Posting may have moved rows: the grid row now means what it shows.
    }
    const int pos = positionOfRow(row);
    if (pos >= 0 && pos != m_table.recNo())
        m_table.moveTo(pos);
    return true;
}

int PlanTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows + (m_newItemRow ? 1 : 0);
}

int PlanTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PlanTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || !m_table.isOpen())
        return {};
    const GridColumn &col = m_columns.at(index.column());
    Field *f = m_fields.at(index.column());
    if (!f)
        return computedData(index, role);
    const bool newItem = isNewItemRow(index.row());
    const QVariant v = newItem || index.row() >= m_table.viewCount() ? QVariant() : m_table.viewValue(index.row(), f->index());
    switch (role) {
    case Qt::DisplayRole:
        if (col.editor == ColumnEditor::Check)
            return {};
        if (col.cellText) {
            const int pos = positionOfRow(index.row());
            if (pos >= 0)
                return col.cellText(m_table, pos, v);
        }
        if (col.editor == ColumnEditor::Month && !v.isNull()) {
            // A plan month shows as the month picker names it ("FEB 2028").
            const PlanCalendar cal = planCalendar(m_table.context().table(QStringLiteral("Empresa")));
            return MonthLabel(v.toInt(), cal);
        }
        return f->displayText(v);
    case Qt::EditRole:
        if (col.editor == ColumnEditor::Check)
            return v.toBool();
        return v;
    case ValueRole:
        return v;
    case Qt::CheckStateRole:
        if (col.editor != ColumnEditor::Check || newItem)
            return {};
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int((f->isNumeric() && col.editor != ColumnEditor::Month ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return disabledBrush(index.row());
    case Qt::ToolTipRole:
        return newItem ? QStringLiteral("Escriba aquí para añadir una línea") : QVariant();
    default:
        return {};
    }
}

QVariant PlanTableModel::disabledBrush(int row) const
{
    const int pos = positionOfRow(row);
    if (m_disabledRow && pos >= 0 && m_disabledRow(m_table, pos))
        return QBrush(QColor(0x90, 0x90, 0x90));
    return {};
}

QVariant PlanTableModel::computedData(const QModelIndex &index, int role) const
{
    const GridColumn &col = m_columns.at(index.column());
    const int pos = positionOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        if (pos < 0 || !col.compute)
            return {};
        const QVariant v = col.compute(m_table, pos);
        return col.format ? col.format(v) : v.toString();
    }
    case Qt::EditRole:
    case ValueRole:
        return pos >= 0 && col.compute ? col.compute(m_table, pos) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return disabledBrush(index.row());
    default:
        return {};
    }
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) {
            if (isNewItemRow(section))
                return QStringLiteral("*");
            if (section == m_table.pendingInsertPosition())
                return QStringLiteral("+");
            if (section == currentRow() && m_table.state() == DataSetState::Edit)
                return QStringLiteral("✎");
            return section == currentRow() ? QStringLiteral("▸") : QString();
        }
        return {};
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole) {
        const GridColumn &c = m_columns.at(section);
        return c.caption.isEmpty() && m_fields.at(section) ? m_fields.at(section)->displayLabel() : c.caption;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags PlanTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &c = m_columns.at(index.column());
    const Field *f = m_fields.at(index.column());
    if (!f)
        return fl;
    const bool lookupEditable = f->kind() == Field::Kind::Lookup && c.editor == ColumnEditor::Lookup;
    if (c.readOnly || (f->isReadOnly() && !lookupEditable))
        return fl;
    if (c.editor == ColumnEditor::Check)
        return fl | Qt::ItemIsUserCheckable;
    return fl | Qt::ItemIsEditable;
}

bool PlanTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const GridColumn &c = m_columns.at(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    if (m_rowsChanging)
        return false;
    Field *f = m_fields.at(index.column());
    return runGuarded(m_messages, [&] {
        const int row = index.row();
        if (isNewItemRow(row)) {
            if (m_table.isEditing())
                m_table.checkBrowseMode();
            m_appendingFromNewRow = true;
            try {
                m_table.append();
            } catch (...) {
                m_appendingFromNewRow = false;
                throw;
            }
            m_appendingFromNewRow = false;
        } else if (!moveToRow(row)) {
            throw SilentAbort();
        }
        if (!m_table.isEditing())
            m_table.edit();
        if (c.editor == ColumnEditor::Lookup && f->kind() == Field::Kind::Lookup) {
            // The editor hands over the key; it goes into the field that holds it.
            m_table.field(f->lookupKeyField()).setValue(v);
        } else {
            f->setValue(v);
        }
    });
}

void PlanTableModel::onReset()
{
    const QScopedValueRollback<bool> changing(m_rowsChanging, true);
    beginResetModel();
    m_rows = m_table.isOpen() ? m_table.viewCount() : 0;
    endResetModel();
}

void PlanTableModel::onInserted(int viewRow)
{
    // A row appended from the new-item row takes that row's place; a new empty row follows it.
    const int at = m_appendingFromNewRow ? viewRow + 1 : viewRow;
    {
        const QScopedValueRollback<bool> changing(m_rowsChanging, true);
        beginInsertRows({}, at, at);
        ++m_rows;
        endInsertRows();
    }
    resync();
}

void PlanTableModel::onRemoved(int viewRow)
{
    if (viewRow < 0 || viewRow >= m_rows) {
        onReset();
        return;
    }
    const QScopedValueRollback<bool> changing(m_rowsChanging, true);
    beginRemoveRows({}, viewRow, viewRow);
    --m_rows;
    endRemoveRows();
}

void PlanTableModel::onChanged(int viewRow)
{
    if (viewRow < 0 || viewRow >= m_rows)
        return;
    Q_EMIT dataChanged(index(viewRow, 0), index(viewRow, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, viewRow, viewRow);
}

void PlanTableModel::resync()
{
    // The signals of the table keep the count in step; a reset puts it right if they did not.
    const int expected = m_table.isOpen() ? m_table.viewCount() : 0;
    if (expected != m_rows && !m_table.controlsDisabled())
        onReset();
    else if (m_rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1 + (m_newItemRow ? 1 : 0));
}

} // namespace veltaro
