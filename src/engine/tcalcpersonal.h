#pragma once

#include "tbasiccalc.h"

#include <QHash>
#include <QPair>

#include <array>
#include <vector>

namespace veltaro {

// Staff costs: the gross pay of every position with its extra payments, the employer's social
// security, the income-tax withholding, and when each is paid. Main has three rows, or none
// when the plan has no staff rows: "Personal" (net pay paid in the month), "Seguridad Social"
// (contributions paid in the month, those of the month before) and "Hacienda Pública"
// (withholdings paid in the month, those of the month before).
//
// Extra payments accrue on headcount, each at the salary of the month it is paid in: with one
// a year, a mid-year payment in plan months 7, 19, … worth the headcount-months since the last
// one over twelve (half a salary in month 7 for the first six months, a whole one for each year
// after); with two or more, that payment and a year-end one in months 12, 24, … are each worth
// the headcount-months since the previous payment over six; with three, one more in months 15,
// 27, … worth a twelfth of the staff row's headcount-months of the previous year.
//
// Spanish rules: contributions and withholdings are percentages of the pay (the company rate
// when the position gives none). Mexican rules: they are fixed monthly amounts of the position
// (none counts 0), charged once per staff row in every month with someone in the position.
class TCalcPersonal : public TBasicCalc
{
public:
    explicit TCalcPersonal(CalcContext &context);
    void Calculate() override;

    // One row: the cost charged to the income statement each month, gross pay plus employer
    // contributions.
    TMultiArray &PersonnelCost() const { return *m_personnelCost; }

private:
    struct StaffRow;
    StaffRow readRow(const TQuery &q) const;
    Money adjusted(Money amount) const;
    void projectRow(StaffRow &row);
    void addRow(const StaffRow &row);

    TMultiArray *m_personnelCost;
    QHash<QPair<qint64, int>, double> m_evolution;     // (IdDepartamento, Año) → Porcentaje
    std::vector<Money> m_gross, m_contributionsToPay, m_withholdingsToPay;
};

} // namespace veltaro
