#pragma once

#include "planperiod.h"
#include "tcc.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>

namespace veltaro {

// The plan-month picker: one item per plan month (value b, text "ENE 2028", the colour of its
// plan year as image).
class MonthComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit MonthComboBox(QWidget *parent = nullptr);
    void fill(const PlanCalendar &cal);
    // The items of the shared month list.
    void fill(const TMonthListModel &months);
    int month() const;
    void setMonth(int month);
};

// The amount editor: a number in the variant's format; the text is checked by the field when it
// is stored, so a wrong number gets the field's own message. "+", "-", "*" and "/" between
// numbers are worked out, as a calculator would.
class MoneyField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MoneyField(const QLocale &locale, QWidget *parent = nullptr);
    // The text to store: the result of a calculation, or the text as typed.
    QString valueText() const;
    void setAmount(const QVariant &value);
    // Works out "a op b op c" left to right; false when the text is not such a sum.
    static bool evaluate(const QString &text, const QLocale &locale, double *result);

private:
    QLocale m_locale;
};

// The percentage editor: a spin box shown as "##0.00 %".
class PercentField : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit PercentField(QWidget *parent = nullptr);
};

} // namespace veltaro
