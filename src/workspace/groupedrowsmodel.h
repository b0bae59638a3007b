#pragma once

#include <QAbstractProxyModel>
#include <QSet>

#include <functional>
#include <vector>

namespace veltaro {

class PlanTableModel;

// The rows of a grid grouped by the value of one field (the plan year of sales and staff rows):
// each group starts with a caption row that spans the grid, groups come in ascending order and
// rows keep their table order inside a group. A group can be collapsed to its caption row.
// Caption rows are not enabled, so the keyboard passes over them.
class GroupedRowsModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    GroupedRowsModel(PlanTableModel *source, const QString &groupField, std::function<QString(int key)> caption,
                     QObject *parent = nullptr);

    PlanTableModel *planModel() const { return m_plan; }

    bool isGroupRow(int row) const;
    // The group value of a row (of its caption row too); 0 when there is none.
    int groupOf(int row) const;
    // Grid row of a group's caption; -1 when there is no such group.
    int captionRow(int key) const;
    QList<int> groups() const;
    bool isExpanded(int key) const { return !m_collapsed.contains(key); }
    void setExpanded(int key, bool expanded);
    void toggle(int row);
    void expandAll();
    void collapseAll();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Source row of a grid row (-1 for a caption row) and grid row of a source row (-1 while
    // its group is collapsed).
    int sourceRow(int row) const;
    int proxyRow(int sourceRow) const;

private:
    struct Entry
    {
        int source; // -1: the caption row of the group
        int key;
    };
    int keyOfSource(int sourceRow) const;
    void rebuild();
    void resetFromSource();
    void onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void onSourceHeaderChanged(Qt::Orientation orientation, int first, int last);

    PlanTableModel *m_plan;
    int m_groupField;
    std::function<QString(int)> m_caption;
    std::vector<Entry> m_rows;
    std::vector<int> m_proxyOfSource;
    std::vector<int> m_keyOfSource;
    QSet<int> m_collapsed;
};

} // namespace veltaro
