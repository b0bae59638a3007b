/*
 * Builds the feedback dialog and hands its comment to a feedback object from the application. The
 * constructor lays out a picture band beside the form, loads "NoShowOpinion" into the check box,
 * and wires both text fields to updateSend, which decides whether sending is possible. SendExecute
 * depends on that decision: it returns at once while the send button is disabled. It then sends
 * under a busy cursor and either accepts the dialog or keeps it open with the note turned into a
 * bold error. The check box stores its setting on each click, whatever way the dialog is later
 * closed.
 */
#include "tfrmopinion.h"

#include "httpclient.h"
#include "tconfig.h"
#include "tqvoapp.h"
#include "utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {
const QString NoteText = QStringLiteral("NOTA: Debe estar conectado a Internet para poder enviarnos su opinión.");
}

TfrmOpinion::TfrmOpinion(TQvoApp &app, int programId, TConfig *config, QWidget *parent)
    : QDialog(parent), m_app(app), m_programId(programId), m_config(config)
{
    setObjectName(QStringLiteral("frmOpinion"));
    setWindowTitle(QStringLiteral("Opinión"));

    auto *picture = new QLabel(this);
    QPixmap welcome(QStringLiteral(":/images/welcome.jpg"));
    if (!welcome.isNull()) {
        // The left band of the welcome picture, as tall as the form.
        picture->setPixmap(welcome.scaledToHeight(400, Qt::SmoothTransformation).copy(0, 0, 170, 400));
        // The fixed width stops the layout from widening the picture column past the 170-pixel
        // band. If the picture fails to load, the label stays empty and has no fixed width.
        picture->setFixedWidth(170);
    }
    picture->setAlignment(Qt::AlignTop);

    auto *heading = new QLabel(QStringLiteral("¡Su opinión nos interesa!"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(12);
    heading->setFont(hf);
    auto *intro = new QLabel(QStringLiteral("Por favor, envíenos un pequeño comentario indicando qué le ha parecido la "
                                            "aplicación y qué le falta o se podría mejorar."),
                             this);
    intro->setWordWrap(true);
    auto *emailLabel = new QLabel(QStringLiteral("Dirección de correo electrónico:"), this);
    auto *optional = new QLabel(QStringLiteral("(Opcional)"), this);
    // Drawn disabled, so the hint appears greyed beside its label.
    optional->setEnabled(false);
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("edtEmail"));
    emailLabel->setBuddy(m_email);
    auto *commentLabel = new QLabel(QStringLiteral("Comentario personal sobre la aplicación: (Por favor, no envíe mensajes "
                                                   "de soporte técnico ni otro tipo de consultas.)"),
                                    this);
    commentLabel->setWordWrap(true);
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("memComment"));
    // Tab leaves the comment box instead of inserting a tab character, so the keyboard can still
    // reach the buttons.
    m_comment->setTabChangesFocus(true);
    m_note = new QLabel(NoteText, this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    // Plain text, so neither this note nor the error text that later replaces it is ever read as
    // rich text.
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);

    m_send = new QPushButton(QStringLiteral("&Enviar"), this);
    m_send->setObjectName(QStringLiteral("btnSend"));
    m_send->setDefault(true);
    m_later = new QPushButton(QStringLiteral("Más tarde"), this);
    m_later->setObjectName(QStringLiteral("btnLater"));
    m_noShow = new QCheckBox(QStringLiteral("&No volver a mostrar"), this);
    m_noShow->setObjectName(QStringLiteral("chkNoShow"));
    // Without settings there is nowhere to keep the choice, so the box is hidden.
    m_noShow->setVisible(m_config != nullptr);
    if (m_config)
        m_noShow->setChecked(m_config->ReadUser(QStringLiteral("NoShowOpinion"), false).toBool());

    auto *emailRow = new QHBoxLayout;
    emailRow->addWidget(emailLabel);
    emailRow->addWidget(optional);
    emailRow->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_noShow);
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(m_later);

    auto *right = new QVBoxLayout;
    right->addWidget(heading);
    right->addWidget(intro);
    right->addSpacing(6);
    right->addLayout(emailRow);
    right->addWidget(m_email);
    right->addWidget(commentLabel);
    right->addWidget(m_comment, 1);
    right->addWidget(m_note);
    right->addLayout(buttons);

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(picture);
    lay->addLayout(right, 1);
    resize(620, 420);

    connect(m_email, &QLineEdit::textChanged, this, &TfrmOpinion::updateSend);
    connect(m_comment, &QPlainTextEdit::textChanged, this, &TfrmOpinion::updateSend);
    connect(m_send, &QPushButton::clicked, this, &TfrmOpinion::SendExecute);
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    // The setting is written and synced at the click itself, so it holds whether the dialog is
    // then closed by sending or by the second button. That button reads "Cerrar" while the box is
    // checked and "Más tarde" otherwise.
    connect(m_noShow, &QCheckBox::clicked, this, [this](bool on) {
        if (m_config) {
            m_config->WriteUser(QStringLiteral("NoShowOpinion"), on);
            m_config->sync();
        }
        m_later->setText(on ? QStringLiteral("Cerrar") : QStringLiteral("Más tarde"));
    });
    m_email->setFocus();
    // Evaluated once at start, so with an empty comment the send button begins disabled.
    updateSend();
}

QString TfrmOpinion::noteText() const
{
    return m_note->text();
}

void TfrmOpinion::updateSend()
{
    const QString email = m_email->text();
    // Sending needs a comment with some non-blank text, and an e-mail that is either empty or
    // accepted by IsValidEmail. For example, an empty e-mail with comment "  " stays disabled, and
    // e-mail "x" with a real comment stays disabled unless IsValidEmail accepts "x".
    m_send->setEnabled((email.isEmpty() || IsValidEmail(email)) && !m_comment->toPlainText().trimmed().isEmpty());
}

void TfrmOpinion::SendExecute()
{
    // SendExecute is public, so this check keeps direct callers to the same rule that the button
    // follows.
    if (!m_send->isEnabled())
        return;
    // Disabled during the send so that a second click cannot start a second send.
    m_send->setEnabled(false);
    bool sent = false;
    {
        // The braces end the busy cursor before the note is changed or the dialog closes.
        const BusyCursor busy;
        // Lets the busy cursor and the disabled button repaint before the blocking send, while
        // user input stays excluded so no click slips through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        TQvoFeedback feedback = m_app.NewFeedback(m_programId);
        sent = feedback.SendComment(m_email->text(), m_comment->toPlainText());
    }
    // Re-evaluated from the fields instead of simply re-enabled, so the button matches whatever
    // the fields now hold.
    updateSend();
    if (!sent) {
        // The dialog stays open for another try, and the note keeps this text and bold font from
        // then on.
        m_note->setText(QStringLiteral("Se ha producido un error al conectar con el servidor."));
        QFont bold = m_note->font();
        bold.setBold(true);
        m_note->setFont(bold);
        return;
    }
    accept();
}

} // namespace veltaro
