#pragma once

#include <QString>

#include <vector>

namespace veltaro {

class Database;
class TComprasVentas;
class TProducto;
struct PlanSettings;

// The sales rows of the first plan year as the statements list them, read once per
// recalculation: one row per Venta row of year 1 (with a price dimension, those whose member
// exists), in the products' order, each with its line of the sales engine. The sales tables
// make one block per product with sales and one block row per such row; the cash flow shows
// one collection row per product.
class TSalesRows
{
public:
    struct Row
    {
        qint64 productId = 0;
        QString product;
        QString member;                  // empty without a price dimension
        const TProducto *line = nullptr; // none when the engine has no line for it
    };
    struct Product
    {
        qint64 id = 0;
        QString name;
        std::vector<const Row *> rows;   // its rows of year 1
    };
    // Consecutive rows of one product name: the cash flow's product rows.
    struct Group
    {
        QString name;
        std::vector<const Row *> rows;
    };

    void read(Database &db, const PlanSettings &settings, const TComprasVentas &sales);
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
