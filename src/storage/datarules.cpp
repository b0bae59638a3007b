/*
 * Wires the plan's business rules into the event lists of the PlanTable objects a Tdtm holds:
 * defaults for new rows, refusals before insert, field checks, before- and after-post upkeep,
 * delete cascades and computed fields. The constructor attaches every group once. After that the
 * handlers share state through the Tdtm: m_nextOrder, m_nextYear and the loan and position flags
 * are set by one event of a row and read by a later event of the same row. Refusals go through
 * refuse, which warns and throws SilentAbort so the operation in progress stops. Dependent rows
 * are kept in step in two ways: through the table objects, so their own rules run, or through
 * direct SQL followed by refreshRows and DataChanged.
 */
#include "datarules.h"

#include "changenotices.h"

#include "loanpayment.h"
#include "planperiod.h"
#include "stepnames.h"
#include "tdtm.h"
#include "utils.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace veltaro {

namespace {

QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Looks the field up by name in the table's definition. An unknown name gives a null QVariant
// instead of an out-of-range read, and callers then read it as 0 or empty.
QVariant valueOf(const PlanTable &table, const PlanRow &row, const QString &field)
{
    const int i = table.def().fieldIndex(field);
    return i < 0 ? QVariant() : row.values.at(i);
}

// The chapter a segment, product or channel owns hangs under an anchor chapter of the template.
struct ChapterKind
{
    // Key of the chapter row whose Capítulo and SubCapítulo a newly appended owned chapter copies.
    qint64 anchor;
    const char *numberField; // takes the record's Orden
    // Value written to AyudaRápida of a newly appended chapter.
    int quickHelp;
};

// Chosen by the table's tag: tag 1 numbers the chapter in SubCapítulo, while tag 2 and every other
// tag number it in SubSubCapítulo, each with its own anchor and help value.
ChapterKind chapterKind(int tag)
{
    switch (tag) {
    case 1: return {3, "SubCapítulo", 13};
    case 2: return {16, "SubSubCapítulo", 25};
    default: return {18, "SubSubCapítulo", 27};
    }
}

} // namespace

// attachCommonSteps comes first, so on each table the common handlers are added before the
// table-specific ones of the later groups.
DataRules::DataRules(Tdtm &dtm) : m_dtm(dtm)
{
    attachCommonSteps();
    attachDefaults();
    attachBeforeInsert();
    attachFieldChecks();
    attachBeforePost();
    attachAfterPost();
    attachDeletes();
    attachDerivedFields();
}

// Never returns, because after the warning it throws SilentAbort. The checks below rely on that,
// going on after a refusal as if it were a return.
void DataRules::refuse(const QString &text) const
{
    m_dtm.messages().Warn(text);
    throw SilentAbort();
}

void DataRules::attachCommonSteps()
{
    Tdtm &d = m_dtm;
    // These run the common steps themselves, at their place among their own after-post rules.
    const QList<PlanTable *> ownAfterPost = {d.tblPrecio, d.tblVenta, d.tblDepartamento, d.tblGasto,
                                             d.tblFinanciacion, d.tblInversion, d.tblPosicion};
    // Every table gets the common after-post steps unless it is a bookkeeping table or runs those
    // steps itself from its own afterPost handler.
    for (PlanTable *t : d.tables()) {
        const bool bookkeeping = t == d.tblVersion || t == d.tblTipoInversion || t == d.tblFont;
        if (!bookkeeping && !ownAfterPost.contains(t))
            t->afterPost.add([this](PlanTable &table) { commonAfterPost(table); });
        // These tables get no onPostError handler here, so a post error on them is not turned into
        // a help-bar warning by this code.
        const bool errorsToCaller = t == d.tblEmpresa || t == d.tblCapitulo || t == d.tblChartType
                                    || t == d.tblTableType || t == d.tblVersion || t == d.tblFont;
        if (!errorsToCaller) {
            // The database's own Spanish message in the help bar; the post is cancelled and the
            // row stays in edit state for the user to mend.
            t->onPostError = [this](PlanTable &, const Error &e) { refuse(e.message()); };
        }
    }
    // Field rules run before the row is written, so that a rule may still refuse it.
    for (PlanTable *t : {d.tblEmpresa, d.tblCapitulo})
        t->beforePost.add([this](PlanTable &table) { m_dtm.notices().FireFieldRules(table); });
}

// Tells the Tdtm the table changed, reloads the posted row so derived and defaulted values show,
// then clears any earlier warning from the help bar.
void DataRules::commonAfterPost(PlanTable &table)
{
    m_dtm.DataChanged(table);
    table.refreshRecord();
    m_dtm.messages().ClearMessage();
}

void DataRules::attachDefaults()
{
    Tdtm &d = m_dtm;
    // set gives a field of the current row a value by its UTF-8 name; months gives Mes1 to Mes12
    // one value.
    auto set = [](PlanTable &t, const char *field, const QVariant &v) { t.field(s(field)).setValue(v); };
    auto months = [set](PlanTable &t, int value) {
        for (int m = 1; m <= 12; ++m)
            t.field(QStringLiteral("Mes%1").arg(m)).setValue(value);
    };
    // Read when each record is created, so a new price, expense or investment takes the company's
    // VAT rate of that moment.
    auto companyVat = [this] { return m_dtm.tblEmpresa->field(QStringLiteral("IVA")).value(); };

    // Orden comes from m_nextOrder, which the beforeInsert handler attached in attachBeforeInsert
    // computes from the table's last row.
    d.tblProducto->onNewRecord.add([this, set](PlanTable &t) {
        set(t, "EnImportes", false);
        set(t, "Orden", m_dtm.m_nextOrder);
    });
    for (PlanTable *t : {d.tblSegmento, d.tblCanal, d.tblZona})
        t->onNewRecord.add([this, set](PlanTable &t) { set(t, "Orden", m_dtm.m_nextOrder); });
    d.tblPrecio->onNewRecord.add([set, companyVat](PlanTable &t) {
        set(t, "IVA", companyVat());
        for (const char *f : {"Compra", "Venta", "StockInicial", "PeriodoCobro", "PeriodoPago", "PerMedAlmacen"})
            set(t, f, 0);
    });
    // A new sale starts with every month at 0 and in plan year 1.
    d.tblVenta->onNewRecord.add([set, months](PlanTable &t) {
        months(t, 0);
        set(t, "Año", 1);
    });
    // The year is the one walkEvolutionYears chose in this table's beforeInsert handler.
    d.tblEvolucionPrecio->onNewRecord.add([this, set](PlanTable &t) {
        set(t, "Año", m_dtm.m_nextYear);
        set(t, "Procentaje", 0);
        set(t, "PorcentajeMargenBruto", 0);
    });
    d.tblEvolucionVenta->onNewRecord.add([set](PlanTable &t) { set(t, "Porcentaje", 0); });
    for (PlanTable *t : {d.tblEvolucionGasto, d.tblEvolPersonal})
        t->onNewRecord.add([this, set](PlanTable &t) { set(t, "Año", m_dtm.m_nextYear); });
    d.tblGasto->onNewRecord.add([set, companyVat](PlanTable &t) {
        set(t, "IdPeriodicidad", 1);
        set(t, "IVA", companyVat());
        set(t, "Mes", 1);
        set(t, "PlazoPago", 0);
    });
    d.tblFinanciacion->onNewRecord.add([set](PlanTable &t) { set(t, "Mes", 1); });
    d.tblInversion->onNewRecord.add([set, companyVat](PlanTable &t) {
        set(t, "IVA", companyVat());
        set(t, "FormaPago", 1);
        set(t, "Mes", 1);
        set(t, "Amortización", 0);
        set(t, "IdTipoInversión", DefaultInvestmentKind);
    });
    // New staff rows start at 1 in every month, as createStaffRows also writes them.
    d.tblPersonal->onNewRecord.add([months](PlanTable &t) { months(t, 1); });
    d.tblFont->onNewRecord.add([set](PlanTable &t) {
        set(t, "Name", QStringLiteral("Arial"));
        set(t, "Size", 10);
        set(t, "Color", 0);
        for (const char *f : {"Bold", "Italic", "Underline", "StrikeOut"})
            set(t, f, false);
    });
}

void DataRules::attachBeforeInsert()
{
    Tdtm &d = m_dtm;
    // Lists are read by Orden: a new row goes after the last one.
    for (PlanTable *t : {d.tblProducto, d.tblSegmento, d.tblCanal, d.tblZona}) {
        // Example: if the last row's Orden is 5, the new row gets 6; an empty list gives 1.
        t->beforeInsert.add([this](PlanTable &t) {
            const int count = t.recordCount();
            const int orden = t.def().fieldIndex(QStringLiteral("Orden"));
            m_dtm.m_nextOrder = count > 0 ? t.valueAt(count - 1, orden).toInt() + 1 : 1;
        });
    }
    d.tblEvolucionPrecio->beforeInsert.add([this](PlanTable &t) { walkEvolutionYears(t, *m_dtm.tblPrecio); });
    d.tblEvolPersonal->beforeInsert.add([this](PlanTable &t) { walkEvolutionYears(t, *m_dtm.tblDepartamento); });
    d.tblEvolucionGasto->beforeInsert.add([this](PlanTable &) {
        if (isFormationExpense())
            refuse(QStringLiteral("Un gasto de constitución no puede tener evolución"));
    });
    // A cost hangs under a price. With no row in the master table, or in Precio when the table has
    // no master, the insert is dropped with no warning.
    d.tblCoste->beforeInsert.add([this](PlanTable &t) {
        const PlanTable *prices = t.masterTable() ? t.masterTable() : m_dtm.tblPrecio;
        if (prices->isEmpty())
            throw SilentAbort();
    });
    // Staff needs a position and a position needs a department; without one the insert silently
    // does nothing.
    d.tblPersonal->beforeInsert.add([this](PlanTable &) {
        if (m_dtm.tblPosicion->isEmpty())
            throw SilentAbort();
    });
    d.tblPosicion->beforeInsert.add([this](PlanTable &) {
        if (m_dtm.tblDepartamento->isEmpty())
            throw SilentAbort();
    });
    // The flags let the after-post handlers tell a newly inserted loan or position from an edited
    // one. A cancelled insert clears them, so a later edit is not taken for new.
    d.tblFinanciacion->afterInsert.add([this](PlanTable &) { m_dtm.m_loanInserted = true; });
    d.tblFinanciacion->afterCancel.add([this](PlanTable &) { m_dtm.m_loanInserted = false; });
    d.tblPosicion->afterInsert.add([this](PlanTable &) { m_dtm.m_positionInserted = true; });
    d.tblPosicion->afterCancel.add([this](PlanTable &) { m_dtm.m_positionInserted = false; });
}

// A new evolution row takes the first year from 2 upwards that the parent lacks; nothing is
// inserted without a parent or when every year already has its row.
void DataRules::walkEvolutionYears(PlanTable &evolution, PlanTable &naturalMaster)
{
    const PlanTable *master = evolution.masterTable() ? evolution.masterTable() : &naturalMaster;
    if (master->isEmpty())
        throw SilentAbort();
    const int count = evolution.recordCount();
    // Years 2 to AnosPlan hold one row each, so AnosPlan − 1 rows fill them: with a 5-year plan, 4
    // rows stop any insert.
    if (count >= m_dtm.AnosPlan() - 1)
        throw SilentAbort();
    const int ano = evolution.def().fieldIndex(QStringLiteral("Año"));
    // Walks the rows in table order while they run 2, 3, 4 and so on; the first gap is the year.
    // Rows 2, 3, 5 give 4, and rows 3, 4 give 2.
    int next = 2;
    for (int i = 0; i < count && evolution.valueAt(i, ano).toInt() == next; ++i)
        ++next;
    m_dtm.m_nextYear = next;
}

bool DataRules::isFormationExpense() const
{
    // Reads the current row of Gasto; group 1 is the group the messages call formation expenses.
    return m_dtm.tblGasto->field(QStringLiteral("IdGrupoGasto")).asInt() == 1;
}

void DataRules::attachFieldChecks()
{
    Tdtm &d = m_dtm;
    // Reads IdGrupoGasto from the current row of the table the validated field belongs to.
    auto groupOf = [](const Field &f) { return f.table()->field(QStringLiteral("IdGrupoGasto")).asInt(); };
    d.tblGasto->field(QStringLiteral("IdPeriodicidad")).onValidate.add([this, groupOf](Field &f, const QVariant &v) {
        // For group 1 only periodicity 1 passes, and an empty value is refused too.
        if (groupOf(f) == 1 && (v.isNull() || v.toInt() != 1))
            refuse(QStringLiteral("Un gasto de constitución no puede tener periodicidad"));
    });
    d.tblGasto->field(QStringLiteral("Mes")).onValidate.add([this, groupOf](Field &f, const QVariant &v) {
        // For group 1, month 13 or later is refused, which keeps the expense in the first twelve
        // months.
        if (groupOf(f) == 1 && v.toInt() > 12)
            refuse(QStringLiteral("Un gasto de constitución solo puede ser durante el primer año"));
    });
    // The number of payments may not be left empty. Its range (1 to 12 months) and that of the
    // growth percentages (−100 % to 9.999 %) are their fields' own.
    d.tblInversion->field(QStringLiteral("FormaPago")).onValidate.add([this](Field &f, const QVariant &v) {
        // The message quotes the field's caption and its own range, written the variant's way.
        if (v.isNull())
            refuse(QStringLiteral("El campo %1 debe tener un valor entre %2.")
                       .arg(fieldCaption(f), rangeBounds(f.range(), m_dtm.country())));
    });
    attachCompanyChecks();
}

// The plan's calendar and its discount rate; the start year and the tax rates keep to the
// ranges of their fields.
void DataRules::attachCompanyChecks()
{
    PlanTable &e = *m_dtm.tblEmpresa;
    e.field(QStringLiteral("Mes")).onValidate.add([this](Field &, const QVariant &v) {
        // An empty value passes; only a filled value outside 1 to 12 is refused.
        if (!v.isNull() && (v.toInt() < 1 || v.toInt() > 12))
            refuse(QStringLiteral("El mes de inicio debe ser un número de 1 a 12."));
    });
    e.field(QStringLiteral("AñosPlan")).onValidate.add([this](Field &, const QVariant &v) {
        // An empty value passes; otherwise only 3, 4 and 5 are accepted, so 6 is refused with the
        // value quoted.
        if (!v.isNull() && (v.toInt() < 3 || v.toInt() > 5))
            refuse(QStringLiteral("El plan puede calcularse a 3, 4 o 5 años, no a %1.").arg(v.toInt()));
    });
    // Plans made before the discount rate existed read an empty field as 10 %; a rate the
    // user clears would look like none at all while the analysis goes on with 10 %.
    // Its range is the field's own (MinDiscountRate to MaxDiscountRate).
    e.field(QStringLiteral("TasaDescuento")).onValidate.add([this](Field &f, const QVariant &v) {
        if (v.isNull())
            refuse(QStringLiteral("El campo %1 debe tener un valor.").arg(fieldCaption(f)));
    });
    // The diagnosis thresholds: empty reads as the default, like the discount rate.
    const Country country = m_dtm.country();
    // Each threshold field is paired with a function that describes what is wrong with a value; an
    // empty text means nothing is.
    const std::pair<const char *, QString (*)(double, Country)> thresholds[] = {
        {"CoberturaMínima", &coverageThresholdProblem}, {"AportaciónMínima", &contributionThresholdProblem}};
    for (const auto &threshold : thresholds) {
        const auto problemOf = threshold.second;
        // problemOf and country are captured by value, so each field keeps its own check after the
        // loop ends.
        e.field(QString::fromUtf8(threshold.first)).onValidate.add([this, country, problemOf](Field &f, const QVariant &v) {
            if (v.isNull())
                refuse(QStringLiteral("El campo %1 debe tener un valor.").arg(f.displayLabel().trimmed()));
            // Reached only with a value, since refuse above throws on empty.
            if (const QString problem = problemOf(v.toDouble(), country); !problem.isEmpty())
                refuse(problem);
        });
    }
}

namespace {

// A threshold in a sentence: up to two decimals, in the variant's format ("1,2", "12.5").
QString thresholdText(double value, Country country)
{
    // Checked first: a NaN or infinity is named in words instead of being passed to formatNumber.
    if (!std::isfinite(value))
        return QStringLiteral("un valor no numérico");
    QString text = formatNumber(value, country, 2);
    const QString point = variantLocale(country).decimalPoint();
    // Trailing zeros of the two decimals are dropped: for Spain, "12,00" gives "12" and "1,20"
    // gives "1,2", while "1,25" stays.
    if (text.endsWith(point + QStringLiteral("00")))
        text.chop(3);
    else if (text.contains(point) && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace

QString DataRules::coverageThresholdProblem(double value, Country country)
{
    // A value inside the closed range gives an empty text. Anything else, non-numeric values
    // included, gives a sentence quoting both bounds and the value.
    if (std::isfinite(value) && value >= MinCoverageThreshold && value <= MaxCoverageThreshold)
        return {};
    return QStringLiteral("La cobertura mínima del servicio de la deuda debe estar entre %1 y %2; se ha indicado %3.")
        .arg(thresholdText(MinCoverageThreshold, country), thresholdText(MaxCoverageThreshold, country),
             thresholdText(value, country));
}

QString DataRules::contributionThresholdProblem(double value, Country country)
{
    if (std::isfinite(value) && value >= MinContributionThreshold && value <= MaxContributionThreshold)
        return {};
    // The percent sign follows only a number, so "un valor no numérico" reads without it.
    const QString given = std::isfinite(value) ? thresholdText(value, country) + QStringLiteral(" %") : thresholdText(value, country);
    return QStringLiteral("La aportación mínima de los socios debe estar entre %1 % y %2 %; se ha indicado %3.")
        .arg(thresholdText(MinContributionThreshold, country), thresholdText(MaxContributionThreshold, country), given);
}

QString DataRules::discountRateProblem(double rate)
{
    if (std::isfinite(rate) && rate >= MinDiscountRate && rate <= MaxDiscountRate)
        return {};
    // A finite rate out of range is quoted through percentText; a non-numeric one is named in
    // words.
    return QStringLiteral("La tasa de descuento debe estar entre 0 % y 100 %; se ha indicado %1.")
        .arg(std::isfinite(rate) ? percentText(rate) : QStringLiteral("un valor no numérico"));
}

void DataRules::attachBeforePost()
{
    Tdtm &d = m_dtm;
    // Each post of a product, segment or channel brings its chapter up to date before the row is
    // written, so the chapter key can still be stored in the row.
    for (PlanTable *t : {d.tblProducto, d.tblSegmento, d.tblCanal})
        t->beforePost.add([this](PlanTable &t) { chapterUpkeep(t); });
    d.tblFinanciacion->beforePost.add([this](PlanTable &t) { financiacionBeforePost(t); });
    d.tblInversion->beforePost.add([this](PlanTable &t) { inversionBeforePost(t); });
    d.tblCoste->beforePost.add([this](PlanTable &t) { m_dtm.DataChanged(t); });
    // Group 1 is refused as soon as editing starts, and beforeDeleteRow refuses its deletion the
    // same way.
    d.tblGrupoGasto->beforeEdit.add([this](PlanTable &t) {
        if (t.currentKey() == 1)
            refuse(QStringLiteral("Este grupo de gasto no se puede modificar ni borrar"));
    });
}

// A product's, segment's or channel's chapter follows its name and position on every post; a
// record whose chapter was deleted gets a new one. Nothing about the chapter may stop the record
// from being posted: a chapter that cannot be written is left alone.
void DataRules::chapterUpkeep(PlanTable &table)
{
    const QString nombre = table.field(QStringLiteral("Nombre")).asString();
    // A nameless record gets no chapter work and keeps whatever IdCapítulo it has.
    if (nombre.trimmed().isEmpty())
        return;
    PlanTable &cap = *m_dtm.tblCapitulo;
    const ChapterKind kind = chapterKind(table.tag());
    // Held until the method returns, on every path including the early returns and the catch.
    UpdatesSuspended quiet(cap);
    try {
        const QVariant own = table.field(QStringLiteral("IdCapítulo")).value();
        // An own chapter that still exists is edited in place. Otherwise a new one is appended
        // under the anchor, copying its Capítulo and SubCapítulo and taking the kind's help value.
        if (!own.isNull() && cap.locateKey(own.toLongLong())) {
            cap.edit();
        } else if (cap.locateKey(kind.anchor)) {
            const QVariant chapter = cap.field(QStringLiteral("Capítulo")).value();
            const QVariant sub = cap.field(QStringLiteral("SubCapítulo")).value();
            cap.append();
            cap.field(QStringLiteral("Capítulo")).setValue(chapter);
            cap.field(QStringLiteral("SubCapítulo")).setValue(sub);
            cap.field(QStringLiteral("SubSubCapítulo")).setValue(0);
            cap.field(QStringLiteral("Página")).setValue(0);
            cap.field(QStringLiteral("Tipo")).setValue(0);
            cap.field(QStringLiteral("AyudaRápida")).setValue(kind.quickHelp);
        }
        // Neither the own chapter nor the anchor was found, so there is nothing to write.
        if (!cap.isEditing())
            return;
        // The record's Orden numbers the chapter at the kind's level, and the record's name
        // becomes the title.
        cap.field(s(kind.numberField)).setValue(table.field(QStringLiteral("Orden")).value());
        cap.field(QStringLiteral("Título")).setValue(nombre);
        cap.post();
    } catch (const std::exception &) {
        cap.cancel();
        return;
    }
    // Links the record to the chapter table's current key after the post.
    table.field(QStringLiteral("IdCapítulo")).setValue(cap.currentKey());
}

void DataRules::financiacionBeforePost(PlanTable &t)
{
    // A Plazo below 1 means no instalments, so the instalment becomes zero money.
    const int plazo = t.field(QStringLiteral("Plazo")).asInt();
    if (plazo < 1) {
        t.field(QStringLiteral("Cuota")).setMoney(Money());
    } else if (t.field(QStringLiteral("IdTipoFinanciación")).asInt() == 1) {
        t.field(QStringLiteral("Cuota")).setMoney(LoanInstalmentAmount(plazo, Percent(t.field(QStringLiteral("Interés")).asDouble()),
                                                                       t.field(QStringLiteral("Importe")).asMoney()));
    } else {
        // Only loans are repaid in instalments.
        t.field(QStringLiteral("Plazo")).setValue(0);
        t.field(QStringLiteral("Interés")).setValue(0);
    }
    // Runs after term and instalment are set; a refused month still stops the whole post.
    refuseMonthBeyondPlan(t.field(QStringLiteral("Mes")));
}

// A month of a loan or investment falls within the plan's years.
void DataRules::refuseMonthBeyondPlan(const Field &month) const
{
    // Example: a 3-year plan allows months up to 36, so 37 is refused with the range 1 to 36 in
    // the message.
    const int lastMonth = m_dtm.AnosPlan() * 12;
    if (month.asInt() > lastMonth)
        refuse(outOfRangeMessage(fieldCaption(month), month.asInt(), ValueRange::of(1, lastMonth), m_dtm.country()));
}

void DataRules::inversionBeforePost(PlanTable &t)
{
    // An investment always has a kind: the balance sheet lists it under one.
    Field &kind = t.field(QStringLiteral("IdTipoInversión"));
    // An empty kind is filled with the default before the row is written.
    if (kind.isNull())
        kind.setValue(DefaultInvestmentKind);
    refuseMonthBeyondPlan(t.field(QStringLiteral("Mes")));
    // FormaPago counts months of payment. More than 12 is refused with a message that points to
    // the financing section.
    if (t.field(QStringLiteral("FormaPago")).asInt() > 12)
        refuse(QStringLiteral("La forma de pago debe ser un número de 1 a 12 meses.\r"
                              "Para pagar la inversión en un plazo mayor debe usar el apartado de financiación."));
    // Amortización is a percentage capped at 100.
    if (t.field(QStringLiteral("Amortización")).asDouble() > 100)
        refuse(QStringLiteral("La amortización máxima es del 100% que equivale a un año."));
}

void DataRules::attachAfterPost()
{
    Tdtm &d = m_dtm;
    d.tblPrecio->afterPost.add([this](PlanTable &t) {
        commonAfterPost(t);
        // A copy of the row; the sales upkeep below refreshes tables, and the price's values are
        // read from this copy throughout.
        const PlanRow price = *t.currentRow();
        m_dtm.EnsureEvolutionRows(*m_dtm.tblEvolucionPrecio, price.rowid, QStringLiteral("IdPrecio"));
        // A price of 0 or less means the product is not sold there.
        if (valueOf(t, price, QStringLiteral("Venta")).value<Money>() <= Money())
            deleteSalesOf(price);
        else
            createSalesOf(price);
    });
    d.tblVenta->afterPost.add([this](PlanTable &t) {
        commonAfterPost(t);
        m_dtm.EnsureEvolutionRows(*m_dtm.tblEvolucionVenta, t.currentKey(), QStringLiteral("IdVenta"));
    });
    d.tblDepartamento->afterPost.add([this](PlanTable &t) {
        commonAfterPost(t);
        m_dtm.EnsureEvolutionRows(*m_dtm.tblEvolPersonal, t.currentKey(), QStringLiteral("IdDepartamento"));
    });
    d.tblGasto->afterPost.add([this](PlanTable &t) {
        commonAfterPost(t);
        expenseUpkeep(t.currentKey());
    });
    d.tblFinanciacion->afterPost.add([this](PlanTable &t) {
        // A new loan gets its own schedule table.
        if (m_dtm.m_loanInserted && t.field(QStringLiteral("Plazo")).asInt() > 0)
            m_dtm.RebuildFinanceTables();
        // Cleared on every post, whatever was rebuilt, so the next edit of the same row is not
        // taken for an insert.
        m_dtm.m_loanInserted = false;
        commonAfterPost(t);
    });
    d.tblInversion->afterPost.add([this](PlanTable &t) {
        // Unlinking posts other investment rows, which fires this handler again; the flag keeps
        // those posts from starting another unlinking.
        if (!m_unlinkingGrants)
            unlinkGrantFromOthers(t.currentKey(), t.field(QStringLiteral("IdFinanciación")).value());
        commonAfterPost(t);
    });
    d.tblPosicion->afterPost.add([this](PlanTable &t) {
        commonAfterPost(t);
        // Only a newly inserted position gets staff rows; an edit leaves them as they are.
        if (m_dtm.m_positionInserted) {
            m_dtm.m_positionInserted = false;
            createStaffRows(t.field(QStringLiteral("IdDepartamento")).value(), t.currentKey());
        }
    });
}

// A grant pays for one investment at most: associating it with an investment takes it away from
// the others.
void DataRules::unlinkGrantFromOthers(qint64 inversion, const QVariant &financiacion)
{
    // No financing chosen, so there is nothing to unlink.
    if (financiacion.isNull())
        return;
    PlanTable &fin = *m_dtm.tblFinanciacion;
    const PlanRow *funding = fin.rowByKey(financiacion.toLongLong());
    // Only type 3 is unlinked. An unknown financing key, or any other type, may be shared by
    // several investments.
    if (!funding || valueOf(fin, *funding, QStringLiteral("IdTipoFinanciación")).toInt() != 3)
        return;
    PlanTable &inv = *m_dtm.tblInversion;
    const int idx = inv.def().fieldIndex(QStringLiteral("IdFinanciación"));
    QList<qint64> others;
    // Scans every row by absolute index, not just the current range. Keys are collected first
    // because the posts below change the table.
    for (int i = 0; i < inv.totalRowCount(); ++i) {
        const PlanRow *r = inv.rowAtAbsolute(i);
        if (r->rowid != inversion && !r->values.at(idx).isNull() && r->values.at(idx).toLongLong() == financiacion.toLongLong())
            others << r->rowid;
    }
    if (others.isEmpty())
        return;
    // Brings the investment table back to its position when the method leaves.
    SavedPosition keep(inv);
    m_unlinkingGrants = true;
    try {
        for (qint64 key : others) {
            if (inv.locateKey(key)) {
                // A located row goes through edit and post, so its own rules and notices run.
                inv.edit();
                inv.field(QStringLiteral("IdFinanciación")).clear();
                inv.post();
            } else {
                // Hidden by a window's range: the same change without the table object.
                Statement st = m_dtm.database().cached(QStringLiteral("UPDATE \"Inversión\" SET \"IdFinanciación\" = NULL WHERE rowid = ?"));
                st.bind(1, key);
                st.run();
                inv.refreshRows({key});
                m_dtm.DataChanged(inv);
            }
        }
    } catch (...) {
        // Cleared on failure too before rethrowing; otherwise later posts would never unlink
        // again.
        m_unlinkingGrants = false;
        throw;
    }
    m_unlinkingGrants = false;
}

void DataRules::expenseUpkeep(qint64 gasto)
{
    PlanTable &g = *m_dtm.tblGasto;
    PlanTable &evo = *m_dtm.tblEvolucionGasto;
    const PlanRow *row = g.rowByKey(gasto);
    if (!row)
        return;
    // An expense in group 1 keeps no evolution rows at all.
    if (valueOf(g, *row, QStringLiteral("IdGrupoGasto")).toInt() == 1) {
        m_dtm.DeleteWhere(evo, QStringLiteral("\"IdGasto\" = ?"), {gasto});
        return;
    }
    // Evolution years count the expense's own life from its first month: year b of it falls in
    // plan year b + c − 1, c being the plan year of that month. A single payment has none.
    const int first = (valueOf(g, *row, QStringLiteral("Mes")).toInt() - 1) / 12 + 1;
    const QVariant periodicidad = valueOf(g, *row, QStringLiteral("IdPeriodicidad"));
    // An empty periodicity counts as recurring; only 1 is the single payment.
    const bool recurring = periodicidad.isNull() || periodicidad.toInt() != 1;
    const int years = m_dtm.AnosPlan();

    // Maps each year to its rowids; when a year is not wanted, every row of it is deleted.
    QHash<int, QList<qint64>> have;
    {
        Statement st = m_dtm.database().cached(QStringLiteral("SELECT rowid, \"Año\" FROM \"EvoluciónGasto\" WHERE \"IdGasto\" = ?"));
        st.bind(1, gasto);
        while (st.step())
            have[int(st.int64(1))] << st.int64(0);
    }
    QList<qint64> changed;
    for (int b = 2; b <= years; ++b) {
        const bool wanted = recurring && years >= b + first - 1;
        if (wanted && !have.contains(b)) {
            Statement ins = m_dtm.database().cached(
                QStringLiteral("INSERT INTO \"EvoluciónGasto\" (\"IdGasto\", \"Año\", \"Porcentaje\") VALUES (?, ?, 0)"));
            ins.bind(1, gasto);
            ins.bind(2, b);
            ins.run();
            changed << m_dtm.database().lastInsertId();
        } else if (!wanted && have.contains(b)) {
            for (qint64 rowid : have.value(b)) {
                Statement del = m_dtm.database().cached(QStringLiteral("DELETE FROM \"EvoluciónGasto\" WHERE rowid = ?"));
                del.bind(1, rowid);
                del.run();
                changed << rowid;
            }
        }
    }
    // A single refresh covers every inserted and deleted rowid.
    evo.refreshRows(changed);
}

// Fills the years 2 to AnosPlan that the parent lacks with rows holding only the parent and the
// year, so other columns take their defaults. It returns the new rowids without refreshing;
// callers do that.
QList<qint64> DataRules::addMissingEvolutionRows(PlanTable &evolution, qint64 parent, const QString &parentField)
{
    // Table and column names are quoted as identifiers; the parent key and the years are bound.
    const QString table = q(evolution.name());
    const QString field = q(parentField);
    QSet<int> have;
    {
        Statement st = m_dtm.database().cached(QStringLiteral("SELECT \"Año\" FROM %1 WHERE %2 = ?").arg(table, field));
        st.bind(1, parent);
        while (st.step())
            have.insert(int(st.int64(0)));
    }
    QList<qint64> added;
    const int years = m_dtm.AnosPlan();
    for (int y = 2; y <= years; ++y) {
        if (have.contains(y))
            continue;
        Statement ins = m_dtm.database().cached(QStringLiteral("INSERT INTO %1 (%2, \"Año\") VALUES (?, ?)").arg(table, field));
        ins.bind(1, parent);
        ins.bind(2, y);
        ins.run();
        added << m_dtm.database().lastInsertId();
    }
    return added;
}

QList<qint64> DataRules::createSalesOf(const PlanRow &price)
{
    const PlanTable &precio = *m_dtm.tblPrecio;
    PlanTable &venta = *m_dtm.tblVenta;
    // When VentasPor is "1", sales exist for plan year 1 only; otherwise there is one row per plan
    // year.
    const int years = m_dtm.VentasPor() == QLatin1String("1") ? 1 : m_dtm.AnosPlan();
    const QString dim = m_dtm.PriceDimension();
    const QVariant product = valueOf(precio, price, QStringLiteral("IdProducto"));
    const QString dimField = QStringLiteral("Id") + dim;
    // With a price dimension, sales are also matched on its member. IS ? lets a null member match
    // rows whose member is null, where = would match none.
    const QVariant member = dim.isEmpty() ? QVariant() : valueOf(precio, price, dimField);

    QSet<int> have;
    {
        QString sql = QStringLiteral("SELECT \"Año\" FROM \"Venta\" WHERE \"IdProducto\" = ?");
        if (!dim.isEmpty())
            sql += QStringLiteral(" AND %1 IS ?").arg(q(dimField));
        Statement st = m_dtm.database().cached(sql);
        st.bind(1, product);
        if (!dim.isEmpty())
            st.bind(2, member);
        while (st.step())
            have.insert(int(st.int64(0)));
    }
    const QString insert = salesRowInsertSql(dim.isEmpty() ? QString() : dimField);
    QList<qint64> added;
    // Years already present are skipped, so posting a price again adds only the missing years.
    for (int year = 1; year <= years; ++year) {
        if (have.contains(year))
            continue;
        Statement ins = m_dtm.database().cached(insert);
        ins.bind(1, product);
        ins.bind(2, year);
        if (!dim.isEmpty())
            ins.bind(3, member);
        ins.run();
        added << m_dtm.database().lastInsertId();
    }
    // Nothing new means no refresh and no change notice.
    if (added.isEmpty())
        return added;
    venta.refreshRows(added);
    QList<qint64> evolution;
    // Each new sale gets growth rows for years 2 onward, and all of them are refreshed together.
    for (qint64 id : added)
        evolution << addMissingEvolutionRows(*m_dtm.tblEvolucionVenta, id, QStringLiteral("IdVenta"));
    m_dtm.tblEvolucionVenta->refreshRows(evolution);
    m_dtm.DataChanged(venta);
    return added;
}

void DataRules::deleteSalesOf(const PlanRow &price)
{
    const PlanTable &precio = *m_dtm.tblPrecio;
    PlanTable &venta = *m_dtm.tblVenta;
    // Held while the sales and their growth rows are deleted.
    UpdatesSuspended quiet(venta);
    const QString dim = m_dtm.PriceDimension();
    const QVariant product = valueOf(precio, price, QStringLiteral("IdProducto"));
    if (dim.isEmpty()) {
        deleteSalesWhere(QStringLiteral("\"IdProducto\" = ?"), {product});
    } else {
        const QString dimField = QStringLiteral("Id") + dim;
        deleteSalesWhere(QStringLiteral("\"IdProducto\" = ? AND %1 IS ?").arg(q(dimField)),
                         {product, valueOf(precio, price, dimField)});
    }
}

void DataRules::deleteSalesWhere(const QString &condition, const QVariantList &params)
{
    // The growth rows of those sales go with them.
    m_dtm.DeleteWhere(*m_dtm.tblEvolucionVenta,
                      QStringLiteral("\"IdVenta\" IN (SELECT \"IdVenta\" FROM \"Venta\" WHERE %1)").arg(condition), params);
    // Runs after the growth rows, because their condition selects sales from Venta; deleting the
    // sales first would leave those rows behind.
    m_dtm.DeleteWhere(*m_dtm.tblVenta, condition, params);
}

void DataRules::deleteMemberPricesAndSales(PlanTable &members, const PlanRow &row)
{
    Tdtm &d = m_dtm;
    // The member's key column in Precio and Venta is "Id" followed by the member table's name.
    const QString field = QStringLiteral("Id") + members.name();
    const qint64 key = row.rowid;
    const QString where = QStringLiteral("%1 = ?").arg(q(field));
    const auto count = [&](const QString &table) {
        Statement s = d.database().cached(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(q(table), where));
        s.bind(1, key);
        return s.step() ? s.int64(0) : 0;
    };
    // A member with no price and no sale is deleted without a question.
    if (count(QStringLiteral("Precio")) == 0 && count(QStringLiteral("Venta")) == 0)
        return;
    const QString name = valueOf(members, row, QStringLiteral("Nombre")).toString();
    const QString what = &members == d.tblCanal ? QStringLiteral("El canal «%1»")
                         : &members == d.tblZona ? QStringLiteral("La zona «%1»")
                                                 : QStringLiteral("El segmento «%1»");
    // Answering no cancels the member's deletion through SilentAbort.
    if (!d.messages().AskYesNo(QStringLiteral("Confirmar"),
                               what.arg(name) + QStringLiteral(" tiene precios y ventas."),
                               QStringLiteral("Si lo elimina se eliminarán también sus precios y sus ventas. "
                                              "¿Desea continuar?")))
        throw SilentAbort();
    // Prices go one by one, each with its cascade of costs, growth rows and sales; the member's
    // remaining sales then go directly.
    deleteRowsWhere(*d.tblPrecio, field, key, true);
    deleteSalesWhere(where, {key});
}

void DataRules::createStaffRows(const QVariant &department, qint64 position)
{
    PlanTable &personal = *m_dtm.tblPersonal;
    // With PersonalAnual there is one row per plan year, otherwise only year 1.
    const int years = m_dtm.PersonalAnual() ? m_dtm.AnosPlan() : 1;
    QSet<int> have;
    {
        // IS ? matches a null department as well.
        Statement st = m_dtm.database().cached(
            QStringLiteral("SELECT \"Año\" FROM \"Personal\" WHERE \"IdPosición\" = ? AND \"IdDepartamento\" IS ?"));
        st.bind(1, position);
        st.bind(2, department);
        while (st.step())
            have.insert(int(st.int64(0)));
    }
    QList<qint64> added;
    for (int year = 1; year <= years; ++year) {
        if (have.contains(year))
            continue;
        Statement ins = m_dtm.database().cached(
            QStringLiteral("INSERT INTO \"Personal\" (\"IdDepartamento\", \"IdPosición\", \"Año\", "
                           "\"Mes1\", \"Mes2\", \"Mes3\", \"Mes4\", \"Mes5\", \"Mes6\", \"Mes7\", \"Mes8\", \"Mes9\", "
                           "\"Mes10\", \"Mes11\", \"Mes12\") VALUES (?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
        ins.bind(1, department);
        ins.bind(2, position);
        ins.bind(3, year);
        ins.run();
        added << m_dtm.database().lastInsertId();
    }
    if (added.isEmpty())
        return;
    personal.refreshRows(added);
    m_dtm.DataChanged(personal);
}

void DataRules::attachDeletes()
{
    // Every table gets both handlers; beforeDeleteRow and afterDeleteRow pick the cascade by
    // table.
    for (PlanTable *t : m_dtm.tables()) {
        t->beforeDelete.add([this](PlanTable &t) {
            if (const PlanRow *row = t.currentRow()) {
                // A copy of the row is passed on, so the cascade does not depend on the table's
                // current row while it changes other tables.
                const PlanRow copy = *row;
                beforeDeleteRow(t, copy);
            }
        });
        t->afterDelete.add([this](PlanTable &t) { afterDeleteRow(t); });
    }
}

// Deletes one row by SQL with the same before and after steps a delete through the table gets. A
// key not in the table does nothing.
void DataRules::deleteRow(PlanTable &table, qint64 key)
{
    const PlanRow *found = table.rowByKey(key);
    if (!found)
        return;
    const PlanRow row = *found;
    beforeDeleteRow(table, row);
    Statement del = m_dtm.database().cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(q(table.name())));
    del.bind(1, key);
    del.run();
    // The table object drops the row before afterDeleteRow rebuilds and notifies.
    table.refreshRows({key});
    afterDeleteRow(table);
}

// Deletes, one by one and each with its own cascade, the rows whose field holds the value.
void DataRules::deleteRowsWhere(PlanTable &table, const QString &field, const QVariant &value, bool firstWhenGone)
{
    const int idx = table.def().fieldIndex(field);
    QList<qint64> keys;
    // Keys are collected first, since each deleteRow removes a row and would shift the absolute
    // indices.
    for (int i = 0; i < table.totalRowCount(); ++i) {
        const QVariant &v = table.rowAtAbsolute(i)->values.at(idx);
        // Compared as integers; null fields never match.
        if (!v.isNull() && v.toLongLong() == value.toLongLong())
            keys << table.rowAtAbsolute(i)->rowid;
    }
    if (keys.isEmpty())
        return;
    const qint64 current = table.currentKey();
    {
        UpdatesSuspended quiet(table);
        for (qint64 key : keys)
            deleteRow(table, key);
    }
    // If the row that was current is gone and the table is not editing, the table moves to its
    // first row. A current key of 0 skips this.
    if (firstWhenGone && current && !table.rowByKey(current) && !table.isEditing())
        table.first();
}

// Deletes the chapter the record owns, with its own cascade; a record without one leaves the
// chapters alone.
void DataRules::deleteChapterOf(PlanTable &table, const PlanRow &row)
{
    const QVariant chapter = valueOf(table, row, QStringLiteral("IdCapítulo"));
    if (!chapter.isNull())
        deleteRow(*m_dtm.tblCapitulo, chapter.toLongLong());
}

void DataRules::beforeDeleteRow(PlanTable &t, const PlanRow &row)
{
    Tdtm &d = m_dtm;
    const qint64 key = row.rowid;
    // A product takes its prices, each with its own cascade, then its sales and its chapter.
    if (&t == d.tblProducto) {
        deleteRowsWhere(*d.tblPrecio, QStringLiteral("IdProducto"), key, false);
        deleteRowsWhere(*d.tblVenta, QStringLiteral("IdProducto"), key, false);
        deleteChapterOf(t, row);
    } else if (&t == d.tblSegmento || &t == d.tblCanal) {
        deleteMemberPricesAndSales(t, row);
        deleteChapterOf(t, row);
    } else if (&t == d.tblZona) {
        // Zones own no chapter, so only their prices and sales go.
        deleteMemberPricesAndSales(t, row);
    } else if (&t == d.tblPrecio) {
        d.DeleteWhere(*d.tblCoste, QStringLiteral("\"IdPrecio\" = ?"), {key});
        d.DeleteWhere(*d.tblEvolucionPrecio, QStringLiteral("\"IdPrecio\" = ?"), {key});
        // The sales of the price's product and member go as well, with their growth rows.
        deleteSalesOf(row);
    } else if (&t == d.tblVenta) {
        d.DeleteWhere(*d.tblEvolucionVenta, QStringLiteral("\"IdVenta\" = ?"), {key});
    } else if (&t == d.tblGasto) {
        d.DeleteWhere(*d.tblEvolucionGasto, QStringLiteral("\"IdGasto\" = ?"), {key});
    } else if (&t == d.tblGrupoGasto) {
        // Refused before anything is deleted; any other group takes its expenses one by one.
        if (key == 1)
            refuse(QStringLiteral("Este grupo de gasto no se puede modificar ni borrar"));
        deleteRowsWhere(*d.tblGasto, QStringLiteral("IdGrupoGasto"), key, true);
    } else if (&t == d.tblDepartamento) {
        // Departments drop staff, positions and staff growth directly, without per-row cascades.
        for (PlanTable *detail : {d.tblPersonal, d.tblPosicion, d.tblEvolPersonal})
            d.DeleteWhere(*detail, QStringLiteral("\"IdDepartamento\" = ?"), {key});
    } else if (&t == d.tblPosicion) {
        deleteRowsWhere(*d.tblPersonal, QStringLiteral("IdPosición"), key, true);
    } else if (&t == d.tblFinanciacion) {
        // Recorded here because afterDeleteRow runs once the row is gone; only a loan with
        // instalments needs its tables rebuilt.
        d.m_deletedLoan = valueOf(t, row, QStringLiteral("Plazo")).toInt() > 0;
    }
}

void DataRules::afterDeleteRow(PlanTable &t)
{
    Tdtm &d = m_dtm;
    // Bookkeeping tables get no rebuild and no change notice.
    if (&t == d.tblVersion || &t == d.tblTipoInversion || &t == d.tblFont)
        return;
    // The per-loan and per-investment result tables follow the rows.
    if ((&t == d.tblFinanciacion && d.m_deletedLoan) || &t == d.tblInversion)
        d.RebuildFinanceTables();
    // Cleared after every Financiación delete, so the flag never carries over to the next one.
    if (&t == d.tblFinanciacion)
        d.m_deletedLoan = false;
    d.DataChanged(t);
}

void DataRules::attachDerivedFields()
{
    Tdtm &d = m_dtm;
    PlanTable &fin = *d.tblFinanciacion;
    // Field positions are looked up once; the calculators get a row's raw values and index into
    // them.
    const int plazo = fin.def().fieldIndex(QStringLiteral("Plazo"));
    const int interes = fin.def().fieldIndex(QStringLiteral("Interés"));
    const int importe = fin.def().fieldIndex(QStringLiteral("Importe"));
    const int mes = fin.def().fieldIndex(QStringLiteral("Mes"));
    fin.field(QStringLiteral("TotalInt")).setCalculator([=](const PlanTable &, const QVariantList &v) {
        // With no term there is no interest, so the total is zero money.
        const int n = v.at(plazo).toInt();
        if (n <= 0)
            return QVariant::fromValue(Money());
        return QVariant::fromValue(LoanTotalInterest(n, Percent(v.at(interes).toDouble()), v.at(importe).value<Money>()));
    });
    // Month and year of the last instalment, in the calendar year it really falls in.
    fin.field(QStringLiteral("UltPago")).setCalculator([=, this](const PlanTable &, const QVariantList &v) {
        const int n = v.at(plazo).toInt();
        // Example: a first payment in month 3 with 24 instalments ends in plan month 26. With no
        // term, or a last month below 1, the field shows empty.
        const int last = v.at(mes).toInt() + n - 1;
        if (n <= 0 || last < 1)
            return QVariant(QString());
        return QVariant(MonthLabelLong(last, m_dtm.Calendar()));
    });

    // Plan years shown as the calendar year when the plan starts in January, else as "2º".
    for (PlanTable *t : {d.tblEvolucionPrecio, d.tblEvolucionVenta, d.tblEvolPersonal}) {
        t->field(QStringLiteral("Año")).setDisplayTextFunction([this](const QVariant &v) {
            return v.isNull() ? QString() : YearLabel(v.toInt(), m_dtm.Calendar());
        });
    }
}

QString salesRowInsertSql(const QString &dimensionField)
{
    // Columns and values stay parallel: product, year and the optional dimension member take
    // placeholders, and the twelve months take a literal 0. With "IdCanal" the statement has three
    // placeholders, bound in that order.
    QStringList columns = {q(QStringLiteral("IdProducto")), q(QStringLiteral("Año"))};
    QStringList marks = {QStringLiteral("?"), QStringLiteral("?")};
    if (!dimensionField.isEmpty()) {
        columns << q(dimensionField);
        marks << QStringLiteral("?");
    }
    for (int m = 1; m <= 12; ++m) {
        columns << q(QStringLiteral("Mes%1").arg(m));
        marks << QStringLiteral("0");
    }
    return QStringLiteral("INSERT INTO \"Venta\" (%1) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace veltaro
