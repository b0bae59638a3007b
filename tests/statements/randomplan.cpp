/*
 * Builds a random but reproducible business plan inside a PlanFixture for the statements' tests,
 * and counts what it built in a RandomPlanSummary. Every random value comes from one Draw, which
 * is seeded from the options, so a given seed always replays the same sequence. Adding, removing
 * or reordering any draw therefore changes the plan each seed produces. The company settings are
 * written first, and then products, prices and sales, expenses, staff, funding and investments.
 * The fixture is reread before the final step, which may delete a dimension member through the
 * plan's tables.
 */
#include "randomplan.h"

#include "tdtm.h"

#include <QRandomGenerator>

namespace veltaro::test {

// The third placeholder is empty when the plan has no price dimension, and the last one joins the
// two optional flags.
QString RandomPlanSummary::describe() const
{
    return QStringLiteral("%1 años, %2 líneas de venta%3, %4 gastos, %5 filas de personal, %6 préstamos, "
                          "%7 inversiones, %8 subvenciones%9")
        .arg(years)
        .arg(salesLines)
        .arg(dimension.isEmpty() ? QString() : QStringLiteral(" por ") + dimension)
        .arg(expenses)
        .arg(staffRows)
        .arg(loans)
        .arg(investments)
        .arg(grants)
        .arg(QString(large ? QStringLiteral(", importes grandes") : QString())
             + (deletedMembers ? QStringLiteral(", un miembro borrado") : QString()));
}

namespace {

// Wraps a seeded QRandomGenerator. Its bounds are inclusive at both ends.
class Draw
{
public:
    explicit Draw(quint32 seed) : m_rng(seed) {}
    // bounded's upper limit is exclusive, so high + 1 is passed; between(1, 3) yields 1, 2 or 3.
    int between(int low, int high) { return int(m_rng.bounded(low, high + 1)); }
    // chance(25) is true when the draw falls in 1..25 out of 100.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // The index is uniform over the array, so a value listed twice is picked twice as often. The
    // zeros in payDays are an example.
    template <typename T, size_t N>
    T pick(const T (&values)[N]) { return values[size_t(between(0, int(N) - 1))]; }
    // An amount with cents, between low and high units.
    Money amount(int low, int high) { return Money::fromRaw(qint64(between(low, high)) * 10000 + between(0, 99) * 100); }

private:
    QRandomGenerator m_rng;
};

} // namespace

RandomPlanSummary FillRandomPlan(PlanFixture &f, const RandomPlanOptions &options)
{
    Draw d(options.seed);
    RandomPlanSummary summary;
    // A non-positive option is treated as 0, and the number of years is then drawn.
    const int years = options.years > 0 ? options.years : d.between(1, 5);
    // One plan in ten with amounts near the limits of the fields (10¹² in currency units).
    const bool large = d.chance(10);
    summary.large = large;
    // In large plans every amount is multiplied by ten million, so 3000 units become 3×10¹⁰.
    auto amount = [&](int low, int high) {
        const Money a = d.amount(low, high);
        return large ? Money::fromRaw(a.raw() * 10000000) : a;
    };
    const int months = 12 * years;
    // A scale below 1 is clamped to 1.
    const int scale = std::max(1, options.scale);
    summary.years = years;

    // The empty entry means no price dimension, which happens one draw in four.
    const char *const dimensions[] = {"", "C", "S", "Z"};
    const QString preciosPor = QString::fromLatin1(d.pick(dimensions));
    const bool byGrowth = d.chance(50);
    const bool staffPerYear = d.chance(50);
    const double vatRates[] = {4.0, 10.0, 21.0};
    // byGrowth decides both VentasPor and, later, whether sales are entered once with growth rows
    // or once per year.
    f.setCompany({{QStringLiteral("AñosPlan"), years},
                  {QStringLiteral("Mes"), d.between(1, 12)},
                  {QStringLiteral("PreciosPor"), preciosPor},
                  {QStringLiteral("VentasPor"), byGrowth ? QStringLiteral("1") : QStringLiteral("5")},
                  {QStringLiteral("PersonalAnual"), staffPerYear},
                  {QStringLiteral("PagasExtra"), d.between(0, 3)},
                  {QStringLiteral("SSEmpresa"), d.chance(80) ? 30.0 : 0.0},
                  {QStringLiteral("IRPF"), d.chance(80) ? 15.0 : 0.0},
                  {QStringLiteral("ImpuestoSociedad"), d.chance(75) ? 25.0 : 0.0},
                  {QStringLiteral("BeneficioRepartir"), d.chance(50) ? 40.0 : 0.0},
                  {QStringLiteral("GastosFinancieros"), d.chance(50) ? 1.5 : 0.0},
                  {QStringLiteral("EvoluciónSueldos"), d.chance(50) ? 3.0 : 0.0},
                  {QStringLiteral("DevMensualIVA"), d.chance(30)},
                  {QStringLiteral("DecimalesMoneda"), d.chance(50) ? 2 : 0},
                  {QStringLiteral("DecimalesUnidades"), d.chance(30) ? 2 : 0},
                  {QStringLiteral("SimboloMoneda"), d.chance(50)}});

    // Members of the price dimension.
    QString dimensionTable;
    // Without a dimension, dimensionTable stays empty, members stays empty and no member rows are
    // made.
    if (preciosPor == QLatin1String("C"))
        dimensionTable = QStringLiteral("Canal");
    else if (preciosPor == QLatin1String("S"))
        dimensionTable = QStringLiteral("Segmento");
    else if (preciosPor == QLatin1String("Z"))
        dimensionTable = QStringLiteral("Zona");
    summary.dimension = dimensionTable;
    std::vector<qint64> members;
    // The loop bound is drawn again at every check, so the count is not uniform over 1 to 3.
    if (!dimensionTable.isEmpty())
        for (int i = 1; i <= d.between(1, 3); ++i)
            members.push_back(f.addMember(dimensionTable, QStringLiteral("%1 %2").arg(dimensionTable).arg(i)));

    // A value of 400 days runs past a year. The stock period takes it modulo 100, so 400 becomes 0
    // there.
    const int payDays[] = {0, 0, 30, 45, 60, 90, 400};
    const int products = scale * d.between(1, 4);
    for (int p = 1; p <= products; ++p) {
        PlanFixture::Product product;
        // Names are not unique: a product may take the name of the one before.
        product.name = QStringLiteral("Producto %1").arg(p > 1 && d.chance(25) ? p - 1 : p);
        product.enImportes = d.chance(20);
        product.valor = d.chance(50) ? d.amount(1000, 50000) : Money();
        product.varAnual = d.between(-5, 15);
        const qint64 id = f.addProduct(product);
        // Without a dimension, each product gets one line with member 0.
        const std::vector<qint64> lineMembers = members.empty() ? std::vector<qint64>{0} : members;
        for (qint64 member : lineMembers) {
            // With a dimension, each member is skipped one time in four, so a product may end up
            // with no prices.
            if (!members.empty() && d.chance(25))
                continue;
            PlanFixture::Price price;
            price.product = id;
            price.member = member;
            // In one line in ten the sale price is zero.
            price.venta = d.chance(10) ? Money() : amount(5, 200);
            // The purchase price is 20 to 80 percent of the sale price. For example, raw 1,000,000
            // becomes 10,000 × 50 = 500,000.
            price.compra = Money::fromRaw(price.venta.raw() / 100 * d.between(20, 80));
            price.iva = d.pick(vatRates);
            price.stockInicial = d.chance(50) ? d.between(0, 200) : 0;
            price.periodoPago = d.pick(payDays);
            price.periodoCobro = d.pick(payDays);
            price.perMedAlmacen = d.pick(payDays) % 100;
            const qint64 priceId = f.addPrice(price);
            // When a cost is added, it is a tenth of the purchase price.
            if (d.chance(30))
                f.addCost(priceId, Money::fromRaw(price.compra.raw() / 10));
            for (int y = 2; y <= years; ++y)
                f.addPriceEvolution(priceId, y, d.between(-2, 6), d.chance(30) ? d.between(-3, 3) : 0);
            // With growth, only year 1 has months, and growth rows from year 2 carry them forward.
            // Per year, each year has its own row, and its evolution rows are 0.
            for (int y = 1; y <= (byGrowth ? 1 : years); ++y) {
                PlanFixture::Sales sales;
                sales.product = id;
                sales.member = member;
                sales.year = y;
                for (qint64 &m : sales.months)
                    m = product.enImportes ? d.between(0, 5000) : d.between(0, 300);
                const qint64 venta = f.addSales(sales);
                for (int e = 2; e <= years; ++e)
                    f.addSalesEvolution(venta, e, byGrowth ? d.between(-10, 25) : 0);
            }
            // This counts price lines, not sales rows.
            ++summary.salesLines;
        }
    }

    // Expenses: incorporation expenses in the first year, and others of every periodicity.
    const int expenses = scale * d.between(2, 6);
    for (int i = 1; i <= expenses; ++i) {
        PlanFixture::Expense e;
        e.name = QStringLiteral("Gasto %1").arg(i);
        e.importe = amount(50, 3000);
        e.iva = d.chance(20) ? 0.0 : d.pick(vatRates);
        e.plazoPago = d.pick(payDays);
        // The first expense is always an incorporation expense: group 1, periodicity 1, in a month
        // of year one.
        if (i == 1 || d.chance(10)) {
            e.group = 1;
            e.periodicidad = 1;
            e.mes = d.between(1, 12);
        } else {
            e.group = d.between(2, 8);
            e.periodicidad = d.between(1, 8);
            // Other expenses can start in any month of the horizon.
            e.mes = d.between(1, months);
        }
        const qint64 id = f.addExpense(e);
        // For example, month 13 gives (12 / 12) + 1 = year 2.
        const int startYear = (e.mes - 1) / 12 + 1;
        // Evolution rows run only while b + startYear − 1 ≤ years. With 3 years and startYear 2,
        // only b = 2 is written.
        if (e.group != 1 && e.periodicidad != 1)
            for (int b = 2; b <= years && years >= b + startYear - 1; ++b)
                f.addExpenseEvolution(id, b, d.between(0, 8));
        ++summary.expenses;
    }

    // Staff in one or two departments.
    for (int dep = 1; dep <= d.between(0, 2) * scale; ++dep) {
        const qint64 department = f.addDepartment(QStringLiteral("Departamento %1").arg(dep));
        for (int y = 2; y <= years; ++y)
            f.addStaffEvolution(department, y, d.between(0, 5));
        // As with members, the bound is redrawn at each check.
        for (int pos = 1; pos <= d.between(1, 3); ++pos) {
            PlanFixture::Position position;
            position.department = department;
            position.name = QStringLiteral("Puesto %1.%2").arg(dep).arg(pos);
            position.sueldo = amount(1000, 3500);
            if (d.chance(30))
                position.ss = 28.0;
            if (d.chance(30))
                position.irpf = 12.0;
            const qint64 positionId = f.addPosition(position);
            // Without yearly staff, only a year 1 row exists per position.
            for (int y = 1; y <= (staffPerYear ? years : 1); ++y) {
                PlanFixture::Staff staff;
                staff.position = positionId;
                staff.year = y;
                for (qint64 &m : staff.months)
                    m = d.between(0, 3);
                f.addStaff(staff);
                ++summary.staffRows;
            }
        }
    }

    // Capital, loans and grants.
    PlanFixture::Funding capital;
    capital.tipo = 2;
    capital.concepto = QStringLiteral("Aportación de los socios");
    // In large plans the capital is exactly Money::MaxEntered units.
    capital.importe = large ? Money::fromUnits(Money::MaxEntered) : amount(5000, 60000);
    capital.mes = 1;
    f.addFunding(capital);
    // The increase reuses the same struct, so its type and amount match the first capital row;
    // only the concept and month change.
    if (d.chance(40)) {
        capital.concepto = QStringLiteral("Ampliación de capital");
        capital.mes = d.between(2, months);
        f.addFunding(capital);
    }
    // Terms of up to 120 months can run past a five-year horizon.
    const int terms[] = {6, 12, 36, 60, 120};
    const double rates[] = {0.0, 3.5, 6.25};
    for (int l = 1; l <= d.between(0, 2) * scale; ++l) {
        PlanFixture::Funding loan;
        loan.tipo = 1;
        loan.concepto = QStringLiteral("Préstamo %1").arg(l);
        loan.importe = amount(3000, 80000);
        loan.mes = d.between(1, months);
        loan.plazo = d.pick(terms);
        loan.interes = d.pick(rates);
        f.addFunding(loan);
        ++summary.loans;
    }

    // Investments, some paid over months that cross a year end or the horizon, some financed by
    // a grant that follows their depreciation.
    const double depreciation[] = {0.0, 10.0, 12.5, 20.0, 33.0, 100.0};
    for (int i = 1; i <= d.between(0, 4) * scale; ++i) {
        PlanFixture::Investment inv;
        inv.tipo = d.between(1, 4);
        inv.concepto = QStringLiteral("Inversión %1").arg(i);
        // In large plans, only the first investment is set near the field limit, at up to 1000
        // units below MaxEntered.
        inv.importe = large && i == 1 ? Money::fromUnits(Money::MaxEntered - d.between(0, 1000)) : amount(500, 40000);
        inv.iva = d.chance(15) ? 0.0 : 21.0;
        // Three in ten investments fall in the last seven months, so staged payments can pass the
        // horizon.
        inv.mes = d.chance(30) ? d.between(months - 6, months) : d.between(1, months);
        // Payment form 1 is chosen half the time, and otherwise 2 to 12.
        inv.formaPago = d.chance(50) ? 1 : d.between(2, 12);
        inv.amortizacion = d.pick(depreciation);
        if (d.chance(30)) {
            PlanFixture::Funding grant;
            grant.tipo = 3;
            grant.concepto = QStringLiteral("Subvención %1").arg(i);
            // The grant is 10 to 60 percent of the investment. For example, raw 1,000,000 × 35 /
            // 100 = 350,000.
            grant.importe = Money::fromRaw(inv.importe.raw() * d.between(10, 60) / 100);
            grant.mes = d.between(1, months);
            // The grant is added before the investment so that its funding id can be stored in
            // inv.financiacion.
            inv.financiacion = f.addFunding(grant);
            ++summary.grants;
        }
        const qint64 id = f.addInvestment(inv);
        // The panel lets the kind be empty, and stored plans have investments without one.
        if (d.chance(15))
            f.exec(QStringLiteral("UPDATE Inversión SET IdTipoInversión = NULL WHERE IdInversión = ?"), {id});
        ++summary.investments;
    }
    // This grant is tied to no investment.
    if (d.chance(20)) {
        PlanFixture::Funding grant;
        grant.tipo = 3;
        grant.concepto = QStringLiteral("Subvención a la explotación");
        grant.importe = amount(1000, 8000);
        grant.mes = d.between(1, months);
        f.addFunding(grant);
        ++summary.grants;
    }
    // The rows are reread into the fixture's tables before the deletion, which works on those
    // tables rather than on SQL.
    f.reread();

    // A member of the dimension deleted through the rules, with its prices and sales.
    if (!members.empty() && d.chance(30)) {
        // A random member is located, and if it is not found, nothing is deleted or counted.
        PlanTable &table = *f.dtm().table(dimensionTable);
        if (table.locateKey(members[size_t(d.between(0, int(members.size()) - 1))])) {
            // The plan's answer is Yes only for the duration of remove, and is set back to No
            // right after.
            f.plan().rec.answer = Answer::Yes;
            table.remove();
            f.plan().rec.answer = Answer::No;
            ++summary.deletedMembers;
        }
    }
    return summary;
}

} // namespace veltaro::test
