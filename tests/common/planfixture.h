#pragma once

#include "money.h"
#include "testplan.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>
#include <initializer_list>
#include <optional>

namespace veltaro::test {

// A plan built for a test from a few lines of data. It opens a new plan from the template and
// inserts rows straight into the plan database with SQL (bound parameters), bypassing the data
// rules, so a fixture holds exactly the rows it states. Each add… call inserts one row and
// returns its identity; the structs give every field a neutral default, so a case names only
// what it is about:
//
//     PlanFixture f;
//     f.setCompany({{"AñosPlan", 3}, {"GastosFinancieros", 2.0}});
//     const qint64 p = f.addProduct("Camisa");
//     f.addPrice({.product = p, .compra = money("6"), .venta = money("10")});
//     f.addSales({.product = p, .months = PlanFixture::each(100)});
//
// The Empresa row starts from fixed settings (January 2027, three years, 21 % VAT, every
// other rate 0, sales by growth, no price dimension, staff for year 1 only), not from the
// template's, so that template changes do not move the figures of a test. Rows that the data
// rules would derive (Venta rows of a price, evolution rows, chapters) are not made: add
// them. The one derived value filled in is Financiación.Cuota, as the data rules compute it.
// Code that reads the table objects rather than SQL calls reread() after building.
class PlanFixture
{
public:
    explicit PlanFixture(Country country = Country::ES);

    Tdtm &dtm() { return *m_plan.dtm; }
    Database &db() { return m_plan.dtm->database(); }
    TestPlan &plan() { return m_plan; }

    // Sets fields of the Empresa row ("AñosPlan", "PreciosPor", "DevMensualIVA" …). Percent and
    // float fields take doubles, booleans true or false, money fields QVariant::fromValue(Money).
    PlanFixture &setCompany(std::initializer_list<QPair<QString, QVariant>> fields);

    struct Product
    {
        QString name = QStringLiteral("Producto");
        bool enImportes = false;     // sales entered as amounts
        int orden = 0;               // 0: after the products already added
        Money valor;                 // market value
        double varAnual = 0;
    };
    qint64 addProduct(const Product &p);
    qint64 addProduct(const QString &name)
    {
        Product p;
        p.name = name;
        return addProduct(p);
    }
    // A member of a price dimension: table "Canal", "Segmento" or "Zona".
    qint64 addMember(const QString &table, const QString &name);

    struct Price
    {
        qint64 product = 0;
        qint64 member = 0;           // goes into the key of the plan's dimension (set PreciosPor first)
        Money compra;
        Money venta;
        double iva = 21;
        int stockInicial = 0;
        int periodoPago = 0;         // days
        int periodoCobro = 0;        // days
        int perMedAlmacen = 0;       // days
    };
    qint64 addPrice(const Price &p);
    qint64 addCost(qint64 price, Money importe, const QString &name = QStringLiteral("Coste"));
    qint64 addPriceEvolution(qint64 price, int year, double priceChange, double marginChange = 0);

    struct Sales
    {
        qint64 product = 0;
        int year = 1;
        std::array<qint64, 12> months{}; // units, or amounts when the product's sales are in amounts
        qint64 member = 0;           // as for Price
    };
    qint64 addSales(const Sales &s);
    qint64 addSalesEvolution(qint64 venta, int year, double percent);

    qint64 addExpenseGroup(const QString &name);
    struct Expense
    {
        qint64 group = 2;            // 1 is incorporation expenses; the template has 2 to 6
        QString name = QStringLiteral("Gasto");
        Money importe;
        double iva = 21;
        int mes = 1;
        int plazoPago = 0;           // days
        int periodicidad = 1;        // 1 one-off, 2 monthly, 3 every two months, 4 weekly,
                                     // 5 fortnightly, 6 every six months, 7 yearly, 8 quarterly
    };
    qint64 addExpense(const Expense &e);
    qint64 addExpenseEvolution(qint64 expense, int year, double percent);

    qint64 addDepartment(const QString &name);
    struct Position
    {
        qint64 department = 0;
        QString name = QStringLiteral("Puesto");
        Money sueldo;                // gross monthly salary
        std::optional<double> ss;    // percent (Spain) or amount (Mexico); none: empty
        std::optional<double> irpf;
    };
    qint64 addPosition(const Position &p);
    struct Staff
    {
        qint64 position = 0;
        int year = 1;
        std::array<qint64, 12> months = each(1); // headcount per month
    };
    // The department is the position's.
    qint64 addStaff(const Staff &s);
    qint64 addStaffEvolution(qint64 department, int year, double percent);

    struct Funding
    {
        int tipo = 1;                // 1 loan, 2 capital, 3 grant
        QString concepto = QStringLiteral("Financiación");
        Money importe;
        int mes = 1;
        int plazo = 0;               // instalments; kept only for loans
        double interes = 0;          // yearly percent; kept only for loans
    };
    qint64 addFunding(const Funding &f);

    struct Investment
    {
        int tipo = 2;                // TipoInversión
        QString concepto = QStringLiteral("Inversión");
        Money importe;
        double iva = 21;
        int mes = 1;
        int formaPago = 1;
        double amortizacion = 0;     // yearly percent
        qint64 financiacion = 0;     // 0: none
    };
    qint64 addInvestment(const Investment &i);

    // Inserts one row: columns by name, values bound (a Money binds its ten-thousandths, an
    // invalid QVariant binds NULL). Returns the new row's identity.
    qint64 insert(const QString &table, const QList<QPair<QString, QVariant>> &values);
    void exec(const QString &sql, const QVariantList &params = {});
    // Re-reads every table object from the database.
    void reread();

    // Helpers for the data of a case.
    static Money money(const char *text);
    static std::array<qint64, 12> each(qint64 value);

private:
    QString dimensionKey() const;

    TestPlan m_plan;
    QString m_preciosPor;
    int m_nextOrder = 1;
};

} // namespace veltaro::test
