/*
 * Builds a two-page modal error dialog on a QStackedWidget. The first page shows the exception
 * class and message with advice; the second collects name, email and a description. The first
 * press of "Enviar informe" switches to the form and hides "Continuar" and "Terminar"; the second
 * accepts. "Continuar" rejects, and "Terminar" goes through the caller's confirmTerminate and
 * onTerminate hooks. The width is fixed, and fitHeight re-fits the height on each page change; the
 * caller reads userName, email and description after acceptance.
 */
#include "tfrmexcreport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace veltaro {

namespace {
// Heights fitHeight starts from for each page; a long message can raise them.
constexpr int FirstPageHeight = 250;
constexpr int FormPageHeight = 303;
constexpr int DialogWidth = 520;
const QColor ErrorColour(0x00, 0x5A, 0xCE);
} // namespace

TfrmExcReport::TfrmExcReport(const QString &className, const QString &message, bool canSend, bool canContinue,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExcReport"));
    setWindowTitle(QStringLiteral("Error"));
    // Blocks input to every window of the program, not only the parent.
    setWindowModality(Qt::ApplicationModal);

    // First page: what happened.
    auto *errorPage = new QWidget(this);
    auto *icon = new QLabel(errorPage);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto *intro = new QLabel(QStringLiteral("Se ha producido el siguiente error en la aplicación:"), errorPage);
    m_class = new QLabel(className, errorPage);
    m_class->setObjectName(QStringLiteral("lblClass"));
    m_message = new QLabel(message, errorPage);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *l : {m_class, m_message}) {
        // Plain text, so a message holding < or & shows literally rather than as markup.
        l->setTextFormat(Qt::PlainText);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, ErrorColour);
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // After an error the program cannot survive there is no going on: only the report is left.
    auto *advice = new QLabel(canContinue ? QStringLiteral("Puede continuar trabajando, pero es posible que se produzcan más "
                                                           "errores: le recomendamos que guarde su plan cuanto antes.")
                                          : QStringLiteral("El programa no puede continuar y se cerrará. Si lo desea, envíe un "
                                                           "informe del error antes de cerrarlo."),
                              errorPage);
    advice->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->addWidget(intro);
    texts->addWidget(m_class);
    texts->addWidget(m_message);
    texts->addSpacing(8);
    texts->addWidget(advice);
    texts->addStretch(1);
    auto *errorLay = new QHBoxLayout(errorPage);
    errorLay->setContentsMargins(0, 0, 0, 0);
    errorLay->addWidget(icon);
    errorLay->addLayout(texts, 1);

    // Second page: who sends it and what they were doing.
    auto *formPage = new QWidget(this);
    auto *formIntro = new QLabel(QStringLiteral("Si lo desea, puede indicar su nombre y dirección de correo electrónico; si "
                                                "no, el informe se enviará de forma anónima."),
                                 formPage);
    formIntro->setWordWrap(true);
    m_name = new QLineEdit(formPage);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_email = new QLineEdit(formPage);
    m_email->setObjectName(QStringLiteral("edtEmail"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nombre:"), m_name);
    fields->addRow(QStringLiteral("Email:"), m_email);
    auto *describe = new QLabel(QStringLiteral("Por favor, describa qué estaba haciendo cuando se produjo el error:"), formPage);
    describe->setWordWrap(true);
    m_description = new QPlainTextEdit(formPage);
    m_description->setObjectName(QStringLiteral("memDescription"));
    m_description->setTabChangesFocus(true);
    // The box takes what the page leaves, so the page keeps its designed height.
    m_description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_description->setMinimumHeight(70);
    auto *formLay = new QVBoxLayout(formPage);
    formLay->setContentsMargins(0, 0, 0, 0);
    formLay->addWidget(formIntro);
    formLay->addLayout(fields);
    formLay->addWidget(describe);
    formLay->addWidget(m_description, 1);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(errorPage);
    m_pages->addWidget(formPage);
    // Only the page on show counts for the dialog's size.
    formPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_continue = new QPushButton(QStringLiteral("Continuar"), this);
    m_continue->setObjectName(QStringLiteral("btnContinue"));
    m_continue->setDefault(true);
    m_continue->setVisible(canContinue);
    m_terminate = new QPushButton(QStringLiteral("Terminar"), this);
    m_terminate->setObjectName(QStringLiteral("btnTerminate"));
    m_send = new QPushButton(QStringLiteral("Enviar informe"), this);
    m_send->setObjectName(QStringLiteral("btnSend"));
    m_send->setToolTip(QStringLiteral("Debe estar conectado a Internet"));
    // Without a program id, only "Continuar" and "Terminar" work.
    m_send->setEnabled(canSend);
    // With "Continuar" hidden, Enter sends instead.
    if (!canContinue)
        m_send->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_terminate);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_pages, 1);
    lay->addLayout(buttons);

    // Rejection tells the caller that no report is wanted.
    connect(m_continue, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_terminate, &QPushButton::clicked, this, &TfrmExcReport::terminateClicked);
    connect(m_send, &QPushButton::clicked, this, &TfrmExcReport::sendClicked);
    fitHeight(FirstPageHeight);
}

// The old fixed height is lifted first; otherwise it would hold the layout's measurement. With
// word-wrapped labels, the height comes from height-for-width at the fixed width. Example:
// designed 250 and needed 280 give 280.
void TfrmExcReport::fitHeight(int height)
{
    // The designed height, unless a long message needs more.
    setFixedWidth(DialogWidth);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(DialogWidth) : sizeHint().height();
    setFixedHeight(std::max(height, needed));
}

void TfrmExcReport::setSender(const QString &name, const QString &email)
{
    m_name->setText(name);
    m_email->setText(email);
}

QString TfrmExcReport::userName() const
{
    return m_name->text();
}

QString TfrmExcReport::email() const
{
    return m_email->text();
}

QString TfrmExcReport::description() const
{
    return m_description->toPlainText();
}

bool TfrmExcReport::onFormPage() const
{
    // Index 1 is the form page, the second one added.
    return m_pages->currentIndex() == 1;
}

void TfrmExcReport::sendClicked()
{
    // First press: switches pages, retitles the window and re-fits the height.
    if (!onFormPage()) {
        m_pages->widget(0)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_pages->widget(1)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_pages->setCurrentIndex(1);
        setWindowTitle(QStringLiteral("Formulario"));
        m_continue->hide();
        m_terminate->hide();
        m_send->setDefault(true);
        fitHeight(FormPageHeight);
        m_name->setFocus();
        return;
    }
    setWindowTitle(QStringLiteral("Enviando informe..."));
    // Disabled so a repeated press cannot accept twice; accept() ends exec with Accepted.
    m_send->setEnabled(false);
    accept();
}

void TfrmExcReport::terminateClicked()
{
    // Without a confirm hook the program ends at once; without onTerminate nothing happens and the
    // dialog stays open.
    if (confirmTerminate && !confirmTerminate())
        return;
    if (onTerminate)
        onTerminate();
}

} // namespace veltaro
