#pragma once

#include "tdatapanel.h"

namespace veltaro {

// "Inversiones": what the business buys to last (amount, VAT, depreciation rate, month of
// purchase, payments it is spread over, kind of asset) and the funding that pays for it.
class TInvestmentPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TInvestmentPanel(WorkspaceContext &ctx);

    TDataGrid *investmentsGrid() const { return m_investments; }

private:
    TDataGrid *m_investments;
};

// "Financiación": loans, the owners' capital and grants, with a loan's instalment, total
// interest and last payment worked out by the data rules; a footer sums the amounts.
class TFundingPanel : public TDataPanel
{
    Q_OBJECT

public:
    explicit TFundingPanel(WorkspaceContext &ctx);

    TDataGrid *fundingGrid() const { return m_funding; }

private:
    TDataGrid *m_funding;
};

} // namespace veltaro
