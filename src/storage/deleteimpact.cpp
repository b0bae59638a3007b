/*
 * Builds the Spanish confirmation text shown before a row of a product, department, position,
 * expense group, investment or funding table is deleted. deleteImpactOf picks the builder by which
 * table object it was given. Most builders count dependent rows with SQL, turn each nonzero count
 * into a phrase, and pass the phrases to describe. The funding builder instead collects the names
 * of the investments linked to the row. Each builder returns an empty DeleteImpact when nothing
 * worth mentioning depends on the row, and so does any other table.
 */
#include "deleteimpact.h"

#include "glossary.h"
#include "tdtm.h"
#include "utils.h"

namespace veltaro {

namespace {

// Runs the statement with the key bound to its single placeholder and returns the first column of
// the first result row, or 0 when there is no row.
qint64 countOf(Tdtm &dtm, const char *sql, qint64 key)
{
    Statement st = dtm.database().cached(QString::fromUtf8(sql));
    st.bind(1, key);
    return st.step() ? st.int64(0) : 0;
}

// "un precio", "12 precios"; "una fila de ventas", "3 filas de ventas".
QString counted(qint64 n, const QString &one, const QString &many)
{
    // Callers only pass a nonzero n, because each call sits inside an if on the count, so "0
    // precios" never comes out.
    return n == 1 ? one : QStringLiteral("%1 %2").arg(n).arg(many);
}

QString nameOf(const PlanTable &table, qint64 key, const QString &field)
{
    // Gives an empty string when the table object holds no row for the key or its definition has
    // no such field; otherwise the value, trimmed.
    const PlanRow *row = table.rowByKey(key);
    const int i = table.def().fieldIndex(field);
    return row && i >= 0 ? row->values.at(i).toString().trimmed() : QString();
}

// The wording for one kind of row. subject carries a %1 for the row's name.
struct Noun
{
    QString title;   // "Eliminar producto"
    QString subject; // "El producto «%1»"
    // Chooses the pronouns: "la"/"ella" when true, "lo"/"él" otherwise.
    bool feminine;
};

// No parts means nothing depends on the row, so a default DeleteImpact comes back. goesToo
// replaces the plural verb "se eliminarán" when only a single thing goes.
DeleteImpact describe(const Noun &noun, const QString &name, const QStringList &parts, const QString &goesToo = {})
{
    if (parts.isEmpty())
        return {};
    const QString pronoun = noun.feminine ? QStringLiteral("la") : QStringLiteral("lo");
    const QString with = noun.feminine ? QStringLiteral("ella") : QStringLiteral("él");
    DeleteImpact impact;
    impact.title = noun.title;
    impact.main = QStringLiteral("%1 tiene %2. Si %3 elimina, %4 con %5.")
                      .arg(noun.subject.arg(name), spokenList(parts), pronoun,
                           goesToo.isEmpty() ? QStringLiteral("se eliminarán") : goesToo, with);
    // The pronoun is attached to the verb, giving "¿Desea eliminarlo?" or "¿Desea eliminarla?".
    impact.detail = QStringLiteral("¿Desea eliminar%1?").arg(pronoun);
    return impact;
}

DeleteImpact productImpact(Tdtm &dtm, qint64 key)
{
    // For the Mexican variant, Coste rows are called "costo(s)" instead of "coste(s)".
    const bool mexico = dtm.country() == Country::MX;
    QStringList parts;
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Precio\" WHERE \"IdProducto\" = ?", key))
        parts << counted(n, QStringLiteral("un precio"), QStringLiteral("precios"));
    // Cost rows link to a price, not to a product, so they are counted through the product's
    // prices.
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Coste\" WHERE \"IdPrecio\" IN "
                                      "(SELECT \"IdPrecio\" FROM \"Precio\" WHERE \"IdProducto\" = ?)", key))
        parts << (mexico ? counted(n, QStringLiteral("un costo adicional"), QStringLiteral("costos adicionales"))
                         : counted(n, QStringLiteral("un coste adicional"), QStringLiteral("costes adicionales")));
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Venta\" WHERE \"IdProducto\" = ?", key))
        parts << counted(n, QStringLiteral("una fila de ventas"), QStringLiteral("filas de ventas"));
    // The product's chapter goes too; only one somebody has written in is worth a word.
    if (countOf(dtm, "SELECT COUNT(*) FROM \"Capítulo\" WHERE \"IdCapítulo\" = "
                     "(SELECT \"IdCapítulo\" FROM \"Producto\" WHERE \"IdProducto\" = ?) AND length(\"TextoRVF\") > 0", key))
        parts << QStringLiteral("un capítulo escrito en el plan de empresa");
    return describe({QStringLiteral("Eliminar producto"), QStringLiteral("El producto «%1»"), false},
                    nameOf(*dtm.tblProducto, key, QStringLiteral("Nombre")), parts);
}

QString staffRows(qint64 n)
{
    return counted(n, QStringLiteral("una fila de personal"), QStringLiteral("filas de personal"));
}

DeleteImpact departmentImpact(Tdtm &dtm, qint64 key)
{
    QStringList parts;
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Posición\" WHERE \"IdDepartamento\" = ?", key))
        parts << counted(n, QStringLiteral("una posición"), QStringLiteral("posiciones"));
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Personal\" WHERE \"IdDepartamento\" = ?", key))
        parts << staffRows(n);
    return describe({QStringLiteral("Eliminar departamento"), QStringLiteral("El departamento «%1»"), false},
                    nameOf(*dtm.tblDepartamento, key, QStringLiteral("Nombre")), parts);
}

DeleteImpact positionImpact(Tdtm &dtm, qint64 key)
{
    QStringList parts;
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Personal\" WHERE \"IdPosición\" = ?", key))
        parts << staffRows(n);
    return describe({QStringLiteral("Eliminar posición"), QStringLiteral("La posición «%1»"), true},
                    nameOf(*dtm.tblPosicion, key, QStringLiteral("Nombre")), parts);
}

DeleteImpact expenseGroupImpact(Tdtm &dtm, qint64 key)
{
    // The rules refuse to delete the group of incorporation expenses with their own message.
    if (key == 1)
        return {};
    QStringList parts;
    if (const qint64 n = countOf(dtm, "SELECT COUNT(*) FROM \"Gasto\" WHERE \"IdGrupoGasto\" = ?", key))
        parts << counted(n, QStringLiteral("un gasto"), QStringLiteral("gastos"));
    return describe({QStringLiteral("Eliminar grupo de gastos"), QStringLiteral("El grupo «%1»"), false},
                    nameOf(*dtm.tblGrupoGasto, key, QStringLiteral("Nombre")), parts);
}

DeleteImpact investmentImpact(Tdtm &dtm, qint64 key)
{
    // An investment depreciated at a rate of up to 100 % a year has a schedule of its own among
    // the plan's tables; it goes with the investment.
    QStringList parts;
    // IdInversión picks at most one row, so this count works as a yes/no test on the depreciation
    // rate.
    if (countOf(dtm, "SELECT COUNT(*) FROM \"Inversión\" WHERE \"IdInversión\" = ? "
                     "AND \"Amortización\" > 0 AND \"Amortización\" <= 100", key)) {
        QString schedule = term(Term::DepreciationScheduleTitle, dtm.country());
        // The term is lowercased at its first letter so it reads correctly mid-sentence.
        schedule[0] = schedule.at(0).toLower();
        parts << QStringLiteral("su propio %1 entre las tablas del plan").arg(schedule);
    }
    // The verb is singular here because the one possible part is a single schedule.
    return describe({QStringLiteral("Eliminar inversión"), QStringLiteral("La inversión «%1»"), true},
                    nameOf(*dtm.tblInversion, key, QStringLiteral("Concepto")), parts,
                    QStringLiteral("se eliminará"));
}

DeleteImpact fundingImpact(Tdtm &dtm, qint64 key)
{
    // Nothing is deleted with a funding row, but the investments it pays for lose it.
    const PlanTable &inv = *dtm.tblInversion;
    // Links are found by walking every row of the investment table object, from 0 to
    // totalRowCount, instead of with SQL. Rows whose IdFinanciación is null are skipped before
    // comparing.
    const int link = inv.def().fieldIndex(QStringLiteral("IdFinanciación"));
    const int conceptIndex = inv.def().fieldIndex(QStringLiteral("Concepto"));
    QStringList names;
    for (int i = 0; i < inv.totalRowCount(); ++i) {
        const PlanRow *r = inv.rowAtAbsolute(i);
        if (!r->values.at(link).isNull() && r->values.at(link).toLongLong() == key)
            names << QStringLiteral("«%1»").arg(r->values.at(conceptIndex).toString());
    }
    if (names.isEmpty())
        return {};
    const QString name = nameOf(*dtm.tblFinanciacion, key, QStringLiteral("Concepto"));
    DeleteImpact impact;
    impact.title = QStringLiteral("Eliminar financiación");
    // With a single investment, its name is used as it stands. With several, the names are joined
    // by spokenList and the sentence becomes plural.
    impact.main = names.size() == 1
        ? QStringLiteral("«%1» financia la inversión %2. Si la elimina, la inversión quedará sin financiación asociada.")
              .arg(name, names.first())
        : QStringLiteral("«%1» financia las inversiones %2. Si la elimina, quedarán sin financiación asociada.")
              .arg(name, spokenList(names));
    impact.detail = QStringLiteral("¿Desea eliminarla?");
    return impact;
}

} // namespace

// Tables are told apart by the address of the table object. Any table not listed gets an empty
// DeleteImpact.
DeleteImpact deleteImpactOf(Tdtm &dtm, const PlanTable &table, qint64 key)
{
    if (&table == dtm.tblProducto)
        return productImpact(dtm, key);
    if (&table == dtm.tblDepartamento)
        return departmentImpact(dtm, key);
    if (&table == dtm.tblPosicion)
        return positionImpact(dtm, key);
    if (&table == dtm.tblGrupoGasto)
        return expenseGroupImpact(dtm, key);
    if (&table == dtm.tblInversion)
        return investmentImpact(dtm, key);
    if (&table == dtm.tblFinanciacion)
        return fundingImpact(dtm, key);
    return {};
}

} // namespace veltaro
