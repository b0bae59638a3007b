#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

namespace veltaro {

class TResultTable;

// A result table as the report panels show it on screen: every display cell with its text in
// the plan's locale, its line kind's font and background, its alignment and the grid in the
// formatting's colour, the caption merged over the first row when the formatting shows it, and
// the stored column widths when widths are fixed (else as wide as the texts). Everything is
// worked out once when the table is set, so that drawing only paints the cells in sight: a
// monthly statement of hundreds of lines draws as fast as a small one. The rich-text rendering
// (tablerenderer.h) stays the one for chapters, printing and the files.
class TResultTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Roles of the delegate besides Qt's.
    enum Role { LineKindRole = Qt::UserRole + 1, GridRole };

    explicit TResultTableModel(QObject *parent = nullptr);

    // Takes the cells and formatting of the table (calculated first when it is not Valid).
    void setTable(TResultTable &table);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    bool hasTitle() const { return m_title; }
    int columnWidth(int column) const { return m_widths.value(column); }
    int rowHeight() const { return m_rowHeight; }
    bool grid() const { return m_grid; }
    QColor gridColor() const { return m_gridColor; }
    // The texts of the table, row by row, tab-separated (the caption first when shown).
    QString plainText() const;

private:
    struct Cell
    {
        QString text;
        quint8 kind = 0;
        quint8 align = 0;
    };
    const Cell &cell(int row, int column) const { return m_cells.at(row * m_columns + column); }

    QList<Cell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    bool m_title = false;
    QString m_caption;
    QFont m_fonts[3];
    QColor m_textColors[3];
    QColor m_backgrounds[3];
    bool m_grid = false;
    QColor m_gridColor;
    QList<int> m_widths;
    int m_rowHeight = 18;
};

// Paints a cell of a result table: its background, its text (never wrapped) and its grid lines.
class TResultTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The view of one result table: read-only, no headers, fixed row heights and column widths from
// the model, the caption spanning the first row.
class TTableView : public QTableView
{
    Q_OBJECT

public:
    explicit TTableView(QWidget *parent = nullptr);

    TResultTableModel *tableModel() const { return m_model; }
    // Shows the table.
    void showTable(TResultTable &table);

private:
    TResultTableModel *m_model;
};

} // namespace veltaro
