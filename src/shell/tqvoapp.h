#pragma once

#include "onlineservices.h"
#include "tconfig.h"
#include "usermessages.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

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

    // The web service and the windows that come with it.
    IOnlineServices &services() { return *m_services; }
    void setServices(std::unique_ptr<IOnlineServices> services);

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
    std::unique_ptr<IOnlineServices> m_services;
    QPointer<QWidget> m_splash;
};

} // namespace veltaro
