#pragma once

#include "tresulttable.h"

namespace veltaro {

// The income statement ("Cuenta de Resultados", id 7): per plan year the sales, cost of sales,
// gross margin, fixed costs (personnel and each expense group), depreciation, grants taken to
// income, operating profit, financial result, profit before tax, corporate tax and profit
// after tax. Costs are positive figures and results come by subtraction; the financial result
// carries its sign. One block; table only. It lays out the engine's figures (PlanFigures).
class TCtaResult : public TResultTable
{
public:
    explicit TCtaResult(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;

    // The block's data row of a label ("Ventas", "Beneficio antes de impuestos"); -1 when the
    // statement has no such row.
    int RowOf(const QString &label) const;
};

// The income statement's block: it fills every row itself.
class TSubCtaResult : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;

private:
    void fillYear(int year, int groups, bool grants);
};

} // namespace veltaro
