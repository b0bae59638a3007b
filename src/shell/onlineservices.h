#pragma once

#include <QString>

class QWidget;

namespace veltaro {

// What the program asks of the maker's web service and of the windows that come with it (the
// welcome screen, the opinion form, the update check). This base answers as a program without
// the service does: no address for any link, nothing to show, no installer.
class IOnlineServices
{
public:
    virtual ~IOnlineServices() = default;
    // The address of a named link; empty when the service has none or cannot be reached.
    virtual QString GetLinkUrl(const QString &linkName) { Q_UNUSED(linkName); return {}; }
    virtual bool hasWelcomeScreen() const { return false; }
    virtual void showWelcome(QWidget *parent) { Q_UNUSED(parent); }
    virtual bool hasUpdateCheck() const { return false; }
    // Starts the automatic update check after the main window is visible.
    virtual void startUpdateCheck(QWidget *parent) { Q_UNUSED(parent); }
    // "Comprobar si existe una actualización".
    virtual void checkForUpdateNow(QWidget *parent) { Q_UNUSED(parent); }
    virtual bool installerReady() const { return false; }
    virtual void runInstaller() {}
    // The opinion form offered at shut-down.
    virtual void offerOpinion(QWidget *parent) { Q_UNUSED(parent); }
};

} // namespace veltaro
