#pragma once

#include "tresulttable.h"

namespace veltaro {

// Financing needs and sources ("Necesidades y Fuentes de Financiación", id 13), per plan year
// with a total column: the needs (investments and working capital) and the sources (funding by
// kind and the owners' own resources). Own resources cover what the funding leaves of the
// investments; funding beyond them shows as working capital, so both totals agree every year.
class TFinanciacion : public TResultTable
{
public:
    explicit TFinanciacion(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// "Necesidades de financiación": "Inversión" (investments bought in the year, kind 3 left out)
// and "Circulante" (set by the sources block).
class TSubNeceFinan : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;

    Money Investment(int year) const { return Cell(year - 1, 0).Value.toMoney(); }
    void setWorkingCapital(int year, Money amount) { setAmount(year - 1, 1, amount); }
    // Totals again after the working capital changed.
    void Retotal() { Complete(); }
};

// "Fuentes de financiación": a blank line, the funding received by kind, "Recursos propios".
class TSubFuenFinan : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

} // namespace veltaro
