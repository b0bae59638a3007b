#pragma once

#include "plantablemodel.h"

namespace veltaro::columns {

// The columns the data panels are made of, named by what they hold.
GridColumn text(const QString &field, const QString &caption = {}, int width = 0);
GridColumn money(const QString &field, const QString &caption = {}, int width = 105);
GridColumn percent(const QString &field, const QString &caption = {}, int width = 80);
GridColumn number(const QString &field, const QString &caption = {}, int width = 80);
GridColumn month(const QString &field, const QString &caption = {});
GridColumn lookup(const QString &field, const QString &caption = {}, int width = 150);
// A list of usual values that also takes any other number.
GridColumn list(const QString &field, const QStringList &choices, const QString &caption = {}, int width = 90);
GridColumn readOnly(GridColumn c);
// A lookup that may also be left empty.
GridColumn optional(GridColumn c);
GridColumn hidden(GridColumn c);
// "Mes1" … "Mes12", captioned later by the plan's month names.
QList<GridColumn> months(ColumnEditor editor, int width = 64);

} // namespace veltaro::columns
