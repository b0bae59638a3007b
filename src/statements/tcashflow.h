#pragma once

#include "tresulttable.h"
#include "yearamounts.h"

namespace veltaro {

// The cash-flow forecast of one plan year, month by month ("Previsiones de Tesorería", ids 5,
// 24, 25, 26, 27 for years 1–5): collections, payments, the net cash flow of each month and the
// accumulated cash, which carries on from the year before (the engine's figures).
class TCashFlow : public TResultTable
{
public:
    TCashFlow(TTablesMgr &manager, int year);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;

    int Year() const { return m_year; }

private:
    int m_year;
};

// The cash-flow forecast by plan year ("Previsiones de Tesorería anuales", id 6). Each row is
// the sum of the same row of the monthly tables, so both give the same cash.
class TCashFlowAnual : public TResultTable
{
public:
    explicit TCashFlowAnual(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// The blocks of both kinds of cash-flow table. A block covers the twelve months of one plan
// year (`year` 1–5) or, in the annual table (`year` 0), one column per plan year.
class TCashFlowBlock : public TMyTable
{
public:
    TCashFlowBlock(TResultTable &owner, int year);

protected:
    bool annual() const { return m_year == 0; }
    int columns() const;
    // Plan months of data column c (from 1).
    int firstMonth(int c) const;
    int lastMonth(int c) const;
    void sizeBlock(int rows, bool totalsColumn, bool totalsRowAbove);
    // Appends the calculation's rows by month of the year or by year.
    void addCalcRows(TBasicCalc &calc);
    void setTotalsLabel(const QString &text);

    int m_year;
};

// Collections: one row per product (its sales with VAT collected in the period), then the
// funding received by kind. Totals row "Cobros" above the rows.
class TSubCFCobros : public TCashFlowBlock
{
public:
    using TCashFlowBlock::TCashFlowBlock;
    void Prepare() override;
    void LoadRow() override;
    void Complete() override;
};

// Payments: "Compras", the personnel rows, the expense groups, "Préstamos", "Inversiones",
// "Gastos Financieros", "Dividendo accionistas", "Impuestos". Totals row "Pagos" above.
class TSubCFPagos : public TCashFlowBlock
{
public:
    TSubCFPagos(TResultTable &owner, int year);
    void Prepare() override;
    void LoadRow() override;
    void Complete() override;
};

// The net cash flow of each period: collections less payments.
class TSubCFMes : public TCashFlowBlock
{
public:
    using TCashFlowBlock::TCashFlowBlock;
    void Execute() override;
};

// The accumulated cash at the end of each period.
class TSubCFAcumulado : public TCashFlowBlock
{
public:
    using TCashFlowBlock::TCashFlowBlock;
    void Execute() override;
};

class TSubCFCobrosAnual : public TSubCFCobros
{
public:
    explicit TSubCFCobrosAnual(TResultTable &owner) : TSubCFCobros(owner, 0) {}
};

class TSubCFPagosAnual : public TSubCFPagos
{
public:
    explicit TSubCFPagosAnual(TResultTable &owner) : TSubCFPagos(owner, 0) {}
};

class TSubCFMesAnual : public TSubCFMes
{
public:
    explicit TSubCFMesAnual(TResultTable &owner) : TSubCFMes(owner, 0) {}
};

class TSubCFAcumuladoAnual : public TSubCFAcumulado
{
public:
    explicit TSubCFAcumuladoAnual(TResultTable &owner) : TSubCFAcumulado(owner, 0) {}
};

} // namespace veltaro
