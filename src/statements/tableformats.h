#pragma once

#include "country.h"
#include "planperiod.h"
#include "tcelltype.h"

#include <QLocale>
#include <QString>

namespace veltaro {

struct PlanSettings;
enum class Term;

// The format of every totals cell until its totals are computed.
QString DefaultFormat();

// The amounts format with at least two decimals: the schedules always show cents. The ".00"
// goes right after the first "0", so a currency symbol stays where the amounts format puts it.
QString ScheduleAmountFormat(const QString &amountFormat);

// What the result tables of one plan share for their layout, read at each recalculation: the
// number formats of amounts and units, the column widths (the renderer's display units), the
// plan's calendar for month and year headings, and the variant's locale and accounting words for
// display texts.
struct TableFormats
{
    static constexpr int LabelWidth = 105;
    static constexpr int UnitMonthWidth = 35;

    QString amount = QStringLiteral("###,##0");
    QString units = QStringLiteral("##,##0");
    bool symbol = false;          // Empresa.SimboloMoneda
    PlanCalendar calendar;
    QLocale locale;
    Country country = Country::ES;

    static TableFormats fromSettings(const PlanSettings &settings, Country country);

    int years() const { return calendar.years; }
    // The variant's word for a caption or row label.
    QString word(Term t) const;
    // Month columns of amounts: 50, or 45 without the currency symbol.
    int monthWidth() const { return symbol ? 50 : 45; }
    // Year and total columns: 65, or 60 without the currency symbol.
    int yearWidth() const { return symbol ? 65 : 60; }
    QString monthName(int k) const { return MonthName(k, calendar); }
    QString yearLabel(int y) const { return YearLabel(y, calendar); }
    // A year heading as a cell value: the calendar year as a number when the plan starts in
    // January (so that exports write a number), else the label ("2º").
    CellValue yearHeading(int y) const
    {
        if (calendar.mes == 1)
            return CellValue::integer(calendar.ano + y - 1);
        return CellValue(yearLabel(y));
    }
};

} // namespace veltaro
