#include "tcalcgastos.h"

#include <algorithm>

#include "planperiod.h"
#include "quantity.h"
#include "sqlitedb.h"

namespace veltaro {

namespace {

enum Column { IdGrupo, Grupo, IdGasto, Nombre, Importe, IVA, Mes, PlazoPago, Dias, Meses, Anos };

bool isYearOfLifeStart(int k)
{
    return k == 1 || k == 13 || k == 25 || k == 37 || k == 49;
}

} // namespace

Money PeriodicAmount(int k, int days, int months, int years, Money amount)
{
    if (k == 1 && days + months + years == 0)
        return amount;
    if (isYearOfLifeStart(k) && years == 1)
        return amount;
    if (months == 1)
        return amount;
    if (months == 2 && k % 2 == 1)
        return amount;
    if (months == 3 && (k + 2) % 3 == 0)
        return amount;
    if (months == 6 && (k + 5) % 6 == 0)
        return amount;
    if (days == 7)
        return scaledAmount(amount, 433, 100);
    if (days == 15)
        return amount * 2;
    return Money();
}

TCalcGastos::TCalcGastos(CalcContext &context) : TBasicCalc(context)
{
    m_expenseVAT = NewArray();
    m_expensesByGroup = NewArray();
    m_incorporation = NewArray();
    m_payables.reset(years());
    // Expenses by group name (Spanish order). The few groups are ranked by name first, so that
    // the expenses are sorted by a number rather than by comparing names.
    Query().SetSQL(QStringLiteral(
        "SELECT G.IdGrupoGasto, G.Nombre AS Grupo, IdGasto, Gasto.Nombre, Importe, "
        "IVA, Mes, PlazoPago, Dias, Meses, Años "
        "FROM Gasto "
        "JOIN (SELECT IdGrupoGasto, Nombre, "
        "      row_number() OVER (ORDER BY Nombre COLLATE es, IdGrupoGasto) AS Rango FROM GrupoGasto) AS G "
        "ON Gasto.IdGrupoGasto = G.IdGrupoGasto "
        "JOIN Periodicidad ON Gasto.IdPeriodicidad = Periodicidad.IdPeriodicidad "
        "ORDER BY G.Rango, IdGasto"));
}

void TCalcGastos::SetRowCount(int n)
{
    TBasicCalc::SetRowCount(n);
    if (m_payables.size() != years())
        m_payables.reset(years());
}

void TCalcGastos::Calculate()
{
    m_evolution.clear();
    {
        Statement s = context().database().cached(QStringLiteral(
            "SELECT IdGasto, Año, Porcentaje FROM EvoluciónGasto ORDER BY IdEvoluciónGasto"));
        while (s.step()) {
            const QPair<qint64, int> key(s.int64(0), int(s.int64(1)));
            if (!m_evolution.contains(key))
                m_evolution.insert(key, s.real(2));
        }
    }
    m_expensesByGroup->SetRowCount(RowCount());
    m_groupIds.assign(size_t(RowCount()), 0);
    m_payables.reset(years());

    TQuery &q = Query();
    for (q.First(); !q.Eof(); ) {
        const QString caption = q.asString(Grupo);
        SetName(caption);
        m_expensesByGroup->SetRowName(CurrentRow(), caption);
        m_groupIds[size_t(CurrentRow())] = q.asInt(IdGrupo);
        addExpense(q);
        q.Next();
        if (!q.Eof() && q.asString(Grupo) != caption)
            Next();
    }
    // Rows past the last group were never used; dropping them at once keeps the removal of
    // empty rows from moving every later row once per expense.
    m_expensesByGroup->SetRowCount(CurrentRow() + 1);
    m_groupIds.resize(size_t(CurrentRow() + 1));
    for (int r = 0; r < m_expensesByGroup->RowCount();) {
        if (m_expensesByGroup->RowTotal(r).isZero()) {
            m_expensesByGroup->DeleteRow(r);
            m_groupIds.erase(m_groupIds.begin() + r);
        } else {
            ++r;
        }
    }
    // Without expenses there is no row at all (not one row without a caption).
    SetRowCount(q.RecordCount() == 0 ? 0 : CurrentRow() + 1);
    if (q.RecordCount() == 0) {
        m_expensesByGroup->SetRowCount(0);
        m_groupIds.clear();
    }
    m_evolution.clear();
}

void TCalcGastos::addExpense(const TQuery &q)
{
    const qint64 id = q.asInt(IdGasto);
    const bool incorporation = q.asInt(IdGrupo) == IncorporationGroup;
    // A negative term (refused on entry, but possible in a plan written elsewhere) pays at once.
    const int delay = int(std::max<qint64>(0, q.asInt(PlazoPago)) / 30);
    // An expense without a first month starts with the plan.
    const int start = std::max(1, int(q.asInt(Mes)));
    const int days = int(q.asInt(Dias));
    const int everyMonths = int(q.asInt(Meses));
    const int everyYears = int(q.asInt(Anos));
    const Percent vatRate(q.asDouble(IVA));
    const int horizon = months();
    Money amount = q.asMoney(Importe);
    // A scenario changes the expense as entered; its growth and VAT follow.
    if (const double change = context().adjustments().staffAndExpenses; change != 0)
        amount += amount.percentOf(Percent(change));

    for (int i = start; i <= horizon; ++i) {
        const int k = i - start + 1;
        // Growth years are counted from the expense's own first month and compound.
        if (isYearOfLifeStart(k)) {
            const auto it = m_evolution.constFind(qMakePair(id, YearOfMonth(k)));
            if (it != m_evolution.constEnd())
                amount = amount + amount.percentOf(Percent(*it));
        }
        const Money net = PeriodicAmount(k, days, everyMonths, everyYears, amount);
        const Money vat = net.percentOf(vatRate);
        const int paid = i + delay;
        if (paid <= horizon)
            AddToMonth(paid, net + vat);
        for (int y = YearOfMonth(i); y <= years() && 12 * y < paid; ++y)
            m_payables[y] += net + vat;
        m_expenseVAT->AddValue(0, i, vat);
        if (incorporation)
            m_incorporation->AddValue(0, i, net);
        else
            m_expensesByGroup->AddValue(CurrentRow(), i, net);
    }
}

} // namespace veltaro
