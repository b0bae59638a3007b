/*
 * Editors for forms and grids: a plan-month picker sized to its widest label, a money line edit
 * that can work out simple sums, a spin editor that accepts any text and steps only on arrow
 * clicks, and an editable list of usual values. None of them reacts to the wheel itself: the wheel
 * event is ignored so that it reaches the widget behind. Values go in through setAmount or
 * setValue and come out as text from valueText, leaving parsing and range checks to whoever stores
 * that text. ignoreWheelUnlessFocused gives plain boxes the same wheel behaviour through an event
 * filter.
 */
#include "editors.h"
#include "imagelist.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>


namespace veltaro {

MonthComboBox::MonthComboBox(QWidget *parent) : QComboBox(parent)
{
    setMaxVisibleItems(14);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void MonthComboBox::fill(const PlanCalendar &cal)
{
    clear();
    // One item per plan month from 1 to cal.months(). Its data is the month number, which month()
    // reads and setMonth() looks up.
    for (int b = 1; b <= cal.months(); ++b)
        addItem(ImageList::icon(YearOfMonth(b) + 22), MonthLabel(b, cal), b);
    // The item widths changed, so the layout is told to ask for sizeHint again.
    updateGeometry();
}

void MonthComboBox::fill(const TMonthListModel &months)
{
    clear();
    for (const TMonthListModel::Item &item : months.items())
        addItem(ImageList::icon(item.imageIndex), item.text, item.value);
    updateGeometry();
}

int MonthComboBox::month() const
{
    // Returns 0 when no item is current, because the invalid data of index -1 converts to 0.
    return currentData().toInt();
}

void MonthComboBox::setMonth(int month)
{
    // findData gives -1 for a month that is not in the list, and index -1 leaves no item selected.
    const int i = findData(month);
    setCurrentIndex(i);
}

int MonthComboBox::contentWidth() const
{
    // Only the widest item text in pixels, 0 for an empty list; the callers add the picture and
    // the margins.
    const QFontMetrics fm = fontMetrics();
    int text = 0;
    for (int i = 0; i < count(); ++i)
        text = std::max(text, fm.horizontalAdvance(itemText(i)));
    return text;
}

QSize MonthComboBox::sizeHint() const
{
    // The style's own sum of picture, text, arrow and frame, for the widest month.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QSize text(contentWidth() + iconSize().width() + 8, QComboBox::sizeHint().height());
    // The base hint's height keeps the picker as tall as a plain combo box, and expandedTo keeps
    // the result from ever being smaller than the base's own hint in either direction.
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this).expandedTo(QComboBox::sizeHint());
}

QSize MonthComboBox::minimumSizeHint() const
{
    // Layouts cannot squeeze the picker below its full width, so a month label is never cut.
    return sizeHint();
}

void MonthComboBox::showPopup()
{
    // The list is as wide as its longest month with its picture and a scroll bar.
    view()->setMinimumWidth(contentWidth() + iconSize().width() + 16
                            + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * view()->frameWidth());
    // The minimum width is set before the base opens the popup, so the list is laid out at that
    // width.
    QComboBox::showPopup();
}

void MonthComboBox::wheelEvent(QWheelEvent *event)
{
    // Once ignored, the event goes on to the parent widget, which scrolls.
    event->ignore();
}

int MonthComboBox::columnWidth()
{
    // As wide as the picker itself wants to be for the widest month, so that it opens inside
    // its cell.
    MonthComboBox probe;
    // A throwaway picker with twelve month labels and a four-digit year, measured without being
    // shown, so the width does not depend on any plan calendar.
    for (const char *m : {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"})
        probe.addItem(ImageList::icon(23), QString::fromLatin1(m) + QStringLiteral(" 2088"));
    return probe.sizeHint().width() + 2;
}

MoneyField::MoneyField(const QLocale &locale, QWidget *parent) : QLineEdit(parent), m_locale(locale)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void MoneyField::setAmount(const QVariant &value)
{
    // A null or invalid value shows an empty field, not 0.
    if (!value.isValid() || value.isNull()) {
        clear();
        return;
    }
    // A value that cannot be converted to a number is shown as 0.
    double d = 0;
    if (value.canConvert<double>())
        d = value.toDouble();
    QString s = m_locale.toString(d, 'f', 4);
    // Drop the trailing zeros of the decimals: 1.234,5000 is edited as 1234,5.
    const QChar dp = m_locale.decimalPoint().at(0);
    // Zeros are stripped only when a decimal point is present, and the loop stops at the point.
    // With a comma as decimal point, 100 formats as 100,0000, loses its zeros down to "100," and
    // then its trailing comma, giving 100.
    if (s.contains(dp)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(dp))
            s.chop(1);
    }
    // Grouping is removed so the text can be edited and parsed back without separators.
    s.remove(m_locale.groupSeparator());
    setText(s);
}

bool MoneyField::evaluate(const QString &text, const QLocale &locale, double *result)
{
    // Grouping and the currency symbol are removed before splitting, so neither is taken for part
    // of a number.
    QString t = text.trimmed();
    t.remove(locale.groupSeparator());
    t.remove(locale.currencySymbol());
    t = t.trimmed();
    if (t.isEmpty())
        return false;
    // Split into numbers and operators; a leading sign belongs to the first number.
    QStringList numbers;
    QList<QChar> ops;
    const auto isOp = [](QChar c) {
        return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
    };
    int start = 0;
    QChar prev;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // An operator right after a number splits; after another operator it is a sign.
        if (isOp(c) && prev.isDigit()) {
            numbers << t.mid(start, i - start).trimmed();
            ops << c;
            start = i + 1;
        }
        // prev skips spaces, so in "3 - 2" the minus still follows the digit 3 and splits.
        if (!c.isSpace())
            prev = c;
    }
    // The text after the last operator is the last number, so numbers always holds one more entry
    // than ops.
    numbers << t.mid(start).trimmed();
    // A plain number, even a signed one such as "-5", has no operator after a digit and is not a
    // sum; valueText then keeps the text as typed.
    if (ops.isEmpty())
        return false;
    bool ok = false;
    double acc = locale.toDouble(numbers.at(0), &ok);
    if (!ok)
        return false;
    // Worked strictly left to right with no precedence: "10+5*2" splits into 10, 5, 2 with "+" and
    // "*", giving 15 and then 30.
    for (int i = 0; i < ops.size(); ++i) {
        const double v = locale.toDouble(numbers.at(i + 1), &ok);
        if (!ok)
            return false;
        switch (ops.at(i).toLatin1()) {
        case '+': acc += v; break;
        case '-': acc -= v; break;
        case '*': acc *= v; break;
        case '/':
            // A division by zero makes the whole text count as not a sum.
            if (v == 0)
                return false;
            acc /= v;
            break;
        }
    }
    *result = acc;
    return true;
}

QString MoneyField::valueText() const
{
    double d = 0;
    // A sum is replaced by its result, with four decimals and no grouping; anything else, a plain
    // number included, goes on unchanged for the field to judge.
    if (evaluate(text(), m_locale, &d))
        return m_locale.toString(d, 'f', 4).remove(m_locale.groupSeparator());
    return text();
}

SpinField::SpinField(const QLocale &locale, int decimals, QWidget *parent)
    : QAbstractSpinBox(parent), m_locale(locale), m_decimals(decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

QString SpinField::format(double value) const
{
    QString s = m_locale.toString(value, 'f', m_decimals);
    s.remove(m_locale.groupSeparator());
    return s;
}

void SpinField::setValue(const QVariant &value)
{
    // A null or invalid value leaves the editor empty.
    if (!value.isValid() || value.isNull()) {
        lineEdit()->clear();
        return;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A value that is not a number is shown as its text instead of being dropped.
    lineEdit()->setText(ok ? format(d) : value.toString());
    // What is typed next replaces the number shown.
    lineEdit()->selectAll();
}

void SpinField::setText(const QString &text)
{
    lineEdit()->setText(text);
}

QString SpinField::valueText() const
{
    return lineEdit()->text();
}

void SpinField::stepBy(int steps)
{
    // Grouping and a percent sign are removed, and empty text steps from 0. With two decimals and
    // a comma as decimal point, "12,5%" reads as 12.5, and one step up shows "13,50".
    QString t = lineEdit()->text().trimmed();
    t.remove(m_locale.groupSeparator());
    t.remove(QLatin1Char('%'));
    bool ok = t.isEmpty();
    double d = t.isEmpty() ? 0 : m_locale.toDouble(t.trimmed(), &ok);
    // When the locale cannot read the text, the C locale is tried.
    if (!ok)
        d = QLocale::c().toDouble(t.trimmed(), &ok);
    // Text that is not a number is left for the field to judge, not replaced.
    if (!ok)
        return;
    lineEdit()->setText(format(d + steps));
    lineEdit()->selectAll();
}

QValidator::State SpinField::validate(QString &, int &) const
{
    // Every text is acceptable and fixup changes nothing, so the base class neither blocks a key
    // nor rewrites what was typed.
    return QValidator::Acceptable;
}

void SpinField::fixup(QString &) const
{
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const
{
    // Both arrows stay enabled whatever the text, since the editor has no range.
    return StepUpEnabled | StepDownEnabled;
}

void SpinField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Ignored rather than handled, so the base class does not step and the key goes on to the
        // grid or form around the editor.
        event->ignore();
        return;
    default:
        QAbstractSpinBox::keyPressEvent(event);
    }
}

void SpinField::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

PercentField::PercentField(const QLocale &locale, QWidget *parent) : SpinField(locale, 2, parent)
{
}

ListField::ListField(const QStringList &choices, QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // A typed value stays in the edit text but is never added as an item.
    setInsertPolicy(QComboBox::NoInsert);
    addItems(choices);
    if (lineEdit())
        lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ListField::setValue(const QVariant &value)
{
    // A null value shows empty text. A text that matches an item selects it; any other text is
    // still shown as typed, while the previous item stays current.
    const QString text = value.isNull() ? QString() : value.toString();
    const int i = findText(text);
    if (i >= 0)
        setCurrentIndex(i);
    setEditText(text);
}

QString ListField::valueText() const
{
    // For an editable box this is the edit text, so a number that is not in the list is returned
    // as well.
    return currentText();
}

void ListField::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

namespace {

// Lets the wheel through to the box only while the box has the focus.
class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            // The filter swallows the event for the box, and marking it ignored lets Qt pass it on
            // to the box's parent.
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && !w->hasFocus()) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ignoreWheelUnlessFocused(QWidget *box)
{
    // Strong focus keeps the wheel from giving the box focus. The guard is a child of the box, so
    // it is deleted along with it.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelGuard(box));
}

} // namespace veltaro
