#pragma once

#include <QString>
#include <QStringList>

namespace veltaro {

class PlanTable;
class Tdtm;

// What a user's delete of one row takes with it: the rows the data rules' cascade removes with
// it, counted in the plan before anything is deleted, and the question that puts them before
// the user ("El producto «Camisetas» tiene 12 precios y 24 filas de ventas. Si lo elimina, se
// eliminarán con él."). A row that takes nothing with it has an empty impact and needs no
// question.
//
// Channels, segments and zones are not described here: the data rules ask about their prices
// and sales themselves, whoever deletes them.
struct DeleteImpact
{
    QString title;      // "Eliminar producto"
    QString main;       // what goes with the row and that it goes
    QString detail;     // "¿Desea eliminarlo?"

    bool isEmpty() const { return main.isEmpty(); }
};

// The impact of deleting the row with that key from the table (a product, department,
// position, expense group, investment or funding row).
DeleteImpact deleteImpactOf(Tdtm &dtm, const PlanTable &table, qint64 key);

} // namespace veltaro
