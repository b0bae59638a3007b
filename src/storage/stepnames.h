#pragma once

#include <QString>
#include <QVariantList>

namespace veltaro {

class Field;
class PlanTable;

enum class StepKind { Insert, Update, Delete };

// The name of a change of one row, as the Edit menu shows it after "Deshacer" or "Rehacer":
// "cambio de «Venta» en Camisetas" (the column as the grid titles it, the row by its name or,
// for a row without one, by what it belongs to), "añadir producto Camisetas", "eliminar gasto
// Alquiler". `values` are the row's stored values; `changed` the field of an update.
QString stepName(const PlanTable &table, StepKind kind, const QVariantList &values, const Field *changed = nullptr);

// A change made without a row being posted or deleted (rows written by SQL): named after the
// table ("cambio en ventas").
QString tableStepName(const PlanTable &table);

// The column title the user reads for a field: the one a grid gave it, else its label.
QString fieldCaption(const Field &field);

} // namespace veltaro
