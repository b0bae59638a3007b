/*
 * Turns each investment row into monthly payments with VAT (Main), payment VAT and depreciation
 * (the two extra arrays), plus per-year depreciation and unpaid cost kept in an Investment record.
 * Calculate resets the payables, kind names, list and index, then reads rows in purchase-month
 * order. addInvestment appends each record and its position, which FindInvestment looks up.
 */
#include "tcalcinv.h"

#include "calccontext.h"
#include "datarules.h"
#include "planperiod.h"
#include "sqlitedb.h"
#include "quantity.h"

namespace veltaro {

namespace {

// Positions of the SELECT columns below; the two must keep the same order.
enum Column { IdInversion, Importe, Amortizacion, IVA, Mes, FormaPago, Kind, Concepto };

} // namespace

// A purchase after the end of y gives 0: for mes 14 and y 1, 14 > 12.
Money TCalcInv::Investment::netBookValue(int y) const
{
    if (y < 1 || y > depreciatedToYearEnd.size() || mes > 12 * y)
        return Money();
    return importe - depreciatedToYearEnd[y];
}

TCalcInv::TCalcInv(CalcContext &context) : TBasicCalc(context)
{
    m_investmentVAT = NewArray();
    m_depreciation = NewArray();
    Query().SetSQL(QStringLiteral(
        "SELECT IdInversión, Importe, Amortización, IVA, Mes, FormaPago, "
        "Coalesce(IdTipoInversión, %1), Concepto FROM Inversión ORDER BY Mes, IdInversión")
                       .arg(DefaultInvestmentKind));
}

void TCalcInv::Calculate()
{
    SetRowCount(1);
    SetName(QStringLiteral("Inversiones"));
    m_investments.clear();
    m_byId.clear();
    m_payables.reset(years());
    m_kindNames.clear();
    Statement kinds = context().database().cached(QStringLiteral("SELECT IdTipoInversión, Nombre FROM TipoInversión"));
    while (kinds.step())
        m_kindNames.insert(int(kinds.int64(0)), kinds.text(1));
    TQuery &q = Query();
    for (q.First(); !q.Eof(); q.Next())
        addInvestment(q);
}

const TCalcInv::Investment *TCalcInv::FindInvestment(qint64 id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.constEnd() ? nullptr : &m_investments[*it];
}

void TCalcInv::addInvestment(const TQuery &q)
{
    Investment inv;
    inv.id = q.asInt(IdInversion);
    inv.kind = int(q.asInt(Kind));
    inv.concepto = q.asString(Concepto);
    inv.importe = q.asMoney(Importe);
    // A purchase month before the plan's first would lose payment parts: it starts the plan.
    inv.mes = std::max(1, int(q.asInt(Mes)));
    inv.depreciatedToYearEnd.reset(years());
    inv.unpaidAtYearEnd.reset(years());
    const int parts = std::max(1, int(q.asInt(FormaPago)));
    const Percent vatRate(q.asDouble(IVA));
    const double yearlyRate = q.asDouble(Amortizacion);
    inv.amortizacion = yearlyRate;
    // Monthly charge: cost × (yearly rate / 12) / 100.
    const Money charge = scaledAmount(inv.importe, yearlyRate, 1200.0L);
    const Money part = inv.importe.dividedBy(parts);
    const int horizon = months();

    Money remaining = inv.importe;
    Money depreciated;
    for (int i = 1; i <= horizon; ++i) {
        // k is the payment part due in month i, 1 in the purchase month: bought in month 5 in 3
        // parts, the parts fall in months 5, 6 and 7.
        const int k = i - inv.mes + 1;
        if (k >= 1 && k <= parts) {
            // If the even part of a cost of 100 in 3 parts is 33.33, the last is 100 − 66.66 =
            // 33.34.
            const Money thisPart = k < parts ? part : inv.importe - part * (parts - 1);
            const Money vat = thisPart.percentOf(vatRate);
            AddToMonth(i, thisPart + vat);
            m_investmentVAT->AddValue(0, i, vat);
        }
        if (i >= inv.mes && yearlyRate > 0 && remaining > Money()) {
            // The last charge takes what is left: a cost of 250 charged 100 a month gives 100, 100
            // and 50.
            const Money charged = remaining > charge ? charge : remaining;
            m_depreciation->AddValue(0, i, charged);
            remaining -= charged;
            depreciated += charged;
        }
        if (i % 12 == 0)
            inv.depreciatedToYearEnd[YearOfMonth(i)] = depreciated;
    }
    // Parts still to pay at each year end from the year of purchase on, also those that fall
    // beyond the horizon.
    for (int y = YearOfMonth(inv.mes); y <= years(); ++y) {
        Money unpaid;
        for (int k = 1; k <= parts; ++k)
            if (inv.mes + k - 1 > 12 * y)
                unpaid += k < parts ? part : inv.importe - part * (parts - 1);
        inv.unpaidAtYearEnd[y] = unpaid;
        m_payables[y] += unpaid;
    }
    // The index is taken before the push, so it is the new record's position; a repeated id points
    // to the later record.
    m_byId.insert(inv.id, m_investments.size());
    m_investments.push_back(std::move(inv));
}

} // namespace veltaro
