#pragma once

#include <QString>

#include <vector>

namespace veltaro {

class TComprasVentas;
class TProducto;

// The sales lines as the statements list them, taken from the sales engine once per
// recalculation (never read again from the plan, so that tables and engine count the same
// lines): one row per line, in the products' order, each with its line. Products and lines are
// told apart by id: two products may share a name. The sales tables make one block per product
// with sales and one block row per line; the cash flow shows one collection row per product.
class TSalesRows
{
public:
    struct Row
    {
        qint64 productId = 0;
        QString product;
        QString member;                  // empty without a price dimension
        const TProducto *line = nullptr;
    };
    struct Product
    {
        qint64 id = 0;
        QString name;
        std::vector<const Row *> rows;   // its rows of year 1
    };
    // The rows of one product that has lines: the cash flow's product rows.
    struct Group
    {
        qint64 productId = 0;
        QString name;
        std::vector<const Row *> rows;
    };

    void read(const TComprasVentas &sales, bool hasDimension);
    void clear();

    bool hasDimension() const { return m_dimension; }
    const std::vector<Row> &rows() const { return m_rows; }
    // Every product with sales rows of any year, in order (Orden).
    const std::vector<Product> &products() const { return m_products; }
    const std::vector<Group> &groups() const { return m_groups; }

private:
    bool m_dimension = false;
    std::vector<Row> m_rows;
    std::vector<Product> m_products;
    std::vector<Group> m_groups;
};

} // namespace veltaro
