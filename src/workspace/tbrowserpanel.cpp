/*
 * Shows an online-service link as a page of text whose link opens the address in the desktop
 * browser. The address is resolved from the link key through the context's linkUrl callback, first
 * in the constructor and again on each show while it is still empty, so a failed lookup can
 * succeed later. m_start holds the resolved address and m_current the one on display. showAddress
 * renders m_current into the label, and both Home and the activated link go back to m_start.
 */
#include "tbrowserpanel.h"

#include <QAction>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace veltaro {

TBrowserPanel::TBrowserPanel(WorkspaceContext &ctx, QString linkKey, QString caption)
    : TEmptyPanel(ctx), m_linkKey(std::move(linkKey))
{
    setCaption(caption);
    setImageIndex(41);
    // Resolved before the toolbar and label exist; an empty result only warns here, and ShowIn
    // tries again.
    m_start = resolve();
    m_current = m_start;
    if (m_start.isEmpty())
        ctx.messages->WarnBox(QStringLiteral("Compruebe su conexión a Internet"),
                              QStringLiteral("No se ha podido abrir la dirección solicitada. Pruebe a intentarlo en otro momento."));
    QToolBar *tb = AddToolBar(QStringLiteral("Navegador"), false);
    m_back = tb->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Atrás"));
    m_back->setEnabled(false);
    m_forward = tb->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Adelante"));
    m_forward->setEnabled(false);
    m_home = tb->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Inicio"), this,
                           &TBrowserPanel::HomeExecute);
    m_openBrowser = tb->addAction(QStringLiteral("Abrir en el navegador"), this, &TBrowserPanel::OpenBrowserExecute);

    m_page = new QLabel(contentArea());
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setWordWrap(true);
    m_page->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_page->setOpenExternalLinks(false);
    // A click on the link goes through OpenBrowserExecute instead of Qt opening it, so the same
    // empty-address check and context callback apply.
    connect(m_page, &QLabel::linkActivated, this, [this](const QString &) { OpenBrowserExecute(); });
    auto *lay = new QVBoxLayout(contentArea());
    lay->addWidget(m_page);
    // showAddress writes into m_page, so it can only run after the label is created.
    showAddress();
}

QString TBrowserPanel::resolve()
{
    const WorkspaceContext &ctx = context();
    // Without a linkUrl callback the address is empty, the same as a failed lookup.
    return ctx.linkUrl ? ctx.linkUrl(m_linkKey) : QString();
}

void TBrowserPanel::showAddress()
{
    // With no address the caption is still shown, with a notice instead of a link.
    if (m_current.isEmpty()) {
        m_page->setText(QStringLiteral("<h3>%1</h3><p>No disponible.</p><p>No se ha podido obtener la dirección de "
                                       "esta página. Pruebe a intentarlo en otro momento.</p>")
                            .arg(GetCaption().toHtmlEscaped()));
        return;
    }
    // Caption and address are HTML-escaped because the label renders rich text.
    m_page->setText(QStringLiteral("<h3>%1</h3><p>Esta página se abre en su navegador:</p><p><a href=\"%2\">%3</a></p>")
                        .arg(GetCaption().toHtmlEscaped(), m_current.toHtmlEscaped(), m_current.toHtmlEscaped()));
}

void TBrowserPanel::ShowIn(QWidget *host)
{
    TEmptyPanel::ShowIn(host);
    // Looks the address up again only while nothing was resolved; a resolved address is kept
    // across shows.
    if (m_current.isEmpty()) {
        m_start = resolve();
        m_current = m_start;
    }
    showAddress();
}

void TBrowserPanel::HomeExecute()
{
    m_current = m_start;
    showAddress();
}

void TBrowserPanel::OpenBrowserExecute()
{
    // Opens m_start, not m_current, and resolves once more if the earlier attempts failed.
    if (m_start.isEmpty())
        m_start = resolve();
    if (m_start.isEmpty()) {
        context().messages->WarnBox(QStringLiteral("No disponible"),
                                    QStringLiteral("No se ha podido abrir la dirección solicitada. Pruebe a intentarlo en otro momento."));
        return;
    }
    // Without an openDocument callback nothing opens and no message is shown.
    if (context().openDocument)
        context().openDocument(m_start);
}

} // namespace veltaro
