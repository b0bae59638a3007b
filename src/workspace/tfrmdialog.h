#pragma once

#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace veltaro {

class TMessageLine;

// The program's general dialog: its contents in a group box, the default button "Aceptar" (OK
// result) and "Cancelar" (cancel result), a size fixed by its contents, centred on the window
// that opens it. Refusals of the data rules made while it is open can be shown in its own
// message line (TMessageLine::capture).
class TfrmDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDialog(QWidget *parent = nullptr);

    QGroupBox *groupBox() const { return m_group; }
    // Where a derived dialog puts its controls (the group box's layout).
    QVBoxLayout *groupLayout() const { return m_groupLayout; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    TMessageLine *messageLine() const { return m_messages; }
    // Further buttons go on the left of the button row ("Ayuda").
    QHBoxLayout *buttonRow() const { return m_buttons; }

private:
    QGroupBox *m_group;
    QVBoxLayout *m_groupLayout;
    TMessageLine *m_messages;
    QHBoxLayout *m_buttons;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace veltaro
