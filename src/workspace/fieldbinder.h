#pragma once

#include "plantable.h"
#include "usermessages.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace veltaro {

class SpinField;

// Binds the controls of a dialog to the fields of one row of a table object that the dialog
// keeps in edit state (the plan's Empresa row). A control writes its value into the field as
// soon as the user is done with it (a text box when it is left, a check box or an option when
// it is clicked); the field and the data rules judge the value. A refused value keeps the text
// the user typed in its control, shows the rule's message and brings the focus back, so the
// mistake can be mended where it was made. Lists and spin boxes change only with the focus, never
// under a passing wheel. Nothing is posted here: the dialog posts the row.
class FieldBinder : public QObject
{
    Q_OBJECT

public:
    FieldBinder(PlanTable &table, TUserMessages &messages, QObject *parent = nullptr);

    PlanTable &table() const { return m_table; }

    // A text box on a text field.
    void bindText(QLineEdit *edit, const QString &field);
    // A memo on a memo field: every change goes to the field at once.
    void bindMemo(QPlainTextEdit *memo, const QString &field);
    // A number editor (whole numbers, percentages) on a numeric field: the text as typed.
    void bindNumber(SpinField *edit, const QString &field);
    // A new number editor named after its field, bound to it, the field's messages naming it
    // by `caption`.
    SpinField *numberEditor(const QLocale &locale, int decimals, const QString &field, const QString &caption);
    // A spin box with a range of its own on a whole-number field.
    void bindSpin(QSpinBox *box, const QString &field);
    // A check box on a yes/no field.
    void bindCheck(QCheckBox *box, const QString &field);
    // Options (radio buttons, in order) whose values are stored in the field.
    void bindChoice(const QList<QAbstractButton *> &options, const QString &field, const QVariantList &values);
    // A list whose items' values (in order) are stored in the field.
    void bindList(QComboBox *list, const QString &field, const QVariantList &values);

    // Shows every field's current value in its control.
    void load();
    // Writes every control that holds a change not yet written; false when a value was
    // refused (its control has the focus and the message is shown).
    bool commit();
    // Of the controls inside scope (all when none), the first whose required field is empty
    // gets the focus and the message "El campo … debe tener un valor."; false then.
    bool checkRequired(QWidget *scope = nullptr);
    // The control of a field; none when it is not bound.
    QWidget *controlOf(const QString &field) const;
    // Empty required fields of the row, as far as they are bound, by the controls' order.
    QWidget *firstEmptyRequired(QWidget *scope = nullptr) const;

    // Called with the control whose value was refused or is missing, before it takes the
    // focus: the dialog brings its page or tab to the front.
    std::function<void(QWidget *control)> revealControl;
    // Told after a control wrote its field.
    std::function<void(const QString &field)> fieldWritten;
    // The name messages give a field (its label by default).
    void setCaption(const QString &field, const QString &caption);

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        std::function<void()> load;
        // The value the control holds now, and whether it differs from what was last loaded
        // into it or written from it.
        std::function<QVariant()> value;
        std::function<bool()> changed;
        std::function<void()> markWritten;
        bool refused = false;
    };

    Binding &add(QWidget *control, const QString &field);
    bool write(Binding &b);
    void focusLater(QWidget *control);
    QString captionOf(const QString &field) const;

    PlanTable &m_table;
    TUserMessages &m_messages;
    std::vector<std::unique_ptr<Binding>> m_bindings;
    QHash<QString, QString> m_captions;
    bool m_loading = false;
};

} // namespace veltaro
