#pragma once

#include "planperiod.h"
#include "tcc.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QVariant>

namespace veltaro {

// The plan-month picker: one item per plan month (value b, text "ENE 2028", the colour of its
// plan year as image). It is never narrower than its longest month, nor is its list.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

    // Width a grid column needs to show the picker with a month label ("SEP 2028") and its
    // picture, so that it opens within its cell.
    static int columnWidth();

protected:
    // The wheel never picks another month unseen.
    void wheelEvent(QWheelEvent *event) override;

private:
    int contentWidth() const;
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
// rules accept it or refuse it with their message. Only a click on its arrows steps the number
// shown by one: the Up and Down keys belong to the grid or form around it, and the wheel
// scrolls what is under the pointer, so no value changes without the user seeing it.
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
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QString format(double value) const;
    QLocale m_locale;
    int m_decimals;
};

// The percentage editor: a spin editor with two decimals; "21" means 21 %.
class PercentField : public SpinField
{
    Q_OBJECT

public:
    explicit PercentField(const QLocale &locale, QWidget *parent = nullptr);
};

// A list of the usual values (payment terms, instalments) that also takes any other number
// typed into it; the field and the data rules judge it.
class ListField : public QComboBox
{
    Q_OBJECT

public:
    ListField(const QStringList &choices, QWidget *parent = nullptr);
    void setValue(const QVariant &value);
    QString valueText() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
};

// Keeps the wheel from changing a list or spin box of a form that does not have the focus: the
// wheel scrolls the form instead, and the box takes the focus only from a click or the Tab key.
void ignoreWheelUnlessFocused(QWidget *box);

} // namespace veltaro
