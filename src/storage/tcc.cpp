/*
 * Keeps the shared month list in step with the plan. Tcc registers FillMonthList as a listener on
 * three Empresa fields. Each call rebuilds every item from the plan calendar and passes the whole
 * vector to TMonthListModel::setItems, which resets the model and emits itemsChanged.
 * StopListening removes the listener and is also run by the destructor.
 */
#include "tcc.h"

#include "planperiod.h"
#include "tdtm.h"

namespace veltaro {

int TMonthListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TMonthListModel::data(const QModelIndex &index, int role) const
{
    // rowCount() with its default parent is the item count, so rows outside 0 … count−1 get an
    // invalid QVariant.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Item &item = m_items.at(size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole: return item.text;
    // EditRole falls through to ValueRole, so editors get the plan month number rather than the
    // text.
    case Qt::EditRole:
    case ValueRole: return item.value;
    case ImageIndexRole: return item.imageIndex;
    default: return {};
    }
}

QHash<int, QByteArray> TMonthListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ValueRole, "value");
    names.insert(ImageIndexRole, "imageIndex");
    return names;
}

QString TMonthListModel::textOf(int value) const
{
    // Linear search; the first item with the value wins.
    for (const Item &item : m_items)
        if (item.value == value)
            return item.text;
    return {};
}

void TMonthListModel::setItems(std::vector<Item> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    Q_EMIT itemsChanged();
}

Tcc::Tcc(Tdtm &dtm, QObject *parent) : QObject(parent), m_dtm(dtm), m_months(this)
{
}

Tcc::~Tcc()
{
    StopListening();
}

void Tcc::ListenToPlan()
{
    if (!m_listening) {
        // m_listening keeps the same listener from being added twice to each field.
        const TListener fill = TListener::of<&Tcc::FillMonthList>(this);
        for (const char *f : {"Mes", "Año", "AñosPlan"})
            m_dtm.AddFieldListener(m_dtm.tblEmpresa->field(QString::fromUtf8(f)), fill);
        m_listening = true;
    }
    // Runs on every call, including when the object was already listening.
    FillMonthList();
}

void Tcc::StopListening()
{
    if (!m_listening)
        return;
    // One occurrence in each of the three entries.
    m_dtm.RemoveListeners(TListener::of<&Tcc::FillMonthList>(this));
    m_listening = false;
}

void Tcc::FillMonthList()
{
    const PlanCalendar cal = m_dtm.Calendar();
    std::vector<TMonthListModel::Item> items;
    // std::max keeps a negative month count from becoming a huge size_t; the loop then adds
    // nothing.
    items.reserve(size_t(std::max(0, cal.months())));
    for (int b = 1; b <= cal.months(); ++b)
        items.push_back({b, YearOfMonth(b) + 22, MonthLabel(b, cal)});
    m_months.setItems(std::move(items));
}

} // namespace veltaro
