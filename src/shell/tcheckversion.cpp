/*
 * Checks the maker's service for a newer version, downloads the installer and opens it when asked.
 * TCheckVersion queries through a TQvoFeedback and shows TfrmCheckVersion, which saves the
 * installer where the user picks and keeps it only if its SHA-256 matches a checksum fetched over
 * https. The verified hash is checked again before the installer is opened; machine settings hold
 * the automatic-check choice and the time of the last check.
 */
#include "tcheckversion.h"

#include "folders.h"
#include "httpclient.h"
#include "tconfig.h"
#include "tqvoapp.h"
#include "utils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace veltaro {

// Lowercase hex of the file's SHA-256, or empty when the file cannot be opened or read, which
// callers treat as failure.
QByteArray fileSha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result().toHex();
}

// The checksum sits beside the installer with .sha256 appended: a path ending in setup.exe over
// http gives the same path ending in setup.exe.sha256 over https. Any other scheme or a missing
// host gives an invalid URL, which means no checksum and so no kept download.
QUrl checksumUrl(const QString &installerUrl)
{
    QUrl url(installerUrl + QStringLiteral(".sha256"), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    if (url.scheme() == QLatin1String("http"))
        url.setScheme(QStringLiteral("https"));
    return url.scheme() == QLatin1String("https") ? url : QUrl();
}

QByteArray parseChecksum(const QByteArray &text)
{
    // Accepts the common "hash  filename" layout: the first word before a space or tab, lowercased
    // to match fileSha256, must be exactly 64 hex digits, else the result is empty.
    const QByteArray first = text.trimmed().split(' ').value(0).split('\t').value(0).trimmed().toLower();
    if (first.size() != 64)
        return {};
    for (char c : first)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    return first;
}

TfrmCheckVersion::TfrmCheckVersion(const ServiceSettings &service, const QString &userAgent, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_service(service), m_userAgent(userAgent)
{
    setObjectName(QStringLiteral("frmCheckVersion"));
    setWindowTitle(QStringLiteral("Actualizaciones"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Versión del programa:"), this), 0, 0);
    auto *current = new QLabel(GetProgramVersion(), this);
    current->setObjectName(QStringLiteral("lblVersion"));
    grid->addWidget(current, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Última versión disponible:"), this), 1, 0);
    m_result = new QLabel(QStringLiteral("Comprobando..."), this);
    m_result->setObjectName(QStringLiteral("lblResult"));
    // Rich text so that setAvailable can show the version in bold; the version itself is escaped
    // there.
    m_result->setTextFormat(Qt::RichText);
    grid->addWidget(m_result, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_auto = new QCheckBox(QStringLiteral("Buscar actualizaciones periódicamente"), this);
    m_download = new QPushButton(QStringLiteral("Descargar"), this);
    m_download->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Cerrar"), this);
    m_close->setDefault(true);
    connect(m_download, &QPushButton::clicked, this, &TfrmCheckVersion::Download);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_auto);
    buttons->addStretch(1);
    buttons->addWidget(m_download);
    buttons->addWidget(m_close);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addSpacing(6);
    lay->addWidget(m_progress);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    setMinimumWidth(460);
}

void TfrmCheckVersion::setAvailable(const TNewVersion &version)
{
    m_version = version;
    m_result->setText(QStringLiteral("<b>%1</b>").arg(version.Version.toHtmlEscaped()));
    m_download->setEnabled(true);
}

void TfrmCheckVersion::setUpToDate(bool connectFailed)
{
    m_version = {};
    setWindowTitle(QStringLiteral("Su versión está actualizada"));
    m_result->setText((connectFailed ? QStringLiteral("Error al conectar") : GetProgramVersion()).toHtmlEscaped());
    m_download->setEnabled(false);
}

void TfrmCheckVersion::setAutoCheck(std::optional<bool> on)
{
    // Without a setting (nullopt) the box is hidden and reads as unchecked.
    m_auto->setVisible(on.has_value());
    m_auto->setChecked(on.value_or(false));
}

bool TfrmCheckVersion::autoCheck() const
{
    return m_auto->isChecked();
}

QString TfrmCheckVersion::resultText() const
{
    QString t = m_result->text();
    // Removes the bold tags that setAvailable adds, so callers see the plain version text.
    return t.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
}

QString TfrmCheckVersion::askSavePath()
{
    // Only the name the service gives is taken, never a folder: the file goes where the user
    // says, starting from the desktop.
    const QString name = QFileInfo(m_version.FileName).fileName();
    const QString suggested = QDir(GetDesktopFolder()).filePath(name);
    // When saveDialogHook is set it answers in place of the file dialog, given the suggested
    // desktop path. An empty answer, from it or from a cancelled dialog, cancels the download.
    if (saveDialogHook)
        return saveDialogHook(suggested);
    const QString ext = QFileInfo(name).suffix();
    QFileDialog dlg(this, QStringLiteral("Guardar instalador"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(ext);
    dlg.setNameFilter(ext.isEmpty() ? QStringLiteral("Instalador (*)") : QStringLiteral("Instalador (*.%1)").arg(ext));
    dlg.setDirectory(GetDesktopFolder());
    dlg.selectFile(name);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

void TfrmCheckVersion::Download()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return;
    const QUrl url(m_version.Url, QUrl::StrictMode);
    // Both buttons stay off during the blocking transfer so that no second download or close can
    // start; processing events first lets the disabled buttons and the cursor show.
    m_download->setEnabled(false);
    m_close->setEnabled(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    bool ok = false;
    {
        const BusyCursor busy;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QFile file(path);
        // Only http and https are fetched; any other scheme, or a file that cannot be opened,
        // leaves ok false and ends in fail().
        if ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            HttpClient http(m_userAgent.toUtf8(), m_service.connectTimeoutMs);
            const HttpReply r = http.download(url, file, [this](qint64 received, qint64 total) {
                // QProgressBar works in int: a total up to INT_MAX is used as it is, and a larger
                // one is scaled to 1000 steps, so 2.5 GiB received of 5 GiB shows 500. A total of
                // -1 leaves the bar as it was.
                if (total > 0 && total <= INT_MAX) {
                    m_progress->setMaximum(int(total));
                    m_progress->setValue(int(received));
                } else if (total > 0) {
                    m_progress->setMaximum(1000);
                    m_progress->setValue(int(received * 1000 / total));
                }
            });
            // Closing flushes buffered writes, so a write failure shows in file.error() before the
            // result is judged.
            file.close();
            ok = r.ok && file.error() == QFileDevice::NoError;
        }
        if (ok)
            ok = fetchAndVerify(path);
    }
    m_download->setEnabled(true);
    m_close->setEnabled(true);
    if (!ok) {
        fail();
        return;
    }
    m_completed = true;
    m_path = path;
    accept();
}

bool TfrmCheckVersion::fetchAndVerify(const QString &path)
{
    const QUrl sumUrl = checksumUrl(m_version.Url);
    QByteArray expected;
    if (sumUrl.isValid()) {
        HttpClient http(m_userAgent.toUtf8(), m_service.connectTimeoutMs);
        const HttpReply r = http.get(sumUrl);
        // The final URL is checked after redirects, so a checksum served from a non-https address
        // is ignored and the download rejected.
        if (r.ok && r.finalUrl.scheme() == QLatin1String("https"))
            expected = parseChecksum(r.body);
    }
    const QByteArray actual = fileSha256(path);
    if (expected.isEmpty() || actual != expected) {
        // An installer that cannot be shown to be the published one is not kept.
        QFile::remove(path);
        return false;
    }
    m_sha256 = actual;
    return true;
}

void TfrmCheckVersion::fail()
{
    m_result->setText(QStringLiteral("ERROR"));
}

TCheckVersion::TCheckVersion(TQvoApp &app, QWidget *window) : m_app(app), m_window(window)
{
    ProgramId = app.ProgramId();
}

void TCheckVersion::Start(TConfig *config)
{
    Config = config;
    const bool autoCheck = Config ? Config->ReadMachine(QStringLiteral("AutoCheckForUpdates"), true).toBool() : true;
    if (autoCheck)
        AutoCheck();
}

void TCheckVersion::AutoCheck()
{
    const QDateTime t = now();
    // With no stored time the last check counts as eight days ago, so the first start checks at
    // once.
    QDateTime last = t.addDays(-8);
    if (Config) {
        const QDateTime stored = Config->ReadMachine(QStringLiteral("LastCheckedForUpdates"), last).toDateTime();
        if (stored.isValid())
            last = stored;
    }
    // Whole days either way: a date in the future (a clock put back) does not stop the checks.
    const qint64 days = qAbs(last.secsTo(t)) / 86400;
    if (days <= 7)
        return;
    if (Config) {
        // The time is saved before the query, so a failing service is not asked again on every
        // start within the week.
        Config->WriteMachine(QStringLiteral("LastCheckedForUpdates"), t);
        Config->sync();
    }
    Query();
    // An automatic check stays silent unless a version is available.
    if (Available)
        ShowDialog();
}

void TCheckVersion::CheckNow()
{
    {
        // The busy cursor covers only the query and is gone before the dialog opens; a manual
        // check always shows the dialog, even after a failed query.
        const BusyCursor busy;
        Query();
    }
    ShowDialog();
}

void TCheckVersion::Query()
{
    TQvoFeedback feedback = m_app.NewFeedback(ProgramId);
    NewVersion = feedback.GetNewVersion();
    // A failed query is never Available; an answer with an empty version means the program is up
    // to date.
    Available = !NewVersion.Failed && !NewVersion.Version.isEmpty();
    ConnectFailed = NewVersion.Failed;
}

void TCheckVersion::ShowDialog()
{
    const TQvoFeedback feedback = m_app.NewFeedback(ProgramId);
    TfrmCheckVersion dlg(m_app.serviceSettings(), feedback.userAgent(), m_window);
    if (Available)
        dlg.setAvailable(NewVersion);
    else
        dlg.setUpToDate(ConnectFailed);
    if (Config)
        dlg.setAutoCheck(Config->ReadMachine(QStringLiteral("AutoCheckForUpdates"), true).toBool());
    else
        dlg.setAutoCheck(std::nullopt);
    if (runDialog)
        runDialog(dlg);
    else
        dlg.exec();
    if (Config) {
        // The check box state is saved whatever way the dialog closed.
        Config->WriteMachine(QStringLiteral("AutoCheckForUpdates"), dlg.autoCheck());
        Config->sync();
    }
    if (!dlg.downloadCompleted())
        return;
    InstallerReady = true;
    InstallerPath = dlg.downloadedPath();
    m_installerSha256 = dlg.downloadedSha256();
    // The installer stays ready only if the user agrees; OnInstall, when set, runs next, otherwise
    // the application quits.
    if (!m_app.GetMessages().AskYesNo(QStringLiteral("Instalar actualización"),
                                      QStringLiteral("¿Desea instalar la actualización que acaba de descargar?"),
                                      QStringLiteral("El programa se cerrará y deberá guardar su trabajo."))) {
        InstallerReady = false;
        return;
    }
    if (OnInstall)
        OnInstall();
    else
        QCoreApplication::quit();
}

bool TCheckVersion::RunInstaller()
{
    if (!InstallerReady)
        return false;
    // The flag is cleared first, so a second call returns false whatever the outcome of the first.
    InstallerReady = false;
    // The file waited on the user's disk since it was verified: it must still be that file.
    if (m_installerSha256.isEmpty() || fileSha256(InstallerPath) != m_installerSha256)
        return false;
    return m_app.OpenDocument(InstallerPath);
}

} // namespace veltaro
