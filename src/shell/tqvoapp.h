#pragma once

#include "tconfig.h"
#include "tqvofeedback.h"
#include "usermessages.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace veltaro {

class IStatusDisplay;
class QtMessageBoxes;

// The application object: one for the whole run, created before anything else and released
// last. Every subsystem reaches the user messages, the settings, the folders, the named web
// links and the status display through it.
class TQvoApp
{
public:
    explicit TQvoApp(QString title = QStringLiteral("Qvo Veltaro"));
    ~TQvoApp();
    TQvoApp(const TQvoApp &) = delete;
    TQvoApp &operator=(const TQvoApp &) = delete;

    static TQvoApp *instance();

    QString Title() const { return m_title; }
    void SetTitle(const QString &title);
    int ProgramId() const { return 3; }

    // The user messages, bound to the message display of the main window.
    TUserMessages &GetMessages();
    void SetMessageSink(IMessageDisplay *sink);
    IMessageDisplay *MessageSink() const { return m_sink; }
    IStatusDisplay *GetStatusDisplay() const;
    void SetConfig(TConfig *config) { m_config = config; }
    TConfig *Config() const { return m_config; }

    // The maker's web service: its settings, and a client for one exchange.
    ServiceSettings serviceSettings() const;
    void setServiceSettings(std::optional<ServiceSettings> settings) { m_service = std::move(settings); }
    TQvoFeedback NewFeedback(int programId, const QString &versionText = {}) const;

    // The About box: the general one until the main window names its own.
    using AboutFormClass = std::function<std::unique_ptr<QDialog>(QWidget *parent)>;
    void SetAboutFormClass(AboutFormClass aboutClass) { m_aboutClass = std::move(aboutClass); }
    void ShowAbout(QWidget *parent);
    QString GetExeFolder() const;
    QString GetDataFolder() const;
    QString GetLinkUrl(const QString &linkName);
    // Opens the address of a named link in the browser, or says it is not available.
    void OpenLink(const QString &linkName);
    // Opens a file or address with the desktop's default program; tests replace it.
    bool OpenDocument(const QString &address);
    std::function<bool(const QString &)> openDocumentHook;

    // The splash window: "splash.jpg" beside the program, else the picture built into it.
    void ShowSplash();
    void CloseSplash();
    bool splashShown() const { return m_splash != nullptr; }

    // Quick-help texts of "AyudaRapida.dat"; one fallback line when it cannot be read.
    static QStringList LoadQuickHelp(const QString &path);

private:
    QString m_title;
    IMessageDisplay *m_sink = nullptr;
    TConfig *m_config = nullptr;
    std::unique_ptr<QtMessageBoxes> m_boxes;
    std::unique_ptr<TUserMessages> m_messages;
    std::optional<ServiceSettings> m_service;
    AboutFormClass m_aboutClass;
    QPointer<QWidget> m_splash;
};

} // namespace veltaro
