#pragma once

#include "tresulttable.h"

namespace veltaro {

// The market valuation ("Valoración del Mercado", id 14): the value of each market segment, or
// of each product when no segment carries a value, grown year by year by its yearly change.
// It values the market, not the company.
class TValoracion : public TResultTable
{
public:
    explicit TValoracion(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

class TSubValoracion : public TMyTable
{
public:
    explicit TSubValoracion(TResultTable &owner);
    void Prepare() override;
    void LoadRow() override;
    void Complete() override;
};

} // namespace veltaro
