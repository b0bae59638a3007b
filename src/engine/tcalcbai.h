#pragma once

#include "tbasiccalc.h"

namespace veltaro {

class TComprasVentas;
class TCalcPersonal;
class TCalcGastos;
class TCalcInv;
class TCalcFinan;
class TCalcPrestamos;

// Profit before tax of every planning year: sales − cost of sales − personnel − expenses by
// group − depreciation + grants transferred to income − financial cost on sales − loan
// interest. Incorporation expenses are not part of it. Main has two rows without captions;
// row 0 holds year y's profit in the first month of y, so GetYearTotal (y) on row 0 gives it.
class TCalcBAI : public TBasicCalc
{
public:
    TCalcBAI(CalcContext &context, const TComprasVentas &sales, const TCalcPersonal &personal,
             const TCalcGastos &gastos, const TCalcInv &inv, const TCalcFinan &finan,
             const TCalcPrestamos &prestamos);
    void Calculate() override;

    // The profit before tax of planning year y.
    Money Profit(int year) const { return Main().RowYearTotal(0, year); }

private:
    const TComprasVentas &m_sales;
    const TCalcPersonal &m_personal;
    const TCalcGastos &m_gastos;
    const TCalcInv &m_inv;
    const TCalcFinan &m_finan;
    const TCalcPrestamos &m_prestamos;
};

} // namespace veltaro
