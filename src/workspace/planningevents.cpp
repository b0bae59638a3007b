/*
 * Turns the rows of the financing, investment and expense tables into planner events. EventList
 * turns a plan month into the first day of a calendar month with the plan calendar, joins an
 * event's lines with newlines, and gives it resource 1 unless an event already on resource 1
 * overlaps its days. buildPlanningEvents walks the three tables in a fixed order, and that order
 * decides which events land on resource 2.
 */
#include "planningevents.h"
#include "planperiod.h"
#include "workspacecontext.h"

#include <QLocale>

namespace veltaro {

namespace {

class EventList
{
public:
    EventList(const PlanCalendar &cal) : m_cal(cal) {}

    void add(PlanningEvent::Kind kind, int planMonth, const QStringList &lines, const QColor &color)
    {
        PlanningEvent e;
        e.kind = kind;
        e.planMonth = planMonth;
        // m counts months from January of the plan's first year, since plan month 1 gives m =
        // cal.mes. The year offset from YearOfMonth is added to cal.ano minus one.
        const int m = planMonth + m_cal.mes - 1;
        e.start = QDate(m_cal.ano + YearOfMonth(m) - 1, MonthOfYear(m), 1);
        e.text = lines.join(QLatin1Char('\n'));
        e.color = color;
        // Only resource 1 is checked. An event that overlaps there goes to resource 2, whatever is
        // already on resource 2.
        e.resource = resourceFree(1, e) ? 1 : 2;
        m_events << e;
    }
    QList<PlanningEvent> take() { return std::move(m_events); }

private:
    bool resourceFree(int resource, const PlanningEvent &e) const
    {
        // days counts whole days inclusively: with the default 3, an event starting on the 1st
        // ends on the 3rd.
        const QDate end = e.start.addDays(e.days - 1);
        for (const PlanningEvent &o : m_events) {
            if (o.resource != resource)
                continue;
            const QDate oEnd = o.start.addDays(o.days - 1);
            // This is the overlap test for inclusive ranges: two ranges overlap when each one
            // starts no later than the other ends.
            if (o.start <= end && e.start <= oEnd)
                return false;
        }
        return true;
    }

    PlanCalendar m_cal;
    QList<PlanningEvent> m_events;
};

QString text(const PlanTable &t, const PlanRow &r, const QString &field)
{
    const Field &f = t.field(field);
    return f.displayText(t.valueOfRow(r, f.index()));
}

int intValue(const PlanTable &t, const PlanRow &r, const QString &field)
{
    return t.valueOfRow(r, t.field(field).index()).toInt();
}

Money money(const PlanTable &t, const PlanRow &r, const QString &field)
{
    const QVariant v = t.valueOfRow(r, t.field(field).index());
    // The value may hold a Money directly or a raw integer.
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : Money::fromRaw(v.toLongLong());
}

// Months between two events of an expense by its periodicity (ids of the template); 0 for a
// single payment.
int periodStep(int idPeriodicidad)
{
    // Ids not listed give 0, so the expense is treated as a single payment.
    switch (idPeriodicidad) {
    case 2: return 1;
    case 3: return 2;
    case 8: return 3;
    case 6: return 6;
    case 7: return 12;
    default: return 0;
    }
}

} // namespace

QList<PlanningEvent> buildPlanningEvents(const Tdtm &dtm)
{
    const PlanCalendar cal = planCalendar(dtm);
    EventList list(cal);
    using K = PlanningEvent::Kind;

    const PlanTable &fin = *dtm.tblFinanciacion;
    for (int i = 0; i < fin.totalRowCount(); ++i) {
        const PlanRow &r = *fin.rowAtAbsolute(i);
        const QString name = text(fin, r, QStringLiteral("Concepto"));
        const int mes = intValue(fin, r, QStringLiteral("Mes"));
        // One funding event goes in its month. The instalments follow in consecutive months, the
        // first in that same month, since k = 1 gives mes.
        list.add(K::Funding, mes, {name, text(fin, r, QStringLiteral("Tipo")), text(fin, r, QStringLiteral("Importe"))},
                 QColor(192, 220, 192));
        const int plazo = intValue(fin, r, QStringLiteral("Plazo"));
        for (int k = 1; k <= plazo; ++k)
            list.add(K::Instalment, mes + k - 1,
                     {name, QStringLiteral("Pago de la cuota"), QStringLiteral("-") + text(fin, r, QStringLiteral("Cuota"))},
                     QColor(160, 210, 100));
    }

    const PlanTable &inv = *dtm.tblInversion;
    for (int i = 0; i < inv.totalRowCount(); ++i) {
        const PlanRow &r = *inv.rowAtAbsolute(i);
        const int payments = intValue(inv, r, QStringLiteral("FormaPago"));
        // Rows with fewer than one payment are skipped, which also keeps dividedBy from dividing
        // by zero.
        if (payments < 1)
            continue;
        // Each payment shows an equal share, one per month. For example, 3 payments from month 4
        // give events in months 4, 5 and 6.
        const Money part = money(inv, r, QStringLiteral("Importe")).dividedBy(payments);
        const QString amount = formatCurrency(part.toDouble(), dtm.country());
        for (int p = 0; p < payments; ++p)
            list.add(K::Investment, intValue(inv, r, QStringLiteral("Mes")) + p,
                     {text(inv, r, QStringLiteral("Concepto")), text(inv, r, QStringLiteral("TipoInversión")),
                      QStringLiteral("-") + amount},
                     QColor(166, 202, 240));
    }

    const PlanTable &gas = *dtm.tblGasto;
    for (int i = 0; i < gas.totalRowCount(); ++i) {
        const PlanRow &r = *gas.rowAtAbsolute(i);
        const QStringList lines{text(gas, r, QStringLiteral("Nombre")), text(gas, r, QStringLiteral("Grupo")),
                                QStringLiteral("-") + text(gas, r, QStringLiteral("Importe"))};
        const int step = periodStep(intValue(gas, r, QStringLiteral("IdPeriodicidad")));
        int month = intValue(gas, r, QStringLiteral("Mes"));
        // A month below 1 moves to the first plan month.
        if (month < 1)
            month = 1;
        list.add(K::Expense, month, lines, QColor(210, 100, 100));
        if (step == 0)
            continue;
        // Repeats stop at the plan's horizon. For example, month 2 with step 3 and 12 months gives
        // events in months 2, 5, 8 and 11.
        for (month += step; month <= cal.months(); month += step)
            list.add(K::Expense, month, lines, QColor(210, 100, 100));
    }
    return list.take();
}

} // namespace veltaro
