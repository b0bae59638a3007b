#pragma once

#include "country.h"

#include <QString>

namespace veltaro {

// The plan's calendar: plan month 1 is calendar month `mes` of year `ano`; plan year y covers
// plan months 12·y − 11 … 12·y.
struct PlanCalendar
{
    int mes = 1;   // Empresa.Mes
    int ano = 0;   // Empresa.Año
    int years = 3; // Empresa.AñosPlan

    int months() const { return years * 12; }
    // Calendar month (1–12) and calendar year of a plan month.
    int calendarMonth(int planMonth) const;
    int calendarYear(int planMonth) const;
};

int YearOfMonth(int m);
int FirstMonthOfYear(int y);
int MonthOfYear(int m);
bool IsYearStart(int m);
// "ENE" … "DIC": short name of month k (1–12) of the plan year, in capitals without accents.
QString MonthName(int k, const PlanCalendar &cal);
// "ENE 2028": the short month name and the real calendar year of plan month m.
QString MonthLabel(int m, const PlanCalendar &cal);
// Plan year y: the calendar year when the plan starts in January, else "2º".
QString YearLabel(int y, const PlanCalendar &cal);
// "Diciembre 2027": full Spanish month name and calendar year of plan month m.
QString MonthLabelLong(int m, const PlanCalendar &cal);
double IncPercent(double value, double percent);

} // namespace veltaro
