#pragma once

#include "planperiod.h"
#include "tcc.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QVariant>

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

// A number editor with spin arrows. It never refuses a keystroke and never bends what was
// typed to a range of its own: the text goes to the field as typed, and the field and the data
// rules accept it or refuse it with their message. The arrows, the Up and Down keys and the
// wheel step the number shown by one.
class SpinField : public QAbstractSpinBox
{
    Q_OBJECT

public:
    SpinField(const QLocale &locale, int decimals, QWidget *parent = nullptr);

    void setValue(const QVariant &value);
    // The text as typed (without grouping added or digits dropped).
    QString valueText() const;
    void setText(const QString &text);
    int decimals() const { return m_decimals; }

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    QString format(double value) const;
    QLocale m_locale;
    int m_decimals;
};

// The percentage editor: a spin box shown as "##0.00 %".
class PercentField : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit PercentField(QWidget *parent = nullptr);
};

} // namespace veltaro
