#pragma once

#include <QAbstractListModel>

#include <vector>

namespace veltaro {

class Tdtm;

// The shared month list: one item per plan month b = 1 … AñosPlan × 12, with the month as its
// value, the image index (plan year of b) + 22 and the text MonthLabel(b) ("ENE 2028"). Every
// month picker of the windows shows it: Qt::DisplayRole is the text, Qt::EditRole and ValueRole
// the plan month, ImageIndexRole the index into the shared image list.
class TMonthListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole, ImageIndexRole };
    struct Item
    {
        int value;
        int imageIndex;
        QString text;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Item> &items() const { return m_items; }
    // The text of the item of a plan month; empty when the list has none.
    QString textOf(int value) const;
    void setItems(std::vector<Item> items);

Q_SIGNALS:
    // The items were replaced (also told to views as a model reset).
    void itemsChanged();

private:
    std::vector<Item> m_items;
};

// The common components of the open plan that live in the core: the shared month list, which
// follows Empresa.Mes, Empresa.Año and Empresa.AñosPlan while it listens. The navigation tree
// calls ListenToPlan when it is built and StopListening when it is cleared.
class Tcc : public QObject
{
    Q_OBJECT

public:
    explicit Tcc(Tdtm &dtm, QObject *parent = nullptr);
    ~Tcc() override;

    // Listens to the three fields and fills the list.
    void ListenToPlan();
    void StopListening();
    bool isListening() const { return m_listening; }
    // Fills the list from the plan's settings (the new ones while Empresa is being posted).
    void FillMonthList();
    TMonthListModel *monthList() { return &m_months; }

private:
    Tdtm &m_dtm;
    TMonthListModel m_months;
    bool m_listening = false;
};

} // namespace veltaro
