/*
 * Two-way binding between form controls and the fields of one PlanTable. Each bind call creates a
 * Binding with four closures: load copies the field into the control, value reads the control,
 * changed says whether the control differs from what was last loaded or written, and markWritten
 * records a write. load() runs every load with m_loading set, so the signals it triggers write
 * nothing. After that, those signals call write, which puts the table into editing and stores the
 * value; when a field rule throws, write warns, marks the binding refused and sends the focus
 * back. commit() writes whatever is still pending, and checkRequired() looks for required fields
 * left empty.
 */
#include "fieldbinder.h"
#include "editors.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

namespace veltaro {

namespace {

// Null counts as empty, and for text and memo fields so does a value of only blanks; 0 and false
// do not.
bool isEmptyValue(const Field &f)
{
    const QVariant v = f.value();
    return v.isNull() || ((f.type() == FieldType::Text || f.type() == FieldType::Memo) && v.toString().trimmed().isEmpty());
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null equals only null; other values are compared as text, so 1 and "1" are the same.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

} // namespace

FieldBinder::FieldBinder(PlanTable &table, TUserMessages &messages, QObject *parent)
    : QObject(parent), m_table(table), m_messages(messages)
{
}

FieldBinder::Binding &FieldBinder::add(QWidget *control, const QString &field)
{
    // Each Binding is held through its own pointer, so the reference returned here and the Binding
    // pointers kept by the signal lambdas stay valid as more bindings are added.
    auto b = std::make_unique<Binding>();
    b->control = control;
    // Stored under the name the table gives the field, which is the name write and controlOf
    // compare against.
    b->field = m_table.field(field).name();
    m_bindings.push_back(std::move(b));
    return *m_bindings.back();
}

void FieldBinder::setCaption(const QString &field, const QString &caption)
{
    m_captions.insert(m_table.field(field).name(), caption);
}

QString FieldBinder::captionOf(const QString &field) const
{
    // The order of choice: a caption set with setCaption, then the text of a label whose buddy is
    // the control, then the text of a button control, and last the field's display label.
    QString c = m_captions.value(field);
    if (c.isEmpty()) {
        // The label in front of the control, as the user reads it.
        QWidget *control = controlOf(field);
        const QList<QLabel *> labels = control && control->window() ? control->window()->findChildren<QLabel *>() : QList<QLabel *>();
        // The loop has no break, so when several labels name the control the last one found wins.
        // Ampersands are removed and a trailing colon is dropped: "&Name:" gives "Name".
        for (QLabel *l : labels)
            if (l->buddy() == control)
                c = l->text().remove(QLatin1Char('&')).trimmed();
        if (c.endsWith(QLatin1Char(':')))
            c.chop(1);
        if (c.isEmpty())
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                c = button->text().remove(QLatin1Char('&')).trimmed();
    }
    return c.isEmpty() ? m_table.field(field).displayLabel().trimmed() : c;
}

void FieldBinder::bindText(QLineEdit *edit, const QString &field)
{
    Binding &b = add(edit, field);
    // last holds the text as it was loaded or last written. The closures share it, so it outlives
    // this call.
    auto last = std::make_shared<QString>();
    Field &f = m_table.field(field);
    b.load = [edit, &f, last] {
        edit->setText(f.asString());
        *last = edit->text();
    };
    b.value = [edit] { return QVariant(edit->text()); };
    // Only a text that differs from last is written, so leaving the edit without changing it does
    // not put the table into editing.
    b.changed = [edit, last] { return edit->text() != *last; };
    b.markWritten = [edit, last] { *last = edit->text(); };
    Binding *bp = &b;
    connect(edit, &QLineEdit::editingFinished, this, [this, bp] {
        if (!m_loading && bp->changed())
            write(*bp);
    });
}

void FieldBinder::bindMemo(QPlainTextEdit *memo, const QString &field)
{
    Binding &b = add(memo, field);
    auto last = std::make_shared<QString>();
    Field &f = m_table.field(field);
    b.load = [memo, &f, last] {
        memo->setPlainText(f.asString());
        *last = memo->toPlainText();
    };
    b.value = [memo] { return QVariant(memo->toPlainText()); };
    b.changed = [memo, last] { return memo->toPlainText() != *last; };
    b.markWritten = [memo, last] { *last = memo->toPlainText(); };
    Binding *bp = &b;
    // textChanged fires on every keystroke, so a memo is written as it is typed, not when it loses
    // the focus.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, bp] {
        if (!m_loading && bp->changed())
            write(*bp);
    });
}

SpinField *FieldBinder::numberEditor(const QLocale &locale, int decimals, const QString &field, const QString &caption)
{
    // Creates the editor, names it after the field, binds it and sets its caption in one call; the
    // caller places it.
    auto *e = new SpinField(locale, decimals);
    e->setObjectName(field);
    e->setFixedWidth(decimals ? 110 : 90);
    bindNumber(e, field);
    setCaption(field, caption);
    return e;
}

void FieldBinder::bindNumber(SpinField *edit, const QString &field)
{
    Binding &b = add(edit, field);
    auto last = std::make_shared<QString>();
    Field &f = m_table.field(field);
    b.load = [edit, &f, last] {
        edit->setValue(f.value());
        *last = edit->valueText();
        // The editor selects what it shows for typing over; a box without the focus would
        // show every number of the page highlighted.
        if (!edit->hasFocus())
            if (auto *line = edit->findChild<QLineEdit *>())
                line->deselect();
    };
    // The text as typed goes to the field, which parses and checks it.
    b.value = [edit] { return QVariant(edit->valueText()); };
    b.changed = [edit, last] { return edit->valueText() != *last; };
    b.markWritten = [edit, last] { *last = edit->valueText(); };
    Binding *bp = &b;
    connect(edit, &QAbstractSpinBox::editingFinished, this, [this, bp] {
        if (!m_loading && bp->changed())
            write(*bp);
    });
}

void FieldBinder::bindSpin(QSpinBox *box, const QString &field)
{
    ignoreWheelUnlessFocused(box);
    Binding &b = add(box, field);
    Field &f = m_table.field(field);
    b.load = [box, &f] { box->setValue(f.asInt()); };
    b.value = [box] { return QVariant(box->value()); };
    // A null field always counts as changed, so the box's value is written even when it equals
    // f.asInt().
    b.changed = [box, &f] { return f.isNull() || box->value() != f.asInt(); };
    // Nothing needs recording, because changed reads the field itself rather than a snapshot.
    b.markWritten = [] {};
    Binding *bp = &b;
    // valueChanged fires at each step, so every arrow click is a write.
    connect(box, &QSpinBox::valueChanged, this, [this, bp] {
        if (!m_loading && bp->changed())
            write(*bp);
    });
}

void FieldBinder::bindCheck(QCheckBox *box, const QString &field)
{
    Binding &b = add(box, field);
    Field &f = m_table.field(field);
    b.load = [box, &f] { box->setChecked(f.asBool()); };
    b.value = [box] { return QVariant(box->isChecked()); };
    b.changed = [box, &f] { return f.isNull() || box->isChecked() != f.asBool(); };
    b.markWritten = [] {};
    Binding *bp = &b;
    connect(box, &QCheckBox::toggled, this, [this, bp] {
        if (!m_loading && bp->changed())
            write(*bp);
    });
}

void FieldBinder::bindChoice(const QList<QAbstractButton *> &options, const QString &field, const QVariantList &values)
{
    // Options and values pair up by position, and the first option stands for the whole group as
    // its control.
    Q_ASSERT(options.size() == values.size() && !options.isEmpty());
    Binding &b = add(options.first(), field);
    Field &f = m_table.field(field);
    b.load = [options, values, &f] {
        const QVariant v = f.value();
        for (int i = 0; i < options.size(); ++i) {
            if (!v.isNull() && sameValue(v, values.at(i))) {
                // With auto-exclusive buttons, checking one unchecks the others.
                options.at(i)->setChecked(true);
                return;
            }
        }
        // A stored value that no option stands for: none is checked.
        for (QAbstractButton *o : options) {
            const bool exclusive = o->autoExclusive();
            // A checked auto-exclusive button cannot be unchecked directly, so exclusivity is
            // switched off around setChecked(false).
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(exclusive);
        }
    };
    b.value = [options, values] {
        for (int i = 0; i < options.size(); ++i)
            if (options.at(i)->isChecked())
                return values.at(i);
        return QVariant();
    };
    // Nothing checked gives a null value, which is never written.
    b.changed = [bp = &b, &f] { return !bp->value().isNull() && !sameValue(bp->value(), f.value()); };
    b.markWritten = [] {};
    Binding *bp = &b;
    for (QAbstractButton *o : options) {
        connect(o, &QAbstractButton::toggled, this, [this, bp](bool on) {
            // toggled also fires for the button being turned off; only the one turned on writes,
            // so each choice is written once.
            if (on && !m_loading && bp->changed())
                write(*bp);
        });
    }
}

void FieldBinder::bindList(QComboBox *list, const QString &field, const QVariantList &values)
{
    ignoreWheelUnlessFocused(list);
    Binding &b = add(list, field);
    Field &f = m_table.field(field);
    b.load = [list, values, &f] {
        int found = -1;
        // No break: with duplicate values the last match is chosen, and with no match index -1
        // leaves the list blank.
        for (int i = 0; i < values.size(); ++i)
            if (!f.isNull() && sameValue(f.value(), values.at(i)))
                found = i;
        list->setCurrentIndex(found);
    };
    b.value = [list, values] {
        const int i = list->currentIndex();
        // Items beyond the list of values read as null and are never written.
        return i >= 0 && i < values.size() ? values.at(i) : QVariant();
    };
    b.changed = [bp = &b, &f] { return !bp->value().isNull() && !sameValue(bp->value(), f.value()); };
    b.markWritten = [] {};
    Binding *bp = &b;
    connect(list, &QComboBox::currentIndexChanged, this, [this, bp] {
        if (!m_loading && bp->changed())
            write(*bp);
    });
}

void FieldBinder::load()
{
    // Set while the controls are filled, so the signals their setters emit do not write back.
    m_loading = true;
    for (const auto &b : m_bindings) {
        if (b->control) {
            b->load();
            // Reloading drops any earlier refusal.
            b->refused = false;
        }
    }
    m_loading = false;
}

bool FieldBinder::write(Binding &b)
{
    QString message;
    bool silent = false;
    try {
        // The first field written starts editing of the current record.
        if (!m_table.isEditing())
            m_table.edit();
        // A refused value is named as this dialog names it.
        m_table.field(b.field).setShownCaption(captionOf(b.field));
        m_table.field(b.field).setValue(b.value());
        // The control's value is now the stored one, so changed turns false.
        b.markWritten();
        // A good value after a refusal also clears the refusal's warning.
        if (b.refused) {
            b.refused = false;
            m_messages.ClearMessage();
        }
        if (fieldWritten)
            fieldWritten(b.field);
        return true;
    } catch (const SilentAbort &) {
        // The rule has shown its message already.
        silent = true;
    } catch (const Error &e) {
        message = e.message();
    }
    // The binding stays refused, so commit writes it again even when the control has not changed.
    b.refused = true;
    if (!silent)
        m_messages.Warn(message);
    // The focus goes back to the refused control so the value can be corrected there.
    focusLater(b.control);
    return false;
}

bool FieldBinder::commit()
{
    for (const auto &b : m_bindings) {
        // Stops at the first refusal and returns false; the bindings after it are not written.
        if (b->control && (b->changed() || b->refused) && !write(*b))
            return false;
    }
    return true;
}

void FieldBinder::focusLater(QWidget *control)
{
    if (!control)
        return;
    // Called at once, so the control can be brought into view before the deferred focus arrives.
    if (revealControl)
        revealControl(control);
    QPointer<QWidget> c = control;
    // Deferred to the event loop, after the current event ends. QPointer skips a control deleted
    // in the meantime, and a hidden control takes no focus.
    QTimer::singleShot(0, this, [c] {
        if (!c || !c->isVisible())
            return;
        c->setFocus(Qt::OtherFocusReason);
        // The text is selected so that typing replaces the refused value.
        if (auto *e = qobject_cast<QLineEdit *>(c.data()))
            e->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(c.data()))
            s->selectAll();
    });
}

QWidget *FieldBinder::controlOf(const QString &field) const
{
    const QString name = m_table.field(field).name();
    // The first binding of the field, or nullptr when the field has none.
    for (const auto &b : m_bindings)
        if (b->field == name)
            return b->control;
    return nullptr;
}

QWidget *FieldBinder::firstEmptyRequired(QWidget *scope) const
{
    for (const auto &b : m_bindings) {
        // Bindings are checked in the order they were made. A null scope checks all of them;
        // otherwise only controls inside scope count.
        if (!b->control || (scope && !scope->isAncestorOf(b->control)))
            continue;
        const Field &f = m_table.field(b->field);
        if (f.isRequired() && isEmptyValue(f))
            return b->control;
    }
    return nullptr;
}

bool FieldBinder::checkRequired(QWidget *scope)
{
    QWidget *missing = firstEmptyRequired(scope);
    if (!missing)
        return true;
    for (const auto &b : m_bindings) {
        if (b->control == missing) {
            // Marked refused so that commit writes it again and a later good write clears the
            // warning.
            b->refused = true;
            m_messages.Warn(QStringLiteral("El campo %1 debe tener un valor.").arg(captionOf(b->field)));
            break;
        }
    }
    focusLater(missing);
    return false;
}

} // namespace veltaro
