/*
 * Shows local HTML help pages in a non-modal window built around a text browser, with Back, Índice
 * and Close buttons. showPage loads a file and brings the window forward. Back follows the
 * browser's history, and Índice loads "index.html" from the folder of the current page.
 * DesktopCanOpenHtml decides separately whether the desktop could open such pages itself.
 */
#include "thelpviewer.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace veltaro {

THelpViewer::THelpViewer(QWidget *parent)
    : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Ayuda de Qvo Veltaro"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(false);
    m_browser->setOpenLinks(true);
    // Links to outside sources are handed to the desktop instead of being loaded in this window.
    m_browser->setOpenExternalLinks(true);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *back = buttons->addButton(QStringLiteral("&Atrás"), QDialogButtonBox::ActionRole);
    QPushButton *home = buttons->addButton(QStringLiteral("Í&ndice"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    // Back starts disabled and then follows the browser's backwardAvailable signal.
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(home, &QPushButton::clicked, this, [this] {
        const QFileInfo page(currentPage());
        // Before any page is loaded, the file name is empty and Índice does nothing.
        if (!page.fileName().isEmpty())
            m_browser->setSource(QUrl::fromLocalFile(page.dir().filePath(QStringLiteral("index.html"))));
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(760, 620);
}

void THelpViewer::showPage(const QString &path)
{
    // Made absolute so that relative links, and the Índice lookup of the page's folder, resolve
    // against the page's real location.
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    show();
    raise();
    activateWindow();
}

QString THelpViewer::currentPage() const
{
    return m_browser->source().toLocalFile();
}

bool DesktopCanOpenHtml()
{
    // A set BROWSER variable counts as enough, with no further check.
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty())
        return true; // xdg-open alone decides; trust it
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    // A query that takes more than 3 seconds, or that never starts, is killed and counted as able
    // to open.
    if (!query.waitForFinished(3000)) {
        query.kill();
        return true;
    }
    // An empty answer means no program is registered for text/html, so the result is false.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace veltaro
