#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace veltaro {

class TConfig;
class TQvoApp;

// "Opinión": offered when the program closes, it sends the user's comment (and, if given, an
// e-mail address) to the maker. "&No volver a mostrar" is stored as "NoShowOpinion".
class TfrmOpinion : public QDialog
{
    Q_OBJECT

public:
    // Without settings the form offers no "&No volver a mostrar".
    TfrmOpinion(TQvoApp &app, int programId, TConfig *config, QWidget *parent = nullptr);

    QLineEdit *emailBox() const { return m_email; }
    QPlainTextEdit *commentBox() const { return m_comment; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *laterButton() const { return m_later; }
    QCheckBox *noShowBox() const { return m_noShow; }
    QString noteText() const;

    void SendExecute();

private:
    void updateSend();

    TQvoApp &m_app;
    int m_programId;
    TConfig *m_config;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_later = nullptr;
    QCheckBox *m_noShow = nullptr;
};

} // namespace veltaro
