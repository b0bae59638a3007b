/*
 * Builds generated five-year plans of a chosen size for the benchmarks, and sets where their
 * template is found. buildPlan fills a PlanFixture with company settings, sales lines, expenses,
 * departments with positions, loans and investments, all in one database transaction. The values
 * are derived from loop counters, so the same size always gives the same plan. sizeForLines and
 * doubledSize turn one number into a PlanSize.
 */
#include "benchplan.h"

#include <QCoreApplication>

#include <cmath>

namespace veltaro::bench {

using test::PlanFixture;

std::unique_ptr<PlanFixture> buildPlan(const PlanSize &size)
{
    auto f = std::make_unique<PlanFixture>();
    // One transaction of the database itself around the whole build: the plan's own statements
    // run as savepoints inside it.
    f->db().exec(QStringLiteral("BEGIN"));
    f->setCompany({{QStringLiteral("AñosPlan"), 5},
                   {QStringLiteral("PreciosPor"), QStringLiteral("C")},
                   {QStringLiteral("VentasPor"), QStringLiteral("5")},
                   {QStringLiteral("PagasExtra"), 2},
                   {QStringLiteral("SSEmpresa"), 30.0},
                   {QStringLiteral("IRPF"), 15.0},
                   {QStringLiteral("ImpuestoSociedad"), 25.0},
                   {QStringLiteral("GastosFinancieros"), 1.0},
                   {QStringLiteral("BeneficioRepartir"), 30.0},
                   {QStringLiteral("EvoluciónSueldos"), 2.0}});
    // Lines alternate between these two channels.
    const qint64 channels[2] = {f->addMember(QStringLiteral("Canal"), QStringLiteral("Tienda")),
                                f->addMember(QStringLiteral("Canal"), QStringLiteral("Web"))};
    qint64 productId = 0;
    for (int line = 0; line < size.lines; ++line) {
        if (line % 2 == 0)
            productId = f->addProduct(QStringLiteral("Producto %1").arg(line / 2));
        const qint64 member = channels[line % 2];
        const qint64 price = f->addPrice({.product = productId, .member = member,
                                          .compra = Money::fromRaw(50000 + 37 * line), .venta = Money::fromRaw(129900 + 53 * line),
                                          .stockInicial = line % 7 * 10, .periodoPago = 30 * (line % 3),
                                          .periodoCobro = 15 * (line % 5), .perMedAlmacen = 10 * (line % 4)});
        f->addCost(price, Money::fromRaw(2500));
        // Evolutions cover only years 2 to 5.
        for (int y = 2; y <= 5; ++y)
            f->addPriceEvolution(price, y, 2.5 + line % 3, -0.5);
        for (int y = 1; y <= 5; ++y) {
            std::array<qint64, 12> months;
            for (int k = 0; k < 12; ++k)
                months[size_t(k)] = 10 + (line * 7 + k * 3 + y) % 40;
            f->addSales({.product = productId, .year = y, .months = months, .member = member});
        }
    }
    for (int e = 0; e < size.expenses; ++e) {
        // Group runs from 2 to 6, month from 1 to 24 and periodicity from 2 to 8.
        const qint64 g = f->addExpense({.group = 2 + e % 5, .importe = Money::fromRaw(1000000 + 1111 * e),
                                        .mes = 1 + e % 24, .plazoPago = 30 * (e % 3), .periodicidad = 2 + e % 7});
        for (int y = 2; y <= 5; ++y)
            f->addExpenseEvolution(g, y, 3);
    }
    qint64 departments[4];
    for (int d = 0; d < 4; ++d) {
        departments[d] = f->addDepartment(QStringLiteral("Departamento %1").arg(d));
        for (int y = 2; y <= 5; ++y)
            f->addStaffEvolution(departments[d], y, 10);
    }
    // Positions are dealt round-robin over the four departments.
    for (int p = 0; p < size.positions; ++p) {
        const qint64 pos = f->addPosition({.department = departments[p % 4], .sueldo = Money::fromRaw(15000000 + 7000 * p)});
        f->addStaff({.position = pos, .months = PlanFixture::each(1 + p % 3)});
    }
    for (int l = 0; l < size.loans; ++l)
        f->addFunding({.tipo = 1, .importe = Money::fromRaw(200000000 + 10000 * l), .mes = 1 + l % 30,
                       .plazo = 24 + l % 48, .interes = 4.5 + l % 3});
    for (int i = 0; i < size.investments; ++i)
        f->addInvestment({.importe = Money::fromRaw(50000000 + 90000 * i), .mes = 1 + i % 40,
                          .formaPago = 1 + i % 6, .amortizacion = 10.0 + i % 4 * 5});
    f->db().exec(QStringLiteral("COMMIT"));
    // Rereads only after the COMMIT, so the fixture sees the whole build.
    f->reread();
    // Building the plan is not a change to undo.
    f->dtm().ClearHistory();
    return f;
}

PlanSize sizeForLines(int lines)
{
    // int() truncates: 100 lines give k ≈ 3.162, so 158 expenses, 63 positions, 31 loans and 31
    // investments.
    const double k = std::sqrt(lines / 10.0);
    return {lines, int(50 * k), int(20 * k), int(10 * k), int(10 * k)};
}

PlanSize doubledSize(int k)
{
    // k = 2 gives 200 lines, 100 expenses, 40 positions, 20 loans and 20 investments.
    return {100 * k, 50 * k, 20 * k, 10 * k, 10 * k};
}

void useTemplateBesideProgram()
{
    // A value already set is kept.
    if (qEnvironmentVariableIsEmpty("VELTARO_TEST_BIN"))
        qputenv("VELTARO_TEST_BIN", QCoreApplication::applicationDirPath().toUtf8());
}

} // namespace veltaro::bench
