/*
 * Provides the single application object, reachable through instance() from its construction until
 * its destruction. It creates the user-message object on first use and rebinds it whenever the
 * display sink changes. Service settings come from an explicit override or else from the config,
 * and named links are resolved through a feedback client and checked before being opened. It also
 * shows and closes the splash window and reads the quick-help file into lines.
 */
#include "tqvoapp.h"
#include "folders.h"
#include "qtmessageboxes.h"
#include "tfrmabout.h"
#include "utils.h"
#include "workspacecontext.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <QUrl>

// The splash picture lives in this library's resources; a static library must register them.
static void initShellResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this helper outside veltaro.
    Q_INIT_RESOURCE(shell);
}

namespace veltaro {

namespace {
TQvoApp *g_app = nullptr;
}

TQvoApp::TQvoApp(QString title)
    : m_title(std::move(title)), m_boxes(std::make_unique<QtMessageBoxes>())
{
    // Only one application object may exist at a time; a second one trips this assertion in debug
    // builds.
    Q_ASSERT(!g_app);
    g_app = this;
    initShellResources();
}

TQvoApp::~TQvoApp()
{
    CloseSplash();
    g_app = nullptr;
}

TQvoApp *TQvoApp::instance()
{
    return g_app;
}

void TQvoApp::SetTitle(const QString &title)
{
    m_title = title;
}

TUserMessages &TQvoApp::GetMessages()
{
    // Built on first use and bound to whatever sink has been set so far; SetMessageSink rebinds it
    // later.
    if (!m_messages) {
        m_messages = std::make_unique<TUserMessages>(m_boxes.get());
        m_messages->setDisplay(m_sink);
    }
    return *m_messages;
}

void TQvoApp::SetMessageSink(IMessageDisplay *sink)
{
    m_sink = sink;
    if (m_messages)
        m_messages->setDisplay(sink);
}

IStatusDisplay *TQvoApp::GetStatusDisplay() const
{
    // Null unless the message sink also implements the status display interface.
    return dynamic_cast<IStatusDisplay *>(m_sink);
}

ServiceSettings TQvoApp::serviceSettings() const
{
    // An override set through setServiceSettings wins; otherwise the config is read on each call,
    // and no config gives empty settings.
    return m_service ? *m_service : ServiceSettings::fromConfig(m_config);
}

TQvoFeedback TQvoApp::NewFeedback(int programId, const QString &versionText) const
{
    return TQvoFeedback(serviceSettings(), programId, m_title, versionText);
}

void TQvoApp::ShowAbout(QWidget *parent)
{
    std::unique_ptr<QDialog> box;
    if (m_aboutClass) {
        // The installed factory may return null, in which case no box is shown.
        box = m_aboutClass(parent);
    } else {
        auto general = std::make_unique<TfrmAbout>(parent);
        general->productLabel()->setText(m_title);
        general->versionLabel()->setText(QStringLiteral("Versión ") + GetProgramVersion());
        box = std::move(general);
    }
    if (box)
        box->exec();
}

QString TQvoApp::GetExeFolder() const
{
    return GetProgramFolder();
}

QString TQvoApp::GetDataFolder() const
{
    return GetSharedDataFolder();
}

QString TQvoApp::GetLinkUrl(const QString &linkName)
{
    const ServiceSettings service = serviceSettings();
    // No request is made when the service address is not a usable web address.
    if (!service.configured())
        return {};
    const QString reply = NewFeedback(ProgramId()).GetUrl(linkName);
    // The service names web pages; anything else (a local file, a program) is not opened.
    const QUrl url(reply, QUrl::StrictMode);
    // An empty or failed reply also lands here, since it is not a valid URL with a host.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    return reply;
}

void TQvoApp::OpenLink(const QString &linkName)
{
    const QString url = GetLinkUrl(linkName);
    // An unavailable address and a failed open both give the same warning.
    if (url.isEmpty() || !OpenDocument(url))
        GetMessages().WarnBox(QStringLiteral("No disponible"),
                              QStringLiteral("No se ha podido abrir la dirección solicitada. Pruebe a intentarlo en otro momento."));
}

bool TQvoApp::OpenDocument(const QString &address)
{
    if (openDocumentHook)
        return openDocumentHook(address);
    // An existing local path becomes a file URL; any other text is parsed as a URL.
    const QUrl url = QFileInfo::exists(address) ? QUrl::fromLocalFile(address) : QUrl(address);
    return QDesktopServices::openUrl(url);
}

void TQvoApp::ShowSplash()
{
    QPixmap picture;
    const QString file = QDir(GetExeFolder()).filePath(QStringLiteral("splash.jpg"));
    // The picture beside the program wins; the built-in resource is used when that file is missing
    // or unreadable.
    if (!QFile::exists(file) || !picture.load(file))
        picture.load(QStringLiteral(":/images/splash.jpg"));
    auto *splash = new QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setWindowOpacity(180.0 / 255.0);
    if (!picture.isNull()) {
        splash->setPixmap(picture);
        splash->setFixedSize(picture.size());
    } else {
        // Without any picture the window is given zero size, so nothing appears.
        splash->setFixedSize(0, 0);
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    // m_splash is a QPointer, so it turns null by itself once the closed label deletes itself.
    m_splash = splash;
}

void TQvoApp::CloseSplash()
{
    if (m_splash)
        m_splash->close();
    m_splash = nullptr;
}

QStringList TQvoApp::LoadQuickHelp(const QString &path)
{
    QFile f(path);
    // An empty path or an unreadable file gives a single fallback line instead of an empty list.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("La ayuda rápida no está disponible (AyudaRapida.dat).")};
    QStringList lines;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

} // namespace veltaro
