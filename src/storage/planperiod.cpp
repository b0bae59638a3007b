/*
 * Maps plan months and plan years to calendar months and years and builds their labels. Plan month
 * 1 is calendar month `mes` of year `ano`, and plan year y holds plan months 12·y − 11 … 12·y.
 */
#include "planperiod.h"

#include "utils.h"

namespace veltaro {

int PlanCalendar::calendarMonth(int planMonth) const
{
    // With mes 10, plan month 4 gives (9 + 3) % 12 + 1 = 1, January, and calendarYear adds (9 + 3)
    // / 12 = 1 year.
    return (mes - 1 + planMonth - 1) % 12 + 1;
}

int PlanCalendar::calendarYear(int planMonth) const
{
    return ano + (mes - 1 + planMonth - 1) / 12;
}

int YearOfMonth(int m)
{
    return (m - 1) / 12 + 1;
}

int FirstMonthOfYear(int y)
{
    return 12 * y - 11;
}

int MonthOfYear(int m)
{
    if (m <= 12)
        return m;
    const int r = m % 12;
    return r == 0 ? 12 : r;
}

bool IsYearStart(int m)
{
    // Month 1 is left out, so only 13, 25, … count as the start of a later year.
    return m != 1 && (m - 1) % 12 == 0;
}

QString MonthName(int k, const PlanCalendar &cal)
{
    static const char *const names[] = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN",
                                        "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};
    // k counts from the plan's first month: with mes 10, k = 4 gives 13, which wraps to 1, "ENE".
    int c = k + cal.mes - 1;
    while (c > 12)
        c -= 12;
    if (c < 1)
        c = 1;
    return QString::fromLatin1(names[c - 1]);
}

QString MonthLabel(int m, const PlanCalendar &cal)
{
    // The year is the calendar year the month really falls in: in a plan that starts in
    // October 2027, plan month 4 is January 2028.
    return MonthName(MonthOfYear(m), cal) + QLatin1Char(' ') + QString::number(cal.calendarYear(m));
}

QString YearLabel(int y, const PlanCalendar &cal)
{
    if (cal.mes == 1)
        return QString::number(cal.ano + y - 1);
    return QString::number(y) + QStringLiteral("º");
}

QString MonthLabelLong(int m, const PlanCalendar &cal)
{
    return QStringLiteral("%1 %2").arg(MonthNameEs(cal.calendarMonth(m))).arg(cal.calendarYear(m));
}

double IncPercent(double value, double percent)
{
    return value + value * percent / 100.0;
}

} // namespace veltaro
