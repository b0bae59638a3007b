#include "tsalesrows.h"

#include "plansettings.h"
#include "sqlitedb.h"
#include "tcomprasventas.h"

#include <QHash>

namespace veltaro {

void TSalesRows::clear()
{
    m_rows.clear();
    m_products.clear();
    m_groups.clear();
}

void TSalesRows::read(Database &db, const PlanSettings &settings, const TComprasVentas &sales)
{
    clear();
    const QString dimension = settings.dimensionTable();
    m_dimension = !dimension.isEmpty();
    {
        // The dimension's table name comes from the program's own list, never from the plan.
        const QString sql = m_dimension
            ? QStringLiteral("SELECT Producto.IdProducto, Producto.Nombre, %1.Nombre FROM Venta, Producto, %1 "
                             "WHERE Producto.IdProducto = Venta.IdProducto AND %1.Id%1 = Venta.Id%1 "
                             "AND Venta.Año = 1 ORDER BY Producto.Orden, Producto.IdProducto, Venta.IdVenta")
                  .arg(dimension)
            : QStringLiteral("SELECT Producto.IdProducto, Producto.Nombre, NULL FROM Venta, Producto "
                             "WHERE Producto.IdProducto = Venta.IdProducto AND Venta.Año = 1 "
                             "ORDER BY Producto.Orden, Producto.IdProducto, Venta.IdVenta");
        Statement s = db.cached(sql);
        while (s.step()) {
            Row r;
            r.productId = s.int64(0);
            r.product = s.text(1);
            r.member = s.text(2);
            r.line = sales.FindLine(r.product, r.member);
            m_rows.push_back(std::move(r));
        }
    }
    QHash<qint64, std::vector<const Row *>> byProduct;
    for (const Row &r : m_rows) {
        byProduct[r.productId].push_back(&r);
        if (m_groups.empty() || m_groups.back().name != r.product)
            m_groups.push_back(Group{r.product, {}});
        m_groups.back().rows.push_back(&r);
    }
    Statement s = db.cached(QStringLiteral(
        "SELECT Producto.IdProducto, Producto.Nombre FROM Producto, Venta "
        "WHERE Producto.IdProducto = Venta.IdProducto GROUP BY Producto.IdProducto, Orden "
        "ORDER BY Orden, Producto.IdProducto"));
    while (s.step()) {
        Product p;
        p.id = s.int64(0);
        p.name = s.text(1);
        p.rows = byProduct.value(p.id);
        m_products.push_back(std::move(p));
    }
}

} // namespace veltaro
