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
// and moves to the next cell; the arrow keys store it and move as in a spreadsheet (Left and
// Right move the caret of a text first); neither they nor the wheel ever change a value. What was typed reaches the field unchanged: a value the field or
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

    // The plan model behind an index of a grid (grouped or not) and the index in it.
    static const PlanTableModel *planModel(const QModelIndex &index, QModelIndex *source = nullptr);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // The value an editor holds, as it goes to the field; invalid when it holds no choice.
    QVariant editorValue(QWidget *editor) const;
    void reopenWith(QWidget *editor, const QModelIndex &index, const QVariant &text) const;
    QWidget *makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The text box inside a spin or list editor: it takes the caret keys before its editor.
    static bool isTextOfEditor(QWidget *widget);
    void watchTextOf(QWidget *editor) const;
    // Whether an arrow key leaves the open cell rather than moving the caret in its text.
    static bool leavesCell(QWidget *editor, int key);
    // Stores the editor's value, closes it and moves the grid as the arrow key says.
    void moveFrom(QWidget *editor, int key);

    Tdtm &m_dtm;
    Tcc *m_cc;
    // A refused text waiting for its cell to be opened again.
    mutable QPersistentModelIndex m_refusedAt;
    mutable QVariant m_refusedText;
    // Set when the last value stored from an editor was refused.
    mutable bool m_commitRefused = false;
};

} // namespace veltaro
