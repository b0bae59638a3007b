#pragma once

#include "tbasiccalc.h"
#include "yearamounts.h"

#include <QHash>
#include <QPair>

namespace veltaro {

// The amount of a recurring expense in the k-th month (k ≥ 1) of its life, for a periodicity
// given by Periodicidad.Dias, Meses and Años: one-off, yearly, monthly, every two, three or six
// months, weekly (× 4.33) or fortnightly (× 2). The first rule that applies decides.
Money PeriodicAmount(int k, int days, int months, int years, Money amount);

// Operating expenses. Main has one row per expense group (captioned with its name, groups in
// the order of their names): the payments of the group's expenses, VAT included, in the month
// they are paid. Incorporation expenses (group 1) are paid like any other but stay out of the
// profit.
class TCalcGastos : public TBasicCalc
{
public:
    static constexpr int IncorporationGroup = 1;

    explicit TCalcGastos(CalcContext &context);
    // Also sizes ExpensePayables to the horizon.
    void SetRowCount(int n) override;
    void Calculate() override;

    // One row: the VAT of all expenses in the month they are incurred.
    TMultiArray &ExpenseVAT() const { return *m_expenseVAT; }
    // One row per group other than group 1, captioned and ordered as Main, net of VAT, in the
    // month incurred; groups with nothing over the horizon have no row (so possibly no rows).
    TMultiArray &ExpensesByGroup() const { return *m_expensesByGroup; }
    // The IdGrupoGasto of each row of ExpensesByGroup.
    const std::vector<qint64> &GroupIds() const { return m_groupIds; }
    // One row: incorporation expenses net of VAT in the month incurred; the balance sheet
    // charges them to reserves.
    TMultiArray &IncorporationExpenses() const { return *m_incorporation; }
    // By year: expenses with VAT incurred up to the end of year y and paid after it, whatever
    // the delay (also when the payment falls beyond the horizon).
    const YearAmounts &ExpensePayables() const { return m_payables; }

private:
    void addExpense(const TQuery &q);

    TMultiArray *m_expenseVAT;
    TMultiArray *m_expensesByGroup;
    TMultiArray *m_incorporation;
    YearAmounts m_payables;
    std::vector<qint64> m_groupIds;
    QHash<QPair<qint64, int>, double> m_evolution; // (IdGasto, Año) → Porcentaje
};

} // namespace veltaro
