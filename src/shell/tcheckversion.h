#pragma once

#include "tqvofeedback.h"

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace veltaro {

class HttpClient;
class TConfig;
class TQvoApp;

// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
QByteArray fileSha256(const QString &path);
// Where the checksum of an installer is published: beside it, always over HTTPS.
QUrl checksumUrl(const QString &installerUrl);
// The 64 hex digits at the start of a checksum file ("<digest>  <name>" or the digest alone);
// empty when the text holds none.
QByteArray parseChecksum(const QByteArray &text);

// The dialog "Actualizaciones": the program's version beside the newest one, and the download
// of the new installer. An installer counts as downloaded only when its SHA-256 matches the
// checksum published beside it; anything else shows "ERROR".
class TfrmCheckVersion : public QDialog
{
    Q_OBJECT

public:
    TfrmCheckVersion(const ServiceSettings &service, const QString &userAgent, QWidget *parent = nullptr);

    // A version to offer: its number in bold, the installer's file name and address.
    void setAvailable(const TNewVersion &version);
    // Nothing to offer: "Su versión está actualizada", with the reason.
    void setUpToDate(bool connectFailed);
    // The check box "Buscar actualizaciones periódicamente"; hidden without settings.
    void setAutoCheck(std::optional<bool> on);
    bool autoCheck() const;

    QString resultText() const;
    bool downloadCompleted() const { return m_completed; }
    QString downloadedPath() const { return m_path; }
    QByteArray downloadedSha256() const { return m_sha256; }
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *closeButton() const { return m_close; }
    QProgressBar *progressBar() const { return m_progress; }

    // Asks where to save the installer; tests replace it.
    std::function<QString(const QString &suggested)> saveDialogHook;

    void Download();

private:
    QString askSavePath();
    bool fetchAndVerify(const QString &path);
    void fail();

    ServiceSettings m_service;
    QString m_userAgent;
    TNewVersion m_version;
    QLabel *m_result = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_close = nullptr;
    QCheckBox *m_auto = nullptr;
    bool m_completed = false;
    QString m_path;
    QByteArray m_sha256;
};

// Asks the maker's web service whether a newer version exists: by itself at most once every
// seven days, and on demand. A downloaded, verified installer waits for the user's word and
// is started when the program closes.
class TCheckVersion
{
public:
    TCheckVersion(TQvoApp &app, QWidget *window);

    int ProgramId = 3;
    TConfig *Config = nullptr;
    TNewVersion NewVersion;
    bool Available = false;
    bool ConnectFailed = false;
    bool InstallerReady = false;
    QString InstallerPath;
    std::function<void()> OnInstall;

    void Start(TConfig *config);
    void AutoCheck();
    void CheckNow();
    void Query();
    void ShowDialog();
    // Starts the installer when it is ready and is still the file that was verified.
    bool RunInstaller();

    // Tests replace the clock, the dialog's run and the dialog's preparation.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<int(TfrmCheckVersion &)> runDialog;

private:
    TQvoApp &m_app;
    QPointer<QWidget> m_window;
    QByteArray m_installerSha256;
};

} // namespace veltaro
