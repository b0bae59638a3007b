/*
 * Builds two per-asset schedules, each from one database record read by id: a loan's instalment
 * table from its amount, first month, term and rate, and an investment's yearly depreciation table
 * from its cost, month of purchase and rate. A missing record, or more than one for the id, leaves
 * the schedule without rows; only the loan case shows a message.
 */
#include "tcalcamort.h"

#include "loanpayment.h"
#include "planperiod.h"
#include "tdtm.h"

#include <cmath>

namespace veltaro {

TCalcAmort::TCalcAmort(CalcContext &context, qint64 loanId) : TBasicCalc(context), LoanId(loanId) {}

void TCalcAmort::Calculate()
{
    Statement q = context().dtm().query(
        QStringLiteral("SELECT Importe, Mes, Plazo, Interés FROM Financiación WHERE IdFinanciación = ?"),
        {LoanId});
    const bool found = q.step();
    const Money importe = found ? Money::fromRaw(q.int64(0)) : Money();
    const int mes = found ? int(q.int64(1)) : 0;
    const int plazo = found ? int(q.int64(2)) : 0;
    const Percent rate(found ? q.real(3) : 0.0);
    // The second step runs only when a record was found, so a second record for the same id is
    // treated like a missing loan.
    if (!found || q.step()) {
        // A schedule of a loan that is gone has no rows.
        SetRowCount(0);
        context().messages().ErrorBox(
            QStringLiteral("El préstamo no existe"),
            QStringLiteral("Ha debido borrar la línea de financiación relacionada con esta tabla de amortización."));
        return;
    }

    // A negative term gives no rows, and the loop below then does not run.
    SetRowCount(std::max(plazo, 0));
    const PlanCalendar calendar = context().calendar();
    Money outstanding = importe;
    const std::vector<LoanInstalment> instalments = LoanPayments(plazo, rate, importe);
    for (int k = 1; k <= plazo; ++k) {
        const LoanInstalment &instalment = instalments[size_t(k - 1)];
        // Outstanding drops before the row is written, so column 5 is the balance after the
        // instalment and column 4 the total repaid: 1000 lent with a first principal of 80 gives
        // 920 and 80.
        outstanding -= instalment.principal;
        SetName(MonthLabel(mes + k - 1, calendar));
        SetMonth(1, instalment.total());
        SetMonth(2, instalment.interest);
        SetMonth(3, instalment.principal);
        SetMonth(4, importe - outstanding);
        SetMonth(5, outstanding);
        Next();
    }
}

TCalcAmortInv::TCalcAmortInv(CalcContext &context, qint64 investmentId)
    : TBasicCalc(context), InvestmentId(investmentId)
{
}

void TCalcAmortInv::Calculate()
{
    Statement q = context().dtm().query(
        QStringLiteral("SELECT Importe, Mes, Amortización FROM Inversión WHERE IdInversión = ?"),
        {InvestmentId});
    // Emptying Main first makes every early return leave a schedule without rows.
    SetRowCount(0);
    if (!q.step())
        return;
    const Money importe = Money::fromRaw(q.int64(0));
    const int mes = std::max(1, int(q.int64(1)));
    const double rate = q.real(2);
    // A deleted investment, and rates outside (0, 100] that have no whole year, give no rows.
    if (q.step() || rate <= 0 || rate > 100)
        return;

    const int n = int(std::trunc(100.0 / rate));
    const int k = MonthOfYear(mes);
    // Example: cost 12000 at rate 25 bought in month 4 of its plan year gives n = 4 and five rows:
    // 2250 (9 months, 12000·9/48), then 3000 three times, then 750, where the last row is clipped
    // to reach the cost and gets the 3 months before k.
    SetRowCount(n + (k != 1 ? 1 : 0));
    const PlanCalendar calendar = context().calendar();
    const Money rateAmount = Money::fromDouble(rate);

    int monthsInYear = 13 - k;
    Money depreciation = Money::fromRaw(roundedDivision(importe.raw() * monthsInYear, 12 * int64_t(n)));
    Money accumulated = depreciation;
    int year = YearOfMonth(mes);
    while (!Eof()) {
        SetName(YearLabel(year, calendar));
        SetMonth(1, Money::fromUnits(monthsInYear));
        SetMonth(2, rateAmount);
        SetMonth(3, depreciation);
        SetMonth(4, accumulated);
        depreciation = importe.dividedBy(n);
        accumulated += depreciation;
        monthsInYear = 12;
        if (accumulated > importe) {
            depreciation -= accumulated - importe;
            accumulated = importe;
            monthsInYear = k - 1;
        }
        ++year;
        Next();
    }
}

} // namespace veltaro
