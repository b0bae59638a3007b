#pragma once

#include "plantablemodel.h"
#include "tcc.h"
#include "planperiod.h"

#include <QStyledItemDelegate>

#include <functional>

namespace veltaro {

class Tdtm;

// Chooses the editor of a cell from its column: month picker, amount editor, percentage or
// integer spin box, lookup list. Enter stores the value and moves to the next cell.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridDelegate(Tdtm &dtm, Tcc *cc, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    const PlanTableModel *planModel(const QModelIndex &index) const;
    Tdtm &m_dtm;
    Tcc *m_cc;
};

} // namespace veltaro
