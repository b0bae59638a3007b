/*
 * Builds the About dialog: a picture on the left; product, version, web and support links stacked
 * beside it; a read-only notice below; and "Aceptar", which accepts. The labels do not open their
 * links themselves: linkActivated goes to open(), which uses the openDocument hook when one is set
 * and the desktop services otherwise. TfrmAbout1 fills the base's widgets from its static helpers
 * and the machine setting "Partner", and shows a cropped copy of the splash picture.
 */
#include "tfrmabout.h"

#include "country.h"
#include "tconfig.h"
#include "utils.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace veltaro {

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Acerca de"));

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_product = new QLabel(this);
    m_product->setObjectName(QStringLiteral("lblProduct"));
    QFont pf = m_product->font();
    // 1.6 times the label's default point size, in bold.
    pf.setPointSizeF(pf.pointSizeF() * 1.6);
    pf.setBold(true);
    m_product->setFont(pf);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    // Selectable, so the user can copy the version for support.
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_web = new QLabel(this);
    m_web->setObjectName(QStringLiteral("lblWeb"));
    m_support = new QLabel(this);
    m_support->setObjectName(QStringLiteral("lblSupport"));
    for (QLabel *link : {m_web, m_support}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // Off, so every click passes through open() and can be caught by the hook.
        link->setOpenExternalLinks(false);
        connect(link, &QLabel::linkActivated, this, &TfrmAbout::open);
    }
    m_notice = new QPlainTextEdit(this);
    m_notice->setObjectName(QStringLiteral("memNotice"));
    m_notice->setReadOnly(true);
    m_notice->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_product);
    texts->addWidget(m_version);
    texts->addSpacing(8);
    texts->addWidget(m_web);
    texts->addWidget(m_support);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_picture);
    top->addSpacing(12);
    // Stretch 1 gives the text column all spare width beside the picture.
    top->addLayout(texts, 1);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    // The notice takes the height the top row leaves.
    lay->addWidget(m_notice, 1);
    lay->addWidget(buttons);
    resize(560, 440);
}

void TfrmAbout::setWebAddress(const QString &address)
{
    // The address is escaped both in the attribute and in the text, so a quote or & cannot break
    // the markup; the shown text equals the target.
    m_web->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
}

void TfrmAbout::setSupportAddress(const QString &email)
{
    // The mailto: prefix makes the link open a mail client, while the label shows only the bare
    // address.
    m_support->setText(QStringLiteral("<a href=\"mailto:%1\">%2</a>").arg(email.toHtmlEscaped(), email.toHtmlEscaped()));
}

void TfrmAbout::setPicture(const QPixmap &picture)
{
    m_picture->setPixmap(picture);
    // A null pixmap hides the label, so it takes no room.
    m_picture->setVisible(!picture.isNull());
}

void TfrmAbout::open(const QString &address)
{
    // The hook's bool result is ignored.
    if (openDocument)
        openDocument(address);
    else
        QDesktopServices::openUrl(QUrl(address));
}

TfrmAbout1::TfrmAbout1(const QString &title, const TConfig *config, QWidget *parent) : TfrmAbout(parent)
{
    setObjectName(QStringLiteral("frmAbout1"));
    setWindowTitle(QStringLiteral("Acerca de…"));
    productLabel()->setText(title);
    // Without a config the partner is empty and the version line has no " para" part.
    const QString partner = config ? config->ReadMachineString(QStringLiteral("Partner")) : QString();
    versionLabel()->setText(versionLine(partner));
    setWebAddress(webAddress());
    setSupportAddress(supportAddress());
    notice()->setPlainText(legalNotice());
    // The splash picture without its "Cargando..." line.
    const QPixmap splash(QStringLiteral(":/images/splash.jpg"));
    // When the resource is missing there is no picture. Otherwise the top six sevenths are kept (a
    // height of 350 keeps 300 rows), then scaled to a width of 180 with the ratio kept.
    if (!splash.isNull())
        setPicture(splash.copy(0, 0, splash.width(), splash.height() * 6 / 7).scaledToWidth(180, Qt::SmoothTransformation));
}

QString TfrmAbout1::versionLine(const QString &partner)
{
    // Example: version "2.1", country "ES" and partner "X" give "Versión 2.1/ES para X".
    QString line = QStringLiteral("Versión ") + GetProgramVersion() + QLatin1Char('/') + GetCountry();
    if (!partner.isEmpty())
        line += QStringLiteral(" para ") + partner;
    return line;
}

QString TfrmAbout1::webAddress()
{
    return QStringLiteral("https://www.veltaro.es");
}

QString TfrmAbout1::supportAddress()
{
    return QStringLiteral("soporte@veltaro.es");
}

QString TfrmAbout1::legalNotice()
{
    // Plain text: paragraphs are separated by blank lines, and the widget wraps them to its width.
    return QStringLiteral(
        "Qvo Veltaro. Copyright © Qvo. Todos los derechos reservados.\n\n"
        "Este programa está protegido por las leyes de propiedad intelectual y por los tratados "
        "internacionales. Su uso está sujeto a los términos de la licencia que acompaña al programa. "
        "Queda prohibida la reproducción o distribución no autorizada de este programa o de cualquier "
        "parte del mismo.\n\n"
        "Las previsiones y los estados financieros que el programa calcula dependen por completo de los "
        "datos introducidos por el usuario y tienen carácter orientativo. Qvo no se hace responsable de las "
        "decisiones que se tomen a partir de ellos; consulte con un asesor antes de presentar su plan.\n\n"
        "Este programa utiliza componentes de terceros, cada uno bajo su propia licencia: Qt (LGPL v3), "
        "SQLite (dominio público), QuaZip (LGPL v2.1), zlib (licencia zlib), Hunspell (LGPL/MPL), "
        "libxlsxwriter (BSD-2-Clause).");
}

} // namespace veltaro
