/*
 * Fills row 1, "Impuestos", with the monthly VAT settlements and corporate tax, and row 0 with
 * dividends, from sales, expenses, investments and profit before tax that must already be
 * calculated.
 */
#include "tcalcimpuestos.h"

#include "planperiod.h"
#include "tcalcbai.h"
#include "tcalcgastos.h"
#include "tcalcinv.h"
#include "tcomprasventas.h"

namespace veltaro {

TCalcImpuestos::TCalcImpuestos(CalcContext &context, const TComprasVentas &sales, const TCalcGastos &gastos,
                               const TCalcInv &inv, const TCalcBAI &bai)
    : TBasicCalc(context), m_sales(sales), m_gastos(gastos), m_inv(inv), m_bai(bai)
{
}

void TCalcImpuestos::Calculate()
{
    SetRowCount(2);
    Clear();
    m_vatReceivable.reset(years());
    Main().SetRowName(0, QStringLiteral("Dividendo accionistas"));
    Main().SetRowName(1, QStringLiteral("Impuestos"));
    // The cursor moves to row 1 so that settleVAT's AddToMonth writes taxes; First puts it back on
    // row 0 at the end.
    Next();
    settleVAT();
    taxAndDividends();
    First();
}

void TCalcImpuestos::settleVAT()
{
    const bool monthly = settings().devMensualIVA;
    Money balance;
    for (int m = 1; m <= months(); ++m) {
        const Money net = (m_sales.MonthSalesVAT(m) - m_sales.MonthPurchasesVAT(m))
            - (m_inv.InvestmentVAT().GetFirstRowValue(m) + m_gastos.ExpenseVAT().GetFirstRowValue(m));
        if (IsYearStart(m)) {
            AddToMonth(m, balance);
            balance = Money();
        }
        if (balance > Money() && (m - 1) % 3 == 0) {
            AddToMonth(m, balance);
            balance = Money();
        }
        if (monthly) {
            AddToMonth(m, balance);
            balance = Money();
        }
        // Month m's net VAT joins the balance after the settlement checks, so it is paid in a
        // later month: quarterly, 100 a month in months 1 to 3 is paid as 300 in month 4.
        balance += net;
        if (m % 12 == 0) {
            if (balance > Money())
                context().YearEndPublicDebt[YearOfMonth(m)] += balance;
            else
                m_vatReceivable[YearOfMonth(m)] = balance;
        }
    }
}

void TCalcImpuestos::taxAndDividends()
{
    const Percent taxRate(settings().impuestoSociedad);
    const Percent payout(settings().beneficioRepartir);
    // Year y's tax and dividend fall in the first month of y + 1, so the last year is skipped; a
    // year without profit pays neither.
    for (int y = 1; y < years(); ++y) {
        const Money profit = m_bai.Profit(y);
        if (profit <= Money())
            continue;
        const Money tax = profit.percentOf(taxRate);
        Main().AddValue(1, FirstMonthOfYear(y + 1), tax);
        Main().SetValue(0, FirstMonthOfYear(y + 1), (profit - tax).percentOf(payout));
    }
}

} // namespace veltaro
