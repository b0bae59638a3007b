/*
 * Combines year totals of six other calculations into profit before tax; those calculations must
 * already have been calculated, since only their arrays are read here.
 */
#include "tcalcbai.h"

#include "planperiod.h"
#include "tcalcfinan.h"
#include "tcalcgastos.h"
#include "tcalcinv.h"
#include "tcalcpersonal.h"
#include "tcalcprestamos.h"
#include "tcomprasventas.h"

namespace veltaro {

TCalcBAI::TCalcBAI(CalcContext &context, const TComprasVentas &sales, const TCalcPersonal &personal,
                   const TCalcGastos &gastos, const TCalcInv &inv, const TCalcFinan &finan,
                   const TCalcPrestamos &prestamos)
    : TBasicCalc(context), m_sales(sales), m_personal(personal), m_gastos(gastos), m_inv(inv),
      m_finan(finan), m_prestamos(prestamos)
{
}

void TCalcBAI::Calculate()
{
    SetRowCount(2);
    // Clear zeroes the other months, so RowYearTotal on row 0 returns exactly the value written
    // below.
    Clear();
    for (int y = 1; y <= years(); ++y) {
        // Expense groups are summed over all rows of ExpensesByGroup, which keeps incorporation
        // expenses out; the other inputs are read from row 0.
        const Money profit = m_sales.YearSales(y) - m_sales.YearCostOfSales(y)
            - m_personal.PersonnelCost().RowYearTotal(0, y)
            - m_gastos.ExpensesByGroup().YearTotal(y)
            - m_inv.Depreciation().RowYearTotal(0, y)
            + m_finan.GrantIncome().RowYearTotal(0, y)
            - m_sales.YearFinancialCost(y)
            - m_prestamos.LoanInterest().RowYearTotal(0, y);
        Main().SetValue(0, FirstMonthOfYear(y), profit);
    }
}

} // namespace veltaro
