/*
 * Totals the funding records month by month, one Main row per funding type, and splits them into
 * capital, grants and loans received, while grants are also spread into income by transferGrant.
 * Records arrive sorted by type name, so the cursor moves to a new row only when the name changes;
 * Main already has one row per record from Execute, enough for every type.
 */
#include "tcalcfinan.h"

#include "planperiod.h"

namespace veltaro {

namespace {

// Positions of the SELECT columns, in the order the constructor's query lists them.
enum Column { IdFinanciacion, Concepto, Importe, Mes, Tipo, IdTipo, Amortizacion };

} // namespace

TCalcFinan::TCalcFinan(CalcContext &context) : TBasicCalc(context)
{
    m_grantIncome = NewArray();
    m_capital = NewArray();
    m_grants = NewArray();
    m_loans = NewArray();
    // Each funding record once, whatever the number of investments tied to it; a grant is
    // tied to one investment at most, whose depreciation rate it follows.
    Query().SetSQL(QStringLiteral(
        "SELECT Financiación.IdFinanciación, Financiación.Concepto, Financiación.Importe, "
        "Financiación.Mes, TipoFinanciación.Nombre, Financiación.IdTipoFinanciación, "
        "(SELECT Inversión.Amortización FROM Inversión "
        " WHERE Inversión.IdFinanciación = Financiación.IdFinanciación "
        " ORDER BY Inversión.IdInversión LIMIT 1) AS Amortización "
        "FROM TipoFinanciación INNER JOIN Financiación "
        "ON TipoFinanciación.IdTipoFinanciación = Financiación.IdTipoFinanciación "
        "ORDER BY TipoFinanciación.Nombre COLLATE es, Financiación.Concepto COLLATE es, "
        "Financiación.IdFinanciación"));
}

void TCalcFinan::Calculate()
{
    TQuery &q = Query();
    const int records = q.RecordCount();
    m_hasCapital = false;
    m_hasGrants = false;
    for (q.First(); !q.Eof(); ) {
        SetName(q.asString(Tipo));
        int month = int(q.asInt(Mes));
        if (month == 0)
            month = 1;
        const Money amount = q.asMoney(Importe);
        const qint64 type = q.asInt(IdTipo);
        // The flags are set before the horizon check, so a record dated outside the plan still
        // counts for them.
        m_hasCapital = m_hasCapital || type == CapitalType;
        m_hasGrants = m_hasGrants || type == GrantType;
        // A record dated beyond the horizon (the plan was shortened) is not received in it.
        if (month >= 1 && month <= months()) {
            AddToMonth(month, amount);
            if (type == GrantType) {
                transferGrant(month, amount, q.asDouble(Amortizacion));
                m_grants->AddValue(0, month, amount);
            } else if (type == CapitalType) {
                m_capital->AddValue(0, month, amount);
            } else if (type == LoanType) {
                m_loans->AddValue(0, month, amount);
            }
        }
        const QString caption = GetName();
        q.Next();
        if (!q.Eof() && q.asString(Tipo) != caption)
            Next();
    }
    // With no records the loop never ran and Main keeps the zero rows that Execute gave it.
    if (records > 0)
        SetRowCount(CurrentRow() + 1);
}

void TCalcFinan::transferGrant(int month, Money amount, double rate)
{
    if (rate <= 0) {
        m_grantIncome->AddValue(0, month, amount);
        return;
    }
    const Money portion = amount.percentOf(Percent(rate));
    Money transferred;
    // Example: 10000 at rate 30 received in year 2 gives 3000 in years 2, 3 and 4 and 1000 in year
    // 5, each in the year's first month; years past the horizon receive nothing.
    for (int y = YearOfMonth(month); y <= years() && transferred < amount; ++y) {
        const Money part = std::min(portion, amount - transferred);
        m_grantIncome->AddValue(0, FirstMonthOfYear(y), part);
        transferred += part;
    }
}

} // namespace veltaro
