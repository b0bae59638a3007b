/*
 * Loads the plan's settings from the first Empresa row and turns the stored price-breakdown text
 * into the Dimension enum. read clamps the month and the horizon so that the calendar and the
 * per-month arrays built from them stay meaningful. dimensionTable maps the chosen dimension back
 * to its table name.
 */
#include "plansettings.h"

#include "sqlitedb.h"

#include <QtGlobal>

namespace veltaro {

QString PlanSettings::dimensionTable() const
{
    switch (dimension) {
    case Dimension::Canal: return QStringLiteral("Canal");
    case Dimension::Segmento: return QStringLiteral("Segmento");
    case Dimension::Zona: return QStringLiteral("Zona");
    case Dimension::None: break;
    }
    return {};
}

PlanSettings::Dimension PlanSettings::dimensionOf(const QString &preciosPor)
{
    // Only the first letter counts, in any case: "canal", "Canales" and "C" all give Canal. An
    // empty text has an empty first letter, so it gives None.
    const QString first = preciosPor.left(1).toUpper();
    if (first == QLatin1String("C"))
        return Dimension::Canal;
    if (first == QLatin1String("S"))
        return Dimension::Segmento;
    if (first == QLatin1String("Z"))
        return Dimension::Zona;
    return Dimension::None;
}

PlanSettings PlanSettings::read(Database &db)
{
    PlanSettings s;
    Statement q = db.prepare(QStringLiteral(
        "SELECT Mes, Año, AñosPlan, PagasExtra, SSEmpresa, IRPF, ImpuestoSociedad, GastosFinancieros, "
        "IVA, BeneficioRepartir, EvoluciónSueldos, PreciosPor, VentasPor, PersonalAnual, "
        "DecimalesUnidades, DecimalesMoneda, SimboloMoneda, DevMensualIVA "
        "FROM Empresa ORDER BY IdEmpresa LIMIT 1"));
    // Without an Empresa row, every default of the struct stands.
    if (!q.step())
        return s;
    // Values outside their range would leave the calendar and the arrays without meaning; the
    // data rules keep them inside, so this only guards damaged files.
    s.mes = q.isNull(0) ? 1 : qBound(1, int(q.int64(0)), 12);
    s.ano = int(q.int64(1));
    // A null or non-positive horizon falls back to 3 years, and anything above 5 is cut to 5. For
    // example, 7 gives 5 years and so 60 months.
    s.years = q.isNull(2) || q.int64(2) < 1 ? 3 : qBound(1, int(q.int64(2)), 5);
    s.pagasExtra = int(q.int64(3));
    s.ssEmpresa = q.real(4);
    s.irpf = q.real(5);
    s.impuestoSociedad = q.real(6);
    s.gastosFinancieros = q.real(7);
    s.iva = q.real(8);
    s.beneficioRepartir = q.real(9);
    s.evolucionSueldos = q.real(10);
    s.dimension = dimensionOf(q.text(11));
    // VentasPor is compared as text, so any value other than the text "1" turns salesByGrowth off,
    // even though the struct default is on.
    s.salesByGrowth = q.text(12) == QLatin1String("1");
    s.personalAnual = q.int64(13) != 0;
    s.decimalesUnidades = int(q.int64(14));
    s.decimalesMoneda = int(q.int64(15));
    s.simboloMoneda = q.int64(16) != 0;
    s.devMensualIVA = q.int64(17) != 0;
    return s;
}

} // namespace veltaro
