#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace veltaro {

// The dialog of an unexpected error. Its first page shows the error and lets the user go on
// ("Continuar"), end the program ("Terminar") or write a report ("Enviar informe"); the second
// page takes an optional name and e-mail and a description, and "Enviar informe" closes the
// dialog accepted. Without "Continuar" (an error the program cannot survive) the dialog still
// offers the report.
class TfrmExcReport : public QDialog
{
    Q_OBJECT

public:
    TfrmExcReport(const QString &className, const QString &message, bool canSend, bool canContinue,
                  QWidget *parent = nullptr);

    // Name and e-mail of an earlier report of this run.
    void setSender(const QString &name, const QString &email);
    QString userName() const;
    QString email() const;
    QString description() const;

    bool onFormPage() const;
    QLabel *classLabel() const { return m_class; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *terminateButton() const { return m_terminate; }
    QPushButton *sendButton() const { return m_send; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *emailBox() const { return m_email; }
    QPlainTextEdit *descriptionBox() const { return m_description; }

    // "Terminar" after the user confirmed; the handler ends the program.
    std::function<bool()> confirmTerminate;
    std::function<void()> onTerminate;

private:
    void sendClicked();
    void terminateClicked();
    void fitHeight(int height);

    QStackedWidget *m_pages = nullptr;
    QLabel *m_class = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_terminate = nullptr;
    QPushButton *m_send = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_description = nullptr;
};

} // namespace veltaro
