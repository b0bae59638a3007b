/*
 * Implements PlanFixture. The constructor opens a new plan, copying the build country's template
 * when another country is asked for. It then turns off synchronous writes and overwrites the
 * company settings. Each add… method assembles column/value pairs for insert, which builds a
 * parameterised INSERT and returns the last insert id. Money is bound as its raw integer through
 * bindable. setCompany caches PreciosPor so that addPrice and addSales can add the dimension's key
 * column, so PreciosPor must be set before those calls.
 */
#include "planfixture.h"

#include "loanpayment.h"
#include "schema.h"
#include "sqlitedb.h"
#include "tfrmfile.h"

#include <QtTest>

namespace veltaro::test {

namespace {

// Money is bound as its raw qint64; every other value, an invalid QVariant included, passes
// through unchanged.
QVariant bindable(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return QVariant(qint64(value.value<Money>().raw()));
    return value;
}

QVariant raw(Money m)
{
    return QVariant(qint64(m.raw()));
}

// An empty optional becomes an invalid QVariant, which insert binds as NULL, leaving the column
// empty.
QVariant optional(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// A new plan of the country. The build ships its own country's template: a plan of the other
// country is a copy of it that says it is one.
bool openNewPlan(TestPlan &plan, Country country)
{
    if (country == buildCountry())
        return plan.newPlan();
    // The copy is saved to a file named by plan.path and then opened in plan itself.
    const QString path = plan.path(QStringLiteral("otro-pais.vtx"));
    {
        // own is scoped to this block, so it is gone before plan opens the saved copy.
        TestPlan own(buildCountry());
        if (!own.newPlan())
            return false;
        // Only the Versión.Archivo stamp changes, set to the other country's current format; the
        // rest of the data stays the build country's.
        own.dtm->execSql(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = ?"), {currentFileVersion(country == Country::MX)});
        own.ui.saveName = path;
        if (!own.file->SavePlanAs())
            return false;
    }
    return plan.file->OpenFile(path);
}

} // namespace

PlanFixture::PlanFixture(Country country) : m_plan(country)
{
    if (!openNewPlan(m_plan, country))
        qFatal("PlanFixture: no se puede abrir la plantilla %s", qPrintable(TestPlan::templatePath()));
    // A test plan is thrown away: waiting for the disk after every row only slows tests down.
    db().exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // Going through setCompany also resets m_preciosPor to empty, so dimensionKey starts with no
    // price dimension.
    setCompany({{QStringLiteral("Mes"), 1},
                {QStringLiteral("Año"), 2027},
                {QStringLiteral("AñosPlan"), 3},
                {QStringLiteral("PagasExtra"), 0},
                {QStringLiteral("SSEmpresa"), 0.0},
                {QStringLiteral("IRPF"), 0.0},
                {QStringLiteral("ImpuestoSociedad"), 0.0},
                {QStringLiteral("GastosFinancieros"), 0.0},
                {QStringLiteral("IVA"), 21.0},
                {QStringLiteral("BeneficioRepartir"), 0.0},
                {QStringLiteral("EvoluciónSueldos"), 0.0},
                {QStringLiteral("PreciosPor"), QString()},
                {QStringLiteral("VentasPor"), QStringLiteral("1")},
                {QStringLiteral("PersonalAnual"), false},
                {QStringLiteral("DecimalesUnidades"), 0},
                {QStringLiteral("DecimalesMoneda"), 0},
                {QStringLiteral("SimboloMoneda"), false},
                {QStringLiteral("DevMensualIVA"), false}});
}

PlanFixture &PlanFixture::setCompany(std::initializer_list<QPair<QString, QVariant>> fields)
{
    for (const auto &f : fields) {
        // The column name is quoted into the text and the value is bound; with no WHERE clause the
        // UPDATE writes every Empresa row.
        exec(QStringLiteral("UPDATE Empresa SET %1 = ?").arg(Database::quoted(f.first)), {bindable(f.second)});
        // dimensionKey reads this cache, not the table, so a PreciosPor changed through exec is
        // not seen.
        if (f.first == QLatin1String("PreciosPor"))
            m_preciosPor = f.second.toString();
    }
    return *this;
}

QString PlanFixture::dimensionKey() const
{
    // Only the first letter counts, in either case: "canal" and "C" both give IdCanal, while empty
    // text or any other letter gives no key.
    const QString first = m_preciosPor.left(1).toUpper();
    if (first == QLatin1String("C"))
        return QStringLiteral("IdCanal");
    if (first == QLatin1String("S"))
        return QStringLiteral("IdSegmento");
    if (first == QLatin1String("Z"))
        return QStringLiteral("IdZona");
    return {};
}

qint64 PlanFixture::addProduct(const Product &p)
{
    // An orden of 0 or less takes the next place, and m_nextOrder only grows. For example, a
    // default, then an explicit 5, then a default give 1, 5 and 6.
    const int orden = p.orden > 0 ? p.orden : m_nextOrder;
    m_nextOrder = std::max(m_nextOrder, orden + 1);
    return insert(QStringLiteral("Producto"), {{QStringLiteral("Nombre"), p.name},
                                                {QStringLiteral("EnImportes"), p.enImportes},
                                                {QStringLiteral("Orden"), orden},
                                                {QStringLiteral("Valor"), raw(p.valor)},
                                                {QStringLiteral("VarAnual"), p.varAnual}});
}

qint64 PlanFixture::addMember(const QString &table, const QString &name)
{
    // The next Orden is read from the table itself as MAX + 1; COALESCE makes an empty table start
    // at 1.
    Statement s = db().prepare(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) + 1 FROM %1").arg(Database::quoted(table)));
    s.step();
    const qint64 orden = s.int64(0);
    return insert(table, {{QStringLiteral("Nombre"), name}, {QStringLiteral("Orden"), orden}});
}

qint64 PlanFixture::addPrice(const Price &p)
{
    QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("IdProducto"), p.product},
        {QStringLiteral("Compra"), raw(p.compra)},
        {QStringLiteral("Venta"), raw(p.venta)},
        {QStringLiteral("IVA"), p.iva},
        {QStringLiteral("StockInicial"), p.stockInicial},
        {QStringLiteral("PeriodoPago"), p.periodoPago},
        {QStringLiteral("PeriodoCobro"), p.periodoCobro},
        {QStringLiteral("PerMedAlmacen"), p.perMedAlmacen}};
    // The member goes into the column of the plan's dimension; when there is no dimension, member
    // is dropped.
    if (!dimensionKey().isEmpty())
        values.append({dimensionKey(), p.member});
    return insert(QStringLiteral("Precio"), values);
}

qint64 PlanFixture::addCost(qint64 price, Money importe, const QString &name)
{
    return insert(QStringLiteral("Coste"), {{QStringLiteral("IdPrecio"), price},
                                             {QStringLiteral("Nombre"), name},
                                             {QStringLiteral("Importe"), raw(importe)}});
}

qint64 PlanFixture::addPriceEvolution(qint64 price, int year, double priceChange, double marginChange)
{
    return insert(QStringLiteral("EvoluciónPrecio"), {{QStringLiteral("IdPrecio"), price},
                                                       {QStringLiteral("Año"), year},
                                                       {QStringLiteral("Procentaje"), priceChange},
                                                       {QStringLiteral("PorcentajeMargenBruto"), marginChange}});
}

qint64 PlanFixture::addSales(const Sales &s)
{
    QList<QPair<QString, QVariant>> values = {{QStringLiteral("IdProducto"), s.product},
                                              {QStringLiteral("Año"), s.year}};
    // Columns Mes1 to Mes12 take months[0] to months[11].
    for (int k = 0; k < 12; ++k)
        values.append({QStringLiteral("Mes%1").arg(k + 1), s.months[size_t(k)]});
    if (!dimensionKey().isEmpty())
        values.append({dimensionKey(), s.member});
    return insert(QStringLiteral("Venta"), values);
}

qint64 PlanFixture::addSalesEvolution(qint64 venta, int year, double percent)
{
    return insert(QStringLiteral("EvoluciónVenta"), {{QStringLiteral("IdVenta"), venta},
                                                      {QStringLiteral("Año"), year},
                                                      {QStringLiteral("Porcentaje"), percent}});
}

qint64 PlanFixture::addExpenseGroup(const QString &name)
{
    return insert(QStringLiteral("GrupoGasto"), {{QStringLiteral("Nombre"), name}});
}

qint64 PlanFixture::addExpense(const Expense &e)
{
    return insert(QStringLiteral("Gasto"), {{QStringLiteral("IdGrupoGasto"), e.group},
                                             {QStringLiteral("IdPeriodicidad"), e.periodicidad},
                                             {QStringLiteral("Nombre"), e.name},
                                             {QStringLiteral("Importe"), raw(e.importe)},
                                             {QStringLiteral("IVA"), e.iva},
                                             {QStringLiteral("Mes"), e.mes},
                                             {QStringLiteral("PlazoPago"), e.plazoPago}});
}

qint64 PlanFixture::addExpenseEvolution(qint64 expense, int year, double percent)
{
    return insert(QStringLiteral("EvoluciónGasto"), {{QStringLiteral("IdGasto"), expense},
                                                      {QStringLiteral("Año"), year},
                                                      {QStringLiteral("Porcentaje"), percent}});
}

qint64 PlanFixture::addDepartment(const QString &name)
{
    return insert(QStringLiteral("Departamento"), {{QStringLiteral("Nombre"), name}});
}

qint64 PlanFixture::addPosition(const Position &p)
{
    return insert(QStringLiteral("Posición"), {{QStringLiteral("IdDepartamento"), p.department},
                                                {QStringLiteral("Nombre"), p.name},
                                                {QStringLiteral("SueldoBruto"), raw(p.sueldo)},
                                                {QStringLiteral("SSEmpresa"), optional(p.ss)},
                                                {QStringLiteral("IRPF"), optional(p.irpf)}});
}

qint64 PlanFixture::addStaff(const Staff &s)
{
    Statement q = db().prepare(QStringLiteral("SELECT IdDepartamento FROM Posición WHERE IdPosición = ?"));
    q.bind(1, s.position);
    // A position that does not exist gives department 0 instead of failing.
    const qint64 department = q.step() ? q.int64(0) : 0;
    QList<QPair<QString, QVariant>> values = {{QStringLiteral("IdDepartamento"), department},
                                              {QStringLiteral("IdPosición"), s.position},
                                              {QStringLiteral("Año"), s.year}};
    for (int k = 0; k < 12; ++k)
        values.append({QStringLiteral("Mes%1").arg(k + 1), s.months[size_t(k)]});
    return insert(QStringLiteral("Personal"), values);
}

qint64 PlanFixture::addStaffEvolution(qint64 department, int year, double percent)
{
    return insert(QStringLiteral("EvoluciónPersonal"), {{QStringLiteral("IdDepartamento"), department},
                                                         {QStringLiteral("Año"), year},
                                                         {QStringLiteral("Porcentaje"), percent}});
}

qint64 PlanFixture::addFunding(const Funding &f)
{
    // Only loans keep instalments; the instalment is the one the data rules store.
    const bool loan = f.tipo == 1;
    const int plazo = loan ? f.plazo : 0;
    const double interes = loan ? f.interes : 0;
    // A non-loan always has plazo 0 and so a zero Cuota, as does a loan with no instalments;
    // otherwise Cuota comes from LoanInstalmentAmount with the yearly percent.
    const Money cuota = plazo < 1 ? Money() : LoanInstalmentAmount(plazo, Percent(interes), f.importe);
    return insert(QStringLiteral("Financiación"), {{QStringLiteral("IdTipoFinanciación"), f.tipo},
                                                    {QStringLiteral("Concepto"), f.concepto},
                                                    {QStringLiteral("Importe"), raw(f.importe)},
                                                    {QStringLiteral("Mes"), f.mes},
                                                    {QStringLiteral("Plazo"), plazo},
                                                    {QStringLiteral("Interés"), interes},
                                                    {QStringLiteral("Cuota"), raw(cuota)}});
}

qint64 PlanFixture::addInvestment(const Investment &i)
{
    // financiacion 0 is bound as NULL, so the investment links to no funding row.
    return insert(QStringLiteral("Inversión"), {{QStringLiteral("IdTipoInversión"), i.tipo},
                                                 {QStringLiteral("Concepto"), i.concepto},
                                                 {QStringLiteral("Importe"), raw(i.importe)},
                                                 {QStringLiteral("IVA"), i.iva},
                                                 {QStringLiteral("Mes"), i.mes},
                                                 {QStringLiteral("FormaPago"), i.formaPago},
                                                 {QStringLiteral("Amortización"), i.amortizacion},
                                                 {QStringLiteral("IdFinanciación"),
                                                  i.financiacion ? QVariant(i.financiacion) : QVariant()}});
}

qint64 PlanFixture::insert(const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    // Columns, placeholders and parameters are built in step so the n-th ? binds the n-th value;
    // two pairs give (a, b) VALUES (?, ?).
    QStringList columns, marks;
    QVariantList params;
    for (const auto &v : values) {
        columns << Database::quoted(v.first);
        marks << QStringLiteral("?");
        params << bindable(v.second);
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(Database::quoted(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         params);
    // Read straight after the INSERT, so it is this row's identity.
    return db().lastInsertId();
}

void PlanFixture::exec(const QString &sql, const QVariantList &params)
{
    dtm().execSql(sql, params);
}

void PlanFixture::reread()
{
    // Only tables already open are refreshed; closed ones are left alone.
    for (PlanTable *t : dtm().tables())
        if (t->isOpen())
            t->refresh();
}

// A text that Money::parse rejects stops the test at once instead of yielding a zero amount.
Money PlanFixture::money(const char *text)
{
    Money m;
    if (!Money::parse(QString::fromUtf8(text), &m))
        qFatal("PlanFixture: importe no válido: %s", text);
    return m;
}

// The same value in all twelve months; for example, each(100) means 100 every month.
std::array<qint64, 12> PlanFixture::each(qint64 value)
{
    std::array<qint64, 12> months;
    months.fill(value);
    return months;
}

} // namespace veltaro::test
