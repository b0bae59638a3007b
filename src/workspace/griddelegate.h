#pragma once

#include "plantablemodel.h"
#include "tcc.h"
#include "planperiod.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

namespace veltaro {

class Tdtm;

// Chooses the editor of a cell from its column (or its row): month picker, amount editor,
// percentage or number spin editor, list of usual values, lookup list. Enter stores the value
// and moves to the next cell. What was typed reaches the field unchanged: a value the field or
// the data rules refuse leaves the row as it was, shows why in the help bar and opens the cell
// again with the refused text, so nothing typed is lost.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridDelegate(Tdtm &dtm, Tcc *cc, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The plan model behind an index of a grid (grouped or not) and the index in it.
    static const PlanTableModel *planModel(const QModelIndex &index, QModelIndex *source = nullptr);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // The value an editor holds, as it goes to the field; invalid when it holds no choice.
    QVariant editorValue(QWidget *editor) const;
    void reopenWith(QWidget *editor, const QModelIndex &index, const QVariant &text) const;

    Tdtm &m_dtm;
    Tcc *m_cc;
    // A refused text waiting for its cell to be opened again.
    mutable QPersistentModelIndex m_refusedAt;
    mutable QVariant m_refusedText;
};

} // namespace veltaro
