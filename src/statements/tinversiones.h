#pragma once

#include "tcalcinv.h"
#include "tresulttable.h"

namespace veltaro {

// The investments in fixed assets ("Inversiones en Inmovilizado", id 9): each investment with
// its cost, useful life in years and year of purchase, and the total cost. Investments of kind
// 3 ("Inversiones inmobiliarias") are not listed.
class TInversiones : public TResultTable
{
public:
    explicit TInversiones(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

class TSubInversiones : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Prepare() override;
    void LoadRow() override;

private:
    // The engine's investments the table lists, by month, then cost (largest first), then key.
    std::vector<const TCalcInv::Investment *> m_rows;
};

} // namespace veltaro
