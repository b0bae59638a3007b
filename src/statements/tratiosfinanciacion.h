#pragma once

#include "tresulttable.h"

namespace veltaro {

// "Ratios para la financiación" (id 38): the ratios a lender works out of the plan, one column
// per plan year (LenderRatios), then the owners' contribution to the first year's
// investments. A ratio without a value shows "—", and a note below says why.
class TRatiosFinanciacion : public TResultTable
{
public:
    explicit TRatiosFinanciacion(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

} // namespace veltaro
