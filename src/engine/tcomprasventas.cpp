/*
 * Builds one product line per first-year sales row and sums the lines into monthly and yearly
 * totals. Rebuild reads all sales, price and growth data with a few statements. Then, product by
 * product, it pairs each first-year sales row with the first price row of the same channel, zone
 * or segment, and LineBuilder fills, projects, adjusts, stocks and completes the line.
 * computeTotals sums the lines over at most MaxYears years, and m_bySales maps an IdVenta to its
 * line for LineOfSales.
 */
#include "tcomprasventas.h"

#include "calccontext.h"
#include "planperiod.h"
#include "sqlitedb.h"

#include <optional>

namespace veltaro {

namespace {

// Yearly arrays run from 1 to MaxYears, so years read from the database are checked against it
// before they index anything.
constexpr int MaxYears = TProducto::MaxYears;

// Keys and captions of a sales or price row, in the order channel, zone, segment.
enum DimensionSlot { SlotCanal = 0, SlotZona = 1, SlotSegmento = 2 };

// −1 means no dimension: every price row and later-year row then matches any sales row, and lines
// get no member.
int slotOf(PlanSettings::Dimension d)
{
    switch (d) {
    case PlanSettings::Dimension::Canal: return SlotCanal;
    case PlanSettings::Dimension::Zona: return SlotZona;
    case PlanSettings::Dimension::Segmento: return SlotSegmento;
    case PlanSettings::Dimension::None: break;
    }
    return -1;
}

// memberExists is false when the LEFT JOIN found no member row for a key, which shows as a null
// name.
struct SalesRow
{
    qint64 idVenta = 0;
    std::array<qint64, 3> keys{};
    std::array<QString, 3> captions;
    std::array<bool, 3> memberExists{};
    std::array<qint64, 12> months{};
};

struct LaterSalesRow
{
    int year = 0;
    std::array<qint64, 3> keys{};
    std::array<qint64, 12> months{};
};

// costes is the sum of the price's Coste rows; it is added to the purchase price for the year-1
// unit cost.
struct PriceRow
{
    qint64 idPrecio = 0;
    QString nombre;
    bool enImportes = false;
    std::array<qint64, 3> keys{};
    Money compra, venta, costes;
    double iva = 0;
    int periodoPago = 0;
    int periodoCobro = 0;
    qint64 stockInicial = 0;
    int perMedAlmacen = 0;
};

struct PriceChange
{
    double price = 0;  // EvoluciónPrecio.Procentaje
    double margin = 0; // PorcentajeMargenBruto, in points
};

// Everything the lines are built from, read with a handful of statements instead of a few
// per product. Rows are read in the order of their identity (no sorting) and grouped in memory,
// which keeps, within each product, price or sales row, the order the per-product reads give.
struct SalesData
{
    std::vector<TComprasVentas::SoldProduct> products; // products with sales rows, by Orden
    QHash<qint64, std::vector<SalesRow>> firstYear;           // by IdProducto, in IdVenta order
    QHash<qint64, std::vector<PriceRow>> prices;              // by IdProducto, in IdPrecio order
    QHash<qint64, std::vector<LaterSalesRow>> laterYears;     // by IdProducto, in IdVenta order
    QHash<qint64, std::array<std::optional<double>, MaxYears + 1>> salesGrowth; // by IdVenta
    QHash<qint64, std::array<std::optional<PriceChange>, MaxYears + 1>> priceChanges; // by IdPrecio
};

// Twelve consecutive columns from firstColumn, month 1 first.
std::array<qint64, 12> readMonths(const Statement &s, int firstColumn)
{
    std::array<qint64, 12> months{};
    for (int k = 0; k < 12; ++k)
        months[size_t(k)] = s.int64(firstColumn + k);
    return months;
}

// Also bounds the index into the growth and price-change arrays, which have MaxYears + 1 entries.
bool validYear(qint64 year, int years)
{
    return year >= 1 && year <= years && year <= MaxYears;
}

SalesData readSalesData(Database &db, const PlanSettings &settings)
{
    SalesData d;
    {
        // GROUP BY gives one row per product with at least one sales row of any year, in Orden
        // order.
        Statement s = db.cached(QStringLiteral(
            "SELECT Producto.IdProducto, Producto.Nombre FROM Producto, Venta "
            "WHERE Producto.IdProducto = Venta.IdProducto "
            "GROUP BY Producto.IdProducto, Orden ORDER BY Orden, Producto.IdProducto"));
        while (s.step())
            d.products.push_back({s.int64(0), s.text(1)});
    }
    {
        Statement s = db.cached(QStringLiteral(
            "SELECT Venta.IdProducto, Venta.IdVenta, Venta.IdCanal, Canal.Nombre AS Canal, "
            "Venta.IdZona, Zona.Nombre AS Zona, Venta.IdSegmento, Segmento.Nombre AS Segmento, "
            "Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, Mes9, Mes10, Mes11, Mes12 "
            "FROM Venta LEFT JOIN Canal ON Canal.IdCanal = Venta.IdCanal "
            "LEFT JOIN Zona ON Zona.IdZona = Venta.IdZona "
            "LEFT JOIN Segmento ON Segmento.IdSegmento = Venta.IdSegmento "
            "WHERE Venta.Año = 1 ORDER BY Venta.IdVenta"));
        while (s.step()) {
            SalesRow r;
            r.idVenta = s.int64(1);
            // Dimension columns come in pairs from column 2: the key at 2, 4, 6 and the name at 3,
            // 5, 7, in slot order.
            for (int slot = 0; slot < 3; ++slot) {
                r.keys[size_t(slot)] = s.int64(2 + 2 * slot);
                r.captions[size_t(slot)] = s.text(3 + 2 * slot);
                r.memberExists[size_t(slot)] = !s.isNull(3 + 2 * slot);
            }
            r.months = readMonths(s, 8);
            d.firstYear[s.int64(0)].push_back(std::move(r));
        }
    }
    {
        // Grouping by IdPrecio over the LEFT JOIN sums all Coste rows of one price into a single
        // row.
        Statement s = db.cached(QStringLiteral(
            "SELECT Precio.IdPrecio, Precio.IdProducto, Producto.Nombre, Producto.EnImportes, "
            "Precio.IdCanal, Precio.IdZona, Precio.IdSegmento, Precio.Compra, Precio.Venta, "
            "Sum(Coste.Importe) AS Costes, Precio.IVA, Precio.PeriodoPago, Precio.PeriodoCobro, "
            "Precio.StockInicial, Precio.PerMedAlmacen "
            "FROM (Producto INNER JOIN Precio ON Producto.IdProducto = Precio.IdProducto) "
            "LEFT JOIN Coste ON Precio.IdPrecio = Coste.IdPrecio "
            "GROUP BY Precio.IdPrecio ORDER BY Precio.IdPrecio"));
        while (s.step()) {
            PriceRow p;
            p.idPrecio = s.int64(0);
            p.nombre = s.text(2);
            p.enImportes = s.int64(3) != 0;
            for (int slot = 0; slot < 3; ++slot)
                p.keys[size_t(slot)] = s.int64(4 + slot);
            p.compra = Money::fromRaw(s.int64(7));
            p.venta = Money::fromRaw(s.int64(8));
            p.costes = Money::fromRaw(s.int64(9));
            p.iva = s.real(10);
            p.periodoPago = int(s.int64(11));
            p.periodoCobro = int(s.int64(12));
            p.stockInicial = s.int64(13);
            p.perMedAlmacen = int(s.int64(14));
            d.prices[s.int64(1)].push_back(std::move(p));
        }
    }
    // Only one later-year source is read, growth percentages or entered rows. The other stays
    // empty, and projectUnits reads only the one the setting selects.
    if (settings.salesByGrowth) {
        Statement s = db.cached(QStringLiteral(
            "SELECT IdVenta, Año, Porcentaje FROM EvoluciónVenta ORDER BY IdEvoluciónVenta"));
        while (s.step()) {
            const qint64 year = s.int64(1);
            if (!validYear(year, settings.years))
                continue;
            auto &slot = d.salesGrowth[s.int64(0)][size_t(year)];
            // The first row per IdVenta and year wins, in IdEvoluciónVenta order; later duplicates
            // are ignored.
            if (!slot)
                slot = s.real(2);
        }
    } else {
        // Only rows of years 2 up to the plan's years; projectUnits further stops at MaxYears.
        Statement s = db.cached(QStringLiteral(
            "SELECT IdProducto, Año, IdCanal, IdZona, IdSegmento, "
            "Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, Mes9, Mes10, Mes11, Mes12 "
            "FROM Venta WHERE Año >= 2 AND Año <= ? ORDER BY IdVenta"));
        s.bind(1, settings.years);
        while (s.step()) {
            LaterSalesRow r;
            r.year = int(s.int64(1));
            r.keys = {s.int64(2), s.int64(3), s.int64(4)};
            r.months = readMonths(s, 5);
            d.laterYears[s.int64(0)].push_back(r);
        }
    }
    {
        Statement s = db.cached(QStringLiteral(
            "SELECT IdPrecio, Año, Procentaje, PorcentajeMargenBruto FROM EvoluciónPrecio "
            "ORDER BY IdEvoluciónPrecio"));
        while (s.step()) {
            const qint64 year = s.int64(1);
            if (!validYear(year, settings.years))
                continue;
            auto &slot = d.priceChanges[s.int64(0)][size_t(year)];
            // The same first-row-wins rule, per IdPrecio and year.
            if (!slot)
                slot = PriceChange{s.real(2), s.real(3)};
        }
    }
    return d;
}

// Builds one line from its first-year sales row and its price row.
class LineBuilder
{
public:
    LineBuilder(const SalesData &data, const PlanSettings &settings, const ScenarioAdjustments &adjustments, int slot)
        : m_data(data), m_settings(settings), m_adjustments(adjustments), m_slot(slot) {}

    // The order matters: adjust acts on the projected units and prices, and projectStock runs
    // after it so the purchases follow the adjusted units.
    void build(TProducto &line, qint64 product, const SalesRow &sales, const PriceRow &price) const
    {
        fill(line, sales, price);
        projectUnits(line, product, sales, price);
        projectPrices(line, price);
        adjust(line);
        projectStock(line, price);
        line.Complete();
    }

private:
    // A scenario's changes, once the plan's own units, prices and costs are projected: the
    // stock, the purchases and every amount follow from the changed figures. The initial stock
    // is what the plan holds, not a sale, and stays.
    void adjust(TProducto &line) const
    {
        if (m_adjustments.units != 0)
            for (Quantity &units : line.Units)
                units = units.grownBy(m_adjustments.units);
        const Percent prices(m_adjustments.prices);
        const Percent costs(m_adjustments.costs);
        // All MaxYears years are adjusted, also those past the plan.
        for (int y = 1; y <= MaxYears; ++y) {
            if (m_adjustments.prices != 0)
                line.Price[size_t(y)] += line.Price[size_t(y)].percentOf(prices);
            if (m_adjustments.costs != 0)
                line.UnitCost[size_t(y)] += line.UnitCost[size_t(y)].percentOf(costs);
        }
    }

    // A month of a sales row: units, or an amount turned into whole units at the year-1 price.
    static Quantity unitsOf(qint64 value, const PriceRow &price)
    {
        if (!price.enImportes)
            return Quantity::fromUnits(value);
        // Without a positive year-1 price an amount cannot be turned into units: none are sold.
        if (price.venta.raw() <= 0)
            return Quantity();
        // The scale cancels: an amount of 1000 at a price of 250 gives 4 units; at 300 it gives
        // 1000/300 rounded, 3.
        return Quantity::fromUnits(roundedDivision(value * Money::Scale, price.venta.raw()));
    }

    void fill(TProducto &line, const SalesRow &sales, const PriceRow &price) const
    {
        line.InAmounts = price.enImportes;
        for (int k = 1; k <= 12; ++k)
            line.Units[size_t(k)] = unitsOf(sales.months[size_t(k - 1)], price);
        // The year-1 unit cost is the purchase price plus the summed costs.
        line.UnitCost[1] = price.compra + price.costes;
        line.Price[1] = price.venta;
        line.VATRate = price.iva;
        // Days become whole months by truncation: 45 days give 1, 29 give 0.
        line.PaymentDelay = price.periodoPago / 30;
        line.CollectionDelay = price.periodoCobro / 30;
    }

    void projectUnits(TProducto &line, qint64 product, const SalesRow &sales, const PriceRow &price) const
    {
        const int years = std::min(m_settings.years, MaxYears);
        if (m_settings.salesByGrowth) {
            // A sales row without growth rows gets an array of empty optionals, so its units carry
            // over unchanged.
            const auto growth = m_data.salesGrowth.value(sales.idVenta);
            for (int y = 2; y <= years; ++y) {
                const auto &percent = growth[size_t(y)];
                for (int k = 1; k <= 12; ++k) {
                    // Month k of year y comes from month k of year y − 1: for y 2 and k 3, month
                    // 15 comes from month 3.
                    const Quantity before = line.Units[size_t(12 * (y - 2) + k)];
                    line.Units[size_t(12 * (y - 1) + k)] = percent ? before.grownBy(*percent) : before;
                }
            }
            return;
        }
        const auto it = m_data.laterYears.constFind(product);
        for (int y = 2; y <= years; ++y) {
            const LaterSalesRow *row = nullptr;
            if (it != m_data.laterYears.constEnd()) {
                for (const LaterSalesRow &r : *it) {
                    if (r.year != y)
                        continue;
                    // The first row of year y whose key in the chosen dimension matches; without a
                    // dimension, the first row of that year.
                    if (m_slot < 0 || r.keys[size_t(m_slot)] == sales.keys[size_t(m_slot)]) {
                        row = &r;
                        break;
                    }
                }
            }
            for (int k = 1; k <= 12; ++k)
                line.Units[size_t(12 * (y - 1) + k)] = row ? unitsOf(row->months[size_t(k - 1)], price) : Quantity();
        }
    }

    // Later years follow a change of the sale price in percent and a change of the gross
    // margin in points; the unit cost follows from price and margin.
    void projectPrices(TProducto &line, const PriceRow &price) const
    {
        const int years = std::min(m_settings.years, MaxYears);
        const auto changes = m_data.priceChanges.value(price.idPrecio);
        for (int y = 2; y <= years; ++y) {
            const Money before = line.Price[size_t(y - 1)];
            long double margin = 0;
            // A zero price leaves the margin at 0, so the unit cost equals the price.
            if (before.raw() != 0) {
                const Money gross = before - line.UnitCost[size_t(y - 1)];
                // The margin in percent, rounded to four decimals.
                const long double percent = static_cast<long double>(gross.raw()) * 100.0L / before.raw();
                margin = static_cast<long double>(roundHalfEven(percent * 10000.0L)) / 10000.0L;
            }
            Money increase;
            if (const auto &change = changes[size_t(y)]) {
                increase = before.percentOf(Percent(change->price));
                margin += change->margin;
            }
            line.Price[size_t(y)] = before + increase;
            // Example: price 10 and cost 6 give a margin of 40; a change of 5 % and 2 points gives
            // a price of 10.50 and a margin of 42, so the unit cost is 10.50 × 58 / 100 = 6.09.
            line.UnitCost[size_t(y)] = scaledAmount(line.Price[size_t(y)], 100.0L - margin, 100.0L);
        }
    }

    // The stock at the end of a month never falls below the average storage period's worth of
    // that month's sales; what is missing is bought in the month. The initial stock counts as
    // bought (and paid and charged) in month 1.
    void projectStock(TProducto &line, const PriceRow &price) const
    {
        const int months = std::min(m_settings.months(), TProducto::MaxMonths);
        Quantity stock = Quantity::fromUnits(price.stockInicial);
        for (int m = 1; m <= months; ++m) {
            // At each year start the stock held is revalued by the change of unit cost;
            // computeTotals takes this off the cost of sales from year 2 on.
            if (IsYearStart(m)) {
                const int y = YearOfMonth(m);
                line.StockRevaluation[size_t(y)] = (line.UnitCost[size_t(y)] - line.UnitCost[size_t(y - 1)]) * stock;
            }
            const Quantity sold = line.Units[size_t(m)];
            // Example: 60 sold with a 15-day period gives a target of 30; with 50 in stock, 50 −
            // 60 = −10 is left, so 40 are bought and the stock ends at 30.
            const Quantity target = sold.scaledBy(price.perMedAlmacen, 30);
            const Quantity left = stock - sold;
            const Quantity bought = left > target ? Quantity() : target - left;
            line.Purchases[size_t(m)] = bought;
            stock += bought - sold;
        }
        // Added after the loop, so the projection starts from the initial stock without buying it
        // a second time.
        line.Purchases[1] += Quantity::fromUnits(price.stockInicial);
    }

    const SalesData &m_data;
    const PlanSettings &m_settings;
    const ScenarioAdjustments &m_adjustments;
    int m_slot;
};

} // namespace

TComprasVentas::TComprasVentas(CalcContext &context) : m_context(context) {}

TComprasVentas::~TComprasVentas() = default;

// The totals are recomputed over the empty list, so they all read zero.
void TComprasVentas::clear()
{
    m_lines.clear();
    m_soldProducts.clear();
    m_bySales.clear();
    computeTotals();
}

void TComprasVentas::Rebuild()
{
    clear();
    const PlanSettings &settings = m_context.settings();
    // The builder holds references to data, settings and adjustments, so it is used only within
    // this call.
    const SalesData data = readSalesData(m_context.database(), settings);
    m_soldProducts = data.products;
    const int slot = slotOf(settings.dimension);
    const LineBuilder builder(data, settings, m_context.adjustments(), slot);

    for (const SoldProduct &sold : data.products) {
        const qint64 product = sold.id;
        const auto sales = data.firstYear.constFind(product);
        // A product whose sales rows all belong to later years has no first-year rows and gets no
        // lines.
        if (sales == data.firstYear.constEnd())
            continue;
        const std::vector<PriceRow> noPrices;
        const auto pricesIt = data.prices.constFind(product);
        const std::vector<PriceRow> &prices = pricesIt == data.prices.constEnd() ? noPrices : *pricesIt;
        for (const SalesRow &row : *sales) {
            // With a dimension, a row whose member record is missing gets no line at all.
            if (slot >= 0 && !row.memberExists[size_t(slot)])
                continue;
            auto line = std::make_unique<TProducto>();
            line->SalesId = row.idVenta;
            line->ProductId = product;
            line->ProductName = sold.name;
            if (slot >= 0) {
                line->MemberId = row.keys[size_t(slot)];
                line->MemberName = row.captions[size_t(slot)];
            }
            const PriceRow *price = nullptr;
            // The first matching price in IdPrecio order; with no dimension, the product's first
            // price.
            for (const PriceRow &p : prices) {
                if (slot < 0 || p.keys[size_t(slot)] == row.keys[size_t(slot)]) {
                    price = &p;
                    break;
                }
            }
            // A sales row whose member has no price stays all zero but still counts as a line.
            if (price)
                builder.build(*line, product, row, *price);
            // The index is taken before the push, so it is the line's position in m_lines.
            m_bySales.insert(row.idVenta, int(m_lines.size()));
            m_lines.push_back(std::move(line));
        }
    }
    computeTotals();
}

const TProducto *TComprasVentas::LineOfSales(qint64 salesId) const
{
    const auto it = m_bySales.constFind(salesId);
    return it == m_bySales.constEnd() ? nullptr : m_lines[size_t(*it)].get();
}

// A linear search; the first line in product order wins. Without a dimension MemberName is not set
// by Rebuild.
const TProducto *TComprasVentas::FindLine(const QString &productName, const QString &memberName) const
{
    for (const auto &line : m_lines)
        if (line->ProductName == productName && line->MemberName == memberName)
            return line.get();
    return nullptr;
}

void TComprasVentas::computeTotals()
{
    m_monthSales.fill({});
    m_monthSalesVAT.fill({});
    m_monthPurchases.fill({});
    m_monthPurchasesVAT.fill({});
    m_monthFinancialCost.fill({});
    m_monthCollections.fill({});
    m_monthPurchasePayments.fill({});
    m_yearSales.fill({});
    m_yearCostOfSales.fill({});
    m_yearFinancialCost.fill({});
    m_yearEndStock.fill({});
    m_yearEndStockBooked.fill({});
    m_customersAtYearEnd.fill({});
    m_suppliersAtYearEnd.fill({});

    // Lines hold at most MaxYears years, so months beyond them are not summed.
    const int years = std::min(m_context.years(), MaxYears);
    const int months = 12 * years;
    for (const auto &line : m_lines) {
        for (int m = 1; m <= months; ++m) {
            m_monthSales[size_t(m)] += line->SalesAmount(m);
            m_monthSalesVAT[size_t(m)] += line->SalesVAT(m);
            m_monthPurchases[size_t(m)] += line->PurchasesAmount(m);
            m_monthPurchasesVAT[size_t(m)] += line->PurchasesVAT(m);
            m_monthCollections[size_t(m)] += line->CollectedIn(m);
            m_monthPurchasePayments[size_t(m)] += line->PaidIn(m);
            // Still owed at every year end between the month of the sale and the month of
            // its collection (or purchase and payment).
            const int y = YearOfMonth(m);
            // Example: a sale in month 11 with a collection delay of 2 is collected in month 13.
            // It is owed at the end of year 1 (12 < 13) but not of year 2, and with a delay of 0
            // it is never owed.
            for (int e = y; e <= years && 12 * e < m + line->CollectionDelay; ++e)
                m_customersAtYearEnd[size_t(e)] += line->SalesWithVAT(m);
            for (int e = y; e <= years && 12 * e < m + line->PaymentDelay; ++e)
                m_suppliersAtYearEnd[size_t(e)] += line->PurchasesWithVAT(m);
        }
        for (int y = 1; y <= years; ++y) {
            m_yearSales[size_t(y)] += line->YearSalesAmount(y);
            // From year 2 on, the revaluation of the stock carried in is taken off the cost of
            // sales.
            Money cost = line->YearCostOfSalesGross(y);
            if (y >= 2)
                cost -= line->StockRevaluation[size_t(y)];
            m_yearCostOfSales[size_t(y)] += cost;
            m_yearEndStock[size_t(y)] += line->YearEndStockValue(y);
        }
    }
    const Percent financial(m_context.settings().gastosFinancieros);
    Money purchased, charged;
    for (int y = 1; y <= years; ++y) {
        for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m) {
            // The financial cost of a month is the set percentage of that month's sales.
            m_monthFinancialCost[size_t(m)] = m_monthSales[size_t(m)].percentOf(financial);
            m_yearFinancialCost[size_t(y)] += m_monthFinancialCost[size_t(m)];
            purchased += m_monthPurchases[size_t(m)];
        }
        charged += m_yearCostOfSales[size_t(y)];
        // Booked stock is all purchases less all cost of sales from year 1 up to the end of y.
        m_yearEndStockBooked[size_t(y)] = purchased - charged;
    }
}

} // namespace veltaro
