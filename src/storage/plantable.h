#pragma once

#include "country.h"
#include "errors.h"
#include "money.h"
#include "schema.h"

#include <QHash>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace veltaro {

class Database;
class Field;
class PlanTable;
class TableContext;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// One stored row: its SQLite rowid (the key, for tables that have one) and the values of the
// stored fields in field order, normalised to the field types (see Field).
struct PlanRow
{
    qint64 rowid = 0;
    QVariantList values;
};

// An ordered list of handlers for one event. Handlers are called in the order they were added;
// an id returned by add removes exactly that handler.
template <typename... Args>
class CallbackList
{
public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn)
    {
        m_items.push_back({++m_lastId, std::move(fn)});
        return m_lastId;
    }
    void remove(int id)
    {
        std::erase_if(m_items, [id](const Item &i) { return i.id == id; });
    }
    void clear() { m_items.clear(); }
    bool isEmpty() const { return m_items.empty(); }
    void fire(Args... args) const
    {
        // A copy, so a handler may add or remove handlers of this list without harm.
        const auto items = m_items;
        for (const Item &i : items)
            i.fn(args...);
    }

private:
    struct Item
    {
        int id;
        Fn fn;
    };
    std::vector<Item> m_items;
    int m_lastId = 0;
};

// A field object of a table object: a stored field, a lookup or a calculated field. Values are
// read from the table's current row (or its edit buffer while editing) and written into the
// edit buffer; a value that does not fit the field is refused with a Spanish message.
class Field
{
public:
    enum class Kind { Data, Lookup, Calculated };
    // Called before a value is stored; throws Refusal or SilentAbort to keep the old value.
    using Validator = std::function<void(Field &, const QVariant &newValue)>;
    using Calculator = std::function<QVariant(const PlanTable &, const QVariantList &storedValues)>;

    Field(PlanTable *table, const FieldDef &def, int index);
    Field(PlanTable *table, const DerivedFieldDef &def, int index);

    PlanTable *table() const { return m_table; }
    const QString &name() const { return m_name; }
    // "tblEmpresaAnosPlan": the table object's name and the field name without accents.
    QString objectName() const;
    Kind kind() const { return m_kind; }
    FieldType type() const { return m_type; }
    // Whole numbers, amounts, percentages and floats: shown right-aligned.
    bool isNumeric() const;
    int size() const { return m_size; }
    // Refuses negative values (see FieldDef::nonNegative).
    bool isNonNegative() const { return m_nonNegative; }
    // The values a user may enter (see acceptedRange); not set for text and for fields that
    // are not stored.
    const ValueRange &range() const { return m_range; }
    int index() const { return m_index; }
    bool isStored() const { return m_kind == Kind::Data; }
    bool isRequired() const { return m_required; }
    bool isHidden() const { return m_hidden; }
    bool isReadOnly() const;
    void setHidden(bool hidden) { m_hidden = hidden; }
    // The column title: the label, or the field name when there is none.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f) { m_displayFormat = f; }
    QString editFormat() const { return m_editFormat; }
    void setEditFormat(const QString &f) { m_editFormat = f; }
    // Display of the value as money ("%m") instead of the display format.
    bool showAsMoney() const { return m_showAsMoney; }
    void setShowAsMoney(bool on) { m_showAsMoney = on; }
    // The title a grid gives the field where it differs from the label ("Productos y
    // servicios"); it names the user's changes in the Edit menu.
    QString shownCaption() const { return m_shownCaption; }
    void setShownCaption(const QString &caption) { m_shownCaption = caption; }
    // Overrides how the value is shown (years of evolution grids).
    void setDisplayTextFunction(std::function<QString(const QVariant &)> fn) { m_displayFn = std::move(fn); }

    // Lookup definition.
    const QString &lookupKeyField() const { return m_keyField; }
    const QString &lookupTable() const { return m_lookupTable; }
    const QString &lookupResultField() const { return m_resultField; }
    void setCalculator(Calculator fn) { m_calculator = std::move(fn); }

    // The value of the current row (edit buffer while editing); null when there is no row.
    QVariant value() const;
    // The value stored before the current edit began (the new value while inserting).
    QVariant oldValue() const;
    bool isNull() const;
    int asInt() const;
    qint64 asInt64() const;
    double asDouble() const;
    Money asMoney() const;
    bool asBool() const;
    QString asString() const;
    QByteArray asBytes() const;
    // The value as a grid shows it, in the variant's locale and with the display format.
    QString displayText() const;
    QString displayText(const QVariant &value) const;

    // Stores a value into the edit buffer; the table must be editing or inserting.
    void setValue(const QVariant &value);
    void setMoney(Money m) { setValue(QVariant::fromValue(m)); }
    void clear() { setValue(QVariant()); }

    // Converts a value to this field's type, or throws Refusal naming the field.
    QVariant normalized(const QVariant &value) const;

    CallbackList<Field &, const QVariant &> onValidate;
    CallbackList<Field &> onChange;

private:
    friend class PlanTable;

    PlanTable *m_table;
    QString m_name;
    Kind m_kind;
    FieldType m_type;
    int m_size;
    int m_index;
    bool m_required;
    bool m_hidden;
    bool m_nonNegative = false;
    QString m_label;
    QString m_displayFormat;
    QString m_editFormat;
    bool m_showAsMoney = false;
    QString m_shownCaption;
    ValueRange m_range;
    QString m_accepted; // what the field takes, for its messages
    std::function<QString(const QVariant &)> m_displayFn;
    QString m_keyField;
    QString m_lookupTable;
    QString m_resultField;
    Calculator m_calculator;
};

// A table object: the whole plan table in memory, in its read order, with a current row, a
// state (browse, edit, insert), an edit buffer and events that the data rules attach to. Every
// post and delete is written to SQLite at once; a post or delete and every cascade it triggers
// run in one savepoint, so a failure anywhere puts the database and the rows in memory back
// exactly as they were.
class PlanTable : public QObject
{
    Q_OBJECT

public:
    using TableEvent = CallbackList<PlanTable &>;
    using ErrorEvent = std::function<void(PlanTable &, const Error &)>;

    PlanTable(TableContext &context, const TableDef &def, QObject *parent = nullptr);
    ~PlanTable() override;

    const TableDef &def() const { return m_def; }
    QString name() const { return m_def.name; }
    // "tblProducto"; the key of its listeners.
    QString tableObjectName() const { return m_def.objectName; }
    int tag() const { return m_def.tag; }
    TableContext &context() const { return m_context; }
    Database &database() const;
    Country country() const;

    const std::vector<std::unique_ptr<Field>> &fields() const { return m_fields; }
    int storedFieldCount() const { return int(m_def.fields.size()); }
    // The field of that name (accents as stored, or the plain form); throws Error when missing.
    Field &field(const QString &name) const;
    Field *findField(const QString &name) const;
    Field *keyField() const { return m_keyField; }

    // Reading.
    void open();
    void close();
    bool isOpen() const { return m_state != DataSetState::Inactive; }
    // Re-reads the whole table, keeping the current row when it still exists.
    void refresh();
    // Re-reads the current row from the database (database defaults, values set by triggers).
    void refreshRecord();
    // Brings rows that SQL statements inserted, changed or deleted into memory by key, without
    // re-reading the whole table: each rowid is read again, or dropped when it is gone. The
    // current row stays (or the one at its position when it went); a pending edit of a dropped
    // row is cancelled. Undone with the rest when the enclosing transaction rolls back.
    void refreshRows(const QList<qint64> &rowids);

    // Navigation over the visible rows (all rows, or those of the range).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // 0-based position of the current row; -1 when there is none.
    int recNo() const { return m_cur; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int position);
    bool locate(const QString &fieldName, const QVariant &value);
    bool locateKey(qint64 key);
    // Position of the visible row with that key; -1 when it is not visible.
    int positionOfKey(qint64 key) const;
    qint64 currentKey() const;
    const PlanRow *currentRow() const;
    const PlanRow *rowAt(int position) const;
    const PlanRow *rowByKey(qint64 key) const;
    // A field's value in a visible row without moving the current row (derived fields too).
    QVariant valueAt(int position, int fieldIndex) const;
    QVariant valueOfRow(const PlanRow &row, int fieldIndex) const;
    // All rows in read order, regardless of any range.
    int totalRowCount() const { return int(m_rows.size()); }
    const PlanRow *rowAtAbsolute(int i) const { return m_rows.at(size_t(i)).get(); }

    // Editing.
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool isModified() const { return m_modified; }
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    // Posts a pending edit that changed something, cancels one that changed nothing.
    void checkBrowseMode();

    // The pending insert row is shown to views at this position while inserting; views use
    // viewCount / viewValue, which include it.
    int viewCount() const;
    int pendingInsertPosition() const { return m_state == DataSetState::Insert ? m_insertPos : -1; }
    QVariant viewValue(int viewRow, int fieldIndex) const;
    int viewRowOfCurrent() const;

    // Detail linking: only rows whose field equals the value are visible; new rows get it.
    void setRange(const QString &fieldName, const QVariant &value);
    void clearRange();
    bool hasRange() const { return m_rangeField >= 0; }
    QVariant rangeValue() const { return m_rangeValue; }
    // Follows the current row of a master table while linked (a panel shows it as a detail).
    void setMasterLink(PlanTable *master, const QString &masterField, const QString &detailField);
    void clearMasterLink();
    PlanTable *masterTable() const { return m_master; }

    // Screen updates: while suspended no change signal is sent; one reset follows at the end.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Events (see the data rules).
    TableEvent beforeInsert;
    TableEvent afterInsert;
    TableEvent onNewRecord;
    TableEvent beforeEdit;
    TableEvent afterEdit;
    TableEvent beforePost;
    TableEvent afterPost;
    TableEvent beforeCancel;
    TableEvent afterCancel;
    TableEvent beforeDelete;
    TableEvent afterDelete;
    // A failure of the database write of a post (or a required field left empty). Without a
    // handler the error goes to the caller; a handler may throw to replace it.
    ErrorEvent onPostError;
    bool hasBeforePostHandler() const { return !beforePost.isEmpty(); }

    // Used by the transaction journal to put rows back.
    void undoInserted(qint64 rowid);
    void undoRemoved(std::unique_ptr<PlanRow> row);
    void undoUpdated(std::unique_ptr<PlanRow> oldRow);
    void undoReset(std::vector<std::unique_ptr<PlanRow>> oldRows);
    void restoreAfterRollback(DataSetState state, QVariantList buffer, int insertPos, qint64 currentKey);

    // The table object's own signals tell views what is not a committed change of the plan: its
    // current row, its state and edit buffer, the row being inserted, a new reading of its rows.
    // Rows that a commit inserted, updated or deleted reach views through the change notices
    // (ChangeNotices), whatever made the change.
Q_SIGNALS:
    // The rows shown were read or filtered anew (opening, a range, a re-reading, a rollback, the
    // end of a suspension of screen updates): views take them all again.
    void rowsReset();
    // The row being inserted appears at, or leaves, that view row.
    void pendingRowShown(int viewRow);
    void pendingRowDropped(int viewRow);
    // The edit buffer of the current row changed, or the edit ended and the row shows what is
    // stored.
    void bufferChanged(int viewRow);
    void currentChanged();
    void stateChanged();

private:
    friend class Field;

    void beginInsert(bool atEnd);
    const Field *firstChangedField() const;
    QString selectSql() const;
    std::unique_ptr<PlanRow> readRow(class Statement &s) const;
    QVariantList currentValues() const;
    const QVariantList *currentValuesPtr() const;
    void setBufferValue(int index, const QVariant &value);
    bool lessThan(const PlanRow &a, const PlanRow &b) const;
    size_t sortedPosition(const PlanRow &row) const;
    PlanRow *placeRow(std::unique_ptr<PlanRow> row);
    std::unique_ptr<PlanRow> takeRow(qint64 rowid);
    void rebuildView();
    bool inRange(const PlanRow &row) const;
    int viewPositionOf(const PlanRow *row) const;
    void setCurrent(int position);
    void setCurrentRow(const PlanRow *row, int fallback);
    void writeInsert(PlanRow &row);
    void writeUpdate(const PlanRow &row);
    void checkRequired() const;
    void enterBrowse();
    void emitReset();
    void emitCurrent();
    void emitStateChanged();
    void setState(DataSetState s);
    int compareValues(const QVariant &a, const QVariant &b, FieldType type) const;

    TableContext &m_context;
    const TableDef &m_def;
    std::vector<std::unique_ptr<Field>> m_fields;
    Field *m_keyField = nullptr;
    std::vector<int> m_orderFields;

    std::vector<std::unique_ptr<PlanRow>> m_rows;
    QHash<qint64, PlanRow *> m_byKey;
    bool m_viewIsAll = true;
    std::vector<PlanRow *> m_view;

    DataSetState m_state = DataSetState::Inactive;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVariantList m_buffer;
    QVariantList m_oldValues;
    bool m_modified = false;
    int m_insertPos = -1;

    int m_rangeField = -1;
    QVariant m_rangeValue;
    PlanTable *m_master = nullptr;
    QString m_masterField;
    QString m_detailField;
    QMetaObject::Connection m_masterCurrent;
    QMetaObject::Connection m_masterReset;
    QMetaObject::Connection m_masterChanged;

    int m_disabled = 0;
    bool m_dirtyWhileDisabled = false;
};

// Screen updates of a table stay suspended while it lives.
class UpdatesSuspended
{
public:
    explicit UpdatesSuspended(PlanTable &table) : m_table(table) { m_table.disableControls(); }
    ~UpdatesSuspended() { m_table.enableControls(); }
    UpdatesSuspended(const UpdatesSuspended &) = delete;
    UpdatesSuspended &operator=(const UpdatesSuspended &) = delete;

private:
    PlanTable &m_table;
};

// Keeps the current row of a table across a walk and restores it (or the first row when it is
// gone); screen updates stay suspended meanwhile.
class SavedPosition
{
public:
    explicit SavedPosition(PlanTable &table, bool suspendUpdates = true);
    ~SavedPosition();
    SavedPosition(const SavedPosition &) = delete;
    SavedPosition &operator=(const SavedPosition &) = delete;

private:
    PlanTable &m_table;
    qint64 m_key;
    int m_position;
    bool m_suspend;
};

} // namespace veltaro
