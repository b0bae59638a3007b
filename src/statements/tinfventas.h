#pragma once

#include "tresulttable.h"
#include "tsalesrows.h"

namespace veltaro {

// Monthly sales of one plan year per product, in units or in money ("Previsiones de Ventas
// Mensuales"): ids 0, 16, 18, 20, 22 in units and 1, 17, 19, 21, 23 in money for years 1–5.
// One block per product with sales; with prices by channel, segment or zone a block has one
// row per member of that dimension under the product's total.
class TInfVentas : public TResultTable
{
public:
    TInfVentas(TTablesMgr &manager, bool units, int year);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;

    bool Units() const { return m_units; }
    int Year() const { return m_year; }

private:
    bool m_units;
    int m_year;
};

// Yearly sales per product over the whole plan, in units (id 2) or in money (id 3).
class TVentasAnual : public TResultTable
{
public:
    TVentasAnual(TTablesMgr &manager, bool units);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;

    bool Units() const { return m_units; }

private:
    bool m_units;
};

// The monthly sales total of the first plan year, as a chart only (id 4, "Ventas totales").
class TTotalVentas : public TResultTable
{
public:
    explicit TTotalVentas(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// One product's block of the sales tables: months of one year (TSubInfVentas) or plan years
// (TSubVentasAnual), in units or in money.
class TSubVentas : public TMyTable
{
public:
    TSubVentas(TResultTable &owner, const TSalesRows::Product &product, bool units, int year);
    void Prepare() override;
    void LoadRow() override;
    void Complete() override;

protected:
    // Data columns and their width.
    virtual int columns() const = 0;
    virtual int columnWidth() const = 0;
    virtual bool hasTotalsColumn() const = 0;
    // The value of data column c (from 1) of a sales line.
    virtual CellValue value(const TProducto &line, int c) const = 0;

    const TSalesRows::Product &m_product;
    bool m_units;
    int m_year;
};

class TSubInfVentas : public TSubVentas
{
public:
    using TSubVentas::TSubVentas;

protected:
    int columns() const override { return 12; }
    int columnWidth() const override;
    bool hasTotalsColumn() const override { return true; }
    CellValue value(const TProducto &line, int c) const override;
};

class TSubVentasAnual : public TSubVentas
{
public:
    TSubVentasAnual(TResultTable &owner, const TSalesRows::Product &product, bool units)
        : TSubVentas(owner, product, units, 0) {}

protected:
    int columns() const override;
    int columnWidth() const override;
    bool hasTotalsColumn() const override { return false; }
    CellValue value(const TProducto &line, int c) const override;
};

// The block of the sales totals chart: the grand totals of the first year's monthly sales in
// money.
class TSubTotalVentas : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

} // namespace veltaro
