#pragma once

#include "country.h"
#include "money.h"
#include "planperiod.h"

#include <QString>

namespace veltaro {

class Database;

// The plan's settings (the Empresa row) as the calculations read them, loaded once per
// recalculation.
struct PlanSettings
{
    // Dimension by which prices and sales are broken down (Empresa.PreciosPor).
    enum class Dimension { None, Canal, Segmento, Zona };

    int mes = 1;                 // calendar month of plan month 1
    int ano = 0;                 // calendar year of plan month 1
    int years = 3;               // AñosPlan, the horizon in planning years
    int pagasExtra = 0;
    double ssEmpresa = 0;        // percent
    double irpf = 0;             // percent
    double impuestoSociedad = 0; // percent
    double gastosFinancieros = 0; // percent of monthly sales
    double iva = 0;              // percent
    double beneficioRepartir = 0; // percent
    double evolucionSueldos = 0; // percent
    Dimension dimension = Dimension::None;
    bool salesByGrowth = true;   // VentasPor "1": year 1 plus yearly growth
    bool personalAnual = false;
    int decimalesUnidades = 0;
    int decimalesMoneda = 0;
    bool simboloMoneda = false;
    bool devMensualIVA = false;

    int months() const { return 12 * years; }
    PlanCalendar calendar() const { return PlanCalendar{mes, ano, years}; }
    // "Canal", "Segmento", "Zona" or empty: the table of the dimension and the suffix of its key.
    QString dimensionTable() const;

    // Reads the first Empresa row; a plan without one gives the defaults above.
    static PlanSettings read(Database &db);
    static Dimension dimensionOf(const QString &preciosPor);
};

// What a scenario changes in the plan's figures, never in its stored data, in percent of the
// figure as entered: 0 everywhere is the plan itself. Units sold and purchase costs change
// every sales line in every month, sale prices every year's price, and staff and expenses
// every salary and every expense amount (contributions, withholdings and VAT follow them).
struct ScenarioAdjustments
{
    double units = 0;
    double prices = 0;
    double costs = 0;
    double staffAndExpenses = 0;

    bool isNone() const { return units == 0 && prices == 0 && costs == 0 && staffAndExpenses == 0; }
    bool operator==(const ScenarioAdjustments &) const = default;
};

} // namespace veltaro
