#pragma once

#include "temptypanel.h"

class QAction;
class QLabel;

namespace veltaro {

// The panel of an online-service link. The address comes from the web service by its link
// key; the page itself opens in the desktop's browser (there is no embedded browser).
class TBrowserPanel : public TEmptyPanel
{
    Q_OBJECT

public:
    TBrowserPanel(WorkspaceContext &ctx, QString linkKey, QString caption);

    void ShowIn(QWidget *host) override;

    QString linkKey() const { return m_linkKey; }
    QString startAddress() const { return m_start; }
    QString currentAddress() const { return m_current; }
    QAction *Back() const { return m_back; }
    QAction *Forward() const { return m_forward; }

    void HomeExecute();
    void OpenBrowserExecute();

private:
    QString resolve();
    void showAddress();

    QString m_linkKey;
    QString m_start;
    QString m_current;
    QLabel *m_page;
    QAction *m_back;
    QAction *m_forward;
    QAction *m_home;
    QAction *m_openBrowser;
};

} // namespace veltaro
