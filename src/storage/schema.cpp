/*
 * Defines the plan database schema in code and turns it into SQLite table definitions. buildSchema
 * assembles each TableDef from small builder helpers, each returning a configured copy, so a field
 * is composed by nesting calls: days(fld(...)) yields a nonNegative field ranged 0 to 32767.
 * planSchema builds that list once and keeps it for the process, and findTableDef and
 * TableDef::field hand out pointers into it. columnDefinitionSql, createTableSql and
 * createSchemaSql then map each stored field to an SQL type and default, add the single foreign
 * key, and order the CREATE TABLE statements so TipoInversión comes before Inversión.
 */
#include "schema.h"

#include <QHash>

#include "datarules.h"
#include "money.h"
#include "sqlitedb.h"
#include "utils.h"

namespace veltaro {

namespace {

using FT = FieldType;

// Auto-numbered primary key, hidden from view; sqlType turns it into INTEGER PRIMARY KEY
// AUTOINCREMENT.
FieldDef key(const QString &name)
{
    FieldDef f;
    f.name = name;
    f.type = FT::Key;
    f.hidden = true;
    f.autoKey = true;
    return f;
}

// Primary key that sets neither autoKey nor hidden, unlike key(). It is used by TipoInversión,
// TableType and ChartType, whose keys sqlType declares as plain INTEGER PRIMARY KEY.
FieldDef fixedKey(const QString &name)
{
    FieldDef f;
    f.name = name;
    f.type = FT::Key;
    return f;
}

// Base builder that every other field helper goes through. Only Percent fields get formats here:
// shown as "##0.00%" and edited as "0.00". Float rates, such as Posición's SSEmpresa, set their
// display format afterwards.
FieldDef fld(const QString &name, FT type, bool required = false, const QString &label = {})
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.required = required;
    f.label = label;
    if (type == FT::Percent) {
        f.displayFormat = QStringLiteral("##0.00%");
        f.editFormat = QStringLiteral("0.00");
    }
    return f;
}

// Text field with a maximum size. For example, text("Nombre", 50, true) is a required name of up
// to 50 characters.
FieldDef text(const QString &name, int size, bool required = false, const QString &label = {})
{
    FieldDef f = fld(name, FT::Text, required, label);
    f.size = size;
    return f;
}

// This helper and the next two take the FieldDef by value and return the changed copy, so they
// nest around fld() and one another.
FieldDef hidden(FieldDef f)
{
    f.hidden = true;
    return f;
}

FieldDef nonNegative(FieldDef f)
{
    f.nonNegative = true;
    return f;
}

// Attaches a ValueRange built from the bounds and unit; a second ranged call on the same field
// replaces the first.
FieldDef ranged(FieldDef f, double minimum, double maximum, RangeUnit unit = RangeUnit::None)
{
    f.range = ValueRange::of(minimum, maximum, unit);
    return f;
}

// A tax, interest or depreciation rate: 0 % to 100 %.
FieldDef rate(const QString &name, bool required = false, const QString &label = {})
{
    return ranged(fld(name, FT::Percent, required, label), 0, 100, RangeUnit::Percent);
}

// A yearly change, in percent of the year before: nothing can fall by more than all of it.
FieldDef growth(const QString &name, bool required = false, const QString &label = {})
{
    // Worked bounds: -100 lets a value fall to zero, and +9999 would turn 100 into 10,099 the next
    // year.
    return ranged(fld(name, FT::Percent, required, label), -100, 9999, RangeUnit::Percent);
}

// Days until a payment or a collection, or of stock held.
FieldDef days(FieldDef f)
{
    // Sets nonNegative as well as the range. 32767 is the largest Int16, the type of the three
    // Precio day fields.
    return ranged(nonNegative(f), 0, 32767, RangeUnit::Days);
}

// A plan month: 1 to 60, the months of the longest plan; the data rules hold it to the plan's.
FieldDef planMonth(const QString &name, bool required, const QString &label)
{
    // No nonNegative flag is needed: the minimum of 1 already rules out zero and negative months.
    return ranged(fld(name, FT::Int16, required, label), 1, 60);
}

// Hidden Int32 reference to another table's key, with no constraint behind it. Its name starts
// with "Id", so defaultsToZero gives it no DEFAULT 0, and a row appended without it leaves NULL.
FieldDef id(const QString &name, bool required = false)
{
    return hidden(fld(name, FT::Int32, required));
}

// Derived field showing a column of the row that keyField points to. By default it shows Nombre,
// 50 wide; for example, Precio's "Producto" shows the Producto name for its IdProducto. No type is
// set here.
DerivedFieldDef lookup(const QString &name, const QString &label, const QString &keyField,
                       const QString &table, const QString &result = QStringLiteral("Nombre"),
                       int size = 50)
{
    DerivedFieldDef d;
    d.name = name;
    d.kind = DerivedFieldDef::Kind::Lookup;
    d.label = label;
    d.keyField = keyField;
    d.lookupTable = table;
    d.resultField = result;
    d.size = size;
    return d;
}

// Derived field whose value the program calculates rather than stores; the Money result TotalInt
// passes size 0.
DerivedFieldDef calculated(const QString &name, FT type, int size, const QString &label)
{
    DerivedFieldDef d;
    d.name = name;
    d.kind = DerivedFieldDef::Kind::Calculated;
    d.type = type;
    d.size = size;
    d.label = label;
    return d;
}

// Units sold or headcount by month: never negative.
QList<FieldDef> months(FT type)
{
    // Yields twelve required, nonNegative fields, Mes1 to Mes12, labelled "Mes 1" to "Mes 12".
    // Venta passes Int32 and Personal passes Int16.
    QList<FieldDef> list;
    for (int i = 1; i <= 12; ++i)
        list << nonNegative(fld(QStringLiteral("Mes%1").arg(i), type, true, QStringLiteral("Mes %1").arg(i)));
    return list;
}

// objectName is "tbl" followed by plainName(name), and a caller may overwrite it afterwards.
// keyField may be empty, as for Versión, and an empty orderBy is kept as it is.
TableDef table(const QString &name, const QString &keyField, QList<FieldDef> fields,
               QStringList orderBy = {})
{
    TableDef t;
    t.name = name;
    t.objectName = QStringLiteral("tbl") + plainName(name);
    t.keyField = keyField;
    t.fields = std::move(fields);
    t.orderBy = std::move(orderBy);
    return t;
}

// The order of this list is the creation order in createSchemaSql, except that TipoInversión is
// moved to the front. It is also the order in which findTableDef searches.
QList<TableDef> buildSchema()
{
    QList<TableDef> s;

    // Company data, tax rates, print layout and viability settings of the plan. None of the
    // scenario or diagnosis fields is required; columnDefinitionSql gives five of them their own
    // starting defaults.
    s << table(QStringLiteral("Empresa"), QStringLiteral("IdEmpresa"), {
        key(QStringLiteral("IdEmpresa")),
        text(QStringLiteral("Nombre"), 50),
        text(QStringLiteral("Título"), 50),
        text(QStringLiteral("Autor"), 50),
        fld(QStringLiteral("Mes"), FT::UInt8, true),
        // Month names, year headings and the planner work with years of four digits.
        ranged(fld(QStringLiteral("Año"), FT::Int16, true), 1900, 2100, RangeUnit::Year),
        text(QStringLiteral("Ciudad"), 50),
        ranged(fld(QStringLiteral("PagasExtra"), FT::Int16, true, QStringLiteral("Pagas extra")), 0, 12),
        rate(QStringLiteral("SSEmpresa"), true, QStringLiteral("Seg Soc. empresa")),
        rate(QStringLiteral("IRPF"), true),
        rate(QStringLiteral("ImpuestoSociedad"), true, QStringLiteral("Impuesto de sociedades")),
        rate(QStringLiteral("GastosFinancieros"), true, QStringLiteral("Gastos financieros")),
        rate(QStringLiteral("IVA"), true, QStringLiteral("I.V.A.")),
        rate(QStringLiteral("BeneficioRepartir"), true, QStringLiteral("Beneficio a repartir")),
        growth(QStringLiteral("EvoluciónSueldos"), true, QStringLiteral("Evolución sueldos")),
        hidden(text(QStringLiteral("PreciosPor"), 1)),
        fld(QStringLiteral("Descripción"), FT::Memo),
        fld(QStringLiteral("MarIzq"), FT::Int32),
        fld(QStringLiteral("MarDer"), FT::Int32),
        fld(QStringLiteral("MarSup"), FT::Int32),
        fld(QStringLiteral("MarInf"), FT::Int32),
        fld(QStringLiteral("AutoEnc"), FT::Bool),
        fld(QStringLiteral("Encabezado"), FT::Blob),
        fld(QStringLiteral("Pie"), FT::Blob),
        fld(QStringLiteral("Indice"), FT::Bool),
        fld(QStringLiteral("Figuras"), FT::Bool),
        fld(QStringLiteral("Logotipo"), FT::Blob),
        text(QStringLiteral("LogotipoExt"), 5),
        text(QStringLiteral("VentasPor"), 1),
        fld(QStringLiteral("Líneas"), FT::Bool),
        fld(QStringLiteral("AñosPlan"), FT::Int16),
        fld(QStringLiteral("PersonalAnual"), FT::Bool),
        fld(QStringLiteral("DecimalesUnidades"), FT::Int32),
        fld(QStringLiteral("DecimalesMoneda"), FT::Int32),
        fld(QStringLiteral("SimboloMoneda"), FT::Bool),
        fld(QStringLiteral("DevMensualIVA"), FT::Bool),
        // The viability analysis: the discount rate of the project's flows and the changes of
        // the pessimistic and optimistic scenarios, in percent. Empty reads as the default.
        ranged(fld(QStringLiteral("TasaDescuento"), FT::Percent, false, QStringLiteral("Tasa de descuento")),
               DataRules::MinDiscountRate, DataRules::MaxDiscountRate, RangeUnit::Percent),
        fld(QStringLiteral("EscPesUnidades"), FT::Percent, false, QStringLiteral("Pesimista: unidades vendidas")),
        fld(QStringLiteral("EscPesPrecios"), FT::Percent, false, QStringLiteral("Pesimista: precios de venta")),
        fld(QStringLiteral("EscPesCostes"), FT::Percent, false, QStringLiteral("Pesimista: costes de compra")),
        fld(QStringLiteral("EscPesPersonal"), FT::Percent, false, QStringLiteral("Pesimista: personal y gastos")),
        fld(QStringLiteral("EscOptUnidades"), FT::Percent, false, QStringLiteral("Optimista: unidades vendidas")),
        fld(QStringLiteral("EscOptPrecios"), FT::Percent, false, QStringLiteral("Optimista: precios de venta")),
        fld(QStringLiteral("EscOptCostes"), FT::Percent, false, QStringLiteral("Optimista: costes de compra")),
        fld(QStringLiteral("EscOptPersonal"), FT::Percent, false, QStringLiteral("Optimista: personal y gastos")),
        // The diagnosis of the plan: the lowest debt-service coverage and the lowest owners'
        // contribution (percent of the first year's investments) a lender accepts.
        fld(QStringLiteral("CoberturaMínima"), FT::Float, false, QStringLiteral("Cobertura mínima del servicio de la deuda")),
        fld(QStringLiteral("AportaciónMínima"), FT::Percent, false, QStringLiteral("Aportación mínima de los socios")),
    });

    // Orden is hidden here but sorts the rows; Segmento builds the same field without hiding it.
    TableDef producto = table(QStringLiteral("Producto"), QStringLiteral("IdProducto"), {
        key(QStringLiteral("IdProducto")),
        text(QStringLiteral("Nombre"), 50, true),
        fld(QStringLiteral("Valor"), FT::Money, false, QStringLiteral("Valor ")),
        growth(QStringLiteral("VarAnual"), false, QStringLiteral("Variación")),
        id(QStringLiteral("IdCapítulo")),
        fld(QStringLiteral("EnImportes"), FT::Bool, false, QStringLiteral("Ventas en importes")),
        hidden(fld(QStringLiteral("Orden"), FT::Int16)),
    }, {QStringLiteral("Orden")});
    // Producto, Segmento and Canal get tags 2, 1 and 3; Zona and the remaining tables keep the
    // TableDef default.
    producto.tag = 2;

    TableDef segmento = table(QStringLiteral("Segmento"), QStringLiteral("IdSegmento"), {
        key(QStringLiteral("IdSegmento")),
        text(QStringLiteral("Nombre"), 50, true),
        fld(QStringLiteral("Valor"), FT::Money, false, QStringLiteral("Valor ")),
        growth(QStringLiteral("VarAnual"), false, QStringLiteral("Variación")),
        id(QStringLiteral("IdCapítulo")),
        fld(QStringLiteral("Orden"), FT::Int16),
    }, {QStringLiteral("Orden")});
    segmento.tag = 1;

    TableDef canal = table(QStringLiteral("Canal"), QStringLiteral("IdCanal"), {
        key(QStringLiteral("IdCanal")),
        text(QStringLiteral("Nombre"), 50, true),
        id(QStringLiteral("IdCapítulo")),
        hidden(fld(QStringLiteral("Orden"), FT::Int16)),
    }, {QStringLiteral("Orden")});
    canal.tag = 3;

    TableDef zona = table(QStringLiteral("Zona"), QStringLiteral("IdZona"), {
        key(QStringLiteral("IdZona")),
        text(QStringLiteral("Nombre"), 50, true),
        hidden(fld(QStringLiteral("Orden"), FT::Int16)),
    }, {QStringLiteral("Orden")});

    // The four are appended after Empresa in this order, whatever order they were built in.
    s << producto << segmento << canal << zona;

    // Precio refers to product, channel, zone and segment through hidden ids. Compra and Venta are
    // required, nonNegative Money, and the three period fields are days() fields, 0 to 32767.
    TableDef precio = table(QStringLiteral("Precio"), QStringLiteral("IdPrecio"), {
        key(QStringLiteral("IdPrecio")),
        id(QStringLiteral("IdProducto")),
        id(QStringLiteral("IdCanal")),
        id(QStringLiteral("IdZona")),
        id(QStringLiteral("IdSegmento")),
        nonNegative(fld(QStringLiteral("Compra"), FT::Money, true, QStringLiteral("Compra "))),
        nonNegative(fld(QStringLiteral("Venta"), FT::Money, true, QStringLiteral("Venta "))),
        rate(QStringLiteral("IVA"), true, QStringLiteral("IVA ")),
        nonNegative(fld(QStringLiteral("StockInicial"), FT::Int32, true, QStringLiteral("Stock inicial"))),
        days(fld(QStringLiteral("PeriodoPago"), FT::Int16, true, QStringLiteral("Per. pago"))),
        days(fld(QStringLiteral("PeriodoCobro"), FT::Int16, true, QStringLiteral("Per. cobro"))),
        days(fld(QStringLiteral("PerMedAlmacen"), FT::Int16, true, QStringLiteral("Per. almacén."))),
    }, {QStringLiteral("IdProducto")});
    // Each lookup shows the Nombre of the referenced row beside its hidden id.
    precio.derived = {
        lookup(QStringLiteral("Producto"), QStringLiteral("Producto "), QStringLiteral("IdProducto"), QStringLiteral("Producto")),
        lookup(QStringLiteral("Canal"), QStringLiteral("Canal "), QStringLiteral("IdCanal"), QStringLiteral("Canal")),
        lookup(QStringLiteral("Segmento"), QStringLiteral("Segmento "), QStringLiteral("IdSegmento"), QStringLiteral("Segmento")),
        lookup(QStringLiteral("Zona"), QStringLiteral("Zona "), QStringLiteral("IdZona"), QStringLiteral("Zona")),
    };
    s << precio;

    s << table(QStringLiteral("Coste"), QStringLiteral("IdCoste"), {
        key(QStringLiteral("IdCoste")),
        id(QStringLiteral("IdPrecio")),
        text(QStringLiteral("Nombre"), 50, true),
        fld(QStringLiteral("Importe"), FT::Money, true),
    }, {QStringLiteral("IdPrecio")});

    s << table(QStringLiteral("EvoluciónPrecio"), QStringLiteral("IdEvoluciónPrecio"), {
        key(QStringLiteral("IdEvoluciónPrecio")),
        id(QStringLiteral("IdPrecio")),
        fld(QStringLiteral("Año"), FT::Int16, true),
        growth(QStringLiteral("Procentaje"), true, QStringLiteral("PVP")),
        growth(QStringLiteral("PorcentajeMargenBruto"), true, QStringLiteral("Margen bruto")),
    }, {QStringLiteral("IdPrecio"), QStringLiteral("Año")});

    // Once the months and the year are added, Venta has 18 stored fields: the key, four ids, Mes1
    // to Mes12 and Año.
    QList<FieldDef> ventaFields = {
        key(QStringLiteral("IdVenta")),
        id(QStringLiteral("IdProducto")),
        id(QStringLiteral("IdCanal")),
        id(QStringLiteral("IdZona")),
        id(QStringLiteral("IdSegmento")),
    };
    ventaFields << months(FT::Int32);
    ventaFields << fld(QStringLiteral("Año"), FT::Int32, false, QStringLiteral("Año "));
    TableDef venta = table(QStringLiteral("Venta"), QStringLiteral("IdVenta"), ventaFields,
                           {QStringLiteral("IdProducto")});
    venta.derived = {
        lookup(QStringLiteral("Producto"), QStringLiteral("Producto "), QStringLiteral("IdProducto"), QStringLiteral("Producto")),
        lookup(QStringLiteral("Canal"), QStringLiteral("Canal "), QStringLiteral("IdCanal"), QStringLiteral("Canal")),
        lookup(QStringLiteral("Zona"), QStringLiteral("Zona "), QStringLiteral("IdZona"), QStringLiteral("Zona")),
        lookup(QStringLiteral("Segmento"), QStringLiteral("Segmento "), QStringLiteral("IdSegmento"), QStringLiteral("Segmento")),
    };
    // Brings the product's EnImportes flag into each sale row. Its type is set to Bool after the
    // call because lookup leaves the type untouched; it has no label and size 0.
    DerivedFieldDef enImportes = lookup(QStringLiteral("EnImportes"), QString(), QStringLiteral("IdProducto"),
                                        QStringLiteral("Producto"), QStringLiteral("EnImportes"), 0);
    enImportes.type = FT::Bool;
    venta.derived << enImportes;
    s << venta;

    s << table(QStringLiteral("EvoluciónVenta"), QStringLiteral("IdEvoluciónVenta"), {
        key(QStringLiteral("IdEvoluciónVenta")),
        id(QStringLiteral("IdVenta")),
        fld(QStringLiteral("Año"), FT::Int16, true),
        growth(QStringLiteral("Porcentaje"), true),
    }, {QStringLiteral("IdVenta"), QStringLiteral("Año")});

    s << table(QStringLiteral("GrupoGasto"), QStringLiteral("IdGrupoGasto"), {
        key(QStringLiteral("IdGrupoGasto")),
        text(QStringLiteral("Nombre"), 50, true),
    });

    // rate() gave this field editFormat "0.00". Clearing it leaves Gasto's IVA with only the
    // "##0.00%" display format.
    FieldDef gastoIva = rate(QStringLiteral("IVA"), true, QStringLiteral("IVA "));
    gastoIva.editFormat.clear();
    // Named as the grid shows it, for the message of an expense left without a group.
    FieldDef gastoGrupo = id(QStringLiteral("IdGrupoGasto"), true);
    gastoGrupo.label = QStringLiteral("Grupo");
    TableDef gasto = table(QStringLiteral("Gasto"), QStringLiteral("IdGasto"), {
        key(QStringLiteral("IdGasto")),
        gastoGrupo,
        id(QStringLiteral("IdPeriodicidad")),
        text(QStringLiteral("Nombre"), 50, true, QStringLiteral("Nombre ")),
        fld(QStringLiteral("Importe"), FT::Money, true, QStringLiteral("Importe ")),
        gastoIva,
        planMonth(QStringLiteral("Mes"), false, QStringLiteral("Mes ")),
        // Days until the expense is paid: a negative term would pay it before it is incurred.
        days(fld(QStringLiteral("PlazoPago"), FT::Int32, true, QStringLiteral("Plazo de pago"))),
    }, {QStringLiteral("IdGrupoGasto")});
    gasto.derived = {
        lookup(QStringLiteral("Grupo"), QStringLiteral("Grupo "), QStringLiteral("IdGrupoGasto"), QStringLiteral("GrupoGasto")),
        lookup(QStringLiteral("Periodicidad"), QStringLiteral("Periodicidad "), QStringLiteral("IdPeriodicidad"), QStringLiteral("Periodicidad")),
    };
    s << gasto;

    s << table(QStringLiteral("Periodicidad"), QStringLiteral("IdPeriodicidad"), {
        key(QStringLiteral("IdPeriodicidad")),
        text(QStringLiteral("Nombre"), 50, true),
        fld(QStringLiteral("Dias"), FT::Int32, true),
        fld(QStringLiteral("Meses"), FT::Int32, true),
        fld(QStringLiteral("Años"), FT::Int32, true),
    });

    // The year of an expense evolution is shown with an ordinal sign: 2 displays as "2º".
    FieldDef evolGastoAno = fld(QStringLiteral("Año"), FT::Int16, true);
    evolGastoAno.displayFormat = QStringLiteral("0º");
    s << table(QStringLiteral("EvoluciónGasto"), QStringLiteral("IdEvoluciónGasto"), {
        key(QStringLiteral("IdEvoluciónGasto")),
        id(QStringLiteral("IdGasto")),
        evolGastoAno,
        growth(QStringLiteral("Porcentaje"), true),
    }, {QStringLiteral("IdGasto"), QStringLiteral("Año")});

    // The loan month is a required planMonth, 1 to 60, while Plazo is optional and may be 0.
    TableDef financiacion = table(QStringLiteral("Financiación"), QStringLiteral("IdFinanciación"), {
        key(QStringLiteral("IdFinanciación")),
        id(QStringLiteral("IdTipoFinanciación")),
        text(QStringLiteral("Concepto"), 50, true, QStringLiteral("Concepto ")),
        fld(QStringLiteral("Importe"), FT::Money, true, QStringLiteral("Importe ")),
        planMonth(QStringLiteral("Mes"), true, QStringLiteral("Mes ")),
        // Instalments of a loan: up to fifty years of months.
        ranged(fld(QStringLiteral("Plazo"), FT::Int16, false, QStringLiteral("Plazo ")), 0, 600, RangeUnit::Months),
        rate(QStringLiteral("Interés"), false, QStringLiteral("Interés ")),
        fld(QStringLiteral("Cuota"), FT::Money, false, QStringLiteral("Cuota ")),
    }, {QStringLiteral("IdTipoFinanciación")});
    // TotalInt and UltPago are calculated, not columns, so createTableSql writes nothing for them.
    financiacion.derived = {
        lookup(QStringLiteral("Tipo"), QStringLiteral("Tipo "), QStringLiteral("IdTipoFinanciación"), QStringLiteral("TipoFinanciación")),
        calculated(QStringLiteral("TotalInt"), FT::Money, 0, QStringLiteral("Total intereses")),
        calculated(QStringLiteral("UltPago"), FT::Text, 15, QStringLiteral("Último pago")),
    };
    s << financiacion;

    s << table(QStringLiteral("TipoFinanciación"), QStringLiteral("IdTipoFinanciación"), {
        key(QStringLiteral("IdTipoFinanciación")),
        text(QStringLiteral("Nombre"), 50, true),
    });

    // IdTipoInversión here is the only reference that createTableSql backs with a foreign key
    // constraint.
    TableDef inversion = table(QStringLiteral("Inversión"), QStringLiteral("IdInversión"), {
        key(QStringLiteral("IdInversión")),
        id(QStringLiteral("IdFinanciación")),
        id(QStringLiteral("IdTipoInversión")),
        text(QStringLiteral("Concepto"), 50, true, QStringLiteral("Concepto ")),
        fld(QStringLiteral("Importe"), FT::Money, true, QStringLiteral("Importe ")),
        rate(QStringLiteral("IVA"), true, QStringLiteral("IVA ")),
        planMonth(QStringLiteral("Mes"), true, QStringLiteral("Mes ")),
        // Paid in up to a year of monthly parts; a longer term is a matter of financing.
        ranged(fld(QStringLiteral("FormaPago"), FT::Int32, true, QStringLiteral("Forma de pago")), 1, 12, RangeUnit::Months),
        // A yearly rate: at 100 % the investment is written off in one year.
        rate(QStringLiteral("Amortización"), false, QStringLiteral("Amortización ")),
    }, {QStringLiteral("IdTipoInversión")});
    // The financing lookup shows Concepto instead of Nombre. The investment-type lookup is 30
    // wide, matching the 30-character Nombre of TipoInversión.
    inversion.derived = {
        lookup(QStringLiteral("Financiación"), QStringLiteral("Financiación asociada"), QStringLiteral("IdFinanciación"),
               QStringLiteral("Financiación"), QStringLiteral("Concepto")),
        lookup(QStringLiteral("TipoInversión"), QStringLiteral("Tipo de inversión"), QStringLiteral("IdTipoInversión"),
               QStringLiteral("TipoInversión"), QStringLiteral("Nombre"), 30),
    };
    s << inversion;

    TableDef tipoInversion = table(QStringLiteral("TipoInversión"), QStringLiteral("IdTipoInversión"), {
        fixedKey(QStringLiteral("IdTipoInversión")),
        text(QStringLiteral("Nombre"), 30, true),
    });
    // TipoInversión, TableType, Font, ChartType and Versión are the tables built with hasSource
    // false.
    tipoInversion.hasSource = false;
    s << tipoInversion;

    TableDef departamento = table(QStringLiteral("Departamento"), QStringLiteral("IdDepartamento"), {
        key(QStringLiteral("IdDepartamento")),
        text(QStringLiteral("Nombre"), 50, true, QStringLiteral("Nombre ")),
    }, {QStringLiteral("Nombre")});
    // Departamento is the only table with orderBySpanishText set; it is ordered by Nombre.
    departamento.orderBySpanishText = true;
    s << departamento;

    FieldDef sueldo = nonNegative(fld(QStringLiteral("SueldoBruto"), FT::Money, true, QStringLiteral("Sueldo bruto")));
    // A Money field with an explicit edit format; fld() adds formats only for Percent.
    sueldo.editFormat = QStringLiteral("0.00");
    // A rate in Spain; in Mexico an amount of money charged per person.
    FieldDef ssPos = ranged(fld(QStringLiteral("SSEmpresa"), FT::Float, false, QStringLiteral("Seg. social")), 0, 100, RangeUnit::Percent);
    ssPos.displayFormat = QStringLiteral("##0.00%");
    // For Mexico the 0 to 100 percent check gives way to an amount from 0 to Money::MaxEntered;
    // IRPF shares the same range.
    ssPos.mexicoRange = ValueRange::of(0, double(Money::MaxEntered), RangeUnit::Amount);
    FieldDef irpfPos = ranged(fld(QStringLiteral("IRPF"), FT::Float, false, QStringLiteral("IRPF ")), 0, 100, RangeUnit::Percent);
    irpfPos.displayFormat = QStringLiteral("##0.00%");
    irpfPos.mexicoRange = ssPos.mexicoRange;
    FieldDef idPosicion = key(QStringLiteral("IdPosición"));
    s << table(QStringLiteral("Posición"), QStringLiteral("IdPosición"), {
        idPosicion,
        id(QStringLiteral("IdDepartamento")),
        text(QStringLiteral("Nombre"), 50, true, QStringLiteral("Nombre ")),
        sueldo,
        ssPos,
        irpfPos,
    }, {QStringLiteral("IdDepartamento")});

    // IdPosición is required, and so is the Posición lookup below, while IdDepartamento is not.
    QList<FieldDef> personalFields = {
        key(QStringLiteral("IdPersonal")),
        id(QStringLiteral("IdDepartamento")),
        id(QStringLiteral("IdPosición"), true),
    };
    personalFields << months(FT::Int16);
    // The year is hidden and Int32, unlike the Int16 month columns before it.
    personalFields << hidden(fld(QStringLiteral("Año"), FT::Int32));
    TableDef personal = table(QStringLiteral("Personal"), QStringLiteral("IdPersonal"), personalFields,
                              {QStringLiteral("IdDepartamento")});
    // Personal's only derived field: the position name, with no label and marked required.
    DerivedFieldDef posLookup = lookup(QStringLiteral("Posición"), QString(), QStringLiteral("IdPosición"),
                                       QStringLiteral("Posición"));
    posLookup.required = true;
    personal.derived = {posLookup};
    s << personal;

    TableDef evolPersonal = table(QStringLiteral("EvoluciónPersonal"), QStringLiteral("IdEvoluciónPersonal"), {
        key(QStringLiteral("IdEvoluciónPersonal")),
        id(QStringLiteral("IdDepartamento")),
        fld(QStringLiteral("Año"), FT::Int16, true),
        growth(QStringLiteral("Porcentaje"), true),
    }, {QStringLiteral("IdDepartamento"), QStringLiteral("Año")});
    // Overrides the generated objectName. findTableDef then finds this table as
    // "EvoluciónPersonal", or as "tblEvolPersonal" in any letter case.
    evolPersonal.objectName = QStringLiteral("tblEvolPersonal");
    s << evolPersonal;

    // Chapters sort by three levels: chapter, subchapter and sub-subchapter.
    TableDef capitulo = table(QStringLiteral("Capítulo"), QStringLiteral("IdCapítulo"), {
        key(QStringLiteral("IdCapítulo")),
        fld(QStringLiteral("Capítulo"), FT::Int16),
        fld(QStringLiteral("SubCapítulo"), FT::Int16),
        fld(QStringLiteral("SubSubCapítulo"), FT::Int16),
        text(QStringLiteral("Título"), 50),
        fld(QStringLiteral("TextoRVF"), FT::Blob),
        hidden(fld(QStringLiteral("Página"), FT::Int16)),
        hidden(fld(QStringLiteral("Tipo"), FT::Int16)),
        hidden(fld(QStringLiteral("AyudaRápida"), FT::Int32)),
    }, {QStringLiteral("Capítulo"), QStringLiteral("SubCapítulo"), QStringLiteral("SubSubCapítulo")});
    // Text of up to 8 characters calculated for each chapter row, labelled "Capítulo".
    capitulo.derived = {calculated(QStringLiteral("CapituloTexto"), FT::Text, 8, QStringLiteral("Capítulo"))};
    s << capitulo;

    // A style row keyed by a supplied id, with three hidden references to Font rows for body,
    // total and subtotal text.
    TableDef tableType = table(QStringLiteral("TableType"), QStringLiteral("IdTableType"), {
        fixedKey(QStringLiteral("IdTableType")),
        fld(QStringLiteral("Color"), FT::Int32),
        fld(QStringLiteral("ColorTotal"), FT::Int32),
        fld(QStringLiteral("ColorSubtotal"), FT::Int32),
        fld(QStringLiteral("ColorText"), FT::Int32),
        fld(QStringLiteral("Borders"), FT::Bool),
        fld(QStringLiteral("ColorBorders"), FT::Int32),
        text(QStringLiteral("Font"), 50),
        fld(QStringLiteral("Size"), FT::Int32),
        fld(QStringLiteral("Bold"), FT::Bool),
        fld(QStringLiteral("Italic"), FT::Bool),
        fld(QStringLiteral("Underline"), FT::Bool),
        fld(QStringLiteral("StrikeOut"), FT::Bool),
        fld(QStringLiteral("AutoWidth"), FT::Bool),
        fld(QStringLiteral("ShowTitle"), FT::Bool),
        id(QStringLiteral("IdFont")),
        id(QStringLiteral("IdFontTotal")),
        id(QStringLiteral("IdFontSubtotal")),
    });
    tableType.hasSource = false;
    s << tableType;

    TableDef font = table(QStringLiteral("Font"), QStringLiteral("IdFont"), {
        key(QStringLiteral("IdFont")),
        text(QStringLiteral("Name"), 50),
        fld(QStringLiteral("Size"), FT::Int32),
        fld(QStringLiteral("Color"), FT::Int32),
        fld(QStringLiteral("Bold"), FT::Bool),
        fld(QStringLiteral("Italic"), FT::Bool),
        fld(QStringLiteral("Underline"), FT::Bool),
        fld(QStringLiteral("StrikeOut"), FT::Bool),
    });
    // fields[0] is IdFont. key() hid it and this shows it again; it stays AUTOINCREMENT.
    font.fields[0].hidden = false;
    font.hasSource = false;
    s << font;

    TableDef chartType = table(QStringLiteral("ChartType"), QStringLiteral("IdChartType"), {
        fixedKey(QStringLiteral("IdChartType")),
        fld(QStringLiteral("ChartType"), FT::Int32),
        fld(QStringLiteral("3D"), FT::Bool),
        fld(QStringLiteral("BarType"), FT::Int32),
        fld(QStringLiteral("BarStyle"), FT::Int32),
        fld(QStringLiteral("Orthogonal"), FT::Bool),
        fld(QStringLiteral("Rotation"), FT::Int32),
        fld(QStringLiteral("Elevation"), FT::Int32),
        fld(QStringLiteral("Perspective"), FT::Int32),
        fld(QStringLiteral("Legend"), FT::Int32),
        fld(QStringLiteral("Grid"), FT::Bool),
        fld(QStringLiteral("BackImage"), FT::Blob),
        text(QStringLiteral("BackImageExt"), 5),
        text(QStringLiteral("Theme"), 15),
    });
    chartType.hasSource = false;
    s << chartType;

    // Versión has an empty keyField and no Key field, so none of its columns is declared PRIMARY
    // KEY.
    TableDef version = table(QStringLiteral("Versión"), QString(), {
        text(QStringLiteral("Archivo"), 10),
        text(QStringLiteral("Programa"), 10),
    });
    version.hasSource = false;
    s << version;

    return s;
}

// Maps field types to SQLite column types. Money, Bool and the integer types are all stored as
// INTEGER, Percent and Float as REAL, and Text and Memo as TEXT.
QString sqlType(const FieldDef &f)
{
    switch (f.type) {
    case FT::Key:
        return f.autoKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER PRIMARY KEY");
    case FT::Int32:
    case FT::Int16:
    case FT::UInt8:
    case FT::Money:
    case FT::Bool:
        return QStringLiteral("INTEGER");
    case FT::Percent:
    case FT::Float:
        return QStringLiteral("REAL");
    case FT::Text:
    case FT::Memo:
        return QStringLiteral("TEXT");
    case FT::Blob:
        return QStringLiteral("BLOB");
    }
    // Reached only for a FieldType value the switch does not list.
    return QStringLiteral("TEXT");
}

// Numbers and flags take 0 when a row is appended without them, as the database has always
// done for rows that the program appends with only their key fields.
bool defaultsToZero(const FieldDef &f)
{
    // The "Id" check runs first, so references such as IdProducto and every key field get no zero
    // default. Float, Text, Memo and Blob never do; Percent does, although it is stored as REAL.
    if (f.name.startsWith(QLatin1String("Id")))
        return false;
    switch (f.type) {
    case FT::Int32:
    case FT::Int16:
    case FT::UInt8:
    case FT::Money:
    case FT::Bool:
    case FT::Percent:
        return true;
    default:
        return false;
    }
}

} // namespace

// Linear, case-sensitive search over the stored fields; the first match wins, and -1 means no such
// field.
int TableDef::fieldIndex(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == fieldName)
            return i;
    return -1;
}

const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    // Returns a pointer into fields. For TableDefs from planSchema it stays valid for the whole
    // process, since that list is never changed.
    return i < 0 ? nullptr : &fields.at(i);
}

const QList<TableDef> &planSchema()
{
    // Function-local static: built on the first call, once even with concurrent callers, and never
    // rebuilt.
    static const QList<TableDef> schema = buildSchema();
    return schema;
}

const TableDef *findTableDef(const QString &name)
{
    // Matches the exact table name, or the objectName ignoring case. Returns the first match in
    // schema order, or null when nothing matches.
    for (const TableDef &t : planSchema())
        if (t.name == name || t.objectName.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Worked cases. Empresa's TasaDescuento becomes the quoted name plus " REAL DEFAULT 10". Empresa's
// EscPesPrecios is Percent but not in the hash, so it gets " DEFAULT 0". Posición's Float
// SSEmpresa gets no default.
QString columnDefinitionSql(const TableDef &t, const FieldDef &f)
{
    QString c = Database::quoted(f.name) + QLatin1Char(' ') + sqlType(f);
    // The viability settings start from their own defaults: a discount rate of 10 % and the
    // pessimistic and optimistic scenarios selling 20 % fewer and more units; the diagnosis
    // thresholds a coverage of 1,2 and 25 % of owners' contribution. A plan that gets the columns
    // when opened takes them too.
    static const QHash<QString, QString> settingDefaults = {{QStringLiteral("TasaDescuento"), QStringLiteral("10")},
                                                            {QStringLiteral("EscPesUnidades"), QStringLiteral("-20")},
                                                            {QStringLiteral("EscOptUnidades"), QStringLiteral("20")},
                                                            {QStringLiteral("CoberturaMínima"), QStringLiteral("1.2")},
                                                            {QStringLiteral("AportaciónMínima"), QStringLiteral("25")}};
    // The hash is consulted only for Empresa and takes precedence over the zero default, so a
    // field never gets two DEFAULT clauses from this if/else.
    if (t.name == QLatin1String("Empresa") && settingDefaults.contains(f.name))
        c += QStringLiteral(" DEFAULT ") + settingDefaults.value(f.name);
    else if (defaultsToZero(f))
        c += QStringLiteral(" DEFAULT 0");
    // This is a separate check, not part of the else chain. Theme is Text, which defaultsToZero
    // never defaults, so only one DEFAULT is written.
    if (t.name == QLatin1String("ChartType") && f.name == QLatin1String("Theme"))
        c += QStringLiteral(" DEFAULT 'TDefaultTheme'");
    return c;
}

// Columns follow the order of fields and are joined by ", "; derived fields never reach the SQL.
QString createTableSql(const TableDef &t)
{
    QStringList columns;
    for (const FieldDef &f : t.fields)
        columns << columnDefinitionSql(t, f);
    // The constraint goes after all column definitions. Under ON UPDATE CASCADE, changing a
    // TipoInversión key updates the matching Inversión rows.
    if (t.name == QStringLiteral("Inversión")) {
        columns << QStringLiteral("CONSTRAINT \"TipoInversiónInversión\" FOREIGN KEY (\"IdTipoInversión\") "
                                  "REFERENCES \"TipoInversión\" (\"IdTipoInversión\") ON UPDATE CASCADE");
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoted(t.name), columns.join(QStringLiteral(", ")));
}

// Returns one CREATE TABLE statement per table without executing any of them.
QStringList createSchemaSql()
{
    QStringList list;
    // TipoInversión first: Inversión refers to it.
    const TableDef *tipo = findTableDef(QStringLiteral("TipoInversión"));
    list << createTableSql(*tipo);
    for (const TableDef &t : planSchema())
        if (&t != tipo)
            list << createTableSql(t);
    return list;
}

// Returns "3.4.1" for the Mexico variant and "3.4" otherwise.
QString currentFileVersion(bool mexico)
{
    return mexico ? QStringLiteral("3.4.1") : QStringLiteral("3.4");
}

} // namespace veltaro
