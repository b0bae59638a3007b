#pragma once

#include "tresulttable.h"

namespace veltaro {

// The plan's statements as a lender reads them: laid out in the official abbreviated models
// (Spain) or in the customary Mexican statements, one column per plan year, from the plan's
// figures rearranged by AbridgedAccounts. The headings follow the variant of the plan.
//
// "Balance (modelo abreviado)" / "Estado de situación financiera" (id 36).
class TBalanceAbreviado : public TResultTable
{
public:
    explicit TBalanceAbreviado(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// "Cuenta de pérdidas y ganancias (modelo abreviado)" / "Estado de resultados" (id 37).
class TCtaResultAbreviado : public TResultTable
{
public:
    explicit TCtaResultAbreviado(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

} // namespace veltaro
