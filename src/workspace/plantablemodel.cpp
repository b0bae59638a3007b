/*
 * Presents one PlanTable as an editable grid. Each column comes from a GridColumn and is either
 * bound to a Field or computed. The rows are m_keys, the table's row ids in table order, with
 * PendingRow where the row being inserted sits, and optionally one extra new-item row counted
 * after them. Cell values are read live from the table, from the edit buffer for the edited or
 * inserted row, but m_keys changes only in the handlers: committed rows arrive through the change
 * notices (rowsCommitted, then syncRows), and the table's own signals report the pending row,
 * buffer edits, new readings and state changes. Writing a cell moves the table to that row, starts
 * editing and sets the field, with failures passed through runGuarded.
 */
#include "plantablemodel.h"

#include "changenotices.h"
#include "tablecontext.h"
#include "workspacecontext.h"

#include <QBrush>
#include <QColor>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace veltaro {

PlanTableModel::PlanTableModel(PlanTable &table, QList<GridColumn> columns, TUserMessages &messages,
                               QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns)), m_messages(messages)
{
    for (const GridColumn &c : m_columns) {
        // Computed columns have no field. Every other column must name a field of the table, which
        // is asserted.
        Field *f = c.isComputed() ? nullptr : table.findField(c.field);
        Q_ASSERT_X(f || c.isComputed(), "PlanTableModel", qPrintable(c.field));
        m_fields << f;
        // The change a user makes in this column is named after the column's title.
        if (f && !c.caption.trimmed().isEmpty())
            f->setShownCaption(c.caption);
    }
    // The key list is read once here; after that, only the sync handlers change it.
    m_keys = tableKeys();
    // Rows committed to the plan arrive with the change notices; the table object's own signals
    // tell what is not committed yet: the row being inserted, the edit buffer, a new reading.
    if (ChangeNotices *notices = table.context().notices())
        notices->AddTableListener(table, TListener::of<&PlanTableModel::rowsCommitted>(this));
    connect(&table, &PlanTable::rowsReset, this, &PlanTableModel::onReset);
    connect(&table, &PlanTable::pendingRowShown, this, &PlanTableModel::onPendingShown);
    connect(&table, &PlanTable::pendingRowDropped, this, &PlanTableModel::onPendingDropped);
    connect(&table, &PlanTable::bufferChanged, this, &PlanTableModel::onBufferChanged);
    connect(&table, &PlanTable::stateChanged, this, &PlanTableModel::resync);
    // The set of columns written since editing began is emptied once the table leaves editing.
    connect(&table, &PlanTable::stateChanged, this, [this] {
        if (!m_table.isEditing())
            m_typedColumns.clear();
    });
}

PlanTableModel::~PlanTableModel()
{
    // The listener is removed so that notices stop reaching this model once it is destroyed.
    if (ChangeNotices *notices = m_table.context().notices())
        notices->RemoveListenersOf(this);
}

// The rows the table object shows now, by key, with PendingRow where the row being inserted is.
std::vector<qint64> PlanTableModel::tableKeys() const
{
    std::vector<qint64> keys;
    if (!m_table.isOpen())
        return keys;
    const int count = m_table.recordCount();
    keys.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i)
        keys.push_back(m_table.rowAt(i)->rowid);
    const int pending = m_table.pendingInsertPosition();
    // The pending position is clamped to the end. For example, 3 stored rows a, b, c with a
    // pending position of 5 give [a, b, c, PendingRow].
    if (pending >= 0)
        keys.insert(keys.begin() + std::min<qsizetype>(pending, qsizetype(keys.size())), PendingRow);
    return keys;
}

int PlanTableModel::rowOfKey(qint64 key) const
{
    // The lookup is linear in the number of rows shown.
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    return it == m_keys.end() ? -1 : int(it - m_keys.begin());
}

qint64 PlanTableModel::keyOfRow(int row) const
{
    return row >= 0 && row < int(m_keys.size()) ? m_keys[size_t(row)] : NoRow;
}

int PlanTableModel::positionOfRow(int row) const
{
    const qint64 key = keyOfRow(row);
    // The pending row, the new-item row and rows outside the list have no table position.
    if (key == PendingRow || key == NoRow)
        return -1;
    return m_table.positionOfKey(key);
}

int PlanTableModel::currentRow() const
{
    // While inserting, the current row is wherever PendingRow sits.
    if (m_table.state() == DataSetState::Insert)
        return rowOfKey(PendingRow);
    const PlanRow *current = m_table.currentRow();
    return current ? rowOfKey(current->rowid) : -1;
}

// The value a row shows: the edit buffer for the row being edited or inserted, the stored row
// otherwise; nothing for a row already gone whose notice has not arrived.
QVariant PlanTableModel::valueAt(int row, int fieldIndex) const
{
    const qint64 key = keyOfRow(row);
    if (key == NoRow || !m_table.isOpen())
        return {};
    if (key == PendingRow) {
        const int pending = m_table.pendingInsertPosition();
        return pending >= 0 ? m_table.viewValue(pending, fieldIndex) : QVariant();
    }
    // For the row being edited, values come from the view row of the buffer, so typed but unposted
    // values show.
    if (m_table.state() == DataSetState::Edit && m_table.currentRow() && key == m_table.currentRow()->rowid)
        return m_table.viewValue(m_table.viewRowOfCurrent(), fieldIndex);
    const PlanRow *r = m_table.rowByKey(key);
    return r ? m_table.valueOfRow(*r, fieldIndex) : QVariant();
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
    // A per-cell editor function decides only for stored rows; the pending row and the new-item
    // row get the column's default editor.
    if (c.cellEditor && pos >= 0 && m_table.isOpen())
        return c.cellEditor(m_table, pos);
    return c.editor;
}

void PlanTableModel::refreshAll()
{
    // An empty model emits nothing, since index(0, 0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void PlanTableModel::setColumnCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    // A blank caption leaves the field's shown caption as it was.
    if (Field *f = m_fields.at(column); f && !caption.trimmed().isEmpty())
        f->setShownCaption(caption);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void PlanTableModel::setNewItemRow(bool on)
{
    if (m_newItemRow == on)
        return;
    // The row count changes at the end, so this resets and rereads the keys together.
    beginResetModel();
    m_newItemRow = on;
    m_keys = tableKeys();
    endResetModel();
}

bool PlanTableModel::moveToRow(int row)
{
    // Staying on the current row needs nothing posted, while editing or when the table already
    // sits on that row.
    if (row == currentRow() && (m_table.isEditing() || positionOfRow(row) == m_table.recNo()))
        return true;
    if (m_table.isEditing()) {
        // The pending edit is posted first. If that fails, runGuarded reports it, and the table
        // stays on the edited row.
        if (!runGuarded(m_messages, [&] { m_table.checkBrowseMode(); }))
            return false;
        // Posting may have moved rows: the grid row now means what it shows.
    }
    // The position is read only after posting, because the post may have reordered rows.
    const int pos = positionOfRow(row);
    if (pos >= 0 && pos != m_table.recNo())
        m_table.moveTo(pos);
    return true;
}

int PlanTableModel::rowCount(const QModelIndex &parent) const
{
    // The new-item row is one past the keyed rows.
    return parent.isValid() ? 0 : int(m_keys.size()) + (m_newItemRow ? 1 : 0);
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
    const QVariant v = newItem ? QVariant() : valueAt(index.row(), f->index());
    switch (role) {
    case Qt::DisplayRole:
        // Check columns show only the check box, with no text.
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
        // Numeric fields align right, except month columns, which show text labels.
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
    // The row is greyed only when a row predicate is set and it says so for a stored row.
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
        // The computed value goes through the column's formatter when there is one, else through
        // toString.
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
            // The markers are: * for the new-item row, + for the pending row, ✎ for the current
            // row while editing, ▸ for the current row otherwise.
            if (isNewItemRow(section))
                return QStringLiteral("*");
            if (keyOfRow(section) == PendingRow)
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
        // An empty caption falls back to the field's label.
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
    // A read-only lookup field stays editable through a lookup editor, because the write goes to
    // its key field.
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
    // A check state becomes a bool: true only for Qt::Checked.
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    // While a row change is being announced, writes are refused, because the grid rows and m_keys
    // may not match yet.
    if (m_rowsChanging)
        return false;
    Field *f = m_fields.at(index.column());
    return runGuarded(m_messages, [&] {
        const int row = index.row();
        // Typing in the new-item row posts any edit and then appends. The flag tells
        // onPendingShown that the append came from this row, and the catch clears it before
        // rethrowing so a failed append leaves it unset.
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
            // moveToRow already went through runGuarded, so the write stops here without a second
            // message.
            throw SilentAbort();
        }
        if (!m_table.isEditing())
            m_table.edit();
        // A refusal names the column as this grid shows it, whichever grid showed it last.
        if (!c.caption.trimmed().isEmpty())
            f->setShownCaption(c.caption);
        // A lookup editor hands over a key, and the key goes into the field that holds it.
        if (c.editor == ColumnEditor::Lookup && f->kind() == Field::Kind::Lookup) {
            // The editor hands over the key; it goes into the field that holds it.
            m_table.field(f->lookupKeyField()).setValue(v);
        } else {
            f->setValue(v);
        }
        // The column is recorded as written during this edit.
        m_typedColumns.insert(index.column());
    });
}

void PlanTableModel::rowsCommitted(const TNotifySender &sender)
{
    // Rows are synced first so that rowOfKey reads the new list. Updated keys that are not shown
    // are skipped.
    syncRows();
    for (qint64 key : sender.updated) {
        const int row = rowOfKey(key);
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    Q_EMIT committedRowsShown();
}

// Brings the rows shown in line with the table object. Row by row, so that views keep their
// current cell and selection: rows gone are removed, rows that moved are moved, new rows are
// inserted. A change of many rows is one reset.
void PlanTableModel::syncRows()
{
    const std::vector<qint64> target = tableKeys();
    // When the key lists are equal, nothing is announced.
    if (target == m_keys)
        return;
    const QSet<qint64> wanted(target.begin(), target.end());
    const QSet<qint64> shown(m_keys.begin(), m_keys.end());
    int changes = 0;
    for (qint64 k : m_keys)
        changes += wanted.contains(k) ? 0 : 1;
    for (qint64 k : target)
        changes += shown.contains(k) ? 0 : 1;
    // Changes count removed keys plus added keys. For example, 2 rows gone and 1 new make 3; above
    // ManyRows, one reset replaces the row-by-row steps.
    if (changes > ManyRows) {
        onReset();
        return;
    }
    const QScopedValueRollback<bool> changing(m_rowsChanging, true);
    // Rows are removed from the back, so the indexes still to visit stay valid.
    for (int i = int(m_keys.size()) - 1; i >= 0; --i) {
        if (wanted.contains(m_keys[size_t(i)]))
            continue;
        beginRemoveRows({}, i, i);
        m_keys.erase(m_keys.begin() + i);
        endRemoveRows();
    }
    // After the removals m_keys holds only wanted keys, so at each position the key either
    // matches, is new (insert) or sits later (move up). For example, [a, b, c] to [c, a, d]: b is
    // removed, giving [a, c]; c moves to 0, giving [c, a]; a matches; d is inserted, giving [c, a,
    // d].
    for (size_t i = 0; i < target.size(); ++i) {
        if (i < m_keys.size() && m_keys[i] == target[i])
            continue;
        const auto it = std::find(m_keys.begin() + qsizetype(i), m_keys.end(), target[i]);
        if (it == m_keys.end()) {
            beginInsertRows({}, int(i), int(i));
            m_keys.insert(m_keys.begin() + qsizetype(i), target[i]);
            endInsertRows();
        } else {
            const int from = int(it - m_keys.begin());
            // The search starts at i, so from > i. Moving a row up, the destination i is the row
            // it goes before.
            beginMoveRows({}, from, from, {}, int(i));
            m_keys.erase(it);
            m_keys.insert(m_keys.begin() + qsizetype(i), target[i]);
            endMoveRows();
        }
    }
}

void PlanTableModel::onReset()
{
    // The flag stays set through the reset, so setData refuses writes meanwhile.
    const QScopedValueRollback<bool> changing(m_rowsChanging, true);
    beginResetModel();
    m_keys = tableKeys();
    endResetModel();
}

void PlanTableModel::onPendingShown(int viewRow)
{
    // If a pending row is already shown, a second one resets the whole model.
    if (rowOfKey(PendingRow) >= 0) {
        onReset();
        return;
    }
    // The new row goes before the stored row that follows it in the table.
    int at = int(m_keys.size());
    // viewRow is the table position the new row takes. The stored row now there, if any, is found
    // in the grid; past the end, the new row goes last.
    if (const PlanRow *next = viewRow < m_table.recordCount() ? m_table.rowAt(viewRow) : nullptr) {
        const int row = rowOfKey(next->rowid);
        if (row >= 0)
            at = row;
    }
    // A row appended from the new-item row takes that row's place; a new empty row follows it.
    const int announced = m_appendingFromNewRow ? at + 1 : at;
    {
        const QScopedValueRollback<bool> changing(m_rowsChanging, true);
        // For example, with 3 keys the new-item row is row 3. Appending from it puts PendingRow at
        // key index 3, where that row was, and announces row 4 as the new empty new-item row.
        beginInsertRows({}, announced, announced);
        m_keys.insert(m_keys.begin() + at, PendingRow);
        endInsertRows();
    }
    // resync refreshes the vertical markers, because the current row changed.
    resync();
}

void PlanTableModel::onPendingDropped()
{
    const int row = rowOfKey(PendingRow);
    // Nothing is dropped when no pending row is shown.
    if (row < 0)
        return;
    const QScopedValueRollback<bool> changing(m_rowsChanging, true);
    beginRemoveRows({}, row, row);
    m_keys.erase(m_keys.begin() + row);
    endRemoveRows();
}

void PlanTableModel::onBufferChanged()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The whole current row is repainted, together with its header marker, because the buffer can
    // change any column.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void PlanTableModel::resync()
{
    // The row being inserted went without a signal (the table was read again meanwhile).
    if (m_table.state() != DataSetState::Insert && rowOfKey(PendingRow) >= 0)
        onPendingDropped();
    // All vertical headers are refreshed, because the current-row marker may have moved to any
    // row.
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

} // namespace veltaro
