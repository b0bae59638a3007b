#pragma once

#include "tcalcamort.h"
#include "tresulttable.h"

#include <memory>

namespace veltaro {

// The repayment schedule of one loan (id 28, one table per loan with instalments, Key its
// IdFinanciación): one row per instalment with the instalment, interest, principal repaid,
// principal repaid so far and principal outstanding, and a last row with the sums of the first
// three. Table only, captioned with the loan's concept.
class TAmortizacion : public TResultTable
{
public:
    TAmortizacion(TTablesMgr &manager, int loanId);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// The depreciation schedule of one investment (id 30, one table per investment depreciated at
// a rate in (0, 100], Key its IdInversión): per plan year the months depreciated, the yearly
// rate, the year's depreciation and the accumulated depreciation. Table only.
class TAmortInv : public TResultTable
{
public:
    TAmortInv(TTablesMgr &manager, int investmentId);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// The blocks own their schedule calculation.
class TSubAmortizacion : public TMyTable
{
public:
    TSubAmortizacion(TResultTable &owner, qint64 loanId);
    void Prepare() override;
    void LoadRow() override;

private:
    std::unique_ptr<TCalcAmort> m_schedule;
};

class TSubAmortInv : public TMyTable
{
public:
    TSubAmortInv(TResultTable &owner, qint64 investmentId);
    void Prepare() override;
    void LoadRow() override;

private:
    std::unique_ptr<TCalcAmortInv> m_schedule;
};

} // namespace veltaro
