/*
 * Copies the sales engine's lines into rows, then builds two views that point into them: groups of
 * consecutive rows sharing a product, and the engine's sold products with their rows, looked up by
 * id.
 */
#include "tsalesrows.h"

#include "tcomprasventas.h"

#include <QHash>

namespace veltaro {

void TSalesRows::clear()
{
    m_rows.clear();
    m_products.clear();
    m_groups.clear();
}

void TSalesRows::read(const TComprasVentas &sales, bool hasDimension)
{
    clear();
    m_dimension = hasDimension;
    m_rows.reserve(sales.Lines().size());
    for (const auto &line : sales.Lines())
        m_rows.push_back(Row{line->ProductId, line->ProductName, line->MemberName, line.get()});
    QHash<qint64, std::vector<const Row *>> byProduct;
    for (const Row &r : m_rows) {
        byProduct[r.productId].push_back(&r);
        // Groups follow runs of equal ids, so a product whose lines are not adjacent forms more
        // than one group.
        if (m_groups.empty() || m_groups.back().productId != r.productId)
            m_groups.push_back(Group{r.productId, r.product, {}});
        m_groups.back().rows.push_back(&r);
    }
    for (const TComprasVentas::SoldProduct &sold : sales.SoldProducts())
        m_products.push_back(Product{sold.id, sold.name, byProduct.value(sold.id)});
}

} // namespace veltaro
