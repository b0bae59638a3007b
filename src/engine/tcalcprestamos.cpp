#include "tcalcprestamos.h"

#include "loanpayment.h"

namespace veltaro {

namespace {

enum Column { Mes, Plazo, Cuota, Importe, Interes };

} // namespace

TCalcPrestamos::TCalcPrestamos(CalcContext &context) : TBasicCalc(context)
{
    m_interest = NewArray();
    Query().SetSQL(QStringLiteral(
        "SELECT Mes, Plazo, Cuota, Importe, Interés FROM Financiación ORDER BY Mes, IdFinanciación"));
}

void TCalcPrestamos::Calculate()
{
    SetRowCount(1);
    SetName(QStringLiteral("Préstamos"));
    TQuery &q = Query();
    const int horizon = months();
    for (q.First(); !q.Eof(); q.Next()) {
        const int start = int(q.asInt(Mes));
        const int plazo = int(q.asInt(Plazo));
        const Money cuota = q.asMoney(Cuota);
        const Money importe = q.asMoney(Importe);
        const Percent rate(q.asDouble(Interes));
        if (plazo < 1)
            continue;
        const std::vector<LoanInstalment> instalments = LoanPayments(plazo, rate, importe);
        for (int i = std::max(1, start); i <= horizon && i < start + plazo; ++i) {
            // Every instalment is the stored Cuota but the last, which pays off what the rounded
            // principals before it left owed.
            const LoanInstalment &p = instalments[size_t(i - start)];
            AddToMonth(i, i == start + plazo - 1 ? p.total() : cuota);
            m_interest->AddValue(0, i, p.interest);
        }
    }
}

} // namespace veltaro
