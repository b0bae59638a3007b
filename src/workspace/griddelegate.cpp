#include "griddelegate.h"
#include "editors.h"
#include "workspacecontext.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace veltaro {

namespace {

// A key pressed alone (the arrows of the numeric keypad count as such).
bool plainKey(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether a typed value would leave the field as it is.
bool unchanged(const Field &f, const QVariant &typed, const QVariant &current)
{
    // An empty cell left empty: an untouched new-item row appends nothing.
    if (current.isNull() && (!typed.isValid() || typed.isNull() || typed.toString().isEmpty()))
        return true;
    QVariant v;
    try {
        v = f.normalized(typed);
    } catch (const Error &) {
        return false; // the field will say what is wrong with it
    }
    if (v.isNull() || current.isNull())
        return v.isNull() && current.isNull();
    if (f.type() == FieldType::Money)
        return v.value<Money>() == current.value<Money>();
    if (f.type() == FieldType::Text || f.type() == FieldType::Memo)
        return v.toString() == current.toString();
    if (f.type() == FieldType::Percent || f.type() == FieldType::Float)
        return v.toDouble() == current.toDouble();
    return v.toLongLong() == current.toLongLong();
}

// The rows a lookup list offers, in the order it shows them: the table's order, except for the
// periodicities, listed from the shortest period to the longest (their ids say nothing of it).
QList<const PlanRow *> lookupRows(const PlanTable &target)
{
    QList<const PlanRow *> rows;
    for (int i = 0; i < target.totalRowCount(); ++i)
        rows << target.rowAtAbsolute(i);
    if (target.name() == QLatin1String("Periodicidad")) {
        const int dias = target.def().fieldIndex(QStringLiteral("Dias"));
        const int meses = target.def().fieldIndex(QStringLiteral("Meses"));
        const int anos = target.def().fieldIndex(QStringLiteral("Años"));
        const auto length = [=](const PlanRow *r) {
            return r->values.value(dias).toInt() + 30 * r->values.value(meses).toInt() + 365 * r->values.value(anos).toInt();
        };
        std::stable_sort(rows.begin(), rows.end(), [&](const PlanRow *a, const PlanRow *b) { return length(a) < length(b); });
    }
    return rows;
}

} // namespace

GridDelegate::GridDelegate(Tdtm &dtm, Tcc *cc, QObject *parent) : QStyledItemDelegate(parent), m_dtm(dtm), m_cc(cc)
{
}

const PlanTableModel *GridDelegate::planModel(const QModelIndex &index, QModelIndex *source)
{
    QModelIndex at = index;
    while (at.isValid()) {
        if (const auto *m = qobject_cast<const PlanTableModel *>(at.model())) {
            if (source)
                *source = at;
            return m;
        }
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(at.model());
        if (!proxy)
            break;
        at = proxy->mapToSource(at);
    }
    return nullptr;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = makeEditor(parent, option, index);
    if (editor)
        watchTextOf(editor);
    return editor;
}

QWidget *GridDelegate::makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QModelIndex src;
    const PlanTableModel *m = planModel(index, &src);
    if (!m)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const GridColumn &col = m->columns().at(src.column());
    Field *f = m->fieldOf(src.column());
    const QLocale &locale = variantLocale(m_dtm.country());
    switch (m->editorAt(src)) {
    case ColumnEditor::Month: {
        auto *e = new MonthComboBox(parent);
        if (m_cc && m_cc->isListening())
            e->fill(*m_cc->monthList());
        else
            e->fill(planCalendar(m_dtm));
        return e;
    }
    case ColumnEditor::Money:
        return new MoneyField(locale, parent);
    case ColumnEditor::Percent:
        return new PercentField(locale, parent);
    case ColumnEditor::Spin: {
        const bool fraction = f && (f->type() == FieldType::Float || f->type() == FieldType::Percent);
        return new SpinField(locale, fraction ? 2 : 0, parent);
    }
    case ColumnEditor::List:
        return new ListField(col.choices, parent);
    case ColumnEditor::Lookup: {
        auto *e = new QComboBox(parent);
        PlanTable *target = f ? m_dtm.table(f->lookupTable()) : nullptr;
        // A reference that may stay empty (the funding of an investment) can be taken away.
        if (f && col.allowEmpty && !m->table().field(f->lookupKeyField()).isRequired())
            e->addItem(QStringLiteral("(ninguna)"), QVariant());
        if (target) {
            const int res = target->def().fieldIndex(f->lookupResultField());
            for (const PlanRow *r : lookupRows(*target))
                e->addItem(r->values.value(res).toString(), r->rowid);
        }
        return e;
    }
    case ColumnEditor::Default:
    case ColumnEditor::Check:
        break;
    }
    // No length limit on the editor: a text that is too long is refused by the field with its
    // message, never cut short without a word.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (m_refusedAt.isValid() && m_refusedAt == index) {
        const QVariant text = m_refusedText;
        m_refusedAt = QPersistentModelIndex();
        m_refusedText.clear();
        if (auto *e = qobject_cast<SpinField *>(editor)) {
            e->setText(text.toString());
            return;
        }
        if (auto *e = qobject_cast<ListField *>(editor)) {
            e->setEditText(text.toString());
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            e->setText(text.toString());
            return;
        }
    }
    const QVariant v = index.data(PlanTableModel::ValueRole);
    if (auto *e = qobject_cast<MonthComboBox *>(editor)) {
        e->setMonth(v.toInt());
    } else if (auto *e = qobject_cast<MoneyField *>(editor)) {
        e->setAmount(v.metaType() == QMetaType::fromType<Money>() ? QVariant(v.value<Money>().toDouble()) : v);
    } else if (auto *e = qobject_cast<SpinField *>(editor)) {
        e->setValue(v);
    } else if (auto *e = qobject_cast<ListField *>(editor)) {
        e->setValue(v);
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        QModelIndex src;
        const PlanTableModel *m = planModel(index, &src);
        Field *f = m ? m->fieldOf(src.column()) : nullptr;
        if (f && f->kind() == Field::Kind::Lookup) {
            const PlanTable &t = m->table();
            const bool hasRow = src.row() < t.viewCount();
            const QVariant key = hasRow ? t.viewValue(src.row(), t.def().fieldIndex(f->lookupKeyField())) : QVariant();
            e->setCurrentIndex(key.isNull() ? e->findData(QVariant()) : e->findData(key.toLongLong()));
        }
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        e->setText(index.data(Qt::DisplayRole).toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

QVariant GridDelegate::editorValue(QWidget *editor) const
{
    if (auto *e = qobject_cast<MonthComboBox *>(editor))
        return e->currentIndex() < 0 ? QVariant() : QVariant(e->month());
    if (auto *e = qobject_cast<MoneyField *>(editor))
        return e->valueText();
    if (auto *e = qobject_cast<SpinField *>(editor))
        return e->valueText();
    if (auto *e = qobject_cast<ListField *>(editor))
        return e->valueText();
    if (auto *e = qobject_cast<QComboBox *>(editor)) {
        if (e->currentIndex() < 0)
            return {};
        // The "(ninguna)" item: an empty reference, told apart from no choice at all.
        const QVariant d = e->currentData();
        return d.isNull() ? QVariant(QString()) : d;
    }
    if (auto *e = qobject_cast<QLineEdit *>(editor))
        return e->text();
    return {};
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const bool known = qobject_cast<MonthComboBox *>(editor) || qobject_cast<MoneyField *>(editor)
                       || qobject_cast<SpinField *>(editor) || qobject_cast<QComboBox *>(editor)
                       || qobject_cast<QLineEdit *>(editor);
    if (!known) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QVariant v = editorValue(editor);
    if (!v.isValid())
        return;
    QModelIndex src;
    const PlanTableModel *m = planModel(index, &src);
    Field *f = m ? m->fieldOf(src.column()) : nullptr;
    // Nothing typed into an untouched cell is no change: it neither edits nor appends a row.
    if (f) {
        const bool isLookupKey = f->kind() == Field::Kind::Lookup && m->editorAt(src) == ColumnEditor::Lookup;
        const Field &target = isLookupKey ? m->table().field(f->lookupKeyField()) : *f;
        const PlanTable &t = m->table();
        const QVariant current = src.row() < t.viewCount() ? t.viewValue(src.row(), target.index()) : QVariant();
        const QVariant typed = isLookupKey && v.toString().isEmpty() ? QVariant() : v;
        if (unchanged(target, typed, current))
            return;
    }
    if (!model->setData(index, v, Qt::EditRole) && v.typeId() == QMetaType::QString && !v.toString().isEmpty()) {
        m_commitRefused = true;
        reopenWith(editor, index, v);
    }
}

void GridDelegate::reopenWith(QWidget *editor, const QModelIndex &index, const QVariant &text) const
{
    QAbstractItemView *view = nullptr;
    for (QWidget *w = editor->parentWidget(); w && !view; w = w->parentWidget())
        view = qobject_cast<QAbstractItemView *>(w);
    if (!view)
        return;
    QModelIndex src;
    const PlanTableModel *m = planModel(index, &src);
    if (!m)
        return;
    const QPersistentModelIndex at(index);
    QPointer<QAbstractItemView> guard(view);
    const int row = src.row();
    // After the editor has closed: only when the row is still the table's current one (a
    // refusal of another row's pending edit sends the grid back there instead).
    QMetaObject::invokeMethod(
        view,
        [this, guard, at, text, m, row] {
            if (!guard || !at.isValid() || m->currentRow() != row)
                return;
            m_refusedAt = at;
            m_refusedText = text;
            guard->setCurrentIndex(at);
            guard->edit(at);
            if (m_refusedAt.isValid()) {
                // The cell could not be opened: nothing waits for it.
                m_refusedAt = QPersistentModelIndex();
                m_refusedText.clear();
            }
        },
        Qt::QueuedConnection);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && isTextOfEditor(editor)) {
        // The text box inside a spin or list editor sees the caret keys first.
        const auto *ke = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && plainKey(ke) && leavesCell(editor->parentWidget(), ke->key())) {
            moveFrom(editor->parentWidget(), ke->key());
            return true;
        }
        return false;
    }
    // The wheel over an open cell never changes what it holds.
    if (editor && event->type() == QEvent::Wheel)
        return true;
    if (editor && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        if (plainKey(ke) && leavesCell(editor, ke->key())) {
            moveFrom(editor, ke->key());
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::isTextOfEditor(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    return qobject_cast<QLineEdit *>(widget) && parent
           && (qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QComboBox *>(parent));
}

void GridDelegate::watchTextOf(QWidget *editor) const
{
    for (QLineEdit *line : editor->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        line->installEventFilter(const_cast<GridDelegate *>(this));
}

bool GridDelegate::leavesCell(QWidget *editor, int key)
{
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return true;
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    // In a text the caret moves first; at its edge, or over a text not yet touched, the grid does.
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    if (!line)
        return true;
    if (line->hasSelectedText())
        return line->selectedText() == line->text();
    return key == Qt::Key_Left ? line->cursorPosition() == 0 : line->cursorPosition() == line->text().size();
}

void GridDelegate::moveFrom(QWidget *editor, int key)
{
    QPointer<QAbstractItemView> view;
    for (QWidget *w = editor->parentWidget(); w && !view; w = w->parentWidget())
        view = qobject_cast<QAbstractItemView *>(w);
    m_commitRefused = false;
    Q_EMIT commitData(editor);
    const bool refused = m_commitRefused;
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A refused value opens its cell again with what was typed; the grid stays there.
    if (refused || !view)
        return;
    QKeyEvent move(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
}

} // namespace veltaro
