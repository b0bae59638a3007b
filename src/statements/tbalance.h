#pragma once

#include "planfigures.h"
#include "tcalcinv.h"
#include "tresulttable.h"

namespace veltaro {

// The balance sheet ("Balance de Situación", id 8) at the end of each plan year, in six blocks:
//   0 non-current assets: a heading per kind of investment in use, then each investment at its
//     cost less the depreciation the engine has charged for it up to the year end;
//   1 current assets: stock (purchases booked less cost of sales booked), customers, the VAT
//     credit when there is one in some year, cash (the annual cash flow's);
//   2 "TOTAL ACTIVO";
//   3 equity: capital contributed, reserves, the year's profit before tax, grants not yet taken
//     to income;
//   4 non-current liabilities: the principal outstanding of each loan;
//   5 current liabilities: suppliers, public administrations, other debts, and the fixed-asset
//     suppliers when investments are still unpaid at some year end;
// then "TOTAL PASIVO" as the last row. The blocks lay out the engine's figures (PlanFigures):
// each side is worked out from its own sources, and with the engine's consistent figures they
// agree to the ten-thousandth.
class TBalance : public TResultTable
{
public:
    enum BlockIndex { BlockNonCurrentAssets, BlockCurrentAssets, BlockTotalAssets, BlockEquity,
                      BlockNonCurrentLiabilities, BlockCurrentLiabilities };

    explicit TBalance(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;

    // The totals the statement shows, by plan year.
    Money TotalAssets(int year) const;
    Money TotalLiabilities(int year) const;
};

// Block 0: the investments at their net book value, under a heading per kind.
class TSubBInmo : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Prepare() override;
    void LoadRow() override;
    void Complete() override;

private:
    std::vector<const TCalcInv::Investment *> m_rows;
    int m_lastKind = -1;
    int m_row = 0; // the block row being filled: kind headings take rows of their own
};

// Block 1.
class TSubBActivo : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

// Block 2: non-current plus current assets.
class TSubBTotActivo : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

// Block 3.
class TSubBFondos : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

// Block 4: one row per loan.
class TSubBAcreLargo : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

// Block 5.
class TSubBAcreCorto : public TMyTable
{
public:
    using TMyTable::TMyTable;
    void Execute() override;
};

} // namespace veltaro
