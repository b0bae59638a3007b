#include "griddelegate.h"
#include "editors.h"
#include "workspacecontext.h"

#include <QAbstractProxyModel>
#include <QKeyEvent>
#include <QSpinBox>

namespace veltaro {

GridDelegate::GridDelegate(Tdtm &dtm, Tcc *cc, QObject *parent) : QStyledItemDelegate(parent), m_dtm(dtm), m_cc(cc)
{
}

const PlanTableModel *GridDelegate::planModel(const QModelIndex &index) const
{
    return qobject_cast<const PlanTableModel *>(index.model());
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const PlanTableModel *m = planModel(index);
    if (!m)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const GridColumn &col = m->columns().at(index.column());
    Field *f = m->fieldOf(index.column());
    switch (col.editor) {
    case ColumnEditor::Month: {
        auto *e = new MonthComboBox(parent);
        if (m_cc && m_cc->isListening())
            e->fill(*m_cc->monthList());
        else
            e->fill(planCalendar(m_dtm));
        return e;
    }
    case ColumnEditor::Money:
        return new MoneyField(variantLocale(m_dtm.country()), parent);
    case ColumnEditor::Percent:
        return new PercentField(parent);
    case ColumnEditor::Spin: {
        auto *e = new QSpinBox(parent);
        e->setRange(f->type() == FieldType::UInt8 ? 0 : -999999, f->type() == FieldType::UInt8 ? 255 : 999999);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    case ColumnEditor::Lookup: {
        auto *e = new QComboBox(parent);
        PlanTable *target = m_dtm.table(f->lookupTable());
        if (target) {
            const int res = target->def().fieldIndex(f->lookupResultField());
            for (int i = 0; i < target->totalRowCount(); ++i) {
                const PlanRow *r = target->rowAtAbsolute(i);
                e->addItem(r->values.value(res).toString(), r->rowid);
            }
        }
        return e;
    }
    case ColumnEditor::Default:
    case ColumnEditor::Check:
        break;
    }
    auto *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *le = qobject_cast<QLineEdit *>(w); le && f->type() == FieldType::Text && f->size() > 0)
        le->setMaxLength(f->size());
    return w;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant v = index.data(PlanTableModel::ValueRole);
    if (auto *e = qobject_cast<MonthComboBox *>(editor)) {
        e->setMonth(v.toInt());
    } else if (auto *e = qobject_cast<MoneyField *>(editor)) {
        e->setAmount(v.metaType() == QMetaType::fromType<Money>() ? QVariant(v.value<Money>().toDouble()) : v);
    } else if (auto *e = qobject_cast<PercentField *>(editor)) {
        e->setValue(v.toDouble());
    } else if (auto *e = qobject_cast<QSpinBox *>(editor)) {
        e->setValue(v.toInt());
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        const PlanTableModel *m = planModel(index);
        Field *f = m ? m->fieldOf(index.column()) : nullptr;
        if (f && f->kind() == Field::Kind::Lookup) {
            const QVariant key = m->table().viewValue(index.row() < m->table().viewCount() ? index.row() : 0,
                                                     m->table().def().fieldIndex(f->lookupKeyField()));
            e->setCurrentIndex(index.row() < m->table().viewCount() ? e->findData(key.toLongLong()) : -1);
        }
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        e->setText(index.data(Qt::DisplayRole).toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant v;
    if (auto *e = qobject_cast<MonthComboBox *>(editor)) {
        if (e->currentIndex() < 0)
            return;
        v = e->month();
    } else if (auto *e = qobject_cast<MoneyField *>(editor)) {
        v = e->valueText();
    } else if (auto *e = qobject_cast<PercentField *>(editor)) {
        v = e->value();
    } else if (auto *e = qobject_cast<QSpinBox *>(editor)) {
        v = e->value();
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        if (e->currentIndex() < 0)
            return;
        v = e->currentData();
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        v = e->text();
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Nothing typed into an untouched cell is no change: it neither edits nor appends a row.
    if (index.data(PlanTableModel::ValueRole) == v && !v.toString().isEmpty())
        return;
    if (v.toString().isEmpty() && index.data(PlanTableModel::ValueRole).isNull())
        return;
    model->setData(index, v, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace veltaro
