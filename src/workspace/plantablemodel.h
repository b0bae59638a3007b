#pragma once

#include "multievent.h"
#include "plantable.h"
#include "usermessages.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>

#include <functional>
#include <limits>
#include <vector>

namespace veltaro {

// Which editor a grid column uses. List offers the column's choices and takes any other
// number typed into it.
enum class ColumnEditor { Default, Money, Percent, Spin, Month, Lookup, Check, List };

// A column of a data grid: the field it shows and how. A computed column has no field: it
// shows what `compute` works out for the row, as `format` writes it, and is never edited.
struct GridColumn
{
    QString field;
    QString caption;          // empty: the field's label
    ColumnEditor editor = ColumnEditor::Default;
    int width = 0;            // 0: share the free width
    bool readOnly = false;
    bool hidden = false;
    QStringList choices;      // the values a List editor offers
    bool allowEmpty = false;  // a Lookup editor also offers "(ninguna)"

    std::function<QVariant(const PlanTable &, int position)> compute;
    std::function<QString(const QVariant &)> format;
    // The editor and the text of one cell, where they depend on the row (a product's sales in
    // amounts or in units).
    std::function<ColumnEditor(const PlanTable &, int position)> cellEditor;
    std::function<QString(const PlanTable &, int position, const QVariant &value)> cellText;

    bool isComputed() const { return field.isEmpty(); }

    static GridColumn of(const QString &field, const QString &caption = {}, ColumnEditor editor = ColumnEditor::Default,
                         int width = 0)
    {
        GridColumn c;
        c.field = field;
        c.caption = caption;
        c.editor = editor;
        c.width = width;
        return c;
    }
    static GridColumn computed(const QString &caption, std::function<QVariant(const PlanTable &, int)> compute,
                               std::function<QString(const QVariant &)> format, int width = 0)
    {
        GridColumn c;
        c.caption = caption;
        c.readOnly = true;
        c.width = width;
        c.compute = std::move(compute);
        c.format = std::move(format);
        return c;
    }
};

// Item model over a table object, bound live, and writing edits through the table's field
// objects so that the data rules run. A refused value leaves the row as it was and shows the
// rule's message in the help bar. With the new-item row on, one empty row after the last one
// appends a row when typed into.
//
// Its rows are the table's rows by key. Rows committed to the plan (posts, deletes, cascades of
// the data rules, undo and redo) arrive with the change notices after the commit; the table
// object's own signals tell what is not committed: the row being inserted, the edit buffer,
// a new reading of the table. A row is always read by its key, so a row whose notice has not
// arrived yet shows what it holds, or nothing when it is gone.
class PlanTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Shows the plan year of a row in grey when the style says so.
    using RowStyle = std::function<bool(const PlanTable &, int position)>;

    PlanTableModel(PlanTable &table, QList<GridColumn> columns, TUserMessages &messages,
                   QObject *parent = nullptr);
    ~PlanTableModel() override;

    PlanTable &table() const { return m_table; }
    const QList<GridColumn> &columns() const { return m_columns; }
    // The field of a column; null for a computed column.
    Field *fieldOf(int column) const;
    int columnOf(const QString &fieldName) const;
    void setColumnCaption(int column, const QString &caption);
    void setColumnHidden(int column, bool hidden);
    // The editor of a cell: the column's, or the one its row asks for.
    ColumnEditor editorAt(const QModelIndex &index) const;
    // Every cell is drawn again (computed columns follow other tables).
    void refreshAll();

    void setNewItemRow(bool on);
    bool newItemRow() const { return m_newItemRow; }
    bool isNewItemRow(int row) const { return m_newItemRow && row == int(m_keys.size()); }
    // The disabled-row style: rows for which it answers true are drawn in grey.
    void setDisabledRowStyle(RowStyle style) { m_disabledRow = std::move(style); }

    // Table position of a grid row: -1 for the pending insert row and the new-item row.
    int positionOfRow(int row) const;
    // Grid row of the table's current row (the pending insert row while inserting); -1 while
    // it is not shown yet.
    int currentRow() const;
    // The value of a stored field in a grid row, the edit buffer's for the row being edited.
    QVariant valueAt(int row, int fieldIndex) const;
    // Makes the row of the grid the table's current row, posting a pending edit of another row
    // first. False when the pending edit was refused (the grid stays where it was).
    bool moveToRow(int row);
    // How many cells of the row being inserted or edited have had a value typed into them
    // through this model since the edit began.
    int typedValueCount() const { return int(m_typedColumns.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Role giving the field's stored value (editors start from it).
    static constexpr int ValueRole = Qt::UserRole + 1;

    // True while rows are being added or taken away: views move their current row then,
    // which is not the user moving.
    bool rowsChanging() const { return m_rowsChanging; }

Q_SIGNALS:
    // The rows of a committed change are in place: a view follows the table's current row again.
    void committedRowsShown();

private:
    // Keys that stand for the row being inserted and for no row (stored rows have rowids).
    static constexpr qint64 PendingRow = std::numeric_limits<qint64>::min();
    static constexpr qint64 NoRow = PendingRow + 1;
    // More rows coming and going than this at once reset the model.
    static constexpr int ManyRows = 64;

    std::vector<qint64> tableKeys() const;
    int rowOfKey(qint64 key) const;
    qint64 keyOfRow(int row) const;
    void rowsCommitted(const TNotifySender &sender);
    void syncRows();
    QVariant computedData(const QModelIndex &index, int role) const;
    QVariant disabledBrush(int row) const;
    void onReset();
    void onPendingShown(int viewRow);
    void onPendingDropped();
    void onBufferChanged();
    void resync();

    PlanTable &m_table;
    QList<GridColumn> m_columns;
    QList<Field *> m_fields;
    TUserMessages &m_messages;
    RowStyle m_disabledRow;
    bool m_newItemRow = false;
    bool m_appendingFromNewRow = false;
    // True while rows come and go: a view committing an open editor then would write into
    // whatever row has taken the editor's place.
    bool m_rowsChanging = false;
    std::vector<qint64> m_keys;
    QSet<int> m_typedColumns;
};

} // namespace veltaro
