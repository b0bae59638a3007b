/*
 * Adds each funding row's instalments to Main and their interest to LoanInterest month by month.
 * readLoans then works out, for loan-type funding, the balance owed at each year end and its
 * short-term part. Both go through schedule, which keeps this run's instalment tables in
 * m_usedSchedules and reuses a table from the previous run's m_schedules when the key matches. At
 * the end of Calculate the used set replaces the kept one.
 */
#include "tcalcprestamos.h"

#include "calccontext.h"
#include "planperiod.h"
#include "sqlitedb.h"
#include "tcalcfinan.h"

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
    m_usedSchedules.clear();
    for (q.First(); !q.Eof(); q.Next()) {
        const int start = int(q.asInt(Mes));
        const int plazo = int(q.asInt(Plazo));
        const Money cuota = q.asMoney(Cuota);
        const Money importe = q.asMoney(Importe);
        const Percent rate(q.asDouble(Interes));
        // A zero or negative term adds no instalments and builds no schedule.
        if (plazo < 1)
            continue;
        const std::vector<LoanInstalment> &instalments = schedule(plazo, rate, importe);
        // Months before the plan are skipped: a loan starting in month 0 pays the schedule entry
        // at index 1 in plan month 1. The loop stops at the horizon or after plazo months.
        for (int i = std::max(1, start); i <= horizon && i < start + plazo; ++i) {
            // Every instalment is the stored Cuota but the last, which pays off what the rounded
            // principals before it left owed.
            const LoanInstalment &p = instalments[size_t(i - start)];
            AddToMonth(i, i == start + plazo - 1 ? p.total() : cuota);
            m_interest->AddValue(0, i, p.interest);
        }
    }
    readLoans();
    // After the swap the kept schedules are exactly those used in this run; the cleared set starts
    // the next run empty.
    m_schedules.swap(m_usedSchedules);
    m_usedSchedules.clear();
}

const std::vector<LoanInstalment> &TCalcPrestamos::schedule(int term, Percent rate, Money amount)
{
    const ScheduleKey key(term, rate.value(), amount.raw());
    // A second loan with the same term, rate and amount in this run gets the same table.
    if (const auto used = m_usedSchedules.find(key); used != m_usedSchedules.end())
        return used->second;
    std::vector<LoanInstalment> instalments;
    if (auto kept = m_schedules.find(key); kept != m_schedules.end())
        instalments = std::move(kept->second);
    else
        instalments = LoanPayments(term, rate, amount);
    // Returns a reference into a std::map, which later insertions leave valid.
    return m_usedSchedules.emplace(key, std::move(instalments)).first->second;
}

void TCalcPrestamos::readLoans()
{
    m_loans.clear();
    Statement s = context().database().cached(QStringLiteral(
        "SELECT IdFinanciación, Concepto, Mes, Importe, Plazo, Interés FROM Financiación "
        "WHERE IdTipoFinanciación = ? ORDER BY Concepto COLLATE es, IdFinanciación"));
    s.bind(1, TCalcFinan::LoanType);
    const int horizon = months();
    while (s.step()) {
        Loan loan;
        loan.id = s.int64(0);
        loan.concepto = s.text(1);
        const int start = int(s.int64(2));
        const Money amount = Money::fromRaw(s.int64(3));
        const int term = int(s.int64(4));
        const Percent rate(s.real(5));
        // Received in its month (month 0 is the first), not at all when dated beyond the horizon.
        const int received = start == 0 ? 1 : (start >= 1 && start <= horizon ? start : 0);
        const std::vector<LoanInstalment> &instalments = schedule(term, rate, amount);
        loan.outstanding.reset(years());
        Money outstanding;
        for (int y = 1; y <= years(); ++y) {
            for (int m = FirstMonthOfYear(y); m <= 12 * y; ++m) {
                if (m == received)
                    outstanding += amount;
                // Only plan months from 1 on are walked, so the balance loses the principal of the
                // instalments that fall in plan months.
                if (m >= start && m < start + term)
                    outstanding -= instalments[size_t(m - start)].principal;
            }
            loan.outstanding[y] = outstanding;
        }
        loan.dueWithinYear.reset(years());
        for (int y = 1; y <= years(); ++y) {
            // No short-term part while the loan is not yet received, or when it never is.
            if (received == 0 || received > 12 * y)
                continue;
            Money due;
            // These months can lie past the horizon; m − start stays inside the schedule because m
            // < start + term.
            for (int m = 12 * y + 1; m <= 12 * y + 12; ++m)
                if (m >= start && m < start + term)
                    due += instalments[size_t(m - start)].principal;
            // The cap keeps the short-term part within what is owed at the end of y.
            loan.dueWithinYear[y] = std::min(due, loan.outstanding[y]);
        }
        m_loans.push_back(std::move(loan));
    }
}

} // namespace veltaro
