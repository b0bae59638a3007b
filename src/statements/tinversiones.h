#pragma once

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
    explicit TSubInversiones(TResultTable &owner);
    void Prepare() override;
    void LoadRow() override;
};

} // namespace veltaro
