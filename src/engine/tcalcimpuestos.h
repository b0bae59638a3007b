#pragma once

#include "tbasiccalc.h"
#include "yearamounts.h"

namespace veltaro {

class TComprasVentas;
class TCalcGastos;
class TCalcInv;
class TCalcBAI;

// VAT settlement month by month, corporate tax and dividends. Main has two rows:
// "Dividendo accionistas" (dividends paid, by month) and "Impuestos" (VAT settlements and
// corporate tax paid, by month; a negative value is a VAT refund).
//
// VAT: the balance of a year, debt or credit, is settled in the first month of the next year;
// during the year a debt is paid in the first month of each plan quarter and a credit carried
// forward; a company with monthly refunds settles every month. Tax and dividend of a year with
// a profit are paid in the first month of the next year; a loss pays neither and is not
// carried forward; those of the last year fall beyond the horizon.
class TCalcImpuestos : public TBasicCalc
{
public:
    TCalcImpuestos(CalcContext &context, const TComprasVentas &sales, const TCalcGastos &gastos,
                   const TCalcInv &inv, const TCalcBAI &bai);
    void Calculate() override;

    // By year: the VAT balance at the end of y when it is a credit (zero or negative), else 0.
    // A debt goes to the context's YearEndPublicDebt instead.
    const YearAmounts &VATReceivable() const { return m_vatReceivable; }

private:
    void settleVAT();
    void taxAndDividends();

    const TComprasVentas &m_sales;
    const TCalcGastos &m_gastos;
    const TCalcInv &m_inv;
    const TCalcBAI &m_bai;
    YearAmounts m_vatReceivable;
};

} // namespace veltaro
