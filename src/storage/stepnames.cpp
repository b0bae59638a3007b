/*
 * Builds the Spanish names of undo steps and the captions the user reads for fields. Each plan
 * table is matched by name to a noun, and for rows without a name of their own to the field and
 * table that lead to their owner. stepName picks a verb for inserts and deletes, or a "cambio de
 * «campo» en …" form for updates, and names the row by its Nombre, Concepto or Título or, failing
 * these, by following the owner chain. tableStepName names changes that posted no single row.
 */
#include "stepnames.h"

#include "plantable.h"
#include "tablecontext.h"

namespace veltaro {

namespace {

struct TableWords
{
    const char *table;
    const char *noun;      // what one row is: "añadir producto …"
    // Either both this and parent are set or neither is; nameOf reads both.
    const char *parentKey; // for rows without a name: the field that leads to their owner
    const char *parent;
};

// Rows without a name of their own are named after what they belong to: a price after its
// product, a growth row after its price, expense or department.
constexpr TableWords kWords[] = {
    {"Empresa", "datos del plan", nullptr, nullptr},
    {"Producto", "producto", nullptr, nullptr},
    {"Segmento", "segmento", nullptr, nullptr},
    {"Canal", "canal", nullptr, nullptr},
    {"Zona", "zona", nullptr, nullptr},
    {"Precio", "precio", "IdProducto", "Producto"},
    {"Coste", "coste", nullptr, nullptr},
    {"EvoluciónPrecio", "evolución del precio", "IdPrecio", "Precio"},
    {"Venta", "ventas", "IdProducto", "Producto"},
    {"EvoluciónVenta", "evolución de las ventas", "IdVenta", "Venta"},
    {"GrupoGasto", "grupo de gastos", nullptr, nullptr},
    {"Gasto", "gasto", nullptr, nullptr},
    {"EvoluciónGasto", "evolución del gasto", "IdGasto", "Gasto"},
    {"Financiación", "financiación", nullptr, nullptr},
    {"Inversión", "inversión", nullptr, nullptr},
    {"Departamento", "departamento", nullptr, nullptr},
    {"Posición", "puesto", nullptr, nullptr},
    {"Personal", "plantilla", "IdPosición", "Posición"},
    {"EvoluciónPersonal", "evolución del personal", "IdDepartamento", "Departamento"},
    {"Capítulo", "capítulo", nullptr, nullptr},
    {"Font", "fuente", nullptr, nullptr},
};

// Fields that no grid titles and whose stored name is not a caption.
constexpr const char *kCaptions[][2] = {
    {"AñosPlan", "Años del plan"},
    {"VentasPor", "Ventas por"},
    {"PreciosPor", "Precios por"},
    {"PersonalAnual", "Personal por años"},
    {"TextoRVF", "Texto"},
    {"Mes", "Mes"},
};

// A table not listed here gets a null result, and callers then use the table's own name as noun.
const TableWords *wordsOf(const PlanTable &table)
{
    for (const TableWords &w : kWords)
        if (table.name() == QString::fromUtf8(w.table))
            return &w;
    return nullptr;
}

QString nameOf(const PlanTable &table, const QVariantList &values, int depth)
{
    // The first of these fields that is non-empty after trimming names the row.
    for (const char *f : {"Nombre", "Concepto", "Título"}) {
        const int i = table.def().fieldIndex(QString::fromUtf8(f));
        if (i >= 0 && i < values.size()) {
            const QString name = values.at(i).toString().trimmed();
            if (!name.isEmpty())
                return name;
        }
    }
    const TableWords *w = wordsOf(table);
    // The depth limit allows three hops up: for an EvoluciónPrecio row without a name, depth 0
    // goes to its Precio, depth 1 from that price to its Producto, and depth 2 reads the product's
    // Nombre, for example "Camisetas".
    if (!w || !w->parentKey || depth > 2)
        return {};
    const int i = table.def().fieldIndex(QString::fromUtf8(w->parentKey));
    const PlanTable *parent = table.context().table(QString::fromUtf8(w->parent));
    // A missing key, a key field outside the values, or an owner table that is not registered all
    // leave the row without a name.
    if (i < 0 || i >= values.size() || values.at(i).isNull() || !parent)
        return {};
    const PlanRow *row = parent->rowByKey(values.at(i).toLongLong());
    // An owner key with no loaded row also yields an empty name.
    return row ? nameOf(*parent, row->values, depth + 1) : QString();
}

} // namespace

QString fieldCaption(const Field &field)
{
    const QString shown = field.shownCaption().trimmed();
    if (!shown.isEmpty())
        return shown;
    // The fallback captions apply only when the field has no label of its own.
    if (field.label().trimmed().isEmpty()) {
        for (const auto &c : kCaptions)
            if (field.name() == QString::fromUtf8(c[0]))
                return QString::fromUtf8(c[1]);
    }
    return field.displayLabel().trimmed();
}

QString stepName(const PlanTable &table, StepKind kind, const QVariantList &values, const Field *changed)
{
    const TableWords *w = wordsOf(table);
    const QString noun = w ? QString::fromUtf8(w->noun) : table.name();
    // The company's name is not what the user changed: the change is to the plan's settings.
    const QString name = &table == table.context().table(QStringLiteral("Empresa")) ? QString() : nameOf(table, values, 0);
    auto withName = [&](const QString &verb) {
        return name.isEmpty() ? QStringLiteral("%1 %2").arg(verb, noun) : QStringLiteral("%1 %2 %3").arg(verb, noun, name);
    };
    switch (kind) {
    case StepKind::Insert:
        return withName(QStringLiteral("añadir"));
    case StepKind::Delete:
        return withName(QStringLiteral("eliminar"));
    case StepKind::Update:
        break;
    }
    // For an update of a row without a name the place is the noun; for Empresa it gets "los", so
    // changing AñosPlan without a grid caption reads "cambio de «Años del plan» en los datos del
    // plan".
    const QString where = !name.isEmpty() ? name : (w && &table == table.context().table(QStringLiteral("Empresa")) ? QStringLiteral("los ") + noun : noun);
    if (!changed)
        return QStringLiteral("cambio en %1").arg(where);
    return QStringLiteral("cambio de «%1» en %2").arg(fieldCaption(*changed), where);
}

QString tableStepName(const PlanTable &table)
{
    const TableWords *w = wordsOf(table);
    return QStringLiteral("cambio en %1").arg(w ? QString::fromUtf8(w->noun) : table.name());
}

} // namespace veltaro
