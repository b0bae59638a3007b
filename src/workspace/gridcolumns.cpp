/*
 * Builds the column descriptions the data panels use. Each builder passes a field, a caption, an
 * editor kind and a width to GridColumn::of. The modifiers take a column by value and return it
 * with one flag set, so they nest, as in readOnly(optional(lookup(...))).
 */
#include "gridcolumns.h"
#include "editors.h"

#include <QApplication>
#include <QFontMetrics>

namespace veltaro::columns {

GridColumn text(const QString &field, const QString &caption, int width)
{
    return GridColumn::of(field, caption, ColumnEditor::Default, width);
}

GridColumn money(const QString &field, const QString &caption, int width)
{
    return GridColumn::of(field, caption, ColumnEditor::Money, width);
}

GridColumn percent(const QString &field, const QString &caption, int width)
{
    return GridColumn::of(field, caption, ColumnEditor::Percent, width);
}

GridColumn number(const QString &field, const QString &caption, int width)
{
    return GridColumn::of(field, caption, ColumnEditor::Spin, width);
}

GridColumn month(const QString &field, const QString &caption)
{
    // The width comes from the month list itself, so callers cannot set it.
    return GridColumn::of(field, caption, ColumnEditor::Month, MonthComboBox::columnWidth());
}

GridColumn lookup(const QString &field, const QString &caption, int width)
{
    return GridColumn::of(field, caption, ColumnEditor::Lookup, width);
}

GridColumn list(const QString &field, const QStringList &choices, const QString &caption, int width)
{
    GridColumn c = GridColumn::of(field, caption, ColumnEditor::List, width);
    // Only list columns carry choices.
    c.choices = choices;
    return c;
}

GridColumn readOnly(GridColumn c)
{
    c.readOnly = true;
    return c;
}

GridColumn optional(GridColumn c)
{
    c.allowEmpty = true;
    return c;
}

GridColumn hidden(GridColumn c)
{
    c.hidden = true;
    return c;
}

QList<GridColumn> months(ColumnEditor editor, int width)
{
    QList<GridColumn> cols;
    for (int k = 1; k <= 12; ++k)
        cols << GridColumn::of(QStringLiteral("Mes%1").arg(k), {}, editor, width);
    return cols;
}

} // namespace veltaro::columns
